/*
 * Shows the damage graph in a dialog and keeps it as a table, CSV, image or printout. The form
 * holds the current points, the previous curve and its title, the title and the scale. CalcScale
 * has to run before drawing: Execute calls it before exec, and the previous-curve toggle calls it
 * before repainting. TEarPaintBox's paintEvent hands its own size to DrawGraph, which asks
 * LayoutGraph for every position and only draws. RenderGraph adds the title strip above
 * DrawGraph's output and is shared by SaveImage and PrintGraph, both at ImageSize. The button
 * handlers add file dialogs and show any exception as a message.
 */
#include "EarGraph.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include "EarGui.h"
#include "WynBase.h"
#include "WynError.h"
#include "WynFunc.h"
#include "WynText.h"

// When true, PrintGraph writes a PDF even when a default printer exists.
bool EarPrintToPdfOnly = false;

// The button handlers compare these texts with the dialog's selected filter to choose the encoding
// or extension.
const char* const EarFilterCsvCp932 = "CSV ファイル（Shift-JIS）(*.csv)";
const char* const EarFilterCsvUtf8 = "CSV ファイル（UTF-8）(*.csv)";
const char* const EarFilterPng = "PNG 画像 (*.png)";
const char* const EarFilterSvg = "SVG 画像 (*.svg)";

namespace {

// Text with its top-left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& text) {
    // drawText places text by its baseline; adding the ascent puts the text's top at y.
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

int TextWidth(const QPainter& p, const QString& text) {
    return p.fontMetrics().horizontalAdvance(text);
}

const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);
const QColor PreviousColour(0, 128, 0);
// The same 23 pixels size the title panel, the strip RenderGraph draws and the height ImageSize
// adds.
constexpr int TitleStrip = 23;
// Used by ImageSize while the paint area is not visible, e.g. when saving before the window is
// shown.
const QSize DefaultPaintSize(696, 457);

// A file name with the extension of its filter when it has none. The dialog asked
// about replacing the name as typed: a file of the name with the extension is asked
// about here (empty when it is to be kept).
QString WithExtension(QWidget* parent, QString path, const QString& ext) {
    // Any suffix is kept as typed: "data.txt" stays as it is, while "curve" becomes "curve.csv".
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    path += ext;
    // Answering no returns an empty path, and the callers then stop without saving.
    if (QFileInfo::exists(path) &&
        !WynAskYesNo(parent, QStringLiteral("%1 は既に存在します。\n置き換えますか？")
                                 .arg(QDir::toNativeSeparators(path))))
        return QString();
    return path;
}

// The file chosen in a save dialog with the given filters; empty when cancelled.
QString AskSavePath(QWidget* parent, const QString& caption, const QStringList& filters,
                    QString* filter) {
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    // A cancelled dialog leaves *filter untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    *filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

}  // namespace

TEarPaintBox::TEarPaintBox(TFormEarGraph* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("PaintBox1"));
}

void TEarPaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Draws at the widget's current size, so the graph follows the window when it is resized.
    owner_->DrawGraph(p, width(), height());
}

