#include "OrOryzae.h"

#include <algorithm>
#include <cmath>

#include "OrEngineText.h"
#include "OrEnvPa.h"
#include "OrGrowPa.h"
#include "OrManage.h"
#include "OrWeath.h"
#include "WynError.h"
#include "WynFunc.h"
#include "WynText.h"

TOryzae::TOryzae(const TDMOrManage& manage, int days, std::uint8_t dynamicsKind,
                 long double areaRatio, int index, double startDate)
    : Manage(manage),
      StartDate(startDate),
      EndDate(startDate + days - 1),
      Days(days),
      AreaRatio(areaRatio),
      DynamicsKind(dynamicsKind),
      Index(index) {
    for (int d = 0; d < days; ++d) {
        TOryzaeDay rec;
        rec.Date = startDate + d;
        DayRecords.push_back(rec);
    }
}

int TOryzae::DayIndexOf(double date) const {
    const double n = std::trunc(date) - std::trunc(StartDate);
    if (n < -1) return -1;
    if (n >= static_cast<double>(DayRecords.size()))
        return static_cast<int>(DayRecords.size()) - 1;
    return static_cast<int>(n);
}

void TOryzae::SetDate(double date) {
    CurrentDate = date;
    DayIndex = DayIndexOf(date);
}

TLeaf* TOryzae::Leaf(int index) const {
    if (index < 0 || index >= LeafCount()) return nullptr;
    return Leaves[static_cast<std::size_t>(index)].get();
}

TOryzaeDay TOryzae::GetDayRecord(int index) const {
    if (index < 0 || index >= static_cast<int>(DayRecords.size())) return TOryzaeDay{};
    return DayRecords[static_cast<std::size_t>(index)];
}

void TOryzae::AddLeaf(int number, double date, long double startAge, long double area) {
    auto leaf = std::make_unique<TLeaf>(Manage, number, date, startAge, area, LineValue,
                                        AreaRatio, DynamicsKind);
    leaf->FilePrefix = ResultDir + std::to_string(Index);
    if (Days == 0)
        leaf->ClearDays(EndDate);  // nothing is simulated: the leaf has no day record
    else
        leaf->PrepareDays(EndDate);
    leaf->Weather = Weather;
    leaf->Grow = GrowParams;
    leaf->Env = EnvParams;
    leaf->KeepPeriods = Manage.WriteDumps;  // the period counts of past days are for the dumps
    leaf->OnRelease = [this](TGerm& germ, int period, long double amount, int leafNo) {
        SporesFromLeaf(germ, period, amount, leafNo);
    };
    Leaves.push_back(std::move(leaf));
    Interval = static_cast<int>(std::trunc(GrowParams->LeafInterval(LeafCount() - 1) + 0.5L));
}

// Leaf emergence over the simulated days, from the period temperatures. During the
// emergence the plant's date is the day being looked at, so that each leaf records its
// age on that day.
void TOryzae::BuildLeaves() {
    if (GrowParams == nullptr)
        throw EWynError("GrowParams (生育条件)オブジェクトが設定されていません");
    long double age = GrowParams->StartLeafAge;
    const int lastAge = static_cast<int>(std::trunc(age + 0.9999999L)) +
                        static_cast<std::int16_t>(GrowParams->LeafCount);
    SetDate(StartDate);
    AddLeaf(0, StartDate, age, GrowParams->LeafArea(0));
    for (int d = 0; d < Days; ++d) {
        const double date = StartDate + d;
        SetDate(date);
        Weather->SetCurrentDate(date);
        long long newAge = 0;
        for (int p = 0; p < 8; ++p) {
            const long double t = Weather->GetTemperature(p);
            const int cls = t < 16 ? 0 : t < 18 ? 1 : t < 20 ? 2 : t < 25 ? 3 : 4;
            const long long oldAge = static_cast<long long>(std::trunc(age));
            age = age + static_cast<long double>(GrowParams->GrowthCoefficient(cls)) / Interval / 8 +
                  0.0001L;
            LeafAt(LeafCount() - 1).SetLeafAge(p, age);
            newAge = static_cast<long long>(std::trunc(age));
            if (newAge <= oldAge) continue;
            if (LeafCount() >= GrowParams->LeafCount) break;
            const int number = LeafCount();
            AddLeaf(number, date, static_cast<long double>(newAge) + 0.1L,
                    GrowParams->LeafArea(number));
            LeafAt(LeafCount() - 1).SetLeafAge(p, age);
        }
        if (newAge >= lastAge) break;
    }
}

