#pragma once
// The conditions printout: text lines (the report of a run's conditions) printed on
// A4 portrait under a title, with the date and the page number on every page. The
// lines keep their columns of blanks: the type gets smaller until the widest line
// fits the page, and a line still too wide goes on in a further band.
#include <QFont>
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
    bool Preview = false;   // never used by this system
    QString ExecTitle;      // title of the execution data set, for the PDF file's name
    QString PdfFolder;      // folder of the PDF file when there is no printer
    bool ReportPdf = true;  // say where the PDF file went (the run lists its files once)

    // Prints to the default printer; without one into a PDF file in PdfFolder, whose
    // path it returns (empty when printed on paper).
    QString PrintReport(const QString& title, QWidget* parent = nullptr);
    // Prints into the prepared printer; returns the number of pages.
    int Print(QPrinter& printer, const QString& title);
    // Paints the pages in units of a 96-dpi screen; newPage starts the next page.
    int Paint(QPainter& painter, const QSizeF& page, const QString& title,
              const std::function<void()>& newPage);
    // The PDF file a print without a printer would write now.
    QString PdfPath(const QString& title) const;

    // The type of the lines for a page `width` wide: the largest of 13 down to
    // MinLinePixels pixels at which the widest line fits (the smallest when none does;
    // the lines still too wide then go on in a second band); `device` gives the metrics.
    QFont LineFont(double width, QPaintDevice* device) const;
    static constexpr int MinLinePixels = 10;
};
