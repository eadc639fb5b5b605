#include "OrLeaf.h"

#include <cmath>
#include <cstdlib>

#include "OrEngineText.h"
#include "OrEnvPa.h"
#include "OrManage.h"
#include "OrWeath.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

TLeaf::TLeaf(const TDMOrManage& manage, int leafNo, double startDate, long double startLeafAge,
             long double leafArea, std::int32_t lineValue, long double areaRatio,
             std::uint8_t dynamicsKind)
    : StartLeafAge(startLeafAge),
      LeafArea(leafArea),
      AreaRatio(areaRatio),
      CalcArea(CalcAreaOf(manage, leafArea, areaRatio, dynamicsKind)),
      DynamicsKind(dynamicsKind),
      StartDate(std::trunc(startDate)),
      LeafNo(leafNo),
      LineValue(lineValue) {}

// 1. The codes 101, 102 and 103 of the fungus-dynamics table; any other value is a
// percentage of the leaf area (a missing row reads -1).
long double TLeaf::CalcAreaOf(const TDMOrManage& manage, long double leafArea,
                              long double areaRatio, std::uint8_t dynamicsKind) {
    const std::int64_t code = manage.FungusDynamicsValue(dynamicsKind);
    if (code == 1010000) return leafArea * areaRatio / 100;
    if (code == 1020000)
        return leafArea * (100 - (100 - areaRatio) * (100 - areaRatio) / 100) / 100;
    if (code == 1030000) return leafArea * 0.75L;
    return leafArea * manage.FungusDynamicsNumber(dynamicsKind) / 100;
}

void TLeaf::PrepareDays(double endDate) {
    if (endDate < StartDate) throw EWynError("計算終了日が開始日より前です");
    Days.clear();
    EndDate = std::trunc(endDate);
    DayCount = static_cast<std::int32_t>(std::trunc(endDate) - std::trunc(StartDate) + 1);
    for (int i = 0; i < DayCount; ++i) {
        TLeafDay rec;
        rec.Date = StartDate + i;
        Days.push_back(rec);
    }
}

void TLeaf::ClearDays(double endDate) {
    Days.clear();
    EndDate = std::trunc(endDate);
    DayCount = 0;
}

void TLeaf::SetDate(double date) {
    if (date == CurrentDate && datedStart_ == StartDate && datedSize_ == Days.size() &&
        datedSize_ != 0)
        return;
    CurrentDate = date;
    DayIndex = DayIndexOf(date);
    datedStart_ = StartDate;
    datedSize_ = Days.size();
}

int TLeaf::DayIndexOf(double date) const {
    const double n = std::trunc(date) - std::trunc(StartDate);
    if (n < -1) return -1;
    if (n < static_cast<double>(Days.size())) return static_cast<int>(n);
    return static_cast<int>(Days.size()) - 1;
}

TLeafDay TLeaf::GetDay(int index) const {
    if (index < 0 || index >= RecordCount()) return TLeafDay{};
    return Days[static_cast<std::size_t>(index)];
}

TGerm* TLeaf::Germ(int index) const {
    if (index < 0 || index >= GermCount()) return nullptr;
    return Germs[static_cast<std::size_t>(index)].get();
}

int TLeaf::IndexOfGerm(const std::string& raceName) const {
    for (int i = 0; i < GermCount(); ++i)
        if (Germs[static_cast<std::size_t>(i)]->RaceName == raceName) return i;
    return -1;
}

bool TLeaf::Active(int period) const {
    return DayIndex >= 0 && DayIndex < RecordCount() && period >= 0 && period <= 7;
}

void TLeaf::DateGerms() {
    for (auto& germ : Germs) germ->SetDate(CurrentDate);
}

long double TLeaf::VerticalDiffusion() const { return Env ? Env->VerticalDiffusion() : 0; }

