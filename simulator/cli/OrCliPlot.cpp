// The plot of "summary --plot", drawn with Qt Charts on the offscreen platform: the
// batch command needs no display.
#include "OrCliPlot.h"

#include "WynError.h"
#include "WynText.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFont>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLegendMarker>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include "OrStudy.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Colours that stay apart from each other on screen and on paper; after the tenth run
// the same colours come again with a dashed, then a dotted line.
const QColor Palette[] = {QColor(31, 119, 180),  QColor(255, 127, 14),  QColor(44, 160, 44),
                          QColor(214, 39, 40),   QColor(148, 103, 189), QColor(140, 86, 75),
                          QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                          QColor(23, 190, 207)};
constexpr int PaletteSize = static_cast<int>(sizeof Palette / sizeof Palette[0]);

// A date value (days since 1899-12-30) as the axis' time: midnight of the day in
// local time, which is the time the axis shows.
qint64 DateMSecs(double date) {
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(date));
    return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
}

bool EndsWithSvg(const std::string& path) {
    return path.size() >= 4 && QString::fromStdString(path.substr(path.size() - 4))
                                       .compare(".svg", Qt::CaseInsensitive) == 0;
}

}  // namespace

namespace {

// A QApplication for the drawing (offscreen: no display is needed, whatever the
// environment says); null when one exists already.
std::unique_ptr<QApplication> StartOffscreen() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kevranot-cli";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) {
        // Notes of the platform (no runtime folder and the like) are not the user's concern.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        });
        app = std::make_unique<QApplication>(argc, argv);
    }
    return app;
}

