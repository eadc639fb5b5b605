/*
 * Runs one rice hill through the season. BuildLeaves emerges the leaves period by period from
 * temperatures, and AddRace gives every leaf the same populations. The caller then drives each day
 * through BeginDay, ApplyControl and the per-period steps up to EndDay; SendToHills follows
 * PeriodSpores. topLeaf_, fixed in BeginDay, bounds every later step of the day through Top(). The
 * wet-run counters carry across periods and days and feed ComputePenetration, which writes the day
 * record at dayIndex_. Population data lives in the TGermStore columns at each leaf's slot, and
 * the positional spread and the hill exchange read and write it there directly.
 */
#include "OrOryzae.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "OrDayWeather.h"
#include "OrDispersal.h"
#include "OrEngineText.h"
#include "OrEnvPa.h"
#include "OrGermSteps.h"
#include "OrGrowPa.h"
#include "OrNormalCdf.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

// Sizes the accumulator for one period and zeroes it. SendToHills only adds into Sum and Senders,
// so this must run before each period's sends. The size_t casts keep columns × leaves from
// overflowing int.
void THillSpores::Clear(int columns, int leaves) {
    Columns = columns;
    Leaves = leaves;
    Sum.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(leaves), 0.0L);
    Senders.assign(static_cast<std::size_t>(columns), 0);
}

TOryzae::TOryzae(TGermStore& store, int days, std::uint8_t dynamicsKind, std::int64_t dynamicsValue,
                 long double areaRatio, int index, double startDate)
    : TOryzae(&store, days, dynamicsKind, dynamicsValue, areaRatio, index, startDate) {}

TOryzae::TOryzae(int days, std::uint8_t dynamicsKind, std::int64_t dynamicsValue,
                 long double areaRatio, int index, double startDate)
    : TOryzae(nullptr, days, dynamicsKind, dynamicsValue, areaRatio, index, startDate) {}

// own_ is declared before store_, so it is already built when store_ binds to *own_ in the
// own-store case. endDate_ is the last simulated day: start 100 and 30 days give 129. Each day
// gets one dated record, and zero or negative days give none.
TOryzae::TOryzae(TGermStore* store, int days, std::uint8_t dynamicsKind, std::int64_t dynamicsValue,
                 long double areaRatio, int index, double startDate)
    : own_(store != nullptr ? nullptr : std::make_unique<TGermStore>()),
      store_(store != nullptr ? *store : *own_),
      startDate_(startDate),
      endDate_(startDate + days - 1),
      days_(days),
      areaRatio_(areaRatio),
      dynamicsKind_(dynamicsKind),
      dynamicsValue_(dynamicsValue),
      index_(index) {
    records_.resize(static_cast<std::size_t>(std::max(days, 0)));
    for (int d = 0; d < days; ++d) records_[static_cast<std::size_t>(d)].Date = startDate + d;
}

void TOryzae::SetConditions(const TEnvParams* env, const TGrowParams* grow) {
    env_ = env;
    grow_ = grow;
}

void TOryzae::SetLine(const std::string& name, std::int32_t value) {
    lineName_ = name;
    lineValue_ = value;
}

// Whole-day offset from the start, with both dates truncated: start 100.5 and date 103.2 give 3.
// Any date before the start day gives -1 (an n of -1 falls through to the cast). Dates past the
// last record clamp to the last index, which is -1 when there are no records.
int TOryzae::DayIndexOf(double date) const {
    const double n = std::trunc(date) - std::trunc(startDate_);
    if (n < -1) return -1;
    if (n >= static_cast<double>(records_.size())) return static_cast<int>(records_.size()) - 1;
    return static_cast<int>(n);
}

void TOryzae::SetDate(double date) {
    currentDate_ = date;
    dayIndex_ = DayIndexOf(date);
    for (auto& leaf : leaves_) leaf->SetDate(date);
}

TLeaf* TOryzae::Leaf(int index) const {
    if (index < 0 || index >= LeafCount()) return nullptr;
    return leaves_[static_cast<std::size_t>(index)].get();
}

TOryzaeDay TOryzae::GetDayRecord(int index) const {
    if (index < 0 || index >= static_cast<int>(records_.size())) return TOryzaeDay{};
    return records_[static_cast<std::size_t>(index)];
}

