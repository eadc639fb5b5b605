#pragma once
// What a fit to field observations reads of a run: the result tables of the observed
// quantities, and the values of an observation's place and date in them.
#include <string>
#include <vector>

#include "OrObserved.h"
#include "OrSummary.h"

class TDMOrManage;
class TMemoryRun;

// The groups of the result tables a fit reads, as the run's table files give them
// (all row groups: line and race, line, field).
struct TFitTables {
    std::vector<TTableGroup> Lesions5mm;  // 病斑数5mm累計
    std::vector<TTableGroup> Lesions1mm;  // 病斑数1mm累計
    std::vector<TTableGroup> AreaRatio;   // 病斑面積率
};

// The tables of the last run made in memory.
TFitTables FitTablesOf(TMemoryRun& run);

// The row mode a fit runs with: race, line and field rows.
inline constexpr int FitRowMode = 6;

// The quantity columns of an observations file and the tables they are read from:
// "lesions_5mm" (病斑数5mm累計), "lesions_1mm" (病斑数1mm累計), "lesion_area_ratio"
// (病斑面積率), each the total (合計) of its group.
const std::vector<std::string>& ObservedQuantities();

// What observations of the execution data set may name: the days it runs, the lines
// and races of its rice-hill set, the quantities.
TObservedScope ObservedScopeOf(const TDMOrManage& manage, const std::string& execTitle);

// Reads the observations file against the scope; a lesion-area ratio per race (the
// table has one ratio per leaf for all races) is refused naming the file's line.
std::vector<TObservation> ReadFitObservations(const std::string& path, const TObservedScope& scope);

// The place of an observation as one text: "圃場全体", "L1-Pia", "L1-Pia R-A", "R-A"
// (all lines), with the quantity after a blank.
std::string ObservedSeriesName(const TObservation& o);

// The day-by-day values of a place in the tables: the total of its group (a race
// without a line: the sum of the race's groups over the lines; the field: its group, or
// the sum of the lines without one). A day without a total counts 0.
TSummaryCurve PlaceCurve(const TFitTables& tables, const TObservation& place,
                         const std::vector<std::string>& lines);
// The value of the observation's place on its date. Raises EWynError when the tables
// have no such group or day.
long double SimulatedValue(const TFitTables& tables, const TObservation& o,
                           const std::vector<std::string>& lines);

// The tables of a finished run's result folder (with its trailing separator).
TFitTables ReadFitTables(const std::string& folder);
