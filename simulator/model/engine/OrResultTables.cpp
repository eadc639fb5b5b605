#include "OrResultTables.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "OrEngineText.h"
#include "OrGaia.h"
#include "OrParallel.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

bool RowModeHasRaceRows(int rowMode) { return rowMode >= 3 && rowMode <= 6; }
bool RowModeHasLineRows(int rowMode) {
    return rowMode == 1 || rowMode == 2 || rowMode == 5 || rowMode == 6;
}
bool RowModeHasFieldRow(int rowMode) {
    return rowMode == 0 || rowMode == 2 || rowMode == 4 || rowMode == 6;
}

namespace {

// Marker of line and field rows in the order of the rows (a race index never reaches it).
constexpr int TotalMark = 999;

using TValues = std::array<long double, LeafPositions>;

// A row of the table and its place: plant, race (TotalMark for line and field rows)
// and day (0 for a group heading), in this order; the order of the three-digit keys
// "%3d %3d %3d" sorted as texts.
struct TRow {
    int Plant;
    int Race;
    int Day;
    std::string Text;
};

// The sums of one plant on one day: per leaf position the values over the races, and
// for the lesion ratio the lesion and calculation areas.
struct TLineDay {
    TValues Sum{};
    TValues Lesion{};
    TValues Area{};
};

// The populations' kinds of value, in the order of TTableValue from Produced on.
constexpr int GermKinds = static_cast<int>(TTableValue::ResistantLesions5mm) -
                          static_cast<int>(TTableValue::Produced) + 1;

int GermKindIndex(TTableValue value) {
    return static_cast<int>(value) - static_cast<int>(TTableValue::Produced);
}

// The values of race r on each leaf of the plant (the population of the race's name, the
// first of it) for every day, read population by population (each one's records in a
// row): raceDays[d][j].
void RaceDays(const TOrGaia& field, const TOryzae& plant, const std::string& race,
              TTableValue value, std::vector<std::array<long double, LeafPositions>>& raceDays) {
    std::fill(raceDays.begin(), raceDays.end(), std::array<long double, LeafPositions>{});
    if (raceDays.empty()) return;  // a run without days
    const int leafCount = std::min(plant.LeafCount(), LeafPositions);
    for (int j = 0; j < leafCount; ++j) {
        const TLeaf& leaf = *plant.Leaf(j);
        const int g = leaf.IndexOfGerm(race);
        if (g < 0) continue;
        const TGerm& germ = *leaf.Germ(g);
        // the germ's record of the run's first day (before its own first: negative)
        const int first =
            static_cast<int>(std::trunc(field.StartDate()) - std::trunc(germ.StartDate()));
        germ.TableValues(value, first, field.Days(), &raceDays[0][static_cast<std::size_t>(j)],
                         LeafPositions);
    }
}

}  // namespace

// Per plant (and the field after the plants) its rows and its sums of every day, and the
// values of one race.
struct TResultTables::TBuffers {
    std::vector<std::vector<TRow>> Rows;
    std::vector<std::vector<TLineDay>> LineDays;
    std::vector<std::vector<TValues>> RaceDays;
};

TResultTables::TResultTables(TOrGaia& field, int rowMode)
    : field_(field), rowMode_(rowMode), buffers_(std::make_unique<TBuffers>()) {
    if (!field.HasRun()) throw EWynError("ExecParams (実行条件)オブジェクトが設定されていません");
}

TResultTables::~TResultTables() = default;

// Without race rows a table needs of the populations only the sums over the races: they
// are formed for every kind in one reading of the records (plant by plant, on all
// cores), race after race as each table adds them.
void TResultTables::SumRaces() {
    const std::size_t plants = static_cast<std::size_t>(field_.OryzaeCount());
    const std::size_t days = static_cast<std::size_t>(std::max(0, field_.Days()));
    const std::vector<std::string>& races = field_.RaceNames();
    raceSums_.assign(static_cast<std::size_t>(GermKinds) * plants * days * LeafPositions, 0.0L);
    const std::size_t kindStride = plants * days * LeafPositions;
    field_.Workers().Run(plants, [&](std::size_t i) {
        const TOryzae& plant = *field_.Oryzae(static_cast<int>(i));
        const int leafCount = std::min(plant.LeafCount(), LeafPositions);
        long double* sums = raceSums_.data() + i * days * LeafPositions;
        // Leaf after leaf (each its own sums), the races in the field's order; the first
        // population of each name, looked up by name.
        std::unordered_map<std::string_view, int> byName;
        for (int j = 0; j < leafCount; ++j) {
            const TLeaf& leaf = *plant.Leaf(j);
            byName.clear();
            for (int g = 0; g < leaf.GermCount(); ++g) byName.emplace(leaf.Germ(g)->RaceName(), g);
            for (const std::string& race : races) {
                const auto found = byName.find(race);
                if (found == byName.end()) continue;
                const TGerm& germ = *leaf.Germ(found->second);
                const int first =
                    static_cast<int>(std::trunc(field_.StartDate()) - std::trunc(germ.StartDate()));
                germ.AddTableValues(first, static_cast<int>(days), sums + j, kindStride,
                                    LeafPositions);
            }
        }
    });
    summed_ = true;
}

