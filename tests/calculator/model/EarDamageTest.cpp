#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EarDamage.h"
#include "WynError.h"

namespace {

std::vector<TBlastCount> Calc(const TBlastParamTexts& t) {
    std::vector<TBlastCount> list;
    CalcBlastCounts(t, list);
    return list;
}

std::vector<int> Days(const std::vector<TBlastCount>& list) {
    std::vector<int> d;
    for (const auto& c : list) d.push_back(c.Day);
    return d;
}

}  // namespace

// Design-time texts: six points, values computed independently to six decimals.
TEST(EarDamage, DesignTimeCurve) {
    const auto list = Calc(TBlastParamTexts{});
    ASSERT_EQ(list.size(), 6u);
    const int days[] = {0, 10, 20, 30, 40, 50};
    const double rates[] = {0.0014, 1.609417, 18.785077, 44.248979, 59.654487, 66.203447};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(list[i].Day, days[i]);
        EXPECT_NEAR(static_cast<double>(list[i].Rate), rates[i], 5e-7) << "day " << days[i];
    }
    // Day 0 is a^1 times the upper limit.
    EXPECT_NEAR(static_cast<double>(list[0].Rate), 0.00002 * 70, 1e-15);
}

TEST(EarDamage, DaySequences) {
    struct Case {
        const char* max;
        const char* interval;
        std::vector<int> days;
    };
    const Case cases[] = {
        {"45", "10", {0, 10, 20, 30, 40}},
        {"0", "10", {0}},
        {"50", "25", {0, 25, 50}},
        {"abc", "", {0, 10, 20, 30, 40, 50}},  // defaults 50 and 10
        {"7", "3", {0, 3, 6}},
    };
    for (const Case& c : cases) {
        TBlastParamTexts t;
        t.DayMax = c.max;
        t.DayInterval = c.interval;
        EXPECT_EQ(Days(Calc(t)), c.days) << c.max << "/" << c.interval;
    }
    // Whole numbers are held in 16 bits: 70000 is 4464.
    TBlastParamTexts t;
    t.DayMax = "70000";
    t.DayInterval = "1000";
    EXPECT_EQ(Calc(t).back().Day, 4000);
}

// A day sequence that would never end is refused with a message and nothing is appended.
TEST(EarDamage, EndlessSequencesAreRefused) {
    struct Case {
        const char* max;
        const char* interval;
    };
    const Case cases[] = {
        {"50", "0"}, {"65535", "1"}, {"65535", "65535"}, {"65400", "600"}, {"65534", "2"}};
    for (const Case& c : cases) {
        TBlastParamTexts t;
        t.DayMax = c.max;
        t.DayInterval = c.interval;
        std::vector<TBlastCount> list(1);
        EXPECT_THROW(CalcBlastCounts(t, list), EWynError) << c.max << "/" << c.interval;
        EXPECT_EQ(list.size(), 1u);
    }
    TBlastParamTexts t;
    t.DayInterval = "0";
    try {
        std::vector<TBlastCount> list;
        CalcBlastCounts(t, list);
        FAIL();
    } catch (const EWynError& e) {
        EXPECT_NE(std::string(e.what()).find("日付間隔"), std::string::npos);
    }
    // Inside the limit: the last day 64735 (121 * 535) plus 535 is 65270.
    t.DayMax = "65000";
    t.DayInterval = "535";
    t.a = "0.5";
    EXPECT_EQ(Calc(t).size(), 122u);
}

TEST(EarDamage, ClampsAndDefaults) {
    const long double base = Calc(TBlastParamTexts{})[3].Rate;
    struct Case {
        std::string TBlastParamTexts::*field;
        const char* text;
        long double factor;
    };
    const Case cases[] = {
        {&TBlastParamTexts::z, "20", 1},  // above 15: 15
        {&TBlastParamTexts::z, "", 1},    // not a number: 15
        {&TBlastParamTexts::z, "7.5", 0.5L},   {&TBlastParamTexts::z, "0", 0},
        {&TBlastParamTexts::f, "0", 0},        {&TBlastParamTexts::h, "0", 0},
        {&TBlastParamTexts::j, "0", 0},        {&TBlastParamTexts::m, "0", 0},
        {&TBlastParamTexts::f, "0.5", 0.5L},   {&TBlastParamTexts::f, "3", 1},
        {&TBlastParamTexts::h, "x", 1},        {&TBlastParamTexts::m, "-2", 0},  // below 0: 0
        {&TBlastParamTexts::n, "3", 3},                                          // box on
        {&TBlastParamTexts::n, "0.5", 1},                                        // below 1: 1
        {&TBlastParamTexts::n, "", 9999},  // not a number: the upper bound
        {&TBlastParamTexts::n, "20000", 9999}, {&TBlastParamTexts::K, "35", 0.5L},
        {&TBlastParamTexts::K, "7a", 1},    // not a whole number: 70
        {&TBlastParamTexts::K, "70.0", 1},  // not a whole number either
    };
    for (const Case& c : cases) {
        TBlastParamTexts t;
        t.*c.field = c.text;
        const auto list = Calc(t);
        ASSERT_EQ(list.size(), 6u);
        EXPECT_NEAR(static_cast<double>(list[3].Rate), static_cast<double>(base * c.factor), 1e-9)
            << "text '" << c.text << "'";
    }
}

