#include "OrGaia.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "OrCondRange.h"
#include "OrEngineText.h"
#include "OrExecPa.h"
#include "OrParallel.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

TFieldConditions::TFieldConditions(const TDMOrManage& manage)
    : Weather(manage), Env(manage), Stump(manage) {}

std::int64_t TFieldConditions::DynamicsValue(int row) const {
    if (row < 0 || row >= static_cast<int>(FungusDynamics.size())) return -10000;
    return FungusDynamics[static_cast<std::size_t>(row)];
}

TOrGaia::TOrGaia() = default;

TOrGaia::~TOrGaia() = default;

TOryzae* TOrGaia::Oryzae(int index) const {
    if (index < 0 || index >= OryzaeCount()) return nullptr;
    return plants_[static_cast<std::size_t>(index)].get();
}

std::uint8_t TOrGaia::CopiedOn(int day) const {
    if (day < 0 || day >= static_cast<int>(weather_.size())) return 0;
    return weather_[static_cast<std::size_t>(day)].Copied;
}

TPlantWorkers& TOrGaia::Workers() {
    if (!workers_) workers_ = std::make_unique<TPlantWorkers>(threads_);
    return *workers_;
}

namespace {

// Last simulated day of a run.
double LastDay(const TExecParams& p) { return p.StartDate + p.Days - 1; }

// A race dated after the last simulated day never reaches the field.
bool RaceTakesPart(const TExecParams& p, double infectionDate) {
    if (p.Days <= 0) return true;
    return std::trunc(infectionDate) <= std::trunc(LastDay(p));
}

}  // namespace

