#include "OrGerm.h"

#include <algorithm>
#include <cmath>

#include "OrEngineText.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

namespace {
long double PeriodSum(const std::array<long double, 8>& values) {
    long double sum = 0;
    for (long double v : values) sum += v;
    return sum;
}
}  // namespace

TGerm::TGerm(const std::string& raceName, std::int32_t raceValue, long double count,
             long double initialLesions, double infectionDate, std::uint8_t infectionLeaf,
             long double inducedArea, long double inducedLesionLength,
             std::int32_t inducedDays, std::int32_t mutationExponent,
             long double distributionSelf, long double distributionOther,
             long double stabilizing, std::int32_t lineValue, std::int32_t germNo)
    : StartDate(infectionDate),
      RaceName(raceName),
      RaceValue(raceValue),
      LineValue(lineValue),
      Count(count),
      InfectionDate(infectionDate),
      InfectionLeaf(infectionLeaf),
      InducedArea(inducedArea),
      InducedLesionLength(inducedLesionLength),
      InducedDays(inducedDays),
      MutationExponent(mutationExponent),
      DistributionOther(distributionOther),
      DistributionSelf(distributionSelf),
      Stabilizing(stabilizing),
      GermNo(germNo) {
    TGermDay first;
    first.Date = infectionDate;
    LesionLength.push_back(0.1L);
    Cohort.push_back(initialLesions);
    Shape.push_back(0);
    first.Established = initialLesions;
    Days.push_back(first);
    Periods.emplace_back();
}

void TGerm::PrepareDays(double endDate) {
    if (endDate < StartDate) throw EWynError("計算終了日が開始日より前です");
    ++version_;
    EndDate = std::trunc(endDate);
    const int n = static_cast<int>(std::trunc(endDate) - std::trunc(StartDate));
    Days.reserve(Days.size() + static_cast<std::size_t>(std::max(n, 0)));
    for (int k = 1; k <= n; ++k) {
        TGermDay rec;
        rec.Date = StartDate + k;
        Days.push_back(rec);
    }
    LesionLength.resize(Days.size(), 0.0L);
    Cohort.resize(Days.size(), 0.0L);
    Shape.resize(Days.size(), 0);
    if (KeepPeriods)
        Periods.resize(Days.size());
    else
        DaySums.resize(Days.size());
}

void TGerm::ClearDays(double endDate) {
    ++version_;
    EndDate = std::trunc(endDate);
    Days.clear();
    LesionLength.clear();
    Cohort.clear();
    Shape.clear();
    Periods.clear();
    DaySums.clear();
}

void TGerm::SetDate(double date) {
    // The steps of a period date every population again and again: the same date on
    // the same records keeps the index.
    if (date == CurrentDate && datedStart_ == StartDate && datedSize_ == Days.size() &&
        datedSize_ != 0)
        return;
    CurrentDate = date;
    DayIndex = DayIndexOf(date);
    datedStart_ = StartDate;
    datedSize_ = Days.size();
}

int TGerm::DayIndexOf(double date) const {
    const double n = std::trunc(date) - std::trunc(StartDate);
    if (n < -1 || n >= static_cast<double>(Days.size())) return -1;
    return static_cast<int>(n);
}

TGermDay TGerm::GetDay(int index) const {
    if (index < 0 || index >= RecordCount()) return TGermDay{};
    return Days[static_cast<std::size_t>(index)];
}

TGermPeriods TGerm::GetPeriods(int index) const {
    if (index < 0 || index >= RecordCount()) return TGermPeriods{};
    if (!KeepPeriods) {
        TGermPeriods rec;
        if (index != currentDay_) return rec;
        for (std::size_t p = 0; p < 8; ++p) {
            rec.AttachedByPeriod[p] = today_[p][static_cast<std::size_t>(TCount::Attached)];
            rec.ProducedByPeriod[p] = today_[p][static_cast<std::size_t>(TCount::Produced)];
            rec.ReleasedByPeriod[p] = today_[p][static_cast<std::size_t>(TCount::Released)];
            rec.RemainingByPeriod[p] = today_[p][static_cast<std::size_t>(TCount::Remaining)];
            rec.OutsideByPeriod[p] = today_[p][static_cast<std::size_t>(TCount::Outside)];
        }
        return rec;
    }
    return Periods[static_cast<std::size_t>(index)];
}

