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
    QString Heading;        // report title (the output's name or the table window's caption)
    QString ExecTitle;      // title of the execution data set
    QString FileName;       // the result table file
    int Decimals = 0;       // decimal places of the values (0..9)
    bool Preview = false;   // never used by this system
    bool ReportPdf = true;  // say where the PDF file went (the run lists its files once)

    // Prints to the default printer; without one into a PDF file named after the data
    // set and the heading in the printout folder beside the result folders, whose path
    // it returns (empty when printed on paper). An empty or malformed table raises its
    // error before anything is printed.
    QString PrintReport(QWidget* parent = nullptr);
    // Prints into the prepared printer; returns the number of pages.
    int Print(QPrinter& printer);
    // Paints the pages in units of a 96-dpi screen; newPage starts the next page.
    int Paint(QPainter& painter, const QSizeF& page, const std::function<void()>& newPage);

    // The PDF file a print without a printer would write now.
    QString PdfPath() const;
};
