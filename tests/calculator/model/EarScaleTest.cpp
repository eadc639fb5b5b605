#include <gtest/gtest.h>

#include <vector>

#include "EarScale.h"
#include "WynFormat.h"

namespace {

std::vector<TBlastCount> Points(std::vector<long double> rates)
{
    std::vector<TBlastCount> p;
    std::uint16_t day = 0;
    for (long double r : rates) {
        p.push_back({day, r});
        day = static_cast<std::uint16_t>(day + 10);
    }
    return p;
}

}  // namespace

TEST(EarScale, Scale)
{
    struct Case { long double max; long double ymax; int step; int steps; };
    const Case cases[] = {
        {66.203447L, 100, 10, 10}, {0, 100, 10, 10}, {90, 100, 10, 10}, {95, 100, 10, 10},
        {100, 110, 10, 11}, {199.9L, 200, 10, 20}, {200, 220, 20, 11}, {250, 260, 20, 13},
        {399, 400, 20, 20}, {400, 450, 50, 9}, {1999, 2000, 50, 40}, {2000, 2100, 100, 21},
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

TEST(EarScale, Coordinates)
{
    const TGraphScale s = CalcScale(Points({66.203447L}));
    const TGraphRect f = PlotFrame(680, 420);
    EXPECT_EQ(f.Left, 100);
    EXPECT_EQ(f.Top, 25);
    EXPECT_EQ(f.Right, 670);
    EXPECT_EQ(f.Bottom, 380);
    EXPECT_EQ(ScaleLineY(s, 420, 0), 380);
    EXPECT_EQ(ScaleLineY(s, 420, 3), 273);    // 355 * 7 div 10 + 25
    EXPECT_EQ(ScaleLineY(s, 420, 10), 25);
    EXPECT_EQ(PointX(680, 0, 6), 147);        // 570 div 12 + 100
    EXPECT_EQ(PointX(680, 5, 6), 622);        // 570 * 11 div 12 + 100
    EXPECT_EQ(PointX(680, 0, 1), 385);
    EXPECT_EQ(RateY(s, 420, 66.203447L), 144);   // Trunc(355 * 33.796553 / 100) + 25
    EXPECT_EQ(RateY(s, 420, 0), 380);
    EXPECT_EQ(RateY(s, 420, 69.43L), 133);
    EXPECT_EQ(RateY(s, 420, 200), -330);      // above the frame
    EXPECT_EQ(RateY(s, 420, 100.5L), 24);     // Trunc cuts toward zero
}

TEST(EarScale, Labels)
{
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

TEST(EarScale, Layout)
{
    std::vector<TBlastCount> pts;
    const long double rates[] = {0.0014L, 1.609417L, 18.785077L, 44.248979L, 59.654487L, 66.203447L};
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
    EXPECT_TRUE(g.EILY.has_value());   // the threshold is drawn before the check for points
}
