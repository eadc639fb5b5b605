// Data sets of the engine benchmark (see BenchData.h). Every file is written by its
// own model class.
#include "BenchData.h"

#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrGrowPa.h"
#include "OrInheri.h"
#include "OrManage.h"
#include "OrStumPa.h"
#include "OrWeath.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string WeatherTitle = BenchWeatherTitle;
const std::string GrowTitle = BenchGrowTitle;
const std::string EnvTitle = BenchEnvTitle;

constexpr int MaxCaseLines = TInherit::MaxMaskLines;  // the race mask has 32 bits
constexpr int MaxCaseRaces = 999;

// Leaf positions: the first leaf is position trunc(StartLeafAge) + 1 = 7; the races
// start on it, so the initial infection never falls on a leaf that has not emerged.
constexpr long double StartLeafAge = 6.5L;
constexpr int LeafCount = 10;
constexpr int FirstLeafPosition = 7;

// A small linear congruential generator: the same numbers on every platform.
class TBenchRandom {
public:
    explicit TBenchRandom(std::uint32_t seed) : state_(seed) {}
    double Next()  // 0 <= x < 1
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state_;
};

long double Round1(double v) { return static_cast<long double>(std::round(v * 10.0) / 10.0); }

// ---- Weather ----------------------------------------------------------------------

// Season covered by the weather set: 1 March to 31 December, so that a run may start
// ten days after the set does (the sunshine means look nine days back) and end as
// late as the year allows.
double SeasonFirst(int year) { return EncodeDate(year, 3, 1); }
double SeasonLast(int year) { return EncodeDate(year, 12, 31); }

// One day record per date: period temperatures around a seasonal mean with a daily
// swing (warmest at 15 o'clock), a rainy season from 10 June to 20 July, rain in one
// block of periods, wind classes 0..4, and dew on most nights (heavier and longer
// after rain). Wetness codes follow from the dew times and rain flags.
void WriteWeather(const TDMOrManage& manage, int year) {
    TWeather weather(manage);
    weather.SetStartDate(SeasonFirst(year));
    weather.SetEndDate(SeasonLast(year));
    weather.GenerateDays();
    TBenchRandom rnd(20100301u);
    const double rainyFrom = EncodeDate(year, 6, 10), rainyTo = EncodeDate(year, 7, 20);
    const double midSummer = EncodeDate(year, 8, 1);
    bool wetYesterday = false;
    constexpr int clocks[WeatherPeriodCount] = {12, 15, 18, 21, 24, 3, 6, 9};
    for (int i = 0; i < weather.DayCount(); ++i) {
        TWeatherDay day = weather.GetDay(i);
        const double date = day.Date;
        const bool rainySeason = date >= rainyFrom && date <= rainyTo;
        const bool rainy = rnd.Next() < (rainySeason ? 0.55 : 0.25);
        // 27 degrees at the start of August, about 12 at the ends of the set.
        const double mean = 27.0 - 15.0 * std::pow((date - midSummer) / 150.0, 2.0) +
                            rnd.Between(-1.5, 1.5) - (rainy ? 1.2 : 0.0);
        const double swing = rainy ? rnd.Between(1.8, 3.0) : rnd.Between(3.8, 5.2);
        int rainFrom = 0, rainPeriods = 0;
        if (rainy) {
            rainFrom = static_cast<int>(rnd.Between(0, 8));
            rainPeriods = 1 + static_cast<int>(rnd.Between(0, 4));
        }
        const int windBase = rainy ? 2 : static_cast<int>(rnd.Between(0, 2.5));
        long double precipitation = 0;
        for (int p = 0; p < WeatherPeriodCount; ++p) {
            const auto k = static_cast<std::size_t>(p);
            const int clock = clocks[p];
            day.Temperature[k] =
                Round1(mean + swing * std::cos(2.0 * std::numbers::pi * (clock - 15) / 24.0) +
                       rnd.Between(-0.4, 0.4));
            const bool raining = rainy && p >= rainFrom && p < rainFrom + rainPeriods;
            day.Rain[k] = raining ? 1 : 0;
            if (raining) precipitation += Round1(rnd.Between(1.0, rainySeason ? 12.0 : 7.0));
            const bool daytime = clock >= 9 && clock <= 18;
            int wind = windBase + (daytime ? 1 : 0) + (rnd.Next() < 0.1 ? 1 : 0) -
                       (rnd.Next() < 0.2 ? 1 : 0);
            day.Wind[k] = std::clamp(wind, 0, 4);
        }
        day.Precipitation = precipitation;
        day.Sunshine = rainy ? Round1(rnd.Between(0.0, 2.5)) : Round1(rnd.Between(3.0, 10.5));
        // Dew of the night that starts on the date; clock hours.
        const bool eveningRain = rainy && rainFrom + rainPeriods >= 3;
        if (eveningRain || wetYesterday || rnd.Next() < 0.85) {
            const double onset = eveningRain ? rnd.Between(15.5, 17.5) : rnd.Between(18.5, 21.0);
            day.DewOnset[0] = Round1(onset);
            day.DewHeavy[0] = Round1(std::fmod(onset + rnd.Between(2.0, 4.0), 24.0));
            day.DewEnd[0] = rainy ? Round1(rnd.Between(8.0, 10.0)) : Round1(rnd.Between(6.5, 8.5));
        }
        weather.SetDay(i, day);
        weather.ComputeWetness(i);
        wetYesterday = rainy;
    }
    weather.SaveAsTitle(manage, WeatherTitle);
}

