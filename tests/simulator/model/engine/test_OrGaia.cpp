// Whole runs from condition files on disk through the data module's run driver: the
// daily order of steps, spores between hills, the result files and tables, runs
// without days, and the conditions a run refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

#include "OrDayWeather.h"
#include "OrGaia.h"
#include "OrManage.h"
#include "RunTestUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

using enginetest::Date;

namespace {

class OrGaiaRun : public enginetest::RunTest {
protected:
    void Run(int mode = 0, std::uint16_t set = 0, std::uint8_t rows = 6) {
        Options.Presenter = &Presenter;
        Manage->RunSimulation(*Exec, mode, set, rows, Options);
    }
    std::string RunError() {
        try {
            Run();
        } catch (const EWynError& e) {
            return e.what();
        }
        return "";
    }
    // A data set spoiled one way: the run refuses it with a message holding every part
    // of inMessage, and the earlier results are still there.
    struct RefusedCase {
        const char* what;
        std::function<void(OrGaiaRun&)> spoil;
        std::vector<std::string> inMessage;
    };
    void ExpectRefusedBeforeAnythingIsDeleted(const std::vector<RefusedCase>& cases) {
        for (const RefusedCase& c : cases) {
            WriteAll(3);
            std::ofstream(ResultDir() + "old.CSV") << "x";
            c.spoil(*this);
            Presenter.Calls.clear();
            const std::string message = RunError();
            ASSERT_FALSE(message.empty()) << c.what;
            for (const std::string& part : c.inMessage)
                EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
            EXPECT_TRUE(std::filesystem::exists(ResultDir() + "old.CSV")) << c.what;
            EXPECT_EQ(Presenter.Calls, std::vector<std::string>{"message シミュレーション異常終了"})
                << c.what;
        }
    }
    enginetest::RecordingPresenter Presenter;
    TRunOptions Options;
};

std::vector<long double> Numbers(const std::string& line, std::size_t from) {
    const std::vector<std::string> items = SplitCommaText(line);
    std::vector<long double> out;
    for (std::size_t i = from; i < items.size(); ++i)
        if (items[i] != ":") out.push_back(StrToFloat(items[i]));
    return out;
}

void ExpectClose(long double actual, long double expected, const std::string& what) {
    const long double tol = 1e-9L * std::max(1.0L, std::fabs(expected));
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected),
                static_cast<double>(tol))
        << what;
}

}  // namespace

// The germ records of both hills, day by day, against the values worked out in
// data/dry_run_expected.py: lesion growth, sporulation from the fifth day, dispersal
// onto the own (top) leaf, release, hand-over to the other hill, drying.
TEST_F(OrGaiaRun, DryTwoHillRunMatchesTheWorkedRecords) {
    WriteAll();
    int progress = 0;
    Options.OnProgress = [&] { ++progress; };
    Run();
    EXPECT_EQ(progress, 7);
    EXPECT_EQ(Presenter.Calls, std::vector<std::string>{"message シミュレーション終了"});

    std::ifstream expected(std::string(KEV_TEST_DATA) + "/dry_run_expected.csv");
    ASSERT_TRUE(expected.good());
    std::map<int, std::vector<std::string>> dumps = {{0, Result("0-0TGerm0.CSV")},
                                                     {1, Result("1-0TGerm0.CSV")}};
    ASSERT_EQ(dumps[0].size(), 3u + 7u);
    std::string row;
    int rows = 0;
    while (std::getline(expected, row)) {
        std::vector<long double> want;
        std::stringstream ss(row);
        std::string item;
        while (std::getline(ss, item, ',')) want.push_back(std::stold(item));
        const int plant = static_cast<int>(want[0]);
        const int day = static_cast<int>(want[1]);
        // dump columns: date, length, cohort, shape, dry, established, area, 1mm, 5mm, 5 x 8
        const std::vector<long double> got =
            Numbers(dumps[plant][3 + static_cast<std::size_t>(day)], 1);
        ASSERT_EQ(got.size(), 8u + 40u);
        const std::string at = "plant " + std::to_string(plant) + " day " + std::to_string(day);
        ExpectClose(got[0], want[2], at + " length");
        ExpectClose(got[1], want[3], at + " cohort");
        ExpectClose(got[3], want[4], at + " dry");
        ExpectClose(got[5], want[5], at + " area");
        ExpectClose(got[6], want[6], at + " 1mm");
        for (std::size_t k = 0; k < 40; ++k)
            ExpectClose(got[8 + k], want[7 + k], at + " period column " + std::to_string(k));
        ++rows;
    }
    EXPECT_EQ(rows, 14);
    // the hand-over really happened: spores of hill 0 arrived on hill 1 on the sixth day
    EXPECT_GT(Numbers(dumps[1][3 + 5], 1)[8 + 32 + 3], 0);
}

