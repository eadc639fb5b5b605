/*
 * Runs one leaf through its days. PrepareDays sizes the day records, and the dump records when
 * periods are kept. SetDate moves the leaf's day index and each population's record day in the
 * store. Most period steps call GermSteps on the leaf's slot of column k for its k-th population,
 * and sum into the day's dump only when dumps exist. Once a day UpdateLesions turns the
 * populations' lesion areas into the remaining area, the lesion ratio and the first dates above
 * the ratio thresholds, which crowding, susceptibility and later lesion updates read. Spores of a
 * race the leaf lacks found a new population through AddGerm.
 */
#include "OrLeaf.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "OrDayWeather.h"
#include "OrDispersal.h"
#include "OrEngineText.h"
#include "OrEnvPa.h"
#include "OrGermSteps.h"
#include "OrNormalCdf.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

namespace {

// own_ is declared before store_, so it is already constructed when this fills it; the store gets
// the single slot 0 that a leaf of its own uses.
TGermStore& OwnStore(std::unique_ptr<TGermStore>& own) {
    own = std::make_unique<TGermStore>();
    own->AddSlot();
    return *own;
}

}  // namespace

TLeaf::TLeaf(TGermStore& store, int slot, int leafNo, double startDate, long double startLeafAge,
             long double leafArea, std::int32_t lineValue, long double areaRatio,
             long double calcArea)
    : store_(store),
      slot_(slot),
      leafNo_(leafNo),
      startLeafAge_(startLeafAge),
      leafArea_(leafArea),
      areaRatio_(areaRatio),
      calcArea_(calcArea),
      lineValue_(lineValue),
      startDate_(std::trunc(startDate)) {}

TLeaf::TLeaf(int leafNo, double startDate, long double startLeafAge, long double leafArea,
             std::int32_t lineValue, long double areaRatio, long double calcArea)
    : store_(OwnStore(own_)),
      slot_(0),
      leafNo_(leafNo),
      startLeafAge_(startLeafAge),
      leafArea_(leafArea),
      areaRatio_(areaRatio),
      calcArea_(calcArea),
      lineValue_(lineValue),
      startDate_(std::trunc(startDate)) {}

// The codes 101, 102 and 103 of the fungus-dynamics table; any other value is a
// percentage of the leaf area (a missing row reads -1).
long double TLeaf::CalcAreaOf(std::int64_t dynamicsValue, long double leafArea,
                              long double areaRatio) {
    // The codes arrive as ten-thousandths, so 1010000 is code 101. With an area ratio of 80, code
    // 101 gives 80% of the leaf, code 102 gives 100 - 20*20/100 = 96%, and code 103 gives 75%; any
    // other value is read as a percentage, e.g. 500000 (50) gives half the leaf.
    if (dynamicsValue == 1010000) return leafArea * areaRatio / 100;
    if (dynamicsValue == 1020000)
        return leafArea * (100 - (100 - areaRatio) * (100 - areaRatio) / 100) / 100;
    if (dynamicsValue == 1030000) return leafArea * 0.75L;
    return leafArea * Fixed4ToFloat(dynamicsValue) / 100;
}

void TLeaf::PrepareDays(double endDate) {
    // The check uses the end date as given, but the count uses whole days: start day 100 and end
    // 102.7 give 3 records, indices 0 to 2.
    if (endDate < startDate_) throw EWynError("計算終了日が開始日より前です");
    endDate_ = std::trunc(endDate);
    dayCount_ = static_cast<std::int32_t>(std::trunc(endDate) - std::trunc(startDate_) + 1);
    states_.assign(static_cast<std::size_t>(dayCount_), TState{});
    dumps_.clear();
    // Without kept periods there are no dump records, TodayDump returns nullptr and each step
    // skips its dump sums.
    if (keepPeriods_) dumps_.resize(static_cast<std::size_t>(dayCount_));
    // The records were just replaced, so the current date's index is worked out again against the
    // new count.
    dayIndex_ = DayIndexOf(currentDate_);
}

void TLeaf::ClearDays(double endDate) {
    // With no records DayIndexOf returns -1 for every date, so IsActive is false and each step
    // returns at once.
    states_.clear();
    dumps_.clear();
    endDate_ = std::trunc(endDate);
    dayCount_ = 0;
    dayIndex_ = -1;
}

