/*
 * Prints a result table file page by page. PrintReport picks the printer or a PDF file through
 * OrSetupPrinter, then calls Print. Print first paints once into a throwaway picture so read
 * errors surface before output starts. It then sets A4 landscape and scales the painter to 96-dpi
 * units. Paint reads all rows first with TResultReportReader, recording the reader's block title,
 * headings and page-break flag beside each row, then draws them with a page header whenever a page
 * starts.
 */
#include "OrPrExec.h"

#include "OrGuiUtil.h"
#include "OrPrintFile.h"
#include "OrPrintUtil.h"
#include "OrReportRows.h"
#include "WynBase.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <array>

namespace {

constexpr double DateWidth = 56;
constexpr double MarkWidth = 18;

// Columns 0 and 1 have fixed widths and the rest share what remains in sixteenths. For width 1047
// the pitch is (1047 - 56 - 18) / 16 = 60.8125, so column 2 starts at 74 and column 3 at 134.8125.
double ColumnLeft(int col, double width) {
    if (col == 0) return 0;
    if (col == 1) return DateWidth;
    const double pitch = (width - DateWidth - MarkWidth) / 16.0;
    return DateWidth + MarkWidth + (col - 2) * pitch;
}

// The width equals the pitch from ColumnLeft, so adjacent columns touch and together span the
// page.
double ColumnWidth(int col, double width) {
    if (col == 0) return DateWidth;
    if (col == 1) return MarkWidth;
    return (width - DateWidth - MarkWidth) / 16.0;
}

}  // namespace

QString TFormOrPrExec::PdfPath() const {
    const std::string table = S(FileName);
    // Without ExecTitle, the data set's title is derived from the table file's path.
    const std::string title = ExecTitle.isEmpty() ? DataSetTitleOf(table) : S(ExecTitle);
    return Q(PrintFileName(PrintFolderOf(table), title, S(Heading)));
}

QString TFormOrPrExec::PrintReport(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    const QString pdfPath = PdfPath();
    const bool pdf = OrSetupPrinter(printer, pdfPath);
    Print(printer);
    // Paper output returns an empty path, which callers read as "no PDF written".
    if (!pdf) return QString();
    if (ReportPdf) OrReportPdf(parent, pdfPath);
    return pdfPath;
}

int TFormOrPrExec::Print(QPrinter& printer) {
    // A dry pass first: a table that cannot be read prints nothing, not even a page.
    {
        QPicture dry;
        QPainter dp(&dry);
        // Any exception from reading the file is raised here, before the printer or PDF file is
        // opened by begin, so a bad table leaves no blank page or empty file; the painting itself
        // is discarded.
        Paint(dp, QSizeF(1047, 718), [] {});
    }
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    printer.setDocName(Heading);
    QPainter p;
    if (!p.begin(&printer)) throw std::runtime_error("印刷を開始できません");
    const QSizeF page = OrScalePainter(p, printer);
    // Each call of the lambda ends the current printer page; Paint calls it only before its second
    // and later pages.
    const int pages = Paint(p, page, [&printer] { printer.newPage(); });
    p.end();
    return pages;
}

int TFormOrPrExec::Paint(QPainter& p, const QSizeF& page, const std::function<void()>& newPage) {
    // Holds a copy of the reader's state for each row, because BlockTitle and Headings change as
    // the reader moves on; a page header must show the state that held at that page's first row.
    struct TPrintedRow {
        std::string BlockTitle;
        std::array<std::string, TResultReportReader::Columns> Headings;
        bool NewPage = false;
        TResultReportReader::TRow Row;
    };
    TResultReportReader reader(ReadTextLines(S(FileName)), Decimals, S(FileName));
    reader.ReadControlLines();
    // Clearing the flag after the control lines stops a break request there from adding a page
    // before the first row.
    reader.NewPage = false;
    const TPrintedRow first{reader.BlockTitle, reader.Headings, false, {}};
    std::vector<TPrintedRow> rows;
    {
        TResultReportReader::TRow row;
        while (reader.NextRow(row)) {
            rows.push_back({reader.BlockTitle, reader.Headings, reader.NewPage, row});
            // Reset after each row so a break request applies only to the row read right after it.
            reader.NewPage = false;
        }
    }

    const double w = page.width();
    const QString date = Q(FormatDateTime("yyyy/mm/dd", Today())) + QStringLiteral(" 作成");
    const QFont titleFont = WynGothicFont(21, true);
    const QFont headFont = WynGothicFont(12, true);
    const QFont rowFont = WynGothicFont(9, true);
    const double rowPitch = 14;
    int pageNo = 0;
    double y = 0;

    auto header = [&](const TPrintedRow& state) {
        // Only the first page starts without newPage; each further header starts a new page first.
        if (pageNo > 0) newPage();
        ++pageNo;
        p.setPen(Qt::black);
        p.setFont(titleFont);
        p.drawText(QRectF(0, 0, w, 30), Qt::AlignHCenter | Qt::AlignVCenter, Heading);
        p.setFont(headFont);
        p.drawText(QRectF(0, 8, w / 3, 20), Qt::AlignLeft | Qt::AlignVCenter, ExecTitle);
        p.drawText(QRectF(w * 2 / 3, 0, w / 3, 18), Qt::AlignRight | Qt::AlignVCenter, date);
        p.drawText(QRectF(w * 2 / 3, 18, w / 3, 18), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(pageNo) + QStringLiteral(" 頁"));
        p.drawText(QRectF(0, 34, w, 18), Qt::AlignLeft | Qt::AlignVCenter, Q(state.BlockTitle));
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(0, 56), QPointF(w, 56));
        p.setPen(Qt::black);
        for (int c = 0; c < TResultReportReader::Columns; ++c) {
            const Qt::Alignment a = c < 2 ? Qt::AlignLeft : Qt::AlignRight;
            p.drawText(QRectF(ColumnLeft(c, w), 60, ColumnWidth(c, w) - 2, 18),
                       a | Qt::AlignVCenter, Q(state.Headings[static_cast<std::size_t>(c)]));
        }
        // Rows begin below the rule at 56 and the column headings at 60 to 78.
        y = 82;
    };

    // A table with no rows still prints one page of headings, using the state after the control
    // lines.
    if (rows.empty()) header(first);
    for (const TPrintedRow& state : rows) {
        const auto& row = state.Row;
        // For a page 718 units high, rows start at 82 and one fits while y + 14 <= 718, so a page
        // holds 45 rows unless the reader asks for a break earlier.
        if (pageNo == 0 || state.NewPage || y + rowPitch > page.height()) header(state);
        p.setFont(rowFont);
        for (int c = 0; c < TResultReportReader::Columns; ++c) {
            const Qt::Alignment a =
                c == 0 ? Qt::AlignLeft : (c == 1 ? Qt::AlignHCenter : Qt::AlignRight);
            // Cells are 2 units narrower than their column, so right-aligned values do not touch
            // the next column.
            p.drawText(QRectF(ColumnLeft(c, w), y, ColumnWidth(c, w) - 2, rowPitch),
                       a | Qt::AlignVCenter, Q(row[static_cast<std::size_t>(c)]));
        }
        y += rowPitch;
    }
    return pageNo;
}