void TGerm::SetKeepPeriods(bool keep) {
    KeepPeriods = keep;
    if (keep) {
        Periods.resize(Days.size());
        DaySums.clear();
    } else {
        Periods.clear();
        Periods.shrink_to_fit();
        DaySums.assign(Days.size(), TGermDaySums{});
        currentDay_ = -1;
    }
}

void TGerm::SetCount(TCount what, int period, long double value) {
    const std::size_t p = static_cast<std::size_t>(period);
    if (KeepPeriods) {
        TGermPeriods& rec = Periods[static_cast<std::size_t>(DayIndex)];
        switch (what) {
            case TCount::Attached: rec.AttachedByPeriod[p] = value; break;
            case TCount::Produced: rec.ProducedByPeriod[p] = value; break;
            case TCount::Released: rec.ReleasedByPeriod[p] = value; break;
            case TCount::Remaining: rec.RemainingByPeriod[p] = value; break;
            case TCount::Outside: rec.OutsideByPeriod[p] = value; break;
        }
        return;
    }
    if (currentDay_ != DayIndex) {
        // the day before is over: its sums are kept, its counts start again from 0
        if (currentDay_ >= 0 && currentDay_ < static_cast<int>(DaySums.size())) {
            TGermDaySums& sums = DaySums[static_cast<std::size_t>(currentDay_)];
            sums.Attached = TodaySum(TCount::Attached);
            sums.Produced = TodaySum(TCount::Produced);
            sums.Released = TodaySum(TCount::Released);
            sums.Outside = TodaySum(TCount::Outside);
        }
        for (auto& counts : today_) counts.fill(0);
        currentDay_ = DayIndex;
    }
    today_[p][static_cast<std::size_t>(what)] = value;
}

long double TGerm::TodaySum(TCount what) const {
    // period by period from 0, as the sum of a day record's eight counts
    long double sum = 0;
    for (const auto& counts : today_) sum += counts[static_cast<std::size_t>(what)];
    return sum;
}

long double TGerm::DaySum(std::array<long double, 8> TGermPeriods::*counts, TCount what,
                          long double TGermDaySums::*sum) const {
    const std::size_t d = static_cast<std::size_t>(DayIndex);
    if (KeepPeriods) return PeriodSum(Periods[d].*counts);
    if (DayIndex == currentDay_) return TodaySum(what);
    return DaySums[d].*sum;
}

bool TGerm::Active(int period) const {
    return DayIndex >= 0 && DayIndex < RecordCount() && period >= 0 && period <= 7;
}

// 1. Daily lesion growth: each age step reads yesterday's length of the age below.
void TGerm::GrowLesions(double dateA, double dateB, long double t) {
    const int d = DayIndex;
    if (d < 1 || d >= RecordCount()) return;
    ++version_;
    InducedUntil = 0;
    // The growth factors depend on the day's temperature only.
    const long double tt = t < 26 ? t : 26 + 1.5L * (t - 26);
    long double g2Large = 1 - 0.00694L * (tt - 26) * (tt - 26);
    if (g2Large <= 0) g2Large = 0;
    // Above a daily mean of about 35.2 degrees the divisor is 0 or negative: small
    // lesions then do not grow that day.
    const long double divisor = 19 - 0.54L * t;
    const long double g1Small = divisor > 0 ? 1.1L / divisor : 0.0L;
    for (int a = d; a >= 1; --a) {
        long double& length = LesionLength[static_cast<std::size_t>(a)];
        const long double l = LesionLength[static_cast<std::size_t>(a - 1)];
        if (dateB > 0 && StartDate + a > dateB) {
            length = l;
        } else {
            long double g1;
            long double g2;
            if (l > 1) {
                g1 = l > 25 ? 0.0L : 2.0L;
                g2 = g2Large;
            } else {
                g1 = g1Small;
                g2 = 1;
            }
            const long double s = (l > 1 && dateA > 0 && StartDate + a > dateA) ? 0.0L : 1.0L;
            length = l + g1 * g2 * s;
        }
        if (length > InducedLesionLength) InducedUntil = InducedDays + a - 1;
    }
}