// With preassigned slots (SetSlots), leaf number n takes slot first+n while n is below
// LeafPositions; otherwise the store adds a slot. interval_ is refreshed from the newest leaf's
// LeafInterval, rounded half up (4.6 gives 5), and BuildLeaves divides by it. grow_ must be set
// here, as it is dereferenced.
void TOryzae::AddLeaf(int number, double date, long double startAge, long double area) {
    const int slot =
        firstSlot_ >= 0 && number < LeafPositions ? firstSlot_ + number : store_.AddSlot();
    auto leaf =
        std::make_unique<TLeaf>(store_, slot, number, date, startAge, area, lineValue_, areaRatio_,
                                TLeaf::CalcAreaOf(dynamicsValue_, area, areaRatio_));
    leaf->SetFilePrefix(resultDir_ + std::to_string(index_));
    leaf->SetKeepPeriods(keepPeriods_);
    if (days_ == 0)
        leaf->ClearDays(endDate_);  // nothing is simulated: the leaf has no day record
    else
        leaf->PrepareDays(endDate_);
    leaf->SetConditions(env_);
    leaf->SetDate(currentDate_);
    leaves_.push_back(std::move(leaf));
    interval_ = static_cast<int>(std::trunc(grow_->LeafInterval(LeafCount() - 1) + 0.5L));
}

// Leaf emergence over the simulated days, from the period temperatures. During the
// emergence the plant's date is the day being looked at, so that each leaf records its
// age on that day.
void TOryzae::BuildLeaves(const std::vector<TDayWeather>& days) {
    // Checked up front because AddLeaf and every age step read grow_.
    if (grow_ == nullptr) throw EWynError("GrowParams (生育条件)オブジェクトが設定されていません");
    long double age = grow_->StartLeafAge;
    // lastAge is the start age rounded up plus the leaf count: start 2.3 and 10 leaves give 13.
    // Once a day ends with the age's integer part there, emergence stops.
    const int lastAge = static_cast<int>(std::trunc(age + 0.9999999L)) +
                        static_cast<std::int16_t>(grow_->LeafCount);
    SetDate(startDate_);
    AddLeaf(0, startDate_, age, grow_->LeafArea(0));
    for (int d = 0; d < days_ && d < static_cast<int>(days.size()); ++d) {
        const double date = startDate_ + d;
        SetDate(date);
        const TDayWeather& weather = days[static_cast<std::size_t>(d)];
        long long newAge = 0;
        for (int p = 0; p < PeriodCount; ++p) {
            const long double t = weather.Temperature[static_cast<std::size_t>(p)];
            // Temperature class for GrowthCoefficient: below 16 is 0, 16 to 18 is 1, 18 to 20 is
            // 2, 20 to 25 is 3, and 25 and above is 4. For example, 19.5 gives 2.
            const int cls = t < 16 ? 0 : t < 18 ? 1 : t < 20 ? 2 : t < 25 ? 3 : 4;
            const long long oldAge = static_cast<long long>(std::trunc(age));
            // Each period adds the class coefficient spread over the current leaf interval and the
            // day's periods, plus 0.0001. With coefficient 2 and interval 5, a day adds 0.4 plus
            // PeriodCount × 0.0001. interval_ changes as leaves are added, so each new leaf grows
            // at its own interval.
            age =
                age +
                static_cast<long double>(grow_->GrowthCoefficient(cls)) / interval_ / PeriodCount +
                0.0001L;
            LeafAt(LeafCount() - 1).SetLeafAge(p, age);
            newAge = static_cast<long long>(std::trunc(age));
            // A new leaf emerges only when the integer part of the age rises. It starts at that
            // integer plus 0.1 and is given the same period age, so both leaves hold a value for
            // period p.
            if (newAge <= oldAge) continue;
            // Once all leaves are present, the rest of the day's periods are skipped, but the day
            // loop still runs until lastAge or the last day.
            if (LeafCount() >= grow_->LeafCount) break;
            const int number = LeafCount();
            AddLeaf(number, date, static_cast<long double>(newAge) + 0.1L, grow_->LeafArea(number));
            LeafAt(LeafCount() - 1).SetLeafAge(p, age);
        }
        if (newAge >= lastAge) break;
    }
}

// Start age 3.1 gives position 4. A leaf emerged in BuildLeaves at age 5 starts at 5.1, so its
// position is 6.
int TOryzae::InfectionPosition(const TLeaf& leaf) {
    return static_cast<int>(std::trunc(leaf.StartLeafAge())) + 1;
}

void TOryzae::AddRace(const TRaceParams& race, long double lesionCount) {
    for (auto& leaf : leaves_) {
        // Every leaf receives the race, with zero lesions off the infection position, which keeps
        // the populations of all leaves alike for Uniform. The leaf's date is moved to the
        // infection date before the germ is added.
        leaf->SetDate(race.InfectionDate);
        const long double count =
            InfectionPosition(*leaf) == static_cast<int>(race.InfectionLeaf) ? lesionCount : 0;
        leaf->AddGerm(race, count, count);
    }
}