TEST_F(OrGaiaRun, ResultFilesAndTheirHeaders) {
    WriteAll();
    std::ofstream(ResultDir() + "old.CSV") << "x";
    Run();
    EXPECT_FALSE(std::filesystem::exists(ResultDir() + "old.CSV"));
    EXPECT_TRUE(std::filesystem::exists(ResultDir() + "run.OXP"));
    for (const char* name : {"0TOryzae.CSV", "1TOryzae.CSV", "侵入率比0.CSV", "侵入率比1.CSV",
                             "0TLeaf0.CSV", "1TLeaf0.CSV", "0-0TGerm0.CSV", "1-0TGerm0.CSV"})
        EXPECT_TRUE(std::filesystem::exists(ResultDir() + name)) << name;
    for (int i = 1; i <= 15; ++i)
        EXPECT_TRUE(std::filesystem::exists(ResultDir() + OutputNames[static_cast<std::size_t>(i)] +
                                            ".CSV"))
            << i;

    const std::vector<std::string> plant = Result("0TOryzae.CSV");
    ASSERT_EQ(plant.size(), 3u + 7u);
    EXPECT_EQ(plant[0], "開始日,終了日,生育日数,感染最大葉,初期感染葉,イネレコード数,葉数");
    EXPECT_EQ(plant[1], "2010/07/01,2010/07/07,7,0,\"L1\",1,7,1,:");
    std::string zeros;
    for (int i = 0; i < 24; ++i) zeros += "0,";
    EXPECT_EQ(plant[3], "2010/07/01,0," + zeros + ":");  // dry run: nothing penetrates
    const std::vector<std::string> ratio = Result("侵入率比1.CSV");
    ASSERT_EQ(ratio.size(), 8u);
    EXPECT_EQ(ratio[0], "日付,侵入率比合計,(12),(15),(18),(21),(24),(3),(6),(9)");
    EXPECT_EQ(ratio[7], "2010/07/07,0,0,0,0,0,0,0,0,0,:");

    const std::vector<std::string> leaf = Result("0TLeaf0.CSV");
    ASSERT_EQ(leaf.size(), 3u + 7u);
    EXPECT_EQ(leaf[0],
              "開始葉令,葉面積,計算終了日,生育日数,50%伸長日,完全伸長日,菌70%感染日,菌80%感染日,"
              "菌100%感染日,葉レコード件数,感染菌件数,葉面積率,計算用葉面積");
    EXPECT_EQ(
        leaf[2],
        "日付,抽出度,病斑面積,病斑占有面積,残存葉面積,誘導抵抗面積,防除能力,感受性指数(病斑),"
        "感受性指数(老熟),感受性指数(気温),侵入可能葉面積,乾燥時付着分生胞子数,侵入定着した胞子数,"
        "葉令(12),(15),(18),(21),(24),(3),(6),(9),分生胞子数(12),(15),(18),(21),(24),(3),(6),(9),"
        "付着胞子数(12),(15),(18),(21),(24),(3),(6),(9),離脱胞子数(12),(15),(18),(21),(24),(3),(6),"
        "(9),"
        "残存胞子数(12),(15),(18),(21),(24),(3),(6),(9)");
    EXPECT_EQ(plant[2],
              "日付,侵入率変動係数,侵入定着率(12),(15),(18),(21),(24),(3),(6),(9),"
              "最高侵入率係数(12),(15),(18),(21),(24),(3),(6),(9),侵入率比(12),(15),(18),(21),(24),"
              "(3),(6),(9)");
    EXPECT_EQ(leaf[1],
              "5.60,10.000000,2010/07/07,7,2010/07/01,1899/12/30,1899/12/30,1899/12/30,1899/12/30,"
              "7,1,100.0,10,2010/07/01,:");
    // day 1: stage 5, lesion area 10 x 0.32177 x 0.1, remaining (10 - area / 100) / 2
    const std::vector<long double> day1 = Numbers(leaf[4], 1);
    EXPECT_EQ(day1[0], 5);
    ExpectClose(day1[1], 0.32177419354838716L, "lesion area");
    ExpectClose(day1[2], 0.32177419354838716L / 100 / 10, "lesion ratio");
    ExpectClose(day1[3], (10 - 0.32177419354838716L / 100) / 2, "remaining area");
    ExpectClose(day1[12], 5.6L + 0.0001L * 9, "leaf age at 12 o'clock of the second day");
}

