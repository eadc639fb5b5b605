#pragma once
// The population of one blast race on one leaf: lesion cohorts and their growth, the
// lesion area, induced resistance, spore production, the airborne pool and its
// release, the spores on the leaf (attached, dry, wet by age), penetration and the
// establishment of new lesions, with one day record per simulated day. Its working
// values lie in the field's population store (OrGermStore.h), its records here.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "OrGermStore.h"

class TDispersalKernel;
enum class TTableValue;

// A race's values for one line, from the rice-hill information: what a population of
// the race on a hill of that line is made with.
struct TRaceParams {
    std::string Name;
    std::int32_t Value = 0;  // race mask (lines/races set)
    double InfectionDate = 0;
    std::uint8_t InfectionLeaf = 0;  // leaf position of the initial lesions
    long double InducedArea = 0;
    long double InducedLesionLength = 0;
    std::int32_t InducedDays = 0;
    std::int32_t MutationExponent = 0;
    long double DistributionSelf = 0;   // spores from the same hill
    long double DistributionOther = 0;  // spores from other hills
    long double Stabilizing = 0;
};

// One day record of a population, as the dump shows it.
struct TGermDay {
    double Date = 0;
    long double LesionLength = 0;  // of a lesion whose age is the record's index (days)
    long double Cohort = 0;        // lesions established on the day
    std::uint8_t Shape = 0;        // lesion type of the day's cohort: 0 normal, 1 marked
    long double DryAttached = 0;
    long double Established = 0;
    long double LesionArea = 0;
    long double Lesions1mm = 0;
    long double Lesions5mm = 0;
};

class TGerm {
public:
    // A population of its own (its own one-slot store).
    TGerm(const TRaceParams& race, long double count, long double initialLesions,
          std::int32_t lineValue, std::int32_t germNo);
    // The population of a leaf: column and slot of the store. The days before
    // `firstLeafDay` (records from the start) are days before the leaf exists, on which
    // nothing is written.
    TGerm(TGermStore& store, int column, int slot, const TRaceParams& race, long double count,
          long double initialLesions, std::int32_t lineValue, std::int32_t germNo,
          int firstLeafDay = 0);
    ~TGerm();
    TGerm(const TGerm&) = delete;
    TGerm& operator=(const TGerm&) = delete;

    // Appends the records up to the end date; an end before the start raises
    // "計算終了日が開始日より前です". `periods`: the period counts of past days are kept
    // (for the dump; without, only their daily sums).
    void PrepareDays(double endDate, bool periods = true);
    // A run without simulated days: the population keeps no day record.
    void ClearDays(double endDate);

    // ---- Parameters ----
    const TRaceParams& Race() const { return race_; }
    const std::string& RaceName() const { return race_.Name; }
    std::int32_t RaceValue() const { return race_.Value; }
    std::int32_t LineValue() const { return lineValue_; }
    bool Compatible() const { return (race_.Value & lineValue_) != 0; }
    long double Count() const { return count_; }
    double StartDate() const { return startDate_; }
    double EndDate() const { return endDate_; }
    std::int32_t GermNo() const { return germNo_; }
    std::int32_t InducedUntil() const { return inducedUntil_; }
    const std::string& FilePrefix() const { return filePrefix_; }
    void SetFilePrefix(const std::string& prefix) { filePrefix_ = prefix; }

    // ---- Day ----
    void SetDate(double date);
    // The (whole) day of the current record, 0 outside the records.
    double CurrentDate() const;
    int DayIndex() const { return State().Day; }
    int DayIndexOf(double date) const;
    int RecordCount() const { return recordCount_; }
    // The lesion length of the age (days) as the growth has left it (the dump's
    // column by record index).
    long double LesionLengthAt(int age) const;
    TGermDay GetDay(int index) const;           // a zero record outside the records
    TPeriodCounts GetPeriods(int index) const;  // zero counts outside, or when not kept

    // ---- Working values (the store's) ----
    const TGermWork& Work() const;
    long double Wet(int age) const;