// ---- Growth and cultivation ----------------------------------------------------------

void WriteGrowth(const TDMOrManage& manage) {
    TGrowParams grow;
    grow.StartLeafAge = StartLeafAge;
    grow.LeafCount = LeafCount;
    const long double intervals[TGrowParams::MaxLeaves] = {
        4.0L, 4.0L, 4.5L, 5.0L, 5.0L, 5.5L, 6.0L, 6.5L, 7.0L, 7.5L, 8.0L, 8.0L, 8.0L, 8.0L, 8.0L};
    const long double areas[TGrowParams::MaxLeaves] = {10.0L, 12.0L, 15.0L, 18.0L, 22.0L,
                                                       26.0L, 30.0L, 32.0L, 34.0L, 30.0L,
                                                       28.0L, 28.0L, 28.0L, 28.0L, 28.0L};
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i) {
        grow.SetLeafInterval(i, intervals[i]);
        grow.SetLeafArea(i, areas[i]);
    }
    // No growth below 16 degrees, one leaf per interval above.
    const std::uint16_t coefficients[TGrowParams::CoefficientCount] = {0, 1, 1, 1, 1};
    for (int k = 0; k < TGrowParams::CoefficientCount; ++k)
        grow.SetGrowthCoefficient(k, coefficients[k]);
    grow.SaveToFile(manage.GrowFileName(GrowTitle));
}

// Two sprays, dated in the season year, so that the fungicide step has work to do in
// every case that lasts into July.
void WriteCultivation(const TDMOrManage& manage, int year) {
    TEnvParams env(manage);
    env.LeafCount = LeafCount;
    env.FertilizerLevel = 1.2L;
    env.SetInfectableDays(30);
    env.SetVerticalDiffusion(3.0L);
    env.SetHorizontalDiffusion(300.0L);
    env.UseFieldResistance = 0;
    for (int i = 0; i < TEnvParams::MaxLeaves; ++i) {
        env.SetSusceptibility(
            i, i < 4 ? 1.0L : std::max(0.7L, 1.0L - 0.05L * static_cast<long double>(i - 3)));
        env.SetFieldResistance(i, 0.6L);
    }
    env.SprayCount = 2;
    const double sprays[2] = {EncodeDate(year, 7, 10), EncodeDate(year, 8, 5)};
    for (int s = 0; s < 2; ++s) {
        env.SetSprayDate(s, sprays[s]);
        env.SetAdhesionDate(s, sprays[s]);
        env.SetHalfLife(s, 10);
        env.SetMaxControlValue(s, 60);
    }
    env.SaveToFile(manage.EnvFileName(EnvTitle));
}

// ---- Lines, races, rice hills and execution -------------------------------------------