int TOryzae::InfectionPosition(const TLeaf& leaf) {
    return static_cast<int>(std::trunc(leaf.StartLeafAge)) + 1;
}

void TOryzae::AddRace(const std::string& raceName, std::int32_t raceValue,
                      long double lesionCount, double infectionDate,
                      std::uint8_t infectionLeaf, long double inducedArea,
                      long double inducedLesionLength, std::int32_t inducedDays,
                      std::int32_t mutation, long double distributionSelf,
                      long double distributionOther, long double stabilizing) {
    for (auto& leaf : Leaves) {
        leaf->SetDate(infectionDate);
        const long double count =
            InfectionPosition(*leaf) == static_cast<int>(infectionLeaf) ? lesionCount : 0;
        leaf->AddGerm(raceName, raceValue, count, count, infectionDate, infectionLeaf,
                      inducedArea, inducedLesionLength, inducedDays, mutation,
                      distributionSelf, distributionOther, stabilizing);
    }
}

void TOryzae::BeginDay() {
    TopLeaf = 0;
    for (int i = 0; i < LeafCount(); ++i) {
        const TLeaf& leaf = *Leaves[static_cast<std::size_t>(i)];
        if (leaf.HalfElongationDate > 0 && leaf.HalfElongationDate <= CurrentDate) TopLeaf = i;
    }
    for (int i = 0; i <= TopLeaf && i < LeafCount(); ++i) LeafAt(i).UpdateLesions();
}

// Fungicide in effect: near the full maximum on the spray day, half after the half-life,
// nothing beyond twice the half-life. Only the sprays the conditions count act.
void TOryzae::ApplyControl() {
    const int count = std::min<int>(EnvParams->SprayCount, 5);
    for (int s = 0; s < count; ++s) {
        const double ds = EnvParams->SprayDate(s);
        const long double h = EnvParams->HalfLife(s);
        if (!(ds <= CurrentDate) || !(h > 0)) continue;
        const long double x = std::trunc(static_cast<long double>(CurrentDate) - h - ds);
        const float f = NormalCdf(0.0001f, static_cast<float>(x / (h / 3.5L)));
        const long double v =
            static_cast<long double>(EnvParams->MaxControlValue(s)) * (1 - static_cast<long double>(f)) / 100;
        for (int i = 0; i <= TopLeaf && i < LeafCount(); ++i) LeafAt(i).AddControl(v);
    }
}

bool TOryzae::UniformLeaves(bool masks) const {
    const int top = std::min(TopLeaf, LeafCount() - 1);
    // The answer holds as long as the date, the top leaf and the populations stay.
    std::size_t germs = 0;
    for (int i = 0; i <= top; ++i) germs += Leaves[static_cast<std::size_t>(i)]->Germs.size();
    TUniformCheck& check = uniform_[masks ? 1 : 0];
    if (check.Known && check.Date == CurrentDate && check.Top == top && check.Germs == germs)
        return check.Result;
    check.Known = true;
    check.Date = CurrentDate;
    check.Top = top;
    check.Germs = germs;
    check.Result = CheckUniform(masks);
    return check.Result;
}

