/*
 * Holds the run's range checks. InRange compares a value and both bounds after a round trip
 * through their decimal text. CheckRange turns a miss into EValueRange with a message naming the
 * data set, the item, the value and the range. The Check*Ranges functions walk each data set the
 * run reads, building the data-set label once and an item label per value. The first value out of
 * range throws and ends the walk, so one call raises at most one message.
 */
#include "OrCondRange.h"

#include <algorithm>
#include <cmath>

#include "OrEnvPa.h"
#include "OrGrowPa.h"
#include "OrStumPa.h"
#include "OrWeath.h"
#include "WynFormat.h"

std::string RangeText(TValueRange range) {
    return FloatToStr(range.Min) + " から " + FloatToStr(range.Max);
}

namespace {

// A value as the files and the messages write it (fifteen significant digits): a value
// that is a bound in decimal is that bound, whichever binary neighbour of it was read
// (an extended 0.1 lies just below the double 0.1 of a bound).
long double InDecimal(long double value) {
    long double decimal = 0;
    // When the formatted text cannot be read back, the value is compared as it stands.
    return TryStrToFloat(FloatToStr(value), decimal) ? decimal : value;
}

}  // namespace

bool InRange(long double value, TValueRange range) {
    // A NaN is refused here, before it is ever formatted by FloatToStr.
    if (std::isnan(value)) return false;
    const long double v = InDecimal(value);
    return v >= InDecimal(range.Min) && v <= InDecimal(range.Max);
}

void CheckRange(const std::string& where, const std::string& item, long double value,
                TValueRange range) {
    if (InRange(value, range)) return;
    throw EValueRange(Format("%s の%s %s は範囲外です（%s）",
                             {where, item, FloatToStr(value), RangeText(range)}));
}

namespace {

std::string LeafItem(const char* name, int index) {
    // Leaf indices count from 0 but are shown from 1: index 0 gives "出葉間隔(1 枚目)".
    return Format("%s(%d 枚目)", {name, index + 1});
}

}  // namespace

void CheckGrowRanges(const TGrowParams& grow) {
    const std::string where = "生育条件 「" + grow.Title + "」";
    CheckRange(where, "計算開始葉令", grow.StartLeafAge, orrange::StartLeafAge);
    // The count is clamped to 0..MaxLeaves, so a negative count checks no leaf and an oversized
    // one checks only the indices the arrays hold.
    const int leaves = std::clamp(grow.LeafCount, 0, TGrowParams::MaxLeaves);
    for (int i = 0; i < leaves; ++i) {
        CheckRange(where, LeafItem("出葉間隔", i), grow.LeafInterval(i), orrange::LeafInterval);
        CheckRange(where, LeafItem("葉面積", i), grow.LeafArea(i), orrange::LeafArea);
    }
}

void CheckEnvRanges(const TEnvParams& env, int leafCount) {
    const std::string where = "栽培条件 「" + env.Title + "」";
    CheckRange(where, "施肥水準", env.FertilizerLevel, orrange::Fertilizer);
    CheckRange(where, "垂直拡散係数", env.VerticalDiffusion(), orrange::VerticalDiffusion);
    CheckRange(where, "水平拡散係数", env.HorizontalDiffusion(), orrange::HorizontalDiffusion);
    // Only the factor the run uses is checked; the array that is not chosen may hold any number.
    const char* factor = env.UseFieldResistance != 0 ? "圃場抵抗性" : "葉位別感受性";
    const int leaves = std::clamp(leafCount, 0, TEnvParams::MaxLeaves);
    for (int i = 0; i < leaves; ++i)
        CheckRange(where, LeafItem(factor, i), env.LeafPositionFactor(i), orrange::LeafFactor);
    // Entries past MaxSprays are never read, and a spray whose half-life is 0 is skipped, so its
    // maximum control value is not checked.
    const int sprays = std::min<int>(env.SprayCount, TEnvParams::MaxSprays);
    for (int s = 0; s < sprays; ++s)
        if (env.HalfLife(s) > 0)
            CheckRange(where, Format("最大防除価(第 %d 回)", {s + 1}), env.MaxControlValue(s),
                       orrange::MaxControl);
}

