// Writes the sample data set of KEVRANOT: one season (1 June to 29 September) of an
// invented station, the condition data sets of a multiline of four near-isogenic lines
// and three races, one execution data set, the fungus-dynamics table and the files to
// try the imports with. Every condition file is written by its own class; the weather
// set is the import of the sample station file plus the sample dew file, exactly as
// the weather editors (and kevranot-cli) build it.
//
//   kevranot-make-sample OUTPUT_FOLDER
//
// The weather is generated from a fixed seed, so the output is the same on every run.
#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrGrowPa.h"
#include "OrInheri.h"
#include "OrManage.h"
#include "OrStumPa.h"
#include "OrWeatImport.h"
#include "OrWeath.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int SampleYear = 2010;
constexpr int SeasonDays = 121;  // 1 June .. 29 September

// Titles of the sample data sets.
const std::string WeatherTitle = "サンプル気象";
const std::string GrowTitle = "サンプル生育";
const std::string EnvTitle = "サンプル栽培";
const std::string InheritTitle = "サンプル4系統3レース";
const std::string StumpTitle = "サンプル株";
const std::string ExecTitle = "サンプル実行";
const std::string MorvicanTitle = "サンプル地点";

// Values of the sample that the editors give no standard for (README.md explains them).
constexpr long double SampleHorizontalDiffusion = 300.0L;
constexpr long double SampleInitialLesions = 3.0L;
constexpr long double SampleInducedArea = 0.01L;

// A small linear congruential generator: the same numbers on every platform.
class TSampleRandom {
public:
    explicit TSampleRandom(std::uint32_t seed) : state_(seed) {}
    double Next()  // 0 <= x < 1
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state_;
};

double Round1(double v) { return std::round(v * 10.0) / 10.0; }

// One generated day: hourly values for hours 1..24 of the date (hour h covers the hour
// ending at h o'clock) and the dew episodes of the night that starts on the date.
struct TGenDay {
    double Date = 0;
    std::array<double, 25> Temp{}, Precip{}, Wind{}, Sun{};  // index 1..24
    struct Dew {
        double Onset = 0, Heavy = 0, End = 0;
    };
    std::vector<Dew> Dews;
};

std::vector<TGenDay> GenerateSeason() {
    TSampleRandom rnd(20100601u);
    std::vector<TGenDay> days(SeasonDays);
    const double first = EncodeDate(SampleYear, 6, 1);
    bool wetYesterday = false;
    for (int d = 0; d < SeasonDays; ++d) {
        TGenDay& day = days[static_cast<std::size_t>(d)];
        day.Date = first + d;
        // The rainy season lasts from 10 June to 20 July; August is hot and mostly dry.
        const bool rainySeason = d >= 9 && d <= 49;
        const double rainChance = rainySeason ? 0.55 : (d < 92 ? 0.22 : 0.35);
        const bool rainy = rnd.Next() < rainChance;
        const double mean = 19.5 + 7.5 * std::sin(M_PI * (d + 5) / 140.0) + rnd.Between(-1.2, 1.2) -
                            (rainy ? 1.0 : 0.0);
        const double amplitude = rainy ? rnd.Between(1.8, 3.0) : rnd.Between(3.8, 5.0);
        const double cloud = rainy ? 1.0 : rnd.Between(0.0, 0.7);
        // Rain falls in one block of hours.
        int rainStart = 0, rainLength = 0;
        double intensity = 0;
        if (rainy) {
            rainStart = static_cast<int>(rnd.Between(1, 20));
            rainLength = static_cast<int>(rnd.Between(3, 13));
            intensity = rnd.Between(0.5, rainySeason ? 4.5 : 3.0);
        }
        const double windBase = rainy ? rnd.Between(2.0, 4.5) : rnd.Between(0.6, 2.4);
        for (int h = 1; h <= 24; ++h) {
            day.Temp[static_cast<std::size_t>(h)] = Round1(
                mean + amplitude * std::cos(2.0 * M_PI * (h - 14) / 24.0) + rnd.Between(-0.3, 0.3));
            const bool raining = rainy && h >= rainStart && h < rainStart + rainLength;
            day.Precip[static_cast<std::size_t>(h)] =
                raining ? Round1(intensity * rnd.Between(0.3, 1.7)) : 0.0;
            const bool daylight = h >= 6 && h <= 18;
            day.Sun[static_cast<std::size_t>(h)] =
                daylight && !raining ? Round1(std::max(0.0, (1.0 - cloud) * rnd.Between(0.7, 1.0)))
                                     : 0.0;
            const double windFactor = (h >= 9 && h <= 17) ? 1.4 : 0.7;
            day.Wind[static_cast<std::size_t>(h)] =
                Round1(std::max(0.0, windBase * windFactor + rnd.Between(-0.4, 0.4)));
        }
        // Dew on the paddy: almost every night, longer after rain and on rainy nights;
        // heavy dew a few hours after it forms. Windy dry nights stay dry.
        const bool eveningRain = rainy && rainStart + rainLength >= 17;
        if (eveningRain || wetYesterday || rnd.Next() < 0.85) {
            TGenDay::Dew dew;
            dew.Onset =
                eveningRain ? Round1(rnd.Between(15.5, 17.5)) : Round1(rnd.Between(18.5, 21.0));
            dew.Heavy = Round1(std::fmod(dew.Onset + rnd.Between(2.0, 4.0), 24.0));
            dew.End = eveningRain || rainy ? Round1(rnd.Between(8.0, 10.0))
                                           : Round1(rnd.Between(6.5, 8.5));
            day.Dews.push_back(dew);
        }
        // A midday shower wets the leaves for a few hours more.
        if (rainy && rainStart >= 12 && rainStart <= 14) {
            TGenDay::Dew shower;
            shower.Onset = rainStart;
            shower.Heavy = rainStart + 1;
            shower.End = std::min(17, rainStart + 3);
            day.Dews.push_back(shower);
        }
        wetYesterday = rainy;
    }
    // One lost temperature reading, filled from its neighbours on import.
    days[44].Temp[8] = 999;
    return days;
}

