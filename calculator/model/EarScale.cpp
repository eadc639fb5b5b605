/*
 * Turns the damage curve into pixel positions and label texts for the graph painter. CalcScale
 * picks the vertical scale from the largest rate. LayoutGraph then places the frame, scale lines,
 * points and labels through PlotFrame, ScaleLineY, PointX and RateY, which all share margins of
 * 100 left, 10 right, 25 top and 40 bottom. The second LayoutGraph thins labels through
 * LabelStride and NextStride when text sizes are given, and maps an overlaid curve onto the same
 * day axis.
 */
#include "EarScale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "WynFormat.h"

namespace {

// Pixel coordinates far outside the paint area are all as good as each other; keep
// them within a range the painter's integers hold.
constexpr long double PixelLimit = 1000000.0L;

// Clamping before the cast keeps a huge long double out of an undefined float-to-int conversion.
int ToPixel(long double v) { return static_cast<int>(std::clamp(v, -PixelLimit, PixelLimit)); }

}  // namespace

TGraphScale CalcScale(const std::vector<TBlastCount>& points) { return CalcScale(points, {}); }

TGraphScale CalcScale(const std::vector<TBlastCount>& points,
                      const std::vector<TBlastCount>& other) {
    TGraphScale s;
    long double ymax = 0;
    for (const TBlastCount& p : points)
        if (p.Rate > ymax) ymax = p.Rate;
    for (const TBlastCount& p : other)
        if (p.Rate > ymax) ymax = p.Rate;
    // Rates below 90 still get a scale of at least 100, so a low curve is not stretched to the
    // top.
    if (ymax < 90) ymax = 90;
    if (ymax < 200)
        s.YStep = 10;
    else if (ymax < 400)
        s.YStep = 20;
    else if (ymax < 2000)
        s.YStep = 50;
    else
        s.YStep = 100;
    // One step is always added above the largest rate, even an exact multiple: 250 with step 20
    // gives (12 + 1) × 20 = 260.
    s.YMax = (std::trunc(ymax / s.YStep) + 1) * s.YStep;
    s.Steps = static_cast<int>(static_cast<std::int64_t>(std::trunc(s.YMax)) / s.YStep);
    return s;
}

TGraphRect PlotFrame(int w, int h) { return TGraphRect{100, 25, w - 10, h - 40}; }

int ScaleLineY(const TGraphScale& s, int h, int i) {
    // With zero steps the division is avoided and every line sits at the top margin.
    if (s.Steps <= 0) return 25;
    const std::int64_t span = static_cast<std::int64_t>(h) - 65;
    return static_cast<int>(span * (s.Steps - i) / s.Steps + 25);
}

int PointX(int w, int j, int n) {
    if (n <= 0) return 100;
    const std::int64_t span = static_cast<std::int64_t>(w) - 110;
    // Point j sits in the middle of slot j of n equal slots: w 610, n 5, j 0 gives 500 × 1 / 10 +
    // 100 = 150.
    return static_cast<int>(
        span * (2 * static_cast<std::int64_t>(j) + 1) / (2 * static_cast<std::int64_t>(n)) + 100);
}

int RateY(const TGraphScale& s, int h, long double v) {
    if (!(s.YMax > 0)) return 25;
    return ToPixel(std::trunc((static_cast<long double>(h) - 65) * (s.YMax - v) / s.YMax)) + 25;
}

std::string ScaleLabel(const TGraphScale& s, int i) {
    if (i == 0 || s.Steps <= 0) return FormatFloat("0.00", 0);
    return FormatFloat("0.00", i * s.YMax / s.Steps);
}

std::string RateLabel(long double rate) { return FormatFloat("0.00", rate); }

std::string DayLabel(const TBlastCount& point, bool first, double headingDate) {
    if (headingDate == 0) return IntToStr(point.Day);
    if (first) return FormatDateTime("y/m/d", headingDate);
    return FormatDateTime("m/d", headingDate + point.Day);
}

