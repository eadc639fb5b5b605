/*
 * Shows one result table as a line chart. BuildGraph reads the file into series, keeps the day
 * labels in dates_ and each series' values in values_, and sets the date axis over all days. Every
 * change of the shown days, whether from BuildGraph, a drag, ZoomToDays or MenuWholeClick, ends in
 * FitValues, which rescales the value axis to the visible points, and LabelDates, which places
 * date labels thinned to the plot width. Axis and plot-area signals defer this work through a zero
 * timer. labelling_ and labelled_ keep LabelDates from nesting or rebuilding unchanged labels.
 * Printing, PNG saving and monochrome act on the chart as it stands.
 */
#include "OrGraph.h"

#include "OrGraphData.h"
#include "OrGuiUtil.h"
#include "OrPrintFile.h"
#include "OrPrintUtil.h"
#include "WynBase.h"
#include "WynText.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

// Empty by default, in which case MenuSaveImageClick uses QFileDialog.
std::function<QString(const QString&)> TFormOrGraph::ImageChooser;

namespace {
QFont SerifFont() {
    QFont f(QStringLiteral("IPAMincho"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(12);
    return f;
}

// Room of one date label on the axis: the text "00/00" and a gap.
double DateLabelWidth(const QFont& font) {
    // The measured text is widened by a 14-pixel gap.
    return QFontMetricsF(font).horizontalAdvance(QStringLiteral("00/00")) + 14;
}
}  // namespace

TFormOrGraph::TFormOrGraph(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Graph表示"));
    auto* layout = new QVBoxLayout(this);
    MainMenu1 = OrResultWindowFrame(this, layout, MenuPrint, MenuExit);
    // "画像として保存" stands below "印刷" in the file menu.
    if (auto* file = qobject_cast<QMenu*>(MenuPrint->parent())) {
        MenuSaveImage = new QAction(QStringLiteral("画像として保存(&S)..."), file);
        const QList<QAction*> items = file->actions();
        const qsizetype at = items.indexOf(MenuPrint) + 1;
        // The action goes before the item after 印刷, or is appended when 印刷 is the last item.
        file->insertAction(at < items.size() ? items[at] : nullptr, MenuSaveImage);
    }
    QMenu* view = MainMenu1->addMenu(QStringLiteral("表示"));
    MenuMono = view->addAction(QStringLiteral("モノクロ表示"));
    MenuWhole = view->addAction(QStringLiteral("全体を表示(&A)"));

    Chart1 = new QChart;
    Chart1->setTitleFont(SerifFont());
    Chart1->legend()->setFont(SerifFont());
    Chart1->legend()->setAlignment(Qt::AlignRight);
    ChartView = new QChartView(Chart1, this);
    ChartView->setRenderHint(QPainter::Antialiasing);
    // A drag over the chart zooms into those days; the right button zooms out again.
    ChartView->setRubberBand(QChartView::HorizontalRubberBand);
    ChartView->setToolTip(QStringLiteral(
        "ドラッグした期間を拡大します（右クリックで縮小、[表示]-[全体を表示]で元に戻ります）"));
    layout->addWidget(ChartView);

    AxisDate = new QCategoryAxis;
    AxisValue = new QValueAxis;
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(AxisDate), static_cast<QAbstractAxis*>(AxisValue)}) {
        axis->setLabelsFont(SerifFont());
        axis->setTitleFont(SerifFont());
    }
    AxisDate->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    AxisDate->setTitleText(QString::fromUtf8(GraphDateTitle));
    Chart1->addAxis(AxisDate, Qt::AlignBottom);
    Chart1->addAxis(AxisValue, Qt::AlignLeft);

    connect(MenuPrint, &QAction::triggered, this, &TFormOrGraph::MenuPrintClick);
    if (MenuSaveImage)
        connect(MenuSaveImage, &QAction::triggered, this, &TFormOrGraph::MenuSaveImageClick);
    connect(MenuExit, &QAction::triggered, this, &QDialog::accept);
    connect(MenuMono, &QAction::triggered, this, &TFormOrGraph::MenuMonoClick);
    connect(MenuWhole, &QAction::triggered, this, &TFormOrGraph::MenuWholeClick);
    // The labels follow the shown days and the room the plot has.
    connect(AxisDate, &QValueAxis::rangeChanged, this, [this] {
        QTimer::singleShot(0, this, [this] {
            FitValues();
            LabelDates();
        });
    });
    connect(Chart1, &QChart::plotAreaChanged, this,
            [this] { QTimer::singleShot(0, this, &TFormOrGraph::LabelDates); });