void CheckStumpRanges(const TStumpParams& stump) {
    const std::string where = "株情報 「" + stump.Title + "」";
    for (int l = 0; l < stump.LineCount(); ++l) {
        const std::string line = stump.LineName(l);
        CheckRange(where, "葉面積比率（" + line + "）", stump.AreaRatio(l), orrange::AreaRatio);
        for (int r = 0; r < stump.RaceCount(); ++r) {
            const std::string of = "（" + stump.RaceName(r) + "、" + line + "）";
            CheckRange(where, "感染数" + of, stump.LesionCount(l, r), orrange::Lesions);
            CheckRange(where, "分配率(自)" + of, stump.DistributionSelf(l, r),
                       orrange::Distribution);
            CheckRange(where, "分配率(他)" + of, stump.DistributionOther(l, r),
                       orrange::Distribution);
            CheckRange(where, "誘導面積" + of, stump.InducedArea(l, r), orrange::InducedArea);
            CheckRange(where, "誘導病斑長径" + of, stump.InducedLesionLength(l, r),
                       orrange::InducedLength);
            CheckRange(where, "安定化淘汰" + of, stump.Stabilizing(l, r), orrange::Stabilizing);
        }
    }
}

void CheckWeatherRanges(const TWeather& weather, double startDate, int days) {
    const std::string where = "気象データ 「" + weather.Title + "」";
    const auto dayWhere = [&](const TWeatherDay& day) {
        return where + " の " + FormatDateTime("yyyy/mm/dd", day.Date);
    };
    for (int d = 0; d < days; ++d) {
        const int index = weather.IndexOfDate(startDate + d);
        if (index < 0) continue;  // a day the set does not hold reads as 0
        const TWeatherDay day = weather.GetDay(index);
        CheckRange(dayWhere(day), "降水量", day.Precipitation, orrange::Precipitation);
        CheckRange(dayWhere(day), "日照時間", day.Sunshine, orrange::Sunshine);
        // Periods start at hour 12 and step by three, wrapping past midnight: p=0 gives 気温(12時),
        // p=4 gives 気温(0時).
        for (int p = 0; p < WeatherPeriodCount; ++p)
            CheckRange(dayWhere(day), Format("気温(%d時)", {(3 * p + 12) % 24}),
                       day.Temperature[static_cast<std::size_t>(p)], orrange::Temperature);
    }
    // The five-day sunshine sum of a simulated day with set index i >= 3 reads the days
    // i-4 .. i; those before the start are checked here (the others above).
    const int first = weather.IndexOfDate(startDate);
    if (first < 0 || days <= 0) return;
    // Only the first four simulated days can read days before the start. Trace with first=5: d=0
    // (i=5) reads k=1..4, d=1 (i=6) reads k=2..4, and d=3 (i=8) reads k=4 only.
    for (int d = 0; d < std::min(days, 4); ++d) {
        const int i = first + d;
        // A day with set index below 3 takes no five-day sum, so no earlier day is read for it.
        if (i < 3) continue;
        for (int k = std::max(i - 4, 0); k < first; ++k) {
            const TWeatherDay day = weather.GetDay(k);
            const std::string at = dayWhere(day);
            // A 999 here would otherwise fail CheckRange with the plain range message; this
            // message says that days before the start date also enter the calculation.
            if (day.Sunshine == 999)
                throw EValueRange(
                    Format("%s の日照時間が %s のため計算できません"
                           "（計算開始日より前の日の日照時間も計算に使われます）",
                           {at, FloatToStr(day.Sunshine)}));
            CheckRange(at, "日照時間", day.Sunshine, orrange::Sunshine);
        }
    }
}
