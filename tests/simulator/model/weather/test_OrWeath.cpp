// The weather set: span and records, the day cursor, the derived quantities, the
// wetness rule, the own weather file, the hand-made new set and merging.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OrWeath.h"
#include "WeatherTestUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

using wtest::D;
using wtest::MessageOf;

namespace {

// Builds a season-2010 set with one record per day from start to end. Until a test changes them,
// the records hold only their date, which the comparisons with TWeatherDay{.Date = ...} below rely
// on.
TWeather SpanSet(double start, double end) {
    TWeather w(2010);
    w.SetStartDate(start);
    w.SetEndDate(end);
    w.GenerateDays();
    return w;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Span and records

TEST(WeatherSpan, GenerateDaysBuildsOneRecordPerDayAndIndexOfDateFollowsIt) {
    TWeather w = SpanSet(D(5, 1), D(9, 30));
    // May 1 to September 30 with both ends counted: 31 + 30 + 31 + 31 + 30 = 153 records, and
    // record i is dated start + i.
    ASSERT_EQ(w.DayCount(), 153);
    for (int i = 0; i < w.DayCount(); ++i) ASSERT_EQ(w.GetDay(i).Date, D(5, 1) + i);
    EXPECT_EQ(w.IndexOfDate(D(4, 30)), -1);
    EXPECT_EQ(w.IndexOfDate(D(5, 1)), 0);
    EXPECT_EQ(w.IndexOfDate(D(5, 1) + 0.75), 0);  // the time of day does not count
    EXPECT_EQ(w.IndexOfDate(D(9, 30)), w.DayCount() - 1);
    EXPECT_EQ(w.IndexOfDate(D(10, 1)), -1);

    // A span whose start equals its end still gives one record.
    TWeather one = SpanSet(D(7, 1), D(7, 1));
    EXPECT_EQ(one.DayCount(), 1);
}

TEST(WeatherSpan, GenerateDaysRefusesABackwardOrCrossYearSpanAndLeavesTheSetEmpty) {
    TWeather w = SpanSet(D(5, 1), D(5, 10));
    ASSERT_EQ(w.DayCount(), 10);
    w.SetStartDate(D(5, 11));
    // A start after the end throws and also drops the ten records made before, rather than keeping
    // them.
    EXPECT_EQ(MessageOf([&] { w.GenerateDays(); }), "生成範囲の開始日が終了日より後になっています");
    EXPECT_EQ(w.DayCount(), 0);

    // 30 December 2009 to 2 January crosses the year boundary and is refused the same way, again
    // leaving no records.
    w.SetStartDate(D(12, 30, 2009));
    w.SetEndDate(D(1, 2));
    EXPECT_EQ(MessageOf([&] { w.GenerateDays(); }), "生成範囲の開始日と終了日が同一年でありません");
    EXPECT_EQ(w.DayCount(), 0);
}

TEST(WeatherSpan, GetAndSetDayOutsideTheListAreHarmless) {
    TWeather w = SpanSet(D(5, 1), D(5, 2));
    TWeatherDay day;
    day.Precipitation = 5;
    day.Copied = 1;
    // Index 2 is one past the last of two records and -1 is before the first; both writes are
    // ignored, so records 0 and 1 keep their bare dates.
    w.SetDay(2, day);
    w.SetDay(-1, day);
    EXPECT_EQ(w.GetDay(0), TWeatherDay{.Date = D(5, 1)});
    EXPECT_EQ(w.GetDay(2), TWeatherDay{});
    EXPECT_EQ(w.GetDay(-1), TWeatherDay{});
    // ClearDay resets every field, Copied and Precipitation included, to the default record.
    TWeather::ClearDay(day);
    EXPECT_EQ(day, TWeatherDay{});
}

TEST(WeatherSpan, ParseDatePutsEveryDateIntoTheSeasonYear) {
    TWeather w(2010);
    // The year written in the text is replaced by the season year and any time is dropped, so
    // 2003/05/20 13:30 gives 20 May 2010.
    EXPECT_EQ(w.ParseDate("2003/05/20"), D(5, 20));
    EXPECT_EQ(w.ParseDate("2003/05/20 13:30"), D(5, 20));
    EXPECT_THROW(w.ParseDate("2008/02/29"), EConvertError);  // no 29 February in 2010
    // A text that is no date throws with a message that quotes the text.
    const std::string msg = MessageOf([&] { w.ParseDate("05-20"); });
    EXPECT_NE(msg.find("05-20"), std::string::npos) << msg;
}

// ---------------------------------------------------------------------------------
// Day cursor

TEST(WeatherCursor, ReadersAndDerivedQuantitiesAreZeroOutsideTheSet) {
    // Every record gets non-zero values first, so each zero read below can only come from the
    // cursor lying outside the set.
    TWeather w = SpanSet(D(5, 1), D(5, 12));
    for (int i = 0; i < w.DayCount(); ++i) {
        TWeatherDay d = w.GetDay(i);
        d.Precipitation = 10;
        d.Sunshine = 5;
        d.Copied = 1;
        d.Temperature.fill(20);
        d.Wind.fill(2);
        d.Rain.fill(1);
        d.Wetness.fill(3);
        d.DewOnset.fill(19);
        d.DewHeavy.fill(2);
        d.DewEnd.fill(7);
        w.SetDay(i, d);
    }
    // 13 May is one day past the end, so CurrentIndex is -1 and every reader, the derived
    // quantities included, gives 0.
    w.SetCurrentDate(D(5, 13));
    ASSERT_EQ(w.CurrentIndex, -1);
    EXPECT_EQ(w.GetDate(), 0);
    EXPECT_EQ(w.GetPrecipitation(), 0);
    EXPECT_EQ(w.GetSunshine(), 0);
    EXPECT_EQ(w.GetTemperature(0), 0);
    EXPECT_EQ(w.GetWind(0), 0);
    EXPECT_EQ(w.GetRain(0), 0);
    EXPECT_EQ(w.GetWetness(0), 0);
    EXPECT_EQ(w.GetDewOnset(0), 0);
    EXPECT_EQ(w.GetCopied(), 0);
    EXPECT_EQ(w.DailyMeanTemperature(), 0);
    EXPECT_EQ(w.TemperatureResponse(0), 0);
    EXPECT_EQ(w.SunshineSum5(), 0);
    EXPECT_EQ(w.SunshineMean3(), 0);
    EXPECT_EQ(w.LaggedSunshineMean(), 0);
    EXPECT_EQ(w.WetnessCodeSum(), 0);
    EXPECT_EQ(w.WetnessFactor(0), 0);
    EXPECT_EQ(w.RainIntensity(), 0);

    // Writers do nothing there either.
    w.SetPrecipitation(99);
    w.SetTemperature(0, 99);
    // Neither write reached any record while the cursor was outside.
    for (int i = 0; i < w.DayCount(); ++i) {
        EXPECT_EQ(w.GetDay(i).Precipitation, 10);
        EXPECT_EQ(w.GetDay(i).Temperature[0], 20);
    }

    // Inside the set, an index out of range reads 0 and writes nothing.
    w.SetCurrentDate(D(5, 12));
    EXPECT_EQ(w.CurrentIndex, 11);
    // Periods run 0..7 and dew slots 0..4: period 8, period -1 and slot 5 read 0, while slot 4 is
    // in range and reads its 7.
    EXPECT_EQ(w.GetTemperature(8), 0);
    EXPECT_EQ(w.GetTemperature(-1), 0);
    EXPECT_EQ(w.GetWind(8), 0);
    EXPECT_EQ(w.GetDewOnset(5), 0);
    EXPECT_EQ(w.GetDewEnd(4), 7);
    // The out-of-range writes at period 8 and dew slot 5 change nothing; wind period 3 and
    // heavy-dew slot 4 are in range and are written.
    w.SetTemperature(8, 99);
    w.SetDewOnset(5, 99);
    w.SetWind(3, 4);
    w.SetDewHeavy(4, 3.5L);
    const TWeatherDay d = w.GetDay(11);
    EXPECT_EQ(d.Temperature, (std::array<long double, 8>{20, 20, 20, 20, 20, 20, 20, 20}));
    EXPECT_EQ(d.Wind[3], 4);
    EXPECT_EQ(d.DewHeavy[4], 3.5L);
    EXPECT_EQ(d.DewOnset, (std::array<long double, 5>{19, 19, 19, 19, 19}));
}

// ---------------------------------------------------------------------------------
// Derived quantities

TEST(WeatherDerived, TemperatureResponseBranches) {
    TWeather w = SpanSet(D(7, 1), D(7, 1));
    w.SetCurrentDate(D(7, 1));
    // Period temperature against response: 28 gives 1, 20 and 30 give 0.5, 33 gives 0.21875, 33.5
    // gives 0.1, and 12, 10 and -5 give 0.
    const struct {
        long double t;
        long double expected;
    } cases[] = {{28, 1.0L}, {33, 0.21875L}, {33.5L, 0.1L}, {10, 0},
                 {12, 0},    {20, 0.5L},     {30, 0.5L},    {-5, 0}};
    for (const auto& c : cases) {
        w.SetTemperature(2, c.t);
        EXPECT_NEAR(static_cast<double>(w.TemperatureResponse(2)), static_cast<double>(c.expected),
                    1e-12)
            << "T = " << static_cast<double>(c.t);
    }
    // Period 7 is the last valid one; period 8 reads 0 because it is out of range.
    w.SetTemperature(7, 20);
    EXPECT_NEAR(static_cast<double>(w.TemperatureResponse(7)), 0.5, 1e-12);
    EXPECT_EQ(w.TemperatureResponse(8), 0);
}

TEST(WeatherDerived, SunshineWindowsStartAtTheirFirstFullDayAndCountDaysBeforeTheSetAsZero) {
    // Sunshine of day i is i + 1 hours.
    TWeather w = SpanSet(D(6, 1), D(6, 20));
    for (int i = 0; i < w.DayCount(); ++i) {
        TWeatherDay d = w.GetDay(i);
        d.Sunshine = i + 1;
        w.SetDay(i, d);
    }
    // With sunshine i + 1 on day i, the cases show these windows: Sum5 over days i-4..i, Mean3
    // over days i-2..i, and the lagged mean over days i-9..i-3 divided by 7. Days before the set
    // count as 0, as at index 3, where 1 + 2 + 3 + 4 = 10. At the tested indexes before their
    // first one, each gives 0: Sum5 before 3, Mean3 before 2 and the lagged mean before 9, where
    // index 8 would otherwise give 21 / 7 = 3.
    const struct {
        int index;
        long double sum5, mean3, lagged;
    } cases[] = {
        {1, 0, 0, 0},    {2, 0, 2, 0},   // (1 + 2 + 3) / 3
        {3, 10, 3, 0},                   // 1 + 2 + 3 + 4: the fifth day lies before the set
        {5, 20, 5, 0},                   // 2 + 3 + 4 + 5 + 6
        {8, 35, 8, 0},   {9, 40, 9, 4},  // (1 + ... + 7) / 7
        {12, 55, 12, 7},                 // days 3..9: (4 + ... + 10) / 7
    };
    for (const auto& c : cases) {
        w.SetCurrentDate(D(6, 1) + c.index);
        ASSERT_EQ(w.CurrentIndex, c.index);
        EXPECT_NEAR(static_cast<double>(w.SunshineSum5()), static_cast<double>(c.sum5), 1e-12)
            << c.index;
        EXPECT_NEAR(static_cast<double>(w.SunshineMean3()), static_cast<double>(c.mean3), 1e-12)
            << c.index;
        EXPECT_NEAR(static_cast<double>(w.LaggedSunshineMean()), static_cast<double>(c.lagged),
                    1e-12)
            << c.index;
    }
}

TEST(WeatherDerived, MeanTemperatureOverARangeOfDays) {
    // Every period of day i has temperature 10 + i.
    TWeather w = SpanSet(D(6, 1), D(6, 10));
    for (int i = 0; i < w.DayCount(); ++i) {
        TWeatherDay d = w.GetDay(i);
        d.Temperature.fill(10 + i);
        w.SetDay(i, d);
    }
    // 2 to 4 June hold 11, 12 and 13, mean 12; the one-day range of 3 June gives that day's own
    // 12.
    EXPECT_NEAR(static_cast<double>(w.MeanTemperature(D(6, 2), D(6, 4))), 12.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(w.MeanTemperature(D(6, 3), D(6, 3))), 12.0, 1e-12);
    // An end after the set has index -1: nothing is summed.
    EXPECT_EQ(w.MeanTemperature(D(6, 8), D(6, 11)), 0);
    // A start before the set counts its missing day as 0 but still divides by both days.
    EXPECT_NEAR(static_cast<double>(w.MeanTemperature(D(5, 31), D(6, 1))), 5.0, 1e-12);
    // An end before the start has no day to average.
    EXPECT_EQ(w.MeanTemperature(D(6, 5), D(6, 3)), 0);
    // Both a start two days after the end and a start one day after it give 0.
    EXPECT_EQ(w.MeanTemperature(D(6, 5), D(6, 4)), 0);

    w.SetCurrentDate(D(6, 4));
    TWeatherDay d = w.GetDay(3);
    // DailyMeanTemperature averages the current day's eight periods: (8 + 10 + ... + 22) / 8 = 120
    // / 8 = 15.
    d.Temperature = {8, 10, 12, 14, 16, 18, 20, 22};
    w.SetDay(3, d);
    EXPECT_NEAR(static_cast<double>(w.DailyMeanTemperature()), 15.0, 1e-12);
}

// Sums and means that the model compares with thresholds are the decimal sums of the
// values: days whose one-decimal values add up to the threshold reach it exactly, as read
// from a file (StrToFloat) or given by an import (ten-thousandths).
TEST(WeatherDerived, SumsThatAreAThresholdInDecimalAreThatThreshold) {
    // Each case names one derived quantity, called through a pointer to a const member, gives the
    // day values as decimal texts and expects an exact long double result.
    struct Case {
        const char* What;
        std::vector<const char*> Values;  // days from 6/1
        long double (TWeather::*Derived)() const;
        int CurrentIndex;
        long double Expected;  // exactly
    };
    // Sum5 at index 4 covers days 0..4: 7.1 + 6.2 + 4.8 + 7.9 + 4.0 = 30.0. Mean3 at index 2 gives
    // 27.0 / 3 = 9. The lagged mean at index 9 covers days 0..6, 42.0 / 7 = 6, and the zeros of
    // days 7..9 lie outside that window.
    const Case cases[] = {
        {"five-day sunshine 30 h",
         {"7.1", "6.2", "4.8", "7.9", "4.0"},
         &TWeather::SunshineSum5,
         4,
         30},
        {"three-day mean 9 h", {"9.1", "8.7", "9.2"}, &TWeather::SunshineMean3, 2, 9},
        {"lagged mean 6 h",
         {"6.1", "5.9", "6.3", "5.7", "6.2", "5.8", "6.0", "0", "0", "0"},
         &TWeather::LaggedSunshineMean,
         9,
         6},
    };
    // Each case runs twice: once with values parsed straight from the text, and once with values
    // passed through ten-thousandths by StrToFixed4 and Fixed4ToFloat.
    for (const bool fromImport : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.What) + (fromImport ? " (import)" : " (file)"));
            TWeather w = SpanSet(D(6, 1), D(6, 10));
            long double binary = 0;
            for (std::size_t i = 0; i < c.Values.size(); ++i) {
                TWeatherDay d = w.GetDay(static_cast<int>(i));
                d.Sunshine =
                    fromImport ? Fixed4ToFloat(StrToFixed4(c.Values[i])) : StrToFloat(c.Values[i]);
                w.SetDay(static_cast<int>(i), d);
                // binary is the plain long double sum of the stored values, kept to show that the
                // derived result is not that sum.
                binary += d.Sunshine;
            }
            w.SetCurrentDate(D(6, 1) + c.CurrentIndex);
            EXPECT_EQ((w.*c.Derived)(), c.Expected);
            if (c.Derived == &TWeather::SunshineSum5) {
                EXPECT_NE(binary, 30);  // summed in binary, just below
            }
        }
    }
    // Temperatures: eight periods averaging 22 degrees in decimal, and a range of days.
    TWeather w = SpanSet(D(6, 1), D(6, 2));
    // The eight texts sum to 176.0 in decimal, and 176 / 8 = 22. Both days hold the same periods,
    // so the two-day mean is 22 as well.
    const char* periods[] = {"21.9", "22.1", "21.7", "22.3", "22.6", "21.4", "22.2", "21.8"};
    for (int i = 0; i < 2; ++i) {
        TWeatherDay d = w.GetDay(i);
        for (std::size_t p = 0; p < 8; ++p) d.Temperature[p] = StrToFloat(periods[p]);
        w.SetDay(i, d);
    }
    w.SetCurrentDate(D(6, 1));
    EXPECT_EQ(w.DailyMeanTemperature(), 22);
    EXPECT_EQ(w.MeanTemperature(D(6, 1), D(6, 2)), 22);
}

