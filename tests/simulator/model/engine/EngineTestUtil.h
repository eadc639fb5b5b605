#pragma once
// Shared pieces of the engine tests: a temporary folder with a data module of its own
// (season year 2010, a fungus-dynamics table), and builders of small condition sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "OrDayWeather.h"
#include "OrDispersal.h"
#include "OrGaia.h"
#include "OrGerm.h"
#include "OrGermSteps.h"
#include "OrLeaf.h"
#include "OrManage.h"
#include "OrOryzae.h"
#include "WynFormat.h"
#include "WynText.h"

// The states the tests start from, set through the engine's privates: the working
// values and records of a population, a leaf's remaining area, a plant's top leaf and
// wet run, and a field that announces each population to the other hills.
struct TEngineTestAccess {
    static TGermWork& Work(TGerm& g) { return g.Working(); }
    // The spores wet for age + 1 periods.
    static void SetWet(TGerm& g, int age, long double value) {
        TGermDayState& st = g.State();
        st.WetHeld = true;
        g.store_.Column(g.column_).Wet[static_cast<std::size_t>(g.slot_)]
                                      [static_cast<std::size_t>((st.WetHead + age) & 7)] = value;
    }
    static TRaceParams& Race(TGerm& g) { return g.race_; }
    // The lesion length of an age, before the growth steps that read it.
    static void SetLesionLength(TGerm& g, int age, long double value) {
        const int v = g.calls_ - age;
        if (v < g.lengthLow_) {
            const std::size_t more = static_cast<std::size_t>(g.lengthLow_ - v);
            g.lengths_.insert(g.lengths_.begin(), more, 0.0L);
            g.rates_.insert(g.rates_.begin(), more, -1.0L);
            g.lengthLow_ = v;
        }
        g.lengths_[static_cast<std::size_t>(v - g.lengthLow_)] = value;
        g.rates_[static_cast<std::size_t>(v - g.lengthLow_)] = -1;
        g.frozen_ = g.lengthLow_;
        g.prefix_.Valid = false;
    }
    static void SetCohort(TGerm& g, int day, long double value) {
        g.cohort_.at(static_cast<std::size_t>(day)) = value;
        if (value != 0) g.firstCohort_ = std::min(g.firstCohort_, day);
        g.prefix_.Valid = false;
    }
    static void SetShape(TGerm& g, int day, std::uint8_t value) {
        g.shape_.at(static_cast<std::size_t>(day)) = value;
        g.prefix_.Valid = false;
    }
    static void SetLesions(TGerm& g, int day, long double oneMm, long double fiveMm) {
        TGerm::TRecord* r = g.Record(day);
        ASSERT_NE(r, nullptr);
        r->Lesions1mm = oneMm;
        r->Lesions5mm = fiveMm;
    }
    // The attached spores of the periods of a past day (its record and daily sum).
    static void SetAttachedCounts(TGerm& g, int day, const std::array<long double, 8>& counts) {
        TGerm::TRecord* r = g.Record(day);
        ASSERT_NE(r, nullptr);
        long double sum = 0;
        for (long double v : counts) sum += v;
        r->Attached = sum;
        if (g.keepPeriods_) {
            // the other counts of the day as they are
            const TPeriodCounts kept = g.GetPeriods(day);
            TGermToday today;
            for (std::size_t p = 0; p < 8; ++p)
                today.Periods[p] = {counts[p], kept.Produced[p], kept.Released[p],
                                    kept.Remaining[p], kept.Outside[p]};
            g.KeepPeriods(day - g.firstLeafDay_, today);
        }
    }
    // The period counts of a past day as its closing keeps them.
    static void KeepPeriods(TGerm& g, int day, const TGermToday& today) {
        g.KeepPeriods(day - g.firstLeafDay_, today);
    }
    static void SetRemainingArea(TLeaf& leaf, long double area) { leaf.remainingArea_ = area; }
    static void SetTopLeaf(TOryzae& plant, int top) { plant.topLeaf_ = top; }
    static void SetWetRun(TOryzae& plant, int count, int codeSum, std::size_t age,
                          long double tempSum) {
        plant.wetCount_ = count;
        plant.wetCodeSum_ = codeSum;
        plant.wetTempSums_.at(age) = tempSum;
    }
    static void AnnounceEachPopulation(TOrGaia& field) { field.oneByOne_ = true; }
    // Blocks of one plant where the threads allow, however small the field.
    static void SplitEveryPlant(TOrGaia& field) { field.blockWork_ = 0; }
    static int SummedDays(const TOrGaia& field) { return field.summedDays_; }
    // The period's production step of the leaf's loop, on the population alone.
    static void Sporulate(TGerm& g, int period, long double factor, long double crowding) {
        GermSteps::Sporulate(g.store_.Column(g.column_), static_cast<std::size_t>(g.slot_), period,
                             factor, crowding);
    }
};

namespace enginetest {

// Rows of the fungus-dynamics table the tests use: 0 -> 101, 1 -> 102, 2 -> 103, 3 -> 50 %,
// 4 -> 100 %.
inline const std::vector<std::string> DynamicsRows = {"code101,101", "code102,102", "code103,103",
                                                      "half,50", "full,100"};

class EngineTest : public ::testing::Test {
public:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("orengine-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        Dir = dir_.string() + "/";
        WriteTextLines(Dir + "菌動態.txt", DynamicsRows);
        TDMOrManage::Options options;
        options.SettingsPath = Dir + "kevranot.ini";
        options.ProgramDir = Dir;
        options.CurrentYear = 2010;
        Manage = std::make_unique<TDMOrManage>(options);
        for (const char* sub : {"env", "exec", "inherit", "grow", "stump", "weather", "excel"})
            std::filesystem::create_directories(dir_ / sub);
        Manage->EnvDir = Dir + "env/";
        Manage->ExecDir = Dir + "exec/";
        Manage->InheritDir = Dir + "inherit/";
        Manage->GrowDir = Dir + "grow/";
        Manage->StumpDir = Dir + "stump/";
        Manage->WeatherDir = Dir + "weather/";
        Manage->ExcelDataDir = Dir + "excel/";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Dir;
    std::unique_ptr<TDMOrManage> Manage;

private:
    std::filesystem::path dir_;
};

inline double Date(int month, int day) { return EncodeDate(2010, month, day); }

// A race's values for a line, as the rice-hill information gives them.
inline TRaceParams Race(const std::string& name, std::int32_t value, double infectionDate,
                        std::uint8_t infectionLeaf = 6, long double distributionSelf = 1.3L,
                        long double distributionOther = 0.7L) {
    TRaceParams race;
    race.Name = name;
    race.Value = value;
    race.InfectionDate = infectionDate;
    race.InfectionLeaf = infectionLeaf;
    race.DistributionSelf = distributionSelf;
    race.DistributionOther = distributionOther;
    race.Stabilizing = 1;
    return race;
}

}  // namespace enginetest
