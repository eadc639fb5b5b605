// The series of the result graph.
#include "OrGraphData.h"
#include "WynError.h"

#include <gtest/gtest.h>

TEST(GraphData, SixFieldHeadingGivesThreeSeriesFromTheTotalDown) {
    const std::vector<std::string> lines = {
        "H,日付,合,葉1,葉2,合計", "I,全体",  "D,2008/07/15,0,1,2,3",
        "D,2008/07/16,1,4,5,9",   "I,系統1", "D,2008/07/15,0,7,7,14"};
    const auto s = BuildGraphSeries(lines, "x.CSV");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Title, "合計");
    EXPECT_EQ(s[1].Title, "葉2");
    EXPECT_EQ(s[2].Title, "葉1");
    EXPECT_EQ(s[0].Color, 32768u);
    EXPECT_EQ(s[1].Color, 39768u);
    EXPECT_EQ(s[2].Color, 46768u);
    // Only the first block's rows: two points each.
    ASSERT_EQ(s[0].Values.size(), 2u);
    EXPECT_EQ(s[0].Values[1], 9.0L);
    EXPECT_EQ(s[1].Values[1], 5.0L);
    EXPECT_EQ(s[2].Values[1], 4.0L);
    EXPECT_EQ(s[2].Labels[0], "2008/07/15");
}

TEST(GraphData, PlottingStartsAtTheThirdLine) {
    const auto s =
        BuildGraphSeries({"H,日付,合,a,合計", "D,2008/07/14,0,9,9", "D,2008/07/15,0,1,1"}, "x");
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(s[0].Values.size(), 1u);
    EXPECT_EQ(s[0].Labels[0], "2008/07/15");
}

TEST(GraphData, UnusableTablesAreRefused) {
    try {
        BuildGraphSeries({"H,日付,合"}, "/r/侵入率比.CSV");
        FAIL();
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "/r/侵入率比.CSV はGraph 作成に使用できないデータです");
    }
    EXPECT_THROW(BuildGraphSeries({}, "x"), EWynError);
    EXPECT_THROW(BuildGraphSeries({"H,日付,合,a,合計", "I,x", "D,2008/07/15,0,1"}, "x"), EWynError);
    EXPECT_THROW(BuildGraphSeries({"H,日付,合,a,合計", "I,x", "D,2008/07/15,0,q,1"}, "x"),
                 EConvertError);
}

TEST(GraphAxes, DateLabelsAreMonthAndDay) {
    EXPECT_EQ(GraphDateLabel("2008/07/15"), "07/15");
    EXPECT_EQ(GraphDateLabel("2026/12/31"), "12/31");
    // A text that is not a date is shown as it stands.
    EXPECT_EQ(GraphDateLabel("同質遺伝子系統:総合計"), "同質遺伝子系統:総合計");
    EXPECT_EQ(GraphDateLabel("2008/13/01"), "2008/13/01");
    EXPECT_EQ(GraphDateLabel(""), "");
}

TEST(GraphAxes, LabelStepIsTheSmallestThatFits) {
    struct TCase {
        int points;
        double axis, label;
        int step;
    };
    const TCase cases[] = {
        {80, 1000, 40, 5},                    // 80 labels would need 3200; every 5th: 16 x 40 = 640
        {80, 3200, 40, 1},                    // exactly fits
        {80, 3199, 40, 2},                    // one pixel short
        {80, 1600, 40, 2},                    // 40 labels of 40
        {80, 600, 40, 10},                    // 16 labels (640) do not fit, 8 do
        {10, 1000, 40, 1},   {1, 10, 40, 1},  // a single day always gets its label
        {0, 10, 40, 1},      {365, 400, 40, 60},  // 7 labels x 40 = 280, but 13 (every 30th) = 520
        {2000, 50, 40, 365},                      // nothing fits: the widest step
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GraphLabelStep(c.points, c.axis, c.label), c.step)
            << c.points << " points, axis " << c.axis << ", label " << c.label;
    // The labels of the chosen step really fit.
    for (const TCase& c : cases) {
        const int step = GraphLabelStep(c.points, c.axis, c.label);
        if (step < 365 && c.points > 1) {
            EXPECT_LE((c.points + step - 1) / step * c.label, c.axis);
        }
    }
}

TEST(GraphAxes, ValueTitlesCarryTheUnit) {
    EXPECT_EQ(GraphValueTitle("分生胞子数"), "分生胞子数 (個)");
    EXPECT_EQ(GraphValueTitle("病斑数5mm累計"), "病斑数5mm累計 (個)");
    EXPECT_EQ(GraphValueTitle("突然変異5mm日別"), "突然変異5mm日別 (個)");
    EXPECT_EQ(GraphValueTitle("病斑面積率"), "病斑面積率 (病斑面積/葉面積)");
    EXPECT_EQ(GraphValueTitle("侵入率比"), "侵入率比 (比)");
    EXPECT_EQ(GraphValueTitle("自作の表"), "自作の表");
}

TEST(GraphAxes, ValueTicksAreRoundNumbers) {
    struct TCase {
        double span;
        double step;
    };
    const TCase cases[] = {
        {238, 50},   // 47.6 a part: 50, so the axis ends at 250
        {250, 50},   // exactly five parts
        {251, 100},  // just over: the next round step
        {100, 20},  {11, 2.5}, {1, 0.2}, {0.0003, 0.0001}, {97.98, 20}, {4.9, 1},
    };
    for (const TCase& c : cases) EXPECT_DOUBLE_EQ(GraphTickStep(c.span, 5), c.step) << c.span;
    EXPECT_EQ(GraphTickStep(0, 5), 1);
    EXPECT_EQ(GraphTickDecimals(50), 0);
    EXPECT_EQ(GraphTickDecimals(1), 0);
    EXPECT_EQ(GraphTickDecimals(2.5), 1);
    EXPECT_EQ(GraphTickDecimals(0.2), 1);
    EXPECT_EQ(GraphTickDecimals(0.25), 2);
    EXPECT_EQ(GraphTickDecimals(0.0001), 4);
    EXPECT_EQ(GraphTickDecimals(GraphTickStep(0.0003, 5)), 4);
    EXPECT_EQ(GraphTickStep(-3, 5), 1);
}
