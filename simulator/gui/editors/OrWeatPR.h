#pragma once
// The printed list of a weather set: "気象データリスト" on A4 landscape, the title, the
// period and the date of printing at the head of every page, the 50 column headings
// of the day table and one line per day. It goes to the default printer, or, when the
// system has none, into a PDF file whose place is told.
#include "WynBase.h"

#include <QSizeF>
#include <QStringList>

#include <functional>

class QPainter;
class QPrinter;
class QTableWidget;

class TFormOrWeatPR : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrWeatPR(QWidget* parent = nullptr);

    QString ReportTitle;      // title of the set
    QString Period;           // the period display's text
    QStringList Headings;     // the 50 headings
    QList<QStringList> Rows;  // the 50 texts of each day
    QString OutputDir;        // folder of the PDF file when there is no printer

    // Takes title, period and every row of the hub's day table.
    void SetData(const QString& title, const QString& period, const QTableWidget* grid);
    // Prints (nothing when there is no day row).
    void PrintReport(QWidget* parent = nullptr);
    // Prints into the prepared printer; returns the number of pages.
    int Print(QPrinter& printer);
    // Paints the pages in units of a 96-dpi screen; newPage starts the next page.
    int Paint(QPainter& painter, const QSizeF& page, const std::function<void()>& newPage);
    // The PDF file: "<title>_気象データリスト.pdf" in OutputDir (a title that cannot be
    // a file name is left out), never one that exists already.
    QString PdfPath() const;
};