// Values a run cannot compute with. Each message names the data set and the value.
void TOrGaia::CheckConditions(const TExecParams& p, TFieldConditions& conditions) {
    TWeather& weather = conditions.Weather;
    const TEnvParams& env = conditions.Env;
    const TGrowParams& grow = conditions.Grow;
    TStumpParams& stump = conditions.Stump;
    // A run without a start date, or one running past New Year, would compute on days
    // the weather does not hold.
    CheckExecPeriod(p.StartDate, p.Days);
    const std::string growName = "生育条件 「" + grow.Title + "」";
    const std::string envName = "栽培条件 「" + env.Title + "」";
    const std::string stumpName = "株情報 「" + stump.Title + "」";

    if (grow.LeafCount < 1 || grow.LeafCount > LeafPositions)
        throw EWynError(Format("%s の生育葉数 %d は 1 から 15 の範囲ではありません",
                               {growName, grow.LeafCount}));
    for (int i = 0; i < grow.LeafCount; ++i) {
        const long double interval = grow.LeafInterval(i);
        if (std::trunc(interval + 0.5L) <= 0)
            throw EWynError(
                Format("%s の出葉間隔(%d 枚目) %s は四捨五入すると 0 以下になるため計算できません",
                       {growName, i + 1, FloatToStr(interval)}));
    }
    if (env.InfectableDays() == 0)
        throw EWynError(Format("%s の感染可能日数が 0 のため計算できません", {envName}));
    if (env.HorizontalDiffusion() == 0)
        throw EWynError(Format("%s の水平拡散係数が 0 のため計算できません", {envName}));
    if (env.VerticalDiffusion() <= 0)
        throw EWynError(Format("%s の垂直拡散係数 %s は 0 以下のため計算できません",
                               {envName, FloatToStr(env.VerticalDiffusion())}));
    CheckGrowRanges(grow);
    CheckEnvRanges(env, grow.LeafCount);
    CheckStumpRanges(stump);

    stump.EnsureInherit();
    const TInherit* inherit = stump.Inherit();
    if (inherit == nullptr)
        throw EWynError(Format("%s に遺伝系統が設定されていません", {stumpName}));
    for (int l = 0; l < stump.LineCount(); ++l) {
        const std::string line = stump.LineName(l);
        if (inherit->LineIndex(line) < 0)
            throw EWynError(Format("%s の同質遺伝子系統 %s は遺伝系統 「%s」 にありません",
                                   {stumpName, line, inherit->Title}));
        // A race mask has one bit for each of the set's first 32 lines.
        if (inherit->LineIndex(line) >= TInherit::MaxMaskLines)
            throw EWynError(Format(
                "%s の同質遺伝子系統 %s は遺伝系統 「%s」 の %d 番目の系統のため計算できません"
                "（これ以上遺伝情報を追加することはできません。同質遺伝子系統は %d 系統までです）",
                {stumpName, line, inherit->Title, inherit->LineIndex(line) + 1,
                 TInherit::MaxMaskLines}));
        for (int i = 0; i < grow.LeafCount; ++i) {
            const long double area =
                TLeaf::CalcAreaOf(conditions.DynamicsValue(stump.DynamicsKind(l)), grow.LeafArea(i),
                                  stump.AreaRatio(l));
            if (area <= 0)
                throw EWynError(Format(
                    "%s の同質遺伝子系統 %s の計算用葉面積(%d 枚目)が %s になるため計算できません"
                    "（葉面積 %s、葉面積比率 %s、菌動態 %d）",
                    {stumpName, line, i + 1, FloatToStr(area), FloatToStr(grow.LeafArea(i)),
                     FloatToStr(stump.AreaRatio(l)), static_cast<int>(stump.DynamicsKind(l))}));
        }
    }
    std::vector<std::string> races;
    for (int r = 0; r < stump.RaceCount(); ++r) races.push_back(stump.RaceName(r));
    const std::vector<int> known = inherit->RaceIndexes(races);
    for (int r = 0; r < stump.RaceCount(); ++r)
        if (known[static_cast<std::size_t>(r)] < 0)
            throw EWynError(Format("%s の菌レース %s は遺伝系統 「%s」 にありません",
                                   {stumpName, stump.RaceName(r), inherit->Title}));

    const std::string weatherName = "気象データ 「" + weather.Title + "」";
    for (int d = 0; d < p.Days; ++d) {
        const double date = p.StartDate + d;
        const int index = weather.IndexOfDate(date);
        if (index < 0) continue;  // a day the set does not hold reads as 0
        const TWeatherDay day = weather.GetDay(index);
        const std::string dateText = OrEngineText::DateText(date);
        auto refuse = [&](const std::string& what, const std::string& value) {
            throw EWynError(Format("%s の %s の%sが %s のため計算できません",
                                   {weatherName, dateText, what, value}));
        };
        if (day.Precipitation == 999) refuse("降水量", FloatToStr(day.Precipitation));
        if (day.Sunshine == 999) refuse("日照時間", FloatToStr(day.Sunshine));
        for (int k = 0; k < WeatherPeriodCount; ++k) {
            const std::size_t pk = static_cast<std::size_t>(k);
            const std::string period = Format("(%d時)", {(3 * k + 12) % 24});
            if (day.Temperature[pk] == 999)
                refuse("気温" + period, FloatToStr(day.Temperature[pk]));
            if (day.Wind[pk] < 0 || day.Wind[pk] > 5)
                refuse("風力" + period, IntToStr(day.Wind[pk]));
        }
    }
    CheckWeatherRanges(weather, p.StartDate, p.Days);
}