bool TOryzae::CheckUniform(bool masks) const {
    const int top = std::min(TopLeaf, LeafCount() - 1);
    const TLeaf* reference = nullptr;
    for (int i = 0; i <= top; ++i) {
        const TLeaf& leaf = *Leaves[static_cast<std::size_t>(i)];
        if (leaf.DayIndexOf(CurrentDate) < 0 ||
            leaf.DayIndexOf(CurrentDate) >= leaf.RecordCount())
            continue;
        if (reference == nullptr) {
            reference = &leaf;
            const int n = leaf.GermCount();
            for (int a = 0; a < n; ++a)
                for (int b = a + 1; b < n; ++b) {
                    const TGerm& ga = *leaf.Germs[static_cast<std::size_t>(a)];
                    const TGerm& gb = *leaf.Germs[static_cast<std::size_t>(b)];
                    if (ga.RaceName == gb.RaceName) return false;
                    if (masks && ga.RaceValue == gb.RaceValue) return false;
                }
            continue;
        }
        if (leaf.GermCount() != reference->GermCount()) return false;
        for (int k = 0; k < leaf.GermCount(); ++k) {
            const TGerm& g = *leaf.Germs[static_cast<std::size_t>(k)];
            const TGerm& r = *reference->Germs[static_cast<std::size_t>(k)];
            if (g.RaceName != r.RaceName) return false;
            if (masks && g.RaceValue != r.RaceValue) return false;
        }
    }
    return true;
}

const TLeaf* TOryzae::FirstActiveLeaf() const {
    const int top = std::min(TopLeaf, LeafCount() - 1);
    for (int i = 0; i <= top; ++i) {
        const TLeaf& leaf = *Leaves[static_cast<std::size_t>(i)];
        const int d = leaf.DayIndexOf(CurrentDate);
        if (d >= 0 && d < leaf.RecordCount()) return &leaf;
    }
    return nullptr;
}

const TGerm* TOryzae::ReferenceGerm(int k) const {
    const TLeaf* leaf = FirstActiveLeaf();
    return leaf ? leaf->Germ(k) : nullptr;
}

int TOryzae::ReferenceGermCount() const {
    const TLeaf* leaf = FirstActiveLeaf();
    return leaf ? leaf->GermCount() : -1;
}

// Spores within the hill: every active leaf sends to every active leaf, the top leaf
// keeping 0.65 of what it holds after each sender. With the same races on every leaf the
// amounts are factorised (one power per population and one per distance); otherwise
// each amount is computed on its own, and a race new to a leaf founds its population.
void TOryzae::PeriodSpores(int period, long double releaseRatio, long double dispersalFactor) {
    const int top = std::min(TopLeaf, LeafCount() - 1);
    for (int i = 0; i <= top; ++i) LeafAt(i).Sporulate(period);
    if (!Shortcuts || top < 0 || period < 0 || period > 7 || !UniformLeaves(false)) {
        PeriodSporesPlain(period, releaseRatio, dispersalFactor);
        return;
    }
    const std::size_t n = static_cast<std::size_t>(top) + 1;
    std::vector<char>& active = active_;
    active.assign(n, 0);
    std::size_t races = 0;
    for (std::size_t j = 0; j < n; ++j) {
        TLeaf& leaf = LeafAt(static_cast<int>(j));
        if (!leaf.IsActive()) continue;
        active[j] = 1;
        leaf.SetGermDates();
        races = static_cast<std::size_t>(leaf.GermCount());
    }
    // factors[j * races + k]: population k of leaf j
    factors_.assign(n * races, 0);
    for (std::size_t j = 0; j < n; ++j) {
        if (!active[j]) continue;
        const TLeaf& leaf = *Leaves[j];
        for (std::size_t k = 0; k < races; ++k)
            factors_[j * races + k] =
                leaf.Germs[k]->SourceFactor(period, releaseRatio, dispersalFactor);
    }
    const long double base = EnvParams->VerticalDiffusion();
    if (distance_.size() < n || distanceExponent_ != dispersalFactor || distanceBase_ != base) {
        distance_.resize(std::max(n, distance_.size()));
        for (std::size_t d = 0; d < distance_.size(); ++d)
            distance_[d] = TGerm::DistanceFactor(static_cast<int>(d), dispersalFactor, base);
        distanceExponent_ = dispersalFactor;
        distanceBase_ = base;
    }
    amounts_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        TLeaf& target = *Leaves[i];
        if (active[i]) {
            const bool reduced = static_cast<int>(i) == TopLeaf;
            const long double area = target.RemainingArea;
            for (std::size_t k = 0; k < races; ++k) {
                // the senders in leaf order, as the leaves send one after another
                std::size_t m = 0;
                for (std::size_t j = 0; j < n; ++j) {
                    if (!active[j]) continue;
                    const long double f = factors_[j * races + k];
                    amounts_[m++] = f == 0 ? 0.0L : area * (f * distance_[i > j ? i - j : j - i]);
                }
                target.Germs[k]->AttachSelfSeries(period, reduced, amounts_.data(), m);
            }
        }
        target.SumAttached(period);
    }
    for (int i = 0; i <= top; ++i) LeafAt(i).Release(period, releaseRatio);
}

