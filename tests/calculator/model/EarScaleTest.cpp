#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "EarScale.h"
#include "WynFormat.h"

namespace {

std::vector<TBlastCount> Points(std::vector<long double> rates) {
    std::vector<TBlastCount> p;
    std::uint16_t day = 0;
    for (long double r : rates) {
        p.push_back({day, r});
        day = static_cast<std::uint16_t>(day + 10);
    }
    return p;
}

}  // namespace

TEST(EarScale, Scale) {
    struct Case {
        long double max;
        long double ymax;
        int step;
        int steps;
    };
    const Case cases[] = {
        {66.203447L, 100, 10, 10}, {0, 100, 10, 10},     {90, 100, 10, 10},
        {95, 100, 10, 10},         {100, 110, 10, 11},   {199.9L, 200, 10, 20},
        {200, 220, 20, 11},        {250, 260, 20, 13},   {399, 400, 20, 20},
        {400, 450, 50, 9},         {1999, 2000, 50, 40}, {2000, 2100, 100, 21},
        {5000, 5100, 100, 51},
    };
    for (const Case& c : cases) {
        const TGraphScale s = CalcScale(Points({1, c.max, 2}));
        EXPECT_EQ(s.YMax, c.ymax) << static_cast<double>(c.max);
        EXPECT_EQ(s.YStep, c.step) << static_cast<double>(c.max);
        EXPECT_EQ(s.Steps, c.steps) << static_cast<double>(c.max);
    }
    const TGraphScale none = CalcScale({});
    EXPECT_EQ(none.YMax, 100);
    EXPECT_EQ(none.Steps, 10);
}

TEST(EarScale, Coordinates) {
    const TGraphScale s = CalcScale(Points({66.203447L}));
    const TGraphRect f = PlotFrame(680, 420);
    EXPECT_EQ(f.Left, 100);
    EXPECT_EQ(f.Top, 25);
    EXPECT_EQ(f.Right, 670);
    EXPECT_EQ(f.Bottom, 380);
    EXPECT_EQ(ScaleLineY(s, 420, 0), 380);
    EXPECT_EQ(ScaleLineY(s, 420, 3), 273);  // 355 * 7 div 10 + 25
    EXPECT_EQ(ScaleLineY(s, 420, 10), 25);
    EXPECT_EQ(PointX(680, 0, 6), 147);  // 570 div 12 + 100
    EXPECT_EQ(PointX(680, 5, 6), 622);  // 570 * 11 div 12 + 100
    EXPECT_EQ(PointX(680, 0, 1), 385);
    EXPECT_EQ(RateY(s, 420, 66.203447L), 144);  // Trunc(355 * 33.796553 / 100) + 25
    EXPECT_EQ(RateY(s, 420, 0), 380);
    EXPECT_EQ(RateY(s, 420, 69.43L), 133);
    EXPECT_EQ(RateY(s, 420, 200), -330);   // above the frame
    EXPECT_EQ(RateY(s, 420, 100.5L), 24);  // Trunc cuts toward zero
}

TEST(EarScale, Labels) {
    const TGraphScale s = CalcScale(Points({66.2L}));
    EXPECT_EQ(ScaleLabel(s, 0), "0.00");
    EXPECT_EQ(ScaleLabel(s, 1), "10.00");
    EXPECT_EQ(ScaleLabel(s, 10), "100.00");
    EXPECT_EQ(ScaleLabel(CalcScale(Points({250})), 1), "20.00");
    EXPECT_EQ(RateLabel(66.203447L), "66.20");
    EXPECT_EQ(RateLabel(0.0014L), "0.00");

    const double heading = EncodeDate(2008, 8, 5);
    const auto p = Points({1, 2, 3});
    EXPECT_EQ(DayLabel(p[0], true, heading), "08/8/5");
    EXPECT_EQ(DayLabel(p[1], false, heading), "8/15");
    EXPECT_EQ(DayLabel(p[2], false, heading), "8/25");
    EXPECT_EQ(DayLabel(p[0], true, 0), "0");
    EXPECT_EQ(DayLabel(p[1], false, 0), "10");
    EXPECT_EQ(DayLabel(p[2], false, 0), "20");
}