TEST(WeatherDerived, WetnessRainAndWindFactors) {
    TWeather w = SpanSet(D(7, 1), D(7, 1));
    w.SetCurrentDate(D(7, 1));
    // Period: code, rain -> factor.
    w.SetWetness(0, 0);
    w.SetRain(0, 1);  // 0.5
    w.SetWetness(1, 2);
    w.SetRain(1, 0);  // 0.5
    w.SetWetness(2, 3);
    w.SetRain(2, 0);  // 0.7
    w.SetWetness(3, 1);
    w.SetRain(3, 0);  // 0.3
    w.SetWetness(4, 1);
    w.SetRain(4, 1);  // 0.5
    w.SetWetness(5, 0);
    w.SetRain(5, 0);  // 0
    w.SetWetness(6, 3);
    w.SetRain(6, 1);  // 0.7
    // Period 7 is never set, so code 0 without rain gives 0; the codes sum to 0 + 2 + 3 + 1 + 1 +
    // 0 + 3 + 0 = 10.
    const long double expected[] = {0.5L, 0.5L, 0.7L, 0.3L, 0.5L, 0, 0.7L, 0};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(w.WetnessFactor(p), expected[p]) << p;
    EXPECT_EQ(w.WetnessCodeSum(), 10);

    w.SetPrecipitation(12);
    EXPECT_NEAR(static_cast<double>(w.RainIntensity()), 2.0,
                1e-12);  // two periods of code 3: 6 hours
    // With no period of code 3 left, the result equals the precipitation of 12; with precipitation
    // 0 the result is 0.
    w.SetWetness(2, 2);
    w.SetWetness(6, 2);
    EXPECT_NEAR(static_cast<double>(w.RainIntensity()), 12.0, 1e-12);
    w.SetPrecipitation(0);
    EXPECT_EQ(w.RainIntensity(), 0);

    // The cases match 1 - wind² / 100 for the reduction. For the root factor they match 0.01·√wind
    // + 0.001 up to wind 2 and 0.1·√wind + 0.6 from wind 3.
    const struct {
        int wind;
        double reduction, root;
    } winds[] = {{0, 1.0, 0.001},
                 {1, 0.99, 0.011},
                 {2, 0.96, std::sqrt(2.0) * 0.01 + 0.001},
                 {3, 0.91, std::sqrt(3.0) * 0.1 + 0.6},
                 {4, 0.84, 0.8},
                 {5, 0.75, std::sqrt(5.0) * 0.1 + 0.6}};
    for (const auto& c : winds) {
        w.SetWind(0, c.wind);
        EXPECT_NEAR(static_cast<double>(w.WindReductionFactor(0)), c.reduction, 1e-12) << c.wind;
        EXPECT_NEAR(static_cast<double>(w.WindRootFactor(0)), c.root, 1e-12) << c.wind;
    }
}