// Scans every leaf and keeps the last index whose half-elongation date is set (positive) and not
// after the date, so a gap does not stop the scan. Returns 0 when no leaf qualifies.
int TOryzae::TopLeafOn(double date) const {
    int top = 0;
    for (int i = 0; i < LeafCount(); ++i) {
        const double half = LeafAt(i).HalfElongationDate();
        if (half > 0 && half <= date) top = i;
    }
    return top;
}

// Leaves without a day record on the date are skipped. The first leaf with one is the reference
// and must itself have distinct race names. Every later leaf must match its population count and
// name key, and also its mask key when masks is set. With no leaf in range the result is true.
bool TOryzae::Uniform(double date, int top, bool masks) const {
    const TLeaf* reference = nullptr;
    for (int i = 0; i <= top && i < LeafCount(); ++i) {
        const TLeaf& leaf = LeafAt(i);
        const int d = leaf.DayIndexOf(date);
        if (d < 0 || d >= leaf.RecordCount()) continue;
        if (reference == nullptr) {
            reference = &leaf;
            if (!leaf.DistinctRaceNames()) return false;
            continue;
        }
        // the same races in the same order, by their keys
        if (leaf.GermCount() != reference->GermCount() || leaf.NameKey() != reference->NameKey())
            return false;
        if (masks && leaf.MaskKey() != reference->MaskKey()) return false;
    }
    return true;
}

bool TOryzae::UniformOn(double date, bool masks) const {
    return Uniform(date, TopLeafOn(date), masks);
}

const TLeaf* TOryzae::FirstActiveLeafOn(double date) const {
    const int top = TopLeafOn(date);
    for (int i = 0; i <= top && i < LeafCount(); ++i) {
        const TLeaf& leaf = LeafAt(i);
        const int d = leaf.DayIndexOf(date);
        if (d >= 0 && d < leaf.RecordCount()) return &leaf;
    }
    return nullptr;
}

// Leaf i+1's populations are prefetched before leaf i updates its lesions, so each request is
// issued one leaf ahead of its use.
void TOryzae::BeginDay(const TDayWeather& day) {
    SetDate(day.Date);
    topLeaf_ = TopLeafOn(currentDate_);
    if (LeafCount() > 0) LeafAt(0).PrefetchGerms();
    for (int i = 0; i <= topLeaf_ && i < LeafCount(); ++i) {
        if (i + 1 <= topLeaf_ && i + 1 < LeafCount()) LeafAt(i + 1).PrefetchGerms();
        LeafAt(i).UpdateLesions(day);
    }
}

// Fungicide in effect: near the full maximum on the spray day, half after the half-life,
// nothing beyond twice the half-life. Only the sprays the conditions count act.
void TOryzae::ApplyControl() {
    // At most five sprays act, whatever SprayCount says. A spray counts only from its own day on
    // and only with a positive half-life; a NaN date or half-life fails these tests too.
    const int count = std::min<int>(env_->SprayCount, 5);
    for (int s = 0; s < count; ++s) {
        const double ds = env_->SprayDate(s);
        const long double h = env_->HalfLife(s);
        if (!(ds <= currentDate_) || !(h > 0)) continue;
        // x is the whole days past the half-life, and the Cdf spread is h/3.5. With h 10 and spray
        // day 100: day 100 gives z −3.5 and nearly the full maximum/100, day 110 gives z 0 and
        // about half, and day 120 gives z 3.5 and nearly nothing. Overlapping sprays add on each
        // leaf.
        const long double x = std::trunc(static_cast<long double>(currentDate_) - h - ds);
        const float f = NormalCdfOf(0.0001f, static_cast<float>(x / (h / 3.5L)));
        const long double v = static_cast<long double>(env_->MaxControlValue(s)) *
                              (1 - static_cast<long double>(f)) / 100;
        for (int i = 0; i <= topLeaf_ && i < LeafCount(); ++i) LeafAt(i).AddControl(v);
    }
}

// Spores within the hill: every active leaf sends to every active leaf, the top leaf
// keeping TopLeafRetention of what it holds after each sender.
void TOryzae::PeriodSpores(const TDayWeather& day, int period, const TDispersalKernel& kernel,
                           bool uniform) {
    // Top() is -1 without leaves, and every loop here is then empty. Spreading reads what
    // sporulated in this period, and release comes after it. The positional spread runs only when
    // IsPeriod holds and the populations are alike, checked without masks unless the caller
    // vouches.
    const int top = Top();
    for (int i = 0; i <= top; ++i) LeafAt(i).Sporulate(day, period);
    if (top >= 0 && IsPeriod(period) && (uniform || Uniform(currentDate_, top, false)))
        SpreadPositional(period, kernel);
    else
        SpreadGeneral(period, kernel);
    for (int i = 0; i <= top; ++i) LeafAt(i).Release(period, kernel.ReleaseRatio());
}

