#include "OrGaia.h"

#include <algorithm>
#include <cmath>

#include "OrCondRange.h"
#include "OrEngineText.h"
#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrGrowPa.h"
#include "OrManage.h"
#include "OrParallel.h"
#include "OrStumPa.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

bool RowModeHasRaceRows(int rowMode) { return rowMode >= 3 && rowMode <= 6; }
bool RowModeHasLineRows(int rowMode) {
    return rowMode == 1 || rowMode == 2 || rowMode == 5 || rowMode == 6;
}
bool RowModeHasFieldRow(int rowMode) {
    return rowMode == 0 || rowMode == 2 || rowMode == 4 || rowMode == 6;
}

TOrGaia::TOrGaia(const TDMOrManage& manage) : Manage(manage), Weather(manage) {}

TOrGaia::~TOrGaia() = default;

TOryzae* TOrGaia::Oryzae(int index) const {
    if (index < 0 || index >= OryzaeCount()) return nullptr;
    return Plants[static_cast<std::size_t>(index)].get();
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

void TOrGaia::LoadConditions(const TExecParams& p, TWeather& weather, TEnvParams& env,
                             TGrowParams& grow, TStumpParams& stump) const {
    weather.LoadFromFile(Manage.WeatherFileName(p.WeatherTitle));
    env.LoadFromFile(Manage.EnvFileName(p.EnvTitle));
    grow.LoadFromFile(Manage.GrowFileName(p.GrowTitle));
    stump.LoadFromFile(Manage.StumpFileName(p.StumpTitle));
}

// Values a run cannot compute with. Each message names the data set and the value.
void TOrGaia::Validate(const TExecParams& p, TWeather& weather, const TEnvParams& env,
                       const TGrowParams& grow, TStumpParams& stump) const {
    // A run without a start date, or one running past New Year, would compute on days
    // the weather does not hold.
    CheckExecPeriod(p.StartDate, p.Days);
    const std::string growName = "生育条件 「" + grow.Title + "」";
    const std::string envName = "栽培条件 「" + env.Title + "」";
    const std::string stumpName = "株情報 「" + stump.Title + "」";

    if (grow.LeafCount < 1 || grow.LeafCount > TGrowParams::MaxLeaves)
        throw EWynError(Format("%s の生育葉数 %d は 1 から 15 の範囲ではありません",
                               {growName, grow.LeafCount}));
    for (int i = 0; i < grow.LeafCount; ++i) {
        const long double interval = grow.LeafInterval(i);
        if (std::trunc(interval + 0.5L) <= 0)
            throw EWynError(Format("%s の出葉間隔(%d 枚目) %s は四捨五入すると 0 以下になるため計算できません",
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
            throw EWynError(Format("%s の同質遺伝子系統 %s は遺伝系統 「%s」 の %d 番目の系統のため計算できません"
                                   "（これ以上遺伝情報を追加することはできません。同質遺伝子系統は %d 系統までです）",
                                   {stumpName, line, inherit->Title, inherit->LineIndex(line) + 1,
                                    TInherit::MaxMaskLines}));
        for (int i = 0; i < grow.LeafCount; ++i) {
            const long double area = TLeaf::CalcAreaOf(Manage, grow.LeafArea(i),
                                                       stump.AreaRatio(l), stump.DynamicsKind(l));
            if (area <= 0)
                throw EWynError(Format(
                    "%s の同質遺伝子系統 %s の計算用葉面積(%d 枚目)が %s になるため計算できません"
                    "（葉面積 %s、葉面積比率 %s、菌動態 %d）",
                    {stumpName, line, i + 1, FloatToStr(area), FloatToStr(grow.LeafArea(i)),
                     FloatToStr(stump.AreaRatio(l)), static_cast<int>(stump.DynamicsKind(l))}));
        }
    }
    for (int r = 0; r < stump.RaceCount(); ++r)
        if (inherit->RaceIndex(stump.RaceName(r)) < 0)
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
            if (day.Temperature[pk] == 999) refuse("気温" + period, FloatToStr(day.Temperature[pk]));
            if (day.Wind[pk] < 0 || day.Wind[pk] > 5) refuse("風力" + period, IntToStr(day.Wind[pk]));
        }
    }
    CheckWeatherRanges(weather, p.StartDate, p.Days);
}

void TOrGaia::CheckConditions(const TExecParams& p) const {
    TWeather weather(Manage);
    TEnvParams env(Manage);
    TGrowParams grow;
    TStumpParams stump(Manage);
    try {
        LoadConditions(p, weather, env, grow, stump);
        stump.EnsureInherit();
    } catch (const EValueRange&) {
        throw;  // a value no field has: refused before anything is deleted
    } catch (const std::exception&) {
        return;  // the run itself reports a data set that cannot be loaded
    }
    Validate(p, weather, env, grow, stump);
}

void TOrGaia::Run(const TExecParams* params) {
    if (params == nullptr)
        throw EWynError("ExecParams (実行条件)オブジェクトが設定されていません");
    const TExecParams& p = *params;
    ExecParams = params;
    Plants.clear();
    Weather.LoadFromFile(Manage.WeatherFileName(p.WeatherTitle));
    env_ = std::make_unique<TEnvParams>(Manage);
    grow_ = std::make_unique<TGrowParams>();
    env_->LoadFromFile(Manage.EnvFileName(p.EnvTitle));
    grow_->LoadFromFile(Manage.GrowFileName(p.GrowTitle));
    {
        TStumpParams stump(Manage);
        stump.LoadFromFile(Manage.StumpFileName(p.StumpTitle));
        Validate(p, Weather, *env_, *grow_, stump);

        const std::string resultDir = ExtractFilePath(p.FileName);
        std::vector<int> lines;  // line of each plant
        for (int l = 0; l < stump.LineCount(); ++l) {
            if (stump.LineName(l).empty()) continue;
            auto plant = std::make_unique<TOryzae>(Manage, p.Days, stump.DynamicsKind(l),
                                                   stump.AreaRatio(l), OryzaeCount(), p.StartDate);
            TOryzae& plantRef = *plant;
            Plants.push_back(std::move(plant));
            plantRef.ResultDir = resultDir;
            plantRef.EnvParams = env_.get();
            plantRef.GrowParams = grow_.get();
            plantRef.Weather = &Weather;
            plantRef.LineName = stump.LineName(l);
            plantRef.LineValue = stump.LineValue(l);
            plantRef.Shortcuts = Shortcuts;
            plantRef.OnSpores = [this](TGerm& germ, int period, long double amount, int leafNo,
                                       TOryzae& sender) {
                DisperseSpores(germ, period, amount, leafNo, sender);
            };
            plantRef.BuildLeaves();
            lines.push_back(l);
        }
        // The races' populations of each plant (most of the run's memory) are made on all
        // cores; the first plant that cannot take its races reports it.
        const TStumpParams& hills = stump;
        std::vector<std::int32_t> raceValues;  // looked up in the lines/races set here, once
        for (int r = 0; r < stump.RaceCount(); ++r) raceValues.push_back(stump.RaceValue(r));
        Workers().Run(Plants.size(), [&](std::size_t i) {
            TOryzae& plantRef = *Plants[i];
            const int l = lines[i];
            const TStumpParams& stump = hills;
            for (int r = 0; r < stump.RaceCount(); ++r) {
                if (!RaceTakesPart(p, stump.InfectionDate(r))) continue;
                const int position = stump.InfectionLeaf(r);
                if (p.Days > 0 && stump.LesionCount(l, r) > 0) {
                    bool found = false;
                    for (const auto& leaf : plantRef.Leaves)
                        if (TOryzae::InfectionPosition(*leaf) == position) found = true;
                    if (!found)
                        throw EWynError(Format(
                            "菌レース %s の感染葉 %d は同質遺伝子系統 %s の株に出葉しないため病斑を置けません",
                            {stump.RaceName(r), position, stump.LineName(l)}));
                }
                plantRef.AddRace(stump.RaceName(r), raceValues[static_cast<std::size_t>(r)],
                                 stump.LesionCount(l, r),
                                 stump.InfectionDate(r), stump.InfectionLeaf(r),
                                 stump.InducedArea(l, r), stump.InducedLesionLength(l, r),
                                 stump.InducedDays(l, r), stump.Mutation(l, r),
                                 stump.DistributionSelf(l, r), stump.DistributionOther(l, r),
                                 stump.Stabilizing(l, r));
            }
        });
    }
    SimulateDays(p);
    // Each plant writes its own files: they are written on all cores.
    Workers().Run(Plants.size(), [&](std::size_t i) { Plants[i]->WriteResults(Manage.WriteDumps); });
}

// Every step finishes for all plants before the next starts. The steps of one plant
// touch no other plant, so a step runs for the plants on all cores (TPlantWorkers),
// and two steps that follow each other without an exchange between the plants (the
// lesion update and the fungicide, rain and wetness) run for one plant after the other
// with the same results. Only the spores between the hills are carried in plant order
// on one thread.
void TOrGaia::SimulateDays(const TExecParams& p) {
    TPlantWorkers& workers = Workers();
    auto eachPlant = [&](const std::function<void(TOryzae&)>& step) {
        workers.Run(Plants.size(), [&](std::size_t i) { step(*Plants[i]); });
    };
    for (int d = 0; d < p.Days; ++d) {
        const double date = p.StartDate + d;
        if (OnProgress) OnProgress();
        Weather.SetCurrentDate(date);
        eachPlant([&](TOryzae& plant) {
            plant.SetDate(date);
            plant.BeginDay();
            plant.SetDate(date);
            plant.ApplyControl();
        });
        for (int period = 0; period < 8; ++period) {
            SetPeriodWeather(period, date);
            eachPlant([&](TOryzae& plant) {
                plant.SetDate(date);
                plant.PeriodSpores(period, ReleaseRatio, DispersalFactor);
            });
            SpreadBetweenHills(period, date);
            eachPlant([&](TOryzae& plant) {
                plant.SetDate(date);
                plant.PeriodRain(period);
                plant.SetDate(date);
                plant.PeriodWetness(period);
            });
        }
        eachPlant([&](TOryzae& plant) {
            plant.SetDate(date);
            plant.EndDay();
        });
    }
}

TPlantWorkers& TOrGaia::Workers() {
    if (!workers_ || (Threads > 0 && workers_->Threads() != Threads))
        workers_ = std::make_unique<TPlantWorkers>(Threads);
    return *workers_;
}

void TOrGaia::SpreadBetweenHills(int period, double date) {
    for (auto& plant : Plants) plant->SetDate(date);
    if (Shortcuts && UniformField()) {
        SpreadSummed(period, date);
        return;
    }
    // One announcement after another, in the order of plants, leaves and populations;
    // a race new to a leaf founds its population there.
    for (auto& plant : Plants) {
        plant->SetDate(date);
        plant->NotifyPeriod(period);
    }
}

bool TOrGaia::UniformField() const {
    const TOryzae* reference = nullptr;
    for (const auto& plant : Plants) {
        if (!plant->UniformLeaves(true)) return false;
        const int n = plant->ReferenceGermCount();
        if (n < 0) continue;  // no active leaf: the plant neither sends nor receives
        if (reference == nullptr) {
            reference = plant.get();
            continue;
        }
        if (n != reference->ReferenceGermCount()) return false;
        for (int k = 0; k < n; ++k)
            if (plant->ReferenceGerm(k)->RaceValue != reference->ReferenceGerm(k)->RaceValue)
                return false;
    }
    return true;
}

// Every population of an active leaf announces its released spores to the other hills;
// there they go to the population of the same race mask on every active leaf, by the
// distance between the leaf numbers. The contribution of one release factorises into
// ReleaseFactor(amount) * DistanceFactor(distance), so for each race and target leaf
// number the sum over one hill's senders is formed once, and the sum over the other
// hills as the hills before plus the hills after the target (no subtraction, so no
// cancellation).
void TOrGaia::SpreadSummed(int period, double date) {
    const std::size_t plants = Plants.size();
    std::size_t races = 0;
    std::size_t leaves = 0;
    tops_.assign(plants, -1);
    for (std::size_t s = 0; s < plants; ++s) {
        TOryzae& plant = *Plants[s];
        races = std::max(races, static_cast<std::size_t>(std::max(0, plant.ReferenceGermCount())));
        leaves = std::max(leaves, static_cast<std::size_t>(plant.LeafCount()));
        tops_[s] = std::min(plant.TopLeaf, plant.LeafCount() - 1);
        for (int i = 0; i <= tops_[s]; ++i) plant.Leaves[static_cast<std::size_t>(i)]->SetDate(date);
    }
    if (races == 0 || leaves == 0) return;
    const long double c = ReleaseRatio;
    const long double e = DispersalFactor;
    const long double base = env_->VerticalDiffusion();
    distance_.resize(leaves);
    for (std::size_t d = 0; d < leaves; ++d)
        distance_[d] = TGerm::DistanceFactor(static_cast<int>(d), e, base);
    if (spread_.size() < races) spread_.resize(races);

    // The races are independent of each other (race k touches population k only), so
    // they are shared out among the threads, each with its own working values.
    auto race = [&](std::size_t k) {
        TSpreadWork& w = spread_[k];
        w.Own.assign(plants * leaves, 0.0L);  // what the senders of hill s bring to leaf j
        w.Before.resize(plants * leaves);
        w.After.assign(leaves, 0.0L);
        w.Senders.assign(plants, 0);
        int total = 0;
        for (std::size_t s = 0; s < plants; ++s) {
            const TOryzae& plant = *Plants[s];
            long double* row = &w.Own[s * leaves];
            for (int i = 0; i <= tops_[s]; ++i) {
                const TLeaf& leaf = *plant.Leaves[static_cast<std::size_t>(i)];
                if (!leaf.IsActive() || k >= leaf.Germs.size()) continue;
                const long double amount = leaf.Germs[k]->Released;
                if (!(amount > 0)) continue;
                w.Senders[s] += 1;
                const long double f = TGerm::ReleaseFactor(amount, c, e);
                const std::size_t ii = static_cast<std::size_t>(i);
                for (std::size_t j = 0; j < leaves; ++j)
                    row[j] += f * distance_[j > ii ? j - ii : ii - j];
            }
            total += w.Senders[s];
        }
        if (total == 0) return;
        for (std::size_t j = 0; j < leaves; ++j) w.Before[j] = 0;
        for (std::size_t s = 1; s < plants; ++s)
            for (std::size_t j = 0; j < leaves; ++j)
                w.Before[s * leaves + j] = w.Before[(s - 1) * leaves + j] + w.Own[(s - 1) * leaves + j];
        for (std::size_t s = plants; s-- > 0;) {
            TOryzae& plant = *Plants[s];
            if (total - w.Senders[s] > 0) {
                for (int j = 0; j <= tops_[s]; ++j) {
                    TLeaf& leaf = *plant.Leaves[static_cast<std::size_t>(j)];
                    if (!leaf.IsActive() || k >= leaf.Germs.size()) continue;
                    const std::size_t jj = static_cast<std::size_t>(j);
                    TGerm& target = *leaf.Germs[k];
                    target.SetDate(date);
                    target.AttachOutsideSum(period, w.Before[s * leaves + jj] + w.After[jj],
                                            leaf.RemainingArea);
                }
            }
            for (std::size_t j = 0; j < leaves; ++j) w.After[j] += w.Own[s * leaves + j];
        }
    };
    Workers().Run(races, race);
}

void TOrGaia::SetPeriodWeather(int period, double date) {
    Weather.SetCurrentDate(date);
    const long double night = (period >= 3 && period <= 5) ? 0.3L : 0.0L;
    ReleaseRatio = Weather.WindRootFactor(period) + Weather.WetnessFactor(period) + night + 0.001L;
    if (ReleaseRatio > 1) ReleaseRatio = 1;
    DispersalFactor = Weather.WindReductionFactor(period);
}

// Spores released on one hill reach every other hill alike.
void TOrGaia::DisperseSpores(TGerm& germ, int period, long double amount, int sourceLeafNo,
                             TOryzae& sender) {
    for (auto& plant : Plants) {
        if (plant.get() == &sender) continue;
        plant->ReceiveSpores(germ, period, amount, sourceLeafNo, ReleaseRatio, DispersalFactor);
    }
}

// ---------------------------------------------------------------------------
// Result tables

namespace {

long double KindValue(const TGerm& germ, int kind) {
    switch (kind) {
        case 1: return germ.ProducedToday();
        case 2: return germ.ReleasedToday();
        case 3: return germ.AttachedToday();
        case 4: return germ.EstablishedToday();
        case 5: return germ.OutsideToday();
        case 7: return germ.NewLesions1mm();
        case 8: return germ.Lesions1mm();
        case 9: return germ.NewLesions5mm();
        case 10: return germ.Lesions5mm();
        case 11: return germ.ResistantNewLesions1mm();
        case 12: return germ.ResistantLesions1mm();
        case 13: return germ.ResistantNewLesions5mm();
        case 14: return germ.ResistantLesions5mm();
        default: return 0;
    }
}

// Marker of line and field rows in the sort keys (a race index never reaches it).
constexpr int TotalMark = 999;

std::string Key(int a, int b, int c) { return Format("%3d %3d %3d", {a, b, c}); }

}  // namespace

void TOrGaia::MakeResultTable(std::vector<std::string>& lines, int rowMode, int kind) {
    rows_.clear();
    if (ExecParams == nullptr)
        throw EWynError("ExecParams (実行条件)オブジェクトが設定されていません");
    TStumpParams stump(Manage);
    stump.LoadFromFile(Manage.StumpFileName(ExecParams->StumpTitle));
    if (Plants.empty()) {
        lines.emplace_back();
        return;
    }
    const bool raceRows = RowModeHasRaceRows(rowMode);
    const bool lineRows = RowModeHasLineRows(rowMode) || kind == 15;
    const bool fieldRow = RowModeHasFieldRow(rowMode) && kind != 15;
    const TOryzae& first = *Plants.front();
    const int valueCount = kind == 15 ? 8 : std::min(first.LeafCount(), 15);

    std::string header = "H,\"日付\",\"合\",";
    for (int i = 0; i < valueCount; ++i) {
        std::string title;
        if (kind == 15)
            title = "(" + std::to_string((3 * i + 12) % 24) + ")";
        else
            title = "(" +
                    std::to_string(static_cast<long long>(
                        std::trunc(first.Leaves[static_cast<std::size_t>(i)]->StartLeafAge + 0.9999999L))) +
                    ")" + "葉";
        header += QuoteItem(title) + ",";
    }
    header += QuoteItem("合計");
    lines.push_back(header);

    auto dataLine = [&](int a, int b, int dayNo, double date,
                        const std::array<long double, 15>& values, bool withTotal,
                        long double total) {
        std::string text = "D,";
        text += OrEngineText::DateText(date) + ",";
        text += IntToStr(Weather.GetCopied()) + ",";
        for (int i = 0; i < valueCount; ++i)
            text += FloatToStr(values[static_cast<std::size_t>(i)]) + ",";
        if (withTotal) text += FloatToStr(total);
        rows_.push_back({Key(a, b, dayNo), text});
    };
    auto sumOf = [&](const std::array<long double, 15>& values) {
        long double s = 0;
        for (int i = 0; i < valueCount; ++i) s += values[static_cast<std::size_t>(i)];
        return s;
    };
    auto sumAll = [](const std::array<long double, 15>& values) {
        long double s = 0;
        for (long double v : values) s += v;
        return s;
    };

    const TExecParams& p = *ExecParams;
    // The values of every population for every day, read population by population (each
    // one's records in a row) before the rows are formed day by day.
    const std::size_t raceCount = static_cast<std::size_t>(std::max(0, stump.RaceCount()));
    const std::size_t days = static_cast<std::size_t>(std::max(0, p.Days));
    const std::size_t plants = Plants.size();
    auto at = [&](std::size_t d, std::size_t i, std::size_t r, std::size_t j) {
        return ((d * plants + i) * raceCount + r) * 15 + j;
    };
    // kept between the tables of a run (the fifteen tables have the same size)
    std::vector<long double>& values = tableValues_;
    std::vector<int>& germIndex = tableGerms_;
    values.assign(days * plants * raceCount * 15, 0.0L);
    germIndex.assign(plants * raceCount * 15, -1);
    std::vector<std::string> raceNames;
    for (std::size_t r = 0; r < raceCount; ++r) raceNames.push_back(stump.RaceName(static_cast<int>(r)));
    auto fill = [&](std::size_t i) {
        TOryzae& plant = *Plants[i];
        const int leafCount = std::min(plant.LeafCount(), 15);
        for (std::size_t r = 0; r < raceCount; ++r) {
            const std::string& race = raceNames[r];
            for (int j = 0; j < leafCount; ++j) {
                TLeaf& leaf = *plant.Leaves[static_cast<std::size_t>(j)];
                const int g = leaf.IndexOfGerm(race);
                const std::size_t jj = static_cast<std::size_t>(j);
                germIndex[(i * raceCount + r) * 15 + jj] = g;
                if (g < 0) continue;
                TGerm& germ = *leaf.Germ(g);
                for (std::size_t d = 0; d < days; ++d) {
                    germ.SetDate(p.StartDate + static_cast<double>(d));
                    values[at(d, i, r, jj)] = (kind == 6 || kind == 15) ? 0 : KindValue(germ, kind);
                }
            }
        }
    };
    // plant by plant, on all cores (each plant's values have their own places)
    Workers().Run(plants, fill);
    for (int d = 0; d < p.Days; ++d) {
        const double date = p.StartDate + d;
        Weather.SetCurrentDate(date);
        GrandSum.fill(0);
        GrandLesion.fill(0);
        GrandArea.fill(0);
        for (int i = 0; i < OryzaeCount(); ++i) {
            TOryzae& plant = *Plants[static_cast<std::size_t>(i)];
            plant.SetDate(date);
            LineSum.fill(0);
            LineLesion.fill(0);
            LineArea.fill(0);
            const int leafCount = std::min(plant.LeafCount(), 15);
            if (leafCount > 0) {
                for (int r = 0; r < stump.RaceCount(); ++r) {
                    std::array<long double, 15> raceValues{};
                    const std::size_t rr = static_cast<std::size_t>(r);
                    const std::size_t ii = static_cast<std::size_t>(i);
                    for (int j = 0; j < leafCount; ++j) {
                        const std::size_t jj = static_cast<std::size_t>(j);
                        if (germIndex[(ii * raceCount + rr) * 15 + jj] < 0) continue;
                        raceValues[jj] = values[at(static_cast<std::size_t>(d), ii, rr, jj)];
                    }
                    for (std::size_t k = 0; k < 15; ++k) LineSum[k] += raceValues[k];
                    if (raceRows)
                        dataLine(i, r, d + 1, date, raceValues, kind != 6, sumOf(raceValues));
                }
            }
            if (kind == 6) {
                for (int j = 0; j < leafCount; ++j) {
                    TLeaf& leaf = *plant.Leaves[static_cast<std::size_t>(j)];
                    leaf.SetDate(date);
                    const std::size_t k = static_cast<std::size_t>(j);
                    LineSum[k] = leaf.LesionState(LineLesion[k], LineArea[k]);
                }
            }
            for (std::size_t k = 0; k < 15; ++k) {
                GrandSum[k] += LineSum[k];
                GrandLesion[k] += LineLesion[k];
                GrandArea[k] += LineArea[k];
            }
            if (kind == 15) {
                for (int k = 0; k < 8; ++k) LineSum[static_cast<std::size_t>(k)] = plant.PeriodRatio(k);
                dataLine(i, TotalMark, d + 1, date, LineSum, true, sumOf(LineSum));
            } else if (lineRows) {
                if (kind == 6) {
                    const long double area = sumAll(LineArea);
                    dataLine(i, TotalMark, d + 1, date, LineSum, area > 0,
                             area > 0 ? sumAll(LineLesion) / 100 / area : 0);
                } else {
                    dataLine(i, TotalMark, d + 1, date, LineSum, true, sumOf(LineSum));
                }
            }
        }
        if (kind == 6)
            for (int k = 0; k < valueCount; ++k) {
                const std::size_t s = static_cast<std::size_t>(k);
                if (GrandArea[s] > 0) GrandSum[s] = GrandLesion[s] / 100 / GrandArea[s];
            }
        if (fieldRow) {
            if (kind == 6) {
                const long double area = sumAll(GrandArea);
                dataLine(TotalMark, TotalMark, d + 1, date, GrandSum, area > 0,
                         area > 0 ? sumAll(GrandLesion) / 100 / area : 0);
            } else {
                dataLine(TotalMark, TotalMark, d + 1, date, GrandSum, true, sumOf(GrandSum));
            }
        }
    }

    for (int i = 0; i < OryzaeCount(); ++i) {
        const std::string line = Plants[static_cast<std::size_t>(i)]->LineName;
        if (raceRows)
            for (int r = 0; r < stump.RaceCount(); ++r)
                rows_.push_back({Key(i, r, 0), "I," + QuoteItem("同質遺伝子系統:" + line +
                                                             "、 いもち病菌レース:" + stump.RaceName(r))});
        if (lineRows)
            rows_.push_back({Key(i, TotalMark, 0),
                             "I," + QuoteItem("同質遺伝子系統:" + line + "、 いもち病菌レース:" + "合計")});
    }
    if (fieldRow) rows_.push_back({Key(TotalMark, TotalMark, 0), "I," + QuoteItem("同質遺伝子系統:総合計")});

    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const TRow& a, const TRow& b) { return a.Key < b.Key; });
    for (const TRow& row : rows_) lines.push_back(row.Text);
    rows_.clear();
}
