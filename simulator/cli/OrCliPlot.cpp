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

#include <algorithm>
#include <cstdio>
#include <memory>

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
std::unique_ptr<QApplication> PlotApplication() {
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

// One chart of the curves: dates on the x axis, the values from 0 up.
QChart* MakeChart(const std::vector<TPlotCurve>& curves, const std::string& title,
                  const QString& valueLabel, int titlePoints, Qt::Alignment legend) {
    auto* chart = new QChart;
    chart->setTitle(Q(title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(titlePoints);
    chart->setTitleFont(titleFont);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(8, 8, 8, 8);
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

}  // namespace

void DrawSummaryPlot(const std::vector<TPlotCurve>& curves, const std::string& title,
                     const std::string& path) {
    const std::unique_ptr<QApplication> app = PlotApplication();
    // One legend line per run, beside the plot, so that long values stay readable.
    QChart* chart =
        MakeChart(curves, title, QStringLiteral("5mm病斑数（累計）"), 14, Qt::AlignRight);
    const int width = 1500;
    const int height = std::max(700, 120 + 24 * static_cast<int>(curves.size()));
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.setBackgroundBrush(Qt::white);  // also around the chart
    view.resize(width, height);
    SaveWidget(view, width, height, title, path);
}

void DrawPanelPlot(const std::vector<TPlotPanel>& panels, const std::string& title,
                   const std::string& path) {
    const std::unique_ptr<QApplication> app = PlotApplication();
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