// Two plants, one race, row mode 6: plant 0 race 0, plant 0 total, plant 1 race 0,
// plant 1 total, field total; each group its heading, then its days.
TEST_F(OrGaiaRun, TableOrderForTwoPlantsOneRaceRowMode6) {
    WriteAll(3);
    Run(0, 0, 6);
    const std::vector<std::string> t = Result("病斑数1mm累計.CSV");
    ASSERT_EQ(t.size(), 1u + 5u * 4u);
    EXPECT_EQ(t[0], "H,\"日付\",\"合\",\"(6)葉\",\"合計\"");
    EXPECT_EQ(t[1], "I,\"同質遺伝子系統:L1、 いもち病菌レース:R1\"");
    EXPECT_EQ(t[2], "D,2010/07/01,0,0,0");
    EXPECT_EQ(t[5], "I,\"同質遺伝子系統:L1、 いもち病菌レース:合計\"");
    EXPECT_EQ(t[9], "I,\"同質遺伝子系統:L2、 いもち病菌レース:R1\"");
    EXPECT_EQ(t[13], "I,\"同質遺伝子系統:L2、 いもち病菌レース:合計\"");
    EXPECT_EQ(t[17], "I,\"同質遺伝子系統:総合計\"");
    EXPECT_EQ(t[20], "D,2010/07/03,0,0,0");

    // Lesion-area ratio: leaf ratio per line, the field's from the summed areas.
    const std::vector<std::string> a = Result("病斑面積率.CSV");
    EXPECT_EQ(a[2], "D,2010/07/01,0,0,");                // race rows carry no total
    EXPECT_EQ(a[6], "D,2010/07/01,0,0.0001,0.0001");     // 0.1 mm2 / 100 / 10 cm2
    EXPECT_EQ(a[14], "D,2010/07/01,0,0,0");              // L2: no lesions, area 10
    EXPECT_EQ(a[18], "D,2010/07/01,0,0.00005,0.00005");  // 0.1 / 100 / 20

    // The penetration ratio always has line rows and never a field row.
    const std::vector<std::string> r = Result("侵入率比.CSV");
    EXPECT_EQ(r[0],
              "H,\"日付\",\"合\",\"(12)\",\"(15)\",\"(18)\",\"(21)\",\"(0)\",\"(3)\",\"(6)\",\"(9)"
              "\",\"合計\"");
    ASSERT_EQ(r.size(), 1u + 4u * 4u);
    EXPECT_EQ(r[2], "D,2010/07/01,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(OrGaiaRun, RowModesAndTheCopiedMark) {
    WriteAll(2);
    // mark 7/2 as copied in by a merge (the file keeps the mark)
    {
        TWeatherDay day = Weather->GetDay(1);
        day.Copied = 1;
        Weather->SetDay(1, day);
        SaveWeather();
    }
    Run(0, 0, 0);
    const std::vector<std::string> t = Result("分生胞子数.CSV");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1], "I,\"同質遺伝子系統:総合計\"");
    EXPECT_EQ(t[3], "D,2010/07/02,1,0,0");
    const std::vector<std::string> r = Result("侵入率比.CSV");  // line groups even in mode 0
    ASSERT_EQ(r.size(), 1u + 2u * 3u);
    EXPECT_EQ(r[1], "I,\"同質遺伝子系統:L1、 いもち病菌レース:合計\"");

    WriteExec(2);
    Run(0, 0, 3);
    const std::vector<std::string> a = Result("病斑面積率.CSV");
    ASSERT_EQ(a.size(), 1u + 2u * 3u);
    EXPECT_EQ(a[2], "D,2010/07/01,0,0,");
}

TEST_F(OrGaiaRun, RunWithoutDaysBuildsThePlantsAndWritesHeadersOnly) {
    WriteAll(0);
    int progress = 0;
    Options.OnProgress = [&] { ++progress; };
    Run(0, 0, 6);
    EXPECT_EQ(progress, 0);
    const std::vector<std::string> plant = Result("0TOryzae.CSV");
    ASSERT_EQ(plant.size(), 3u);
    EXPECT_EQ(plant[1], "2010/07/01,2010/06/30,0,0,\"L1\",1,0,1,:");
    EXPECT_EQ(Result("侵入率比0.CSV").size(), 1u);
    const std::vector<std::string> leaf = Result("0TLeaf0.CSV");
    ASSERT_EQ(leaf.size(), 3u);
    EXPECT_EQ(leaf[1],
              "5.60,10.000000,2010/06/30,0,1899/12/30,1899/12/30,1899/12/30,1899/12/30,1899/12/30,"
              "0,1,100.0,10,1899/12/31,:");
    const std::vector<std::string> germ = Result("0-0TGerm0.CSV");
    ASSERT_EQ(germ.size(), 3u);
    EXPECT_EQ(germ[1], "2010/07/01,R1,3,10,2010/07/01,6,0,0,0,0,0,1.3,0.7,1,0,:");
    const std::vector<std::string> t = Result("病斑数5mm累計.CSV");
    ASSERT_EQ(t.size(), 1u + 5u);  // header, 2 x (race, line) headings, field heading
    EXPECT_EQ(t[0], "H,\"日付\",\"合\",\"(6)葉\",\"合計\"");
    for (std::size_t i = 1; i < t.size(); ++i) EXPECT_EQ(t[i].substr(0, 2), "I,");
}

TEST_F(OrGaiaRun, ARaceDatedAfterTheRunTakesNoPart) {
    WriteWeather(Date(7, 1), 10, 26);
    WriteGrow();
    WriteEnv();
    WriteStump({{"R1", Date(7, 1)}, {"R2", EncodeDate(2010, 12, 30)}});  // an unset date loads so
    WriteExec(3);
    Run(0, 0, 3);
    EXPECT_TRUE(std::filesystem::exists(ResultDir() + "0-0TGerm0.CSV"));
    EXPECT_FALSE(std::filesystem::exists(ResultDir() + "0-0TGerm1.CSV"));
    EXPECT_NE(Result("0TLeaf0.CSV")[1].find(",3,1,100.0,"),
              std::string::npos);  // 3 days, 1 population
    const std::vector<std::string> t = Result("付着胞子数.CSV");
    ASSERT_EQ(t.size(), 1u + 2u * 2u * 4u);  // R2 still has its (empty) rows
    EXPECT_EQ(t[5], "I,\"同質遺伝子系統:L1、 いもち病菌レース:R2\"");
    EXPECT_EQ(t[6], "D,2010/07/01,0,0,0");
}

