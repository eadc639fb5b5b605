/*
 * Prints a list of text lines, a run's conditions, on A4 portrait pages. PrintReport refuses an
 * empty list, then picks the printer or a PDF file in PdfFolder. Print sets the page, scales the
 * painter to 96-dpi units and calls Paint. Paint chooses the type size with LineFont and wraps
 * too-wide lines with WrapReportLines, using the same device metrics for both. It derives the line
 * pitch from the chosen size and starts a new page with a header whenever the next line would not
 * fit.
 */
#include "OrPrLine.h"

#include "OrGuiUtil.h"
#include "OrPrintFile.h"
#include "OrPrintUtil.h"
#include "OrReportRows.h"
#include "WynBase.h"
#include "WynError.h"
#include "WynFormat.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

QString TFormOrPrLine::PdfPath(const QString& title) const {
    QString folder = PdfFolder;
    // A missing trailing slash is added so the folder and the file name join; an empty folder
    // stays empty.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return Q(PrintFileName(S(folder), S(ExecTitle), S(title)));
}

QString TFormOrPrLine::PrintReport(const QString& title, QWidget* parent) {
    // The check comes before OrSetupPrinter, so an empty list creates no folder and no PDF file.
    if (Lines.empty()) throw EWynError("印刷するシミュレーション条件がありません");
    QPrinter printer(QPrinter::HighResolution);
    const QString pdfPath = PdfPath(title);
    const bool pdf = OrSetupPrinter(printer, pdfPath);
    Print(printer, title);
    if (!pdf) return QString();
    if (ReportPdf) OrReportPdf(parent, pdfPath);
    return pdfPath;
}

int TFormOrPrLine::Print(QPrinter& printer, const QString& title) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    printer.setDocName(title);
    QPainter p;
    if (!p.begin(&printer)) throw std::runtime_error("印刷を開始できません");
    const QSizeF page = OrScalePainter(p, printer);
    const int pages = Paint(p, page, title, [&printer] { printer.newPage(); });
    p.end();
    return pages;
}

QFont TFormOrPrLine::LineFont(double width, QPaintDevice* device) const {
    QFont font = WynGothicFont(13);
    // Every line is measured again at each size, with the device's metrics so the printer's
    // resolution counts; when no size fits, the loop ends with the font at MinLinePixels.
    for (int px = 13; px >= MinLinePixels; --px) {
        font.setPixelSize(px);
        const QFontMetricsF fm(font, device);
        double widest = 0;
        for (const std::string& line : Lines)
            widest = std::max(widest, fm.horizontalAdvance(Q(line)));
        if (widest <= width) break;
    }
    return font;
}

int TFormOrPrLine::Paint(QPainter& p, const QSizeF& page, const QString& title,
                         const std::function<void()>& newPage) {
    const double w = page.width();
    const QString date = Q(FormatDateTime("yyyy/mm/dd", Today())) + QStringLiteral(" 作成");
    const QFont lineFont = LineFont(w, p.device());
    const QFontMetricsF fm(lineFont, p.device());
    const std::vector<std::string> lines = WrapReportLines(
        Lines, w, [&fm](const std::string& text) { return fm.horizontalAdvance(Q(text)); });
    // The pitch keeps the proportion 18 to 13 and rounds up: 13 px gives 18, 12 px gives
    // ceil(16.6) = 17, and 10 px gives ceil(13.8) = 14.
    const double pitch = std::ceil(lineFont.pixelSize() * 18.0 / 13.0);
    int pageNo = 0;
    double y = 0;
    auto header = [&] {
        if (pageNo > 0) newPage();
        ++pageNo;
        p.setPen(Qt::black);
        p.setFont(WynGothicFont(21, true));
        p.drawText(QRectF(0, 0, w, 30), Qt::AlignHCenter | Qt::AlignVCenter, title);
        p.setFont(WynGothicFont(12, true));
        p.drawText(QRectF(w / 2, 0, w / 2, 16), Qt::AlignRight | Qt::AlignVCenter, date);
        p.drawText(QRectF(w / 2, 16, w / 2, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(pageNo) + QStringLiteral(" 頁"));
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(0, 38), QPointF(w, 38));
        p.setPen(Qt::black);
        p.setFont(lineFont);
        y = 46;
    };
    // The first header is drawn unconditionally, so even lines that are all blank yield one page.
    header();
    for (const std::string& line : lines) {
        if (y + pitch > page.height()) {
            // Blank lines at the foot of a page are dropped: no page of blank lines
            // only, and no page starting with them.
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            header();
        }
        // Drawn without clipping: the layout above made every line fit the width.
        p.drawText(QPointF(0, y + (pitch + fm.ascent() - fm.descent()) / 2), Q(line));
        y += pitch;
    }
    return pageNo;
}
