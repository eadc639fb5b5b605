// The benchmark's data sets: case texts, the files read back through the model's own
// loaders, the same files for the same case, and a small case that runs through the
// engine with an epidemic that develops.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "BenchData.h"
#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrGrowPa.h"
#include "OrInheri.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "OrStumPa.h"
#include "OrWeath.h"
#include "WynFormat.h"
#include "WynText.h"

namespace {

constexpr int Year = 2010;

class BenchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Root = (std::filesystem::temp_directory_path() /
                (std::string("kev-bench-") + info->name() + "-" + std::to_string(::getpid())))
                   .string() +
               "/";
        std::filesystem::remove_all(Root);
    }
    void TearDown() override { std::filesystem::remove_all(Root); }

    // The data module as kevranot-cli opens it with --ini.
    std::unique_ptr<TDMOrManage> Open() const {
        TDMOrManage::Options options;
        options.SettingsPath = Root + "kevranot.ini";
        options.ProgramDir = Root;
        options.CurrentYear = Year;
        return std::make_unique<TDMOrManage>(options);
    }

    std::string Root;
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(BenchCase, ParsesLinesRacesAndDays) {
    const TBenchCase c = ParseBenchCase("16x8x120", Year);
    EXPECT_EQ(c.Lines, 16);
    EXPECT_EQ(c.Races, 8);
    EXPECT_EQ(c.Days, 120);
    EXPECT_EQ(c.Name(), "16x8x120");
    EXPECT_EQ(c.ExecTitle(), "bench-16x8x120");
    EXPECT_EQ(c.SetTitle(), "bench-16x8");
}

TEST(BenchCase, RefusesWhatCannotBeRun) {
    for (const char* text : {"33x1x10", "0x1x10", "4x0x10", "4x3x0", "4x3", "4x3x", "x3x10",
                             "4xax10", "4x3x10x2", "-4x3x10", "4x3x297"})
        EXPECT_THROW(ParseBenchCase(text, Year), std::invalid_argument) << text;
    // 11 March to 31 December is the longest run the weather set carries.
    EXPECT_EQ(ParseBenchCase("32x16x296", Year).Days, 296);
}

TEST(BenchCase, RunsEndOnThirtySeptemberUnlessTooLong) {
    EXPECT_EQ(BenchRunStart(ParseBenchCase("4x3x120", Year), Year), EncodeDate(Year, 6, 3));
    EXPECT_EQ(BenchRunStart(ParseBenchCase("32x16x153", Year), Year), EncodeDate(Year, 5, 1));
    EXPECT_EQ(BenchRunStart(ParseBenchCase("4x3x250", Year), Year), EncodeDate(Year, 3, 11));
}

TEST(BenchCase, EveryRaceInfectsSomeLineAndMasksDiffer) {
    for (const char* text : {"4x3x120", "16x8x120", "32x16x153"}) {
        const TBenchCase c = ParseBenchCase(text, Year);
        const auto cells = BenchCompatibility(c);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.Races));
        std::set<std::vector<std::string>> masks;
        for (const auto& row : cells) {
            ASSERT_EQ(row.size(), static_cast<std::size_t>(c.Lines));
            std::vector<std::string> mask;
            for (const std::string& cell : row) {
                const long double v = StrToFloat(cell);
                EXPECT_TRUE(cell == "0" || (v > 0 && v <= 1)) << cell;
                mask.push_back(cell == "0" ? "0" : "1");
            }
            EXPECT_NE(std::count(mask.begin(), mask.end(), "1"), 0) << text;
            masks.insert(mask);
        }
        EXPECT_EQ(masks.size(), cells.size()) << text;
    }
}