// ---------------------------------------------------------------------------------
// Wetness rule

namespace {

// Runs ComputeWetness on a one-day set holding a copy of input, dated to the set's only day so
// that SetDay fills record 0, and returns the eight codes.
std::array<std::uint8_t, 8> WetnessOf(const TWeatherDay& input) {
    TWeather w = SpanSet(D(7, 1), D(7, 1));
    TWeatherDay d = input;
    d.Date = D(7, 1);
    w.SetDay(0, d);
    w.ComputeWetness(0);
    return w.GetDay(0).Wetness;
}

using Codes = std::array<std::uint8_t, 8>;

}  // namespace

TEST(WeatherWetness, DewSlotFromEveningToMorningWithHeavyDewAndRain) {
    TWeatherDay d;
    d.DewOnset[0] = 19;
    d.DewHeavy[0] = 2;
    d.DewEnd[0] = 7;
    d.Rain[6] = 1;
    // Periods are three hours apart from noon (12, 15, ... 9). Onset 19 and end 7 mark periods 3
    // to 6 (21, 0, 3 and 6 o'clock) with 1; heavy dew at 2 o'clock makes period 5 a 2, and period
    // 6, which has rain, becomes 3.
    EXPECT_EQ(WetnessOf(d), (Codes{0, 0, 0, 1, 1, 2, 3, 0}));

    // Without heavy dew only code 1; the end at 7 o'clock is 19 hours after noon.
    TWeatherDay light;
    light.DewOnset[0] = 19;
    light.DewEnd[0] = 7;
    EXPECT_EQ(WetnessOf(light), (Codes{0, 0, 0, 1, 1, 1, 1, 0}));
}

