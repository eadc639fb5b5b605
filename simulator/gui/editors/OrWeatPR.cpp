/*
 * Prints the day table of a weather set. SetData copies the headings and cell texts out of a
 * QTableWidget, so printing no longer depends on the grid. PrintReport shows a progress message,
 * lets OrSetupPrinter choose a printer or the PDF path, and calls Print. Print fixes A4 landscape
 * with 8 mm margins, scales the painter and hands off to Paint. Paint lays out every page and gets
 * a newPage callback instead of the printer itself.
 */
#include "OrWeatPR.h"

#include "OrGuiUtil.h"
#include "OrMsg.h"
#include "OrPrintFile.h"
#include "OrPrintUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

#include <stdexcept>

namespace {

// Column widths in 96-dpi pixels: date, amounts, then per kind of column.
double ColumnWidth(int c) {
    // For 50 headings the widths add up to 34 + 2·26 + 8·24 + 24·15 + 15·22 = 968. Paint scales
    // them by page width / 968.
    if (c == 0) return 34;
    if (c <= 2) return 26;
    if (c < 11) return 24;  // temperatures
    if (c < 35) return 15;  // wind, rain, wetness
    return 22;              // dew times
}

}  // namespace

TFormOrWeatPR::TFormOrWeatPR(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setWindowTitle(QStringLiteral("気象データリスト"));
    WynFormCreate();
}

void TFormOrWeatPR::SetData(const QString& title, const QString& period, const QTableWidget* grid) {
    ReportTitle = title;
    Period = period;
    Headings.clear();
    Rows.clear();
    // A missing header or cell becomes an empty string, so every row has one text per column.
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        Headings << (h ? h->text() : QString());
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            row << (item ? item->text() : QString());
        }
        Rows << row;
    }
}

QString TFormOrWeatPR::PdfPath() const {
    std::string dir = S(OutputDir);
    // A '/' is added so that the directory and file name join correctly.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string title = S(ReportTitle);
    try {
        // CheckTitle throws for a title that cannot name a file; the name is then built without
        // it.
        CheckTitle(title);
    } catch (const std::exception&) {
        title.clear();  // a title that cannot be a file name: the list's name alone
    }
    return Q(PrintFileName(dir, title, "気象データリスト"));
}

void TFormOrWeatPR::PrintReport(QWidget* parent) {
    // With no rows nothing is printed, and no PDF is made.
    if (Rows.isEmpty()) return;
    TFormOrMsg progress;
    progress.ShowMsg(QStringLiteral("気象データリスト 印刷中"));
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = PdfPath();
    // The return value says whether output goes to the PDF. If so, OrReportPdf reports the file
    // after printing.
    const bool toPdf = OrSetupPrinter(printer, pdf);
    Print(printer);
    progress.hide();
    if (toPdf) OrReportPdf(parent, pdf);
}

int TFormOrWeatPR::Print(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("気象データリスト"));
    QPainter p;
    // A printer that cannot start painting stops the report with this message.
    if (!p.begin(&printer)) throw EWynError("印刷を開始できません");
    const QSizeF page = OrScalePainter(p, printer);
    // Paint calls newPage only from the second page on, so the first page is never blank.
    const int pages = Paint(p, page, [&printer] { printer.newPage(); });
    p.end();
    return pages;
}

int TFormOrWeatPR::Paint(QPainter& p, const QSizeF& page, const std::function<void()>& newPage) {
    const double w = page.width();
    double total = 0;
    for (int c = 0; c < Headings.size(); ++c) total += ColumnWidth(c);
    // The scale stretches the total column width to the page width. With no headings it stays 1.
    const double scale = total > 0 ? w / total : 1.0;  // the columns fill the width of the page
    const double pitch = 15;
    const QString created = QStringLiteral("作成日： ") + Q(FormatDateTime("yyyy/mm/dd", Today()));
    int pageNo = 0;
    double y = 0;

    auto drawRow = [&](const QStringList& texts) {
        double x = 0;
        for (int c = 0; c < Headings.size(); ++c) {
            const double cw = ColumnWidth(c) * scale;
            const QString t = c < texts.size() ? texts[c] : QString();
            // Column 0 and columns 19–26 are centred; all other cells are right-aligned.
            const bool centred = c == 0 || (c >= 19 && c < 27);  // date and rain marks
            p.drawText(QRectF(x, y, cw - 2, pitch),
                       centred ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter), t);
            x += cw;
        }
        y += pitch;
    };
    // Headings on two lines: a heading that starts a group ("気温12", "結露1") has its
    // name above the group and its hour or slot below, like the others of the group.
    auto drawHeadings = [&] {
        double x = 0;
        for (int c = 0; c < Headings.size(); ++c) {
            const double cw = ColumnWidth(c) * scale;
            const QString& h = Headings[c];
            // The heading is split at its first digit. Example: "気温12" draws "気温" on the upper
            // line, 8 column widths wide so it can run over its group, and "12" right-aligned
            // below. A heading that starts with a digit has only the lower line.
            int digit = 0;
            while (digit < h.size() && !h[digit].isDigit()) ++digit;
            if (digit == h.size()) {
                p.drawText(QRectF(x, y, cw - 2, 2 * pitch), Qt::AlignCenter,
                           h);  // "日付", "雨量", "日照"
            } else {
                if (digit > 0)
                    p.drawText(QRectF(x, y, 8 * cw, pitch), Qt::AlignLeft | Qt::AlignVCenter,
                               h.left(digit));
                p.drawText(QRectF(x, y + pitch, cw - 2, pitch), Qt::AlignRight | Qt::AlignVCenter,
                           h.mid(digit));
            }
            x += cw;
        }
        y += 2 * pitch;
    };
    auto header = [&] {
        // Each page after the first starts a new printer page. The header then redraws the title
        // block, page number and headings.
        if (pageNo > 0) newPage();
        ++pageNo;
        p.setPen(Qt::black);
        QFont title = WynGothicFont(20, true);
        title.setBold(true);
        p.setFont(title);
        p.drawText(QRectF(0, 0, w, 28), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("気象データリスト"));
        p.setFont(WynGothicFont(12, true));
        p.drawText(QRectF(0, 30, w * 0.6, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("タイトル：") + ReportTitle);
        p.drawText(QRectF(0, 46, w * 0.6, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("期間：") + Period);
        p.drawText(QRectF(w * 0.6, 30, w * 0.4, 16), Qt::AlignRight | Qt::AlignVCenter, created);
        p.drawText(QRectF(w * 0.6, 46, w * 0.4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(pageNo) + QStringLiteral(" 頁"));
        // Heading lines start at 66, below the title (0–28) and the two info lines (30–62).
        y = 66;
        p.setFont(WynGothicFont(10, true));
        drawHeadings();
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(0, y), QPointF(w, y));
        y += 2;
        p.setFont(WynGothicFont(10));
    };
    header();
    for (const QStringList& row : Rows) {
        // A row that would cross the page bottom first starts a new page with its own header.
        if (y + pitch > page.height()) header();
        drawRow(row);
    }
    // The number of pages started is also the number of the last page.
    return pageNo;
}