// Which races infect which lines: each race is compatible with about 40 % of the lines
// (at least one), no two races share a mask, and a compatible cell is 1 or a
// stabilizing-selection coefficient below 1.
}  // namespace

std::vector<std::vector<std::string>> BenchCompatibility(const TBenchCase& c) {
    TBenchRandom rnd(static_cast<std::uint32_t>(1000003u * static_cast<std::uint32_t>(c.Lines) +
                                                7919u * static_cast<std::uint32_t>(c.Races)));
    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(c.Races));
    std::set<std::vector<bool>> masks;
    for (int r = 0; r < c.Races; ++r) {
        std::vector<bool> mask;
        for (int attempt = 0;; ++attempt) {
            mask.assign(static_cast<std::size_t>(c.Lines), false);
            for (int l = 0; l < c.Lines; ++l) mask[static_cast<std::size_t>(l)] = rnd.Next() < 0.4;
            mask[static_cast<std::size_t>((r + attempt) % c.Lines)] = true;
            // With few lines the distinct masks run out; then masks repeat.
            if (masks.insert(mask).second || attempt > 50) break;
        }
        for (int l = 0; l < c.Lines; ++l) {
            std::string cell = "0";
            if (mask[static_cast<std::size_t>(l)])
                cell = rnd.Next() < 0.3 ? FormatFloat("0.0", rnd.Between(0.6, 0.95)) : "1";
            cells[static_cast<std::size_t>(r)].push_back(cell);
        }
    }
    return cells;
}

namespace {

std::string LineName(int l) {
    return "L" + std::string(l + 1 < 10 ? "0" : "") + std::to_string(l + 1);
}
std::string RaceName(int r) {
    return "R" + std::string(r + 1 < 10 ? "0" : "") + std::to_string(r + 1);
}

}  // namespace

double BenchRunStart(const TBenchCase& c, int year) {
    const double earliest = SeasonFirst(year) + 10;
    return std::max(earliest, EncodeDate(year, 10, 1) - c.Days);
}

namespace {

void WriteCase(TDMOrManage& manage, const TBenchCase& c, int year) {
    const auto cells = BenchCompatibility(c);
    TInherit inherit;
    for (int l = 0; l < c.Lines; ++l)
        inherit.Lines.push_back(
            {LineName(l), static_cast<std::int32_t>(static_cast<std::uint32_t>(1) << l)});
    for (int r = 0; r < c.Races; ++r) {
        std::vector<std::string> row = {RaceName(r)};
        row.insert(row.end(), cells[static_cast<std::size_t>(r)].begin(),
                   cells[static_cast<std::size_t>(r)].end());
        inherit.RaceRows.push_back(JoinCommaText(row));
    }
    inherit.RebuildRaceNames();
    inherit.SaveToFile(manage.InheritFileName(c.SetTitle()));

    const double start = BenchRunStart(c, year);
    TStumpParams stump(manage);
    stump.Title = c.SetTitle();
    stump.InheritTitle = c.SetTitle();
    for (int l = 0; l < c.Lines; ++l) {
        stump.SetLineName(l, LineName(l));
        stump.SetAreaRatio(l, 100.0L / static_cast<long double>(c.Lines));
        stump.SetDynamicsKind(l, static_cast<std::uint8_t>(l % 2));
    }
    for (int r = 0; r < c.Races; ++r) {
        stump.AddRace();
        stump.SetRaceName(r, RaceName(r));
        // Races arrive over the first four weeks, inside the run.
        const int offset = std::min(3 + (r * 5) % 26, std::max(0, c.Days - 1));
        stump.SetInfectionDate(r, start + offset);
        stump.SetInfectionLeaf(r, static_cast<std::uint8_t>(FirstLeafPosition));
        for (int l = 0; l < c.Lines; ++l) {
            const std::string& cell =
                cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(l)];
            const bool compatible = cell != "0";
            stump.SetLesionCount(l, r, compatible ? 3.0L : 0.0L);
            stump.SetDistributionSelf(l, r, 1.3L);
            stump.SetDistributionOther(l, r, 0.7L);
            stump.SetMutation(l, r, compatible ? 0 : 5);
            stump.SetInducedArea(l, r, compatible ? 0.0L : 0.01L);
            stump.SetInducedLesionLength(l, r, compatible ? 0.0L : 0.5L);
            stump.SetInducedDays(l, r, compatible ? 0 : 14);
            stump.SetStabilizing(l, r,
                                 compatible ? inherit.CellValue(LineName(l), RaceName(r)) : 0.0L);
        }
    }
    stump.SaveToFile(manage.StumpFileName(c.SetTitle()));