void TOryzae::PeriodSporesPlain(int period, long double releaseRatio,
                                long double dispersalFactor) {
    const int top = std::min(TopLeaf, LeafCount() - 1);
    for (int i = 0; i <= top; ++i) {
        for (int j = 0; j <= top; ++j) {
            TLeaf& target = LeafAt(i);
            LeafAt(j).DisperseTo(period, j, i, releaseRatio, dispersalFactor, target, i == TopLeaf);
        }
        LeafAt(i).SumAttached(period);
    }
    for (int i = 0; i <= top; ++i) LeafAt(i).Release(period, releaseRatio);
}

void TOryzae::NotifyPeriod(int period) {
    const int top = std::min(TopLeaf, LeafCount() - 1);
    for (int i = 0; i <= top; ++i) LeafAt(i).NotifyRelease(period);
}

void TOryzae::SporesFromLeaf(TGerm& germ, int period, long double amount, int sourceLeafNo) {
    if (OnSpores) OnSpores(germ, period, amount, sourceLeafNo, *this);
}

void TOryzae::ReceiveSpores(TGerm& germ, int period, long double amount, int sourceLeafNo,
                            long double releaseRatio, long double dispersalFactor) {
    const int top = std::min(TopLeaf, LeafCount() - 1);
    for (int i = 0; i <= top; ++i)
        LeafAt(i).ReceiveOutsideSpores(period, sourceLeafNo, germ, i == TopLeaf,
                                       dispersalFactor, releaseRatio, amount);
}

void TOryzae::PeriodRain(int period) {
    if (Weather->GetWetness(period) != 3) return;
    long double x = 3 * Weather->RainIntensity();
    if (x < 2) x = 2;
    const long double w = 1.658L * std::pow(x, -0.73L);
    const int top = std::min(TopLeaf, LeafCount() - 1);
    for (int i = 0; i <= top; ++i) LeafAt(i).WashOff(period, w);
}

void TOryzae::PeriodWetness(int period) {
    Weather->SetCurrentDate(CurrentDate);
    const int code = Weather->GetWetness(period);
    const int top = std::min(TopLeaf, LeafCount() - 1);
    if (code == 0) {
        DryCount += 1;
        WetCount = 0;
        WetCodeSum = 0;
        for (int i = 0; i <= top; ++i) LeafAt(i).DryPeriod(period, DryCount);
        WetTempSums.fill(0);
        return;
    }
    DryCount = 0;
    WetCount = std::min(WetCount + 1, 8);
    WetCodeSum += code;
    for (int i = 0; i < LeafCount(); ++i) LeafAt(i).ShiftWet();
    const long double t = Weather->GetTemperature(period);
    for (int k = 7; k >= 1; --k)
        WetTempSums[static_cast<std::size_t>(k)] = t + WetTempSums[static_cast<std::size_t>(k - 1)];
    WetTempSums[0] = t;
    if (WetCount > 1) ComputePenetration();
}