QChart* NewChart(const std::string& title, int titlePoints = 14) {
    auto* chart = new QChart;
    chart->setTitle(Q(title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(titlePoints);
    chart->setTitleFont(titleFont);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(8, 8, 8, 8);
    return chart;
}

// One chart of the curves: dates on the x axis, the values from 0 up.
QChart* MakeChart(const std::vector<TPlotCurve>& curves, const std::string& title,
                  const QString& valueLabel, int titlePoints, Qt::Alignment legend) {
    QChart* chart = NewChart(title, titlePoints);
    chart->legend()->setAlignment(legend);

    auto* axisX = new QDateTimeAxis;
    axisX->setFormat("MM/dd");
    axisX->setTitleText(QStringLiteral("日付"));
    auto* axisY = new QValueAxis;
    axisY->setTitleText(valueLabel);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    double first = 0, last = 0, top = 0;
    bool any = false;
    int lineIndex = 0;
    for (const TPlotCurve& curve : curves) {
        QXYSeries* series = nullptr;
        if (curve.Points) {
            auto* points = new QScatterSeries;
            points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            points->setMarkerSize(9);
            points->setColor(Qt::black);
            points->setBorderColor(Qt::black);
            series = points;
        } else {
            auto* line = new QLineSeries;
            const int c = lineIndex++;
            QPen pen(Palette[c % PaletteSize]);
            pen.setWidthF(2.5);
            const int round = (c / PaletteSize) % 3;
            pen.setStyle(round == 0 ? Qt::SolidLine : round == 1 ? Qt::DashLine : Qt::DotLine);
            line->setPen(pen);
            series = line;
        }
        series->setName(Q(curve.Label));
        for (std::size_t i = 0; i < curve.Dates.size() && i < curve.Values.size(); ++i) {
            series->append(static_cast<qreal>(DateMSecs(curve.Dates[i])), curve.Values[i]);
            if (!any || curve.Dates[i] < first) first = curve.Dates[i];
            if (!any || curve.Dates[i] > last) last = curve.Dates[i];
            top = std::max(top, curve.Values[i]);
            any = true;
        }
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    if (!any) first = last = 0;
    // Ticks a whole number of days apart (1, 2, 5, 7, 14 or 28 days; at most 13 ticks),
    // the axis extended to the last tick.
    const int span = std::max(1, static_cast<int>(last - first));
    int step = 28;
    for (const int s : {1, 2, 5, 7, 14, 28})
        if ((span + s - 1) / s <= 12) {
            step = s;
            break;
        }
    const int intervals = std::max(1, (span + step - 1) / step);
    axisX->setRange(QDateTime::fromMSecsSinceEpoch(DateMSecs(first)),
                    QDateTime::fromMSecsSinceEpoch(DateMSecs(first + intervals * step)));
    axisX->setTickCount(intervals + 1);
    axisY->setRange(0, top > 0 ? top : 1);
    axisY->applyNiceNumbers();
    axisY->setLabelFormat("%g");
    return chart;
}

// Paints the widget (laid out at its size) into the file: SVG or PNG.
void SaveWidget(QWidget& widget, int width, int height, const std::string& title,
                const std::string& path) {
    // Grabbing lays the charts out at their size; the SVG is painted from that layout.
    const QPixmap picture = widget.grab();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (EndsWithSvg(path)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        // The resolution of the screen the chart was laid out for: the texts keep the
        // sizes the layout measured them with (and are not cut short).
        svg.setResolution(widget.logicalDpiX());
        svg.setTitle(Q(title));
        QPainter painter(&svg);
        widget.render(&painter);
        painter.end();
    } else {
        if (!picture.save(&buffer, "PNG")) throw EWynError("グラフの画像を作成できません: " + path);
    }
    buffer.close();
    if (bytes.isEmpty()) throw EWynError("グラフの画像を作成できません: " + path);
    WriteFileBytesAtomic(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Lays the chart out at its size and writes it as SaveWidget does. The view takes the
// chart.
void SaveChart(QChart* chart, int width, int height, const std::string& title,
               const std::string& path) {
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.setBackgroundBrush(Qt::white);  // also around the chart
    view.resize(width, height);
    SaveWidget(view, width, height, title, path);
}

}  // namespace

void DrawSummaryPlot(const std::vector<TPlotCurve>& curves, const std::string& title,
                     const std::string& path) {
    const std::unique_ptr<QApplication> app = StartOffscreen();
    // One legend line per run, beside the plot, so that long values stay readable.
    QChart* chart =
        MakeChart(curves, title, QStringLiteral("5mm病斑数（累計）"), 14, Qt::AlignRight);
    const int width = 1500;
    const int height = std::max(700, 120 + 24 * static_cast<int>(curves.size()));
    SaveChart(chart, width, height, title, path);
}

void DrawPanelPlot(const std::vector<TPlotPanel>& panels, const std::string& title,
                   const std::string& path) {
    const std::unique_ptr<QApplication> app = StartOffscreen();
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    auto* layout = new QGridLayout(&page);
    auto* heading = new QLabel(Q(title));
    QFont headingFont = heading->font();
    headingFont.setPointSize(15);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    const int columns = panels.size() > 1 ? 2 : 1;
    layout->addWidget(heading, 0, 0, 1, columns);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        QChart* chart = MakeChart(panels[i].Curves, panels[i].Title, Q(panels[i].ValueLabel), 12,
                                  Qt::AlignBottom);
        auto* view = new QChartView(chart);
        view->setRenderHint(QPainter::Antialiasing);
        view->setBackgroundBrush(Qt::white);
        layout->addWidget(view, 1 + static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    }
    const int rows = (static_cast<int>(panels.size()) + columns - 1) / columns;
    const int width = columns == 1 ? 1100 : 1600;
    const int height = 60 + 560 * std::max(1, rows);
    page.resize(width, height);
    page.show();
    SaveWidget(page, width, height, title, path);
}

namespace {

// A black segment from (x0, y0) to (x1, y1) on the given axes: an interval.
void AddSegment(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, double x0, double y0, double x1,
                double y1) {
    if (!std::isfinite(y0) || !std::isfinite(y1) || !std::isfinite(x0) || !std::isfinite(x1))
        return;
    auto* line = new QLineSeries;
    QPen pen(Qt::black);
    pen.setWidthF(1.5);
    line->setPen(pen);
    line->append(x0, y0);
    line->append(x1, y1);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    chart->legend()->markers(line).front()->setVisible(false);
}

double Finite(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

void DrawStudyPlot(const TStudyPlotData& data, const std::string& path) {
    const std::unique_ptr<QApplication> app = StartOffscreen();
    const std::size_t k = data.Bars.size();
    const std::string title =
        data.Method == TStudyMethod::Sobol ? "Sobol 指数（" + data.Output + "、95% 信頼区間）"
        : data.Method == TStudyMethod::Morris ? "Morris 法 μ* と σ（" + data.Output + "）"
                                              : "順位相関（" + data.Output + "）";
    QChart* chart = NewChart(title);
    chart->legend()->setAlignment(Qt::AlignRight);
    double top = 0, bottom = 0, right = 0;
    for (const TStudyPlotBar& b : data.Bars)
        for (double v : {b.A, b.ALow, b.AHigh, b.B, b.BLow, b.BHigh}) {
            top = std::max(top, Finite(v));
            bottom = std::min(bottom, Finite(v));
        }
    if (data.Method == TStudyMethod::Morris) {
        auto* axisX = new QValueAxis;
        axisX->setTitleText(QStringLiteral("μ*（絶対値の平均）"));
        auto* axisY = new QValueAxis;
        axisY->setTitleText(QStringLiteral("σ（標準偏差）"));
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        double sigmaTop = 0;
        for (std::size_t i = 0; i < k; ++i) {
            const TStudyPlotBar& b = data.Bars[i];
            auto* point = new QScatterSeries;
            point->setName(Q(b.Label));
            point->setColor(Palette[i % PaletteSize]);
            point->setMarkerSize(12);
            point->append(Finite(b.A), Finite(b.B));
            point->setPointLabelsFormat(Q(b.Label));
            point->setPointLabelsVisible(true);
            point->setPointLabelsClipping(false);
            chart->addSeries(point);
            point->attachAxis(axisX);
            point->attachAxis(axisY);
            right = std::max({right, Finite(b.A), Finite(b.AHigh)});
            sigmaTop = std::max(sigmaTop, Finite(b.B));
        }
        for (const TStudyPlotBar& b : data.Bars)
            AddSegment(chart, axisX, axisY, b.ALow, Finite(b.B), b.AHigh, Finite(b.B));
        axisX->setRange(0, right > 0 ? right * 1.1 : 1);
        axisY->setRange(0, sigmaTop > 0 ? sigmaTop * 1.15 : 1);
        axisX->applyNiceNumbers();
        axisY->applyNiceNumbers();
        axisX->setLabelFormat("%g");
        axisY->setLabelFormat("%g");
    } else {
        const bool sobol = data.Method == TStudyMethod::Sobol;
        auto* bars = new QBarSeries;
        auto* first =
            new QBarSet(sobol ? QStringLiteral("S1（一次）") : QStringLiteral("Spearman"));
        first->setColor(Palette[0]);
        auto* second = new QBarSet(QStringLiteral("ST（全効果）"));
        second->setColor(Palette[1]);
        QStringList labels;
        for (const TStudyPlotBar& b : data.Bars) {
            first->append(Finite(b.A));
            second->append(Finite(b.B));
            labels << Q(b.Label);
        }
        bars->append(first);
        if (sobol) bars->append(second);
        bars->setBarWidth(0.7);
        chart->addSeries(bars);
        auto* axisX = new QBarCategoryAxis;
        axisX->append(labels);
        auto* axisY = new QValueAxis;
        axisY->setTitleText(sobol ? QStringLiteral("指数") : QStringLiteral("順位相関係数"));
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
        axisY->setRange(sobol ? std::min(0.0, bottom) : -1, sobol ? std::max(1.0, top) : 1);
        axisY->applyNiceNumbers();
        axisY->setLabelFormat("%g");
        if (sobol) {
            // The intervals over the bars: the categories sit at 0, 1, ... on a hidden
            // value axis, each of the two bars a quarter of 0.7 off the middle.
            auto* place = new QValueAxis;
            place->setRange(-0.5, static_cast<double>(k) - 0.5);
            place->setVisible(false);
            chart->addAxis(place, Qt::AlignTop);
            for (std::size_t i = 0; i < k; ++i) {
                const TStudyPlotBar& b = data.Bars[i];
                const double x = static_cast<double>(i);
                AddSegment(chart, place, axisY, x - 0.175, b.ALow, x - 0.175, b.AHigh);
                AddSegment(chart, place, axisY, x + 0.175, b.BLow, x + 0.175, b.BHigh);
            }
        }
    }
    const int width = std::max(1200, 160 * static_cast<int>(k) + 400);
    SaveChart(chart, width, 800, title, path);
}
