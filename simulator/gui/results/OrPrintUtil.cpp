#include "OrPrintUtil.h"

#include "WynBase.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

bool OrPrintToPdfOnly = false;

bool OrSetupPrinter(QPrinter& printer, const QString& pdfPath)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!OrPrintToPdfOnly && !info.isNull()) {
        printer.setPrinterName(info.printerName());
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
}

void OrReportPdf(QWidget* parent, const QString& pdfPath)
{
    WynShowMessage(parent, QStringLiteral("プリンタが設定されていないため、PDFファイルに出力しました\n%1").arg(pdfPath));
}

QSizeF OrScalePainter(QPainter& painter, QPrinter& printer)
{
    const double scale = printer.resolution() / 96.0;
    painter.scale(scale, scale);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    return QSizeF(page.width() / scale, page.height() / scale);
}