void TOrGaia::Prepare(const TExecParams* params, TFieldConditions& conditions,
                      const TRunOptions& options) {
    if (params == nullptr) throw EWynError("ExecParams (実行条件)オブジェクトが設定されていません");
    const TExecParams& p = *params;
    ran_ = false;
    preparedParams_ = nullptr;
    preparedConditions_ = nullptr;
    plants_.clear();
    CheckConditions(p, conditions);
    // The threads the field is worth: every block of plants gets at least the minimum
    // work (a small field runs on one thread, whatever was asked for).
    std::size_t plants = 0, races = 0;
    for (int l = 0; l < conditions.Stump.LineCount(); ++l)
        if (!conditions.Stump.LineName(l).empty()) ++plants;
    for (int r = 0; r < conditions.Stump.RaceCount(); ++r)
        if (RaceTakesPart(p, conditions.Stump.InfectionDate(r))) ++races;
    const std::size_t minimum = blockWork_ == 0 ? 1 : MinimumBlockPlants(plants, plants * races);
    const int threads = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(RunThreadCount(options.Threads)),
                              std::max<std::size_t>(1, plants / minimum)));
    if (!workers_ || threads_ != threads) {
        threads_ = threads;
        workers_ = std::make_unique<TPlantWorkers>(threads_);
    }
    workers_->SetMinimumBlock(minimum);
    startDate_ = p.StartDate;
    days_ = p.Days;
    weather_ = MakeRunWeather(conditions.Weather, p.StartDate, p.Days);
    BuildPlants(p, conditions, options);
    preparedParams_ = params;
    preparedConditions_ = &conditions;
}

void TOrGaia::Run(const TExecParams* params, TFieldConditions& conditions,
                  const TRunOptions& options) {
    if (params == nullptr || preparedParams_ != params || preparedConditions_ != &conditions)
        Prepare(params, conditions, options);
    preparedParams_ = nullptr;
    preparedConditions_ = nullptr;
    ran_ = true;
    Simulate(options, conditions.Env.VerticalDiffusion());
    // Each plant writes its own files: they are written on all cores.
    if (options.WriteFiles)
        Workers().Run(plants_.size(),
                      [&](std::size_t i) { plants_[i]->WriteResults(options.WriteDumps); });
}

void TOrGaia::BuildPlants(const TExecParams& p, TFieldConditions& conditions,
                          const TRunOptions& options) {
    TStumpParams& stump = conditions.Stump;
    store_ = std::make_unique<TGermStore>();
    const std::string resultDir = ExtractFilePath(p.FileName);
    std::vector<int> lines;  // line of each plant
    for (int l = 0; l < stump.LineCount(); ++l) {
        if (stump.LineName(l).empty()) continue;
        const std::uint8_t kind = stump.DynamicsKind(l);
        auto plant =
            std::make_unique<TOryzae>(*store_, p.Days, kind, conditions.DynamicsValue(kind),
                                      stump.AreaRatio(l), OryzaeCount(), p.StartDate);
        plant->SetResultDir(resultDir);
        plant->SetConditions(&conditions.Env, &conditions.Grow);
        plant->SetLine(stump.LineName(l), stump.LineValue(l));
        plant->SetKeepPeriods(options.WriteDumps);
        plants_.push_back(std::move(plant));
        lines.push_back(l);
    }
    // Each plant's leaves in slots of their own, side by side; the leaves emerge on all
    // cores.
    const int first = store_->AddSlots(OryzaeCount() * LeafPositions);
    for (int i = 0; i < OryzaeCount(); ++i)
        plants_[static_cast<std::size_t>(i)]->SetSlots(first + i * LeafPositions);
    Workers().Run(plants_.size(), [&](std::size_t i) { plants_[i]->BuildLeaves(weather_); });
    // The races of the lines/races set, looked up here once; those dated after the run
    // take no part.
    raceNames_.clear();
    std::vector<std::int32_t> raceValues;
    std::vector<int> taking;
    for (int r = 0; r < stump.RaceCount(); ++r) {
        raceNames_.push_back(stump.RaceName(r));
        if (RaceTakesPart(p, stump.InfectionDate(r))) taking.push_back(r);
    }
    // the masks, the races looked up all at once
    const TInherit* inherit = stump.Inherit();
    const std::vector<int> inSet =
        inherit ? inherit->RaceIndexes(raceNames_) : std::vector<int>(raceNames_.size(), -1);
    for (const int index : inSet) raceValues.push_back(inherit ? inherit->RaceValueAt(index) : 0);
    store_->EnsureColumns(static_cast<int>(taking.size()));
    // The races' populations of each plant (most of the run's memory) are made on all
    // cores; the first plant that cannot take its races reports it.
    const TStumpParams& hills = stump;
    Workers().Run(plants_.size(), [&](std::size_t i) {
        TOryzae& plant = *plants_[i];
        const int l = lines[i];
        for (const int r : taking) {
            const int position = hills.InfectionLeaf(r);
            if (p.Days > 0 && hills.LesionCount(l, r) > 0) {
                bool found = false;
                for (int j = 0; j < plant.LeafCount(); ++j)
                    if (TOryzae::InfectionPosition(*plant.Leaf(j)) == position) found = true;
                if (!found)
                    throw EWynError(
                        Format("菌レース %s の感染葉 %d は同質遺伝子系統 %s "
                               "の株に出葉しないため病斑を置けません",
                               {hills.RaceName(r), position, hills.LineName(l)}));
            }
            TRaceParams race;
            race.Name = hills.RaceName(r);
            race.Value = raceValues[static_cast<std::size_t>(r)];
            race.InfectionDate = hills.InfectionDate(r);
            race.InfectionLeaf = hills.InfectionLeaf(r);
            race.InducedArea = hills.InducedArea(l, r);
            race.InducedLesionLength = hills.InducedLesionLength(l, r);
            race.InducedDays = hills.InducedDays(l, r);
            race.MutationExponent = hills.Mutation(l, r);
            race.DistributionSelf = hills.DistributionSelf(l, r);
            race.DistributionOther = hills.DistributionOther(l, r);
            race.Stabilizing = hills.Stabilizing(l, r);
            plant.AddRace(race, hills.LesionCount(l, r));
        }
    });
}