TEST(EarScale, Layout) {
    std::vector<TBlastCount> pts;
    const long double rates[] = {0.0014L,    1.609417L,  18.785077L,
                                 44.248979L, 59.654487L, 66.203447L};
    for (int i = 0; i < 6; ++i) pts.push_back({static_cast<std::uint16_t>(i * 10), rates[i]});
    const TGraphScale s = CalcScale(pts);
    TGraphLayout g = LayoutGraph(pts, s, 69.43L, 0, 680, 420);
    ASSERT_EQ(g.Lines.size(), 11u);
    EXPECT_EQ(g.Lines[0].Label, "0.00");
    EXPECT_FALSE(g.Lines[0].Grid);
    EXPECT_TRUE(g.Lines[1].Grid);
    EXPECT_TRUE(g.Lines[9].Grid);
    EXPECT_FALSE(g.Lines[10].Grid);
    EXPECT_EQ(g.Lines[10].Label, "100.00");
    EXPECT_EQ(g.Lines[10].Y, 25);
    ASSERT_TRUE(g.EILY.has_value());
    EXPECT_EQ(*g.EILY, 133);
    EXPECT_EQ(g.DayCaptionY, 385);
    ASSERT_EQ(g.Points.size(), 6u);
    EXPECT_EQ(g.Points[5].X, 622);
    EXPECT_EQ(g.Points[5].Y, 144);
    EXPECT_EQ(g.Points[5].RateText, "66.20");
    EXPECT_EQ(g.Points[5].DayText, "50");

    EXPECT_FALSE(LayoutGraph(pts, s, 0, 0, 680, 420).EILY.has_value());
    g = LayoutGraph({}, CalcScale({}), 10, 0, 680, 420);
    EXPECT_TRUE(g.Lines.empty());
    EXPECT_TRUE(g.Points.empty());
    EXPECT_TRUE(g.EILY.has_value());  // the threshold is drawn before the check for points
}

