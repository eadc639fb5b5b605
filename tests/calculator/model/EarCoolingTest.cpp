#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EarCooling.h"
#include "WynFormat.h"

namespace {

std::string Day(int d) { return FormatDateTime("yyyy/mm/dd", EncodeDate(2008, 8, 1) + d - 1); }

// Adds hours first..last of August d with the temperature text.
void Hours(std::vector<TAMeDASRecord>& r, int d, int first, int last, const std::string& temp) {
    for (int h = first; h <= last; ++h) r.push_back({Day(d), std::to_string(h), "0", temp, "0"});
}

}  // namespace

// Hours numbered 1..24: each day takes its own 24 rows. Means 22, 19.4, 18.5, 20.
TEST(EarCooling, HoursOneToTwentyFour) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 24, "22.0");
    Hours(r, 2, 1, 12, "19.0");
    Hours(r, 2, 13, 24, "19.8");
    Hours(r, 3, 1, 12, "18.0");
    Hours(r, 3, 13, 24, "19.0");
    for (int d = 4; d <= 12; ++d) Hours(r, d, 1, 24, "20.0");
    const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 10, "0.01");
    ASSERT_EQ(c.Error, "");
    ASSERT_EQ(c.Lines.size(), 10u);  // 08/01 .. 08/10
    EXPECT_EQ(c.Lines[0], "2008/08/01 528.0/24 22.0");
    EXPECT_EQ(c.Lines[1], "2008/08/02 465.6/24 19.1");  // 19.4 rounds to 19
    EXPECT_EQ(c.Lines[2], "2008/08/03 444.0/24 19.2");  // 18.5 rounds to 19
    EXPECT_EQ(c.Lines[9], "2008/08/10 480.0/24 20.2");
    EXPECT_EQ(c.X, 2);
    EXPECT_EQ(c.CoefficientText, "1.02");
}

// Hours numbered 0..23: a day takes its rows 1..23 and the row 0 of the next date.
TEST(EarCooling, HoursZeroToTwentyThree) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 0, 0, "100.0");  // closes July 31st, which is not in the period
    Hours(r, 1, 1, 23, "20.0");
    Hours(r, 2, 0, 0, "-4.0");
    Hours(r, 2, 1, 23, "20.0");
    Hours(r, 3, 0, 0, "-4.0");
    Hours(r, 3, 1, 23, "20.0");
    const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 10, "0.01");
    ASSERT_EQ(c.Error, "");
    ASSERT_EQ(c.Lines.size(), 3u);  // the data end inside the period: one more day closed
    EXPECT_EQ(c.Lines[0], "2008/08/01 456.0/24 19.1");
    EXPECT_EQ(c.Lines[1], "2008/08/02 456.0/24 19.2");
    EXPECT_EQ(c.Lines[2], "2008/08/03 460.0/23 20.2");
    EXPECT_EQ(c.X, 2);
}

TEST(EarCooling, PanelLineExample) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 24, "20.0");
    Hours(r, 2, 1, 24, "21.0");
    Hours(r, 3, 1, 24, "17.2");
    const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 10, "0.01");
    ASSERT_EQ(c.Lines.size(), 3u);  // the data end on 08/03: that day is closed once more
    EXPECT_EQ(c.Lines[2], "2008/08/03 412.8/24 17.3");
    EXPECT_EQ(c.CoefficientText, "1.03");
}

TEST(EarCooling, CoefficientFromFactor) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 24, "8.0");  // mean 8: 12 cooling degrees
    struct Case {
        const char* k;
        const char* text;
    };
    const Case cases[] = {
        {"0.01", "1.12"}, {"abc", "1.12"}, {"", "1.12"}, {"0.02", "1.24"}, {"0", "1"}};
    for (const Case& k : cases) {
        const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 10, k.k);
        EXPECT_EQ(c.X, 12);
        EXPECT_EQ(c.CoefficientText, k.text) << k.k;
    }
}

TEST(EarCooling, PeriodAfterTheData) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 24, "8.0");
    const TCoolingResult c = CalcCoefficient(r, "2008/09/01", 10, "0.01");
    ASSERT_EQ(c.Error, "");
    EXPECT_EQ(c.Lines, std::vector<std::string>{"2008/09/01    .0/ 0  0.0"});
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.CoefficientText, "1");
}

TEST(EarCooling, PeriodEndsBeforeTheData) {
    std::vector<TAMeDASRecord> r;
    for (int d = 1; d <= 15; ++d) Hours(r, d, 1, 24, "10.0");
    const TCoolingResult c = CalcCoefficient(r, "2008/08/03", 10, "0.01");
    ASSERT_EQ(c.Lines.size(), 10u);
    EXPECT_EQ(c.Lines.front().substr(0, 10), "2008/08/03");
    EXPECT_EQ(c.Lines.back().substr(0, 10), "2008/08/12");
    EXPECT_EQ(c.X, 100);
    EXPECT_EQ(c.CoefficientText, "2");
}

// The station files' missing mark is left out of the sum and the count.
TEST(EarCooling, MissingMark) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 11, "18.0");
    Hours(r, 1, 12, 12, "999");
    Hours(r, 1, 13, 24, "18.0");
    Hours(r, 2, 1, 24, "999.0");
    const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 2, "0.01");
    ASSERT_EQ(c.Lines.size(), 2u);
    EXPECT_EQ(c.Lines[0], "2008/08/01 414.0/23 18.2");
    EXPECT_EQ(c.Lines[1], "2008/08/02    .0/ 0  0.2");
}