std::string Num1(double v) { return FormatFloat("0.0", v); }

// AMeDAS-like hourly station file.
std::vector<std::string> StationLines(const std::vector<TGenDay>& days) {
    std::vector<std::string> lines = {
        "アメダス時別値 サンプル観測所（架空の地点）",
        "年月日,時,気温(℃),降水量(mm),風速(m/s),風向,日照時間(h)",
    };
    const char* const directions[] = {"北", "北東", "東", "南東", "南", "南西", "西", "北西"};
    for (const TGenDay& day : days) {
        for (int h = 1; h <= 24; ++h) {
            const auto i = static_cast<std::size_t>(h);
            lines.push_back(
                FormatDateTime("yyyy/mm/dd", day.Date) + "," + IntToStr(h) + "," +
                Num1(day.Temp[i]) + "," + Num1(day.Precip[i]) + "," + Num1(day.Wind[i]) + "," +
                directions[(h + static_cast<int>(day.Date)) % 8] + "," + Num1(day.Sun[i]));
        }
    }
    return lines;
}

std::vector<std::string> DewLines(const std::vector<TGenDay>& days) {
    std::vector<std::string> lines = {
        "結露データ サンプル観測所（架空の地点）",
        "年月日,結露1,多量1,消失1,結露2,多量2,消失2,結露3,多量3,消失3,結露4,多量4,消失4,結露5,"
        "多量5,消失5",
    };
    for (const TGenDay& day : days) {
        std::string line = FormatDateTime("yyyy/mm/dd", day.Date);
        for (std::size_t k = 0; k < 5; ++k) {
            if (k < day.Dews.size())
                line += "," + Num1(day.Dews[k].Onset) + "," + Num1(day.Dews[k].Heavy) + "," +
                        Num1(day.Dews[k].End);
            else
                line += ",0,0,0";
        }
        lines.push_back(line);
    }
    return lines;
}

