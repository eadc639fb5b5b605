/*
 * Condenses the result tables of finished runs into per-line figures and a field curve, then lays
 * many runs out as CSV lines, legend text and warnings. ReadTableGroups turns a table's lines into
 * groups of dates and optional totals. SummarizeRun reads the tables listed in SummaryTables from
 * a folder into a map, hands them to SummarizeTables through a lookup, and adds the run record and
 * the title. SummarizeTables makes one row per line or field group of the 5 mm table and finds the
 * other tables' groups by the same heading text.
 */
#include "OrSummary.h"

#include "OrPresent.h"
#include "OrRunRecord.h"
#include "OrTidy.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <algorithm>
#include <map>

namespace {

// Result tables read by the summary (indexes of OutputNames).
constexpr int Table1mmTotal = 8;
// These indexes are the entries of SummaryTables, so SummarizeRun has read each of them before
// SummarizeTables asks for it through tables.at.
constexpr int Table5mmTotal = 10;
constexpr int TableAreaRatio = 6;
constexpr int TableAttached = 3;
constexpr int TableOutside = 5;

std::string TableFile(const std::string& folder, int index) {
    // The folder must already end with its separator; SummarizeRun passes it through AddBackslash.
    return folder + OutputNames[index] + ".CSV";
}

std::vector<TTableGroup> ReadTable(const std::string& folder, int index) {
    const std::string path = TableFile(folder, index);
    // A missing file raises CheckFileExists's error before any reading is tried.
    CheckFileExists(path);
    return ReadTableGroups(ReadTextLines(path), path);
}

const TTableGroup* FindGroup(const std::vector<TTableGroup>& groups, const std::string& heading) {
    // The heading text must match exactly, and the first such group wins. Null leaves the caller's
    // figure empty.
    for (const TTableGroup& g : groups)
        if (g.Heading == heading) return &g;
    return nullptr;
}

std::optional<long double> LastTotal(const TTableGroup* g) {
    if (!g || g->Totals.empty()) return std::nullopt;
    // The value may itself be empty when the last day's line had no total, so an empty final count
    // can mean either case.
    return g->Totals.back();
}

std::vector<long double> ValuesOf(const TTableGroup& g) {
    std::vector<long double> v;
    // Missing totals become 0, so AUDPC and the field curve treat those days as zero.
    for (const auto& t : g.Totals) v.push_back(t.value_or(0));
    return v;
}

std::string Number(const std::optional<long double>& v) {
    // No value gives an empty text, so the CSV cell stays blank.
    return v ? FloatToStr(*v) : std::string();
}

std::string DateText(double date, bool utf8) {
    return utf8 ? FormatDateTime("yyyy-mm-dd", date) : DateToText(date);
}

}  // namespace

std::vector<TTableGroup> ReadTableGroups(const std::vector<std::string>& lines,
                                         const std::string& path) {
    std::vector<TTableGroup> groups;
    std::size_t headerItems = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string> items = SplitCommaText(lines[n]);
        if (items.empty()) continue;
        const auto fail = [&](const std::string& what) {
            // n is 0-based, so the message names line n + 1.
            return EWynError(Format("%s (%d 行目): %s", {path, static_cast<int>(n + 1), what}));
        };
        if (items[0] == "H") {
            headerItems = items.size();
        } else if (items[0] == "I") {
            if (headerItems == 0) throw fail("見出し行 (H) より前にグループがあります");
            groups.push_back({items.size() >= 2 ? items[1] : std::string(), {}, {}});
        } else if (items[0] == "D") {
            if (groups.empty()) throw fail("グループの見出し (I) より前にデータ行があります");
            // A full line has as many items as the heading line; a line that ends with
            // the comma after its last value has no total.
            if (items.size() + 1 < headerItems || items.size() < 3)
                throw fail("データ行の項目が足りません");
            TTableGroup& g = groups.back();
            try {
                g.Dates.push_back(StrToDate(items[1]));
                // With a heading line of six items, a six-item data line has its total last, a
                // five-item line records a missing total, and four or fewer items raise.
                if (items.size() >= headerItems)
                    g.Totals.emplace_back(StrToFloat(items.back()));
                else
                    g.Totals.emplace_back(std::nullopt);
            } catch (const EConvertError& e) {
                // Conversion errors are raised again with the file and line added.
                throw fail(e.what());
            }
        }
    }
    if (headerItems == 0 && !groups.empty())
        throw EWynError(Format("%s に見出し行 (H) がありません", {path}));
    return groups;
}

std::optional<std::string> GroupLine(const std::string& heading) {
    const TGroupHeading g = ParseGroupHeading(heading);
    // An unknown heading and a group of a single race give nothing. A line-total heading has an
    // empty Race and gives its line name, and the field heading gives FieldRowName.
    if (!g.Valid || (!g.Field && !g.Race.empty())) return std::nullopt;
    return g.Field ? std::string(FieldRowName) : g.Line;
}