// The hills carry the same races on all their active leaves (distinct names), with the
// same masks in the same order on every hill: the spores then go from population k to
// the first population of its mask, and nothing is founded during the day. `reference`:
// the first active leaf of the field (nullptr when none is).
bool TOrGaia::UniformField(double date, const TLeaf*& reference) const {
    reference = nullptr;
    for (const auto& plant : plants_) {
        if (!plant->UniformOn(date, true)) return false;
        const TLeaf* leaf = plant->FirstActiveLeafOn(date);
        if (leaf == nullptr) continue;  // no active leaf: the plant neither sends nor receives
        if (reference == nullptr) {
            reference = leaf;
            continue;
        }
        if (leaf->GermCount() != reference->GermCount() || leaf->MaskKey() != reference->MaskKey())
            return false;
    }
    return true;
}

// Which population receives the spores another hill sends of population k: the first of
// the same mask (several races may share a mask). Worked out again only when the races
// of the field changed.
void TOrGaia::MapMasks(const TLeaf& reference) {
    if (reference.GermCount() == maskedCount_ && reference.MaskKey() == maskedKey_) return;
    maskedCount_ = reference.GermCount();
    maskedKey_ = reference.MaskKey();
    maskTarget_.assign(static_cast<std::size_t>(maskedCount_), 0);
    sharedMasks_ = false;
    std::unordered_map<std::int32_t, int> first;
    first.reserve(maskTarget_.size());
    for (int k = 0; k < maskedCount_; ++k) {
        const int target = first.emplace(reference.Germ(k)->RaceValue(), k).first->second;
        maskTarget_[static_cast<std::size_t>(k)] = target;
        if (target != k) sharedMasks_ = true;
    }
}

