#pragma once
// The population of one blast race on one leaf: lesion cohorts and their growth, the
// lesion area, induced resistance, spore production, the airborne pool and its
// release, the spores on the leaf (attached, dry, wet by age), penetration and the
// establishment of new lesions, with one day record per simulated day.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One day record of a population. The cohort loops walk three values of every record
// (the lesion length by age, the cohort born that day and its lesion type): they are
// kept apart in TGerm (LesionLength, Cohort, Shape), as are the period counts.
struct TGermDay {
    double Date = 0;
    long double Lesions1mm = 0;
    long double Lesions5mm = 0;
    long double DryAttached = 0;
    long double LesionArea = 0;
    long double Established = 0;
};

// Spore counts of the eight periods of one day record.
struct TGermPeriods {
    std::array<long double, 8> AttachedByPeriod{};
    std::array<long double, 8> ProducedByPeriod{};
    std::array<long double, 8> ReleasedByPeriod{};
    std::array<long double, 8> RemainingByPeriod{};
    std::array<long double, 8> OutsideByPeriod{};
};

// Sums of the period counts of one day, kept instead of the counts when no dump is
// written (the tables need only these).
struct TGermDaySums {
    long double Attached = 0;
    long double Produced = 0;
    long double Released = 0;
    long double Outside = 0;
};

class TGerm {
public:
    TGerm(const std::string& raceName, std::int32_t raceValue, long double count,
          long double initialLesions, double infectionDate, std::uint8_t infectionLeaf,
          long double inducedArea, long double inducedLesionLength, std::int32_t inducedDays,
          std::int32_t mutationExponent, long double distributionSelf,
          long double distributionOther, long double stabilizing, std::int32_t lineValue,
          std::int32_t germNo);

    // Appends the records up to the end date; an end before the start raises
    // "計算終了日が開始日より前です".
    void PrepareDays(double endDate);
    // A run without simulated days: the population keeps no day record.
    void ClearDays(double endDate);

    void SetDate(double date);
    int DayIndexOf(double date) const;
    TGermDay GetDay(int index) const;
    TGermPeriods GetPeriods(int index) const;
    int RecordCount() const { return static_cast<int>(Days.size()); }

    bool Compatible() const { return (RaceValue & LineValue) != 0; }

    void GrowLesions(double dateA, double dateB, long double t);
    long double LesionArea(double date);
    long double InducedResistanceArea() const;
    void MarkShape(std::uint8_t value, double date);
    void Sporulate(int period, long double wetness, long double tempResponse,
                   long double lesionRatio, double date80);
    long double DispersalAmount(int period, int distance, long double coefficient,
                                long double exponent, long double base, long double area) const;
    // The dispersal amount factorised: area * SourceFactor * DistanceFactor(distance)
    // is DispersalAmount within rounding, so a population needs one power per period,
    // and a distance one for all populations. SourceFactor is 0 when the population
    // sends nothing; ReleaseFactor is the same factor of a released amount.
    long double SourceFactor(int period, long double coefficient, long double exponent) const;
    static long double ReleaseFactor(long double amount, long double coefficient,
                                     long double exponent);
    static long double DistanceFactor(int distance, long double exponent, long double base);
    void AttachSelf(int period, bool reduced, long double amount);
    void AttachFromOutside(int period, int distance, long double amount,
                           long double coefficient, long double exponent, long double base,
                           long double area);
    // AttachSelf(period, reduced, amounts[j]) for j = 0..n-1 in turn.
    void AttachSelfSeries(int period, bool reduced, const long double* amounts, std::size_t n);
    // Spores of other hills already summed: sum is the total of ReleaseFactor *
    // DistanceFactor over the contributions, area the target leaf's remaining area.
    // Equals a series of AttachFromOutside calls within rounding.
    void AttachOutsideSum(int period, long double sum, long double area);
    void Release(int period, long double fraction);
    void WashOff(int period, long double factor);
    void Dry(int period, int dryCount);
    void ShiftWet();
    void Penetrate(int wetAge, long double lesionIndex, long double control,
                   long double tempIndex, long double agingIndex, long double fertilizer,
                   long double infectionProb, long double maxPenetrationCoef,
                   long double variation);
    void Establish(long double leafArea, long double lesionRatio);
    // Sums for Sporulate and Establish of the current day, formed ahead (the leaf calls
    // it after the lesion update); they call it themselves when it was not.
    void PrepareDay();