    // The size it takes when it is no longer maximised; it opens maximised.
    resize(1000, 700);
    // The 1000 by 700 size applies only once the window leaves the maximised state.
    setWindowState(Qt::WindowMaximized);
}

void TFormOrGraph::BuildGraph() {
    const QString name = QFileInfo(FileName).completeBaseName();
    Chart1->setTitle(name);
    // The table's base name is added to the caption, for example "Graph表示(name)".
    setWindowTitle(QStringLiteral("%1(%2)").arg(windowTitle(), name));
    const auto series = BuildGraphSeries(ReadTextLines(S(FileName)), S(FileName));
    AxisValue->setTitleText(Q(GraphValueTitle(S(name))));

    // The first series' labels serve as the date axis for every series.
    dates_ = series.empty() ? std::vector<std::string>() : series.front().Labels;
    values_.clear();
    for (const TGraphSeries& s : series) {
        auto* line = new QLineSeries;
        line->setName(Q(s.Title));
        // Color holds red in its low byte, then green, then blue: 0x0000FF draws red and 0xFF0000
        // blue.
        QPen pen(QColor(static_cast<int>(s.Color & 0xFF), static_cast<int>((s.Color >> 8) & 0xFF),
                        static_cast<int>((s.Color >> 16) & 0xFF)));
        pen.setWidth(3);
        line->setPen(pen);
        std::vector<double> values;
        for (std::size_t i = 0; i < s.Values.size(); ++i) {
            values.push_back(static_cast<double>(s.Values[i]));
            // x is the day index, so point i of each series sits over dates_[i].
            line->append(static_cast<double>(i), values.back());
        }
        values_.push_back(std::move(values));
        Chart1->addSeries(line);
        line->attachAxis(AxisDate);
        line->attachAxis(AxisValue);
    }
    // One day alone still gets an axis of some width.
    const double last = dates_.empty() ? 0 : static_cast<double>(dates_.size() - 1);
    // Thirty days give the range 0..29. One day or none give -0.5..0.5.
    AxisDate->setRange(last > 0 ? 0 : -0.5, last > 0 ? last : 0.5);
    FitValues();
    LabelDates();
}

