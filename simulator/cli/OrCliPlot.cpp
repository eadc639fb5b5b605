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
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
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

void DrawSummaryPlot(const std::vector<TPlotCurve>& curves, const std::string& title,
                     const std::string& path) {
    // No display is needed, whatever the environment says.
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

    auto* chart = new QChart;
    chart->setTitle(Q(title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(14);
    chart->setTitleFont(titleFont);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(8, 8, 8, 8);
    // One legend line per run, beside the plot, so that long values stay readable.
    chart->legend()->setAlignment(Qt::AlignRight);

    auto* axisX = new QDateTimeAxis;
    axisX->setFormat("MM/dd");
    axisX->setTitleText(QStringLiteral("日付"));
    auto* axisY = new QValueAxis;
    axisY->setTitleText(QStringLiteral("5mm病斑数（累計）"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    double first = 0, last = 0, top = 0;
    bool any = false;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const TPlotCurve& curve = curves[c];
        auto* line = new QLineSeries;
        line->setName(Q(curve.Label));
        QPen pen(Palette[c % PaletteSize]);
        pen.setWidthF(2.5);
        const int round = static_cast<int>(c / PaletteSize) % 3;
        pen.setStyle(round == 0 ? Qt::SolidLine : round == 1 ? Qt::DashLine : Qt::DotLine);
        line->setPen(pen);
        for (std::size_t i = 0; i < curve.Dates.size() && i < curve.Values.size(); ++i) {
            line->append(static_cast<qreal>(DateMSecs(curve.Dates[i])), curve.Values[i]);
            if (!any || curve.Dates[i] < first) first = curve.Dates[i];
            if (!any || curve.Dates[i] > last) last = curve.Dates[i];
            top = std::max(top, curve.Values[i]);
            any = true;
        }
        chart->addSeries(line);
        line->attachAxis(axisX);
        line->attachAxis(axisY);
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

    const int width = 1500;
    const int height = std::max(700, 120 + 24 * static_cast<int>(curves.size()));
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.setBackgroundBrush(Qt::white);  // also around the chart
    view.resize(width, height);

    // Grabbing lays the chart out at its size; the SVG is painted from that layout.
    const QPixmap picture = view.grab();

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
        svg.setResolution(view.logicalDpiX());
        svg.setTitle(Q(title));
        QPainter painter(&svg);
        view.render(&painter);
        painter.end();
    } else {
        if (!picture.save(&buffer, "PNG")) throw EWynError("グラフの画像を作成できません: " + path);
    }
    buffer.close();
    if (bytes.isEmpty()) throw EWynError("グラフの画像を作成できません: " + path);
    WriteFileBytesAtomic(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
