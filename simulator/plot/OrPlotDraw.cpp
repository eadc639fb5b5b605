// Charts drawn with Qt Charts: a line chart (number or date axis; lines or points) or a
// bar chart (one bar set per series over the categories), intervals as black segments,
// titles, a legend beside the plot (below it on a page of several), white background,
// as PNG or SVG.
#include "OrPlotDraw.h"

#include "WynError.h"
#include "WynText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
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
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Colours that stay apart from each other on screen and on paper; after the tenth
// series the same colours come again with a dashed, then a dotted line (lines) or a
// lighter shade (bars).
const QColor Palette[] = {QColor(31, 119, 180),  QColor(255, 127, 14),  QColor(44, 160, 44),
                          QColor(214, 39, 40),   QColor(148, 103, 189), QColor(140, 86, 75),
                          QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                          QColor(23, 190, 207)};
constexpr int PaletteSize = static_cast<int>(sizeof Palette / sizeof Palette[0]);

// A date value (days since 1899-12-30) as the axis' time: midnight of the day in
// local time, which is the time the axis shows.
qint64 DateMSecs(double date) {
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
    return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
}

bool EndsWithSvg(const std::string& path) {
    return path.size() >= 4 && QString::fromStdString(path.substr(path.size() - 4))
                                       .compare(".svg", Qt::CaseInsensitive) == 0;
}

// The date axis: ticks a whole number of days apart (1, 2, 5, 7, 14 or 28 days; at most
// 13 ticks), the axis extended to the last tick.
QAbstractAxis* DateAxis(double first, double last) {
    auto* axis = new QDateTimeAxis;
    axis->setFormat("MM/dd");
    const int span = std::max(1, static_cast<int>(last - first));
    int step = 28;
    for (const int s : {1, 2, 5, 7, 14, 28})
        if ((span + s - 1) / s <= 12) {
            step = s;
            break;
        }
    const int intervals = std::max(1, (span + step - 1) / step);
    axis->setRange(QDateTime::fromMSecsSinceEpoch(DateMSecs(first)),
                   QDateTime::fromMSecsSinceEpoch(DateMSecs(first + intervals * step)));
    axis->setTickCount(intervals + 1);
    return axis;
}

// The y axis from 0 (or below, for negative values) to the data, or the range asked for.
QValueAxis* ValueAxis(const TChartSpec& chart, double low, double high) {
    auto* axis = new QValueAxis;
    const double from = chart.YMin ? *chart.YMin : std::min(0.0, low);
    double to = chart.YMax ? *chart.YMax : std::max(0.0, high);
    if (!(to > from)) to = from + 1;
    axis->setRange(from, to);
    if (!chart.YMin && !chart.YMax) axis->applyNiceNumbers();
    axis->setLabelFormat("%g");
    return axis;
}

// A black segment from (x0, y0) to (x1, y1), without a legend line: an interval. The
// x values are those of the axis (times for a date axis).
QLineSeries* Segment(QChart* chart, double x0, double y0, double x1, double y1) {
    auto* line = new QLineSeries;
    QPen pen(Qt::black);
    pen.setWidthF(1.5);
    line->setPen(pen);
    line->append(x0, y0);
    line->append(x1, y1);
    chart->addSeries(line);
    chart->legend()->markers(line).front()->setVisible(false);
    return line;
}

