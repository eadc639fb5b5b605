#include "EarScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "WynFormat.h"

namespace {

// Pixel coordinates far outside the paint area are all as good as each other; keep
// them within a range the painter's integers hold.
constexpr long double PixelLimit = 1000000.0L;

int ToPixel(long double v)
{
    return static_cast<int>(std::clamp(v, -PixelLimit, PixelLimit));
}

}  // namespace

TGraphScale CalcScale(const std::vector<TBlastCount>& points)
{
    TGraphScale s;
    long double ymax = 0;
    for (const TBlastCount& p : points)
        if (p.Rate > ymax) ymax = p.Rate;
    if (ymax < 90) ymax = 90;
    if (ymax < 200)
        s.YStep = 10;
    else if (ymax < 400)
        s.YStep = 20;
    else if (ymax < 2000)
        s.YStep = 50;
    else
        s.YStep = 100;
    s.YMax = (std::trunc(ymax / s.YStep) + 1) * s.YStep;
    s.Steps = static_cast<int>(static_cast<std::int64_t>(std::trunc(s.YMax)) / s.YStep);
    return s;
}

TGraphRect PlotFrame(int w, int h)
{
    return TGraphRect{100, 25, w - 10, h - 40};
}

int ScaleLineY(const TGraphScale& s, int h, int i)
{
    if (s.Steps <= 0) return 25;
    const std::int64_t span = static_cast<std::int64_t>(h) - 65;
    return static_cast<int>(span * (s.Steps - i) / s.Steps + 25);
}

int PointX(int w, int j, int n)
{
    if (n <= 0) return 100;
    const std::int64_t span = static_cast<std::int64_t>(w) - 110;
    return static_cast<int>(span * (2 * static_cast<std::int64_t>(j) + 1) / (2 * static_cast<std::int64_t>(n)) + 100);
}

int RateY(const TGraphScale& s, int h, long double v)
{
    if (!(s.YMax > 0)) return 25;
    return ToPixel(std::trunc((static_cast<long double>(h) - 65) * (s.YMax - v) / s.YMax)) + 25;
}

std::string ScaleLabel(const TGraphScale& s, int i)
{
    if (i == 0 || s.Steps <= 0) return FormatFloat("0.00", 0);
    return FormatFloat("0.00", i * s.YMax / s.Steps);
}

std::string RateLabel(long double rate)
{
    return FormatFloat("0.00", rate);
}

std::string DayLabel(const TBlastCount& point, bool first, double headingDate)
{
    if (headingDate == 0) return IntToStr(point.Day);
    if (first) return FormatDateTime("y/m/d", headingDate);
    return FormatDateTime("m/d", headingDate + point.Day);
}

TGraphLayout LayoutGraph(const std::vector<TBlastCount>& points, const TGraphScale& s,
                         long double eil, double headingDate, int w, int h)
{
    TGraphLayout g;
    g.Frame = PlotFrame(w, h);
    if (eil > 0) g.EILY = RateY(s, h, eil);
    g.DayCaptionY = ScaleLineY(s, h, 0) + 5;
    if (points.empty()) return g;
    for (int i = 0; i <= s.Steps; ++i) {
        TGraphScaleLine line;
        line.Y = ScaleLineY(s, h, i);
        line.Label = ScaleLabel(s, i);
        line.Grid = i >= 1 && i < s.Steps;
        g.Lines.push_back(std::move(line));
    }
    const int n = static_cast<int>(points.size());
    for (int j = 0; j < n; ++j) {
        TGraphPoint p;
        p.X = PointX(w, j, n);
        p.Y = RateY(s, h, points[static_cast<std::size_t>(j)].Rate);
        p.RateText = RateLabel(points[static_cast<std::size_t>(j)].Rate);
        p.DayText = DayLabel(points[static_cast<std::size_t>(j)], j == 0, headingDate);
        g.Points.push_back(std::move(p));
    }
    return g;
}
