#pragma once
// The simulated paddy field: one run of the epidemic. Takes the data sets of the run
// (loaded by the run driver), creates one plant per line, steps every plant through
// every day and period in a fixed order and carries the spores between the hills.
// The result tables are built from its records afterwards (OrResultTables.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrDayWeather.h"
#include "OrDispersal.h"
#include "OrEnvPa.h"
#include "OrGrowPa.h"
#include "OrOryzae.h"
#include "OrRunOptions.h"
#include "OrStumPa.h"
#include "OrWeath.h"

class TDMOrManage;
class TExecParams;
class TPlantWorkers;

// The data sets a run computes with, loaded by the run driver, and the values of the
// fungus-dynamics table (ten-thousandths, by row).
struct TFieldConditions {
    explicit TFieldConditions(const TDMOrManage& manage);

    TWeather Weather;
    TEnvParams Env;
    TGrowParams Grow;
    TStumpParams Stump;  // with its lines/races set (EnsureInherit)
    std::vector<std::int64_t> FungusDynamics;

    // The value of the row (-10000, that is -1, for a row the table lacks).
    std::int64_t DynamicsValue(int row) const;
};

class TOrGaia {
public:
    TOrGaia();
    ~TOrGaia();
    TOrGaia(const TOrGaia&) = delete;
    TOrGaia& operator=(const TOrGaia&) = delete;

    // Refuses, with a message naming the data set and the value, what the run could not
    // compute with (leaf count, intervals, areas, diffusion coefficients, infectable
    // days, unknown lines or races, missing or out-of-range weather on a simulated day).
    static void CheckConditions(const TExecParams& params, TFieldConditions& conditions);

    // The field before its first day: the checks above, the plants with their leaves and
    // the races placed on them. Raises what the data sets alone make impossible (a race
    // on a leaf no hill grows, an infection before its leaf exists) and writes nothing,
    // so that the run driver can refuse before it clears the result folder.
    void Prepare(const TExecParams* params, TFieldConditions& conditions,
                 const TRunOptions& options = {});

    // The whole simulation, ending with the per-plant, per-leaf and per-population files
    // in the folder of params->FileName (prepared first unless Prepare was called with
    // the same parameters and conditions). Raises on any error; ERunCancelled when the
    // options' cancel flag is set at the start of a day.
    void Run(const TExecParams* params, TFieldConditions& conditions,
             const TRunOptions& options = {});

    // ---- The run's records, for the result tables ----
    bool HasRun() const { return ran_; }
    TOryzae* Oryzae(int index) const;
    int OryzaeCount() const { return static_cast<int>(plants_.size()); }
    // The races of the rice-hill information, in its order (also those that took no part).
    const std::vector<std::string>& RaceNames() const { return raceNames_; }
    double StartDate() const { return startDate_; }
    int Days() const { return days_; }
    // The weather's mark of a day copied in by a merge, for day d of the run.
    std::uint8_t CopiedOn(int day) const;
    // The threads of the run (for the tables).
    TPlantWorkers& Workers();

private:
    friend struct TEngineTestAccess;  // the tests run a field announcing each population

    void BuildPlants(const TExecParams& params, TFieldConditions& conditions,
                     const TRunOptions& options);
    void Simulate(const TRunOptions& options, long double verticalDiffusion);
    bool UniformField(double date, const TLeaf*& reference) const;
    void MapMasks(const TLeaf& reference);
    void StepDay(const TDayWeather& day, const std::array<TDispersalKernel, PeriodCount>& kernels,
                 bool summed);
    void Incoming(int period, std::size_t from, std::size_t to);

    bool ran_ = false;
    // What Prepare built the plants for, until Run takes them.
    const TExecParams* preparedParams_ = nullptr;
    const TFieldConditions* preparedConditions_ = nullptr;
    double startDate_ = 0;
    int days_ = 0;
    std::vector<TDayWeather> weather_;
    std::unique_ptr<TGermStore> store_;
    std::vector<std::unique_ptr<TOryzae>> plants_;
    std::vector<std::string> raceNames_;
    std::unique_ptr<TPlantWorkers> workers_;
    int threads_ = 0;
    // What each plant sent towards the other hills, for the periods in turn (two
    // periods' worth: the one received while the next is sent), and what each plant
    // receives.
    int columns_ = 0;
    int leaves_ = 0;
    std::array<std::vector<THillSpores>, 2> sent_;
    std::vector<std::vector<long double>> incoming_;
    std::vector<std::vector<char>> fromOthers_;
    // For each column, the column that receives what other hills send of it (the first
    // of its mask), worked out for the races of maskedCount_ and maskedKey_.
    std::vector<int> maskTarget_;
    bool sharedMasks_ = false;
    int maskedCount_ = -1;
    std::uint64_t maskedKey_ = 0;
    // Days whose spores between hills were summed (for the tests).
    int summedDays_ = 0;
    // 0: every plant a block of its own where the threads allow (for the tests);
    // otherwise blocks of at least MinimumBlockWork populations.
    int blockWork_ = 1;
    // Every day as a day of hills with different races (SpreadOneByOne).
    bool oneByOne_ = false;
};

// Spores between hills announced one population after the other, in the order of the
// plants, their active leaves and populations: each reaches every other plant, where
// it goes to the population of the same race mask on every active leaf (founding it
// with 0 spores when missing). What the field does in a period when its hills do not
// all carry the same races.
void SpreadOneByOne(const std::vector<TOryzae*>& plants, int period,
                    const TDispersalKernel& kernel);