// Day by day: every step finishes for all plants before the next starts. A day whose
// hills carry the same races runs the plants' steps on all cores (a plant's step touches
// no other plant) and sums the spores between the hills per hill; any other day runs
// them one plant after another and announces the spores population by population.
void TOrGaia::Simulate(const TRunOptions& options, long double verticalDiffusion) {
    columns_ = store_->Columns();
    leaves_ = 0;
    for (const auto& plant : plants_) leaves_ = std::max(leaves_, plant->LeafCount());
    const std::size_t plants = plants_.size();
    for (auto& buffers : sent_) buffers.assign(plants, THillSpores{});
    incoming_.assign(plants, std::vector<long double>(static_cast<std::size_t>(columns_) *
                                                      static_cast<std::size_t>(leaves_)));
    fromOthers_.assign(plants, std::vector<char>(static_cast<std::size_t>(columns_), 0));
    for (int d = 0; d < days_; ++d) {
        if (options.Cancelled()) throw ERunCancelled();
        if (options.OnProgress) options.OnProgress();
        const TDayWeather& day = weather_[static_cast<std::size_t>(d)];
        std::array<TDispersalKernel, PeriodCount> kernels;
        for (int p = 0; p < PeriodCount; ++p)
            kernels[static_cast<std::size_t>(p)] = TDispersalKernel(
                day.ReleaseRatio[static_cast<std::size_t>(p)],
                day.DispersalFactor[static_cast<std::size_t>(p)], verticalDiffusion);
        const TLeaf* reference = nullptr;
        const bool summed = !oneByOne_ && UniformField(day.Date, reference);
        if (summed && reference != nullptr) MapMasks(*reference);
        if (summed && reference == nullptr) sharedMasks_ = false;
        if (summed) ++summedDays_;
        StepDay(day, kernels, summed);
        // the day's records hold finite numbers only: what is not stops the run here,
        // named where it arose
        Workers().Run(plants, [&](std::size_t i) { plants_[i]->CheckDay(d); });
    }
}

// The order of a day's steps, whatever the strategy: the morning (lesion update,
// fungicide) and the spores of the first period; then period after period the
// exchange of spores between the hills, the rain, the wetness and the spores of the next
// period; the day's new lesions at its end. `summed`: the plants' steps run on all
// cores and the spores sent between the hills are summed per hill, each block of
// plants forming what it receives; the rain and wetness of a period then run with the
// spores of the next in one pass. Otherwise the plants step one after another and the
// spores between hills are announced one population after another (SpreadOneByOne).
void TOrGaia::StepDay(const TDayWeather& day,
                      const std::array<TDispersalKernel, PeriodCount>& kernels, bool summed) {
    const std::size_t count = plants_.size();
    std::vector<TOryzae*> plants;
    if (!summed)
        for (auto& plant : plants_) plants.push_back(plant.get());
    auto forPlants = [&](const std::function<void(std::size_t, std::size_t)>& block) {
        if (summed)
            Workers().RunBlocks(count, block);
        else
            block(0, count);
    };
    auto spores = [&](std::size_t s, int p) {
        TOryzae& plant = *plants_[s];
        const TDispersalKernel& kernel = kernels[static_cast<std::size_t>(p)];
        plant.PeriodSpores(day, p, kernel, summed);
        if (!summed) return;
        THillSpores& out = sent_[static_cast<std::size_t>(p % 2)][s];
        out.Clear(columns_, leaves_);
        plant.SendToHills(kernel, out);
    };
    forPlants([&](std::size_t from, std::size_t to) {
        for (std::size_t s = from; s < to; ++s) {
            plants_[s]->BeginDay(day);
            plants_[s]->ApplyControl();
            spores(s, 0);
        }
    });
    for (int p = 0; p < PeriodCount; ++p) {
        if (!summed) SpreadOneByOne(plants, p, kernels[static_cast<std::size_t>(p)]);
        forPlants([&](std::size_t from, std::size_t to) {
            if (summed) Incoming(p, from, to);
            for (std::size_t s = from; s < to; ++s) {
                TOryzae& plant = *plants_[s];
                if (summed) plant.ReceiveFromHills(p, incoming_[s].data(), leaves_, fromOthers_[s]);
                plant.PeriodRain(day, p);
                plant.PeriodWetness(day, p);
                if (p < LastPeriod)
                    spores(s, p + 1);
                else
                    plant.EndDay();
            }
        });
    }
}

