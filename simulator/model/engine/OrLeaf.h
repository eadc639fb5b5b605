#pragma once
// One leaf of one rice hill: its area, the populations of the races present on it, the
// day records of its lesion state, susceptibility, fungicide control and spores, and
// its dump file. Its populations' working values lie in its slot of the population
// store: the k-th population of the leaf in column k.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrGerm.h"

class TDispersalKernel;
class TEnvParams;
struct TDayWeather;

// What the steps and the tables read of a day, and what only the dump shows.
struct TLeafState {
    long double LesionArea = 0;
    long double LesionRatio = 0;
    long double Control = 0;
    long double LesionIndex = 0;
    long double AgingIndex = 0;
    long double TempIndex = 0;
    std::uint8_t Stage = 0;
};
struct TLeafDump {
    long double RemainingArea = 0;
    long double InducedArea = 0;
    long double InfectableArea = 0;
    long double DryAttached = 0;
    long double Established = 0;
    std::array<long double, PeriodCount> LeafAge{};
    std::array<long double, PeriodCount> Attached{};
    std::array<long double, PeriodCount> Conidia{};
    std::array<long double, PeriodCount> ReleasedSpores{};
    std::array<long double, PeriodCount> Remaining{};
};

// A day of the leaf as the dump and the tests read it: the day's state and, with
// dumps, what only the dump shows (zero without dumps).
struct TLeafDay : TLeafState, TLeafDump {
    double Date = 0;
};

class TLeaf {
public:
    // A leaf of a hill, in a slot of the hill's store.
    TLeaf(TGermStore& store, int slot, int leafNo, double startDate, long double startLeafAge,
          long double leafArea, std::int32_t lineValue, long double areaRatio,
          long double calcArea);
    // A leaf of its own (its own store).
    TLeaf(int leafNo, double startDate, long double startLeafAge, long double leafArea,
          std::int32_t lineValue, long double areaRatio, long double calcArea);
    TLeaf(const TLeaf&) = delete;
    TLeaf& operator=(const TLeaf&) = delete;

    // The area the calculation uses, from the value of the line's fungus-dynamics row
    // (ten-thousandths; -10000 for a row the table lacks): the codes 101, 102 and 103,
    // any other value a percentage of the leaf area.
    static long double CalcAreaOf(std::int64_t dynamicsValue, long double leafArea,
                                  long double areaRatio);

    void SetConditions(const TEnvParams* env) { env_ = env; }
    // Whether the leaf keeps what only its dump shows, and its populations their period
    // counts of past days (the dumps); before PrepareDays.
    void SetKeepPeriods(bool keep) { keepPeriods_ = keep; }
    void SetFilePrefix(const std::string& prefix) { filePrefix_ = prefix; }

    // An end before the start raises "計算終了日が開始日より前です".
    void PrepareDays(double endDate);
    // A run without simulated days: the leaf keeps no day record.
    void ClearDays(double endDate);
    // The leaf's and its populations' day.
    void SetDate(double date);
    int DayIndexOf(double date) const;
    TLeafDay GetDay(int index) const;  // a zero record out of range
    int RecordCount() const { return static_cast<int>(states_.size()); }
    // The leaf has a day record for its current date.
    bool IsActive() const { return dayIndex_ >= 0 && dayIndex_ < RecordCount(); }

    int GermCount() const { return static_cast<int>(germs_.size()); }
    TGerm* Germ(int index) const;
    int IndexOfGerm(const std::string& raceName) const;  // first of the name, -1 none
    int IndexOfMask(std::int32_t raceValue) const;       // first of the mask, -1 none
    // Keys of the races of the populations in their order, one of the names and one of
    // the masks (kept as the populations are added): two leaves with the same count and
    // key carry the same races in the same order.
    std::uint64_t NameKey() const { return nameKey_; }
    std::uint64_t MaskKey() const { return maskKey_; }
    // No two populations of the leaf have the same race name (worked out again only
    // after a population was added; not while other threads add to the leaf).
    bool DistinctRaceNames() const;
    // A new population of the race with `count` founding spores; the initial lesions
    // need the leaf to exist on its current date.
    bool AddGerm(const TRaceParams& race, long double count, long double initialLesions);