// 2. A new population; the initial lesions need the leaf to exist on its current date.
bool TLeaf::AddGerm(const std::string& raceName, std::int32_t raceValue, long double count,
                    long double initialLesions, double infectionDate,
                    std::uint8_t infectionLeaf, long double inducedArea,
                    long double inducedLesionLength, std::int32_t inducedDays,
                    std::int32_t mutationExponent, long double distributionSelf,
                    long double distributionOther, long double stabilizing) {
    auto germ = std::make_unique<TGerm>(raceName, raceValue, count, initialLesions,
                                        infectionDate, infectionLeaf, inducedArea,
                                        inducedLesionLength, inducedDays, mutationExponent,
                                        distributionSelf, distributionOther, stabilizing,
                                        LineValue, GermCount());
    TGerm& added = *germ;
    Germs.push_back(std::move(germ));
    // The plant index and the leaf number are kept apart, so that plant 1 leaf 10 and
    // plant 11 leaf 0 do not share a file name.
    added.FilePrefix = FilePrefix + "-" + std::to_string(LeafNo);
    if (Days.empty()) {
        // A run without simulated days: nothing is placed on the leaf.
        added.ClearDays(EndDate);
        return true;
    }
    added.SetKeepPeriods(KeepPeriods);
    added.PrepareDays(EndDate);
    if (initialLesions > 0) {
        if (DayIndex < 0)
            throw EWynError(
                Format("%s に菌が付着する設定になっていますがその時点では葉が生成されていません",
                       {OrEngineText::DateText(CurrentDate)}));
        Today().Established = Today().Established + initialLesions;
    }
    return true;
}

// 3. Leaf age of the period, elongation stage and dates.
void TLeaf::SetLeafAge(int period, long double leafAge) {
    if (!Active(period)) return;
    TLeafDay& day = Today();
    const long double s = std::trunc(StartLeafAge);
    day.LeafAge[static_cast<std::size_t>(period)] = leafAge;
    if (leafAge - s >= 0.5L) {
        if (HalfElongationDate == 0) HalfElongationDate = day.Date;
        day.Stage = 5;
    } else if (LeafNo > 0) {
        day.Stage = 1;
    }
    if (leafAge - s > 1.0L) {
        FullElongationDate = day.Date;
        day.Stage = 10;
        const std::size_t next = static_cast<std::size_t>(DayIndex) + 1;
        if (!(next < Days.size() && Days[next].Stage == 10))
            for (std::size_t i = next; i < Days.size(); ++i) Days[i].Stage = 10;
    }
}

// 4. Once a day: lesion growth, lesion and induced areas, remaining area, ratio.
void TLeaf::UpdateLesions() {
    if (DayIndex < 0 || DayIndex >= RecordCount() || Germs.empty()) return;
    DateGerms();
    Weather->SetCurrentDate(CurrentDate);
    const long double t = Weather->DailyMeanTemperature();
    for (auto& germ : Germs) germ->GrowLesions(Infected70Date, Infected100Date, t);
    long double a = 0;
    long double induced = 0;
    for (auto& germ : Germs) {
        a += germ->LesionArea(Infected100Date);
        induced += germ->InducedResistanceArea();
    }
    TLeafDay& day = Today();
    LesionArea = a;
    day.LesionArea = a;
    day.InducedArea = induced;
    RemainingArea = (CalcArea - (a + induced) / 100) / Env->HorizontalDiffusion();
    if (RemainingArea < 0) RemainingArea = 0;
    day.RemainingArea = RemainingArea;
    long double ratio = a / 100 / CalcArea;
    if (ratio > 1.2L) ratio = 1.2L;
    day.LesionRatio = ratio;
    if (ratio > 0.7L && Infected70Date == 0) Infected70Date = CurrentDate;
    if (ratio > 0.8L && Infected80Date == 0) Infected80Date = CurrentDate;
    if (ratio > 1.0L && Infected100Date == 0) Infected100Date = CurrentDate;
    if (Weather->SunshineSum5() >= 30)
        for (auto& germ : Germs) germ->MarkShape(1, CurrentDate);
    for (auto& germ : Germs) germ->PrepareDay();
}

void TLeaf::AddControl(long double value) {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return;
    TLeafDay& day = Today();
    day.Control = day.Control + value;
    if (day.Control > 1) day.Control = 1;
}

// 5. Susceptibility indices of the day.
void TLeaf::UpdateSusceptibility(long double agingFactor, long double temperatureFactor) {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return;
    TLeafDay& day = Today();
    day.TempIndex = Env->LeafPositionFactor(LeafNo) * temperatureFactor;
    const long double d = Env->InfectableDays();
    const float phi = NormalCdf(
        0.001f, static_cast<float>((CurrentDate - AgingBaseDate - d / 2) / (d / 8)));
    day.AgingIndex = agingFactor * (1 - static_cast<long double>(phi));
    if (day.AgingIndex < 0) day.AgingIndex = 0;
    day.LesionIndex = NormalCdf(0.001f, static_cast<float>((0.65L - day.LesionRatio) / 0.0428L));
}