// With the same races on every active leaf, population k of each leaf sends to
// population k of each leaf: one dispersal factor per population, the amounts in the
// order of the sending leaves, as the leaves send one after another.
void TOryzae::SpreadPositional(int period, const TDispersalKernel& kernel) {
    const int top = Top();
    const std::size_t n = static_cast<std::size_t>(top) + 1;
    // the active leaves, in leaf order
    active_.clear();
    std::size_t races = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const TLeaf& leaf = *leaves_[j];
        if (!leaf.IsActive()) continue;
        active_.push_back(static_cast<char>(j));
        // races is taken from the last active leaf, since Uniform makes every active leaf's count
        // the same. active_ holds leaf indices as char.
        races = static_cast<std::size_t>(leaf.GermCount());
    }
    const std::size_t m = active_.size();
    // factors_[a * races + k]: population k of the a-th active leaf
    factors_.assign(m * races, 0);
    for (std::size_t a = 0; a < m; ++a) {
        const std::size_t s =
            static_cast<std::size_t>(leaves_[static_cast<std::size_t>(active_[a])]->Slot());
        for (std::size_t k = 0; k < races; ++k)
            factors_[a * races + k] =
                GermSteps::SourceFactor(store_.Column(static_cast<int>(k)), s, kernel);
    }
    attached_.resize(races);
    rates_.resize(races);
    targets_.resize(races);
    // What reaches each leaf position from all senders: the distance factor is a power,
    // B^(-d e) = r^d, so the sums over the senders below and above a position follow
    // from their neighbour's (one pass upwards, one downwards) instead of every pair.
    const long double r = kernel.Distance(1);
    reach_.assign(n * races, 0);
    above_.assign(races, 0);
    // Upward pass: each position gets the position below times r, plus its own sender factor, so
    // it holds the senders at or below it. Senders at 0 and 2 with factors f0 and f2, and r 0.5,
    // give f0, 0.5f0 and 0.25f0+f2.
    for (std::size_t a = 0, p = 0; p < n; ++p) {
        const bool sends = a < m && static_cast<std::size_t>(active_[a]) == p;
        long double* here = reach_.data() + p * races;
        const long double* below = p > 0 ? here - races : nullptr;
        for (std::size_t k = 0; k < races; ++k)
            here[k] = (below ? below[k] * r : 0.0L) + (sends ? factors_[a * races + k] : 0.0L);
        if (sends) ++a;
    }
    // Downward pass: above_ is added before the current sender's factor joins it, so no sender
    // counts twice. The example ends with f0+0.25f2, 0.5f0+0.5f2 and 0.25f0+f2, which is the sum
    // of f × r^|p−j| over all senders.
    for (std::size_t p = n, a = m; p-- > 0;) {
        long double* here = reach_.data() + p * races;
        const bool sends = a > 0 && static_cast<std::size_t>(active_[a - 1]) == p;
        for (std::size_t k = 0; k < races; ++k) {
            here[k] = here[k] + above_[k];
            above_[k] = (above_[k] + (sends ? factors_[(a - 1) * races + k] : 0.0L)) * r;
        }
        if (sends) --a;
    }
    // Only active leaves receive. Populations not active on the target (targets_ false) keep their
    // Attached untouched; for the others, the new value goes both to the work row and to the day's
    // period record.
    for (std::size_t b = 0; b < m; ++b) {
        const std::size_t i = static_cast<std::size_t>(active_[b]);
        const TLeaf& target = *leaves_[i];
        const bool reduced = static_cast<int>(i) == topLeaf_;
        const long double area = target.RemainingArea();
        const std::size_t s = static_cast<std::size_t>(target.Slot());
        for (std::size_t k = 0; k < races; ++k) {
            const TGermColumn& c = store_.Column(static_cast<int>(k));
            targets_[k] = GermSteps::Active(c, s);
            attached_[k] = c.Work[s].Attached;
            rates_[k] = c.State[s].DistributionSelf;
        }
        if (reduced) {
            // The top leaf keeps its share after every sender: sender after sender, each
            // population's series as AttachSelfSeries forms it; the populations side by
            // side (those not active today are left as they are below).
            for (std::size_t a = 0; a < m; ++a) {
                const std::size_t j = static_cast<std::size_t>(active_[a]);
                // The top leaf cannot use reach_. Its retention is applied after each sender, so
                // the result depends on each amount separately, and each sender's Amount is built
                // from its own factor and distance |i − j|.
                const int distance = static_cast<int>(i > j ? i - j : j - i);
                const long double* f = factors_.data() + a * races;
                for (std::size_t k = 0; k < races; ++k)
                    attached_[k] = GermSteps::AttachedAfter(
                        attached_[k], kernel.Amount(area, f[k], distance), rates_[k], true);
            }
        } else {
            // every other leaf: all senders at once
            const long double* sum = reach_.data() + i * races;
            for (std::size_t k = 0; k < races; ++k)
                attached_[k] =
                    GermSteps::AttachedAfter(attached_[k], area * sum[k], rates_[k], false);
        }
        for (std::size_t k = 0; k < races; ++k) {
            if (!targets_[k]) continue;
            TGermColumn& c = store_.Column(static_cast<int>(k));
            c.Work[s].Attached = attached_[k];
            GermSteps::Today(c, s).Periods[static_cast<std::size_t>(period)].Attached =
                attached_[k];
        }
    }
    // Totals are summed for every leaf up to Top(), active or not.
    for (std::size_t i = 0; i < n; ++i) leaves_[i]->SumAttached(period);
}

