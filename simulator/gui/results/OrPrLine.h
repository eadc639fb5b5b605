#pragma once
// The conditions printout: text lines (the report of a run's conditions) printed on
// A4 portrait under a title, with the date and the page number on every page.
#include <QSizeF>
#include <QString>

#include <functional>

#include <string>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

class TFormOrPrLine {
public:
    std::vector<std::string> Lines;
    bool Preview = false;  // never used by this system
    QString OutputDir;     // folder of the PDF file when there is no printer

    void PrintReport(const QString& title, QWidget* parent = nullptr);
    // Prints into the prepared printer; returns the number of pages.
    int Print(QPrinter& printer, const QString& title);
    // Paints the pages in units of a 96-dpi screen; newPage starts the next page.
    int Paint(QPainter& painter, const QSizeF& page, const QString& title,
              const std::function<void()>& newPage);
    QString PdfPath(const QString& title) const;
};