namespace {
float Cdf(float eps, long double z) { return NormalCdf(eps, static_cast<float>(z)); }
}  // namespace

// The infection model of a wet run of WetCount periods.
void TOryzae::ComputePenetration() {
    const int n = WetCount;
    // 1. Share of the spores completing infection between 3i and 3(i+1) hours.
    long double tm = 0;
    for (int i = 1; i <= n - 1; ++i) {
        tm = WetTempSums[static_cast<std::size_t>(i)] / (i + 1);
        const long double need = 0.054L * (tm - 24.2L) * (tm - 24.2L) + 12.4L;
        long double prob = Cdf(0.0001f, (3 * (i + 1) - need) / 2.85L);
        if (i > 1) prob = prob - Cdf(0.0001f, (3 * i - need) / 2.85L);
        InfectionProb[static_cast<std::size_t>(i)] = prob;
    }
    // 2. The maximum penetration coefficient, from the mean temperature step 1 ended with.
    for (int i = 1; i <= n - 1; ++i) {
        long double c = 0.0592L * (16.9L - 0.139L * (tm - 23.8L) * (tm - 23.8L));
        if (c < 0) c = 0;
        if (c > 1) c = 1;
        MaxPenetrationCoef[static_cast<std::size_t>(i)] = c;
    }
    if (DayIndex < 0 || DayIndex >= static_cast<int>(DayRecords.size())) return;
    TOryzaeDay& today = DayRecords[static_cast<std::size_t>(DayIndex)];
    // 3. Variation by the wetness of the run.
    today.Variation = static_cast<long double>(WetCodeSum) / WetCount < 2 ? 0.1L : 1.0L;
    const int top = std::min(TopLeaf, LeafCount() - 1);
    // 4. Aging.
    long double agingFactor;
    Weather->SetCurrentDate(CurrentDate);
    if (DayIndex < 9) {
        for (int i = 0; i <= top; ++i) {
            TLeaf& leaf = LeafAt(i);
            leaf.AgingBaseDate = leaf.HalfElongationDate;
        }
        agingFactor = 1;
    } else {
        const long double s9 = Weather->LaggedSunshineMean();
        const long double s3 = Weather->SunshineMean3();
        long double m = 5 * static_cast<long double>(Cdf(0.01f, (3 - s9) * 7 / 6));
        if (top >= 0) {
            TLeaf& leaf = LeafAt(top);
            leaf.AgingBaseDate = leaf.HalfElongationDate;
        }
        if (m > 0)
            for (int i = 0; i <= top; ++i) {
                TLeaf& leaf = LeafAt(i);
                leaf.AgingBaseDate = static_cast<double>(leaf.HalfElongationDate + m);
            }
        m = m / 5;
        if (s9 > 6) {
            const long double a = Cdf(0.01f, (s9 - 9) * 7 / 6);
            if (a > 0) {
                const long double b = a * static_cast<long double>(Cdf(0.01f, (s3 - 9) * 7 / 6));
                for (int i = 0; i <= top; ++i) {
                    TLeaf& leaf = LeafAt(i);
                    leaf.AgingBaseDate = static_cast<double>(leaf.HalfElongationDate - b);
                }
            }
            agingFactor = 1;
        } else {
            agingFactor = 0.8L + 0.2L * m * static_cast<long double>(Cdf(0.01f, (s3 - 3) * 7 / 6));
        }
    }
    // 5. Temperature index.
    double from;
    double to;
    if (DayIndex >= 10) {
        from = CurrentDate - 9;
        to = CurrentDate - 5;
    } else if (DayIndex >= 5) {
        from = StartDate;
        to = StartDate + 4;
    } else {
        from = StartDate;
        to = CurrentDate;
    }
    const long double t1 = Weather->MeanTemperature(from, to);
    const long double q = Cdf(0.001f, (19 - t1) * 7 / 2);
    long double u;
    if (DayIndex < 5) {
        u = 1;
    } else {
        const long double t2 = Weather->MeanTemperature(to + 1, CurrentDate);
        u = Cdf(0.001f, (22 - t2) * 7 / 8);
    }
    long double tempIndex;
    if (u >= 0.5L) {
        tempIndex = 0.7L - 0.7L * u * q;
        if (tempIndex < 0.01L) tempIndex = 0.01L;
    } else {
        tempIndex = 0.7L + 0.6L * (0.5L - u) * q;
    }
    // 6. Susceptibility and penetration on every active leaf.
    for (int j = 0; j <= top; ++j) {
        TLeaf& leaf = LeafAt(j);
        leaf.UpdateSusceptibility(agingFactor, tempIndex);
        for (int i = 1; i <= n - 1; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            leaf.Penetrate(i, InfectionProb[k], MaxPenetrationCoef[k], today.Variation);
            today.PenetrationRatio[k] = today.Variation * InfectionProb[k] * MaxPenetrationCoef[k];
        }
    }
}

