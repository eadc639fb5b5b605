#include "OrPrLine.h"

#include "OrGuiUtil.h"
#include "OrPrintUtil.h"
#include "WynBase.h"
#include "WynError.h"
#include "WynFormat.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

QString TFormOrPrLine::PdfPath(const QString& title) const
{
    QString dir = OutputDir;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + title + QStringLiteral(".pdf");
}

void TFormOrPrLine::PrintReport(const QString& title, QWidget* parent)
{
    if (Lines.empty())
        throw EWynError("印刷するシミュレーション条件がありません");
    QPrinter printer(QPrinter::HighResolution);
    const bool pdf = OrSetupPrinter(printer, PdfPath(title));
    Print(printer, title);
    if (pdf)
        OrReportPdf(parent, PdfPath(title));
}

int TFormOrPrLine::Print(QPrinter& printer, const QString& title)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    printer.setDocName(title);
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error("印刷を開始できません");
    const QSizeF page = OrScalePainter(p, printer);
    const int pages = Paint(p, page, title, [&printer] { printer.newPage(); });
    p.end();
    return pages;
}

int TFormOrPrLine::Paint(QPainter& p, const QSizeF& page, const QString& title,
                         const std::function<void()>& newPage)
{
    const double w = page.width();
    const QString date = Q(FormatDateTime("yyyy/mm/dd", Today())) + QStringLiteral(" 作成");
    const double pitch = 18;
    int pageNo = 0;
    double y = 0;
    auto header = [&] {
        if (pageNo > 0)
            newPage();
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
        p.setFont(WynGothicFont(13));
        y = 46;
    };
    header();
    for (const std::string& line : Lines) {
        if (y + pitch > page.height())
            header();
        p.drawText(QRectF(0, y, w, pitch), Qt::AlignLeft | Qt::AlignVCenter, Q(line));
        y += pitch;
    }
    return pageNo;
}