// Each population of each leaf to each leaf by race name, founding a population where
// the race is new.
void TOryzae::SpreadGeneral(int period, const TDispersalKernel& kernel) {
    // Every leaf up to Top() sends to every one, itself included, and the last argument marks the
    // top leaf. A target's total is summed only after all senders have reached it, at a cost of
    // (Top()+1)² DisperseTo calls.
    const int top = Top();
    for (int i = 0; i <= top; ++i) {
        for (int j = 0; j <= top; ++j)
            LeafAt(j).DisperseTo(period, j, i, kernel, LeafAt(i), i == topLeaf_);
        LeafAt(i).SumAttached(period);
    }
}

// Adds into out, which Clear must have sized and zeroed. For each column k, every active leaf that
// has population k and a positive released amount counts once in Senders[k]. It then spreads
// Source(amount) over all out.Leaves positions with Distance(|j − i|). The amount is read from
// column k at the leaf's slot.
void TOryzae::SendToHills(const TDispersalKernel& kernel, THillSpores& out) const {
    const int top = Top();
    for (int k = 0; k < out.Columns; ++k) {
        const TGermColumn& c = store_.Column(k);
        long double* row =
            out.Sum.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(out.Leaves);
        for (int i = 0; i <= top; ++i) {
            const TLeaf& leaf = LeafAt(i);
            if (!leaf.IsActive() || k >= leaf.GermCount()) continue;
            const long double amount = c.Work[static_cast<std::size_t>(leaf.Slot())].Released;
            if (!(amount > 0)) continue;
            out.Senders[static_cast<std::size_t>(k)] += 1;
            const long double f = kernel.Source(amount);
            for (int j = 0; j < out.Leaves; ++j) row[j] += f * kernel.Distance(std::abs(j - i));
        }
    }
}

void TOryzae::ReceiveFromHills(int period, const long double* sums, int leaves,
                               const std::vector<char>& sent) {
    const int top = Top();
    // Columns with sent false are skipped whole. Entry j of a sent column goes to leaf j if that
    // leaf is active and has population k, and it attaches over the leaf's remaining area.
    for (std::size_t k = 0; k < sent.size(); ++k) {
        if (!sent[k]) continue;
        TGermColumn& c = store_.Column(static_cast<int>(k));
        const long double* row = sums + k * static_cast<std::size_t>(leaves);
        for (int j = 0; j <= top; ++j) {
            const TLeaf& leaf = LeafAt(j);
            if (!leaf.IsActive() || static_cast<int>(k) >= leaf.GermCount()) continue;
            GermSteps::AttachOutside(c, static_cast<std::size_t>(leaf.Slot()), period, row[j],
                                     leaf.RemainingArea());
        }
    }
}

void TOryzae::ReceiveSpores(const TGerm& germ, int period, long double amount, int sourceLeafNo,
                            const TDispersalKernel& kernel) {
    const int top = Top();
    for (int i = 0; i <= top; ++i)
        LeafAt(i).ReceiveOutsideSpores(period, sourceLeafNo, germ, kernel, amount);
}

void TOryzae::PeriodRain(const TDayWeather& day, int period) {
    const std::size_t p = static_cast<std::size_t>(period);
    // Only wetness code 3 washes spores off; other codes leave the leaves untouched.
    if (day.Wetness[p] != 3) return;
    const int top = Top();
    for (int i = 0; i <= top; ++i) LeafAt(i).WashOff(period, day.WashOff[p]);
}