// 2. Lesion area of all cohorts of the current day.
long double TGerm::LesionArea(double date) {
    const int d = DayIndex;
    if (d < 0 || d >= RecordCount()) return 0;
    long double area = 0;
    for (int i = 0; i <= d; ++i) {
        const long double cohort = Cohort[static_cast<std::size_t>(i)];
        if (!(cohort > 0)) continue;
        const long double l = LesionLength[static_cast<std::size_t>(d - i)];
        long double w;
        if (date > 0 && StartDate + i > date)
            w = 0;
        else if (l < 1)
            w = 0.1L;
        else if (l < 5)
            w = 2.0L;
        else if (l < 10)
            w = 3.0L;
        else
            w = 4.0L;
        area += cohort * l * w;
    }
    Days[static_cast<std::size_t>(d)].LesionArea = area;
    return area;
}

// 3. Resistance induced by the lesions of an incompatible race.
long double TGerm::InducedResistanceArea() const {
    const int d = DayIndex;
    if (d < 0 || d >= RecordCount() || Compatible()) return 0;
    long double sum = 0;
    for (int i = 0; i <= d; ++i) {
        const long double cohort = Cohort[static_cast<std::size_t>(i)];
        const int a = d - i;
        if (cohort > 0 && a < InducedUntil &&
            LesionLength[static_cast<std::size_t>(a)] > InducedLesionLength)
            sum += cohort * InducedArea * 10000;
    }
    return sum;
}

// 4. Lesion type of the cohorts born a week or more before the date.
void TGerm::MarkShape(std::uint8_t value, double date) {
    ++version_;
    for (int i = 0; i < RecordCount() && StartDate + i <= date - 7; ++i)
        Shape[static_cast<std::size_t>(i)] = value;
}

// 5. Spore production of the period (the leaf calls it for periods 3..6).
// The day's sums over the cohorts that stay as they are until the day ends, formed in
// one walk over the records while the lesion update has them at hand: the lesions' part
// of the spore production and the 1 mm and 5 mm lesions of the cohorts before today.
void TGerm::PrepareDay() {
    const int d = DayIndex;
    if (d < 0 || d >= RecordCount()) return;
    long double spores = 0;
    long double s1 = 0;
    long double s5 = 0;
    for (int i = 0; i <= d; ++i) {
        const long double cohort = Cohort[static_cast<std::size_t>(i)];
        const long double l = LesionLength[static_cast<std::size_t>(d - i)];
        if (i < d) {
            if (l > 1) s1 += cohort;
            if (l > 5) s5 += cohort;
        }
        if (!(cohort > 0) || !(l >= 1)) continue;
        spores += cohort * SporesAtAge(static_cast<std::size_t>(d - i), l) *
                  (Shape[static_cast<std::size_t>(i)] == 1 ? 0.5L : 1.0L);
    }
    sporeSum_ = spores;
    partial1mm_ = s1;
    partial5mm_ = s5;
    preparedDay_ = d;
    preparedVersion_ = version_;
}

bool TGerm::Prepared() const { return preparedDay_ == DayIndex && preparedVersion_ == version_; }

// Spores per lesion of the lesions aged `age` days, `length` long. A day's lengths are
// mostly the lengths of the day before one age lower (lesions that no longer grow), so
// the value kept for that age is taken when its length is the same. Every kept pair
// is a length and its value, so the result never depends on what was kept.
long double TGerm::SporesAtAge(std::size_t age, long double length) {
    if (sporeLength_.size() != Days.size()) {
        sporeLength_.assign(Days.size(), -1);
        sporeRate_.assign(Days.size(), 0);
    }
    long double s;
    if (sporeLength_[age] == length)
        s = sporeRate_[age];
    else if (age > 0 && sporeLength_[age - 1] == length)
        s = sporeRate_[age - 1];
    else
        s = SporesPerLesion(length);
    sporeLength_[age] = length;
    sporeRate_[age] = s;
    return s;
}

long double TGerm::SporesPerLesion(long double length) {
    const long double x = std::log10(4 * length + 6) - 1.5L;
    long double s = 7000 - 26000 * x * x;
    if (s < 10) s = 10;
    return s;
}