TEST(EarDamage, CheckBoxOffIgnoresN) {
    for (const char* n : {"3", "", "0.5", "9999"}) {
        TBlastParamTexts t;
        t.n = n;
        t.UseLowTemperature = false;
        EXPECT_EQ(ReadBlastParams(t).n, 1) << n;
        EXPECT_NEAR(static_cast<double>(Calc(t)[5].Rate), 66.203447, 5e-7);
    }
}

TEST(EarDamage, ReadsTextsAsStated) {
    TBlastParamTexts t;
    t.a = "zz";
    t.b = "";
    t.EIL = "abc";
    t.K = "70000";
    const TBlastParams p = ReadBlastParams(t);
    EXPECT_EQ(p.a, 0.00002L);
    EXPECT_EQ(p.b, 0.9L);
    EXPECT_EQ(p.EIL, 0);
    EXPECT_EQ(p.K, 4464);
    EXPECT_EQ(ReadBlastParams(TBlastParamTexts{}).EIL, 69.43L);
}

// A base of 0 is a curve of the formula: a = 0 gives 0^(b^t) = 0 on every day; b = 0
// gives a^1 on the heading day and a^0 = 1 (the upper limit) after it.
TEST(EarDamage, ZeroBasesGiveTheirCurve) {
    TBlastParamTexts t;
    t.a = "0";
    std::vector<TBlastCount> zeros;
    CalcBlastCounts(t, zeros);
    ASSERT_GT(zeros.size(), 1u);
    for (const TBlastCount& c : zeros) EXPECT_EQ(c.Rate, 0) << c.Day;
    t.a = "0.25";
    t.b = "0";
    std::vector<TBlastCount> steps;
    CalcBlastCounts(t, steps);
    ASSERT_GT(steps.size(), 2u);
    EXPECT_GT(steps[1].Rate, 0);
    EXPECT_EQ(steps[0].Rate, steps[1].Rate * 0.25L);
    for (std::size_t i = 2; i < steps.size(); ++i) EXPECT_EQ(steps[i].Rate, steps[1].Rate);
}

// Negative bases can only come from the settings file: refused.
TEST(EarDamage, NegativeBasesAreRefused) {
    struct Case {
        const char* a;
        const char* b;
        const char* label;
    };
    const Case cases[] = {{"-0.5", "0.9", "係数(a)"}, {"0.00002", "-0.9", "定数項(b)"}};
    for (const Case& c : cases) {
        TBlastParamTexts t;
        t.a = c.a;
        t.b = c.b;
        std::vector<TBlastCount> list;
        try {
            CalcBlastCounts(t, list);
            ADD_FAILURE() << c.a << " " << c.b;
        } catch (const EWynError& e) {
            EXPECT_NE(std::string(e.what()).find(c.label), std::string::npos) << e.what();
        }
        EXPECT_TRUE(list.empty());
    }
}

// A curve whose rates overflow cannot be drawn: refused instead of passing inf on.
TEST(EarDamage, OverflowingCurveIsRefused) {
    TBlastParamTexts t;
    t.a = "1e300";
    t.b = "2";
    std::vector<TBlastCount> list;
    EXPECT_THROW(CalcBlastCounts(t, list), EWynError);
    EXPECT_TRUE(list.empty());
    // a above 1 with moderate values still computes.
    t.b = "0.5";
    t.a = "2";
    const auto ok = Calc(t);
    EXPECT_NEAR(static_cast<double>(ok[0].Rate), 140.0, 1e-12);
}