long double Audpc(const std::vector<double>& dates, const std::vector<long double>& values) {
    long double area = 0;
    const std::size_t n = std::min(dates.size(), values.size());
    // Extra dates or values beyond the shorter vector are ignored. For example, dates 1 and 3 with
    // values 2 and 4 give (2 + 4) / 2 * 2 = 6.
    for (std::size_t i = 1; i < n; ++i)
        area += (values[i - 1] + values[i]) / 2 * static_cast<long double>(dates[i] - dates[i - 1]);
    return area;
}

std::optional<TPeak> PeakOf(const TTableGroup& group) {
    std::optional<TPeak> peak;
    for (std::size_t i = 0; i < group.Totals.size(); ++i)
        if (group.Totals[i] && (!peak || *group.Totals[i] > peak->Value))
            peak = TPeak{*group.Totals[i], group.Dates[i]};
    return peak;
}

std::optional<double> FirstDateAbove(const TTableGroup& group, long double threshold) {
    for (std::size_t i = 0; i < group.Totals.size(); ++i)
        if (group.Totals[i] && *group.Totals[i] > threshold) return group.Dates[i];
    return std::nullopt;
}

long double SeasonSum(const TTableGroup& group) {
    long double sum = 0;
    for (const auto& t : group.Totals) sum += t.value_or(0);
    return sum;
}

std::optional<long double> OutsideShare(long double attached, long double outside) {
    const long double all = attached + outside;
    // The negated test also rejects negative sums. For example, attached 30 and outside 10 give 10
    // / 40 = 0.25.
    if (!(all > 0)) return std::nullopt;
    return outside / all;
}

TRunSummary SummarizeRun(const std::string& folder, std::optional<long double> threshold) {
    const std::string dir = AddBackslash(folder);
    std::map<int, std::vector<TTableGroup>> tables;
    // Every table is read before any figure is made, so a missing or bad table stops the run's
    // summary as a whole.
    for (const int index : SummaryTables) tables[index] = ReadTable(dir, index);
    TRunSummary run = SummarizeTables(
        [&](int index) -> const std::vector<TTableGroup>& { return tables.at(index); }, threshold);
    run.Folder = dir;
    if (FileExists(run.Folder + RunRecordFileName)) {
        const TRunRecord record = ReadRunRecord(run.Folder);
        run.Recorded = true;
        // The recorded year replaces the one SummarizeTables took from the table dates.
        run.SeasonYear = record.SeasonYear;
        run.Version = record.Version;
        run.Revision = record.Revision;
    }
    // The trailing separator is dropped to get the folder's own name. ".OXP" is removed only with
    // a case-sensitive match and when some name stays in front of it.
    std::string name = ExtractFileName(run.Folder.substr(0, run.Folder.size() - 1));
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".OXP") == 0)
        name.resize(name.size() - 4);
    run.Title = name;
    return run;
}

TRunSummary SummarizeTables(const TTableSource& table, std::optional<long double> threshold) {
    TRunSummary run;
    const auto& total5 = table(Table5mmTotal);
    const auto& total1 = table(Table1mmTotal);
    const auto& area = table(TableAreaRatio);
    const auto& attached = table(TableAttached);
    const auto& outside = table(TableOutside);

    const TTableGroup* field = nullptr;
    std::vector<const TTableGroup*> lineGroups;
    // Groups that GroupLine rejects, such as single-race groups, make no row.
    for (const TTableGroup& g : total5) {
        const auto line = GroupLine(g.Heading);
        if (!line) continue;
        if (*line == FieldRowName)
            field = &g;
        else
            lineGroups.push_back(&g);
        TSummaryRow row;
        row.Line = *line;
        row.Final5mm = LastTotal(&g);
        // The 1 mm figure comes from the group with the same heading; without one it stays empty.
        row.Final1mm = LastTotal(FindGroup(total1, g.Heading));
        row.Audpc5mm = Audpc(g.Dates, ValuesOf(g));
        if (const TTableGroup* a = FindGroup(area, g.Heading)) row.PeakAreaRatio = PeakOf(*a);
        if (threshold) row.FirstAbove = FirstDateAbove(g, *threshold);
        const TTableGroup* at = FindGroup(attached, g.Heading);
        const TTableGroup* out = FindGroup(outside, g.Heading);
        // The share needs both tables' groups; otherwise it stays empty.
        if (at && out) row.OutsideShare = OutsideShare(SeasonSum(*at), SeasonSum(*out));
        run.Rows.push_back(std::move(row));
    }

    // The year of the tables' dates; a result folder's run record says it (SummarizeRun).
    for (const TTableGroup& g : total5)
        if (!g.Dates.empty() && run.SeasonYear == 0) run.SeasonYear = YearOfDate(g.Dates.front());

    if (field) {
        run.Curve.Dates = field->Dates;
        run.Curve.Values = ValuesOf(*field);
    } else if (!lineGroups.empty()) {
        // Without a field group, the line groups are added day by day onto the first line group's
        // dates. A longer group is cut at that length, and missing totals add 0. For example,
        // totals 3, 5 and 1, 2 give 4, 7.
        run.Curve.Dates = lineGroups.front()->Dates;
        run.Curve.Values.assign(run.Curve.Dates.size(), 0);
        for (const TTableGroup* g : lineGroups)
            for (std::size_t i = 0; i < g->Totals.size() && i < run.Curve.Values.size(); ++i)
                run.Curve.Values[i] += g->Totals[i].value_or(0);
    }
    return run;
}