TEST_F(OrGaiaRun, InitialLesionsOnALeafThePlantNeverGrowsAreRefused) {
    WriteWeather(Date(7, 1), 10, 26);
    WriteGrow();
    WriteEnv();
    WriteStump({{"R1", Date(7, 1)}}, 9);
    WriteExec(3);
    const std::string message = RunError();
    EXPECT_NE(message.find("R1"), std::string::npos) << message;
    EXPECT_NE(message.find("L1"), std::string::npos) << message;
    EXPECT_NE(message.find("9"), std::string::npos) << message;
    EXPECT_EQ(Presenter.Calls.back(), "message シミュレーション異常終了");
}

TEST_F(OrGaiaRun, InfectionBeforeTheLeafExistsStopsWithTheLeafMessage) {
    WriteWeather(Date(6, 20), 20, 26);
    WriteGrow();
    WriteEnv();
    WriteStump({{"R1", Date(6, 28)}});
    WriteExec(3);
    EXPECT_EQ(RunError(),
              "2010/06/28 に菌が付着する設定になっていますがその時点では葉が生成されていません");
}

// Values the run cannot compute with are refused before the earlier results are
// deleted; the message names the data set and the value.
TEST_F(OrGaiaRun, UncomputableConditionsAreRefusedBeforeAnythingIsDeleted) {
    const std::vector<RefusedCase> cases = {
        {"no start date",
         [](OrGaiaRun& t) { t.Exec->StartDate = 0; },
         {"計算開始日が設定されていない"}},
        {"past New Year",
         [](OrGaiaRun& t) {
             t.Exec->StartDate = Date(12, 30);
             t.Exec->Days = 3;
         },
         {"12/30", "年を越えます"}},
        {"leaf count 16",
         [](OrGaiaRun& t) { t.PatchItem(t.Manage->GrowFileName("g"), 1, "16"); },
         {"生育条件", "16"}},
        {"leaf count 0",
         [](OrGaiaRun& t) { t.PatchItem(t.Manage->GrowFileName("g"), 1, "0"); },
         {"生育条件", "生育葉数"}},
        {"interval rounding to 0",
         [](OrGaiaRun& t) { t.PatchItem(t.Manage->GrowFileName("g"), 2, "0.4"); },
         {"出葉間隔", "0.4"}},
        {"infectable days 0",
         [](OrGaiaRun& t) { t.PatchItem(t.Manage->EnvFileName("e"), 2, "0"); },
         {"栽培条件", "感染可能日数"}},
        {"vertical diffusion 0",
         [](OrGaiaRun& t) { t.PatchItem(t.Manage->EnvFileName("e"), 3, "0.0"); },
         {"垂直拡散係数", "0"}},
        {"horizontal diffusion 0",
         [](OrGaiaRun& t) { t.PatchItem(t.Manage->EnvFileName("e"), 4, "0.0"); },
         {"水平拡散係数"}},
        {"missing fungus-dynamics row",
         [](OrGaiaRun& t) {
             t.WriteStump({{"R1", Date(7, 1)}}, 6, 9);
         },
         {"株情報", "L1", "計算用葉面積", "-0.1"}},
        {"missing wind mark",
         [](OrGaiaRun& t) {
             t.Weather->SetCurrentDate(Date(7, 2));
             t.Weather->SetWind(3, 999);
             t.SaveWeather();
         },
         {"気象データ", "2010/07/02", "風力", "999"}},
        {"wind class 6",
         [](OrGaiaRun& t) {
             t.Weather->SetCurrentDate(Date(7, 3));
             t.Weather->SetWind(0, 6);
             t.SaveWeather();
         },
         {"2010/07/03", "風力", "6"}},
        {"missing temperature",
         [](OrGaiaRun& t) {
             t.Weather->SetCurrentDate(Date(7, 1));
             t.Weather->SetTemperature(7, 999);
             t.SaveWeather();
         },
         {"2010/07/01", "気温", "999"}},
        {"line not in the lines set",
         [](OrGaiaRun& t) {
             t.WriteStump({{"R1", Date(7, 1)}});
             TInherit inherit;
             inherit.Lines.push_back({"L1", 1});
             inherit.RaceRows.push_back("R1,1");
             inherit.RebuildRaceNames();
             inherit.SaveToFile(t.Manage->InheritFileName("i"));
         },
         {"L2", "遺伝系統"}},
        {"race not in the lines set",
         [](OrGaiaRun& t) {
             TInherit inherit;
             inherit.Lines = {{"L1", 1}, {"L2", 2}};
             inherit.RaceRows.push_back("R9,1,1");
             inherit.RebuildRaceNames();
             inherit.SaveToFile(t.Manage->InheritFileName("i"));
         },
         {"R1", "遺伝系統"}},
    };
    ExpectRefusedBeforeAnythingIsDeleted(cases);
}

