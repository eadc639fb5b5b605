/*
 * Helpers shared by the printouts: choosing the printer or a PDF file, the notice text listing PDF
 * files, and scaling a painter to 96-dpi units.
 */
#include "OrPrintUtil.h"

#include "WynBase.h"
#include "WynError.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

bool OrPrintToPdfOnly = false;

bool OrSetupPrinter(QPrinter& printer, const QString& pdfPath) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // OrPrintToPdfOnly overrides an existing default printer and forces the PDF branch.
    if (!OrPrintToPdfOnly && !info.isNull()) {
        printer.setPrinterName(info.printerName());
        return false;
    }
    const QString folder = QFileInfo(pdfPath).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw EWynError(QStringLiteral("印刷用のフォルダ %1 を作成できません")
                            .arg(QDir::toNativeSeparators(folder))
                            .toStdString());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
}

void OrReportPdf(QWidget* parent, const QString& pdfPath) {
    WynShowMessage(parent, OrPdfListText({pdfPath}));
}

QString OrPdfListText(const QStringList& pdfPaths) {
    QString text = QStringLiteral("プリンタが設定されていないため、PDFファイルに出力しました");
    QString folder;
    for (const QString& path : pdfPaths) {
        const QFileInfo info(path);
        const QString dir = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
        // The folder is written only when it changes from the previous path, so adjacent files in
        // one folder share a line. For a/x, a/y, b/z the text gives a, x, y, then b, z.
        if (dir != folder) {
            folder = dir;
            text += QStringLiteral("\n%1").arg(folder);
        }
        text += QStringLiteral("\n    %1").arg(info.fileName());
    }
    return text;
}

QSizeF OrScalePainter(QPainter& painter, QPrinter& printer) {
    // At 1200 dpi the scale is 12.5, so a page of 12500 device pixels is 1000 units wide.
    const double scale = printer.resolution() / 96.0;
    painter.scale(scale, scale);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    return QSizeF(page.width() / scale, page.height() / scale);
}