TEST(EarScale, LabelStride) {
    struct Case {
        std::vector<int> pos;
        int need;
        int stride;
    };
    const Case cases[] = {
        {{380, 341, 302, 263}, 16, 1},  // room for every label
        {{380, 372, 364, 356, 348, 340}, 16, 2},
        {{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33}, 16, 10},  // 6 pixels at 5: not yet
        {{0, 3, 6, 9, 12, 15, 18}, 15, 5},
        {{0, 1, 2}, 16, 5},  // a stride past the end: the first label only
        {{7}, 100, 1},
        {{}, 100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelStride(c.pos, c.need), c.stride) << c.pos.size() << " " << c.need;
    // Uneven integer positions: every pair k apart must have room, not only the first.
    EXPECT_EQ(LabelStride({0, 8, 16, 23, 32}, 16), 2);
    EXPECT_EQ(LabelStride({0, 8, 16, 23, 31}, 16), 5);
}

namespace {

// Texts 6 pixels per character, 14 pixels high.
const TGraphMetrics Metrics{14,
                            [](const std::string& s) { return static_cast<int>(s.size()) * 6; }};

// No two drawn labels of the layout overlap.
void ExpectNoOverlap(const TGraphLayout& g) {
    int lastY = 1 << 30;
    for (const TGraphScaleLine& l : g.Lines) {
        EXPECT_GE(lastY - l.Y, Metrics.TextHeight) << l.Label;
        lastY = l.Y;
    }
    int lastRight = -(1 << 30);
    for (const TGraphPoint& p : g.Points)
        if (p.Labelled) {
            const int half =
                std::max(Metrics.TextWidth(p.RateText), Metrics.TextWidth(p.DayText)) / 2;
            EXPECT_GT(p.X - half, lastRight) << p.DayText;
            lastRight = p.X + half;
        }
}

}  // namespace

// K = 34463 (99999 wrapped), n = 9999 and MaxDays = 4464: thousands of scale steps and
// hundreds of points, whose labels thin out instead of overlapping.
TEST(EarScale, LabelsThinOut) {
    std::vector<TBlastCount> pts;
    for (int d = 0; d <= 4464; d += 10)
        pts.push_back({static_cast<std::uint16_t>(d), 600000.0L * d / 4464});
    const TGraphScale s = CalcScale(pts);
    ASSERT_EQ(s.Steps, 5995);  // largest rate 599,462: YMax 599,500 in steps of 100
    const TGraphLayout g = LayoutGraph(pts, s, 69.43L, 0, 696, 457, Metrics, {});
    ExpectNoOverlap(g);
    // Every k-th line is kept, with label and grid line: 392 pixels over 5995 steps
    // give 0.065 pixels a step, 200 steps are 13 pixels, 500 the first stride with
    // room for 14: the lines 0, 500, ... 5500.
    ASSERT_EQ(g.Lines.size(), 12u);
    EXPECT_EQ(g.Lines[0].Label, "0.00");
    EXPECT_FALSE(g.Lines[0].Grid);
    EXPECT_EQ(g.Lines[1].Label, "50000.00");
    EXPECT_EQ(g.Lines[1].Y, ScaleLineY(s, 457, 500));
    EXPECT_TRUE(g.Lines[1].Grid);
    EXPECT_EQ(g.Lines[11].Label, "550000.00");
    // Points: every one for the curve, texts at every k-th only.
    EXPECT_TRUE(g.Points[0].Labelled);
    EXPECT_FALSE(g.Points[1].Labelled);
    EXPECT_EQ(g.Points[1].RateText, "");
    EXPECT_EQ(g.Points[1].Y, RateY(s, 457, pts[1].Rate));
    // The curve still passes through every point.
    EXPECT_EQ(g.Points.size(), pts.size());

    // The design-time curve has room for everything: nothing is left out.
    std::vector<TBlastCount> six;
    for (int i = 0; i <= 5; ++i) six.push_back({static_cast<std::uint16_t>(10 * i), 10.0L * i});
    const TGraphLayout plain =
        LayoutGraph(six, CalcScale(six), 0, EncodeDate(2008, 8, 5), 696, 457, Metrics, {});
    const TGraphLayout exact =
        LayoutGraph(six, CalcScale(six), 0, EncodeDate(2008, 8, 5), 696, 457);
    ASSERT_EQ(plain.Lines.size(), exact.Lines.size());
    for (std::size_t i = 0; i < plain.Lines.size(); ++i) {
        EXPECT_EQ(plain.Lines[i].Label, exact.Lines[i].Label);
        EXPECT_EQ(plain.Lines[i].Grid, exact.Lines[i].Grid);
    }
    ASSERT_EQ(plain.Points.size(), exact.Points.size());
    for (std::size_t j = 0; j < plain.Points.size(); ++j) {
        EXPECT_TRUE(plain.Points[j].Labelled);
        EXPECT_EQ(plain.Points[j].DayText, exact.Points[j].DayText);
    }

    // A scale of millions of steps (K 34463, n 9999) is laid out as fast as any.
    std::vector<TBlastCount> huge{{0, 0}, {10, 344595537.0L}};
    const TGraphScale hs = CalcScale(huge);
    ASSERT_GT(hs.Steps, 3000000);
    const TGraphLayout hg = LayoutGraph(huge, hs, 0, 0, 696, 457, Metrics, {});
    EXPECT_LT(hg.Lines.size(), 40u);
    ExpectNoOverlap(hg);
}

// The previous calculation's curve is placed by its days on the current day axis and
// counts for the scale.
TEST(EarScale, OtherCurve) {
    const auto now = Points({0, 10, 20, 30, 40, 50});  // days 0 .. 50 step 10
    std::vector<TBlastCount> before;
    for (int d = 0; d <= 60; d += 5) before.push_back({static_cast<std::uint16_t>(d), 2.0L * d});
    const TGraphScale s = CalcScale(now, before);
    EXPECT_EQ(s.YMax, 130);  // the largest of both: 120
    EXPECT_EQ(CalcScale(now).YMax, 100);

    const TGraphLayout g = LayoutGraph(now, s, 0, 0, 680, 420, {}, before);
    ASSERT_EQ(g.Other.size(), before.size());
    // Days that both curves have lie on the points' x; day 5 halfway between.
    EXPECT_EQ(g.Other[0].first, g.Points[0].X);
    EXPECT_EQ(g.Other[2].first, g.Points[1].X);
    EXPECT_EQ(g.Other[10].first, g.Points[5].X);
    EXPECT_LE(std::abs(g.Other[1].first - (g.Points[0].X + g.Points[1].X) / 2), 1);
    EXPECT_GT(g.Other[12].first, 670);  // day 60 lies beyond the frame (clipped when drawn)
    EXPECT_EQ(g.Other[6].second, RateY(s, 420, 60) - 1);
    EXPECT_TRUE(LayoutGraph(now, s, 0, 0, 680, 420, {}, {}).Other.empty());
    // A single current point (MaxDays 0) still places the other curve's day 0 on it.
    const TGraphLayout one = LayoutGraph(Points({5}), s, 0, 0, 680, 420, {}, before);
    EXPECT_EQ(one.Other[0].first, one.Points[0].X);
}