    // ---- The steps of the population, on the current day ----
    // Daily lesion growth at the day's mean temperature T; dateA, dateB: the days on
    // which the leaf became 70 % and 100 % diseased (0: not yet).
    void GrowLesions(double dateA, double dateB, long double t);
    // Lesion type 1 for the cohorts born LesionGrowth::MarkedAge days or more before
    // the date.
    void MarkShape(double date);
    // The day's walk over the cohorts: the lesion area (cohorts born after dateB do not
    // count; kept in the day's record), the resistance induced by the lesions of an
    // incompatible race, and the sums the day's sporulation and establishment read
    // (the lesions' part of the spore production, the lesions over 1 and 5 mm born
    // before today).
    struct TLesionSums {
        long double Area = 0;
        long double Induced = 0;
    };
    TLesionSums SumLesions(double dateB);
    // The daily lesion update of the leaf: growth, the lesion type when `sunny`
    // (five-day sunshine of LesionGrowth::SunnyHours), then SumLesions.
    TLesionSums UpdateLesions(double date, double dateA, double dateB, long double t, bool sunny);
    // What the population sends to a leaf at `distance` of remaining area `area`.
    long double DispersalAmount(int period, int distance, const TDispersalKernel& kernel,
                                long double area) const;
    // Attachment from the same hill (the top leaf keeps TopLeafRetention of all it
    // holds) and from other hills (`amount` released there).
    void AttachSelf(int period, bool reduced, long double amount);
    void AttachFromOutside(int period, int distance, long double amount,
                           const TDispersalKernel& kernel, long double area);
    // Release of the pool.
    void Release(int period, long double fraction);
    // Rain, a dry period, a wet period.
    void WashOff(int period, long double factor);
    void Dry(int period, int dryCount);
    void ShiftWet();
    // Penetration of the spores wet for wetAge + 1 periods.
    void Penetrate(int wetAge, long double lesionIndex, long double control, long double tempIndex,
                   long double agingIndex, long double fertilizer, long double infectionProb,
                   long double maxPenetrationCoef, long double variation);
    // The day's new lesions.
    void Establish(long double leafArea, long double lesionRatio);

    // ---- Lesion counters and daily sums of a day record (0 outside) ----
    long double NewLesions1mm(int day) const;
    long double NewLesions5mm(int day) const;
    long double Lesions1mm(int day) const;
    long double Lesions5mm(int day) const;
    long double ResistantNewLesions1mm(int day) const;
    long double ResistantNewLesions5mm(int day) const;
    long double ResistantLesions1mm(int day) const;
    long double ResistantLesions5mm(int day) const;
    long double AttachedToday(int day) const;
    long double ProducedToday(int day) const;
    long double ReleasedToday(int day) const;
    long double OutsideToday(int day) const;
    long double EstablishedToday(int day) const;
    // The value of a result table (one of the above) for `count` day records from
    // `first` on, into out[0], out[stride], ...
    void TableValues(TTableValue value, int first, int count, long double* out,
                     std::size_t stride) const;
    // The values of all those tables (Produced to ResistantLesions5mm, in that order) added
    // to out[kind * kindStride + i * dayStride] for the records of days first + i,
    // i < count; a day without a record, and a value the population does not have
    // (compatible or not), adds nothing.
    void AddTableValues(int first, int count, long double* out, std::size_t kindStride,
                        std::size_t dayStride) const;

    // "<FilePrefix>TGerm<GermNo>.CSV"
    std::string DumpFileName() const;
    void SaveDump() const;

    // The counts of the day in the store go into their record: at the end of the day
    // (Establish), or when a count of a later day is written.
    void CloseCounts();
    // Asks the processor for the population's object, and for what its day's steps
    // read of its records (the object at hand), ahead of the step.
    void PrefetchObject() const;
    void PrefetchDay() const;

private:
    friend struct TEngineTestAccess;  // the tests set up states through it

    // store nullptr: a store of its own.
    TGerm(TGermStore* store, int column, int slot, const TRaceParams& race, long double count,
          long double initialLesions, std::int32_t lineValue, std::int32_t germNo,
          int firstLeafDay);