// Values no field has (they gave INF and NAN in the tables) are refused before anything
// is deleted, the message naming the data set, the item, the value and the range; the
// start leaf age and the leaf count are bounded where they are read (no integer
// overflow, no float out of an integer's range).
TEST_F(OrGaiaRun, ValuesOutsideTheirRangesAreRefusedBeforeAnythingIsDeleted) {
    const auto stump = [](OrGaiaRun& t, const std::function<void(TStumpParams&)>& change) {
        TStumpParams s(*t.Manage);
        s.LoadFromFile(t.Manage->StumpFileName("s"));
        change(s);
        s.SaveToFile(t.Manage->StumpFileName("s"));
    };
    const auto grow = [](std::size_t item, const char* value) {
        return
            [item, value](OrGaiaRun& t) { t.PatchItem(t.Manage->GrowFileName("g"), item, value); };
    };
    const auto env = [](std::vector<std::pair<std::size_t, const char*>> items) {
        return [items](OrGaiaRun& t) {
            for (const auto& [item, value] : items)
                t.PatchItem(t.Manage->EnvFileName("e"), item, value);
        };
    };
    const auto weather = [](double date, const std::function<void(TWeather&)>& change) {
        return [date, change](OrGaiaRun& t) {
            t.Weather->SetCurrentDate(date);
            change(*t.Weather);
            t.SaveWeather();
        };
    };
    const std::vector<RefusedCase> cases = {
        {"start leaf age 2147483647",
         grow(0, "2147483647"),
         {"生育条件 「g」 の計算開始葉令 2147483647 は範囲外です（0 から 100）"}},
        {"start leaf age 1e38", grow(0, "1e38"), {"計算開始葉令 1E38 は範囲外です"}},
        {"start leaf age -1", grow(0, "-1"), {"計算開始葉令 -1 は範囲外です"}},
        {"leaf count 2147483647",
         grow(1, "2147483647"),
         {"生育葉数 2147483647 は範囲外です（0 から 15）"}},
        {"interval 1e308",
         grow(2, "1e308"),
         {"生育条件 「g」 の出葉間隔(1 枚目) 1E308 は範囲外です（0 から 366）"}},
        {"leaf area 1e4932",
         grow(17, "1e4932"),
         {"葉面積(1 枚目) 1E4932 は範囲外です（0 から 10000）"}},
        {"fertilizer 1e4932",
         env({{1, "1e4932"}}),
         {"栽培条件 「e」 の施肥水準 1E4932 は範囲外です（0 から 100）"}},
        {"fertilizer -0.5", env({{1, "-0.5"}}), {"施肥水準 -0.5 は範囲外です"}},
        {"vertical diffusion 1e308",
         env({{3, "1e308"}}),
         {"垂直拡散係数 1E308 は範囲外です（0.1 から 1000）"}},
        {"vertical diffusion 1e-4000", env({{3, "1e-4000"}}), {"垂直拡散係数", "範囲外です"}},
        {"horizontal diffusion 1e308",
         env({{4, "1e308"}}),
         {"水平拡散係数 1E308 は範囲外です（0.1 から 100000）"}},
        {"horizontal diffusion -3", env({{4, "-3"}}), {"水平拡散係数 -3 は範囲外です"}},
        {"susceptibility 1e4932",
         env({{7, "1e4932"}}),
         {"葉位別感受性(1 枚目) 1E4932 は範囲外です（0 から 100）"}},
        {"field resistance in use",
         env({{6, "1"}, {42, "1e4932"}}),
         {"圃場抵抗性(1 枚目) 1E4932 は範囲外です"}},
        {"control value of a spray in effect",
         env({{5, "1"}, {32, "10"}, {37, "1000"}}),
         {"最大防除価(第 1 回) 1000 は範囲外です（0 から 100）"}},
        {"area ratio 1e308",
         [&](OrGaiaRun& t) { stump(t, [](TStumpParams& s) { s.SetAreaRatio(0, 1e308L); }); },
         {"株情報 「s」 の葉面積比率（L1） 1E308 は範囲外です（0 から 100）"}},
        {"lesions 1e4932",
         [&](OrGaiaRun& t) { stump(t, [](TStumpParams& s) { s.SetLesionCount(0, 0, 1e4932L); }); },
         {"感染数（R1、L1） 1E4932 は範囲外です（0 から 1000000）"}},
        {"self rate 1e4932",
         [&](OrGaiaRun& t) {
             stump(t, [](TStumpParams& s) { s.SetDistributionSelf(1, 0, 1e4932L); });
         },
         {"分配率(自)（R1、L2） 1E4932 は範囲外です（0 から 100）"}},
        {"other rate 1e4932",
         [&](OrGaiaRun& t) {
             stump(t, [](TStumpParams& s) { s.SetDistributionOther(0, 0, 1e4932L); });
         },
         {"分配率(他)（R1、L1） 1E4932 は範囲外です"}},
        {"induced area 1e4932",
         [&](OrGaiaRun& t) { stump(t, [](TStumpParams& s) { s.SetInducedArea(0, 0, 1e4932L); }); },
         {"誘導面積（R1、L1） 1E4932 は範囲外です（0 から 100）"}},
        {"induced length -1",
         [&](OrGaiaRun& t) {
             stump(t, [](TStumpParams& s) { s.SetInducedLesionLength(0, 0, -1); });
         },
         {"誘導病斑長径（R1、L1） -1 は範囲外です（0 から 1000）"}},
        {"stabilizing 1e4932",
         [&](OrGaiaRun& t) { stump(t, [](TStumpParams& s) { s.SetStabilizing(0, 0, 1e4932L); }); },
         {"安定化淘汰（R1、L1） 1E4932 は範囲外です（0 から 1）"}},
        {"temperature 1e308",
         weather(Date(7, 2), [](TWeather& w) { w.SetTemperature(2, 1e308L); }),
         {"気象データ 「w」 の 2010/07/02 の気温(18時) 1E308 は範囲外です（-50 から 60）"}},
        {"precipitation -1",
         weather(Date(7, 3), [](TWeather& w) { w.SetPrecipitation(-1); }),
         {"2010/07/03 の降水量 -1 は範囲外です（0 から 2000）"}},
        {"sunshine 25",
         weather(Date(7, 1), [](TWeather& w) { w.SetSunshine(25); }),
         {"2010/07/01 の日照時間 25 は範囲外です（0 から 24）"}},
    };
    ExpectRefusedBeforeAnythingIsDeleted(cases);
    // The largest values of the ranges run and give finite tables.
    WriteAll(3);
    stump(*this, [](TStumpParams& s) {
        s.SetAreaRatio(0, 100);
        s.SetLesionCount(0, 0, 1000000);
        s.SetDistributionSelf(0, 0, 100);
        s.SetDistributionOther(0, 0, 100);
        s.SetStabilizing(0, 0, 1);
    });
    env({{1, "100"}, {7, "100"}})(*this);
    EXPECT_EQ(RunError(), "");
    for (const std::string& line : Result("病斑数5mm累計.CSV"))
        EXPECT_EQ(line.find("INF"), std::string::npos) << line;
}