std::vector<std::string> SummaryTableLines(const std::vector<TRunSummary>& runs,
                                           std::optional<long double> threshold, bool utf8) {
    std::vector<std::string> names;
    for (const TRunSummary& run : runs)
        for (const auto& [name, value] : run.Varied)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);

    // These twelve headings follow the order of the items each row appends below.
    const std::vector<std::string> headings =
        utf8 ? std::vector<std::string>{"line",
                                        "final_1mm",
                                        "final_5mm",
                                        "audpc_5mm",
                                        "peak_area_ratio",
                                        "peak_area_date",
                                        "threshold",
                                        "first_over_threshold",
                                        "outside_share",
                                        "season_year",
                                        "version",
                                        "revision"}
             : std::vector<std::string>{"系統",
                                        "1mm病斑数(最終日)",
                                        "5mm病斑数(最終日)",
                                        "AUDPC(5mm病斑数累計)",
                                        "最大病斑面積率",
                                        "最大病斑面積率の日",
                                        "閾値",
                                        "5mm病斑数が閾値を超えた日",
                                        "別系統由来の胞子の割合",
                                        "シーズンの年",
                                        "版",
                                        "リビジョン"};
    std::string header = QuoteItem(utf8 ? "run" : "実行条件");
    for (const std::string& n : names) header += "," + QuoteItem(n);
    for (const std::string& h : headings) header += "," + QuoteItem(h);

    std::vector<std::string> lines = {header};
    for (const TRunSummary& run : runs) {
        std::string lead = QuoteItem(run.Title);
        for (const std::string& n : names) {
            std::string value;
            for (const auto& [name, v] : run.Varied)
                if (name == n) value = v;
            lead += "," + (value.empty() ? std::string() : CommaItem(value));
        }
        // A run with no rows writes no line at all.
        for (const TSummaryRow& r : run.Rows) {
            std::string line = lead + "," + QuoteItem(r.Line);
            line += "," + Number(r.Final1mm);
            line += "," + Number(r.Final5mm);
            line += "," + FloatToStr(r.Audpc5mm);
            line += "," + (r.PeakAreaRatio ? FloatToStr(r.PeakAreaRatio->Value) : std::string());
            line += "," + (r.PeakAreaRatio ? DateText(r.PeakAreaRatio->Date, utf8) : std::string());
            // The same threshold is repeated on every row, and it is blank when there is none.
            line += "," + Number(threshold);
            line += "," + (r.FirstAbove ? DateText(*r.FirstAbove, utf8) : std::string());
            line += "," + Number(r.OutsideShare);
            line += "," + (run.SeasonYear > 0 ? std::to_string(run.SeasonYear) : std::string());
            line += "," + (run.Version.empty() ? std::string() : QuoteItem(run.Version));
            line += "," + (run.Revision.empty() ? std::string() : QuoteItem(run.Revision));
            lines.push_back(line);
        }
    }
    return lines;
}

std::string CurveLabel(const TRunSummary& run) {
    std::string values;
    for (const auto& [name, value] : run.Varied)
        values += (values.empty() ? "" : ", ") + name + "=" + value;
    // For example, title "A" with varied settings x = 1 and y = 2 gives "A (x=1, y=2)".
    return values.empty() ? run.Title : run.Title + " (" + values + ")";
}

std::vector<std::string> SummaryWarnings(const std::vector<TRunSummary>& runs) {
    std::vector<std::string> warnings;
    // list joins every run's title with the text given by its lambda, as in "A 2019, B 2020".
    const auto list = [&](auto text) {
        std::string all;
        for (const TRunSummary& r : runs)
            all += (all.empty() ? "" : ", ") + r.Title + " " + text(r);
        return all;
    };
    bool years = false, versions = false, unrecorded = false;
    // Each run is compared with the first. With no runs the loop never reaches runs.front(), and
    // no warning is made.
    for (const TRunSummary& r : runs) {
        years = years || r.SeasonYear != runs.front().SeasonYear;
        versions =
            versions || r.Version != runs.front().Version || r.Revision != runs.front().Revision;
        unrecorded = unrecorded || !r.Recorded;
    }
    if (years)
        warnings.push_back("警告: 実行のシーズンの年が違います: " +
                           list([](const TRunSummary& r) { return std::to_string(r.SeasonYear); }));
    // An unrecorded run has an empty version and revision, so beside a recorded run it already
    // sets versions. The separate warning below only appears when versions stays false.
    if (versions)
        warnings.push_back("警告: 実行した版が違います: " + list([](const TRunSummary& r) {
                               return r.Recorded ? r.Version + " (" + r.Revision + ")"
                                                 : std::string("(実行記録なし)");
                           }));
    else if (unrecorded && runs.size() > 0)
        warnings.push_back("警告: 実行記録の無い実行があり、版がわかりません");
    return warnings;
}