    // Values only the dump shows are kept in double precision (a half of the memory of
    // the extended format; the dump writes 15 digits).
    using TDumpValue = double;
    // What the dumps and the tables read of a day, from the first day of the leaf on.
    struct TRecord {
        long double Lesions1mm = 0;
        long double Lesions5mm = 0;
        long double Established = 0;
        long double Attached = 0;  // daily sums of the period counts
        long double Produced = 0;
        long double Released = 0;
        long double Outside = 0;
        TDumpValue DryAttached = 0;  // for the dump only
        TDumpValue LesionArea = 0;
    };
    // The eight period counts of one kind (attached, produced, released, remaining,
    // outside) of a past day, for the dump.
    using TPeriodArray = std::array<TDumpValue, PeriodCount>;
    static constexpr std::size_t PeriodChunk = 32;  // arrays per block of the store
    static constexpr std::uint32_t PeriodKindShift = 27;
    static constexpr std::uint32_t PeriodNumberMask = (1u << PeriodKindShift) - 1;
    void KeepPeriods(int k, const TGermToday& today);

    TGermDayState& State();
    const TGermDayState& State() const;
    TGermWork& Working();
    const TRecord* Record(int index) const;
    TRecord* Record(int index);
    long double Scaled(long double value) const;
    long double Difference(int day, bool fiveMm) const;
    template <class F>
    long double TodayOr(int day, F sum, long double TRecord::*kept) const;
    long double& LengthOf(int v) { return lengths_[static_cast<std::size_t>(v - lengthLow_)]; }
    long double SporesPerLesion(int v) const;
    bool Final(int v, double dateA, double dateB) const;
    void Walk(double dateB, TLesionSums& sums);

    // The members the daily steps read first, side by side.
    std::unique_ptr<TGermStore> own_;  // a population of its own
    TGermStore& store_;
    int column_;
    int slot_;
    int recordCount_ = 1;
    int firstLeafDay_;
    int calls_ = 0;
    int lengthLow_ = 0;
    int frozen_ = 0;
    int firstCohort_;  // no cohort before this record
    int marked_ = 0;   // records of lesion type 1 from the start
    std::int32_t inducedUntil_ = 0;
    int shapeChanged_ =
        std::numeric_limits<int>::max();  // first record marked by the day's MarkShape
    double startDate_;
    // The lesion lengths by age: the growth curve a lesion follows, one age further
    // with every growth step. Kept by lesion rather than by age: the length of age a
    // after the growth steps so far (calls_) is lengths_[calls_ - a - lengthLow_], so
    // that a step changes each lesion's length in place and a length that can no longer
    // change (below frozen_) is not visited again. rates_: the spores per lesion of
    // the length beside it (-1: not known yet).
    std::vector<long double> lengths_;
    mutable std::vector<long double> rates_;
    // By record index: the lesions established on that day and their type.
    std::vector<long double> cohort_;
    std::vector<std::uint8_t> shape_;
    // The sums of the daily walk over the cohorts before End, whose lesions no longer
    // change: the next day's walk begins there.
    struct TPrefix {
        bool Valid = false;
        int End = 0;
        int First = 0;
        int Offset = 0;
        long double Area = 0;
        long double Induced = 0;
        long double Spores = 0;
        long double Earlier1mm = 0;
        long double Earlier5mm = 0;
    };
    TPrefix prefix_;
    TRaceParams race_;
    std::int32_t lineValue_;
    std::int32_t germNo_;
    long double count_;
    double endDate_ = 0;
    std::string filePrefix_;
    // From record firstLeafDay_ on.
    std::vector<TRecord> records_;
    bool keepPeriods_ = true;
    // The period counts of past days, only the kinds of a day that are not all 0: per
    // record (from firstLeafDay_ on) the kinds kept (bits 27 to 31, attached first) and
    // the number of the first of its arrays (bits 0 to 26), the arrays in blocks of
    // PeriodChunk in the order the days closed.
    std::vector<std::uint32_t> periodIndex_;
    std::vector<std::unique_ptr<TPeriodArray[]>> periodBlocks_;
    std::uint32_t periodArrays_ = 0;
    long double scale_;  // 10^MutationExponent
};