int TLeaf::DayIndexOf(double date) const {
    // The difference of whole days is an integer, so the day before the start (-1) also yields -1.
    // Past the end the index stays on the last record: with start day 100 and 3 records, day 99
    // gives -1, 101.5 gives 1 and 110 gives 2, so the leaf stays active after its end date. With
    // no records the result is -1.
    const double n = std::trunc(date) - std::trunc(startDate_);
    if (n < -1) return -1;
    if (n < static_cast<double>(states_.size())) return static_cast<int>(n);
    return static_cast<int>(states_.size()) - 1;
}

void TLeaf::SetDate(double date) {
    currentDate_ = date;
    dayIndex_ = DayIndexOf(date);
    // the populations' records of the day, in the store
    const std::size_t s = static_cast<std::size_t>(slot_);
    // Column k holds the leaf's k-th population; unlike the leaf, a population whose date lies
    // past its records gets day -1, not its last record.
    for (std::size_t k = 0; k < germs_.size(); ++k) Column(k).SetDay(s, date);
}

TLeafDay TLeaf::GetDay(int index) const {
    TLeafDay day;
    // Out of range the record stays zero, as do all dump fields when dumps are not kept.
    if (index < 0 || index >= RecordCount()) return day;
    day.Date = startDate_ + index;
    static_cast<TState&>(day) = states_[static_cast<std::size_t>(index)];
    if (!dumps_.empty()) static_cast<TDump&>(day) = dumps_[static_cast<std::size_t>(index)];
    return day;
}

TGerm* TLeaf::Germ(int index) const {
    if (index < 0 || index >= GermCount()) return nullptr;
    return germs_[static_cast<std::size_t>(index)].get();
}

int TLeaf::IndexOfGerm(const std::string& raceName) const {
    // A linear search; when names repeat the first population wins (see DistinctRaceNames).
    for (int i = 0; i < GermCount(); ++i)
        if (germs_[static_cast<std::size_t>(i)]->RaceName() == raceName) return i;
    return -1;
}

int TLeaf::IndexOfMask(std::int32_t raceValue) const {
    for (int i = 0; i < GermCount(); ++i)
        if (germs_[static_cast<std::size_t>(i)]->RaceValue() == raceValue) return i;
    return -1;
}

std::uint8_t TLeaf::InfectionLeafHere() const {
    // The whole part of the starting leaf age plus one, e.g. 7.6 gives 8.
    return static_cast<std::uint8_t>(static_cast<int>(std::trunc(startLeafAge_)) + 1);
}