    TExecParams exec(manage);
    exec.StartDate = start;
    exec.Days = c.Days;
    exec.WeatherTitle = WeatherTitle;
    exec.EnvTitle = EnvTitle;
    exec.GrowTitle = GrowTitle;
    exec.StumpTitle = c.SetTitle();
    std::filesystem::create_directories(manage.ResultFolderName(c.ExecTitle()));
    exec.SaveToFile(manage.ExecFileName(c.ExecTitle()));
}

bool ParsePositive(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    return out > 0;
}

}  // namespace

std::string TBenchCase::Name() const {
    return std::to_string(Lines) + "x" + std::to_string(Races) + "x" + std::to_string(Days);
}
std::string TBenchCase::ExecTitle() const { return "bench-" + Name(); }
std::string TBenchCase::SetTitle() const {
    return "bench-" + std::to_string(Lines) + "x" + std::to_string(Races);
}

TBenchCase ParseBenchCase(const std::string& text, int year) {
    TBenchCase c;
    const auto x1 = text.find('x');
    const auto x2 = x1 == std::string::npos ? std::string::npos : text.find('x', x1 + 1);
    if (x2 == std::string::npos || !ParsePositive(text.substr(0, x1), c.Lines) ||
        !ParsePositive(text.substr(x1 + 1, x2 - x1 - 1), c.Races) ||
        !ParsePositive(text.substr(x2 + 1), c.Days))
        throw std::invalid_argument("a case is LINESxRACESxDAYS, for example 16x8x120: " + text);
    if (c.Lines > MaxCaseLines) throw std::invalid_argument("at most 32 lines: " + text);
    if (c.Races > MaxCaseRaces) throw std::invalid_argument("at most 999 races: " + text);
    const double start = SeasonFirst(year) + 10;
    if (start + c.Days - 1 > SeasonLast(year))
        throw std::invalid_argument("at most " +
                                    std::to_string(static_cast<int>(SeasonLast(year) - start + 1)) +
                                    " days in one season: " + text);
    return c;
}

void WriteBenchFolder(const std::string& folder, int year, const std::vector<TBenchCase>& cases) {
    const std::string root =
        AddBackslash(std::filesystem::absolute(folder).lexically_normal().string());
    const char* const folders[] = {"気象",   "生育", "栽培",    "遺伝系統",
                                   "株情報", "実行", "morvican"};
    for (const char* sub : folders) std::filesystem::create_directories(root + sub);

    TDMOrManage::Options options;
    options.SettingsPath = root + "kevranot.ini";
    options.ProgramDir = root;
    options.CurrentYear = year;
    // The fungus-dynamics table is read when the data module is created.
    WriteTextLines(
        root + FungusDynamicsFileName,
        {"; 菌動態: 名前,値  値 101 = 葉面積 x 葉面積比率, 102 = 混植の補正式, 103 = 葉面積の 75%,",
         "; それ以外の値は葉面積に対する百分率", "面積比率,101", "混植補正,102", "一律75%,103",
         "半分50%,50"});
    TDMOrManage manage(options);
    manage.WeatherDir = root + "気象/";
    manage.GrowDir = root + "生育/";
    manage.EnvDir = root + "栽培/";
    manage.InheritDir = root + "遺伝系統/";
    manage.StumpDir = root + "株情報/";
    manage.ExecDir = root + "実行/";
    manage.MorvicanDir = root + "morvican/";
    manage.WriteSettings();

    WriteWeather(manage, year);
    WriteGrowth(manage);
    WriteCultivation(manage, year);
    for (const TBenchCase& c : cases) WriteCase(manage, c, year);
}
