#pragma once
// The result printout: one result table file printed page by page on A4 landscape,
// with the report title, the data set's title, the block title, the date, the page
// number and the eighteen column headings on every page.
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

class TFormOrPrExec {
public:
    QString Heading;    // report title (the output's name or the table window's caption)
    QString ExecTitle;  // title of the execution data set
    QString FileName;   // the result table file
    int Decimals = 0;   // decimal places of the values (0..9)
    bool Preview = false;  // never used by this system

    // Prints to the default printer; without one into "<Heading>.pdf" beside the table
    // file, and says so. An empty or malformed table raises its error before anything
    // is printed.
    void PrintReport(QWidget* parent = nullptr);
    // Prints into the prepared printer; returns the number of pages.
    int Print(QPrinter& printer);
    // Paints the pages in units of a 96-dpi screen; newPage starts the next page.
    int Paint(QPainter& painter, const QSizeF& page, const std::function<void()>& newPage);

    // Path of the PDF file used without a printer.
    QString PdfPath() const;
};