// 6. Spore production at night, on days after the leaf has begun to elongate.
void TLeaf::Sporulate(int period) {
    if (!Active(period) || period < 3 || period > 6) return;
    TLeafDay& day = Today();
    if (day.Stage == 0) return;
    DateGerms();
    Weather->SetCurrentDate(CurrentDate);
    const long double w = Weather->WetnessCodeSum();
    const long double r = Weather->TemperatureResponse(period);
    long double sum = 0;
    for (auto& germ : Germs) {
        germ->Sporulate(period, w, r, day.LesionRatio, Infected80Date);
        sum += germ->Produced;
    }
    day.Conidia[static_cast<std::size_t>(period)] = sum;
}

// 7. Spores of this leaf's populations towards one leaf of the same hill.
void TLeaf::DisperseTo(int period, int sourceIndex, int targetIndex, long double releaseRatio,
                       long double dispersalFactor, TLeaf& target, bool isTopTarget) {
    if (!Active(period)) return;
    const int distance = std::abs(sourceIndex - targetIndex);
    const long double base = VerticalDiffusion();
    for (std::size_t i = 0; i < Germs.size(); ++i) {
        TGerm& germ = *Germs[i];
        germ.SetDate(CurrentDate);
        const long double amount = germ.DispersalAmount(period, distance, releaseRatio,
                                                        dispersalFactor, base,
                                                        target.RemainingArea);
        target.ReceiveSpores(period, germ, isTopTarget, amount);
    }
}

// 7. Spores from a leaf of the same hill; a race new to the leaf founds a population
// and its spores are not attached in that period.
void TLeaf::ReceiveSpores(int period, const TGerm& source, bool reduced, long double amount) {
    if (!Active(period)) return;
    const int index = IndexOfGerm(source.RaceName);
    if (index >= 0) {
        TGerm& germ = *Germs[static_cast<std::size_t>(index)];
        germ.SetDate(CurrentDate);
        germ.AttachSelf(period, reduced, amount);
        return;
    }
    const long double count = reduced ? amount * 0.65L : amount;
    AddGerm(source.RaceName, source.RaceValue, count, 0, CurrentDate,
            static_cast<std::uint8_t>(static_cast<int>(std::trunc(StartLeafAge)) + 1),
            source.InducedArea, source.InducedLesionLength, source.InducedDays,
            source.MutationExponent, source.DistributionSelf, source.DistributionOther,
            source.Stabilizing);
    Germs.back()->SetDate(CurrentDate);
}

void TLeaf::SumAttached(int period) {
    if (!Active(period)) return;
    long double sum = 0;
    for (auto& germ : Germs) sum += germ->Attached;
    Today().Attached[static_cast<std::size_t>(period)] = sum;
}

// 8. Spores released on another hill; the population is found by race mask.
void TLeaf::ReceiveOutsideSpores(int period, int sourceLeafNo, const TGerm& source,
                                 bool /*isTopLeaf*/, long double dispersalFactor,
                                 long double releaseRatio, long double amount) {
    if (!Active(period)) return;
    TGerm* target = nullptr;
    for (auto& germ : Germs)
        if (germ->RaceValue == source.RaceValue) {
            target = germ.get();
            break;
        }
    if (target == nullptr) {
        AddGerm(source.RaceName, source.RaceValue, 0, 0, CurrentDate,
                static_cast<std::uint8_t>(static_cast<int>(std::trunc(StartLeafAge)) + 1),
                source.InducedArea, source.InducedLesionLength, source.InducedDays,
                source.MutationExponent, source.DistributionSelf, source.DistributionOther,
                source.Stabilizing);
        target = Germs.back().get();
    }
    target->SetDate(CurrentDate);
    target->AttachFromOutside(period, std::abs(sourceLeafNo - LeafNo), amount, releaseRatio,
                              dispersalFactor, VerticalDiffusion(), RemainingArea);
}

void TLeaf::Release(int period, long double releaseRatio) {
    if (!Active(period)) return;
    long double released = 0;
    long double pool = 0;
    for (auto& germ : Germs) {
        germ->SetDate(CurrentDate);
        germ->Release(period, releaseRatio);
        released += germ->Released;
        pool += germ->Pool;
    }
    TLeafDay& day = Today();
    day.ReleasedSpores[static_cast<std::size_t>(period)] = released;
    day.Remaining[static_cast<std::size_t>(period)] = pool;
}

// Every population is announced, also one that released nothing.
void TLeaf::NotifyRelease(int period) {
    if (!Active(period)) return;
    for (std::size_t i = 0; i < Germs.size(); ++i) {
        TGerm& germ = *Germs[i];
        germ.SetDate(CurrentDate);
        if (OnRelease) OnRelease(germ, period, germ.Released, LeafNo);
    }
}

