// The series of the result graph.
#include "OrGraphData.h"
#include "WynError.h"

#include <gtest/gtest.h>

TEST(GraphData, SixFieldHeadingGivesThreeSeriesFromTheTotalDown)
{
    const std::vector<std::string> lines = {"H,日付,合,葉1,葉2,合計", "I,全体",
                                            "D,2008/07/15,0,1,2,3", "D,2008/07/16,1,4,5,9",
                                            "I,系統1", "D,2008/07/15,0,7,7,14"};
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

TEST(GraphData, PlottingStartsAtTheThirdLine)
{
    const auto s = BuildGraphSeries({"H,日付,合,a,合計", "D,2008/07/14,0,9,9", "D,2008/07/15,0,1,1"}, "x");
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(s[0].Values.size(), 1u);
    EXPECT_EQ(s[0].Labels[0], "2008/07/15");
}

TEST(GraphData, UnusableTablesAreRefused)
{
    try {
        BuildGraphSeries({"H,日付,合"}, "/r/侵入率比.CSV");
        FAIL();
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "/r/侵入率比.CSV はGraph 作成に使用できないデータです");
    }
    EXPECT_THROW(BuildGraphSeries({}, "x"), EWynError);
    EXPECT_THROW(BuildGraphSeries({"H,日付,合,a,合計", "I,x", "D,2008/07/15,0,1"}, "x"), EWynError);
    EXPECT_THROW(BuildGraphSeries({"H,日付,合,a,合計", "I,x", "D,2008/07/15,0,q,1"}, "x"), EConvertError);
}