void TOryzae::PeriodWetness(const TDayWeather& day, int period) {
    const int code = day.Wetness[static_cast<std::size_t>(period)];
    const int top = Top();
    // A dry period ends the wet run: the counters and temperature sums are reset, and each active
    // leaf gets the dry period with the running count of dry periods.
    if (code == 0) {
        dryCount_ += 1;
        wetCount_ = 0;
        wetCodeSum_ = 0;
        for (int i = 0; i <= top; ++i) LeafAt(i).DryPeriod(period, dryCount_);
        wetTempSums_.fill(0);
        return;
    }
    dryCount_ = 0;
    wetCount_ = std::min(wetCount_ + 1, PeriodCount);
    wetCodeSum_ += code;
    // ShiftWet runs on every leaf, not only the active ones.
    for (int i = 0; i < LeafCount(); ++i) LeafAt(i).ShiftWet();
    const long double t = day.Temperature[static_cast<std::size_t>(period)];
    // wetTempSums_[k] becomes the sum of the last k+1 wet temperatures: 20, 22 and 24 leave [0]
    // 24, [1] 46 and [2] 66. Penetration is computed from the second wet period on.
    for (int k = LastPeriod; k >= 1; --k)
        wetTempSums_[static_cast<std::size_t>(k)] =
            t + wetTempSums_[static_cast<std::size_t>(k - 1)];
    wetTempSums_[0] = t;
    if (wetCount_ > 1) ComputePenetration(day);
}

namespace {
float Cdf(float eps, long double z) { return NormalCdfOf(eps, static_cast<float>(z)); }
}  // namespace

// The infection model of a wet run of WetCount periods.
void TOryzae::ComputePenetration(const TDayWeather& day) {
    const int n = wetCount_;
    using namespace Penetration;
    // Share of the spores completing infection between 3i and 3(i+1) hours.
    long double tm = 0;
    // tm is the mean of the last i+1 wet temperatures, and need is a parabola that is least
    // (NeedMinimum) at NeedOptimum. For i 1 the share is the whole Cdf up to i+1 periods. From i 2
    // on, the Cdf up to i periods is subtracted, so the shares are successive increments.
    for (int i = 1; i <= n - 1; ++i) {
        tm = wetTempSums_[static_cast<std::size_t>(i)] / (i + 1);
        const long double need =
            NeedCurvature * (tm - NeedOptimum) * (tm - NeedOptimum) + NeedMinimum;
        long double prob = Cdf(0.0001f, (PeriodHours * (i + 1) - need) / NeedSpread);
        if (i > 1) prob = prob - Cdf(0.0001f, (PeriodHours * i - need) / NeedSpread);
        infectionProb_[static_cast<std::size_t>(i)] = prob;
    }
    // The maximum penetration coefficient, from the mean temperature of the whole run
    // (the one the infection shares ended with).
    for (int i = 1; i <= n - 1; ++i) {
        // Every i gets the same value. A negative parabola is clamped to 0, and one above 1 is
        // clamped to 1.
        long double c = MaxCoefScale * (MaxCoefBase - MaxCoefCurvature * (tm - MaxCoefOptimum) *
                                                          (tm - MaxCoefOptimum));
        if (c < 0) c = 0;
        if (c > 1) c = 1;
        maxPenetrationCoef_[static_cast<std::size_t>(i)] = c;
    }
    // The shares and coefficients are kept even when the date lies before the first record. Only
    // the record, aging, temperature index and the leaves' penetration are skipped then.
    if (dayIndex_ < 0 || dayIndex_ >= static_cast<int>(records_.size())) return;
    TOryzaeDay& today = records_[static_cast<std::size_t>(dayIndex_)];
    // Variation by the wetness of the run.
    today.Variation =
        static_cast<long double>(wetCodeSum_) / wetCount_ < HeavyCodes ? LightVariation : 1.0L;
    const int top = Top();
    // Aging of the leaves, from the sunshine.
    long double agingFactor;
    // In the first Aging::FirstDays days, every active leaf ages from its half-elongation date and
    // the factor is 1.
    if (dayIndex_ < Aging::FirstDays) {
        for (int i = 0; i <= top; ++i) {
            TLeaf& leaf = LeafAt(i);
            leaf.SetAgingBaseDate(leaf.HalfElongationDate());
        }
        agingFactor = 1;
    } else {
        const long double s9 = day.LaggedSunshineMean;
        const long double s3 = day.SunshineMean3;
        // Duller lagged sunshine (s9 below Aging::Dull) raises the Cdf, so m, the delay in days,
        // approaches MaxDelay. The top leaf is reset to its half-elongation date, and when m is
        // positive every active leaf, the top one included, is moved later by m.
        long double m =
            Aging::MaxDelay * static_cast<long double>(Cdf(0.01f, (Aging::Dull - s9) * 7 / 6));
        if (top >= 0) {
            TLeaf& leaf = LeafAt(top);
            leaf.SetAgingBaseDate(leaf.HalfElongationDate());
        }
        if (m > 0)
            for (int i = 0; i <= top; ++i) {
                TLeaf& leaf = LeafAt(i);
                leaf.SetAgingBaseDate(static_cast<double>(leaf.HalfElongationDate() + m));
            }
        // m becomes the delay's share of MaxDelay, from 0 to 1, for the dull-day factor.
        m = m / Aging::MaxDelay;
        // In sunny spells the base date moves earlier by b, the product of the lagged and 3-day
        // brightness Cdfs, replacing the delay; when a is 0, the delayed dates stay. The factor is
        // then 1. Otherwise it grows from DullFactor with the delay share and the 3-day sunshine
        // Cdf.
        if (s9 > Aging::Sunny) {
            const long double a = Cdf(0.01f, (s9 - Aging::Bright) * 7 / 6);
            if (a > 0) {
                const long double b =
                    a * static_cast<long double>(Cdf(0.01f, (s3 - Aging::Bright) * 7 / 6));
                for (int i = 0; i <= top; ++i) {
                    TLeaf& leaf = LeafAt(i);
                    leaf.SetAgingBaseDate(static_cast<double>(leaf.HalfElongationDate() - b));
                }
            }
            agingFactor = 1;
        } else {
            agingFactor = Aging::DullFactor +
                          Aging::SunFactor * m *
                              static_cast<long double>(Cdf(0.01f, (s3 - Aging::Dull) * 7 / 6));
        }
    }
    // Temperature index, from the mean temperatures the day's weather holds.
    using namespace TemperatureIndex;
    // q nears 1 when the mean before was cool, and u nears 1 when the mean after is below
    // WarmAfter. u is 1 in the run's first days.
    const long double q = Cdf(0.001f, (CoolBefore - day.IndexMeanBefore) * 7 / 2);
    long double u;
    if (dayIndex_ < FirstDays)
        u = 1;
    else
        u = Cdf(0.001f, (WarmAfter - day.IndexMeanAfter) * 7 / 8);
    long double tempIndex;
    // A u of at least one half lowers the index, floored at Min: u 1 and q 1 give Base − Fall.
    // Below one half the index rises: u 0.2 and q 1 give Base + 0.3 Rise.
    if (u >= 0.5L) {
        tempIndex = Base - Fall * u * q;
        if (tempIndex < Min) tempIndex = Min;
    } else {
        tempIndex = Base + Rise * (0.5L - u) * q;
    }
    // Susceptibility and penetration on every active leaf.
    for (int j = 0; j <= top; ++j) {
        TLeaf& leaf = LeafAt(j);
        leaf.UpdateSusceptibility(agingFactor, tempIndex);
        for (int i = 1; i <= n - 1; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            leaf.Penetrate(i, infectionProb_[k], maxPenetrationCoef_[k], today.Variation);
            today.PenetrationRatio[k] =
                today.Variation * infectionProb_[k] * maxPenetrationCoef_[k];
        }
    }
}