void TLeaf::WashOff(int period, long double factor) {
    if (!Active(period)) return;
    long double sum = 0;
    for (auto& germ : Germs) {
        germ->SetDate(CurrentDate);
        germ->WashOff(period, factor);
        sum += germ->Attached;
    }
    Today().Attached[static_cast<std::size_t>(period)] = sum;
}

void TLeaf::DryPeriod(int period, int dryCount) {
    if (!Active(period)) return;
    long double sum = 0;
    for (auto& germ : Germs) {
        germ->SetDate(CurrentDate);
        germ->Dry(period, dryCount);
        sum += germ->DryPool;
    }
    Today().DryAttached = sum;
}

void TLeaf::ShiftWet() {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return;
    for (auto& germ : Germs) {
        germ->SetDate(CurrentDate);
        germ->ShiftWet();
    }
}

// 9. Penetration of the spores wet for wetAge + 1 periods.
void TLeaf::Penetrate(int wetAge, long double infectionProb, long double maxPenetrationCoef,
                      long double variation) {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return;
    TLeafDay& day = Today();
    long double sum = 0;
    for (auto& germ : Germs) {
        germ->SetDate(CurrentDate);
        germ->Penetrate(wetAge, day.LesionIndex, day.Control, day.TempIndex, day.AgingIndex,
                        Env->FertilizerLevel, infectionProb, maxPenetrationCoef, variation);
        sum += germ->Established;
    }
    if (!Germs.empty()) day.InfectableArea = day.TempIndex * CalcArea * day.AgingIndex;
    day.Established = sum;
}

void TLeaf::Establish() {
    if (DayIndex < 0 || DayIndex >= RecordCount()) return;
    const long double ratio = Today().LesionRatio;
    for (auto& germ : Germs) {
        germ->SetDate(CurrentDate);
        germ->Establish(LeafArea, ratio);
    }
}

long double TLeaf::LesionState(long double& lesionArea, long double& calcArea) const {
    if (DayIndex < 0 || DayIndex >= RecordCount()) {
        lesionArea = 0;
        calcArea = 0;
        return 0;
    }
    lesionArea = Today().LesionArea;
    calcArea = CalcArea;
    return Today().LesionRatio;
}

std::string TLeaf::DumpFileName() const {
    return FilePrefix + "TLeaf" + std::to_string(LeafNo) + "." + "CSV";
}

void TLeaf::SaveDump() const {
    using namespace OrEngineText;
    std::vector<std::string> lines;
    lines.emplace_back(LeafHeader);
    std::string line;
    AddItem(line, FormatFloat("0.00", StartLeafAge));
    AddItem(line, FormatFloat("0.000000", LeafArea));
    AddItem(line, DateText(EndDate));
    AddItem(line, IntText(DayCount));
    AddItem(line, DateText(HalfElongationDate));
    AddItem(line, DateText(FullElongationDate));
    AddItem(line, DateText(Infected70Date));
    AddItem(line, DateText(Infected80Date));
    AddItem(line, DateText(Infected100Date));
    AddItem(line, IntText(RecordCount()));
    AddItem(line, IntText(GermCount()));
    AddItem(line, FormatFloat("0.0", AreaRatio));
    AddItem(line, Num(CalcArea));
    line += Days.empty() ? std::string("1899/12/31") : DateText(Days.front().Date);
    line += ",:";
    lines.push_back(line);
    lines.emplace_back(LeafRecordHeader);
    for (const TLeafDay& rec : Days) {
        line.clear();
        AddItem(line, DateText(rec.Date));
        AddItem(line, IntText(rec.Stage));
        AddItem(line, Num(rec.LesionArea));
        AddItem(line, Num(rec.LesionRatio));
        AddItem(line, Num(rec.RemainingArea));
        AddItem(line, Num(rec.InducedArea));
        AddItem(line, Num(rec.Control));
        AddItem(line, Num(rec.LesionIndex));
        AddItem(line, Num(rec.AgingIndex));
        AddItem(line, Num(rec.TempIndex));
        AddItem(line, Num(rec.InfectableArea));
        AddItem(line, Num(rec.DryAttached));
        AddItem(line, Num(rec.Established));
        AddItems(line, rec.LeafAge);
        AddItems(line, rec.Conidia);
        AddItems(line, rec.Attached);
        AddItems(line, rec.ReleasedSpores);
        AddItems(line, rec.Remaining);
        line += ":";
        lines.push_back(line);
    }
    OrEngineText::WriteResultLines(DumpFileName(), lines);
    for (const auto& germ : Germs) germ->SaveDump();
}