// The sunshine of the days before the start is read by the five-day sunshine sum of
// the first days: a missing mark there is refused as one inside the run; one on a day
// that no sum reads is not.
TEST_F(OrGaiaRun, AMissingSunshineBeforeTheStartThatTheRunReadsIsRefused) {
    for (const int missingDay : {30, 26}) {
        WriteAll(3);
        WriteWeather(Date(6, 20), 20, 26);  // the run starts on 7/1, index 11
        Weather->SetCurrentDate(Date(6, missingDay));
        Weather->SetSunshine(999);
        SaveWeather();
        std::ofstream(ResultDir() + "old.CSV") << "x";
        Presenter.Calls.clear();
        const std::string message = RunError();
        if (missingDay == 30) {
            EXPECT_NE(message.find(
                          "気象データ 「w」 の 2010/06/30 の日照時間が 999 のため計算できません"),
                      std::string::npos)
                << message;
            EXPECT_TRUE(std::filesystem::exists(ResultDir() + "old.CSV"));
        } else {
            EXPECT_EQ(message, "") << "06/26 lies before the days the sums read";
        }
    }
}

TEST_F(OrGaiaRun, AMissingConditionFileIsReportedByItsLoaderAfterClearing) {
    for (const bool lines : {false, true}) {
        WriteAll(3);
        std::ofstream(ResultDir() + "old.CSV") << "x";
        std::filesystem::remove(lines ? Manage->InheritFileName("i") : Manage->GrowFileName("g"));
        EXPECT_THROW(Run(), EWynError);
        EXPECT_FALSE(std::filesystem::exists(ResultDir() + "old.CSV")) << lines;
        EXPECT_EQ(Presenter.Calls.back(), "message シミュレーション異常終了");
    }
}

