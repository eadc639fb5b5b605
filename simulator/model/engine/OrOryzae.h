#pragma once
// The rice plant (hill) of one isogenic line: leaf emergence, the daily and per-period
// steps over its active leaves, the infection (penetration) model of wet runs, and its
// result files.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrLeaf.h"

class TDMOrManage;
class TEnvParams;
class TGrowParams;
class TWeather;
class TOryzae;

struct TOryzaeDay {
    double Date = 0;
    long double Variation = 0;
    std::array<long double, 8> PenetrationRate{};
    std::array<long double, 8> MaxPenetrationCoef{};
    std::array<long double, 8> PenetrationRatio{};
};

// (source population, period, amount, source leaf number, sending plant)
using TSporesEvent = std::function<void(TGerm&, int, long double, int, TOryzae&)>;

class TOryzae {
public:
    TOryzae(const TDMOrManage& manage, int days, std::uint8_t dynamicsKind,
            long double areaRatio, int index, double startDate);

    int DayIndexOf(double date) const;
    void SetDate(double date);
    TLeaf* Leaf(int index) const;
    int LeafCount() const { return static_cast<int>(Leaves.size()); }
    TOryzaeDay GetDayRecord(int index) const;

    void BuildLeaves();
    void AddRace(const std::string& raceName, std::int32_t raceValue, long double lesionCount,
                 double infectionDate, std::uint8_t infectionLeaf, long double inducedArea,
                 long double inducedLesionLength, std::int32_t inducedDays,
                 std::int32_t mutation, long double distributionSelf,
                 long double distributionOther, long double stabilizing);
    // Leaf position of a leaf as AddRace places the initial lesions.
    static int InfectionPosition(const TLeaf& leaf);

    void BeginDay();
    void ApplyControl();
    void PeriodSpores(int period, long double releaseRatio, long double dispersalFactor);
    void NotifyPeriod(int period);
    void ReceiveSpores(TGerm& germ, int period, long double amount, int sourceLeafNo,
                       long double releaseRatio, long double dispersalFactor);
    void PeriodRain(int period);
    void PeriodWetness(int period);
    void ComputePenetration();
    void EndDay();
    long double PeriodRatio(int index) const;
    void SporesFromLeaf(TGerm& germ, int period, long double amount, int sourceLeafNo);

    // "<ResultDir><Index>TOryzae.CSV", "<ResultDir>侵入率比<Index>.CSV"
    std::string PlantFileName() const;
    std::string RatioFileName() const;
    // Writes the plant and ratio files and, with dumps, every leaf and population dump.
    void WriteResults(bool dumps = true) const;

    const TDMOrManage& Manage;
    TWeather* Weather = nullptr;
    const TEnvParams* EnvParams = nullptr;
    const TGrowParams* GrowParams = nullptr;
    std::vector<TOryzaeDay> DayRecords;
    std::vector<std::unique_ptr<TLeaf>> Leaves;
    double StartDate = 0;
    double EndDate = 0;
    std::int32_t Days = 0;
    std::int32_t TopLeaf = 0;
    long double AreaRatio = 0;
    std::uint8_t DynamicsKind = 0;
    std::string LineName;
    std::int32_t LineValue = 0;
    double CurrentDate = 0;
    std::int32_t DayIndex = 0;
    std::int32_t Index = 0;
    std::string ResultDir;
    std::int32_t DryCount = 0;
    std::int32_t WetCount = 0;
    std::int32_t WetCodeSum = 0;
    std::array<long double, 8> WetTempSums{};
    std::array<long double, 8> InfectionProb{};
    std::array<long double, 8> MaxPenetrationCoef{};
    TSporesEvent OnSpores;
    bool Shortcuts = true;  // the factorised dispersal within the hill (TOrGaia::Shortcuts)

    // Leaves 0..TopLeaf that have a day record carry populations of the same races in
    // the same order, with distinct names (so = by name) and, with masks, distinct race
    // masks. Spores then go from population k to population k of every leaf, and no
    // population is founded: the shortcuts of the dispersal steps hold.
    bool UniformLeaves(bool masks) const;
    // Population k of every active leaf, for the dispersal between hills
    // (UniformLeaves(true)); their number, -1 without an active leaf.
    const TGerm* ReferenceGerm(int k) const;
    int ReferenceGermCount() const;

private:
    void PeriodSporesPlain(int period, long double releaseRatio, long double dispersalFactor);
    void AddLeaf(int number, double date, long double startAge, long double area);
    TLeaf& LeafAt(int i) {
        TLeaf& leaf = *Leaves[static_cast<std::size_t>(i)];
        leaf.SetDate(CurrentDate);
        return leaf;
    }
    int Interval = 0;
    std::vector<long double> factors_;   // working values of PeriodSpores
    std::vector<long double> distance_;
    std::vector<long double> amounts_;
    std::vector<char> active_;
    long double distanceExponent_ = 0;  // what distance_ was computed for
    long double distanceBase_ = 0;
    bool CheckUniform(bool masks) const;
    const TLeaf* FirstActiveLeaf() const;  // of leaves 0..TopLeaf at the current date
    struct TUniformCheck {
        bool Known = false;
        double Date = 0;
        int Top = 0;
        std::size_t Germs = 0;
        bool Result = false;
    };
    mutable std::array<TUniformCheck, 2> uniform_{};
};