std::vector<std::string> MakeResultTable(TOrGaia& field, int rowMode, int kind) {
    return TResultTables(field, rowMode).Make(kind);
}

std::vector<std::string> TResultTables::Make(int kind) {
    TOrGaia& field = field_;
    const int rowMode = rowMode_;
    std::vector<std::string> lines;
    if (field.OryzaeCount() == 0) {
        lines.emplace_back();
        return lines;
    }
    const TTableValue value =
        TableKinds[static_cast<std::size_t>(kind >= 1 && kind <= TableKindCount ? kind : 0)].Value;
    const bool ratio = value == TTableValue::LesionRatio;
    const bool penetration = value == TTableValue::PenetrationRatio;
    const bool raceRows = RowModeHasRaceRows(rowMode);
    const bool lineRows = RowModeHasLineRows(rowMode) || penetration;
    const bool fieldRow = RowModeHasFieldRow(rowMode) && !penetration;
    const TOryzae& first = *field.Oryzae(0);
    const int valueCount = penetration ? PeriodCount : std::min(first.LeafCount(), LeafPositions);

    std::string header = "H,\"日付\",\"合\",";
    for (int i = 0; i < valueCount; ++i) {
        std::string title;
        if (penetration)
            title = "(" + std::to_string((3 * i + 12) % 24) + ")";
        else
            title = "(" +
                    std::to_string(static_cast<long long>(
                        std::trunc(first.Leaf(i)->StartLeafAge() + 0.9999999L))) +
                    ")" + "葉";
        header += QuoteItem(title) + ",";
    }
    header += QuoteItem("合計");
    lines.push_back(header);

    const int days = field.Days();
    const std::vector<std::string>& races = field.RaceNames();
    const std::size_t plants = static_cast<std::size_t>(field.OryzaeCount());
    std::vector<std::string> dates;
    std::vector<std::string> copied;
    for (int d = 0; d < days; ++d) {
        dates.push_back(OrEngineText::DateText(field.StartDate() + d));
        copied.push_back(IntToStr(field.CopiedOn(d)));
    }

    auto dataLine = [&](std::vector<TRow>& rows, int a, int b, int d, const TValues& values,
                        bool withTotal, long double total) {
        std::string text = "D,";
        text += dates[static_cast<std::size_t>(d)];
        text += ',';
        text += copied[static_cast<std::size_t>(d)];
        text += ',';
        for (int i = 0; i < valueCount; ++i) {
            AppendFloatToStr(text, values[static_cast<std::size_t>(i)]);
            text += ',';
        }
        if (withTotal) AppendFloatToStr(text, total);
        rows.push_back({a, b, d + 1, std::move(text)});
    };
    auto sumOf = [&](const TValues& values) {
        long double s = 0;
        for (int i = 0; i < valueCount; ++i) s += values[static_cast<std::size_t>(i)];
        return s;
    };
    auto sumAll = [](const TValues& values) {
        long double s = 0;
        for (long double v : values) s += v;
        return s;
    };

    if (!raceRows && !ratio && !penetration && !summed_) SumRaces();
    // Plant by plant, on all cores: the race and line rows and the plant's sums of
    // every day (each plant's rows and sums have their own places).
    std::vector<std::vector<TRow>>& rows = buffers_->Rows;
    std::vector<std::vector<TLineDay>>& lineDays = buffers_->LineDays;
    rows.resize(plants + 1);
    lineDays.resize(plants);
    buffers_->RaceDays.resize(plants);
    for (std::vector<TRow>& r : rows) r.clear();
    field.Workers().Run(plants, [&](std::size_t i) {
        const TOryzae& plant = *field.Oryzae(static_cast<int>(i));
        const int leafCount = std::min(plant.LeafCount(), LeafPositions);
        std::vector<TRow>& out = rows[i];
        lineDays[i].assign(static_cast<std::size_t>(days), TLineDay{});
        // Race by race: the race's rows and its part of the line's sums (without race
        // rows the line's sums formed for all tables at once).
        std::vector<TValues>& raceDays = buffers_->RaceDays[i];
        raceDays.resize(static_cast<std::size_t>(days));
        if (!raceRows && !ratio && !penetration) {
            const long double* sums =
                raceSums_.data() + ((static_cast<std::size_t>(GermKindIndex(value)) * plants + i) *
                                    static_cast<std::size_t>(days)) *
                                       LeafPositions;
            for (int d = 0; d < days; ++d)
                for (std::size_t k = 0; k < LeafPositions; ++k)
                    lineDays[i][static_cast<std::size_t>(d)].Sum[k] =
                        sums[static_cast<std::size_t>(d) * LeafPositions + k];
        }
        for (std::size_t r = 0;
             r < races.size() && leafCount > 0 && (raceRows || ratio || penetration); ++r) {
            if (ratio || penetration)
                std::fill(raceDays.begin(), raceDays.end(), TValues{});
            else
                RaceDays(field, plant, races[r], value, raceDays);
            for (int d = 0; d < days; ++d) {
                const TValues& raceValues = raceDays[static_cast<std::size_t>(d)];
                TLineDay& line = lineDays[i][static_cast<std::size_t>(d)];
                // (the slots after the plant's leaves stay 0)
                for (std::size_t k = 0; k < static_cast<std::size_t>(leafCount); ++k)
                    line.Sum[k] += raceValues[k];
                if (raceRows)
                    dataLine(out, static_cast<int>(i), static_cast<int>(r), d, raceValues, !ratio,
                             sumOf(raceValues));
            }
        }
        for (int d = 0; d < days; ++d) {
            const double date = field.StartDate() + d;
            TLineDay& line = lineDays[i][static_cast<std::size_t>(d)];
            if (ratio) {
                for (int j = 0; j < leafCount; ++j) {
                    const TLeaf& leaf = *plant.Leaf(j);
                    const std::size_t k = static_cast<std::size_t>(j);
                    line.Sum[k] =
                        leaf.LesionState(leaf.DayIndexOf(date), line.Lesion[k], line.Area[k]);
                }
            }
            if (penetration) {
                TValues ratios = line.Sum;
                for (int k = 0; k < PeriodCount; ++k)
                    ratios[static_cast<std::size_t>(k)] =
                        plant.PeriodRatio(plant.DayIndexOf(date), k);
                dataLine(out, static_cast<int>(i), TotalMark, d, ratios, true, sumOf(ratios));
            } else if (lineRows) {
                if (ratio) {
                    const long double area = sumAll(line.Area);
                    dataLine(out, static_cast<int>(i), TotalMark, d, line.Sum, area > 0,
                             area > 0 ? sumAll(line.Lesion) / 100 / area : 0);
                } else {
                    dataLine(out, static_cast<int>(i), TotalMark, d, line.Sum, true,
                             sumOf(line.Sum));
                }
            }
        }
    });
    // The field's sums, plant after plant.
    std::vector<TRow>& fieldRows = rows[plants];
    for (int d = 0; d < days && fieldRow; ++d) {
        TValues grandSum{};
        TValues grandLesion{};
        TValues grandArea{};
        for (std::size_t i = 0; i < plants; ++i) {
            const TLineDay& line = lineDays[i][static_cast<std::size_t>(d)];
            for (std::size_t k = 0; k < LeafPositions; ++k) {
                grandSum[k] += line.Sum[k];
                grandLesion[k] += line.Lesion[k];
                grandArea[k] += line.Area[k];
            }
        }
        if (ratio) {
            for (int k = 0; k < valueCount; ++k) {
                const std::size_t s = static_cast<std::size_t>(k);
                if (grandArea[s] > 0) grandSum[s] = grandLesion[s] / 100 / grandArea[s];
            }
            const long double area = sumAll(grandArea);
            dataLine(fieldRows, TotalMark, TotalMark, d, grandSum, area > 0,
                     area > 0 ? sumAll(grandLesion) / 100 / area : 0);
        } else {
            dataLine(fieldRows, TotalMark, TotalMark, d, grandSum, true, sumOf(grandSum));
        }
    }

    std::vector<TRow> all;
    std::size_t count = 0;
    for (const auto& r : rows) count += r.size();
    all.reserve(count + plants * (races.size() + 1) + 1);
    for (std::size_t i = 0; i < plants; ++i) {
        const std::string& line = field.Oryzae(static_cast<int>(i))->LineName();
        if (raceRows)
            for (std::size_t r = 0; r < races.size(); ++r)
                all.push_back({static_cast<int>(i), static_cast<int>(r), 0,
                               "I," + QuoteItem("同質遺伝子系統:" + line +
                                                "、 いもち病菌レース:" + races[r])});
        if (lineRows)
            all.push_back(
                {static_cast<int>(i), TotalMark, 0,
                 "I," + QuoteItem("同質遺伝子系統:" + line + "、 いもち病菌レース:" + "合計")});
    }
    if (fieldRow)
        all.push_back({TotalMark, TotalMark, 0, "I," + QuoteItem("同質遺伝子系統:総合計")});
    for (auto& r : rows)
        for (TRow& row : r) all.push_back(std::move(row));
    std::stable_sort(all.begin(), all.end(), [](const TRow& a, const TRow& b) {
        return std::tie(a.Plant, a.Race, a.Day) < std::tie(b.Plant, b.Race, b.Day);
    });
    for (TRow& row : all) lines.push_back(std::move(row.Text));
    return lines;
}