void TGerm::Sporulate(int period, long double wetness, long double tempResponse,
                      long double lesionRatio, double date80) {
    if (!Active(period)) return;
    const long double p = (period == 4 || period == 5) ? 0.35L : 0.15L;
    const long double h = wetness >= 1 ? 1.0L : 0.001L;
    // The lesions' part (cohort, spores per lesion of its length, lesion type) is the
    // same in the four night periods of a day: it is summed once a day.
    if (!Prepared()) PrepareDay();
    const long double sum = sporeSum_ * (tempResponse * p * h * Stabilizing);
    long double c = 1;
    if (lesionRatio > 0.8L) {
        double n = std::trunc(CurrentDate) - std::trunc(date80);
        if (n > 15) n = 15;
        c = std::pow(2.0L, -static_cast<long double>(n));
    }
    Produced = sum * c;
    SetCount(TCount::Produced, period, Produced);
}

// 6. Spores reaching a leaf of the same hill; nothing in the population changes.
long double TGerm::DispersalAmount(int period, int distance, long double coefficient,
                                   long double exponent, long double base,
                                   long double area) const {
    const long double g = Pool + Produced + Outside;
    if (!Active(period) || g <= 0) return 0;
    return area * std::pow(10.0L, exponent * std::log10(coefficient * g /
                                                         std::pow(base, distance)));
}

long double TGerm::SourceFactor(int period, long double coefficient,
                                long double exponent) const {
    const long double g = Pool + Produced + Outside;
    if (!Active(period) || g <= 0) return 0;
    return ReleaseFactor(g, coefficient, exponent);
}

long double TGerm::ReleaseFactor(long double amount, long double coefficient,
                                 long double exponent) {
    // (c a)^e; exp2/log2 are the processor's own operations, far quicker than a general
    // power and as exact in the long double format.
    return std::exp2(exponent * std::log2(coefficient * amount));
}

long double TGerm::DistanceFactor(int distance, long double exponent, long double base) {
    if (distance == 0) return 1;
    return std::exp2(-exponent * std::log2(std::pow(base, distance)));
}

// 7. Attachment from the same hill; the top leaf keeps 0.65 of all it holds.
void TGerm::AttachSelf(int period, bool reduced, long double amount) {
    if (!Active(period)) return;
    if (amount != 0) Attached = Attached + amount * DistributionSelf;
    if (reduced) Attached = Attached * 0.65L;
    SetCount(TCount::Attached, period, Attached);
}

void TGerm::AttachSelfSeries(int period, bool reduced, const long double* amounts,
                             std::size_t n) {
    if (!Active(period) || n == 0) return;
    long double attached = Attached;
    for (std::size_t j = 0; j < n; ++j) {
        if (amounts[j] != 0) attached = attached + amounts[j] * DistributionSelf;
        if (reduced) attached = attached * 0.65L;
    }
    Attached = attached;
    SetCount(TCount::Attached, period, Attached);
}

// 7. Attachment of spores released on another hill.
void TGerm::AttachFromOutside(int period, int distance, long double amount,
                              long double coefficient, long double exponent,
                              long double base, long double area) {
    if (!Active(period)) return;
    if (LesionLength[static_cast<std::size_t>(DayIndex)] == 0 || amount <= 0) return;
    Outside = Outside + area * std::pow(10.0L, exponent * std::log10(coefficient * amount /
                                                                      std::pow(base, distance))) *
                            DistributionOther;
    SetCount(TCount::Outside, period, Outside);
}

void TGerm::AttachOutsideSum(int period, long double sum, long double area) {
    if (!Active(period)) return;
    if (LesionLength[static_cast<std::size_t>(DayIndex)] == 0) return;
    Outside = Outside + area * sum * DistributionOther;
    SetCount(TCount::Outside, period, Outside);
}

// 8. Release from the pool; an incompatible race sends nothing to other hills.
void TGerm::Release(int period, long double fraction) {
    if (!Active(period)) return;
    Pool = Pool + Produced + Outside;
    Released = Pool * fraction;
    Pool = Pool - Released;
    if (!Compatible()) Released = 0;
    SetCount(TCount::Remaining, period, Pool);
    SetCount(TCount::Released, period, Released);
    Produced = 0;
    Outside = 0;
}

// 9. Rain wash-off.
void TGerm::WashOff(int period, long double factor) {
    if (!Active(period)) return;
    Attached = Attached * factor;
    SetCount(TCount::Attached, period, Attached);
    Outside = Outside * factor;
    SetCount(TCount::Outside, period, Outside);
}