// A day with values counts whatever its mean; a cold day is not a day without values.
TEST(EarCooling, ColdDaysCount) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 24, "0.0");
    Hours(r, 2, 1, 24, "-2.0");  // (-20000 + 5000) / 10000 = -1.5, truncated to -1
    const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 2, "0.01");
    ASSERT_EQ(c.Lines.size(), 2u);
    EXPECT_EQ(c.Lines[0], "2008/08/01    .0/24  0.20");
    EXPECT_EQ(c.Lines[1], "2008/08/02 -48.0/24 -1.41");
    EXPECT_EQ(c.X, 41);
}

// After a gap, the midnight row closes only the day right before its own date.
TEST(EarCooling, GapInTheData) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 24, "20.0");
    Hours(r, 4, 0, 0, "-50.0");
    Hours(r, 4, 1, 24, "20.0");
    const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 10, "0.01");
    ASSERT_EQ(c.Error, "");
    ASSERT_EQ(c.Lines.size(), 4u);
    EXPECT_EQ(c.Lines[0], "2008/08/01 480.0/24 20.0");
    EXPECT_EQ(c.Lines[1], "2008/08/02    .0/ 0  0.0");
    EXPECT_EQ(c.Lines[2], "2008/08/03    .0/ 0  0.0");
    // Each row advances one day only: hour 1 closed 08/02, hour 2 closed 08/03 and
    // is the first value of 08/04.
    EXPECT_EQ(c.Lines[3], "2008/08/04 460.0/23 20.0");
    EXPECT_EQ(c.X, 0);
}

TEST(EarCooling, ConversionErrorsKeepLinesWritten) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 24, "20.0");
    Hours(r, 2, 1, 1, "abc");
    TCoolingResult c = CalcCoefficient(r, "2008/08/01", 10, "0.01");
    EXPECT_NE(c.Error, "");
    EXPECT_EQ(c.Lines, std::vector<std::string>{"2008/08/01 480.0/24 20.0"});
    EXPECT_EQ(c.CoefficientText, "");

    c = CalcCoefficient(r, "    /  /  ", 10, "0.01");
    EXPECT_NE(c.Error, "");
    EXPECT_TRUE(c.Lines.empty());

    std::vector<TAMeDASRecord> bad;
    Hours(bad, 1, 1, 2, "20.0");
    bad.push_back({"2008/08/32", "3", "0", "20", "0"});
    c = CalcCoefficient(bad, "2008/08/01", 10, "0.01");
    EXPECT_NE(c.Error, "");
}

TEST(EarCooling, HourNotANumberIsSkipped) {
    std::vector<TAMeDASRecord> r;
    Hours(r, 1, 1, 24, "10.0");
    r.push_back({Day(1), "x", "0", "-100", "0"});
    r.push_back({Day(1), "-3", "0", "-100", "0"});
    const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 1, "0.01");
    ASSERT_EQ(c.Lines.size(), 1u);
    EXPECT_EQ(c.Lines[0], "2008/08/01 240.0/24 10.10");
}

// Values the day's sum (64 bits, ten-thousandths), the mean or the running total
// (32 bits) cannot hold stop the calculation with a message, as a text that is not a
// number does; the lines of the days before stay.
TEST(EarCooling, ValuesTooLargeToSumStop) {
    struct Case {
        const char* name;
        std::vector<std::string> temps;  // the hours 1.. of 08/02 and on, one day each
        const char* message;             // a part of the message
    };
    const Case cases[] = {
        {"value beyond the sum", {"1e30"}, "'1e30'"},
        {"value beyond the sum, negative", {"-9.3e14"}, "'-9.3e14'"},
        {"sum of a day overflows", {"9e14", "9e14", "9e14"}, "'9e14'"},
        {"mean beyond 32 bits", {"3e9"}, "2008/08/02"},
        {"mean below 32 bits", {"-3e9"}, "2008/08/02"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<TAMeDASRecord> r;
        Hours(r, 1, 1, 24, "20.0");
        for (std::size_t h = 0; h < k.temps.size(); ++h)
            Hours(r, 2, static_cast<int>(h) + 1, static_cast<int>(h) + 1, k.temps[h]);
        Hours(r, 3, 1, 24, "20.0");
        const TCoolingResult c = CalcCoefficient(r, "2008/08/01", 10, "0.01");
        EXPECT_NE(c.Error.find(k.message), std::string::npos) << c.Error;
        EXPECT_EQ(c.Lines, std::vector<std::string>{"2008/08/01 480.0/24 20.0"});
        EXPECT_EQ(c.CoefficientText, "");
    }

    // Cold means that each fit but whose cooling degrees overflow the total.
    std::vector<TAMeDASRecord> r;
    for (int d = 1; d <= 3; ++d) Hours(r, d, 1, 1, "-1e9");
    TCoolingResult c = CalcCoefficient(r, "2008/08/01", 10, "0.01");
    EXPECT_NE(c.Error.find("2008/08/03"), std::string::npos) << c.Error;
    EXPECT_EQ(c.Lines.size(), 2u);

    // Values near the limits that still fit are summed as before:
    // (-2e13 + 5000) / 10000 truncates to -1999999999.
    r.clear();
    Hours(r, 1, 1, 1, "-2e9");
    c = CalcCoefficient(r, "2008/08/01", 1, "0.01");
    ASSERT_EQ(c.Error, "");
    EXPECT_EQ(c.X, 2000000019);
}
