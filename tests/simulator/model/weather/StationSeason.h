#pragma once
// A generated season of hourly station values, and the table layout of it, shared by
// the tests that write the same season in the other layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OrWeath.h"
#include "WynFormat.h"
#include "WynFunc.h"

namespace wtest {

// One hour of a generated season. Hour 1..24 of Date; a missing value is empty text.
struct THourRow {
    double Date = 0;
    int Hour = 0;
    std::string Precip, Wind, Temp, Sun;
};

inline std::string Tenths(int v) { return FormatFloat("0.0", v / 10.0L); }

// Hourly values of every day from..to, deterministic, with isolated gaps (filled
// from their neighbours), pairs of gaps (left missing) and missing precipitation.
inline std::vector<THourRow> Season(double from, double to) {
    std::vector<THourRow> rows;
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    int n = 0;
    for (double d = from; d <= to; d += 1) {
        for (int h = 1; h <= 24; ++h, ++n) {
            THourRow r;
            r.Date = d;
            r.Hour = h;
            const int base = 180 + (h >= 6 && h <= 15 ? 8 * (h - 6) : 40 - 4 * (h % 12));
            r.Temp = Tenths(base + next(30) - 15);
            r.Precip = next(6) == 0 ? Tenths(next(80)) : "0.0";
            r.Wind = Tenths(next(90));
            r.Sun = h >= 6 && h <= 18 ? Tenths(next(11)) : "0.0";
            if (n % 97 == 40) r.Temp.clear();                      // isolated
            if (n % 211 == 100 || n % 211 == 101) r.Temp.clear();  // two in a row
            if (n % 173 == 7) r.Precip.clear();
            if (n % 331 == 3) r.Wind.clear();
            if (n % 127 == 64) r.Sun.clear();
            rows.push_back(r);
        }
    }
    return rows;
}

inline std::string Or999(const std::string& v) { return v.empty() ? "999" : v; }

// The table layout: a title, the heading line, hours 1 to 24, 999 for a missing value.
inline std::vector<std::string> TableLayout(const std::vector<THourRow>& rows) {
    std::vector<std::string> lines = {"アメダス時別値 テスト地点",
                                      "年月日,時,降水量(mm),風速(m/s),気温(℃),日照時間(h)"};
    for (const THourRow& r : rows)
        lines.push_back(DateToText(r.Date) + "," + std::to_string(r.Hour) + "," + Or999(r.Precip) +
                        "," + Or999(r.Wind) + "," + Or999(r.Temp) + "," + Or999(r.Sun));
    return lines;
}

// The two sets have the same span and the same days.
inline void ExpectSameSet(const TWeather& a, const TWeather& b) {
    EXPECT_EQ(a.StartDate, b.StartDate);
    EXPECT_EQ(a.EndDate, b.EndDate);
    ASSERT_EQ(a.DayCount(), b.DayCount());
    for (int i = 0; i < a.DayCount(); ++i)
        ASSERT_EQ(a.GetDay(i), b.GetDay(i)) << "day " << DateToText(a.GetDay(i).Date);
}

}  // namespace wtest
