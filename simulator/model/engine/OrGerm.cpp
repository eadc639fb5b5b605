/*
 * Keeps one fungus population's day-by-day history and works out its daily lesion steps. Its
 * per-day working values (day state, work, wet series and the open day's buffer) live in a slot of
 * a column of a TGermStore shared with other populations, or in a one-slot store of its own when
 * no store is given. Its own vectors hold the cohorts, lesion lengths, spore rates, shapes and day
 * records. PrepareDays sizes the records; each day SetDate picks the day, UpdateLesions grows and
 * sums the lesions, the period steps are handed to GermSteps on the column, and Establish adds the
 * new lesions and closes the day's counts into its record. The accessors, TableValues,
 * AddTableValues and SaveDump read an open day from the buffer and a closed day from its record.
 */
#include "OrGerm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "OrDispersal.h"
#include "OrEngineText.h"
#include "OrGermSteps.h"
#include "OrResultTables.h"
#include "WynError.h"
#include "WynText.h"

namespace {

// Adds the period values in index order from the first, the same order CloseCounts uses, so an
// open day's sum matches the one its record gets when closed.
long double PeriodSum(const std::array<long double, PeriodCount>& values) {
    long double sum = 0;
    for (long double v : values) sum += v;
    return sum;
}

// The store of a population of its own: one slot, one column.
std::unique_ptr<TGermStore> OwnStore() {
    auto own = std::make_unique<TGermStore>();
    own->AddSlot();
    own->EnsureColumns(1);
    return own;
}

}  // namespace

// With no store, the null pointer makes the main constructor build a one-slot store of its own, at
// column 0 and slot 0, with the leaf present from day 0.
TGerm::TGerm(const TRaceParams& race, long double count, long double initialLesions,
             std::int32_t lineValue, std::int32_t germNo)
    : TGerm(nullptr, 0, 0, race, count, initialLesions, lineValue, germNo, 0) {}

TGerm::TGerm(TGermStore& store, int column, int slot, const TRaceParams& race, long double count,
             long double initialLesions, std::int32_t lineValue, std::int32_t germNo,
             int firstLeafDay)
    : TGerm(&store, column, slot, race, count, initialLesions, lineValue, germNo, firstLeafDay) {}