TEST(EarDamage, AppendsWithoutClearing) {
    std::vector<TBlastCount> list(2);
    CalcBlastCounts(TBlastParamTexts{}, list);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[2].Day, 0);
    EXPECT_EQ(list[7].Day, 50);
}

TEST(EarDamage, GeneralPower) {
    EXPECT_EQ(GeneralPower(0, 0), 1);
    EXPECT_EQ(GeneralPower(-3, 0), 1);
    EXPECT_EQ(GeneralPower(0, 2.5L), 0);
    EXPECT_EQ(GeneralPower(2, 10), 1024);
    EXPECT_EQ(GeneralPower(-2, 3), -8);  // integral exponent: multiplication
    EXPECT_EQ(GeneralPower(2, -2), 0.25L);
    EXPECT_NEAR(static_cast<double>(GeneralPower(2, 0.5L)), std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(static_cast<double>(GeneralPower(0.9L, 50)), std::pow(0.9, 50), 1e-17);
}

// Every field that was not used as typed says so beside the result.
TEST(EarDamageWarnings, FieldsNotUsedAsTyped) {
    struct Case {
        std::string TBlastParamTexts::*field;
        const char* text;
        std::string note;
    };
    const Case cases[] = {
        {&TBlastParamTexts::K, "99999",
         "被害籾率上限値(K) の 99999 は 65535 を超えるため 34463 として計算しました"},
        {&TBlastParamTexts::DayMax, "70000",
         "最大日数 の 70000 は 65535 を超えるため 4464 として計算しました"},
        {&TBlastParamTexts::K, "7a",
         "被害籾率上限値(K) の「7a」は数値として読めないため 70 として計算しました"},
        {&TBlastParamTexts::K, "99999999999",
         "被害籾率上限値(K) の「99999999999」は数値として読めないため 70 として計算しました"},
        {&TBlastParamTexts::DayInterval, " ", "日付間隔 が空欄のため 10 として計算しました"},
        {&TBlastParamTexts::n, "", "出穂後の低温係数 が空欄のため 9999 として計算しました"},
        {&TBlastParamTexts::z, "", "病斑数 が空欄のため 15 として計算しました"},
        {&TBlastParamTexts::a, "0..1",
         "係数(a) の「0..1」は数値として読めないため 0.00002 として計算しました"},
        {&TBlastParamTexts::EIL, "", "閾値 が空欄のため 0 として計算しました"},
        {&TBlastParamTexts::m, ".",
         "薬剤散布の効果 の「.」は数値として読めないため 1 として計算しました"},
    };
    for (const Case& c : cases) {
        TBlastParamTexts t;
        t.*c.field = c.text;
        EXPECT_EQ(BlastParamNotes(t), std::vector<std::string>{c.note}) << c.text;
    }
    // Typed values, clamped ones included, are no news; n only counts with the box on.
    TBlastParamTexts t;
    t.z = "20";
    t.f = "3";
    t.K = "65535";
    EXPECT_TRUE(BlastParamNotes(t).empty());
    t.n = "";
    t.UseLowTemperature = false;
    EXPECT_TRUE(BlastParamNotes(t).empty());
    // Several fields: in the order of the window.
    t = TBlastParamTexts{};
    t.m = "";
    t.K = "";
    const std::vector<std::string> notes = BlastParamNotes(t);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].rfind("被害籾率上限値(K)", 0), 0u);
    EXPECT_EQ(notes[1].rfind("薬剤散布の効果", 0), 0u);
}

TEST(EarDamageWarnings, RatesAbove100) {
    // The design-time curve stays below 100 %: nothing to say.
    std::vector<TBlastCount> list;
    CalcBlastCounts(TBlastParamTexts{}, list);
    EXPECT_TRUE(CurveWarnings(TBlastParamTexts{}, list).empty());

    // An empty n with the box on: n = 9999 and rates beyond 600,000 %.
    TBlastParamTexts t;
    t.n = "";
    list.clear();
    CalcBlastCounts(t, list);
    const std::vector<std::string> w = CurveWarnings(t, list);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "出穂後の低温係数 が空欄のため 9999 として計算しました");
    EXPECT_EQ(w[1],
              "被害籾率が 100 % を超えています（最大 661,968.27 %）。入力値を確かめてください");

    // Exactly 100 % is still a rate.
    EXPECT_TRUE(CurveWarnings(TBlastParamTexts{}, {{0, 100}}).empty());
    EXPECT_EQ(CurveWarnings(TBlastParamTexts{}, {{0, 100.01L}}).size(), 1u);
}
