/*
 * Connects field observations to simulation results. ObservedScopeOf loads the execution data set
 * and then its rice-hill set to tell which dates, lines, races and quantities an observation may
 * name, ReadFitObservations checks the file against that scope, and SimulatedValue finds the
 * matching simulated number. The three quantity tables come either from a finished run's CSV files
 * (ReadFitTables) or from a run held in memory (FitTablesOf), and both fill TFitTables from the
 * same table indices. Groups are looked up by heading, built from HeadingStart, a line, RacePart
 * and a race or the total text.
 */
#include "OrFitRun.h"

#include "OrExecPa.h"
#include "OrManage.h"
#include "OrMemoryRun.h"
#include "OrPresent.h"
#include "OrStumPa.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <algorithm>

namespace {

// Headings are compared as whole strings, so these pieces must match the table files exactly,
// separators included.
const std::string HeadingStart = "同質遺伝子系統:";
const std::string RacePart = "、 いもち病菌レース:";

// Any quantity other than the two named falls back to the 5 mm table.
const std::vector<TTableGroup>& TableOf(const TFitTables& t, const std::string& quantity) {
    if (quantity == "lesions_1mm") return t.Lesions1mm;
    if (quantity == "lesion_area_ratio") return t.AreaRatio;
    return t.Lesions5mm;
}

// Returns the first group with exactly that heading, or nullptr.
const TTableGroup* Find(const std::vector<TTableGroup>& groups, const std::string& heading) {
    for (const TTableGroup& g : groups)
        if (g.Heading == heading) return &g;
    return nullptr;
}

// Adds the group's totals to the curve, day by day (the curve takes the group's dates
// when it has none yet).
void AddGroup(TSummaryCurve& curve, const TTableGroup& g) {
    if (curve.Dates.empty()) {
        curve.Dates = g.Dates;
        curve.Values.assign(g.Dates.size(), 0);
    }
    // Later groups are added by position, not by date, and only as far as the shorter list
    // reaches; a missing total adds 0.
    for (std::size_t i = 0; i < g.Totals.size() && i < curve.Values.size(); ++i)
        curve.Values[i] += g.Totals[i].value_or(0);
}

std::string PlaceText(const TObservation& o) {
    // When both line and race are empty, the observation is of the whole field.
    if (o.Line.empty() && o.Race.empty()) return "圃場全体";
    if (o.Line.empty()) return o.Race;
    return o.Race.empty() ? o.Line : o.Line + " " + o.Race;
}

}  // namespace

const std::vector<std::string>& ObservedQuantities() {
    static const std::vector<std::string> q = {"lesions_5mm", "lesions_1mm", "lesion_area_ratio"};
    return q;
}

TObservedScope ObservedScopeOf(const TDMOrManage& manage, const std::string& execTitle) {
    // The execution file is loaded first because the stump file's title is read from it.
    CheckTitle(execTitle);
    TExecParams exec(manage);
    const std::string path = manage.ExecFileName(execTitle);
    CheckFileExists(path);
    exec.LoadFromFile(path);
    TStumpParams stump(manage);
    const std::string stumpPath = manage.StumpFileName(exec.StumpTitle);
    CheckFileExists(stumpPath);
    stump.LoadFromFile(stumpPath);
    TObservedScope scope;
    scope.FirstDate = exec.StartDate;
    // The last day is inclusive: a start day D with 120 days gives D through D+119.
    scope.LastDate = exec.StartDate + exec.Days - 1;
    for (int l = 0; l < stump.LineCount(); ++l) scope.Lines.push_back(stump.LineName(l));
    for (int r = 0; r < stump.RaceCount(); ++r) scope.Races.push_back(stump.RaceName(r));
    scope.Quantities = ObservedQuantities();
    return scope;
}

std::vector<TObservation> ReadFitObservations(const std::string& path,
                                              const TObservedScope& scope) {
    std::vector<TObservation> observations = ReadObservations(path, scope);
    // The whole file is read first, and the refusal names the file line of the first such
    // observation.
    for (const TObservation& o : observations)
        if (o.Quantity == "lesion_area_ratio" && !o.Race.empty())
            throw EWynError(
                Format("観測値 %s (%d 行目): lesion_area_ratio はレースごとには"
                       "ありません（race を空にしてください）",
                       {path, o.FileLine}));
    return observations;
}

std::string ObservedSeriesName(const TObservation& o) { return PlaceText(o) + " " + o.Quantity; }

TSummaryCurve PlaceCurve(const TFitTables& tables, const TObservation& place,
                         const std::vector<std::string>& lines) {
    const std::vector<TTableGroup>& groups = TableOf(tables, place.Quantity);
    TSummaryCurve curve;
    // There are four cases. A line gives its race group, or the line's total when race is empty. A
    // race alone is summed over the lines. With neither, the field group is used if present, else
    // the line totals are summed. If nothing matches, the curve stays empty.
    if (!place.Line.empty()) {
        const std::string heading =
            HeadingStart + place.Line + RacePart + (place.Race.empty() ? "合計" : place.Race);
        if (const TTableGroup* g = Find(groups, heading)) AddGroup(curve, *g);
    } else if (!place.Race.empty()) {
        for (const std::string& line : lines)
            if (const TTableGroup* g = Find(groups, HeadingStart + line + RacePart + place.Race))
                AddGroup(curve, *g);
    } else if (const TTableGroup* g = Find(groups, HeadingStart + FieldRowName)) {
        AddGroup(curve, *g);
    } else {
        for (const std::string& line : lines)
            if (const TTableGroup* g = Find(groups, HeadingStart + line + RacePart + "合計"))
                AddGroup(curve, *g);
    }
    return curve;
}

long double SimulatedValue(const TFitTables& tables, const TObservation& o,
                           const std::vector<std::string>& lines) {
    const TSummaryCurve curve = PlaceCurve(tables, o, lines);
    // An empty curve means no group matched the place.
    if (curve.Dates.empty())
        throw EWynError(Format("結果の表に %s の行がありません", {ObservedSeriesName(o)}));
    for (std::size_t i = 0; i < curve.Dates.size(); ++i)
        if (static_cast<long long>(curve.Dates[i]) == static_cast<long long>(o.Date))
            return curve.Values[i];
    throw EWynError(Format("結果の表に %s の %s の日がありません",
                           {ObservedSeriesName(o), FormatDateTime("yyyy-mm-dd", o.Date)}));
}

TFitTables ReadFitTables(const std::string& folder) {
    const auto read = [&](int index) {
        // folder is joined directly to the name, so it must end with its separator.
        const std::string path = folder + OutputNames[index] + ".CSV";
        CheckFileExists(path);
        return ReadTableGroups(ReadTextLines(path), path);
    };
    TFitTables t;
    // These are the same table indices FitTablesOf uses, so file-based and in-memory fits read the
    // same tables.
    t.Lesions5mm = read(10);
    t.Lesions1mm = read(8);
    t.AreaRatio = read(6);
    return t;
}

TFitTables FitTablesOf(TMemoryRun& run) {
    TFitTables t;
    t.Lesions5mm = run.Table(10);
    t.Lesions1mm = run.Table(8);
    t.AreaRatio = run.Table(6);
    return t;
}