// firstLeafDay_ is never negative; firstCohort_ is 0 when there are initial lesions and the
// largest int (no cohort yet) otherwise; scale_ is 10 to the mutation exponent, e.g. 3 gives 1000,
// the divisor Scaled applies to resistant counts.
TGerm::TGerm(TGermStore* store, int column, int slot, const TRaceParams& race, long double count,
             long double initialLesions, std::int32_t lineValue, std::int32_t germNo,
             int firstLeafDay)
    : own_(store != nullptr ? nullptr : OwnStore()),
      store_(store != nullptr ? *store : *own_),
      column_(column),
      slot_(slot),
      firstLeafDay_(std::max(firstLeafDay, 0)),
      firstCohort_(initialLesions != 0 ? 0 : std::numeric_limits<int>::max()),
      startDate_(race.InfectionDate),
      race_(race),
      lineValue_(lineValue),
      germNo_(germNo),
      count_(count),
      scale_(std::pow(10.0L, static_cast<long double>(race.MutationExponent))) {
    // Step 0's lesion starts at the initial length with no spore rate yet (-1 makes
    // SporesPerLesion work it out), and day 0's cohort holds the initial lesions, of unmarked
    // shape.
    lengths_.push_back(LesionGrowth::InitialLength);
    rates_.push_back(-1);
    cohort_.push_back(initialLesions);
    shape_.push_back(0);
    // records_[0] stands for day firstLeafDay_, so only a leaf present from day 0 gets a record at
    // once; for a later leaf the records come from PrepareDays.
    if (firstLeafDay_ == 0) {
        TRecord first;
        first.Established = initialLesions;
        records_.push_back(first);
    }
    // The column's slot points back at this population, and its day state, work, wet series and
    // today buffer are reset; the state holds copies of the race values and the compatibility for
    // the column-level steps.
    TGermColumn& c = store_.Column(column_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    c.Germ[s] = this;
    TGermDayState& st = c.State[s];
    st = TGermDayState{};
    st.FirstDay = std::trunc(startDate_);
    st.Records = recordCount_;
    st.Compatible = Compatible();
    st.DistributionSelf = race_.DistributionSelf;
    st.DistributionOther = race_.DistributionOther;
    st.Stabilizing = race_.Stabilizing;
    c.Work[s] = TGermWork{};
    c.Wet[s].fill(0);
    c.Today[s] = TGermToday{};
}

// The column's pointer is cleared only while it still names this population, so a slot already
// taken over by another one is left alone.
TGerm::~TGerm() {
    TGermColumn& c = store_.Column(column_);
    if (c.Germ[static_cast<std::size_t>(slot_)] == this)
        c.Germ[static_cast<std::size_t>(slot_)] = nullptr;
}

// Every per-day working value is read from the column's arrays at this population's slot, not from
// the TGerm itself.
TGermDayState& TGerm::State() {
    return store_.Column(column_).State[static_cast<std::size_t>(slot_)];
}
const TGermDayState& TGerm::State() const {
    return store_.Column(column_).State[static_cast<std::size_t>(slot_)];
}
TGermWork& TGerm::Working() { return store_.Column(column_).Work[static_cast<std::size_t>(slot_)]; }
const TGermWork& TGerm::Work() const {
    return store_.Column(column_).Work[static_cast<std::size_t>(slot_)];
}
// An age outside the periods gives 0 without touching the wet series.
long double TGerm::Wet(int age) const {
    if (!IsPeriod(age)) return 0;
    return GermSteps::WetOf(store_.Column(column_), static_cast<std::size_t>(slot_), age);
}

void TGerm::PrepareDays(double endDate, bool periods) {
    if (endDate < startDate_) throw EWynError("計算終了日が開始日より前です");
    endDate_ = std::trunc(endDate);
    const int n = static_cast<int>(std::trunc(endDate) - std::trunc(startDate_));
    const std::size_t count =
        static_cast<std::size_t>(recordCount_) + static_cast<std::size_t>(std::max(n, 0));
    recordCount_ = static_cast<int>(count);
    // cohort_ and shape_ cover every day, new days starting at 0; lengths_ and rates_ grow by one
    // each growth step, so only their capacity is reserved.
    cohort_.resize(count, 0.0L);
    shape_.resize(count, 0);
    lengths_.reserve(count);
    rates_.reserve(count);
    // Records exist only from the leaf's first day: 11 days with firstLeafDay_ 4 give 7 records,
    // and a leaf after the last day gives none.
    const std::size_t kept = count > static_cast<std::size_t>(firstLeafDay_)
                                 ? count - static_cast<std::size_t>(firstLeafDay_)
                                 : 0;
    records_.resize(kept);
    keepPeriods_ = periods;
    periodBlocks_.clear();
    periodArrays_ = 0;
    // One index word per record when per-period values are kept; otherwise the index is freed.
    if (periods) {
        periodIndex_.assign(kept, 0);
    } else {
        periodIndex_.clear();
        periodIndex_.shrink_to_fit();
    }
    // the day is looked up again on the next SetDate
    State().Day = -1;
    State().Records = recordCount_;
}

// Drops every day's values and the kept period arrays but leaves lengths_, rates_ and calls_ as
// they are, so the lesion growth steps are not reset.
void TGerm::ClearDays(double endDate) {
    endDate_ = std::trunc(endDate);
    recordCount_ = 0;
    cohort_.clear();
    shape_.clear();
    records_.clear();
    periodIndex_.clear();
    periodBlocks_.clear();
    periodArrays_ = 0;
    State().Day = -1;
    State().Records = 0;
}

// Lengths are kept by growth step v (the lesion begun at step v), so age a is step calls_ - a;
// e.g. calls_ 12 and age 3 read step 9 at lengths_[9 - lengthLow_]. A step outside the kept range
// has length 0.
long double TGerm::LesionLengthAt(int age) const {
    if (age < 0) return 0;
    const int v = calls_ - age;
    if (v < lengthLow_ || v - lengthLow_ >= static_cast<int>(lengths_.size())) return 0;
    return lengths_[static_cast<std::size_t>(v - lengthLow_)];
}

// Whole days from the start date, e.g. start 100.3 and date 103.9 give 3; a date before the start
// or past the last record gives -1.
int TGerm::DayIndexOf(double date) const {
    const double n = std::trunc(date) - std::trunc(startDate_);
    if (n < -1 || n >= static_cast<double>(recordCount_)) return -1;
    return static_cast<int>(n);
}

// The column sets the slot's day; the population receives spores that day only when the lesion at
// age Day has a nonzero length.
void TGerm::SetDate(double date) {
    TGermColumn& c = store_.Column(column_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    c.SetDay(s, date);
    TGermDayState& st = c.State[s];
    st.Receives = st.Day >= 0 && LesionLengthAt(st.Day) != 0;
}

// 0 stands for no day set.
double TGerm::CurrentDate() const {
    const int d = State().Day;
    return d < 0 ? 0 : std::trunc(startDate_) + d;
}

// Day index 5 with firstLeafDay_ 2 is records_[3]; a day before the leaf or past the records gives
// null.
const TGerm::TRecord* TGerm::Record(int index) const {
    const int k = index - firstLeafDay_;
    if (index < 0 || k < 0 || k >= static_cast<int>(records_.size())) return nullptr;
    return &records_[static_cast<std::size_t>(k)];
}

TGerm::TRecord* TGerm::Record(int index) {
    return const_cast<TRecord*>(static_cast<const TGerm*>(this)->Record(index));
}

// A day outside the records comes back empty, and the record fields stay at their defaults before
// the leaf's first day. On the open day (CountsDay) the dry and established values written today
// replace the record's, because they reach the record only in CloseCounts.
TGermDay TGerm::GetDay(int index) const {
    TGermDay day;
    if (index < 0 || index >= RecordCount()) return day;
    const std::size_t i = static_cast<std::size_t>(index);
    day.Date = startDate_ + index;
    day.LesionLength = LesionLengthAt(index);
    day.Cohort = cohort_[i];
    day.Shape = shape_[i];
    if (const TRecord* r = Record(index)) {
        day.DryAttached = r->DryAttached;
        day.Established = r->Established;
        day.LesionArea = r->LesionArea;
        day.Lesions1mm = r->Lesions1mm;
        day.Lesions5mm = r->Lesions5mm;
    }
    const TGermColumn& c = store_.Column(column_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    if (c.State[s].CountsDay == index) {
        const TGermToday& today = c.Today[s];
        if (today.DryWritten) day.DryAttached = today.DryAttached;
        if (today.EstablishedWritten) day.Established = today.Established;
    }
    return day;
}

// The open day reads the buffer. A closed day's index word holds in its low bits the number of its
// first kept array and one bit per kept kind; kept kinds follow one another in the order attached,
// produced, released, remaining, outside. E.g. bits for produced and outside with number 40 put
// produced in array 40 and outside in 41; kinds without a bit stay 0.
TPeriodCounts TGerm::GetPeriods(int index) const {
    TPeriodCounts counts;
    if (index < 0 || index >= RecordCount()) return counts;
    const TGermColumn& c = store_.Column(column_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    if (c.State[s].CountsDay == index) return c.Today[s].Counts();
    const int k = index - firstLeafDay_;
    if (!keepPeriods_ || k < 0 || k >= static_cast<int>(periodIndex_.size())) return counts;
    const std::uint32_t kept = periodIndex_[static_cast<std::size_t>(k)];
    std::uint32_t next = kept & PeriodNumberMask;
    std::array<long double, PeriodCount>* const kinds[5] = {
        &counts.Attached, &counts.Produced, &counts.Released, &counts.Remaining, &counts.Outside};
    for (std::uint32_t kind = 0; kind < 5; ++kind) {
        if ((kept & (1u << (PeriodKindShift + kind))) == 0) continue;
        // Arrays sit in blocks of PeriodChunk: number n is in block n / PeriodChunk at place n %
        // PeriodChunk.
        const TPeriodArray& a = periodBlocks_[next / PeriodChunk][next % PeriodChunk];
        ++next;
        for (std::size_t i = 0; i < PeriodCount; ++i) (*kinds[kind])[i] = a[i];
    }
    return counts;
}

// Stores only the kinds nonzero in some period, each appended as a new array with its bit set; the
// word's low bits take periodArrays_ on entry, the number the first kept array gets.
void TGerm::KeepPeriods(int k, const TGermToday& today) {
    long double TPeriodValues::*const kinds[5] = {
        &TPeriodValues::Attached, &TPeriodValues::Produced, &TPeriodValues::Released,
        &TPeriodValues::Remaining, &TPeriodValues::Outside};
    std::uint32_t index = periodArrays_;
    for (std::uint32_t kind = 0; kind < 5; ++kind) {
        TPeriodArray a;
        bool zero = true;
        for (std::size_t i = 0; i < PeriodCount; ++i) {
            a[i] = static_cast<TDumpValue>(today.Periods[i].*kinds[kind]);
            // (a -0 is kept: its text is not that of 0)
            zero = zero && a[i] == 0 && !std::signbit(a[i]);
        }
        if (zero) continue;
        // Array numbers must stay within PeriodNumberMask, below the kind bits, so the run is
        // refused past it.
        if (periodArrays_ > PeriodNumberMask) throw EWynError("菌集団の記録が多すぎます");
        // A new block is allocated each time the last one is full.
        if (periodArrays_ % PeriodChunk == 0)
            periodBlocks_.emplace_back(new TPeriodArray[PeriodChunk]);
        periodBlocks_.back()[periodArrays_ % PeriodChunk] = a;
        ++periodArrays_;
        index |= 1u << (PeriodKindShift + kind);
    }
    // (a day closed again keeps the arrays of its last closing)
    periodIndex_[static_cast<std::size_t>(k)] = index;
}

// Moves the open day's counts into its record: dry and established values only if written today,
// and the day sums of attached, produced, released and outside (remaining has no day sum). A day
// without a record, before the leaf, loses them. The buffer is then emptied and CountsDay set to
// -1, so the accessors read the record.
void TGerm::CloseCounts() {
    TGermColumn& c = store_.Column(column_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    TGermDayState& st = c.State[s];
    TGermToday& today = c.Today[s];
    if (st.CountsDay >= 0) {
        const int k = st.CountsDay - firstLeafDay_;
        if (TRecord* r = Record(st.CountsDay)) {
            if (today.DryWritten) r->DryAttached = static_cast<TDumpValue>(today.DryAttached);
            if (today.EstablishedWritten) r->Established = today.Established;
            // the daily sums period by period from the first, as a day record's counts add up
            long double attached = 0;
            long double produced = 0;
            long double released = 0;
            long double outside = 0;
            for (const TPeriodValues& v : today.Periods) {
                attached += v.Attached;
                produced += v.Produced;
                released += v.Released;
                outside += v.Outside;
            }
            r->Attached = attached;
            r->Produced = produced;
            r->Released = released;
            r->Outside = outside;
            if (keepPeriods_) KeepPeriods(k, today);
        }
    }
    today = TGermToday{};
    st.CountsDay = -1;
}

// A length the growth can no longer change in any later step (its next age is
// `age`): above the maximum length, or its step after the 100 % date, or above the
// small lesions' length and its step
// after the 70 % date.
bool TGerm::Final(int v, double dateA, double dateB) const {
    // E.g. with calls_ 12, step 9 next has age 12 + 1 - 9 = 4; past the 100 % date any length is
    // final, past the 70 % date only one above SmallLength.
    const long double l = lengths_[static_cast<std::size_t>(v - lengthLow_)];
    const int age = calls_ + 1 - v;
    if (l > LesionGrowth::MaxLength) return true;
    if (dateB > 0 && startDate_ + age > dateB) return true;
    return l > LesionGrowth::SmallLength && dateA > 0 && startDate_ + age > dateA;
}

// Daily lesion growth: the length of each age from yesterday's length of the age
// below, lesion by lesion in place.
void TGerm::GrowLesions(double dateA, double dateB, long double t) {
    const int d = State().Day;
    // No growth on day 0 or past the records.
    if (d < 1 || d >= RecordCount()) return;
    // The growth factors depend on the day's temperature only.
    using namespace LesionGrowth;
    // Above the optimum the temperature counts as Optimum + Excess * (t - Optimum) in the large
    // lesions' parabola, whose factor is clamped so it is never negative.
    const long double tt = t < Optimum ? t : Optimum + Excess * (t - Optimum);
    long double g2Large = 1 - LargeCurvature * (tt - Optimum) * (tt - Optimum);
    if (g2Large <= 0) g2Large = 0;
    // Above a daily mean of about 35.2 degrees the divisor is 0 or negative: small
    // lesions then do not grow that day.
    const long double divisor = SmallDivisorBase - SmallDivisorSlope * t;
    const long double g1Small = divisor > 0 ? SmallNumerator / divisor : 0.0L;
    // Step k takes the ages 1..d from the lengths of ages 0..d-1: the lesions
    // k-d .. k-1; the length of age 0 stays as it is, for the lesion k.
    const int k = calls_ + 1;
    const int low = k - d;
    if (low < lengthLow_) {
        // ages not reached before (on days without a growth step), of length 0
        const std::size_t more = static_cast<std::size_t>(lengthLow_ - low);
        lengths_.insert(lengths_.begin(), more, 0.0L);
        rates_.insert(rates_.begin(), more, -1.0L);
        lengthLow_ = low;
        frozen_ = low;
    }
    // frozen_ never lies below the first kept step.
    frozen_ = std::max(frozen_, lengthLow_);
    // The new step k takes the length and rate step k-1 had before today's growth, in age 0's
    // place; the loop then grows step k-1 and older.
    const long double youngest = LengthOf(k - 1);
    const long double youngestRate = rates_[static_cast<std::size_t>(k - 1 - lengthLow_)];
    lengths_.push_back(youngest);
    rates_.push_back(youngestRate);
    // Steps before frozen_ have final lengths and are skipped.
    for (int v = frozen_; v <= k - 1; ++v) {
        const int a = k - v;
        long double& length = LengthOf(v);
        const long double l = length;
        long double grown;
        if (dateB > 0 && startDate_ + a > dateB) {
            grown = l;
        } else {
            long double g1;
            long double g2;
            // Above SmallLength a lesion grows by LargeStep times the temperature factor, and not
            // at all above MaxLength; smaller ones grow by the small factor alone.
            if (l > SmallLength) {
                g1 = l > MaxLength ? 0.0L : LargeStep;
                g2 = g2Large;
            } else {
                g1 = g1Small;
                g2 = 1;
            }
            const long double s =
                (l > SmallLength && dateA > 0 && startDate_ + a > dateA) ? 0.0L : 1.0L;
            grown = l + g1 * g2 * s;
        }
        // the spores per lesion go with the length they were worked out for
        if (!(grown == l)) rates_[static_cast<std::size_t>(v - lengthLow_)] = -1;
        length = grown;
    }
    calls_ = k;
    while (frozen_ < k && Final(frozen_, dateA, dateB)) ++frozen_;
    // Resistance is induced up to the youngest age above the induced lesion length.
    inducedUntil_ = 0;
    const long double inducedLength = race_.InducedLesionLength;
    // E.g. with InducedDays 5 and age 3 the youngest above the induced length, inducedUntil_ is 7;
    // it stays 0 when no age is above it.
    for (int a = 1; a <= d; ++a)
        if (LesionLengthAt(a) > inducedLength) {
            inducedUntil_ = race_.InducedDays + a - 1;
            break;
        }
}

// Cached per step: worked out on first use, reset to -1 by GrowLesions whenever the length
// changes. It is a parabola in log10 of the scaled length, never below Floor.
long double TGerm::SporesPerLesion(int v) const {
    long double& rate = rates_[static_cast<std::size_t>(v - lengthLow_)];
    if (rate < 0) {
        using namespace Sporulation;
        const long double x =
            std::log10(LengthScale * lengths_[static_cast<std::size_t>(v - lengthLow_)] +
                       LengthOffset) -
            Centre;
        long double s = Peak - Curvature * x * x;
        if (s < Floor) s = Floor;
        rate = s;
    }
    return rate;
}

// The lesion area, the induced resistance and the sums of the day, in one walk over the
// cohorts (cohorts of 0 add nothing to any sum and are passed over): the lesion area
// goes into the day's record and the sums into the day's state. The walk begins after
// the cohorts whose sums the last daily walk kept, when nothing of them can have
// changed, and keeps the sums of those it finds final for the next day.
void TGerm::Walk(double dateB, TLesionSums& sums) {
    const TGermDayState& st = State();
    const int d = st.Day;
    if (d < 0 || d >= RecordCount()) return;
    const bool induces = !Compatible();
    const long double inducedLength = race_.InducedLesionLength;
    const int offset = calls_ - d;  // cohort i has the length lengths_[i + offset - lengthLow_]
    // The oldest cohort with lesions, but no later than d + 1, so a population without cohorts
    // walks over nothing.
    const int first = std::min(firstCohort_, d + 1);
    long double area = 0;
    long double induced = 0;
    long double spores = 0;
    long double s1 = 0;
    long double s5 = 0;
    int start = first;
    // The cohorts before `final` have lengths the growth no longer changes; their sums
    // stay unless their lesion type changed or the induced resistance reaches them.
    const int final = std::max(first, std::min(d, frozen_ - offset));
    // Sums up to `end` stay true unless induced resistance reaches those cohorts: a compatible
    // race induces none; otherwise cohort end-1, the youngest of them, must be at least
    // inducedUntil_ days old, since the walk adds induced area only below that age.
    auto quiet = [&](int end) {
        return !induces || end <= first || d - (end - 1) >= inducedUntil_;
    };
    // Yesterday's sums are reused when they start at the same cohort with the same step offset,
    // end at or before today's final boundary, no shape mark changed a cohort below their end, and
    // resistance cannot reach them.
    if (prefix_.Valid && prefix_.First == first && prefix_.Offset == offset &&
        prefix_.End <= final && !(shapeChanged_ < prefix_.End) && quiet(prefix_.End)) {
        start = prefix_.End;
        area = prefix_.Area;
        induced = prefix_.Induced;
        spores = prefix_.Spores;
        s1 = prefix_.Earlier1mm;
        s5 = prefix_.Earlier5mm;
    }
    prefix_.Valid = false;
    for (int i = start; i <= d; ++i) {
        // On reaching final, the sums of the cohorts before it are kept as they stand for the next
        // day.
        if (i == final && quiet(final)) {
            prefix_ = TPrefix{true, final, first, offset, area, induced, spores, s1, s5};
        }
        const long double cohort = cohort_[static_cast<std::size_t>(i)];
        if (cohort == 0) continue;
        const int a = d - i;
        const int v = i + offset;
        const long double l =
            v < lengthLow_ ? 0.0L : lengths_[static_cast<std::size_t>(v - lengthLow_)];
        // Today's cohort is left out of the 1 and 5 mm counts; Establish adds it after the day's
        // new lesions.
        if (i < d) {
            if (l > DiseasedArea::CountedLength1) s1 += cohort;
            if (l > DiseasedArea::CountedLength5) s5 += cohort;
        }
        // A negative cohort still counts above but adds no area, induced area or spores.
        if (!(cohort > 0)) continue;
        long double w;
        // Widths by length class; none past the 100 % date.
        if (dateB > 0 && startDate_ + i > dateB)
            w = 0;
        else if (l < DiseasedArea::TinyLength)
            w = DiseasedArea::TinyWidth;
        else if (l < DiseasedArea::SmallLength)
            w = DiseasedArea::SmallWidth;
        else if (l < DiseasedArea::MidLength)
            w = DiseasedArea::MidWidth;
        else
            w = DiseasedArea::LargeWidth;
        area += cohort * l * w;
        if (induces && a < inducedUntil_ && l > inducedLength)
            induced += cohort * race_.InducedArea * DiseasedArea::InducedAreaScale;
        // Only lesions of at least SmallLength sporulate; a marked cohort gives MarkedShare of its
        // rate.
        if (l >= LesionGrowth::SmallLength)
            spores += cohort * SporesPerLesion(v) *
                      (shape_[static_cast<std::size_t>(i)] == 1 ? Sporulation::MarkedShare : 1.0L);
    }
    sums.Area = area;
    sums.Induced = induced;
    // The area goes into the day's record, if it has one; the spore sum and earlier counts go into
    // the column's state for the period steps and Establish.
    if (TRecord* r = Record(d)) r->LesionArea = static_cast<TDumpValue>(area);
    TGermDayState& state = State();
    state.SporeSum = spores;
    state.Earlier1mm = s1;
    state.Earlier5mm = s5;
}

// Lesion type of the cohorts born MarkedAge days or more before the date (marked once,
// the mark stays).
void TGerm::MarkShape(double date) {
    // Marks from the first unmarked day while start + i <= date - MarkedAge; e.g. start 100,
    // MarkedAge 7 and date 110 mark days 0 to 3. The lowest newly marked cohort is noted in
    // shapeChanged_ so Walk does not reuse sums covering it.
    int i = marked_;
    for (; i < RecordCount() && startDate_ + i <= date - LesionGrowth::MarkedAge; ++i)
        shape_[static_cast<std::size_t>(i)] = 1;
    if (i > marked_) shapeChanged_ = std::min(shapeChanged_, marked_);
    marked_ = i;
}

TGerm::TLesionSums TGerm::SumLesions(double dateB) {
    TLesionSums sums;
    Walk(dateB, sums);
    // After the walk the shape changes count as seen.
    shapeChanged_ = std::numeric_limits<int>::max();
    return sums;
}

TGerm::TLesionSums TGerm::UpdateLesions(double date, double dateA, double dateB, long double t,
                                        bool sunny) {
    // Growth comes first so the walk sums today's lengths, and marks (sunny days only) before the
    // walk so the spore sums see them; Receives is then refreshed from the grown lengths.
    GrowLesions(dateA, dateB, t);
    if (sunny) MarkShape(date);
    const TLesionSums sums = SumLesions(dateB);
    if (State().Day >= 0) State().Receives = LesionLengthAt(State().Day) != 0;
    return sums;
}

long double TGerm::DispersalAmount(int period, int distance, const TDispersalKernel& kernel,
                                   long double area) const {
    if (!IsPeriod(period)) return 0;
    // The column's source factor for this slot, then the kernel's amount for the area at the
    // distance.
    const long double f =
        GermSteps::SourceFactor(store_.Column(column_), static_cast<std::size_t>(slot_), kernel);
    return kernel.Amount(area, f, distance);
}

void TGerm::AttachSelf(int period, bool reduced, long double amount) {
    if (!IsPeriod(period)) return;
    // A single amount passed as a one-element series.
    GermSteps::AttachSelfSeries(store_.Column(column_), static_cast<std::size_t>(slot_), period,
                                reduced, &amount, 1);
}

void TGerm::AttachFromOutside(int period, int distance, long double amount,
                              const TDispersalKernel& kernel, long double area) {
    // Nothing for an amount not above 0 (NaN included); otherwise the kernel's source and distance
    // factors are applied before attaching.
    if (!IsPeriod(period) || !(amount > 0)) return;
    GermSteps::AttachOutside(store_.Column(column_), static_cast<std::size_t>(slot_), period,
                             kernel.Source(amount) * kernel.Distance(distance), area);
}

void TGerm::Release(int period, long double fraction) {
    if (!IsPeriod(period)) return;
    GermSteps::Release(store_.Column(column_), static_cast<std::size_t>(slot_), period, fraction);
}

void TGerm::WashOff(int period, long double factor) {
    if (!IsPeriod(period)) return;
    GermSteps::WashOff(store_.Column(column_), static_cast<std::size_t>(slot_), period, factor);
}

// The period is only checked; drying works on dryCount.
void TGerm::Dry(int period, int dryCount) {
    if (!IsPeriod(period)) return;
    GermSteps::Dry(store_.Column(column_), static_cast<std::size_t>(slot_), dryCount);
}

// No period check: the wet series is shifted every call.
void TGerm::ShiftWet() {
    GermSteps::ShiftWet(store_.Column(column_), static_cast<std::size_t>(slot_));
}

void TGerm::Penetrate(int wetAge, long double lesionIndex, long double control,
                      long double tempIndex, long double agingIndex, long double fertilizer,
                      long double infectionProb, long double maxPenetrationCoef,
                      long double variation) {
    if (!IsPeriod(wetAge)) return;
    GermSteps::Penetrate(store_.Column(column_), static_cast<std::size_t>(slot_), wetAge,
                         lesionIndex, control, tempIndex, agingIndex, fertilizer, infectionProb,
                         maxPenetrationCoef, variation);
}

// New lesions of the day, limited by the free leaf area; the lesions over 1 and 5 mm
// from the cohorts before today (summed by the day's lesion update) and today's.
void TGerm::Establish(long double leafArea, long double lesionRatio) {
    // New lesions come from the Established value gathered in the work, limited by crowding on the
    // free area leafArea * (1 - r): e.g. leafArea 10 and r 0.2 leave 8. Below Crowded density all
    // become lesions; above, a power of the density, capped at Max, per unit of free area. A
    // lesion ratio of 1 or more is replaced by MaxRatio.
    TGermDayState& st = State();
    const int d = st.Day;
    if (d < 0 || d >= RecordCount()) return;
    TGermWork& w = Working();
    using namespace Establishment;
    long double r = lesionRatio;
    if (r >= 1) r = MaxRatio;
    const long double e = w.Established;
    const long double q = DensityScale * e / (leafArea * (1 - r));
    long double n;
    if (q < Crowded) {
        n = e;
    } else {
        long double f = Scale * std::pow(q, Exponent);
        if (f > Max) f = Max;
        n = leafArea * (1 - r) * f / DensityScale;
    }
    long double& cohort = cohort_[static_cast<std::size_t>(d)];
    // A negative number adds nothing; a nonzero cohort makes today the first cohort if none was
    // earlier.
    if (n > 0) cohort = cohort + n;
    if (cohort != 0) firstCohort_ = std::min(firstCohort_, d);
    // The gathered value is used once per day.
    w.Established = 0;
    // Earlier cohorts' 1 and 5 mm counts from the walk plus today's cohort when the age-0 length
    // exceeds each limit; a count is written only when positive and left as it was otherwise.
    long double s1 = st.Earlier1mm;
    long double s5 = st.Earlier5mm;
    const long double l = LesionLengthAt(0);
    if (l > DiseasedArea::CountedLength1) s1 += cohort;
    if (l > DiseasedArea::CountedLength5) s5 += cohort;
    if (TRecord* rec = Record(d)) {
        if (s1 > 0) rec->Lesions1mm = s1;
        if (s5 > 0) rec->Lesions5mm = s5;
    }
    // The day is over: its counts go into its record.
    if (st.CountsDay == d) CloseCounts();
}

// E.g. exponent 2 turns 500 into 5.
long double TGerm::Scaled(long double value) const { return value / scale_; }

// Change of the cumulative count from the day before; day 0 takes its whole count, and a missing
// record counts as 0 on its side.
long double TGerm::Difference(int day, bool fiveMm) const {
    const TRecord* today = Record(day);
    const long double now = today ? (fiveMm ? today->Lesions5mm : today->Lesions1mm) : 0;
    if (day == 0) return now;
    const TRecord* before = Record(day - 1);
    return now - (before ? (fiveMm ? before->Lesions5mm : before->Lesions1mm) : 0);
}

// Compatible races only; the resistant variants below give the scaled counts of the others.
long double TGerm::NewLesions1mm(int day) const {
    if (day < 0 || day >= RecordCount() || !Compatible()) return 0;
    return Difference(day, false);
}

long double TGerm::NewLesions5mm(int day) const {
    if (day < 0 || day >= RecordCount() || !Compatible()) return 0;
    return Difference(day, true);
}

long double TGerm::Lesions1mm(int day) const {
    if (day < 0 || day >= RecordCount() || !Compatible()) return 0;
    const TRecord* r = Record(day);
    return r ? r->Lesions1mm : 0;
}

long double TGerm::Lesions5mm(int day) const {
    if (day < 0 || day >= RecordCount() || !Compatible()) return 0;
    const TRecord* r = Record(day);
    return r ? r->Lesions5mm : 0;
}

long double TGerm::ResistantNewLesions1mm(int day) const {
    if (day < 0 || day >= RecordCount() || Compatible()) return 0;
    return Scaled(Difference(day, false));
}

long double TGerm::ResistantNewLesions5mm(int day) const {
    if (day < 0 || day >= RecordCount() || Compatible()) return 0;
    const long double diff = Difference(day, true);
    // A drop is given unscaled; only a rise is divided by the scale.
    return diff > 0 ? Scaled(diff) : diff;
}

long double TGerm::ResistantLesions1mm(int day) const {
    if (day < 0 || day >= RecordCount() || Compatible()) return 0;
    const TRecord* r = Record(day);
    return Scaled(r ? r->Lesions1mm : 0);
}

long double TGerm::ResistantLesions5mm(int day) const {
    if (day < 0 || day >= RecordCount() || Compatible()) return 0;
    const TRecord* r = Record(day);
    return Scaled(r ? r->Lesions5mm : 0);
}

template <class F>
long double TGerm::TodayOr(int day, F sum, long double TRecord::*kept) const {
    if (day < 0 || day >= RecordCount()) return 0;
    const TGermColumn& c = store_.Column(column_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    if (c.State[s].CountsDay == day) return sum(c.Today[s].Counts());
    const TRecord* r = Record(day);
    return r ? r->*kept : 0;
}

long double TGerm::AttachedToday(int day) const {
    return TodayOr(
        day, [](const TPeriodCounts& c) { return PeriodSum(c.Attached); }, &TRecord::Attached);
}

long double TGerm::ProducedToday(int day) const {
    return TodayOr(
        day, [](const TPeriodCounts& c) { return PeriodSum(c.Produced); }, &TRecord::Produced);
}

long double TGerm::ReleasedToday(int day) const {
    return TodayOr(
        day, [](const TPeriodCounts& c) { return PeriodSum(c.Released); }, &TRecord::Released);
}

long double TGerm::OutsideToday(int day) const {
    return TodayOr(
        day, [](const TPeriodCounts& c) { return PeriodSum(c.Outside); }, &TRecord::Outside);
}

long double TGerm::EstablishedToday(int day) const {
    if (day < 0 || day >= RecordCount()) return 0;
    // Through GetDay, so the open day gives today's value if written.
    return GetDay(day).Established;
}

void TGerm::TableValues(TTableValue value, int first, int count, long double* out,
                        std::size_t stride) const {
    // As the accessors above give them, day after day; a day without a record (before
    // the leaf's first, outside the records) has none.
    const TGermColumn& c = store_.Column(column_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    const int bufferDay = c.State[s].CountsDay;
    const bool compatible = Compatible();
    for (int i = 0; i < count; ++i) {
        const int d = first + i;
        long double& v = out[static_cast<std::size_t>(i) * stride];
        v = 0;
        // Days without a record stay 0.
        const TRecord* r = d >= 0 && d < RecordCount() ? Record(d) : nullptr;
        if (r == nullptr) continue;
        switch (value) {
            case TTableValue::Produced:
                // The open day reads the buffer, closed days their record.
                v = d == bufferDay ? PeriodSum(c.Today[s].Counts().Produced) : r->Produced;
                break;
            case TTableValue::Released:
                v = d == bufferDay ? PeriodSum(c.Today[s].Counts().Released) : r->Released;
                break;
            case TTableValue::Attached:
                v = d == bufferDay ? PeriodSum(c.Today[s].Counts().Attached) : r->Attached;
                break;
            case TTableValue::Outside:
                v = d == bufferDay ? PeriodSum(c.Today[s].Counts().Outside) : r->Outside;
                break;
            case TTableValue::Established:
                v = d == bufferDay && c.Today[s].EstablishedWritten ? c.Today[s].Established
                                                                    : r->Established;
                break;
            case TTableValue::Lesions1mm:
                if (compatible) v = r->Lesions1mm;
                break;
            case TTableValue::Lesions5mm:
                if (compatible) v = r->Lesions5mm;
                break;
            case TTableValue::ResistantLesions1mm:
                if (!compatible) v = Scaled(r->Lesions1mm);
                break;
            case TTableValue::ResistantLesions5mm:
                if (!compatible) v = Scaled(r->Lesions5mm);
                break;
            case TTableValue::NewLesions1mm:
                if (compatible) v = Difference(d, false);
                break;
            case TTableValue::NewLesions5mm:
                if (compatible) v = Difference(d, true);
                break;
            case TTableValue::ResistantNewLesions1mm:
                if (!compatible) v = Scaled(Difference(d, false));
                break;
            case TTableValue::ResistantNewLesions5mm:
                if (!compatible) {
                    const long double diff = Difference(d, true);
                    v = diff > 0 ? Scaled(diff) : diff;
                }
                break;
            default:
                break;
        }
    }
}

// Adds, not sets, each day's values into out, so several populations can be summed into one table;
// kinds lie kindStride apart counting from Produced, days dayStride apart.
void TGerm::AddTableValues(int first, int count, long double* out, std::size_t kindStride,
                           std::size_t dayStride) const {
    const TGermColumn& c = store_.Column(column_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    const int bufferDay = c.State[s].CountsDay;
    const bool compatible = Compatible();
    auto at = [&](TTableValue value, int i) -> long double& {
        return out[static_cast<std::size_t>(static_cast<int>(value) -
                                            static_cast<int>(TTableValue::Produced)) *
                       kindStride +
                   static_cast<std::size_t>(i) * dayStride];
    };
    // the days with records
    const int from = std::max(0, std::max(std::max(first, firstLeafDay_), 0) - first);
    const int to = std::min(
        count, std::min(RecordCount(), firstLeafDay_ + static_cast<int>(records_.size())) - first);
    for (int i = from; i < to; ++i) {
        const int d = first + i;
        const TRecord& r = records_[static_cast<std::size_t>(d - firstLeafDay_)];
        if (d == bufferDay) {
            const TPeriodCounts& today = c.Today[s].Counts();
            at(TTableValue::Produced, i) += PeriodSum(today.Produced);
            at(TTableValue::Released, i) += PeriodSum(today.Released);
            at(TTableValue::Attached, i) += PeriodSum(today.Attached);
            at(TTableValue::Outside, i) += PeriodSum(today.Outside);
            // The buffered established value counts only if written today.
            at(TTableValue::Established, i) +=
                c.Today[s].EstablishedWritten ? c.Today[s].Established : r.Established;
        } else {
            at(TTableValue::Produced, i) += r.Produced;
            at(TTableValue::Released, i) += r.Released;
            at(TTableValue::Attached, i) += r.Attached;
            at(TTableValue::Outside, i) += r.Outside;
            at(TTableValue::Established, i) += r.Established;
        }
        // New lesions as Difference gives them.
        const TRecord* before = d == 0 ? nullptr : Record(d - 1);
        const long double new1 =
            d == 0 ? r.Lesions1mm : r.Lesions1mm - (before ? before->Lesions1mm : 0);
        const long double new5 =
            d == 0 ? r.Lesions5mm : r.Lesions5mm - (before ? before->Lesions5mm : 0);
        if (compatible) {
            at(TTableValue::Lesions1mm, i) += r.Lesions1mm;
            at(TTableValue::Lesions5mm, i) += r.Lesions5mm;
            at(TTableValue::NewLesions1mm, i) += new1;
            at(TTableValue::NewLesions5mm, i) += new5;
        } else {
            at(TTableValue::ResistantLesions1mm, i) += Scaled(r.Lesions1mm);
            at(TTableValue::ResistantLesions5mm, i) += Scaled(r.Lesions5mm);
            at(TTableValue::ResistantNewLesions1mm, i) += Scaled(new1);
            at(TTableValue::ResistantNewLesions5mm, i) += new5 > 0 ? Scaled(new5) : new5;
        }
    }
}

// Cache hints for the object's first 192 bytes and its day state; they change no result.
void TGerm::PrefetchObject() const {
    const char* p = reinterpret_cast<const char*>(this);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
    __builtin_prefetch(&store_.Column(column_).State[static_cast<std::size_t>(slot_)]);
}

// Hints for what the day's steps touch first; nothing when no day is set.
void TGerm::PrefetchDay() const {
    const int d = State().Day;
    if (d < 0) return;
    // the youngest lengths, today's cohort and record
    if (!lengths_.empty()) {
        __builtin_prefetch(&lengths_.back());
        __builtin_prefetch(&rates_.back());
    }
    __builtin_prefetch(&cohort_[static_cast<std::size_t>(d)]);
    if (const TRecord* r = Record(d)) __builtin_prefetch(r);
    __builtin_prefetch(&store_.Column(column_).Work[static_cast<std::size_t>(slot_)]);
}

std::string TGerm::DumpFileName() const {
    // E.g. population 12 gives the prefix followed by TGerm12.CSV.
    return filePrefix_ + "TGerm" + std::to_string(germNo_) + "." + "CSV";
}

void TGerm::SaveDump() const {
    // the numbers written straight into the file's bytes
    OrEngineText::TResultText text(DumpFileName());
    text.Line(OrEngineText::GermHeader);
    text.Date(startDate_);
    text.Item(CommaItem(race_.Name));
    text.Int(race_.Value);
    text.Num(count_);
    text.Date(race_.InfectionDate);
    text.Int(race_.InfectionLeaf);
    text.Int(0);  // the initial share, never set
    text.Num(race_.InducedArea);
    text.Num(race_.InducedLesionLength);
    text.Int(race_.InducedDays);
    text.Int(race_.MutationExponent);
    text.Num(race_.DistributionSelf);
    text.Num(race_.DistributionOther);
    text.Num(race_.Stabilizing);
    text.Int(RecordCount());
    text.EndLine(":");
    text.Line(OrEngineText::GermRecordHeader);
    for (int d = 0; d < RecordCount(); ++d) {
        // GetDay and GetPeriods give the open day from the buffer, so a dump mid-day shows today's
        // counts.
        const TGermDay rec = GetDay(d);
        const TPeriodCounts per = GetPeriods(d);
        text.Date(rec.Date);
        text.Num(rec.LesionLength);
        text.Num(rec.Cohort);
        text.Int(rec.Shape);
        text.Num(rec.DryAttached);
        text.Num(rec.Established);
        text.Num(rec.LesionArea);
        text.Num(rec.Lesions1mm);
        text.Num(rec.Lesions5mm);
        text.Nums(per.Attached);
        text.Nums(per.Produced);
        text.Nums(per.Released);
        text.Nums(per.Remaining);
        text.Nums(per.Outside);
        text.EndLine(":");
    }
    text.Write();
}