    void SetLeafAge(int period, long double leafAge);
    void UpdateLesions(const TDayWeather& day);
    void AddControl(long double value);
    void UpdateSusceptibility(long double agingFactor, long double temperatureFactor);
    void Sporulate(const TDayWeather& day, int period);
    // Spores of this leaf's populations towards one leaf of the same hill, one
    // population after the other; a race new to the target founds its population there.
    void DisperseTo(int period, int sourceIndex, int targetIndex, const TDispersalKernel& kernel,
                    TLeaf& target, bool isTopTarget);
    void ReceiveSpores(int period, const TGerm& source, bool reduced, long double amount);
    void SumAttached(int period);
    // Spores released by `source` on another hill; the population is found by race mask
    // (founded with 0 spores when missing).
    void ReceiveOutsideSpores(int period, int sourceLeafNo, const TGerm& source,
                              const TDispersalKernel& kernel, long double amount);
    void Release(int period, long double releaseRatio);
    void WashOff(int period, long double factor);
    void DryPeriod(int period, int dryCount);
    void ShiftWet();
    void Penetrate(int wetAge, long double infectionProb, long double maxPenetrationCoef,
                   long double variation);
    void Establish();
    // Asks the processor for the populations' objects ahead of the day's steps.
    void PrefetchGerms() const;
    // The lesion ratio of the day record; its lesion area and the calculation area as
    // out values (0 out of range).
    long double LesionState(int index, long double& lesionArea, long double& calcArea) const;

    std::string DumpFileName() const;
    void SaveDump() const;

    int Slot() const { return slot_; }
    TGermStore& Store() const { return store_; }
    int LeafNo() const { return leafNo_; }
    long double StartLeafAge() const { return startLeafAge_; }
    long double LeafArea() const { return leafArea_; }
    long double AreaRatio() const { return areaRatio_; }
    long double CalcArea() const { return calcArea_; }
    std::int32_t LineValue() const { return lineValue_; }
    double StartDate() const { return startDate_; }
    double EndDate() const { return endDate_; }
    double CurrentDate() const { return currentDate_; }
    int DayIndex() const { return dayIndex_; }
    std::int32_t DayCount() const { return dayCount_; }
    double HalfElongationDate() const { return halfElongationDate_; }
    double FullElongationDate() const { return fullElongationDate_; }
    double AgingBaseDate() const { return agingBaseDate_; }
    void SetAgingBaseDate(double date) { agingBaseDate_ = date; }
    double Infected70Date() const { return infected70Date_; }
    double Infected80Date() const { return infected80Date_; }
    double Infected100Date() const { return infected100Date_; }
    long double RemainingArea() const { return remainingArea_; }
    long double LesionArea() const { return lesionArea_; }

private:
    friend struct TEngineTestAccess;  // the tests set up states through it

    using TState = TLeafState;
    using TDump = TLeafDump;

    bool Active(int period) const { return IsActive() && IsPeriod(period); }
    TState& Today() { return states_[static_cast<std::size_t>(dayIndex_)]; }
    const TState& Today() const { return states_[static_cast<std::size_t>(dayIndex_)]; }
    // the day's dump values, nullptr without dumps
    TDump* TodayDump() {
        return dumps_.empty() ? nullptr : &dumps_[static_cast<std::size_t>(dayIndex_)];
    }
    TGermColumn& Column(std::size_t k) const { return store_.Column(static_cast<int>(k)); }
    std::uint8_t InfectionLeafHere() const;

    std::unique_ptr<TGermStore> own_;
    TGermStore& store_;
    int slot_;
    std::vector<std::unique_ptr<TGerm>> germs_;
    std::uint64_t nameKey_ = 0;
    std::uint64_t maskKey_ = 0;
    mutable int distinctCount_ = -1;  // populations when DistinctRaceNames was worked out
    mutable bool distinct_ = true;
    std::vector<TState> states_;
    std::vector<TDump> dumps_;
    const TEnvParams* env_ = nullptr;
    bool keepPeriods_ = true;
    int leafNo_;
    long double startLeafAge_;
    long double leafArea_;
    long double areaRatio_;
    long double calcArea_;
    std::int32_t lineValue_;
    double startDate_;
    double endDate_ = 0;
    std::int32_t dayCount_ = 0;
    double currentDate_ = 0;
    int dayIndex_ = -1;
    double halfElongationDate_ = 0;
    double agingBaseDate_ = 0;
    double fullElongationDate_ = 0;
    double infected70Date_ = 0;
    double infected80Date_ = 0;
    double infected100Date_ = 0;
    std::string filePrefix_;
    long double remainingArea_ = 0;
    long double lesionArea_ = 0;
};