TGraphLayout LayoutGraph(const std::vector<TBlastCount>& points, const TGraphScale& s,
                         long double eil, double headingDate, int w, int h) {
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

int NextStride(int k) {
    long long decade = 1;
    while (decade * 10 <= k) decade *= 10;
    const long long lead = k / decade;
    const long long next = lead == 1 ? 2 * decade : lead == 2 ? 5 * decade : 10 * decade;
    return static_cast<int>(std::min<long long>(next, INT_MAX));
}

int LabelStride(int count, const std::function<int(int)>& pos, int need) {
    if (count < 2) return 1;
    // The loop always ends, because a stride at or beyond count returns.
    for (int k = 1;; k = NextStride(k)) {
        if (k >= count) return k;  // one label only
        bool room = true;
        // Only pairs starting at kept labels are checked. Gaps are taken as absolute values
        // because y positions fall as i grows.
        for (int i = 0; i + k < count && room; i += k) {
            const long long gap = static_cast<long long>(pos(i + k)) - pos(i);
            room = (gap < 0 ? -gap : gap) >= need;
        }
        if (room) return k;
    }
}

int LabelStride(const std::vector<int>& pos, int need) {
    return LabelStride(
        static_cast<int>(pos.size()), [&pos](int i) { return pos[static_cast<std::size_t>(i)]; },
        need);
}

TGraphLayout LayoutGraph(const std::vector<TBlastCount>& points, const TGraphScale& s,
                         long double eil, double headingDate, int w, int h,
                         const TGraphMetrics& metrics, const std::vector<TBlastCount>& other) {
    TGraphLayout g;
    // Without usable metrics the plain layout is used, which labels every line and point.
    if (metrics.TextHeight <= 0 && !metrics.TextWidth) {
        g = LayoutGraph(points, s, eil, headingDate, w, h);
    } else {
        g.Frame = PlotFrame(w, h);
        if (eil > 0) g.EILY = RateY(s, h, eil);
        g.DayCaptionY = ScaleLineY(s, h, 0) + 5;
        if (points.empty()) return g;

        // Scale lines: every k-th only.
        int k = 1;
        if (metrics.TextHeight > 0)
            k = LabelStride(
                s.Steps + 1, [&](int i) { return ScaleLineY(s, h, i); }, metrics.TextHeight);
        // i is long long, so i += k cannot overflow when Steps is near INT_MAX.
        for (long long i = 0; i <= s.Steps; i += k) {
            TGraphScaleLine line;
            line.Y = ScaleLineY(s, h, static_cast<int>(i));
            line.Label = ScaleLabel(s, static_cast<int>(i));
            line.Grid = i >= 1 && i < s.Steps;
            g.Lines.push_back(std::move(line));
        }

        // Points: all of them for the curve, texts for every k-th.
        const int n = static_cast<int>(points.size());
        auto x = [&](int j) { return PointX(w, j, n); };
        auto rateText = [&](int j) { return RateLabel(points[static_cast<std::size_t>(j)].Rate); };
        auto dayText = [&](int j) {
            return DayLabel(points[static_cast<std::size_t>(j)], j == 0, headingDate);
        };
        auto width = [&](int j) {
            return metrics.TextWidth
                       ? std::max(metrics.TextWidth(rateText(j)), metrics.TextWidth(dayText(j)))
                       : 0;
        };
        int kp = 1;
        if (metrics.TextWidth && n > 1) {
            // A first guess from a few points (the widest texts belong to the largest
            // rates and the latest days), then every pair of neighbours kept is checked.
            int widest = 0;
            // Measuring about 200 evenly spaced points plus the last one bounds the cost for long
            // curves. The loop below corrects a guess that is too small.
            const int sample = std::max(1, n / 200);
            for (int j = 0; j < n; j += sample) widest = std::max(widest, width(j));
            widest = std::max(widest, width(n - 1));
            kp = LabelStride(n, x, widest + 4);
            for (;;) {
                bool room = true;
                int left = width(0);
                for (int j = 0; j + kp < n && room; j += kp) {
                    const int right = width(j + kp);
                    // Labels are centred on X, so neighbours need half the sum of their widths
                    // plus 4: widths 30 and 40 need 35 + 4 = 39 pixels.
                    room = x(j + kp) - x(j) >= (left + right + 1) / 2 + 4;
                    left = right;
                }
                if (room || kp >= n) break;
                kp = NextStride(kp);
            }
        }
        for (int j = 0; j < n; ++j) {
            TGraphPoint p;
            p.X = x(j);
            p.Y = RateY(s, h, points[static_cast<std::size_t>(j)].Rate);
            // Point 0 is always labelled, since 0 % kp is 0.
            p.Labelled = j % kp == 0;
            if (p.Labelled) {
                p.RateText = rateText(j);
                p.DayText = dayText(j);
            }
            g.Points.push_back(std::move(p));
        }
    }
    if (!other.empty() && !points.empty()) {
        // The points lie in the middles of n equal slots, day Day(j) = j * step.
        const long double n = static_cast<long double>(points.size());
        const long double first = points.front().Day;
        const long double step = points.size() > 1 ? points[1].Day - points[0].Day : 1;
        const long double span = static_cast<long double>(w) - 110;
        for (const TBlastCount& c : other) {
            // A day becomes a fractional slot index, so it lands where a point of that day would:
            // first 0, step 5, day 12 gives slot 2.4. A step that is not positive puts every
            // overlay point in slot 0.
            const long double slot = step > 0 ? (c.Day - first) / step : 0;
            const long double x = span * (2 * slot + 1) / (2 * n) + 100;
            g.Other.emplace_back(ToPixel(std::trunc(x)), RateY(s, h, c.Rate) - 1);
        }
    }
    return g;
}