void TFormOrGraph::FitValues() {
    // Only whole days inside the range count: a minimum of 2.3 starts at day 3, and a negative
    // minimum starts at 0.
    const int first = std::max(0, static_cast<int>(std::ceil(AxisDate->min())));
    const int last = static_cast<int>(std::floor(AxisDate->max()));
    double lo = 0, hi = 0;
    bool any = false;
    for (const auto& values : values_) {
        // Each series is clipped to its own length.
        for (int i = first; i <= last && i < static_cast<int>(values.size()); ++i) {
            const double v = values[static_cast<std::size_t>(i)];
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    }
    // The axis always includes zero. All-zero or missing points give lo 0 and hi 1.
    lo = std::min(0.0, lo);
    if (hi <= lo) hi = lo + 1;
    // Round ticks from 0, and the axis ending on the first tick above the values.
    const double step = GraphTickStep(hi - lo, 5);
    AxisValue->setTickType(QValueAxis::TicksDynamic);
    AxisValue->setTickAnchor(0);
    AxisValue->setTickInterval(step);
    AxisValue->setLabelFormat(QStringLiteral("%.%1f").arg(GraphTickDecimals(step)));
    // Example: with step 20 and values 0..87, the range is 0..100. A low of -13 moves the bottom
    // to -20.
    AxisValue->setRange(std::floor(lo / step) * step, std::ceil(hi / step) * step);
}

void TFormOrGraph::LabelDates() {
    // Skips calls that arrive while the labels are being rebuilt.
    if (labelling_) return;
    labelling_ = true;
    const int first = std::max(0, static_cast<int>(std::ceil(AxisDate->min())));
    // Clipped to the last known day: with no dates, last is -1 and no label is made.
    const int last = std::min(static_cast<int>(dates_.size()) - 1,
                              static_cast<int>(std::floor(AxisDate->max())));
    // Before the window is shown the chart has no plot area yet: most of the view.
    double width = Chart1->plotArea().width();
    // Fallback width: a 1000-pixel view gives 750, and never less than 200.
    if (width <= 1) width = std::max(200.0, ChartView->width() * 0.75);
    const int step =
        GraphLabelStep(last - first + 1, width, DateLabelWidth(AxisDate->labelsFont()));
    const std::array<int, 3> key = {first, last, step};
    // An unchanged first day, last day and step leave the labels as they are, for instance on a
    // resize that keeps the step.
    if (key != labelled_) {
        labelled_ = key;
        for (const QString& label : AxisDate->categoriesLabels()) AxisDate->remove(label);
        // The first category starts at the left edge of the shown range.
        AxisDate->setStartValue(AxisDate->min());
        // Labels on whole multiples of the step from the first day of the season, so
        // that they stay on their days while the user zooms.
        for (int i = first; i <= last; ++i)
            if (i % step == 0)
                AxisDate->append(Q(GraphDateLabel(dates_[static_cast<std::size_t>(i)])), i);
    }
    labelling_ = false;
}

std::vector<std::pair<QString, double>> TFormOrGraph::DateLabels() const {
    std::vector<std::pair<QString, double>> labels;
    for (const QString& label : AxisDate->categoriesLabels())
        labels.emplace_back(label, AxisDate->endValue(label));
    return labels;
}

void TFormOrGraph::ZoomToDays(double first, double last) {
    AxisDate->setRange(first, last);
    FitValues();
    LabelDates();
}

void TFormOrGraph::MenuWholeClick() {
    // Undoes any drag zoom, then sets the same full range as BuildGraph.
    Chart1->zoomReset();
    const double last = dates_.empty() ? 0 : static_cast<double>(dates_.size() - 1);
    AxisDate->setRange(last > 0 ? 0 : -0.5, last > 0 ? last : 0.5);
    FitValues();
    LabelDates();
}

bool TFormOrGraph::Execute() {
    BuildGraph();
    // The graph is built before the dialog is shown, so it opens with its series in place.
    return exec() == QDialog::Accepted;
}

void TFormOrGraph::MenuMonoClick() {
    // Disabled after one use: the window offers no way back to colour.
    MenuMono->setEnabled(false);
    // The theme resets colours and fonts, so fonts and black pens are applied again after it.
    Chart1->setTheme(QChart::ChartThemeLight);
    Chart1->setBackgroundBrush(Qt::white);
    Chart1->setTitleFont(SerifFont());
    Chart1->legend()->setFont(SerifFont());
    // The theme brings its own fonts for the axes.
    for (QAbstractAxis* axis : Chart1->axes()) {
        axis->setLabelsFont(SerifFont());
        axis->setTitleFont(SerifFont());
    }
    for (QAbstractSeries* s : Chart1->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(s)) {
            QPen pen(Qt::black);
            pen.setWidth(3);
            line->setPen(pen);
        }
    }
}

void TFormOrGraph::MenuPrintClick() {
    OrGuarded(this, [this] {
        QPrinter printer(QPrinter::HighResolution);
        const std::string table = S(FileName);
        const QString pdf = Q(PrintFileName(PrintFolderOf(table), DataSetTitleOf(table),
                                            S(QFileInfo(FileName).completeBaseName()) + "_グラフ"));
        // The page is then fixed to A4 landscape with 10 mm margins. The PDF is reported only when
        // OrSetupPrinter chose file output.
        const bool toPdf = OrSetupPrinter(printer, pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPainter p;
        // The error is thrown out of the lambda, to be handled by OrGuarded.
        if (!p.begin(&printer)) throw std::runtime_error("印刷を開始できません");
        // Draws the view as it is on screen, including any zoom and monochrome setting.
        ChartView->render(&p);
        p.end();
        if (toPdf) OrReportPdf(this, pdf);
    });
}

void TFormOrGraph::MenuSaveImageClick() {
    const std::string table = S(FileName);
    const std::string folder = PrintFolderOf(table);
    QDir().mkpath(Q(folder));  // where printouts go; a failure leaves the dialog elsewhere
    const QString suggested =
        Q(PrintFileName(folder, DataSetTitleOf(table),
                        S(QFileInfo(FileName).completeBaseName()) + "_グラフ", {}, ".png"));
    QString path =
        ImageChooser ? ImageChooser(suggested)
                     : QFileDialog::getSaveFileName(this, QStringLiteral("グラフを画像として保存"),
                                                    suggested, QStringLiteral("PNG画像 (*.png)"));
    if (path.isEmpty()) return;
    // "a.PNG" is kept as is, while "a" becomes "a.png".
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
    SaveImage(path);
}

bool TFormOrGraph::SaveImage(const QString& path) {
    // Grabs the view as shown on screen, so the image has the window's current size.
    if (ChartView->grab().save(path, "PNG")) return true;
    WynShowError(
        this,
        QStringLiteral("画像ファイル %1 を保存できません").arg(QDir::toNativeSeparators(path)));
    return false;
}