    // Lesion counters and daily sums of the current day (0 before the first day).
    long double NewLesions1mm() const;
    long double NewLesions5mm() const;
    long double Lesions1mm() const;
    long double Lesions5mm() const;
    long double ResistantNewLesions1mm() const;
    long double ResistantNewLesions5mm() const;
    long double ResistantLesions1mm() const;
    long double ResistantLesions5mm() const;
    long double AttachedToday() const;
    long double ProducedToday() const;
    long double ReleasedToday() const;
    long double OutsideToday() const;
    long double EstablishedToday() const;

    // "<FilePrefix>TGerm<GermNo>.CSV"
    std::string DumpFileName() const;
    void SaveDump() const;

    // The day records, from the infection date to the end of the run.
    std::vector<TGermDay> Days;
    // Per day record (same index as Days): the length of a lesion whose age is the
    // index (days), the lesions established on that day, their type (0 normal, 1 marked).
    std::vector<long double> LesionLength;
    std::vector<long double> Cohort;
    std::vector<std::uint8_t> Shape;
    std::vector<TGermPeriods> Periods;  // one per day record, with KeepPeriods
    // Without KeepPeriods (a run without dumps) only the current day's counts are kept,
    // and DaySums for the days before; the daily sums and so the tables are the same.
    bool KeepPeriods = true;
    std::vector<TGermDaySums> DaySums;
    void SetKeepPeriods(bool keep);

    // Parameters (copied from the rice-hill information).
    double StartDate = 0;
    double EndDate = 0;
    std::string RaceName;
    std::int32_t RaceValue = 0;
    std::int32_t LineValue = 0;
    long double Count = 0;
    double InfectionDate = 0;
    std::uint8_t InfectionLeaf = 0;
    std::int16_t InitialShare = 0;
    long double InducedArea = 0;
    long double InducedLesionLength = 0;
    std::int32_t InducedDays = 0;
    std::int32_t InducedUntil = 0;
    std::int32_t MutationExponent = 0;
    long double DistributionOther = 0;
    long double DistributionSelf = 0;
    long double Stabilizing = 0;
    double CurrentDate = 0;
    std::int32_t DayIndex = 0;
    std::int32_t GermNo = 0;
    std::string FilePrefix;

    // Working values.
    long double DryPool = 0;
    long double Attached = 0;
    long double Produced = 0;
    long double Released = 0;
    long double Established = 0;
    long double Pool = 0;
    long double Outside = 0;
    std::array<long double, 8> Wet{};

private:
    bool Active(int period) const;
    long double Scaled(long double value) const;

    static long double SporesPerLesion(long double length);
    long double SporesAtAge(std::size_t age, long double length);
    std::vector<long double> sporeLength_;  // (length, spores per lesion) kept by age
    std::vector<long double> sporeRate_;
    // The counts of the current day: in its record with KeepPeriods, otherwise in
    // today_, period by period (the steps of a period write neighbouring values).
    enum class TCount { Attached, Produced, Released, Remaining, Outside };
    void SetCount(TCount what, int period, long double value);
    long double TodaySum(TCount what) const;
    long double DaySum(std::array<long double, 8> TGermPeriods::*counts, TCount what,
                       long double TGermDaySums::*sum) const;
    std::array<std::array<long double, 5>, 8> today_{};
    int currentDay_ = -1;
    // The sums PrepareDay forms for the day (the lesion part of the spore production,
    // the 1 mm and 5 mm lesions of the cohorts before today), kept with the day and the
    // state they were summed from: version_ changes with every change of the cohorts,
    // their lengths or their types.
    bool Prepared() const;
    long double partial1mm_ = 0;
    long double partial5mm_ = 0;
    long double sporeSum_ = 0;
    int preparedDay_ = -1;
    unsigned preparedVersion_ = 0;
    unsigned version_ = 0;
    // what SetDate last computed the index from
    double datedStart_ = 0;
    std::size_t datedSize_ = 0;
    // 10^MutationExponent, for the mutation tables (10^0 to begin with)
    mutable long double scale_ = 1;
    mutable std::int32_t scaleExponent_ = 0;
};