namespace {

// The key of a list of races after one more (a 64-bit mix of the key and the value).
std::uint64_t NextRaceKey(std::uint64_t key, std::uint64_t value) {
    // The previous key enters the mix, so the same races in another order give another key.
    std::uint64_t z = key + 0x9E3779B97F4A7C15ULL + value * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

bool TLeaf::DistinctRaceNames() const {
    // The result is cached by population count. AddGerm only appends, so a changed count means new
    // populations. The start value -1 forces the first check, and a leaf without populations
    // counts as distinct.
    if (distinctCount_ != GermCount()) {
        std::unordered_set<std::string_view> names;
        names.reserve(germs_.size());
        distinct_ = true;
        for (const auto& g : germs_)
            if (!names.insert(g->RaceName()).second) distinct_ = false;
        distinctCount_ = GermCount();
    }
    return distinct_;
}

// A new population; the initial lesions need the leaf to exist on its current date.
bool TLeaf::AddGerm(const TRaceParams& race, long double count, long double initialLesions) {
    // The new population's index k is also its column; the store adds that column for every slot,
    // so other leaves of the same store get it too.
    const int k = GermCount();
    store_.EnsureColumns(k + 1);
    // The population's records begin on its infection date; before the leaf's first
    // day nothing is written into them.
    const double firstLeafDay = std::trunc(startDate_) - std::trunc(race.InfectionDate);
    auto germ = std::make_unique<TGerm>(store_, k, slot_, race, count, initialLesions, lineValue_,
                                        k, firstLeafDay > 0 ? static_cast<int>(firstLeafDay) : 0);
    TGerm& added = *germ;
    germs_.push_back(std::move(germ));
    nameKey_ = NextRaceKey(nameKey_, std::hash<std::string>{}(race.Name));
    maskKey_ = NextRaceKey(maskKey_, static_cast<std::uint32_t>(race.Value));
    // The plant index and the leaf number are kept apart, so that plant 1 leaf 10 and
    // plant 11 leaf 0 do not share a file name.
    added.SetFilePrefix(filePrefix_ + "-" + std::to_string(leafNo_));
    if (states_.empty()) {
        // A run without simulated days: nothing is placed on the leaf.
        added.ClearDays(endDate_);
        return true;
    }
    // The new population takes the leaf's end date and dump setting and joins at the current date,
    // so one founded mid-run starts at today's record.
    added.PrepareDays(endDate_, keepPeriods_);
    added.SetDate(currentDate_);
    if (initialLesions > 0) {
        // dayIndex_ is -1 here only before the leaf's first day, because past the end it stays on
        // the last record.
        if (dayIndex_ < 0)
            throw EWynError(
                Format("%s に菌が付着する設定になっていますがその時点では葉が生成されていません",
                       {OrEngineText::DateText(currentDate_)}));
        // The initial lesions count as today's establishments in the dump.
        if (TDump* dump = TodayDump()) dump->Established = dump->Established + initialLesions;
    }
    return true;
}

// Leaf age of the period, elongation stage and dates.
void TLeaf::SetLeafAge(int period, long double leafAge) {
    // Stages follow elongation beyond the whole starting age. With starting age 7.6, a leaf age of
    // 7.4 (0.4) gives stage 1 on leaves other than leaf 0, 7.6 (0.6) gives stage 5, and 8.2 (1.2)
    // gives stage 10. Below 0.5, leaf 0 keeps its earlier stage.
    if (!Active(period)) return;
    TState& day = Today();
    const double date = startDate_ + dayIndex_;
    const long double s = std::trunc(startLeafAge_);
    if (TDump* dump = TodayDump()) dump->LeafAge[static_cast<std::size_t>(period)] = leafAge;
    if (leafAge - s >= 0.5L) {
        // Half elongation keeps its first date. Full elongation below is overwritten on every call
        // above 1, so it holds the latest such day.
        if (halfElongationDate_ == 0) halfElongationDate_ = date;
        day.Stage = 5;
    } else if (leafNo_ > 0) {
        day.Stage = 1;
    }
    if (leafAge - s > 1.0L) {
        fullElongationDate_ = date;
        day.Stage = 10;
        const std::size_t next = static_cast<std::size_t>(dayIndex_) + 1;
        // Later records get stage 10 at once, so later days read it without waiting for
        // SetLeafAge; when the next record already reads 10, the fill is skipped as done.
        if (!(next < states_.size() && states_[next].Stage == 10))
            for (std::size_t i = next; i < states_.size(); ++i) states_[i].Stage = 10;
    }
}

// Once a day: lesion growth, lesion and induced areas, remaining area, ratio, the
// lesion type on sunny days, and the populations' sums of the day.
void TLeaf::UpdateLesions(const TDayWeather& weather) {
    // A leaf without populations returns here; the day's lesion record stays zero and
    // remainingArea_ keeps its previous value.
    if (!IsActive() || germs_.empty()) return;
    const long double t = weather.DailyMeanTemperature;
    const bool sunny = weather.SunshineSum5 >= LesionGrowth::SunnyHours;
    long double a = 0;
    long double induced = 0;
    for (std::size_t k = 0; k < germs_.size(); ++k) {
        if (k + 1 < germs_.size()) germs_[k + 1]->PrefetchDay();
        const TGerm::TLesionSums sums =
            germs_[k]->UpdateLesions(currentDate_, infected70Date_, infected100Date_, t, sunny);
        a += sums.Area;
        induced += sums.Induced;
    }
    TState& day = Today();
    lesionArea_ = a;
    day.LesionArea = a;
    // Lesion and induced areas are divided by SquareMmPerCm2 before they come off calcArea_. The
    // result is scaled by the environment's horizontal diffusion and kept at 0 or above.
    remainingArea_ =
        (calcArea_ - (a + induced) / DiseasedArea::SquareMmPerCm2) / env_->HorizontalDiffusion();
    if (remainingArea_ < 0) remainingArea_ = 0;
    if (TDump* dump = TodayDump()) {
        dump->InducedArea = induced;
        dump->RemainingArea = remainingArea_;
    }
    // The ratio counts lesions only, not induced areas.
    long double ratio = a / DiseasedArea::SquareMmPerCm2 / calcArea_;
    if (ratio > DiseasedArea::MaxRatio) ratio = DiseasedArea::MaxRatio;
    day.LesionRatio = ratio;
    // Each threshold date is set once, on the first day the ratio exceeds it, and 0 means not yet.
    // The 70 and 100 dates go back to the populations' lesion updates, and the 80 date goes to
    // Sporulate's crowding factor.
    if (ratio > DiseasedArea::Ratio70 && infected70Date_ == 0) infected70Date_ = currentDate_;
    if (ratio > DiseasedArea::Ratio80 && infected80Date_ == 0) infected80Date_ = currentDate_;
    if (ratio > DiseasedArea::Ratio100 && infected100Date_ == 0) infected100Date_ = currentDate_;
}

void TLeaf::AddControl(long double value) {
    if (!IsActive()) return;
    TState& day = Today();
    // Applications on the same day add up, capped at 1: 0.6 and 0.7 give 1.
    day.Control = day.Control + value;
    if (day.Control > 1) day.Control = 1;
}

// Susceptibility indices of the day.
void TLeaf::UpdateSusceptibility(long double agingFactor, long double temperatureFactor) {
    if (!IsActive()) return;
    TState& day = Today();
    day.TempIndex = env_->LeafPositionFactor(leafNo_) * temperatureFactor;
    const long double d = env_->InfectableDays();
    // The argument counts days beyond agingBaseDate_ + d/2 in steps of d/8: with d = 40 and a date
    // 30 days past the base, (30 - 20) / 5 = 2.
    const float phi =
        NormalCdfOf(0.001f, static_cast<float>((currentDate_ - agingBaseDate_ - d / 2) / (d / 8)));
    day.AgingIndex = agingFactor * (1 - static_cast<long double>(phi));
    if (day.AgingIndex < 0) day.AgingIndex = 0;
    // This reads the ratio UpdateLesions wrote for the day, so it shows today's lesions only when
    // called after it.
    day.LesionIndex =
        NormalCdfOf(0.001f, static_cast<float>((Susceptibility::LesionCentre - day.LesionRatio) /
                                               Susceptibility::LesionSpread));
}

// Spore production at night, on days after the leaf has begun to elongate.
void TLeaf::Sporulate(const TDayWeather& weather, int period) {
    if (!Active(period) || !GermSteps::SporulationPeriod(period)) return;
    TState& day = Today();
    // Stage 0 means no elongation stage is recorded for the day, so the leaf produces nothing.
    if (day.Stage == 0) return;
    // Both factors depend only on the leaf, the day and the period, so they are worked out once
    // and shared by all populations.
    const long double factor =
        GermSteps::SporulationFactor(period, weather.WetnessCodeSum,
                                     weather.TemperatureResponse[static_cast<std::size_t>(period)]);
    const long double crowding =
        GermSteps::CrowdingFactor(day.LesionRatio, currentDate_, infected80Date_);
    const std::size_t s = static_cast<std::size_t>(slot_);
    for (std::size_t k = 0; k < germs_.size(); ++k)
        GermSteps::Sporulate(Column(k), s, period, factor, crowding);
    // the spores the leaf produced, for its dump
    if (TDump* dump = TodayDump()) {
        long double sum = 0;
        for (std::size_t k = 0; k < germs_.size(); ++k) sum += Column(k).Work[s].Produced;
        dump->Conidia[static_cast<std::size_t>(period)] = sum;
    }
}

// Spores of this leaf's populations towards one leaf of the same hill.
void TLeaf::DisperseTo(int period, int sourceIndex, int targetIndex, const TDispersalKernel& kernel,
                       TLeaf& target, bool isTopTarget) {
    if (!Active(period)) return;
    // Distance counts positions in the hill's leaf list, and each amount uses the target's
    // remaining area. When the target founds a new race, a store column may be added; existing
    // columns stay in place, because the store holds them by pointer.
    const int distance = std::abs(sourceIndex - targetIndex);
    for (std::size_t i = 0; i < germs_.size(); ++i) {
        const TGerm& germ = *germs_[i];
        const long double amount =
            germ.DispersalAmount(period, distance, kernel, target.remainingArea_);
        target.ReceiveSpores(period, germ, isTopTarget, amount);
    }
}

// Spores from a leaf of the same hill; a race new to the leaf founds a population
// and its spores are not attached in that period.
void TLeaf::ReceiveSpores(int period, const TGerm& source, bool reduced, long double amount) {
    if (!Active(period)) return;
    // Populations are matched by race name here; spores from other hills are matched by mask.
    const int index = IndexOfGerm(source.RaceName());
    if (index >= 0) {
        germs_[static_cast<std::size_t>(index)]->AttachSelf(period, reduced, amount);
        return;
    }
    // The founding race is the source's, with today's date and this leaf's infection leaf; the
    // amount becomes its founding count instead of attached spores.
    TRaceParams race = source.Race();
    race.InfectionDate = currentDate_;
    race.InfectionLeaf = InfectionLeafHere();
    AddGerm(race, GermSteps::FoundingCount(amount, reduced), 0);
}

void TLeaf::SumAttached(int period) {
    if (!Active(period)) return;
    TDump* dump = TodayDump();
    if (dump == nullptr) return;  // the sum is for the dump
    const std::size_t s = static_cast<std::size_t>(slot_);
    long double sum = 0;
    for (std::size_t k = 0; k < germs_.size(); ++k) sum += Column(k).Work[s].Attached;
    // WashOff writes the same dump entry, so the entry holds whichever of the two ran last in the
    // period.
    dump->Attached[static_cast<std::size_t>(period)] = sum;
}

// Spores released on another hill; the population is found by race mask.
void TLeaf::ReceiveOutsideSpores(int period, int sourceLeafNo, const TGerm& source,
                                 const TDispersalKernel& kernel, long double amount) {
    if (!Active(period)) return;
    // A missing race is founded with no spores and becomes the last population. Unlike in
    // ReceiveSpores, the arriving spores are attached to it in the same period.
    int index = IndexOfMask(source.RaceValue());
    if (index < 0) {
        TRaceParams race = source.Race();
        race.InfectionDate = currentDate_;
        race.InfectionLeaf = InfectionLeafHere();
        AddGerm(race, 0, 0);
        index = GermCount() - 1;
    }
    // Here distance is the difference of leaf numbers across hills, not of list positions.
    germs_[static_cast<std::size_t>(index)]->AttachFromOutside(
        period, std::abs(sourceLeafNo - leafNo_), amount, kernel, remainingArea_);
}

void TLeaf::Release(int period, long double releaseRatio) {
    if (!Active(period)) return;
    const std::size_t s = static_cast<std::size_t>(slot_);
    TDump* dump = TodayDump();
    long double released = 0;
    long double pool = 0;
    for (std::size_t k = 0; k < germs_.size(); ++k) {
        TGermColumn& c = Column(k);
        GermSteps::Release(c, s, period, releaseRatio);
        // Without dumps only the sums are skipped; the release itself runs for every population.
        if (dump == nullptr) continue;
        released += c.Work[s].Released;
        pool += c.Work[s].Pool;
    }
    if (dump != nullptr) {
        dump->ReleasedSpores[static_cast<std::size_t>(period)] = released;
        dump->Remaining[static_cast<std::size_t>(period)] = pool;
    }
}

void TLeaf::WashOff(int period, long double factor) {
    if (!Active(period)) return;
    const std::size_t s = static_cast<std::size_t>(slot_);
    TDump* dump = TodayDump();
    long double sum = 0;
    for (std::size_t k = 0; k < germs_.size(); ++k) {
        TGermColumn& c = Column(k);
        GermSteps::WashOff(c, s, period, factor);
        if (dump != nullptr) sum += c.Work[s].Attached;
    }
    if (dump != nullptr) dump->Attached[static_cast<std::size_t>(period)] = sum;
}

void TLeaf::DryPeriod(int period, int dryCount) {
    if (!Active(period)) return;
    const std::size_t s = static_cast<std::size_t>(slot_);
    TDump* dump = TodayDump();
    long double sum = 0;
    for (std::size_t k = 0; k < germs_.size(); ++k) {
        TGermColumn& c = Column(k);
        GermSteps::Dry(c, s, dryCount);
        if (dump != nullptr) sum += c.Work[s].DryPool;
    }
    // DryAttached is one value per day, so the last dry period of the day sets it.
    if (dump != nullptr) dump->DryAttached = sum;
}

void TLeaf::ShiftWet() {
    if (!IsActive()) return;
    const std::size_t s = static_cast<std::size_t>(slot_);
    for (std::size_t k = 0; k < germs_.size(); ++k) GermSteps::ShiftWet(Column(k), s);
}

// Penetration of the spores wet for wetAge + 1 periods.
void TLeaf::Penetrate(int wetAge, long double infectionProb, long double maxPenetrationCoef,
                      long double variation) {
    if (!IsActive()) return;
    const TState& day = Today();
    const std::size_t s = static_cast<std::size_t>(slot_);
    TDump* dump = TodayDump();
    // A wetAge outside the periods skips penetration, but the dump still takes the populations'
    // Established values.
    const bool age = IsPeriod(wetAge);
    long double sum = 0;
    for (std::size_t k = 0; k < germs_.size(); ++k) {
        TGermColumn& c = Column(k);
        if (age)
            GermSteps::Penetrate(c, s, wetAge, day.LesionIndex, day.Control, day.TempIndex,
                                 day.AgingIndex, env_->FertilizerLevel, infectionProb,
                                 maxPenetrationCoef, variation);
        if (dump != nullptr) sum += c.Work[s].Established;
    }
    if (dump != nullptr) {
        if (!germs_.empty()) dump->InfectableArea = day.TempIndex * calcArea_ * day.AgingIndex;
        dump->Established = sum;
    }
}

void TLeaf::Establish() {
    if (!IsActive()) return;
    // All populations use the same leaf area and today's lesion ratio; the next one is prefetched
    // while the current one establishes.
    const long double ratio = Today().LesionRatio;
    for (std::size_t k = 0; k < germs_.size(); ++k) {
        if (k + 1 < germs_.size()) germs_[k + 1]->PrefetchDay();
        germs_[k]->Establish(leafArea_, ratio);
    }
}

void TLeaf::PrefetchGerms() const {
    for (const auto& germ : germs_) germ->PrefetchObject();
}

long double TLeaf::LesionState(int index, long double& lesionArea, long double& calcArea) const {
    if (index < 0 || index >= RecordCount()) {
        lesionArea = 0;
        calcArea = 0;
        return 0;
    }
    const TState& day = states_[static_cast<std::size_t>(index)];
    lesionArea = day.LesionArea;
    calcArea = calcArea_;
    return day.LesionRatio;
}

std::string TLeaf::DumpFileName() const {
    // For example, prefix "P3" and leaf 2 give "P3TLeaf2.CSV".
    return filePrefix_ + "TLeaf" + std::to_string(leafNo_) + "." + "CSV";
}

void TLeaf::SaveDump() const {
    {
        // the numbers written straight into the file's bytes (the thread's buffer: the
        // populations' files follow once this one is written)
        OrEngineText::TResultText text(DumpFileName());
        // A line of the leaf's fixed values comes first, then one line per day record. The block
        // ends with Write, so the leaf's file is written before its populations' files.
        text.Line(OrEngineText::LeafHeader);
        text.Item(FormatFloat("0.00", startLeafAge_));
        text.Item(FormatFloat("0.000000", leafArea_));
        text.Date(endDate_);
        text.Int(dayCount_);
        text.Date(halfElongationDate_);
        text.Date(fullElongationDate_);
        text.Date(infected70Date_);
        text.Date(infected80Date_);
        text.Date(infected100Date_);
        text.Int(RecordCount());
        text.Int(GermCount());
        text.Item(FormatFloat("0.0", areaRatio_));
        text.Num(calcArea_);
        // Without records the start-date field holds a fixed text.
        if (states_.empty())
            text.Item("1899/12/31");
        else
            text.Date(startDate_);
        text.EndLine(":");
        text.Line(OrEngineText::LeafRecordHeader);
        for (int i = 0; i < RecordCount(); ++i) {
            // GetDay gives zeros in the dump columns when dumps are not kept.
            const TLeafDay rec = GetDay(i);
            text.Date(rec.Date);
            text.Int(rec.Stage);
            text.Num(rec.LesionArea);
            text.Num(rec.LesionRatio);
            text.Num(rec.RemainingArea);
            text.Num(rec.InducedArea);
            text.Num(rec.Control);
            text.Num(rec.LesionIndex);
            text.Num(rec.AgingIndex);
            text.Num(rec.TempIndex);
            text.Num(rec.InfectableArea);
            text.Num(rec.DryAttached);
            text.Num(rec.Established);
            text.Nums(rec.LeafAge);
            text.Nums(rec.Conidia);
            text.Nums(rec.Attached);
            text.Nums(rec.ReleasedSpores);
            text.Nums(rec.Remaining);
            text.EndLine(":");
        }
        text.Write();
    }
    for (const auto& germ : germs_) germ->SaveDump();
}