// What the plants from..to-1 receive of the period's spores of the other hills: for
// every column and leaf number the sum over the hills before the plant plus the sum over
// the hills after it (no subtraction of its own, so no cancellation), each formed in
// plant order as one pass over all plants would form it.
void TOrGaia::Incoming(int period, std::size_t from, std::size_t to) {
    const std::vector<THillSpores>& sent = sent_[static_cast<std::size_t>(period % 2)];
    const std::size_t plants = plants_.size();
    const std::size_t leaves = static_cast<std::size_t>(leaves_);
    // the working values of this block of plants (each block its own)
    thread_local std::vector<long double> before;
    thread_local std::vector<long double> after;
    thread_local std::vector<long double> running;
    before.resize(leaves);
    after.resize(leaves * (to - from));
    running.resize(leaves);
    for (std::size_t k = 0; k < static_cast<std::size_t>(columns_); ++k) {
        int total = 0;
        for (std::size_t s = 0; s < plants; ++s) total += sent[s].Senders[k];
        if (total == 0) {
            // nothing was sent: nothing arrives anywhere
            for (std::size_t s = from; s < to; ++s) fromOthers_[s][k] = 0;
            continue;
        }
        std::fill(before.begin(), before.end(), 0.0L);
        for (std::size_t s = 0; s < from; ++s)
            for (std::size_t j = 0; j < leaves; ++j)
                before[j] = before[j] + sent[s].Sum[k * leaves + j];
        std::fill(running.begin(), running.end(), 0.0L);
        for (std::size_t s = plants; s-- > to;)
            for (std::size_t j = 0; j < leaves; ++j) running[j] += sent[s].Sum[k * leaves + j];
        for (std::size_t s = to; s-- > from;) {
            std::copy(running.begin(), running.end(),
                      after.begin() + static_cast<std::ptrdiff_t>((s - from) * leaves));
            for (std::size_t j = 0; j < leaves; ++j) running[j] += sent[s].Sum[k * leaves + j];
        }
        for (std::size_t s = from; s < to; ++s) {
            fromOthers_[s][k] = total - sent[s].Senders[k] > 0;
            long double* in = incoming_[s].data() + k * leaves;
            const long double* a = after.data() + (s - from) * leaves;
            for (std::size_t j = 0; j < leaves; ++j) in[j] = before[j] + a[j];
            for (std::size_t j = 0; j < leaves; ++j)
                before[j] = before[j] + sent[s].Sum[k * leaves + j];
        }
    }
    if (!sharedMasks_) return;
    // Races sharing a mask: what arrives for each goes to the first of its mask, in the
    // order of the columns.
    for (std::size_t s = from; s < to; ++s) {
        std::vector<char>& arrived = fromOthers_[s];
        for (std::size_t k = 0; k < arrived.size() && k < maskTarget_.size(); ++k) {
            const std::size_t t = static_cast<std::size_t>(maskTarget_[k]);
            if (t == k || !arrived[k]) continue;
            long double* into = incoming_[s].data() + t * leaves;
            const long double* in = incoming_[s].data() + k * leaves;
            if (!arrived[t]) {
                std::copy(in, in + leaves, into);
                arrived[t] = 1;
            } else {
                for (std::size_t j = 0; j < leaves; ++j) into[j] = into[j] + in[j];
            }
            arrived[k] = 0;
        }
    }
}

void SpreadOneByOne(const std::vector<TOryzae*>& plants, int period,
                    const TDispersalKernel& kernel) {
    for (TOryzae* sender : plants) {
        const int top = std::min(sender->TopLeaf(), sender->LeafCount() - 1);
        for (int i = 0; i <= top; ++i) {
            const TLeaf& leaf = *sender->Leaf(i);
            if (!leaf.IsActive()) continue;
            // Every population is announced, also one that released nothing; one
            // founded on this leaf meanwhile announces too.
            for (int g = 0; g < leaf.GermCount(); ++g) {
                const TGerm& germ = *leaf.Germ(g);
                const long double amount = germ.Work().Released;
                for (TOryzae* receiver : plants)
                    if (receiver != sender)
                        receiver->ReceiveSpores(germ, period, amount, leaf.LeafNo(), kernel);
            }
        }
    }
}