TEST_F(OrGaiaRun, PresentationByMode) {
    WriteAll(2);
    // mode 0: nothing shown whatever the selection
    Run(0, 0xFFFF, 6);
    EXPECT_EQ(Presenter.Calls, std::vector<std::string>{"message シミュレーション終了"});

    // mode 1: only the selected tables, in index order; the report is built, not shown
    Presenter.Calls.clear();
    Run(1, (1u << 0) | (1u << 10) | (1u << 4), 6);
    EXPECT_EQ(Presenter.Calls, (std::vector<std::string>{"table 侵入定着数.CSV run 2",
                                                         "table 病斑数5mm累計.CSV run 2",
                                                         "message シミュレーション終了"}));
    // mode 2: the conditions report first, then the table
    Presenter.Calls.clear();
    Run(2, (1u << 0) | (1u << 10), 6);
    ASSERT_EQ(Presenter.Calls.size(), 3u);
    EXPECT_EQ(Presenter.Calls[0].rfind("conditions シミュレーション条件 ", 0), 0u);
    EXPECT_EQ(Presenter.Calls[1], "print 病斑数5mm累計 2");
    // mode 3: copied to the spreadsheet folder; a workbook that no longer exists is not opened
    Presenter.Calls.clear();
    Manage->SetExcelBook(6, Dir + "gone.xlsx");
    Manage->SetExcelBook(7, Dir + "book.xlsx");
    std::ofstream(Dir + "book.xlsx") << "x";
    Run(3, (1u << 6) | (1u << 7), 6);
    EXPECT_TRUE(std::filesystem::exists(Manage->ExcelDataDir + "病斑面積率.CSV"));
    EXPECT_TRUE(std::filesystem::exists(Manage->ExcelDataDir + "病斑数1mm日別.CSV"));
    EXPECT_EQ(Presenter.Calls, (std::vector<std::string>{"open " + Dir + "book.xlsx",
                                                         "message シミュレーション終了"}));
    // mode 4: the graph
    Presenter.Calls.clear();
    Run(4, 1u << 15, 6);
    EXPECT_EQ(Presenter.Calls.front(), "graph 侵入率比.CSV");
}

TEST_F(OrGaiaRun, FieldWithoutExecutionConditions) {
    TOrGaia field;
    TFieldConditions conditions(*Manage);
    try {
        field.Run(nullptr, conditions);
        FAIL() << "no exception";
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "ExecParams (実行条件)オブジェクトが設定されていません");
    }
}

TEST_F(OrGaiaRun, PeriodWeatherReleaseRatioAndDispersalFactor) {
    TWeather weather(*Manage);
    weather.SetStartDate(Date(7, 1));
    weather.SetEndDate(Date(7, 1));
    weather.GenerateDays();
    weather.SetCurrentDate(Date(7, 1));
    weather.SetWind(0, 0);  // 12 o'clock, dry, no rain
    weather.SetWind(4, 4);  // 24 o'clock, heavy dew with rain
    weather.SetWetness(4, 3);
    weather.SetWind(6, 5);  // 6 o'clock, dew: capped at 1
    weather.SetWetness(6, 1);
    weather.SetWind(7, 5);  // 9 o'clock, dry
    weather.SetWind(3, 2);  // 21 o'clock, dry, rain flag only
    weather.SetRain(3, 1);
    const TDayWeather day = MakeDayWeather(weather, Date(7, 1), Date(7, 1));
    struct Case {
        int period;
        long double ratio;
        long double factor;
    };
    for (const Case& c :
         {Case{0, 0.002L, 1}, Case{4, 1, 0.84L}, Case{6, 1, 0.75L},
          Case{7, 0.6L + 0.1L * std::sqrt(5.0L) + 0.001L, 0.75L},
          Case{3, 0.001L + 0.01L * std::sqrt(2.0L) + 0.5L + 0.3L + 0.001L, 0.96L}}) {
        const std::size_t p = static_cast<std::size_t>(c.period);
        EXPECT_NEAR(static_cast<double>(day.ReleaseRatio[p]), static_cast<double>(c.ratio), 1e-15)
            << c.period;
        EXPECT_NEAR(static_cast<double>(day.DispersalFactor[p]), static_cast<double>(c.factor),
                    1e-15)
            << c.period;
    }
    // the rain period's wash-off: 0 mm, so at least 2 mm a period, 1.658 x 2^-0.73
    EXPECT_NEAR(static_cast<double>(day.WashOff[4]), 1.658 * std::pow(2.0, -0.73), 1e-15);
    EXPECT_EQ(day.WashOff[3], 0);
}

TEST_F(OrGaiaRun, AFieldWithoutPlantsGivesAnEmptyHeaderLine) {
    Lines.clear();
    WriteWeather(Date(7, 1), 10, 26);
    WriteGrow();
    WriteEnv();
    WriteStump({{"R1", Date(7, 1)}});
    WriteExec(3);
    Run(0, 0, 6);
    EXPECT_FALSE(std::filesystem::exists(ResultDir() + "0TOryzae.CSV"));
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(Result(std::string(OutputNames[static_cast<std::size_t>(i)]) + ".CSV"),
                  std::vector<std::string>{""})
            << i;
}