// 9. A dry period: the attached spores dry and die off with the length of the dry run.
void TGerm::Dry(int period, int dryCount) {
    if (!Active(period)) return;
    DryPool = DryPool + Attached;
    Attached = 0;
    if (dryCount >= 2) DryPool = DryPool * 0.1L;
    if (dryCount >= 4) DryPool = DryPool * 0.01L;
    if (dryCount >= 8) DryPool = DryPool * 0.001L;
    Days[static_cast<std::size_t>(DayIndex)].DryAttached = DryPool;
    Wet.fill(0);
}

// 9. A wet period: the wet spores age by one period.
void TGerm::ShiftWet() {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return;
    for (int k = 7; k >= 1; --k) Wet[static_cast<std::size_t>(k)] = Wet[static_cast<std::size_t>(k - 1)];
    Wet[0] = Attached + DryPool;
    DryPool = 0;
    Attached = 0;
}

// 10. Penetration of the spores that have been wet for wetAge + 1 periods.
void TGerm::Penetrate(int wetAge, long double lesionIndex, long double control,
                      long double tempIndex, long double agingIndex, long double fertilizer,
                      long double infectionProb, long double maxPenetrationCoef,
                      long double variation) {
    if (!Active(wetAge)) return;
    long double m = Wet[static_cast<std::size_t>(wetAge)] * infectionProb * maxPenetrationCoef *
                    variation * agingIndex * tempIndex * lesionIndex * (1 - control) *
                    fertilizer * 0.1L;
    if (m < 0) m = 0;
    if (m > 0) {
        Established = Established + m;
        Days[static_cast<std::size_t>(DayIndex)].Established = Established;
    }
}

// 11. New lesions of the day, limited by the free leaf area.
void TGerm::Establish(long double leafArea, long double lesionRatio) {
    const int d = DayIndex;
    if (d < 0 || d >= RecordCount()) return;
    long double r = lesionRatio;
    if (r >= 1) r = 0.9999L;
    const long double e = Established;
    const long double q = 10 * e / (leafArea * (1 - r));
    long double n;
    if (q < 1.2L) {
        n = e;
    } else {
        long double f = 1.04L * std::pow(q, 0.65L);
        if (f > 500) f = 500;
        n = leafArea * (1 - r) * f / 10;
    }
    TGermDay& today = Days[static_cast<std::size_t>(d)];
    // the cohorts before today as summed by PrepareDay, then today's in the same order
    if (!Prepared()) PrepareDay();
    ++version_;
    long double& cohort = Cohort[static_cast<std::size_t>(d)];
    if (n > 0) cohort = cohort + n;
    Established = 0;
    long double s1 = partial1mm_;
    long double s5 = partial5mm_;
    const long double l = LesionLength[0];
    if (l > 1) s1 += cohort;
    if (l > 5) s5 += cohort;
    if (s1 > 0) today.Lesions1mm = s1;
    if (s5 > 0) today.Lesions5mm = s5;
}

long double TGerm::Scaled(long double value) const {
    if (scaleExponent_ != MutationExponent) {
        scale_ = std::pow(10.0L, static_cast<long double>(MutationExponent));
        scaleExponent_ = MutationExponent;
    }
    return value / scale_;
}

namespace {
long double Difference(const std::vector<TGermDay>& days, int d, bool fiveMm) {
    const TGermDay& today = days[static_cast<std::size_t>(d)];
    const long double now = fiveMm ? today.Lesions5mm : today.Lesions1mm;
    if (d == 0) return now;
    const TGermDay& before = days[static_cast<std::size_t>(d - 1)];
    return now - (fiveMm ? before.Lesions5mm : before.Lesions1mm);
}

}  // namespace

long double TGerm::NewLesions1mm() const {
    if (DayIndex < 0 || DayIndex >= RecordCount() || !Compatible()) return 0;
    return Difference(Days, DayIndex, false);
}

long double TGerm::NewLesions5mm() const {
    if (DayIndex < 0 || DayIndex >= RecordCount() || !Compatible()) return 0;
    return Difference(Days, DayIndex, true);
}

long double TGerm::Lesions1mm() const {
    if (DayIndex < 0 || DayIndex >= RecordCount() || !Compatible()) return 0;
    return Days[static_cast<std::size_t>(DayIndex)].Lesions1mm;
}

