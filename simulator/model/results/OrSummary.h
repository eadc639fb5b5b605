#pragma once
// The summary of finished runs: per run and line the final lesion counts, the area
// under the 5 mm cumulative curve, the peak lesion-area ratio, the first day above a
// threshold and the share of spores from other lines, read from the result tables of
// each run's folder; the table of many runs as CSV text, and the curves for a plot.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One row group of a result table (heading line "I" and its data lines "D"): the date
// of each day and its total (the last item), missing on a day whose line ends without
// a total (the lesion-area ratio where no leaf has an area).
struct TTableGroup {
    std::string Heading;
    std::vector<double> Dates;
    std::vector<std::optional<long double>> Totals;
};

// The groups of a result table in file order. The heading line "H" gives the number of
// items of a full data line. A table without heading line, a data line before the
// first group, a date or number that does not convert raise EWynError naming the file
// and line.
std::vector<TTableGroup> ReadTableGroups(const std::vector<std::string>& lines,
                                         const std::string& path);

// The line of a group heading: the line name of a line group
// ("同質遺伝子系統:<line>、 いもち病菌レース:合計"), FieldRowName for the field group,
// nothing for a race group.
inline constexpr const char* FieldRowName = "総合計";
std::optional<std::string> GroupLine(const std::string& heading);

// Area under the curve by trapezoids over the days: the sum of (y[i-1] + y[i]) / 2
// times the days between the dates. Fewer than two points give 0.
long double Audpc(const std::vector<double>& dates, const std::vector<long double>& values);

// The largest total of the group and the first date it occurs on; nothing when the
// group has no total.
struct TPeak {
    long double Value = 0;
    double Date = 0;
};
std::optional<TPeak> PeakOf(const TTableGroup& group);

// The first date whose total is greater than the threshold; nothing when none is.
std::optional<double> FirstDateAbove(const TTableGroup& group, long double threshold);

// Sum of the group's totals over the days (missing totals count 0).
long double SeasonSum(const TTableGroup& group);

// Share of the spores that came from other lines among all spores that reached the
// line over the season: outside / (attached + outside); nothing when both are 0.
std::optional<long double> OutsideShare(long double attached, long double outside);

// One row of the summary: a line of a run, or the whole field (Line = FieldRowName).
struct TSummaryRow {
    std::string Line;
    std::optional<long double> Final1mm, Final5mm;
    long double Audpc5mm = 0;
    std::optional<TPeak> PeakAreaRatio;
    std::optional<double> FirstAbove;
    std::optional<long double> OutsideShare;
};

// A curve of the plot: one run's 5 mm cumulative count of the whole field per day.
struct TSummaryCurve {
    std::vector<double> Dates;
    std::vector<long double> Values;
};

struct TRunSummary {
    std::string Title;                                        // folder name without ".OXP"
    std::string Folder;                                       // with its trailing separator
    std::vector<std::pair<std::string, std::string>> Varied;  // setting name, value
    std::vector<TSummaryRow> Rows;  // the line groups in table order, then the field
    TSummaryCurve Curve;
    // From the run record; a folder without one (a run before the records) has the
    // year of its tables' dates and no version.
    bool Recorded = false;
    int SeasonYear = 0;
    std::string Version, Revision;
};

// The result tables the summary reads (indexes 1..15 of TableKinds), in the order it
// reads them: "病斑数5mm累計", "病斑数1mm累計", "病斑面積率", "付着胞子数", "別系統侵入".
inline constexpr int SummaryTables[] = {10, 8, 6, 3, 5};

// The summary of one run from its tables, each given by its index (the groups of the
// table as ReadTableGroups reads them): rows and curve as SummarizeRun gives them; Title,
// Folder and Varied are left empty.
using TTableSource = std::function<const std::vector<TTableGroup>&(int index)>;
TRunSummary SummarizeTables(const TTableSource& table, std::optional<long double> threshold);
// The warnings of a summary over runs that cannot be compared as they stand: runs of
// different season years, of different versions or revisions, or without a record.
std::vector<std::string> SummaryWarnings(const std::vector<TRunSummary>& runs);

// Reads the tables "病斑数1mm累計", "病斑数5mm累計", "病斑面積率", "付着胞子数" and
// "別系統侵入" of a result folder. Rows come from the line and field groups of the
// 5 mm table (a run with row mode 0 has the field row only); the curve is the field
// group, or the sum of the line groups when the table has no field group. A missing
// or unreadable table raises its reader's error.
TRunSummary SummarizeRun(const std::string& folder, std::optional<long double> threshold);

// The summary table: a header line, then one line per row of every run. Columns: the
// run's title, one per varied setting (union over the runs, in order of appearance),
// line, final 1 mm and 5 mm counts, AUDPC of the 5 mm count, peak lesion-area ratio and
// its date, threshold, first date above it (both empty without a threshold), share
// from other lines, season year, version and revision (empty without a record). utf8: the header
// in plain names for scripts and dates as yyyy-mm-dd; otherwise Japanese headings and
// yyyy/mm/dd. The lines are UTF-8 text either way (the caller encodes them).
std::vector<std::string> SummaryTableLines(const std::vector<TRunSummary>& runs,
                                           std::optional<long double> threshold, bool utf8);

// The legend text of a run: its varied values "name=value, ..." after the title.
std::string CurveLabel(const TRunSummary& run);