// Uses the same one-leaf-ahead prefetch as BeginDay and ends the day with Establish on each active
// leaf.
void TOryzae::EndDay() {
    const int top = Top();
    if (top >= 0) LeafAt(0).PrefetchGerms();
    for (int i = 0; i <= top; ++i) {
        if (i + 1 <= top) LeafAt(i + 1).PrefetchGerms();
        LeafAt(i).Establish();
    }
}

void TOryzae::CheckDay(int d) const {
    // Days outside the records are ignored. Checks run on the plant first, then on each leaf with
    // a record on the date, then on its populations. The first non-finite value throws.
    if (d < 0 || d >= static_cast<int>(records_.size())) return;
    const double date = startDate_ + d;
    // The texts of the message are formed only for a value that is not finite: `where`
    // gives the place.
    auto check = [&](long double value, const char* quantity, auto&& where) {
        if (std::isfinite(value)) return;
        throw EWynError(Format(
            "%s の%sが数値でない値 %s になったため計算を中止しました（同質遺伝子系統 %s の株%s）",
            {OrEngineText::DateText(date), quantity, OrEngineText::Num(value), lineName_,
             std::string(where())}));
    };
    auto plantItself = [] { return std::string(); };
    // Period p is named by its hour, (3p + 12) mod 24: period 0 is 12 and period 4 is 0.
    auto periods = [&](const std::array<long double, PeriodCount>& values, const char* quantity) {
        for (int p = 0; p < PeriodCount; ++p) {
            const long double v = values[static_cast<std::size_t>(p)];
            if (!std::isfinite(v))
                check(v, Format("%s(%d時)", {quantity, (3 * p + 12) % 24}).c_str(), plantItself);
        }
    };
    const TOryzaeDay& plant = records_[static_cast<std::size_t>(d)];
    check(plant.Variation, "侵入率変動係数", plantItself);
    periods(plant.PenetrationRate, "侵入定着率");
    periods(plant.MaxPenetrationCoef, "最高侵入率係数");
    periods(plant.PenetrationRatio, "侵入率比");
    for (const auto& leafPtr : leaves_) {
        const TLeaf& leaf = *leafPtr;
        const int li = leaf.DayIndexOf(date);
        if (li < 0 || li >= leaf.RecordCount()) continue;
        auto onLeaf = [&] { return Format("、葉 %d", {leaf.LeafNo()}); };
        const TLeafDay day = leaf.GetDay(li);
        check(day.LesionArea, "病斑面積", onLeaf);
        check(day.LesionRatio, "病斑占有面積", onLeaf);
        check(day.Control, "防除能力", onLeaf);
        check(day.LesionIndex, "感受性指数(病斑)", onLeaf);
        check(day.AgingIndex, "感受性指数(老熟)", onLeaf);
        check(day.TempIndex, "感受性指数(気温)", onLeaf);
        check(leaf.RemainingArea(), "残存葉面積", onLeaf);
        for (int k = 0; k < leaf.GermCount(); ++k) {
            const TGerm& germ = *leaf.Germ(k);
            const int gi = germ.DayIndexOf(date);
            if (gi < 0) continue;
            auto onGerm = [&] { return onLeaf() + "、菌レース " + germ.RaceName(); };
            const TGermDay g = germ.GetDay(gi);
            check(g.Cohort, "潜伏中の病斑数", onGerm);
            check(g.Established, "侵入定着した胞子数", onGerm);
            check(g.LesionArea, "病斑面積", onGerm);
            check(g.Lesions1mm, "1mm病斑", onGerm);
            check(g.Lesions5mm, "5mm病斑", onGerm);
            check(g.DryAttached, "乾燥付着分生胞子数", onGerm);
            check(germ.AttachedToday(gi), "付着分生胞子数", onGerm);
            check(germ.ProducedToday(gi), "分生胞子数", onGerm);
            check(germ.ReleasedToday(gi), "離脱分生胞子数", onGerm);
            check(germ.OutsideToday(gi), "外部からの付着分生胞子数", onGerm);
        }
    }
}