void AddLines(QChart* chart, const TChartSpec& chartSpec) {
    double first = 0, last = 0, low = 0, high = 0;
    bool any = false;
    std::vector<QXYSeries*> lines;
    const auto place = [&](double x) {
        return chartSpec.XScale == TChartScale::Date ? static_cast<qreal>(DateMSecs(x)) : x;
    };
    int lineIndex = 0;
    for (std::size_t c = 0; c < chartSpec.Series.size(); ++c) {
        const TChartSeries& s = chartSpec.Series[c];
        QXYSeries* line = nullptr;
        if (s.Points) {
            auto* points = new QScatterSeries;
            points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            const QColor colour = s.Label.empty() ? QColor(Qt::black) : Palette[c % PaletteSize];
            points->setMarkerSize(s.Label.empty() ? 9 : 12);
            points->setColor(colour);
            points->setBorderColor(colour);
            line = points;
        } else {
            const int index = lineIndex++;
            QPen pen(Palette[index % PaletteSize]);
            pen.setWidthF(2.5);
            const int round = (index / PaletteSize) % 3;
            pen.setStyle(round == 0 ? Qt::SolidLine : round == 1 ? Qt::DashLine : Qt::DotLine);
            auto* joined = new QLineSeries;
            joined->setPen(pen);
            line = joined;
        }
        line->setName(Q(s.Name));
        for (std::size_t i = 0; i < s.X.size() && i < s.Y.size(); ++i) {
            const double x = s.X[i];
            line->append(place(x), s.Y[i]);
            if (!any || x < first) first = x;
            if (!any || x > last) last = x;
            if (!any || s.Y[i] < low) low = s.Y[i];
            if (!any || s.Y[i] > high) high = s.Y[i];
            any = true;
            if (i < s.XHigh.size()) last = std::max(last, s.XHigh[i]);
            if (i < s.YHigh.size()) high = std::max(high, s.YHigh[i]);
        }
        if (!s.Label.empty()) {
            line->setPointLabelsFormat(Q(s.Label));
            line->setPointLabelsVisible(true);
            line->setPointLabelsClipping(false);
        }
        chart->addSeries(line);
        lines.push_back(line);
        for (std::size_t i = 0; i < s.XLow.size() && i < s.Y.size(); ++i)
            lines.push_back(Segment(chart, place(s.XLow[i]), s.Y[i], place(s.XHigh[i]), s.Y[i]));
        for (std::size_t i = 0; i < s.YLow.size() && i < s.X.size(); ++i)
            lines.push_back(Segment(chart, place(s.X[i]), s.YLow[i], place(s.X[i]), s.YHigh[i]));
    }
    if (!any) first = last = 0;
    QAbstractAxis* axisX;
    if (chartSpec.XScale == TChartScale::Date) {
        axisX = DateAxis(first, last);
    } else {
        auto* axis = new QValueAxis;
        const double from = chartSpec.XMin ? *chartSpec.XMin : first;
        double to = chartSpec.XMax ? *chartSpec.XMax : last;
        if (!(to > from)) to = from + 1;
        axis->setRange(from, to);
        if (!chartSpec.XMin && !chartSpec.XMax) axis->applyNiceNumbers();
        axis->setLabelFormat("%g");
        axisX = axis;
    }
    axisX->setTitleText(Q(chartSpec.XTitle));
    QValueAxis* axisY = ValueAxis(chartSpec, low, high);
    axisY->setTitleText(Q(chartSpec.YTitle));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QXYSeries* line : lines) {
        line->attachAxis(axisX);
        line->attachAxis(axisY);
    }
}

