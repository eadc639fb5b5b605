#pragma once
// The simulated paddy field: one run of the epidemic. Loads the data sets named by the
// execution conditions, creates one plant per line, steps every plant through every
// day and period in a fixed order, carries spores between the hills, and builds the
// fifteen result tables afterwards.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrOryzae.h"
#include "OrWeath.h"

class TDMOrManage;
class TEnvParams;
class TExecParams;
class TGrowParams;
class TPlantWorkers;
class TStumpParams;

// Row modes of the result tables: which groups a table has.
bool RowModeHasRaceRows(int rowMode);
bool RowModeHasLineRows(int rowMode);
bool RowModeHasFieldRow(int rowMode);

class TOrGaia {
public:
    explicit TOrGaia(const TDMOrManage& manage);
    ~TOrGaia();
    TOrGaia(const TOrGaia&) = delete;
    TOrGaia& operator=(const TOrGaia&) = delete;

    // The whole simulation, ending with the per-plant, per-leaf and per-population files
    // in the folder of params->FileName. Raises on any error.
    void Run(const TExecParams* params);

    // Loads the data sets of the run and refuses, with a message naming the data set and
    // the value, what the run could not compute with (leaf count, intervals, areas,
    // diffusion coefficients, infectable days, unknown lines or races, missing or
    // out-of-range weather on a simulated day). A data set that cannot be loaded is
    // left for Run to report.
    void CheckConditions(const TExecParams& params) const;

    TOryzae* Oryzae(int index) const;
    int OryzaeCount() const { return static_cast<int>(Plants.size()); }
    void SetPeriodWeather(int period, double date);
    void DisperseSpores(TGerm& germ, int period, long double amount, int sourceLeafNo,
                        TOryzae& sender);

    // Appends the table of the kind (1..15) with the rows of the row mode (0..6).
    void MakeResultTable(std::vector<std::string>& lines, int rowMode, int kind);

    const TDMOrManage& Manage;
    const TExecParams* ExecParams = nullptr;
    TWeather Weather;
    std::vector<std::unique_ptr<TOryzae>> Plants;
    long double ReleaseRatio = 0;
    long double DispersalFactor = 0;
    std::function<void()> OnProgress;
    // The summed and factorised dispersal steps (see SpreadSummed and
    // TOryzae::PeriodSpores). Off, every amount is computed and attached one by one, as
    // a check of the shortcuts; the results agree within rounding.
    bool Shortcuts = true;
    // Threads of the per-plant steps (0: as many as the processor has). The results do
    // not depend on it.
    int Threads = 0;

private:
    void LoadConditions(const TExecParams& params, TWeather& weather, TEnvParams& env,
                        TGrowParams& grow, TStumpParams& stump) const;
    void Validate(const TExecParams& params, TWeather& weather, const TEnvParams& env,
                  const TGrowParams& grow, TStumpParams& stump) const;
    void SimulateDays(const TExecParams& params);
    // The spores released in the period reach the other hills. SpreadSummed is the
    // shortcut for a field whose active leaves all carry the same races in the same
    // order; it gives the sums of the announcements one by one within rounding.
    void SpreadBetweenHills(int period, double date);
    bool UniformField() const;
    void SpreadSummed(int period, double date);

    std::unique_ptr<TEnvParams> env_;
    std::unique_ptr<TGrowParams> grow_;

    // Working data of the result tables.
    struct TRow {
        std::string Key;
        std::string Text;
    };
    std::vector<TRow> rows_;
    std::vector<long double> tableValues_;
    std::vector<int> tableGerms_;
    // Working values of SpreadSummed, per race.
    struct TSpreadWork {
        std::vector<long double> Own, Before, After;
        std::vector<int> Senders;
    };
    std::vector<TSpreadWork> spread_;
    std::vector<long double> distance_;
    std::vector<int> tops_;
    // The threads of the per-plant steps and of the tables, made on first use.
    TPlantWorkers& Workers();
    std::unique_ptr<TPlantWorkers> workers_;
    std::array<long double, 15> GrandSum{}, GrandLesion{}, GrandArea{};
    std::array<long double, 15> LineSum{}, LineLesion{}, LineArea{};
};