// Names with quotes, commas and blanks come back unchanged from every file that holds
// them: the lines/races and rice-hill sets, the execution conditions, the plant files,
// the population dumps and the I rows of all fifteen tables. One table of names serves
// as line names, race names and data-set titles.
TEST_F(OrGaiaRun, NamesComeBackUnchangedFromEveryFile) {
    const std::vector<std::string> names = {
        "\"系統1",        // a quote at the start
        "系\"統2",        // in the middle
        "系統3\"",        // at the end
        "a\"\"b",         // two in a row
        "\"系統5\"",      // quoted as a whole
        "a,b",            // a comma
        " 前後に空白 ",   // leading and trailing blanks
        "いもち\",\"病",  // a quote, a comma and a quote
    };
    const std::vector<std::string>& lineNames = names;
    const std::vector<std::string>& raceNames = names;
    Lines.clear();
    for (std::size_t l = 0; l < lineNames.size(); ++l)
        Lines.push_back({lineNames[l], 1 << l, l == 0 ? 10.0L : 0.0L});
    WriteWeather(Date(7, 1), 10, 26);
    WriteGrow();
    WriteEnv();
    std::vector<std::pair<std::string, double>> races;
    for (const std::string& r : raceNames) races.emplace_back(r, Date(7, 1));
    // Titles become file names: every name of the table a path may hold.
    const std::string stumpTitle = names[1] + names[5];
    const std::string inheritTitle = names[3] + names[6];
    WriteStump(races, 6, 4, stumpTitle, inheritTitle);
    WriteExec(3);
    Exec->StumpTitle = stumpTitle;
    Exec->SaveToFile(Manage->ExecFileName("run"));

    TExecParams exec(*Manage);
    exec.LoadFromFile(Manage->ExecFileName("run"));
    EXPECT_EQ(exec.StumpTitle, stumpTitle);
    TStumpParams stump(*Manage);
    stump.LoadFromFile(Manage->StumpFileName(stumpTitle));
    EXPECT_EQ(stump.InheritTitle, inheritTitle);
    TInherit inherit;
    inherit.LoadFromFile(Manage->InheritFileName(inheritTitle));
    ASSERT_EQ(inherit.Lines.size(), lineNames.size());
    for (std::size_t l = 0; l < lineNames.size(); ++l) {
        EXPECT_EQ(stump.LineName(static_cast<int>(l)), lineNames[l]);
        EXPECT_EQ(inherit.Lines[l].Name, lineNames[l]);
    }
    EXPECT_EQ(inherit.RaceNames, raceNames);
    for (std::size_t r = 0; r < raceNames.size(); ++r)
        EXPECT_EQ(stump.RaceName(static_cast<int>(r)), raceNames[r]);

    Exec->LoadFromFile(Manage->ExecFileName("run"));
    Run();
    for (std::size_t l = 0; l < lineNames.size(); ++l) {
        const std::vector<std::string> plant = Result(std::to_string(l) + "TOryzae.CSV");
        ASSERT_GE(plant.size(), 2u);
        EXPECT_EQ(SplitCommaText(plant[1]).at(4), lineNames[l]) << plant[1];
        for (std::size_t r = 0; r < raceNames.size(); ++r) {
            const std::vector<std::string> germ =
                Result(std::to_string(l) + "-0TGerm" + std::to_string(r) + ".CSV");
            ASSERT_GE(germ.size(), 2u);
            EXPECT_EQ(SplitCommaText(germ[1]).at(1), raceNames[r]) << germ[1];
        }
    }
    std::vector<std::string> lineRows;
    for (const std::string& line : lineNames) {
        for (const std::string& race : raceNames)
            lineRows.push_back("同質遺伝子系統:" + line + "、 いもち病菌レース:" + race);
        lineRows.push_back("同質遺伝子系統:" + line + "、 いもち病菌レース:合計");
    }
    std::vector<std::string> withField = lineRows;
    withField.push_back("同質遺伝子系統:総合計");
    for (int kind = 1; kind < static_cast<int>(OutputNames.size()); ++kind) {
        const std::string table = std::string(OutputNames[kind]) + ".CSV";
        std::vector<std::string> headings;
        for (const std::string& line : Result(table)) {
            const std::vector<std::string> items = SplitCommaText(line);
            if (!items.empty() && items[0] == "I") {
                EXPECT_EQ(items.size(), 2u) << table << ": " << line;
                headings.push_back(items.at(1));
            }
        }
        // The penetration ratio has line rows only; every other table ends with the field.
        EXPECT_EQ(headings, kind == 15 ? lineRows : withField) << table;
    }
}

// A value that is not a finite number stops the run at the end of the day it arose on,
// naming the quantity, the plant's line, the leaf, the race and the day.
TEST_F(OrGaiaRun, ANonFiniteValueStopsTheRunWhereItArose) {
    WriteAll(5);
    const auto conditions = Manage->LoadRunConditions(*Exec);
    TOrGaia gaia;
    int days = 0;
    TRunOptions options;
    options.Threads = 2;
    options.OnProgress = [&] {
        // the spores in the pool of R1 on leaf 0 of L1 become NaN at the start of 7/3
        if (++days == 3)
            TEngineTestAccess::Work(*gaia.Oryzae(0)->Leaf(0)->Germ(0)).Pool =
                std::numeric_limits<long double>::quiet_NaN();
    };
    std::string message;
    try {
        gaia.Run(Exec.get(), *conditions, options);
    } catch (const EWynError& e) {
        message = e.what();
    }
    EXPECT_EQ(message,
              "2010/07/03 の離脱分生胞子数が数値でない値 NAN になったため計算を中止しました"
              "（同質遺伝子系統 L1 の株、葉 0、菌レース R1）");
    EXPECT_EQ(days, 3);  // the next day did not begin
}
