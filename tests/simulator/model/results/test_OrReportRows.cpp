// Reading of result tables for the printout: number patterns, control lines, rows.
#include "OrReportRows.h"
#include "WynError.h"

#include <gtest/gtest.h>

#include "WynFormat.h"

TEST(ReportRows, NumberPatternsByDecimals) {
    EXPECT_EQ(ReportNumberFormat(0), "#,0");
    EXPECT_EQ(ReportNumberFormat(2), "#,0.00");
    EXPECT_EQ(ReportNumberFormat(9), "#,0.00000000");  // at most eight decimals
    EXPECT_EQ(FormatFloat(ReportNumberFormat(2), 1234.5L), "1,234.50");
    EXPECT_EQ(FormatFloat(ReportNumberFormat(0), 1234.5L), "1,235");
}

TEST(ReportRows, DataRowColumnsHeadingsAndBlockTitle) {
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

TEST(ReportRows, BlocksAfterRowsAskForANewPageAndTrailingControlLinesEnd) {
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

TEST(ReportRows, EmptyFileAndBadNumbersAreReported) {
    EXPECT_THROW(TResultReportReader({}, 0, "空.CSV"), EWynError);
    TResultReportReader r({"H,日付,合,a,合計", "D,2008/07/15,0,abc,1"}, 0, "t.CSV");
    TResultReportReader::TRow row;
    EXPECT_THROW(r.NextRow(row), EConvertError);
}

namespace {

// Printed width in half-width columns: a full-width character takes two.
double Columns(const std::string& text) {
    double columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        columns += len == 1 ? 1 : 2;
        i += len;
    }
    return columns;
}

}  // namespace

TEST(ReportLayout, LinesThatFitStayAsTheyAre) {
    const std::vector<std::string> lines = {"", "◆  生育条件  ◆",
                                            "        1.タイトル 【サンプル生育】"};
    EXPECT_EQ(WrapReportLines(lines, 40, Columns), lines);
}

TEST(ReportLayout, WideLinesAreBrokenIntoIndentedBandsWithNothingLost) {
    const std::string values = "        8.圃場抵抗性       0.600 0.600 0.600 0.600 0.600 0.600";
    ASSERT_EQ(Columns(values), 62);
    const auto out = WrapReportLines({"before", values, "after"}, 40, Columns);
    const std::vector<std::string> expected = {
        "before",
        "        8.圃場抵抗性       0.600 0.600",  // broken at the last blank that fits
        "            0.600 0.600 0.600 0.600",     // the line's indent and four blanks
        "after",
    };
    EXPECT_EQ(out, expected);
    for (const std::string& band : out) EXPECT_LE(Columns(band), 40) << band;

    // A text without blanks is broken after the last character that fits, never inside
    // a character.
    const std::string names = "    菌動態面積比率面積比率面積比率";
    const auto broken = WrapReportLines({names}, 16, Columns);
    const std::vector<std::string> brokenExpected = {"    菌動態面積比", "        率面積比",
                                                     "        率面積比", "        率"};
    EXPECT_EQ(broken, brokenExpected);

    // Every character of every wide line comes out again, in order.
    auto joined = [](const std::vector<std::string>& bands) {
        std::string all;
        for (const std::string& b : bands)
            for (char c : b)
                if (c != ' ') all += c;
        return all;
    };
    for (double width : {17.0, 23.0, 29.0, 40.0, 61.0}) {
        const auto bands = WrapReportLines({values}, width, Columns);
        EXPECT_EQ(joined(bands), joined({values})) << width;
        for (const std::string& band : bands)
            EXPECT_LE(Columns(band), width) << width << " " << band;
    }
}

TEST(ReportLayout, APageNarrowerThanTheIndentStillMovesOn) {
    // Not even the further indent fits: each band takes at least one character.
    const auto out = WrapReportLines({"  abc"}, 3, Columns);
    ASSERT_FALSE(out.empty());
    EXPECT_LE(out.size(), 4u);
    std::string all;
    for (const std::string& b : out) all += b;
    EXPECT_NE(all.find('a'), std::string::npos);
    EXPECT_NE(all.find('c'), std::string::npos);
}