void TOryzae::EndDay() {
    const int top = std::min(TopLeaf, LeafCount() - 1);
    for (int i = 0; i <= top; ++i) LeafAt(i).Establish();
}

long double TOryzae::PeriodRatio(int index) const {
    if (index < 0 || index > 7) return 0;
    if (DayIndex < 0 || DayIndex >= static_cast<int>(DayRecords.size())) return 0;
    return DayRecords[static_cast<std::size_t>(DayIndex)].PenetrationRatio[static_cast<std::size_t>(index)];
}

std::string TOryzae::PlantFileName() const {
    return ResultDir + std::to_string(Index) + "TOryzae" + ".CSV";
}

std::string TOryzae::RatioFileName() const {
    return ResultDir + "侵入率比" + std::to_string(Index) + ".CSV";
}

void TOryzae::WriteResults(bool dumps) const {
    using namespace OrEngineText;
    std::vector<std::string> lines;
    lines.emplace_back(PlantHeader1);
    std::string line;
    AddItem(line, DateText(StartDate));
    AddItem(line, DateText(EndDate));
    AddItem(line, IntText(Days));
    AddItem(line, IntText(TopLeaf));
    AddItem(line, QuoteItem(LineName));
    AddItem(line, IntText(LineValue));
    AddItem(line, IntText(static_cast<long long>(DayRecords.size())));
    AddItem(line, IntText(LeafCount()));
    line += ":";
    lines.push_back(line);
    lines.emplace_back(PlantHeader3);
    for (const TOryzaeDay& rec : DayRecords) {
        line.clear();
        AddItem(line, DateText(rec.Date));
        AddItem(line, Num(rec.Variation));
        AddItems(line, rec.PenetrationRate);
        AddItems(line, rec.MaxPenetrationCoef);
        AddItems(line, rec.PenetrationRatio);
        line += ":";
        lines.push_back(line);
    }
    OrEngineText::WriteResultLines(PlantFileName(), lines);

    lines.clear();
    lines.emplace_back(RatioHeader);
    for (const TOryzaeDay& rec : DayRecords) {
        line.clear();
        AddItem(line, DateText(rec.Date));
        long double sum = 0;
        for (long double v : rec.PenetrationRatio) sum += v;
        AddItem(line, Num(sum));
        AddItems(line, rec.PenetrationRatio);
        line += ":";
        lines.push_back(line);
    }
    OrEngineText::WriteResultLines(RatioFileName(), lines);

    if (!dumps) return;
    for (const auto& leaf : Leaves) leaf->SaveDump();
}