TEST(WeatherWetness, ClockHourTwelveAndTheEmptySlotEndTheRules) {
    // Onset 12 o'clock is 0 hours after noon, end 12 o'clock is 24 hours after noon.
    TWeatherDay allDay;
    allDay.DewOnset[0] = 12;
    allDay.DewEnd[0] = 12;
    // A slot from 0 to 24 hours after noon covers all eight periods.
    EXPECT_EQ(WetnessOf(allDay), (Codes{1, 1, 1, 1, 1, 1, 1, 1}));

    // An empty slot 0 stops the examination: slot 1 is never looked at.
    TWeatherDay gap;
    gap.DewOnset[1] = 19;
    gap.DewEnd[1] = 7;
    EXPECT_EQ(WetnessOf(gap), (Codes{}));

    // Slots 3 and 4 are stored but not used.
    TWeatherDay late;
    late.DewOnset = {18, 0, 0, 19, 19};
    late.DewEnd = {19, 0, 0, 7, 7};
    // Slot 0 from 18 to 19 o'clock reaches period 2 (18 o'clock) alone. In the next call slot 1
    // adds periods 3 to 6, so consecutive used slots combine.
    EXPECT_EQ(WetnessOf(late), (Codes{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(WetnessOf(TWeatherDay{.DewOnset = {18, 19, 0, 0, 0}, .DewEnd = {19, 7, 0, 0, 0}}),
              (Codes{0, 0, 1, 1, 1, 1, 1, 0}));
}

TEST(WeatherWetness, LaterAssignmentsReplaceEarlierOnesEvenWhenTheyLowerTheCode) {
    // Slot 0 gives heavy dew at 3 and 6 o'clock; slot 1 (no heavy dew) overlaps and
    // sets 1 there again, because each step is applied in order.
    TWeatherDay d;
    d.DewOnset = {19, 2, 0, 0, 0};
    d.DewHeavy = {2, 0, 0, 0, 0};
    d.DewEnd = {7, 7, 0, 0, 0};
    EXPECT_EQ(WetnessOf(d), (Codes{0, 0, 0, 1, 1, 1, 1, 0}));

    // Codes already present stay where no rule reaches.
    TWeatherDay kept;
    kept.Wetness = {2, 2, 2, 2, 2, 2, 2, 2};
    kept.DewOnset[0] = 19;
    kept.DewEnd[0] = 7;
    EXPECT_EQ(WetnessOf(kept), (Codes{2, 2, 2, 1, 1, 1, 1, 2}));
}

TEST(WeatherWetness, RainAtNoonWithAHeavyDewJustAfterMidnightMarksTheFirstPeriod) {
    // A heavy-dew time below 0.1 stays as it is (0.05 hours after noon): the heavy
    // rules do not apply, but the closing rule gives code 3 to period 0 when it rains.
    TWeatherDay d;
    d.DewOnset[0] = 19;
    d.DewHeavy[0] = 0.05L;
    d.DewEnd[0] = 7;
    d.Rain[0] = 1;
    EXPECT_EQ(WetnessOf(d), (Codes{3, 0, 0, 1, 1, 1, 1, 0}));
    d.Rain[0] = 0;
    // Without rain in period 0, the closing rule marks nothing and only the 1s of the dew slot
    // remain.
    EXPECT_EQ(WetnessOf(d), (Codes{0, 0, 0, 1, 1, 1, 1, 0}));
}

// ---------------------------------------------------------------------------------
// Own weather file

namespace {

// One file line of a day with every value zero: date, precipitation, sunshine and copied mark;
// then temperature, wind, rain and wetness for each of eight periods; then onset, heavy and end
// for each of five dew slots; then the quoted ":" that ends the line. That makes 1 + 3 + 32 + 15 +
// 1 = 52 items.
std::string BlankLine(const std::string& date) {
    std::string line = date + ",0.0,0.0,0,";
    for (int p = 0; p < 8; ++p) line += "0.0,0,0,0,";
    for (int s = 0; s < 5; ++s) line += "0.0,0.0,0.0,";
    return line + "\":\"";
}

}  // namespace

class WeatherFile : public wtest::WeatherTest {
protected:
    // Two days; the first with values that need rounding, a copied mark, a wetness
    // code that its dew times do not give, and one dew slot.
    TWeather Sample() const {
        TWeather w = SpanSet(D(5, 1), D(5, 2));
        TWeatherDay d = w.GetDay(0);
        d.Precipitation = 12.34L;
        d.Sunshine = 0.25L;
        d.Copied = 1;
        d.Temperature[0] = 21.46L;
        d.Wind[0] = 2;
        d.Rain[0] = 1;
        d.Wetness[0] = 3;
        d.DewOnset[0] = 19.5L;
        d.DewHeavy[0] = 2;
        d.DewEnd[0] = 7;
        w.SetDay(0, d);
        return w;
    }
};

TEST_F(WeatherFile, SavesHeaderAndOneLinePerDayInTheFixedForms) {
    const TWeather w = Sample();
    const std::string path = Path("a.OWE");
    w.SaveToFile(path);
    // Figures are written with one decimal (12.34 as 12.3, 0.25 as 0.3, 21.46 as 21.5). The copied
    // mark, wind, rain and wetness are written as whole numbers, and the stored wetness 3 is
    // written as it is.
    std::string first = "2010/05/01,12.3,0.3,1,21.5,2,1,3,";
    for (int p = 1; p < 8; ++p) first += "0.0,0,0,0,";
    first += "19.5,2.0,7.0,";
    for (int s = 1; s < 5; ++s) first += "0.0,0.0,0.0,";
    first += "\":\"";
    // The header is written after Utf8ToCp932 conversion, and every line, the header included,
    // ends in CR LF.
    const std::string expected =
        Utf8ToCp932(WeatherFileHeader) + "\r\n" + first + "\r\n" + BlankLine("2010/05/02") + "\r\n";
    EXPECT_EQ(wtest::ReadBytes(path), expected);
    EXPECT_EQ(SplitCommaText(first).size(), 52u);
    EXPECT_EQ(SplitCommaText(first).back(), ":");
}

TEST_F(WeatherFile, RoundTripKeepsOneDecimalAndTheCopiedMarkAndRecomputesWetness) {
    const std::string path = Path("round.OWE");
    Sample().SaveToFile(path);
    TWeather w(*Manage);
    w.LoadFromFile(path);
    // Title is the file name without its folder or extension.
    EXPECT_EQ(w.FileName, path);
    EXPECT_EQ(w.Title, "round");
    ASSERT_EQ(w.DayCount(), 2);
    EXPECT_EQ(w.StartDate, D(5, 1));
    EXPECT_EQ(w.EndDate, D(5, 2));
    const TWeatherDay d = w.GetDay(0);
    EXPECT_EQ(d.Date, D(5, 1));
    EXPECT_NEAR(static_cast<double>(d.Precipitation), 12.3, 1e-12);
    EXPECT_NEAR(static_cast<double>(d.Sunshine), 0.3, 1e-12);
    EXPECT_EQ(d.Temperature[0], 21.5L);
    EXPECT_EQ(d.Wind[0], 2);
    EXPECT_EQ(d.Rain[0], 1);
    EXPECT_EQ(d.Copied, 1);
    EXPECT_EQ(d.DewOnset[0], 19.5L);
    EXPECT_EQ(d.DewHeavy[0], 2.0L);
    EXPECT_EQ(d.DewEnd[0], 7.0L);
    // The saved code 3 is ignored; the dew times give these codes.
    EXPECT_EQ(d.Wetness, (Codes{0, 0, 0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(w.GetDay(1), TWeatherDay{.Date = D(5, 2)});

    // Saving what was loaded gives the same bytes except the recomputed codes.
    w.SaveToFile(Path("again.OWE"));
    // A second round trip gives identical records, so the first load had already settled the
    // rounding and the wetness codes.
    TWeather again(2010);
    again.LoadFromFile(Path("again.OWE"));
    EXPECT_EQ(again.Days, w.Days);
}

TEST_F(WeatherFile, WetnessItemsOfTheFileAreNeverTrusted) {
    std::string line = "2010/06/01,0.0,0.0,0,";
    // Every period gets rain 1 and wetness 3. Because all dew slots are empty, the loaded codes
    // are all 0, while the rain is kept.
    for (int p = 0; p < 8; ++p) line += "20.0,1,1,3,";
    for (int s = 0; s < 5; ++s) line += "0.0,0.0,0.0,";
    line += "\":\"";
    const std::string path = Write("wet.OWE", {WeatherFileHeader, line});
    TWeather w(2010);
    w.LoadFromFile(path);
    ASSERT_EQ(w.DayCount(), 1);
    EXPECT_EQ(w.GetDay(0).Wetness, (Codes{}));
    EXPECT_EQ(w.GetDay(0).Rain, (Codes{1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(WeatherFile, ADateOfAnotherYearLoadsIntoTheSeasonYear) {
    const std::string path =
        Write("old.OWE", {WeatherFileHeader, BlankLine("2003/05/20"), BlankLine("2003/05/21")});
    TWeather w(*Manage);
    w.LoadFromFile(path);
    // Both days move from 2003 into the season year 2010, and the span follows them.
    EXPECT_EQ(w.StartDate, D(5, 20));
    EXPECT_EQ(w.EndDate, D(5, 21));
    EXPECT_EQ(w.GetDay(1).Date, D(5, 21));
}

TEST_F(WeatherFile, RefusesFilesThatAreNotWeatherFiles) {
    std::string header = WeatherFileHeader;
    std::string oneOff = header;
    // Replacing the full-width ８ in the header with an ASCII 8 is enough to refuse the file. The
    // other files have a header without day lines, a line of 41 items, and an empty first line.
    oneOff.replace(oneOff.find("８"), std::string("８").size(), "8");
    std::string shortLine = "2010/05/01";
    for (int i = 1; i < 41; ++i) shortLine += ",0";  // 41 items
    const std::vector<std::vector<std::string>> files = {
        {oneOff, BlankLine("2010/05/01")},
        {header},
        {header, shortLine},
        {"", BlankLine("2010/05/01")},
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = Write("bad" + std::to_string(i) + ".OWE", files[i]);
        TWeather w = SpanSet(D(5, 1), D(5, 3));
        EXPECT_EQ(MessageOf([&] { w.LoadFromFile(path); }),
                  "指定されたファイルは保存気象ファイルではありません")
            << i;
        // A refused file leaves the three records of the set in place.
        EXPECT_EQ(w.DayCount(), 3) << i;
    }
}

TEST_F(WeatherFile, MissingOrEmptyFile) {
    TWeather w = SpanSet(D(5, 1), D(5, 3));
    const std::string missing = Path("none.OWE");
    // A missing file throws with its path and keeps the set.
    EXPECT_EQ(MessageOf([&] { w.LoadFromFile(missing); }), missing + " ファイルが見つかりません");
    EXPECT_EQ(w.DayCount(), 3);

    wtest::WriteBytes(Path("empty.OWE"), "");
    // An empty file throws nothing and keeps the records, yet its name still becomes the Title.
    w.LoadFromFile(Path("empty.OWE"));
    EXPECT_EQ(w.DayCount(), 3);
    EXPECT_EQ(w.Title, "empty");
}

// A set without days would give a file of its header alone, which no load accepts:
// it is never written, and an earlier file of the title stays.
TEST_F(WeatherFile, ASetWithoutDaysIsNeverSaved) {
    const std::string path = Path("kept.OWE");
    Sample().SaveToFile(path);
    const std::string before = wtest::ReadBytes(path);
    // Neither a new set nor one whose GenerateDays was refused (start after end) has any days.
    for (TWeather empty : {TWeather(2010), [] {
                               TWeather w(2010);
                               w.SetStartDate(D(5, 3));
                               w.SetEndDate(D(5, 1));
                               try {
                                   w.GenerateDays();
                               } catch (const EWynError&) {
                               }
                               return w;
                           }()}) {
        EXPECT_EQ(MessageOf([&] { empty.SaveToFile(path); }),
                  "日が 1 日もない気象データは保存できません（" + path + "）");
        // Saving under a new name is refused too, and no file appears under that name.
        EXPECT_EQ(MessageOf([&] { empty.SaveToFile(Path("new.OWE")); }).empty(), false);
    }
    EXPECT_EQ(wtest::ReadBytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(Path("new.OWE")));
}

TEST_F(WeatherFile, DaysThatDoNotAscendFailWithTheSpanMessage) {
    const std::string path =
        Write("desc.OWE", {WeatherFileHeader, BlankLine("2010/05/03"), BlankLine("2010/05/01")});
    TWeather w(2010);
    // Descending dates give the span message of GenerateDays, and the set is left with no records.
    EXPECT_EQ(MessageOf([&] { w.LoadFromFile(path); }),
              "生成範囲の開始日が終了日より後になっています");
    EXPECT_EQ(w.DayCount(), 0);
}

TEST_F(WeatherFile, AShortOrBadLineStopsWithItsFileAndLineAndKeepsEarlierDays) {
    // BlankLine("") starts with ",0.0". Dropping those four characters and putting
    // "2010/05/01,1.5" in front keeps 52 items, with precipitation 1.5.
    const std::string good = "2010/05/01,1.5" + BlankLine("").substr(4);
    ASSERT_EQ(SplitCommaText(good).size(), 52u);
    std::vector<std::string> items = SplitCommaText(BlankLine("2010/05/02"));
    std::string shortLine;
    for (int i = 0; i < 45; ++i) shortLine += items[static_cast<std::size_t>(i)] + ",";
    const std::string path =
        Write("short.OWE", {WeatherFileHeader, good, shortLine, BlankLine("2010/05/03")});
    TWeather w(2010);
    const std::string msg = MessageOf([&] { w.LoadFromFile(path); });
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find("3 行目"), std::string::npos) << msg;
    // The set still has three records, and the day read before the failure keeps its 1.5.
    ASSERT_EQ(w.DayCount(), 3);
    EXPECT_EQ(w.GetDay(0).Precipitation, 1.5L);

    std::string bad = good;
    bad.replace(bad.find("1.5"), 3, "1x5");
    const std::string badPath =
        Write("badnum.OWE", {WeatherFileHeader, BlankLine("2010/05/01"), bad});
    TWeather v(2010);
    const std::string badMsg = MessageOf([&] { v.LoadFromFile(badPath); });
    EXPECT_NE(badMsg.find(badPath), std::string::npos) << badMsg;
    EXPECT_NE(badMsg.find("3 行目"), std::string::npos) << badMsg;
    EXPECT_NE(badMsg.find("'1x5'"), std::string::npos) << badMsg;
}

TEST_F(WeatherFile, SavingUnderATitleChecksTheTitle) {
    TWeather w = Sample();
    // A valid title is stored, and the file is written under the name that Manage gives for it.
    w.SaveAsTitle(*Manage, "夏2010");
    EXPECT_EQ(w.Title, "夏2010");
    EXPECT_TRUE(FileExists(Manage->WeatherFileName("夏2010")));
    // A title leading out of the folder and an empty title both throw; the title is kept and
    // nothing is written outside.
    EXPECT_THROW(w.SaveAsTitle(*Manage, "../outside"), EWynError);
    EXPECT_THROW(w.SaveAsTitle(*Manage, ""), EWynError);
    EXPECT_EQ(w.Title, "夏2010");
    EXPECT_FALSE(FileExists(Dir + "../outside.OWE"));
}

// ---------------------------------------------------------------------------------
// Hand-made new set

TEST(WeatherNewSet, GeneratesTheSpanInTheSeasonYearWithATimeStampTitle) {
    TWeather w(2010);
    // now is 4 March 2010 05:06:07, and the title shows it as yyyy-mm-dd(hh-mm-ss) before
    // 新規作成気象データ.
    const double now = EncodeDate(2010, 3, 4) + EncodeTime(5, 6, 7);
    w.GenerateByHand("05/01", "09/30", now);
    EXPECT_EQ(w.DayCount(), 153);
    EXPECT_EQ(w.StartDate, D(5, 1));
    EXPECT_EQ(w.EndDate, D(9, 30));
    EXPECT_EQ(w.Title, "2010-03-04(05-06-07)新規作成気象データ");
    // CreatedWeatherTitle joins the date, 作成 and the given text.
    EXPECT_EQ(CreatedWeatherTitle(EncodeDate(2010, 3, 4), "abc"), "2010-03-04作成abc");
}

TEST(WeatherNewSet, RefusesTextsThatAreNotDatesAndABackwardSpan) {
    // Month 13, a blank mask, an empty text and 30 February are each refused before anything
    // changes: the records, the start and the title stay.
    const struct {
        const char* start;
        const char* end;
    } bad[] = {{"13/01", "09/30"}, {"05/01", "  /  "}, {"", "09/30"}, {"05/01", "02/30"}};
    for (const auto& c : bad) {
        TWeather w = SpanSet(D(6, 1), D(6, 2));
        w.Title = "old";
        EXPECT_THROW(w.GenerateByHand(c.start, c.end, 0), EWynError) << c.start << " " << c.end;
        EXPECT_EQ(w.DayCount(), 2);
        EXPECT_EQ(w.StartDate, D(6, 1));
        EXPECT_EQ(w.Title, "old");
    }
    TWeather w(2010);
    // Valid texts in reverse order get as far as GenerateDays and give its span message.
    EXPECT_EQ(MessageOf([&] { w.GenerateByHand("09/30", "05/01", 0); }),
              "生成範囲の開始日が終了日より後になっています");
    EXPECT_EQ(w.DayCount(), 0);
}

// ---------------------------------------------------------------------------------
// Merging

namespace {

// A set whose day records carry their day of month as period-0 temperature and a
// dew slot, so that copied records can be recognised.
TWeather Marked(double start, double end) {
    TWeather w = SpanSet(start, end);
    for (int i = 0; i < w.DayCount(); ++i) {
        TWeatherDay d = w.GetDay(i);
        int y = 0, m = 0, day = 0;
        DecodeDate(d.Date, y, m, day);
        d.Temperature[0] = day;
        d.Wetness[3] = 2;
        d.DewOnset[0] = 19;
        w.SetDay(i, d);
    }
    return w;
}

}  // namespace

TEST(WeatherMerge, CopiesTheRangeExtendsTheSetAndMarksTheCopiedDays) {
    TWeather target = SpanSet(D(8, 1), D(8, 30));
    const TWeather source = Marked(D(8, 1), D(8, 31));
    // Copies source days 10 to 19 August (ten days) to start at 25 August. The last one lands on 3
    // September, so the end moves from 30 August to 3 September and the set grows from 30 to 34
    // records.
    target.MergeFrom(source, D(8, 25), D(8, 10), D(8, 19));
    EXPECT_EQ(target.EndDate, D(9, 3));
    ASSERT_EQ(target.DayCount(), 34);
    for (int i = 0; i < target.DayCount(); ++i) {
        const TWeatherDay d = target.GetDay(i);
        ASSERT_EQ(d.Date, D(8, 1) + i) << i;
        const bool copied = d.Date >= D(8, 25);
        EXPECT_EQ(d.Copied, copied ? 1 : 0) << i;
        if (copied) {
            // 25 August receives source day 10, so Temperature[0] is 10 plus the offset from 25
            // August.
            EXPECT_EQ(d.Temperature[0], 10 + (d.Date - D(8, 25))) << i;
            EXPECT_EQ(d.Wetness[3], 2) << i;  // nothing is recomputed
            EXPECT_EQ(d.DewOnset[0], 19) << i;
        } else {
            EXPECT_EQ(d, TWeatherDay{.Date = d.Date}) << i;
        }
    }
}

TEST(WeatherMerge, InsideTheSetNothingIsAppended) {
    TWeather target = SpanSet(D(8, 1), D(8, 30));
    const TWeather source = Marked(D(7, 1), D(7, 31));
    // 1 to 3 July land on 5 to 7 August (indexes 4 to 6), inside the existing span, so no record
    // is added and only those three are marked.
    target.MergeFrom(source, D(8, 5), D(7, 1), D(7, 3));
    EXPECT_EQ(target.DayCount(), 30);
    EXPECT_EQ(target.EndDate, D(8, 30));
    EXPECT_EQ(target.GetDay(3).Copied, 0);
    EXPECT_EQ(target.GetDay(4).Temperature[0], 1);
    EXPECT_EQ(target.GetDay(6).Temperature[0], 3);
    EXPECT_EQ(target.GetDay(6).Copied, 1);
    EXPECT_EQ(target.GetDay(7).Copied, 0);
}

TEST(WeatherMerge, RefusalsChangeNothing) {
    const TWeather source = Marked(D(8, 1), D(8, 31));
    // Each refusal is checked on a fresh target. The target start, the source start and the source
    // end bound the three ranges, and an S2 before S1 throws nothing.
    const struct {
        double t, s1, s2;
        const char* message;
    } cases[] = {
        {D(7, 31), D(8, 10), D(8, 19), "入れ替え開始日が気象の開始日より前になっています"},
        {D(8, 5), D(7, 31), D(8, 19), "コピー元のコピー開始日が開始日より前になっています"},
        {D(8, 5), D(8, 10), D(9, 1), "コピー元のコピー終了日が終了日より後になっています"},
        {D(8, 5), D(8, 19), D(8, 10), ""},  // S2 before S1: nothing to copy
    };
    for (const auto& c : cases) {
        TWeather target = Marked(D(8, 1), D(8, 30));
        const TWeather before = target;
        EXPECT_EQ(MessageOf([&] { target.MergeFrom(source, c.t, c.s1, c.s2); }), c.message);
        EXPECT_EQ(target.Days, before.Days);
        EXPECT_EQ(target.EndDate, before.EndDate);
    }
}

TEST(WeatherMerge, RefusesToReachPastTheEndOfTheYear) {
    TWeather target = SpanSet(D(12, 1), D(12, 31));
    const TWeather source = Marked(D(8, 1), D(8, 31));
    // 25 December plus ten days would reach 3 January of the next year, so the whole merge is
    // refused and no day is marked.
    EXPECT_THROW(target.MergeFrom(source, D(12, 25), D(8, 10), D(8, 19)), EWynError);
    EXPECT_EQ(target.DayCount(), 31);
    EXPECT_EQ(target.EndDate, D(12, 31));
    for (const TWeatherDay& d : target.Days) EXPECT_EQ(d.Copied, 0);
    // Up to 31 December is fine.
    target.MergeFrom(source, D(12, 22), D(8, 10), D(8, 19));
    // From 22 December the ten days end exactly on 31 December, so the count stays 31 and the last
    // day holds source day 19.
    EXPECT_EQ(target.DayCount(), 31);
    EXPECT_EQ(target.GetDay(30).Temperature[0], 19);
}

TEST(WeatherMerge, ASetMergedWithItselfReadsTheOriginalDays) {
    TWeather w = Marked(D(8, 1), D(8, 10));
    // Days 1 to 5 go to days 3 to 7, and the result holds 1 to 5 there, so the source is read as
    // it was before the copy. A copy that read days it had already overwritten would give 1, 2, 1,
    // 2, 1, 2, 1.
    w.MergeFrom(w, D(8, 3), D(8, 1), D(8, 5));
    ASSERT_EQ(w.DayCount(), 10);
    const int expected[] = {1, 2, 1, 2, 3, 4, 5, 8, 9, 10};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w.GetDay(i).Temperature[0], expected[i]) << i;
}
