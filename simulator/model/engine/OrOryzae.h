#pragma once
// The rice plant (hill) of one isogenic line: leaf emergence, the daily and per-period
// steps over its active leaves, the infection (penetration) model of wet runs, and its
// result files. Every step is given the day's weather (TDayWeather) and, for the
// spores, the period's dispersal kernel.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrLeaf.h"

class TDispersalKernel;
class TEnvParams;
class TGrowParams;
struct TDayWeather;

struct TOryzaeDay {
    double Date = 0;
    long double Variation = 0;
    std::array<long double, PeriodCount> PenetrationRate{};
    std::array<long double, PeriodCount> MaxPenetrationCoef{};
    std::array<long double, PeriodCount> PenetrationRatio{};
};

// What the leaves of a hill send towards the other hills in one period, by the
// dispersal law (OrDispersal.h): for column k and leaf number j, the sum over the
// sending leaves i of Source(released) x Distance(|j - i|) (Sum[k * Leaves + j]), and
// the number of leaves that sent (Senders[k]).
struct THillSpores {
    int Columns = 0;
    int Leaves = 0;
    std::vector<long double> Sum;
    std::vector<int> Senders;
    void Clear(int columns, int leaves);
};

class TOryzae {
public:
    // A plant of a field, its leaves in the field's store.
    TOryzae(TGermStore& store, int days, std::uint8_t dynamicsKind, std::int64_t dynamicsValue,
            long double areaRatio, int index, double startDate);
    // A plant of its own (its own store).
    TOryzae(int days, std::uint8_t dynamicsKind, std::int64_t dynamicsValue, long double areaRatio,
            int index, double startDate);
    TOryzae(const TOryzae&) = delete;
    TOryzae& operator=(const TOryzae&) = delete;

    // ---- Set up before BuildLeaves ----
    void SetConditions(const TEnvParams* env, const TGrowParams* grow);
    void SetLine(const std::string& name, std::int32_t value);
    void SetResultDir(const std::string& dir) { resultDir_ = dir; }
    // Whether the leaves and populations keep what only the dumps show.
    void SetKeepPeriods(bool keep) { keepPeriods_ = keep; }
    // The slots of the leaves in the store: from `first` on, one per leaf number
    // (LeafPositions of them); without, each leaf adds its slot.
    void SetSlots(int first) { firstSlot_ = first; }

    int DayIndexOf(double date) const;
    // The plant's, its leaves' and their populations' day.
    void SetDate(double date);
    TLeaf* Leaf(int index) const;
    int LeafCount() const { return static_cast<int>(leaves_.size()); }
    TOryzaeDay GetDayRecord(int index) const;

    // Leaf emergence over the days of the run (day d at index d).
    void BuildLeaves(const std::vector<TDayWeather>& days);
    // The race on every leaf, its initial lesions on the leaf of its infection leaf
    // position.
    void AddRace(const TRaceParams& race, long double lesionCount);
    // Leaf position of a leaf as AddRace places the initial lesions.
    static int InfectionPosition(const TLeaf& leaf);

    // The youngest leaf half elongated by the date (0 when none is).
    int TopLeafOn(double date) const;
    // The active leaves on the date (leaves 0..TopLeafOn(date) with a day record) carry
    // populations of the same races (distinct names and, with `masks`, the same masks) in
    // the same order: spores then go from population k of one leaf to population k of
    // another, and no population is founded.
    bool UniformOn(double date, bool masks) const;
    // The first active leaf on the date, nullptr when none is.
    const TLeaf* FirstActiveLeafOn(double date) const;