// MORVICAN saved weather file of a neighbouring invented point for July and August:
// values in tenths, the period values condensed like the station import does.
std::vector<std::string> MorvicanLines(const std::vector<TGenDay>& days) {
    std::vector<std::string> lines;
    auto tenth = [](double v) { return IntToStr(static_cast<long long>(std::lround(v * 10.0))); };
    for (std::size_t d = 30; d + 1 < days.size() && d <= 91; ++d) {
        const TGenDay& day = days[d];
        const TGenDay& next = days[d + 1];
        double precip = 0, sun = 0;
        for (int h = 1; h <= 24; ++h) {
            precip += day.Precip[static_cast<std::size_t>(h)];
            sun += day.Sun[static_cast<std::size_t>(h)];
        }
        std::string line =
            FormatDateTime("yyyy/mm/dd", day.Date) + "," + tenth(precip) + "," + tenth(sun);
        const int clocks[8] = {12, 15, 18, 21, 24, 3, 6, 9};
        std::array<double, 8> temp{}, wind{}, rain{};
        for (int p = 0; p < 8; ++p) {
            const int c = clocks[p];
            const auto& src = c >= 12 ? day : next;
            double t = 0, w = 0, r = 0;
            for (int k = 0; k < 3; ++k) {
                t += src.Temp[static_cast<std::size_t>(c - k)];
                // Wind and rain of the three hours after the clock hour.
                const int after = c + k + 1;
                const TGenDay& wsrc = after > 24 ? next : src;
                const int ah = after > 24 ? after - 24 : after;
                w += wsrc.Wind[static_cast<std::size_t>(ah)];
                r += wsrc.Precip[static_cast<std::size_t>(ah)];
            }
            temp[static_cast<std::size_t>(p)] = t / 3.0 + 0.8;  // the point lies a little lower
            const double m = w / 3.0;
            wind[static_cast<std::size_t>(p)] = m <= 0.2   ? 0
                                                : m <= 1.5 ? 1
                                                : m <= 3.3 ? 2
                                                : m <= 5.4 ? 3
                                                : m <= 7.9 ? 4
                                                           : 5;
            rain[static_cast<std::size_t>(p)] = r > 0 ? 1 : 0;
        }
        for (double t : temp) line += "," + tenth(t);
        for (double w : wind) line += "," + IntToStr(static_cast<long long>(w));
        for (double r : rain) line += "," + IntToStr(static_cast<long long>(r));
        for (std::size_t k = 0; k < 3; ++k) {
            if (k < day.Dews.size())
                line += "," + tenth(day.Dews[k].Onset) + "," + tenth(day.Dews[k].Heavy) + "," +
                        tenth(day.Dews[k].End);
            else
                line += ",0,0,0";
        }
        lines.push_back(line);
    }
    return lines;
}

