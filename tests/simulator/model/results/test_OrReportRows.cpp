// Reading of result tables for the printout: number patterns, control lines, rows.
#include "OrReportRows.h"
#include "WynError.h"

#include <gtest/gtest.h>

#include "WynFormat.h"

TEST(ReportRows, NumberPatternsByDecimals)
{
    EXPECT_EQ(ReportNumberFormat(0), "#,0");
    EXPECT_EQ(ReportNumberFormat(2), "#,0.00");
    EXPECT_EQ(ReportNumberFormat(9), "#,0.00000000");  // at most eight decimals
    EXPECT_EQ(FormatFloat(ReportNumberFormat(2), 1234.5L), "1,234.50");
    EXPECT_EQ(FormatFloat(ReportNumberFormat(0), 1234.5L), "1,235");
}

TEST(ReportRows, DataRowColumnsHeadingsAndBlockTitle)
{
    TResultReportReader r({"H,日付,合,葉1,葉2,葉3,合計", "I,全体", "D,2008/07/15,1,3,4,5,12",
                           "D,2008/07/16,0,1234.5,0,0,1234.5"},
                          2, "t.CSV");
    TResultReportReader::TRow row;
    ASSERT_TRUE(r.NextRow(row));
    EXPECT_EQ(r.BlockTitle, "【 全体 】");
    EXPECT_EQ(r.Headings[0], "日付");
    EXPECT_EQ(r.Headings[1], "合");
    EXPECT_EQ(r.Headings[4], "葉3");
    EXPECT_EQ(r.Headings[5], "");
    EXPECT_EQ(r.Headings[17], "合計");
    EXPECT_EQ(row[0], "07/15");
    EXPECT_EQ(row[1], "*");
    EXPECT_EQ(row[2], "3.00");
    EXPECT_EQ(row[3], "4.00");
    EXPECT_EQ(row[4], "5.00");
    EXPECT_EQ(row[5], "");
    EXPECT_EQ(row[17], "12.00");
    EXPECT_FALSE(r.NewPage);
    ASSERT_TRUE(r.NextRow(row));
    EXPECT_EQ(row[1], "");
    EXPECT_EQ(row[2], "1,234.50");
    EXPECT_FALSE(r.NextRow(row));
    // A second pass starts like the first.
    ASSERT_TRUE(r.NextRow(row));
    EXPECT_EQ(row[0], "07/15");
}

TEST(ReportRows, BlocksAfterRowsAskForANewPageAndTrailingControlLinesEnd)
{
    TResultReportReader r({"H,日付,合,a,合計", "I,系統1", "D,2008/07/15,0,1,1", "I,系統2", "P",
                           "D,2008/07/15,0,2,2", "I,後", "H,x,y,z,w"},
                          0, "t.CSV");
    TResultReportReader::TRow row;
    ASSERT_TRUE(r.NextRow(row));
    EXPECT_FALSE(r.NewPage);  // the first block starts on the first page
    ASSERT_TRUE(r.NextRow(row));
    EXPECT_TRUE(r.NewPage);
    EXPECT_EQ(r.BlockTitle, "【 系統2 】");
    EXPECT_EQ(row[2], "2");
    r.NewPage = false;
    EXPECT_FALSE(r.NextRow(row));  // control lines up to the end: no row, no loop
}

TEST(ReportRows, EmptyFileAndBadNumbersAreReported)
{
    EXPECT_THROW(TResultReportReader({}, 0, "空.CSV"), EWynError);
    TResultReportReader r({"H,日付,合,a,合計", "D,2008/07/15,0,abc,1"}, 0, "t.CSV");
    TResultReportReader::TRow row;
    EXPECT_THROW(r.NextRow(row), EConvertError);
}