TFormEarGraph::TFormEarGraph(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEarGraph"));
    setWindowTitle(QStringLiteral("HALVERIN 計算結果グラフ"));
    setFont(WynGothicFont(12, true));
    resize(696, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelTitle = new QLabel(this);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    PanelTitle->setFixedHeight(TitleStrip);
    PanelTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(PanelTitle);

    LabelWarning = new QLabel(this);
    LabelWarning->setObjectName(QStringLiteral("LabelWarning"));
    LabelWarning->setWordWrap(true);
    LabelWarning->setAutoFillBackground(true);
    LabelWarning->setMargin(3);
    {
        QPalette pal = LabelWarning->palette();
        pal.setColor(QPalette::Window, EarLightYellow);
        pal.setColor(QPalette::WindowText, Qt::red);
        LabelWarning->setPalette(pal);
    }
    LabelWarning->hide();
    layout->addWidget(LabelWarning);

    PaintBox1 = new TEarPaintBox(this);
    // Stretch 1 gives the paint area all the height the title, warning and button bar leave.
    layout->addWidget(PaintBox1, 1);

    // The commands that keep the result, and the toggle of the previous curve.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelCommands"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(6);
    ButtonCopy = new TWynButton(QStringLiteral("表をコピー"), bar);
    ButtonCsv = new TWynButton(QStringLiteral("CSV保存..."), bar);
    ButtonImage = new TWynButton(QStringLiteral("画像保存..."), bar);
    ButtonPrint = new TWynButton(QStringLiteral("印刷"), bar);
    for (TWynButton* b : {ButtonCopy, ButtonCsv, ButtonImage, ButtonPrint}) {
        // Each button is at least 20 pixels wider than its text.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
        row->addWidget(b);
    }
    ButtonCopy->setObjectName(QStringLiteral("ButtonCopy"));
    ButtonCsv->setObjectName(QStringLiteral("ButtonCsv"));
    ButtonImage->setObjectName(QStringLiteral("ButtonImage"));
    ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
    row->addStretch(1);
    CheckBoxPrevious = new QCheckBox(QStringLiteral("前回の計算を重ねる"), bar);
    CheckBoxPrevious->setObjectName(QStringLiteral("CheckBoxPrevious"));
    // Stays disabled until SetPrevious gives a non-empty curve.
    CheckBoxPrevious->setEnabled(false);
    row->addWidget(CheckBoxPrevious);
    layout->addWidget(bar);

    connect(ButtonCopy, &QAbstractButton::clicked, this, &TFormEarGraph::ButtonCopyClick);
    connect(ButtonCsv, &QAbstractButton::clicked, this, &TFormEarGraph::ButtonCsvClick);
    connect(ButtonImage, &QAbstractButton::clicked, this, &TFormEarGraph::ButtonImageClick);
    connect(ButtonPrint, &QAbstractButton::clicked, this, &TFormEarGraph::ButtonPrintClick);
    // The toggle changes which points count for the scale, so the scale is recomputed before the
    // repaint.
    connect(CheckBoxPrevious, &QCheckBox::toggled, this, [this] {
        CalcScale();
        PaintBox1->update();
    });
}

void TFormEarGraph::SetTitle(const QString& value) {
    title_ = value;
    PanelTitle->setText(value);
}

void TFormEarGraph::SetPrevious(const std::vector<TBlastCount>& points, const QString& title) {
    previous_ = points;
    previousTitle_ = title;
    CheckBoxPrevious->setEnabled(!previous_.empty());
}

bool TFormEarGraph::ShowPrevious() const { return CheckBoxPrevious->isChecked(); }

void TFormEarGraph::SetShowPrevious(bool on) { CheckBoxPrevious->setChecked(on); }

void TFormEarGraph::SetWarnings(const QStringList& warnings) {
    LabelWarning->setText(warnings.join(QLatin1Char('\n')));
    LabelWarning->setVisible(!warnings.isEmpty());
}

void TFormEarGraph::CalcScale() {
    // With the toggle on, the previous curve's points count too, so both curves fit the same axes.
    scale_ = ShowPrevious() ? ::CalcScale(points_, previous_) : ::CalcScale(points_);
}

int TFormEarGraph::Execute() {
    // A title of only spaces hides the panel just as an empty one does.
    PanelTitle->setVisible(!title_.trimmed().isEmpty());
    CalcScale();
    return exec();
}

void TFormEarGraph::showEvent(QShowEvent* event) {
    // Centres on the first show only; a window the user has moved stays there when shown again.
    if (!centred_) {
        centred_ = true;
        if (QScreen* scr = screen())
            move(scr->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TFormEarGraph::DrawGraph(QPainter& p, int w, int h) const {
    p.setFont(font());
    TGraphMetrics metrics;
    metrics.TextHeight = p.fontMetrics().height();
    // The lambda refers to p, so metrics is valid only during this call.
    metrics.TextWidth = [&p](const std::string& s) { return TextWidth(p, Q(s)); };
    // An empty curve is passed when the toggle is off, so LayoutGraph lays out no second curve.
    const std::vector<TBlastCount> none;
    const TGraphLayout g = LayoutGraph(points_, scale_, EIL, HeadingDate, w, h, metrics,
                                       ShowPrevious() ? previous_ : none);

    // 1. White area, pen width 1.
    p.fillRect(0, 0, w, h, Qt::white);
    QPen pen(Qt::black);
    pen.setWidth(1);

    // 2. The plot frame: silver inside, blue border.
    pen.setColor(Qt::blue);
    p.setPen(pen);
    p.setBrush(Silver);
    // The outline covers Left .. Right - 1 and Top .. Bottom - 1.
    p.drawRect(g.Frame.Left, g.Frame.Top, g.Frame.Right - g.Frame.Left - 1,
               g.Frame.Bottom - g.Frame.Top - 1);
    p.setBrush(Qt::NoBrush);

    // 3. Black text on a transparent background.
    p.setBackgroundMode(Qt::TransparentMode);

    // The threshold line is drawn last (below), over the grid lines and the curves.
    auto drawThreshold = [&] {
        // Without an EILY position, no threshold line is drawn.
        if (!g.EILY) return;
        QPen red(Qt::red);
        red.setWidth(1);
        p.setPen(red);
        // The line runs from x 100 to 11 pixels short of the right edge.
        p.drawLine(100, *g.EILY, w - 11, *g.EILY);
    };

    // 5. Grey pen; nothing more without points.
    pen.setColor(Grey);
    p.setPen(pen);
    // Without points only the frame and the threshold are drawn: no labels, grid or curve.
    if (points_.empty()) {
        drawThreshold();
        return;
    }

    // Texts are black, and the grey pen is restored afterwards so the grid lines drawn next stay
    // grey.
    auto text = [&](int x, int y, const QString& s) {
        p.setPen(Qt::black);
        TextOut(p, x, y, s);
        p.setPen(pen);
    };

    // 6. "日" at the right end below the frame.
    const QString dayCaption = QStringLiteral("日");
    // The caption's right edge stands 10 pixels inside the area's right edge.
    text(w - 10 - TextWidth(p, dayCaption), g.DayCaptionY, dayCaption);

    // 7. The unit at the top left, right-aligned to x 100.
    const QString unit = QStringLiteral("被害籾率(%)");
    text(100 - TextWidth(p, unit), 1, unit);

    // 8. Scale labels and horizontal grid lines (thinned out where they would crowd).
    for (const TGraphScaleLine& line : g.Lines) {
        const QString label = Q(line.Label);
        // Labels end at x 95 and are raised 5 pixels from their line.
        text(95 - TextWidth(p, label), line.Y - 5, label);
        // Grid is false on lines thinned out by the layout; their labels are still drawn.
        if (line.Grid) p.drawLine(g.Frame.Left, line.Y, g.Frame.Right - 1, line.Y);
    }

    // 9. Vertical grid lines at the points that carry labels.
    for (const TGraphPoint& pt : g.Points)
        if (pt.Labelled) p.drawLine(pt.X, 25, pt.X, h - 41);

    // The previous calculation's curve, dashed, inside the frame only.
    if (g.Other.size() > 1) {
        // save and restore keep the clip and the dashed pen from reaching the current curve drawn
        // next.
        p.save();
        p.setClipRect(g.Frame.Left, g.Frame.Top, g.Frame.Right - g.Frame.Left,
                      g.Frame.Bottom - g.Frame.Top);
        QPen dashed(PreviousColour);
        dashed.setWidth(2);
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        for (std::size_t i = 1; i < g.Other.size(); ++i)
            p.drawLine(g.Other[i - 1].first, g.Other[i - 1].second, g.Other[i].first,
                       g.Other[i].second);
        p.restore();
    }

    // 10. The curve.
    QPen curve(Qt::black);
    curve.setWidth(2);
    p.setPen(curve);
    // The first segment starts and ends at the first point, so a single point draws no line. Every
    // point is drawn 1 pixel higher.
    QPoint from(g.Points.front().X, g.Points.front().Y - 1);
    for (const TGraphPoint& pt : g.Points) {
        const QPoint to(pt.X, pt.Y - 1);
        p.drawLine(from, to);
        from = to;
    }

    // 11. Rates above the points, day labels below the frame.
    p.setPen(Qt::black);
    for (const TGraphPoint& pt : g.Points) {
        if (!pt.Labelled) continue;
        const QString rate = Q(pt.RateText);
        // Above the point, standing on a baseline 5 pixels above it: clear of the
        // curve (drawn 1 pixel above the point, 2 pixels wide) whatever the font.
        p.drawText(pt.X - TextWidth(p, rate) / 2, pt.Y - 5, rate);
        const QString day = Q(pt.DayText);
        // Day labels have their top at h - 35.
        TextOut(p, pt.X - TextWidth(p, day) / 2, h - 40 + 5, day);
    }

    // Which line is which, at the top right above the frame.
    if (!g.Other.empty()) {
        const QString now = QStringLiteral("今回");
        // A blank previous title gives "前回" alone; otherwise the trimmed title is shown in
        // brackets.
        const QString before = previousTitle_.trimmed().isEmpty()
                                   ? QStringLiteral("前回")
                                   : QStringLiteral("前回（%1）").arg(previousTitle_.trimmed());
        const int y = 12;
        // Worked example: w 696 and a previous label 60 wide give x 626 and a dash from 592 to
        // 620. A "今回" 24 wide then moves x to 626 - 76 = 550, with the solid line from 516 to 544.
        int x = w - 10 - TextWidth(p, before);
        p.setPen(Qt::black);
        // Raising the text by half its ascent plus 2 roughly centres it on the sample lines at y
        // 12.
        TextOut(p, x, y - p.fontMetrics().ascent() / 2 - 2, before);
        QPen dashed(PreviousColour);
        dashed.setWidth(2);
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        p.drawLine(x - 34, y, x - 6, y);
        x -= 40 + TextWidth(p, now) + 12;
        p.setPen(Qt::black);
        TextOut(p, x, y - p.fontMetrics().ascent() / 2 - 2, now);
        p.setPen(curve);
        p.drawLine(x - 34, y, x - 6, y);
    }

    // The threshold, over everything.
    drawThreshold();
}

QSize TFormEarGraph::ImageSize() const {
    // The image has the size of the graph on screen, e.g. 696 x 457 plus 23 for a title gives 696
    // x 480.
    QSize size = PaintBox1->isVisible() ? PaintBox1->size() : DefaultPaintSize;
    if (!title_.trimmed().isEmpty()) size.rheight() += TitleStrip;
    return size;
}

void TFormEarGraph::RenderGraph(QPainter& p, int w, int h) const {
    int top = 0;
    // The white fill comes first so PNG, SVG and printed output share the same background.
    p.fillRect(0, 0, w, h, Qt::white);
    if (!title_.trimmed().isEmpty()) {
        top = TitleStrip;
        p.setFont(font());
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, w, TitleStrip), Qt::AlignCenter, title_);
    }
    p.save();
    // The translation lets DrawGraph draw from (0, 0) below the strip; the clip keeps it within
    // the h - top rows left.
    p.translate(0, top);
    p.setClipRect(0, 0, w, h - top);
    DrawGraph(p, w, h - top);
    p.restore();
}

QString TFormEarGraph::TableText() const {
    return Q(CurveTabText(CurveTable(points_, HeadingDate)));
}

void TFormEarGraph::CopyTable() const { QGuiApplication::clipboard()->setText(TableText()); }

void TFormEarGraph::SaveCsv(const QString& path, TCsvEncoding encoding) const {
    SaveCurveCsv(S(path), CurveTable(points_, HeadingDate), encoding);
}

void TFormEarGraph::SaveImage(const QString& path) const {
    const QSize size = ImageSize();
    QByteArray bytes;
    // The image is built in memory, so nothing is written to the path until it is complete;
    // WriteFileBytesAtomic then writes all the bytes.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The comparison ignores case, so ".SVG" also gives SVG.
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // A view box equal to the size maps drawing coordinates one to one onto the SVG.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title_.trimmed().isEmpty() ? windowTitle() : title_);
        QPainter p;
        if (!p.begin(&svg))
            throw EWynError(S(QStringLiteral("SVG 画像を作れませんでした：%1").arg(path)));
        RenderGraph(p, size.width(), size.height());
        p.end();
    } else {
        // The format the extension names (PNG without one): graph.jpg gets JPEG.
        QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
        if (format.isEmpty()) format = "png";
        // An extension no image writer supports is refused before anything is drawn.
        if (!QImageWriter::supportedImageFormats().contains(format))
            throw EWynError(S(QStringLiteral("%1: 拡張子 .%2 の画像は保存できません"
                                             "（.png、.svg、.jpg などにしてください）")
                                  .arg(path, QString::fromLatin1(format))));
        // RGB32 has no alpha; the white fill gives every pixel a defined colour.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            RenderGraph(p, size.width(), size.height());
        }
        if (!image.save(&buffer, format.constData()))
            throw EWynError(S(QStringLiteral("%1 画像を作れませんでした：%2")
                                  .arg(QString::fromLatin1(format.toUpper()), path)));
    }
    WriteFileBytesAtomic(
        S(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString TFormEarGraph::PrintGraph() const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(windowTitle());
    QString pdf;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // The default printer is used unless EarPrintToPdfOnly is set or there is none.
    if (!EarPrintToPdfOnly && !info.isNull()) {
        printer.setPrinterName(info.printerName());
    } else {
        // Into a folder of their own beside the program (never among the help files),
        // numbered when a printout of the same second is there already.
        const QString folder = QDir(EarProgramDir()).filePath(QStringLiteral("印刷"));
        if (!QDir().mkpath(folder))
            throw EWynError(S(QStringLiteral("フォルダを作れませんでした：%1").arg(folder)));
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd(HH-mm-ss)"));
        pdf = Q(NumberedFileName(
            S(QDir(folder).filePath(QStringLiteral("被害籾率グラフ_%1").arg(stamp))), ".pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    QPainter p;
    // An empty pdf means the printer path was taken, which chooses between the two messages.
    if (!p.begin(&printer))
        throw EWynError(S(pdf.isEmpty()
                              ? QStringLiteral("印刷できませんでした：%1").arg(info.printerName())
                              : QStringLiteral("PDF ファイルを作れませんでした：%1").arg(pdf)));
    // The graph at its screen size, scaled to the page.
    const QSize size = ImageSize();
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // One factor for both axes keeps the proportions. A page of 3000 x 2000 pixels and a size of
    // 696 x 480 give min(4.31, 4.17) = 4.17.
    const double scale = std::min(page.width() / size.width(), page.height() / size.height());
    p.scale(scale, scale);
    RenderGraph(p, size.width(), size.height());
    p.end();
    // Empty when printed on a printer; ButtonPrintClick shows a message only for a PDF.
    return pdf;
}

void TFormEarGraph::ButtonCopyClick() { CopyTable(); }

void TFormEarGraph::ButtonCsvClick() {
    QString filter;
    const QString chosen = AskSavePath(
        this, QStringLiteral("曲線をCSVで保存"),
        {QString::fromUtf8(EarFilterCsvCp932), QString::fromUtf8(EarFilterCsvUtf8)}, &filter);
    if (chosen.isEmpty()) return;
    // Any filter other than the UTF-8 one, including an unexpected text, gives Shift-JIS.
    const TCsvEncoding encoding =
        filter == QString::fromUtf8(EarFilterCsvUtf8) ? TCsvEncoding::Utf8 : TCsvEncoding::Cp932;
    const QString path = WithExtension(this, chosen, QStringLiteral(".csv"));
    if (path.isEmpty()) return;
    try {
        SaveCsv(path, encoding);
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

void TFormEarGraph::ButtonImageClick() {
    QString filter;
    const QString chosen =
        AskSavePath(this, QStringLiteral("グラフを画像で保存"),
                    {QString::fromUtf8(EarFilterPng), QString::fromUtf8(EarFilterSvg)}, &filter);
    if (chosen.isEmpty()) return;
    const QString ext =
        filter == QString::fromUtf8(EarFilterSvg) ? QStringLiteral(".svg") : QStringLiteral(".png");
    const QString path = WithExtension(this, chosen, ext);
    if (path.isEmpty()) return;
    try {
        SaveImage(path);
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

void TFormEarGraph::ButtonPrintClick() {
    try {
        const QString pdf = PrintGraph();
        // Only the PDF case is reported; a printer job gives no message.
        if (!pdf.isEmpty())
            WynShowMessage(
                this,
                QStringLiteral("プリンタが設定されていないため、PDFファイルに出力しました\n%1")
                    .arg(pdf));
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}