void WriteConditions(TDMOrManage& manage) {
    // Growth: leaf age 7.5 at the start (mid-June), eight more leaves up to the flag leaf.
    TGrowParams grow;
    grow.StartLeafAge = 7.5L;
    grow.LeafCount = 8;
    const long double intervals[15] = {4.0L, 4.5L, 5.0L, 5.0L, 5.5L, 6.0L, 6.5L, 7.0L,
                                       7.0L, 7.0L, 7.0L, 7.0L, 7.0L, 7.0L, 7.0L};
    const long double areas[15] = {12.0L, 15.0L, 18.0L, 22.0L, 26.0L, 30.0L, 32.0L, 28.0L,
                                   28.0L, 28.0L, 28.0L, 28.0L, 28.0L, 28.0L, 28.0L};
    for (int i = 0; i < 15; ++i) {
        grow.SetLeafInterval(i, intervals[i]);
        grow.SetLeafArea(i, areas[i]);
    }
    // One leaf per emergence interval from 16 degrees on; none in colder periods.
    const std::uint16_t coefficients[5] = {0, 1, 1, 1, 1};
    for (int k = 0; k < 5; ++k) grow.SetGrowthCoefficient(k, coefficients[k]);
    grow.SaveToFile(manage.GrowFileName(GrowTitle));

    // Cultivation: the editor's standard vertical coefficient; see README.md for the
    // horizontal one.
    TEnvParams env(manage);
    env.LeafCount = 8;
    env.FertilizerLevel = 1.0L;
    env.SetInfectableDays(30);
    env.SetVerticalDiffusion(3.0L);
    env.SetHorizontalDiffusion(SampleHorizontalDiffusion);
    env.UseFieldResistance = 0;
    const long double susceptibility[15] = {1.0L, 1.0L, 1.0L, 1.0L, 0.95L, 0.9L, 0.85L, 0.8L,
                                            0.8L, 0.8L, 0.8L, 0.8L, 0.8L,  0.8L, 0.8L};
    for (int i = 0; i < 15; ++i) {
        env.SetSusceptibility(i, susceptibility[i]);
        env.SetFieldResistance(i, 0.6L);
    }
    env.SprayCount = 0;
    env.SaveToFile(manage.EnvFileName(EnvTitle));

    // Lines and races: L3 resists every race; L4 resists race C only; race C infects L2
    // with a stabilizing-selection coefficient of 0.8.
    TInherit inherit;
    inherit.Lines = {{"L1-Pia", 1}, {"L2-Pii", 2}, {"L3-Pik", 4}, {"L4-Pi+", 8}};
    inherit.RaceRows = {"R-A,1,0,0,1", "R-B,0,1,0,1", "R-C,1,0.8,0,0"};
    inherit.RebuildRaceNames();
    inherit.SaveToFile(manage.InheritFileName(InheritTitle));

    // Rice hills: the four lines in equal shares; each race starts on the lines it can
    // infect; resistant pairs induce resistance.
    TStumpParams stump(manage);
    stump.InheritTitle = InheritTitle;
    for (int l = 0; l < 4; ++l) {
        stump.SetLineName(l, inherit.Lines[static_cast<std::size_t>(l)].Name);
        stump.SetAreaRatio(l, 25.0L);
        stump.SetDynamicsKind(l, 0);
    }
    const struct {
        const char* name;
        int month, day, leaf;
    } races[3] = {{"R-A", 6, 20, 10}, {"R-B", 6, 25, 10}, {"R-C", 7, 1, 11}};
    for (int r = 0; r < 3; ++r) {
        stump.AddRace();
        stump.SetRaceName(r, races[r].name);
        stump.SetInfectionDate(r, EncodeDate(SampleYear, races[r].month, races[r].day));
        stump.SetInfectionLeaf(r, static_cast<std::uint8_t>(races[r].leaf));
        for (int l = 0; l < 4; ++l) {
            const long double cell =
                inherit.CellValue(inherit.Lines[static_cast<std::size_t>(l)].Name, races[r].name);
            const bool compatible = cell > 0;
            stump.SetLesionCount(l, r, compatible ? SampleInitialLesions : 0.0L);
            stump.SetDistributionSelf(l, r, 1.3L);
            stump.SetDistributionOther(l, r, 0.7L);
            stump.SetMutation(l, r, compatible ? 0 : 5);
            stump.SetInducedArea(l, r, compatible ? 0.0L : SampleInducedArea);
            stump.SetInducedLesionLength(l, r, compatible ? 0.0L : 0.5L);
            stump.SetInducedDays(l, r, compatible ? 0 : 14);
            stump.SetStabilizing(l, r, compatible ? cell : 0.0L);
        }
    }
    stump.Title = StumpTitle;
    stump.SaveToFile(manage.StumpFileName(StumpTitle));

    TExecParams exec(manage);
    exec.StartDate = EncodeDate(SampleYear, 6, 10);
    exec.Days = 80;
    exec.WeatherTitle = WeatherTitle;
    exec.EnvTitle = EnvTitle;
    exec.GrowTitle = GrowTitle;
    exec.StumpTitle = StumpTitle;
    std::filesystem::create_directories(manage.ResultFolderName(ExecTitle));
    exec.SaveToFile(manage.ExecFileName(ExecTitle));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "使い方: kevranot-make-sample OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::string root = AddBackslash(argv[1]);
        for (const char* sub :
             {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行", "morvican", "import"})
            std::filesystem::create_directories(root + sub);

        TDMOrManage::Options options;
        options.SettingsPath = root + "no-settings.ini";  // not written: folders set below
        options.ProgramDir = root;
        options.CurrentYear = SampleYear;
        TDMOrManage manage(options);
        manage.WeatherDir = root + "気象/";
        manage.GrowDir = root + "生育/";
        manage.EnvDir = root + "栽培/";
        manage.InheritDir = root + "遺伝系統/";
        manage.StumpDir = root + "株情報/";
        manage.ExecDir = root + "実行/";
        manage.MorvicanDir = root + "morvican/";

        WriteTextLines(root + FungusDynamicsFileName,
                       {"; 菌動態: 名前,値  値 101 = 葉面積 x 葉面積比率, 102 = 混植の補正式, 103 "
                        "= 葉面積の 75%,",
                        "; それ以外の値は葉面積に対する百分率", "面積比率,101", "混植補正,102",
                        "一律75%,103", "半分50%,50"});

        const std::vector<TGenDay> season = GenerateSeason();
        const std::string station = root + "import/amedas-sample.csv";
        const std::string dewFile = root + "import/dew-sample.csv";
        WriteTextLines(station, StationLines(season));
        WriteTextLines(dewFile, DewLines(season));
        WriteTextLines(manage.MorvicanFileName(MorvicanTitle), MorvicanLines(season));

        // The weather set: station import over its whole span, then the dew file, with
        // the columns the choosers propose.
        TImportPreview preview = LoadImportPreview(station);
        const std::vector<int> c = ProposeColumns(preview, AmedasItemNames);
        std::string firstDate, lastDate, message;
        ProposeAmedasDates(preview, c[0], c[1], firstDate, lastDate);
        TWeather weather(manage);
        weather.ImportAmedas(station, firstDate, lastDate, c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1,
                             c[4] - 1, c[5] - 1, message);
        preview = LoadImportPreview(dewFile);
        const std::vector<int> dc = ProposeColumns(preview, DewItemNames);
        weather.ImportDew(dewFile, dc[0] - 1, dc[1] - 1, dc[2] - 1, dc[3] - 1, false);
        weather.SaveAsTitle(manage, WeatherTitle);

        WriteConditions(manage);
        std::cout << "sample written to " << root << " (" << message << ")\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