    void BeginDay(const TDayWeather& day);
    void ApplyControl();
    // Sporulation, the spores within the hill, release. `uniform`: the caller knows
    // UniformOn(date, false) to hold.
    void PeriodSpores(const TDayWeather& day, int period, const TDispersalKernel& kernel,
                      bool uniform = false);
    // What the released spores bring to the other hills (after PeriodSpores).
    void SendToHills(const TDispersalKernel& kernel, THillSpores& out) const;
    // The sums of the other hills' THillSpores for this plant's leaf numbers
    // (sums[k * leaves + j]); columns whose `sent` is false received nothing.
    void ReceiveFromHills(int period, const long double* sums, int leaves,
                          const std::vector<char>& sent);
    // One population of another hill announcing its released spores.
    void ReceiveSpores(const TGerm& germ, int period, long double amount, int sourceLeafNo,
                       const TDispersalKernel& kernel);
    void PeriodRain(const TDayWeather& day, int period);
    void PeriodWetness(const TDayWeather& day, int period);
    void ComputePenetration(const TDayWeather& day);
    void EndDay();
    // Raises, naming the quantity, the plant (its line), the leaf and the race where
    // it is theirs, and the day, when a value of day d's records (of the plant, its
    // leaves and their populations) is not a finite number.
    void CheckDay(int d) const;
    long double PeriodRatio(int dayIndex, int index) const;

    // "<ResultDir><Index>TOryzae.CSV", "<ResultDir>侵入率比<Index>.CSV"
    std::string PlantFileName() const;
    std::string RatioFileName() const;
    // Writes the plant and ratio files and, with dumps, every leaf and population dump.
    void WriteResults(bool dumps) const;

    std::int32_t Index() const { return index_; }
    const std::string& LineName() const { return lineName_; }
    std::int32_t LineValue() const { return lineValue_; }
    double StartDate() const { return startDate_; }
    double EndDate() const { return endDate_; }
    std::int32_t Days() const { return days_; }
    double CurrentDate() const { return currentDate_; }
    int DayIndex() const { return dayIndex_; }
    int TopLeaf() const { return topLeaf_; }
    std::int32_t DryCount() const { return dryCount_; }
    std::int32_t WetCount() const { return wetCount_; }
    std::int32_t WetCodeSum() const { return wetCodeSum_; }
    long double WetTempSum(int k) const { return wetTempSums_[static_cast<std::size_t>(k)]; }
    long double MaxPenetrationCoef(int k) const {
        return maxPenetrationCoef_[static_cast<std::size_t>(k)];
    }

private:
    friend struct TEngineTestAccess;  // the tests set up states through it

    // store nullptr: a store of its own.
    TOryzae(TGermStore* store, int days, std::uint8_t dynamicsKind, std::int64_t dynamicsValue,
            long double areaRatio, int index, double startDate);
    void AddLeaf(int number, double date, long double startAge, long double area);
    TLeaf& LeafAt(int i) const { return *leaves_[static_cast<std::size_t>(i)]; }
    int Top() const { return std::min(topLeaf_, LeafCount() - 1); }
    bool Uniform(double date, int top, bool masks) const;
    void SpreadPositional(int period, const TDispersalKernel& kernel);
    void SpreadGeneral(int period, const TDispersalKernel& kernel);

    std::unique_ptr<TGermStore> own_;
    TGermStore& store_;
    const TEnvParams* env_ = nullptr;
    const TGrowParams* grow_ = nullptr;
    std::vector<TOryzaeDay> records_;
    std::vector<std::unique_ptr<TLeaf>> leaves_;
    double startDate_;
    double endDate_;
    std::int32_t days_;
    std::int32_t topLeaf_ = 0;
    long double areaRatio_;
    std::uint8_t dynamicsKind_;
    std::int64_t dynamicsValue_;
    std::string lineName_;
    std::int32_t lineValue_ = 0;
    double currentDate_ = 0;
    std::int32_t dayIndex_ = 0;
    std::int32_t index_;
    std::string resultDir_;
    bool keepPeriods_ = true;
    int firstSlot_ = -1;
    std::int32_t dryCount_ = 0;
    std::int32_t wetCount_ = 0;
    std::int32_t wetCodeSum_ = 0;
    std::array<long double, PeriodCount> wetTempSums_{};
    std::array<long double, PeriodCount> infectionProb_{};
    std::array<long double, PeriodCount> maxPenetrationCoef_{};
    int interval_ = 0;
    // working values of the spores within the hill
    std::vector<long double> factors_;
    std::vector<long double> reach_;  // per leaf position and race: Sum of f r^d
    std::vector<long double> above_;
    std::vector<char> active_;
    std::vector<long double> attached_;
    std::vector<long double> rates_;
    std::vector<char> targets_;
};