void AddBars(QChart* chart, const TChartSpec& chartSpec) {
    auto* bars = new QBarSeries;
    double low = 0, high = 0;
    for (std::size_t c = 0; c < chartSpec.Series.size(); ++c) {
        const TChartSeries& s = chartSpec.Series[c];
        auto* set = new QBarSet(Q(s.Name));
        QColor colour = Palette[c % PaletteSize];
        if ((c / PaletteSize) % 2 == 1) colour = colour.lighter(140);
        set->setColor(colour);
        set->setBorderColor(colour);
        for (const double v : s.Y) {
            set->append(v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        bars->append(set);
    }
    chart->addSeries(bars);
    auto* axisX = new QBarCategoryAxis;
    for (const std::string& c : chartSpec.Categories) axisX->append(Q(c));
    axisX->setTitleText(Q(chartSpec.XTitle));
    QValueAxis* axisY = ValueAxis(chartSpec, low, high);
    axisY->setTitleText(Q(chartSpec.YTitle));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    bars->attachAxis(axisX);
    bars->attachAxis(axisY);
    // The intervals over the bars: the categories sit at 0, 1, ... on a hidden value
    // axis, the bars of a category side by side over the bar width (0.7).
    bool intervals = false;
    for (const TChartSeries& s : chartSpec.Series) intervals = intervals || !s.YLow.empty();
    if (!intervals) return;
    bars->setBarWidth(0.7);
    auto* place = new QValueAxis;
    place->setRange(-0.5, static_cast<double>(chartSpec.Categories.size()) - 0.5);
    place->setVisible(false);
    chart->addAxis(place, Qt::AlignTop);
    const double n = static_cast<double>(chartSpec.Series.size());
    for (std::size_t c = 0; c < chartSpec.Series.size(); ++c) {
        const TChartSeries& s = chartSpec.Series[c];
        const double offset = 0.7 * ((static_cast<double>(c) + 0.5) / n - 0.5);
        for (std::size_t i = 0; i < s.YLow.size(); ++i) {
            const double x = static_cast<double>(i) + offset;
            QLineSeries* line = Segment(chart, x, s.YLow[i], x, s.YHigh[i]);
            line->attachAxis(place);
            line->attachAxis(axisY);
        }
    }
}

QChart* MakeChart(const TChartSpec& chartSpec, int titlePoints, Qt::Alignment legend) {
    auto* chart = new QChart;
    chart->setTitle(Q(chartSpec.Title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(titlePoints);
    chart->setTitleFont(titleFont);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(8, 8, 8, 8);
    chart->legend()->setAlignment(legend);
    if (chartSpec.Type == TChartType::Bar)
        AddBars(chart, chartSpec);
    else
        AddLines(chart, chartSpec);
    return chart;
}

}  // namespace

void DrawChartFile(const TChartSpec& chartSpec, const std::string& path) {
    if (path.size() < 4 ||
        !(EndsWithSvg(path) || QString::fromStdString(path.substr(path.size() - 4))
                                       .compare(".png", Qt::CaseInsensitive) == 0))
        throw EWynError("グラフのファイル名は .png か .svg で終わります: " + path);
    const int width = ChartWidth(chartSpec);
    const int height = ChartHeight(chartSpec);
    std::unique_ptr<QWidget> widget;
    if (chartSpec.Panels.empty()) {
        // One legend line per series, beside the plot, so that long names stay readable.
        auto view = std::make_unique<QChartView>(MakeChart(chartSpec, 14, Qt::AlignRight));
        view->setRenderHint(QPainter::Antialiasing);
        view->setBackgroundBrush(Qt::white);  // also around the chart
        widget = std::move(view);
    } else {
        widget = std::make_unique<QWidget>();
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, Qt::white);
        widget->setPalette(palette);
        auto* layout = new QGridLayout(widget.get());
        auto* heading = new QLabel(Q(chartSpec.Title));
        QFont headingFont = heading->font();
        headingFont.setPointSize(15);
        headingFont.setBold(true);
        heading->setFont(headingFont);
        heading->setAlignment(Qt::AlignCenter);
        const int columns = chartSpec.Panels.size() > 1 ? 2 : 1;
        layout->addWidget(heading, 0, 0, 1, columns);
        for (std::size_t i = 0; i < chartSpec.Panels.size(); ++i) {
            auto* view = new QChartView(MakeChart(chartSpec.Panels[i], 12, Qt::AlignBottom));
            view->setRenderHint(QPainter::Antialiasing);
            view->setBackgroundBrush(Qt::white);
            layout->addWidget(view, 1 + static_cast<int>(i) / columns,
                              static_cast<int>(i) % columns);
        }
    }
    QWidget& view = *widget;
    view.resize(width, height);
    if (!chartSpec.Panels.empty()) view.show();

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
        svg.setTitle(Q(chartSpec.Title));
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