long double TGerm::Lesions5mm() const {
    if (DayIndex < 0 || DayIndex >= RecordCount() || !Compatible()) return 0;
    return Days[static_cast<std::size_t>(DayIndex)].Lesions5mm;
}

long double TGerm::ResistantNewLesions1mm() const {
    if (DayIndex < 0 || DayIndex >= RecordCount() || Compatible()) return 0;
    return Scaled(Difference(Days, DayIndex, false));
}

long double TGerm::ResistantNewLesions5mm() const {
    if (DayIndex < 0 || DayIndex >= RecordCount() || Compatible()) return 0;
    const long double diff = Difference(Days, DayIndex, true);
    return diff > 0 ? Scaled(diff) : diff;
}

long double TGerm::ResistantLesions1mm() const {
    if (DayIndex < 0 || DayIndex >= RecordCount() || Compatible()) return 0;
    return Scaled(Days[static_cast<std::size_t>(DayIndex)].Lesions1mm);
}

long double TGerm::ResistantLesions5mm() const {
    if (DayIndex < 0 || DayIndex >= RecordCount() || Compatible()) return 0;
    return Scaled(Days[static_cast<std::size_t>(DayIndex)].Lesions5mm);
}

long double TGerm::AttachedToday() const {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return 0;
    return DaySum(&TGermPeriods::AttachedByPeriod, TCount::Attached, &TGermDaySums::Attached);
}

long double TGerm::ProducedToday() const {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return 0;
    return DaySum(&TGermPeriods::ProducedByPeriod, TCount::Produced, &TGermDaySums::Produced);
}

long double TGerm::ReleasedToday() const {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return 0;
    return DaySum(&TGermPeriods::ReleasedByPeriod, TCount::Released, &TGermDaySums::Released);
}

long double TGerm::OutsideToday() const {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return 0;
    return DaySum(&TGermPeriods::OutsideByPeriod, TCount::Outside, &TGermDaySums::Outside);
}

long double TGerm::EstablishedToday() const {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return 0;
    return Days[static_cast<std::size_t>(DayIndex)].Established;
}

std::string TGerm::DumpFileName() const {
    return FilePrefix + "TGerm" + std::to_string(GermNo) + "." + "CSV";
}

void TGerm::SaveDump() const {
    using namespace OrEngineText;
    std::vector<std::string> lines;
    lines.emplace_back(GermHeader);
    std::string line;
    AddItem(line, DateText(StartDate));
    AddItem(line, CommaItem(RaceName));
    AddItem(line, IntText(RaceValue));
    AddItem(line, Num(Count));
    AddItem(line, DateText(InfectionDate));
    AddItem(line, IntText(InfectionLeaf));
    AddItem(line, IntText(InitialShare));
    AddItem(line, Num(InducedArea));
    AddItem(line, Num(InducedLesionLength));
    AddItem(line, IntText(InducedDays));
    AddItem(line, IntText(MutationExponent));
    AddItem(line, Num(DistributionSelf));
    AddItem(line, Num(DistributionOther));
    AddItem(line, Num(Stabilizing));
    AddItem(line, IntText(RecordCount()));
    line += ":";
    lines.push_back(line);
    lines.emplace_back(GermRecordHeader);
    for (std::size_t d = 0; d < Days.size(); ++d) {
        const TGermDay& rec = Days[d];
        const TGermPeriods per = GetPeriods(static_cast<int>(d));
        line.clear();
        AddItem(line, DateText(rec.Date));
        AddItem(line, Num(LesionLength[d]));
        AddItem(line, Num(Cohort[d]));
        AddItem(line, IntText(Shape[d]));
        AddItem(line, Num(rec.DryAttached));
        AddItem(line, Num(rec.Established));
        AddItem(line, Num(rec.LesionArea));
        AddItem(line, Num(rec.Lesions1mm));
        AddItem(line, Num(rec.Lesions5mm));
        AddItems(line, per.AttachedByPeriod);
        AddItems(line, per.ProducedByPeriod);
        AddItems(line, per.ReleasedByPeriod);
        AddItems(line, per.RemainingByPeriod);
        AddItems(line, per.OutsideByPeriod);
        line += ":";
        lines.push_back(line);
    }
    OrEngineText::WriteResultLines(DumpFileName(), lines);
}