long double TOryzae::PeriodRatio(int dayIndex, int index) const {
    // Returns 0 for an index that is not a period or a day outside the records, so any pair may be
    // asked for.
    if (!IsPeriod(index)) return 0;
    if (dayIndex < 0 || dayIndex >= static_cast<int>(records_.size())) return 0;
    return records_[static_cast<std::size_t>(dayIndex)]
        .PenetrationRatio[static_cast<std::size_t>(index)];
}

std::string TOryzae::PlantFileName() const {
    return resultDir_ + std::to_string(index_) + "TOryzae" + ".CSV";
}

std::string TOryzae::RatioFileName() const {
    return resultDir_ + "侵入率比" + std::to_string(index_) + ".CSV";
}

// Each file is built in its own block with an explicit Write. The plant file holds one summary
// line (dates, day count, top leaf, quoted line name and value, record and leaf counts) and then
// one line per day. The ratio file puts each day's total of the period ratios before the ratios
// themselves.
void TOryzae::WriteResults(bool dumps) const {
    {
        OrEngineText::TResultText text(PlantFileName());
        text.Line(OrEngineText::PlantHeader1);
        text.Date(startDate_);
        text.Date(endDate_);
        text.Int(days_);
        text.Int(topLeaf_);
        text.Item(QuoteItem(lineName_));
        text.Int(lineValue_);
        text.Int(static_cast<long long>(records_.size()));
        text.Int(LeafCount());
        text.EndLine(":");
        text.Line(OrEngineText::PlantHeader3);
        for (const TOryzaeDay& rec : records_) {
            text.Date(rec.Date);
            text.Num(rec.Variation);
            text.Nums(rec.PenetrationRate);
            text.Nums(rec.MaxPenetrationCoef);
            text.Nums(rec.PenetrationRatio);
            text.EndLine(":");
        }
        text.Write();
    }
    {
        OrEngineText::TResultText text(RatioFileName());
        text.Line(OrEngineText::RatioHeader);
        for (const TOryzaeDay& rec : records_) {
            text.Date(rec.Date);
            long double sum = 0;
            for (long double v : rec.PenetrationRatio) sum += v;
            text.Num(sum);
            text.Nums(rec.PenetrationRatio);
            text.EndLine(":");
        }
        text.Write();
    }
    if (!dumps) return;
    for (const auto& leaf : leaves_) leaf->SaveDump();
}