TEST_F(BenchFolder, FilesLoadThroughTheModelClasses) {
    const TBenchCase small = ParseBenchCase("4x3x120", Year);
    const TBenchCase full = ParseBenchCase("32x16x153", Year);
    WriteBenchFolder(Root, Year, {small, full});
    const auto manage = Open();
    // The settings file names the folders the generator wrote into.
    EXPECT_EQ(manage->ExecDir, Root + "実行/");
    EXPECT_EQ(manage->StumpDir, Root + "株情報/");
    EXPECT_GE(manage->FungusDynamicsCount(), 2);

    TWeather weather(*manage);
    weather.LoadFromFile(manage->WeatherFileName(BenchWeatherTitle));
    EXPECT_EQ(weather.StartDate, EncodeDate(Year, 3, 1));
    EXPECT_EQ(weather.EndDate, EncodeDate(Year, 12, 31));
    int wetPeriods = 0, rainPeriods = 0;
    for (const TWeatherDay& d : weather.Days)
        for (int p = 0; p < WeatherPeriodCount; ++p) {
            EXPECT_GE(d.Wind[static_cast<std::size_t>(p)], 0);
            EXPECT_LE(d.Wind[static_cast<std::size_t>(p)], 5);
            wetPeriods += d.Wetness[static_cast<std::size_t>(p)] != 0;
            rainPeriods += d.Rain[static_cast<std::size_t>(p)] != 0;
        }
    // Neither a desert nor a swamp.
    const int periods = weather.DayCount() * WeatherPeriodCount;
    EXPECT_GT(wetPeriods, periods / 5);
    EXPECT_LT(wetPeriods, periods * 4 / 5);
    EXPECT_GT(rainPeriods, 0);

    TGrowParams grow;
    grow.LoadFromFile(manage->GrowFileName(BenchGrowTitle));
    TEnvParams env(*manage);
    env.LoadFromFile(manage->EnvFileName(BenchEnvTitle));
    EXPECT_EQ(env.LeafCount, grow.LeafCount);
    EXPECT_GT(env.SprayCount, 0);

    for (const TBenchCase& c : {small, full}) {
        TExecParams exec(*manage);
        exec.LoadFromFile(manage->ExecFileName(c.ExecTitle()));
        EXPECT_EQ(exec.Days, c.Days);
        EXPECT_EQ(exec.StartDate, BenchRunStart(c, Year));
        EXPECT_EQ(exec.StumpTitle, c.SetTitle());
        // The sunshine means of the first day look nine days back into the set.
        EXPECT_GE(exec.StartDate - 9, weather.StartDate);
        EXPECT_LE(exec.StartDate + exec.Days - 1, weather.EndDate);

        TStumpParams stump(*manage);
        stump.LoadFromFile(manage->StumpFileName(exec.StumpTitle));
        ASSERT_EQ(stump.LineCount(), c.Lines);
        ASSERT_EQ(stump.RaceCount(), c.Races);
        const auto cells = BenchCompatibility(c);
        long double ratios = 0;
        std::set<std::int32_t> lineValues, raceValues;
        for (int l = 0; l < c.Lines; ++l) {
            ratios += stump.AreaRatio(l);
            lineValues.insert(stump.LineValue(l));
            EXPECT_LT(stump.DynamicsKind(l), manage->FungusDynamicsCount());
        }
        EXPECT_NEAR(static_cast<double>(ratios), 100.0, 1e-6);
        EXPECT_EQ(lineValues.size(), static_cast<std::size_t>(c.Lines));
        for (int r = 0; r < c.Races; ++r) {
            raceValues.insert(stump.RaceValue(r));
            EXPECT_GE(stump.InfectionDate(r), exec.StartDate);
            EXPECT_LE(stump.InfectionDate(r), exec.StartDate + exec.Days - 1);
            // The first leaf of the plant: it exists from the first day on.
            EXPECT_EQ(stump.InfectionLeaf(r), static_cast<int>(grow.StartLeafAge) + 1);
            for (int l = 0; l < c.Lines; ++l) {
                const bool compatible =
                    cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(l)] != "0";
                EXPECT_EQ(stump.LesionCount(l, r) > 0, compatible);
                EXPECT_EQ((stump.RaceValue(r) & stump.LineValue(l)) != 0, compatible);
            }
        }
        EXPECT_EQ(raceValues.size(), static_cast<std::size_t>(c.Races));
    }
    TStumpParams stump(*manage);
    stump.LoadFromFile(manage->StumpFileName(full.SetTitle()));
    EXPECT_EQ(stump.LineValue(31), INT_MIN);  // the 32nd line is the sign bit
}

TEST_F(BenchFolder, SameCaseSameFiles) {
    const TBenchCase c = ParseBenchCase("6x4x60", Year);
    WriteBenchFolder(Root + "a", Year, {c});
    WriteBenchFolder(Root + "b", Year, {ParseBenchCase("2x2x10", Year), c});
    for (const std::string rel :
         {"気象/bench-weather.OWE", "生育/bench-growth.OGP", "栽培/bench-cultivation.OEP",
          "遺伝系統/bench-6x4.OIH", "株情報/bench-6x4.OSP",
          "実行/bench-6x4x60.OXP/bench-6x4x60.OXP"}) {
        const std::string a = FileBytes(Root + "a/" + rel);
        EXPECT_FALSE(a.empty()) << rel;
        EXPECT_EQ(a, FileBytes(Root + "b/" + rel)) << rel;
    }
}

// A small case runs through the run driver, and the races make lesions.
TEST_F(BenchFolder, SmallCaseRunsWithAnEpidemic) {
    const TBenchCase c = ParseBenchCase("3x2x45", Year);
    WriteBenchFolder(Root, Year, {c});
    const auto manage = Open();
    TExecParams exec(*manage);
    exec.LoadFromFile(manage->ExecFileName(c.ExecTitle()));
    manage->RunSimulation(exec, omNone, 0, 0);

    const std::string folder = manage->ResultFolderName(c.ExecTitle()) + "/";
    for (int plant = 0; plant < c.Lines; ++plant)
        EXPECT_TRUE(std::filesystem::exists(folder + std::to_string(plant) + "TOryzae.CSV"))
            << plant;
    const std::vector<std::string> lines = ReadTextLines(folder + OutputNames[10] + ".CSV");
    std::string last;
    int days = 0;
    for (const std::string& line : lines)
        if (line.rfind("D,", 0) == 0) {
            last = line;
            ++days;
        }
    EXPECT_EQ(days, c.Days);
    const std::vector<std::string> items = SplitCommaText(last);
    ASSERT_GE(items.size(), 3u);
    EXPECT_GT(StrToFloat(items.back()), 0.0L) << last;
}
