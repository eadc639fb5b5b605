#include "OrTidy.h"

#include "OrPresent.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string_view>

namespace {

constexpr const char* HeadingStart = "同質遺伝子系統:";
constexpr const char* HeadingRace = "、 いもち病菌レース:";
constexpr const char* HeadingLineTotal = "合計";
constexpr const char* FieldName = "総合計";
// The one table kind whose value columns are clock hours "(hh)" instead of leaves "(n)葉".
constexpr int PenetrationKind = 15;

EWynError LineError(const std::string& path, std::size_t index, const std::string& what) {
    // The index is 0-based, so the message shows index + 1.
    return EWynError(Format("%s (%d 行目): %s", {path, static_cast<int>(index + 1), what}));
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "yyyy/mm/dd" as "yyyy-mm-dd"; false for anything else.
bool IsoDate(const std::string& text, std::string& iso) {
    double date = 0;
    const std::string_view t(text);
    // The shape is checked first, with ten characters, slashes at 4 and 7, and digits elsewhere,
    // and then TryStrToDate must accept the text too. "2020/07/01" becomes "2020-07-01", while
    // "2020/7/1" fails on its length.
    if (t.size() != 10 || t[4] != '/' || t[7] != '/' || !IsDigits(t.substr(0, 4)) ||
        !IsDigits(t.substr(5, 2)) || !IsDigits(t.substr(8, 2)) || !TryStrToDate(text, date))
        return false;
    iso = text;
    std::replace(iso.begin(), iso.end(), '/', '-');
    return true;
}

// The number of "<name>(<digits>)" with at most `width` digits, and the name in front;
// -1 for anything else.
int TrailingNumber(std::string_view text, std::size_t width, std::string* name = nullptr) {
    const auto open = text.rfind('(');
    // At least one digit is needed between "(" and ")". The width limit keeps stoi in range, so
    // "温度(01)" with width 2 gives 1 and the name "温度", while "x(123)" gives -1.
    if (open == std::string_view::npos || text.size() < open + 3 || text.back() != ')') return -1;
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    if (digits.size() > width || !IsDigits(digits)) return -1;
    if (name) *name = std::string(text.substr(0, open));
    return std::stoi(std::string(digits));
}

bool IsNumber(const std::string& text) {
    long double v = 0;
    // Empty text is rejected before the conversion is tried.
    return !text.empty() && TryStrToFloat(text, v);
}

// Empty text stays unquoted, so the cell is blank rather than an empty quoted item.
std::string Text(const std::string& text) { return text.empty() ? std::string() : QuoteItem(text); }

// "(8)葉" gives 8, "(21)" 21 (`after` "葉" and ""); -1 for anything else.
int NumberInParentheses(const std::string& title, const std::string& after) {
    // The title must start with "(" and end with after, and once after is removed the only "("
    // must be the first character, so name comes back empty. "(8)葉" matches only with "葉", and
    // "(21)" matches only with "", so each title fits at most one of the two forms.
    if (title.size() < after.size() + 3 || title.compare(0, 1, "(") != 0 ||
        title.compare(title.size() - after.size(), after.size(), after) != 0)
        return -1;
    std::string name;
    const int n =
        TrailingNumber(std::string_view(title).substr(0, title.size() - after.size()), 3, &name);
    return name.empty() ? n : -1;
}

// The clock hour of a period label: the tables write midnight as 0, the dumps as 24.
std::string PeriodHour(int hour) { return std::to_string(hour == 0 ? 24 : hour); }

// A file name's number parts: "12TLeaf3.CSV" with the pattern R"((\d+)TLeaf(\d+)\.CSV)".
struct TDumpFile {
    // These are the pattern's captured numbers in order, so sorting compares the hill first, then
    // the leaf, and so on.
    std::vector<int> Numbers;
    std::string Path;
};

std::vector<TDumpFile> DumpFiles(const std::string& folder, const std::regex& form) {
    std::vector<TDumpFile> files;
    std::error_code ec;
    // With the error_code overload, a folder that cannot be opened yields no files instead of
    // throwing; for plants AppendTidyDumps then reports that the dumps are missing.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        std::smatch m;
        // regex_match needs the whole file name to fit the pattern.
        if (!e.is_regular_file() || !std::regex_match(name, m, form)) continue;
        TDumpFile f;
        for (std::size_t i = 1; i < m.size(); ++i) f.Numbers.push_back(std::stoi(m[i].str()));
        // The folder must end with its separator.
        f.Path = folder + name;
        files.push_back(std::move(f));
    }
    // Sorting makes the output order follow the file numbers, not the directory's listing order.
    std::sort(files.begin(), files.end(),
              [](const TDumpFile& a, const TDumpFile& b) { return a.Numbers < b.Numbers; });
    return files;
}

// A dump file: line 1 the names of the object's values, line 2 the values (ending with
// ":"), line 3 the names of the day columns, then one line per day.
struct TDump {
    std::vector<std::string> Values;      // line 2, without the final ":"
    std::vector<std::string> Quantities;  // per day column: the quantity
    std::vector<std::string> Periods;     // per day column: the clock hour or empty
    std::vector<std::vector<std::string>> Days;
    std::vector<std::size_t> DayLines;  // the line index of every day, for messages
};

TDump ReadDump(const std::string& path, bool withValues) {
    const std::vector<std::string> lines = ReadTextLines(path);
    TDump dump;
    std::size_t n = 0;
    if (withValues) {
        if (lines.size() < 2)
            throw EWynError(Format("%s はダンプファイルの形式ではありません", {path}));
        dump.Values = SplitCommaText(lines[1]);
        if (!dump.Values.empty() && dump.Values.back() == ":") dump.Values.pop_back();
        n = 2;
    }
    if (lines.size() <= n)
        throw EWynError(Format("%s はダンプファイルの形式ではありません", {path}));
    std::string group;
    const std::vector<std::string> names = SplitCommaText(lines[n]);
    // Column 0 is the date, so the names start at 1, and Quantities and Periods both have one
    // entry per later column.
    for (std::size_t c = 1; c < names.size(); ++c) {
        const std::string& name = names[c];
        std::string front;
        // A "<name>(hh)" column starts a group that later bare "(hh)" columns share, and any other
        // column ends it. "気温(01),(02),湿度" gives quantities 気温, 気温, 湿度 and periods "1", "2", "".
        const int hour = TrailingNumber(name, 2, &front);
        if (hour >= 0) {
            if (!front.empty()) group = front;
            dump.Quantities.push_back(group.empty() ? name : group);
            dump.Periods.push_back(PeriodHour(hour));
        } else {
            group.clear();
            dump.Quantities.push_back(name);
            dump.Periods.emplace_back();
        }
    }
    for (std::size_t k = n + 1; k < lines.size(); ++k) {
        std::vector<std::string> items = SplitCommaText(lines[k]);
        if (items.empty()) continue;
        // The final ":" item is dropped, so the item count can be compared with the column names.
        if (items.back() == ":") items.pop_back();
        dump.Days.push_back(std::move(items));
        dump.DayLines.push_back(k);
    }
    return dump;
}

// The rows of the day lines of a dump, the columns [first, last) only.
std::size_t AppendDumpDays(std::string& out, const std::string& lead, const TDump& dump,
                           const std::string& path, std::size_t last) {
    std::size_t rows = 0;
    // last is capped at the number of columns, so the ratio files' 1 writes only their first
    // column.
    last = std::min(last, dump.Quantities.size());
    for (std::size_t d = 0; d < dump.Days.size(); ++d) {
        const std::vector<std::string>& items = dump.Days[d];
        std::string date;
        if (items.empty() || !IsoDate(items[0], date))
            throw LineError(path, dump.DayLines[d], "日付がありません");
        // Every day line must have all its columns, even when only the first few are written.
        if (items.size() != dump.Quantities.size() + 1)
            throw LineError(path, dump.DayLines[d], "項目の数が見出しと違います");
        for (std::size_t c = 0; c < last; ++c) {
            const std::string& value = items[c + 1];
            if (!IsNumber(value))
                throw LineError(path, dump.DayLines[d], "数値ではありません: " + value);
            // The lead supplies run, hill, line, leaf and race, ending with a comma, and this adds
            // date, period, quantity and value to match TidyDumpHeader.
            out += lead + date + "," + dump.Periods[c] + "," + QuoteItem(dump.Quantities[c]) + "," +
                   value + "\n";
            ++rows;
        }
    }
    return rows;
}

}  // namespace

TGroupHeading ParseGroupHeading(const std::string& heading) {
    TGroupHeading g;
    const std::string start = HeadingStart, race = HeadingRace;
    // Any heading without the fixed start returns a TGroupHeading with Valid false.
    if (heading.compare(0, start.size(), start) != 0) return g;
    const std::string rest = heading.substr(start.size());
    if (rest == FieldName) {
        g.Valid = g.Field = true;
        return g;
    }
    // The last separator is used, and one at position 0 would leave an empty line name, which is
    // refused. For example, "同質遺伝子系統:A、 いもち病菌レース:合計" gives Line "A".
    const auto at = rest.rfind(race);
    if (at == std::string::npos || at == 0) return g;
    g.Valid = true;
    g.Line = rest.substr(0, at);
    g.Race = rest.substr(at + race.size());
    // The line-total race becomes empty, which is how GroupLine and the race column tell a line
    // total apart.
    if (g.Race == HeadingLineTotal) g.Race.clear();
    return g;
}

std::vector<int> TidyTableKindsOf(const std::string& text) {
    std::vector<int> kinds;
    if (text == "all") {
        // "all" gives every kind from 1 up, in index order.
        for (int k = 1; k < static_cast<int>(OutputNames.size()); ++k) kinds.push_back(k);
        return kinds;
    }
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const std::string name =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int found = 0;
        // A name may be the table's name or its key. When both forms match different kinds, the
        // highest index wins.
        for (int k = 1; k < static_cast<int>(OutputNames.size()); ++k)
            if (name == OutputNames[k] || name == TidyTableKeys[k]) found = k;
        if (found == 0) {
            std::string known;
            for (int k = 1; k < static_cast<int>(OutputNames.size()); ++k)
                known += std::string(k > 1 ? ", " : "") + OutputNames[k];
            throw EWynError(Format("不明な結果表です: %s（結果表: all, %s）", {name, known}));
        }
        // Repeated names are kept once, in the order they first appear.
        if (std::find(kinds.begin(), kinds.end(), found) == kinds.end()) kinds.push_back(found);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return kinds;
}

std::string TidyTableHeader() {
    // The column order matches what AppendTidyTable writes: tableLead, groupLead, then leaf,
    // period, date, copied and value.
    return "run,table,table_key,line,race,leaf,period,date,copied,value";
}

std::string TidyDumpHeader() { return "run,hill,line,leaf,race,date,period,quantity,value"; }

std::size_t AppendTidyTable(std::string& out, const std::string& run, int kind,
                            const std::vector<std::string>& lines, const std::string& path) {
    const std::string tableLead =
        Text(run) + "," + Text(OutputNames[kind]) + "," + Text(TidyTableKeys[kind]) + ",";
    std::vector<std::string> leaves, periods;  // per value column
    bool header = false;
    std::string groupLead;
    std::size_t rows = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string> items = SplitCommaText(lines[n]);
        if (items.empty()) continue;
        if (items[0] == "H") {
            // H, "日付", "合", one title per column, "合計"
            if (header || items.size() < 4)
                throw LineError(path, n, "見出し行 (H) の形式が違います");
            // Only one heading line is allowed, and it needs at least one value column besides the
            // date, the merge mark and the total.
            header = true;
            for (std::size_t c = 3; c + 1 < items.size(); ++c) {
                const int leaf = NumberInParentheses(items[c], "葉");
                const int hour = NumberInParentheses(items[c], "");
                // A title that is neither form for this kind raises, so leaves and periods always
                // hold one entry per value column.
                if (kind != PenetrationKind && leaf >= 0) {
                    leaves.push_back(std::to_string(leaf));
                    periods.emplace_back();
                } else if (kind == PenetrationKind && hour >= 0) {
                    leaves.emplace_back();
                    periods.push_back(PeriodHour(hour));
                } else {
                    throw LineError(path, n, "列の見出しが違います: " + items[c]);
                }
            }
        } else if (items[0] == "I") {
            if (!header) throw LineError(path, n, "見出し行 (H) より前にグループがあります");
            const TGroupHeading g = ParseGroupHeading(items.size() >= 2 ? items[1] : "");
            if (!g.Valid) throw LineError(path, n, "グループの見出しが違います");
            // The group's line and race precede every row of its data lines, and an empty race
            // stands for the line total.
            groupLead = tableLead + Text(g.Line) + "," + Text(g.Race) + ",";
        } else if (items[0] == "D") {
            if (groupLead.empty())
                throw LineError(path, n, "グループの見出し (I) より前にデータ行があります");
            const std::size_t values = leaves.size();
            // A line without its total ends with the comma after its last value.
            if (items.size() != 3 + values && items.size() != 4 + values)
                throw LineError(path, n, "データ行の項目の数が見出しと違います");
            std::string date;
            if (!IsoDate(items[1], date))
                throw LineError(path, n, "日付ではありません: " + items[1]);
            // The copied item is written through unchanged, so only 0 and 1 are accepted.
            if (items[2] != "0" && items[2] != "1")
                throw LineError(path, n, "コピーの印は 0 か 1 です: " + items[2]);
            const std::string tail = "," + date + "," + items[2] + ",";
            for (std::size_t c = 3; c < items.size(); ++c) {
                if (!IsNumber(items[c]))
                    throw LineError(path, n, "数値ではありません: " + items[c]);
                const bool total = c - 3 == values;
                out += groupLead + (total ? "" : leaves[c - 3]) + "," +
                       (total ? "" : periods[c - 3]) + tail + items[c] + "\n";
                ++rows;
            }
        } else {
            // Any other tag stops the whole table, so tables with unknown lines are never half
            // understood.
            throw LineError(path, n, "行の種類が違います: " + items[0]);
        }
    }
    return rows;
}

std::size_t AppendTidyTables(std::string& out, const std::string& run, const std::string& folder,
                             const std::vector<int>& kinds) {
    std::size_t rows = 0;
    for (const int kind : kinds) {
        // Rows of earlier kinds stay in out when a later file is missing or raises.
        const std::string path = folder + OutputNames[kind] + ".CSV";
        CheckFileExists(path);
        rows += AppendTidyTable(out, run, kind, ReadTextLines(path), path);
    }
    return rows;
}

std::size_t AppendTidyDumps(std::string& out, const std::string& run, const std::string& folder) {
    const auto plants = DumpFiles(folder, std::regex(R"((\d+)TOryzae\.CSV)"));
    // The plant dumps are required, while ratio, leaf and germ files are optional.
    if (plants.empty())
        throw EWynError(Format(
            "結果フォルダ %s には株のダンプファイル (0TOryzae.CSV など) がありません", {folder}));
    const auto ratios = DumpFiles(folder, std::regex(R"(侵入率比(\d+)\.CSV)"));
    const auto leaves = DumpFiles(folder, std::regex(R"((\d+)TLeaf(\d+)\.CSV)"));
    const auto germs = DumpFiles(folder, std::regex(R"((\d+)-(\d+)TGerm(\d+)\.CSV)"));
    const std::string runLead = Text(run) + ",";
    std::size_t rows = 0;
    for (const TDumpFile& plant : plants) {
        // The hill is the plant file's number, and ratio and leaf files are joined to it by their
        // first number.
        const int hill = plant.Numbers[0];
        const TDump dump = ReadDump(plant.Path, true);
        // The line name is the fifth value of the plant's line.
        const std::string line = dump.Values.size() >= 5 ? dump.Values[4] : std::string();
        const std::string hillLead = runLead + std::to_string(hill) + "," + Text(line) + ",";
        // Plant rows leave leaf and race empty, which is what the two extra commas provide.
        rows += AppendDumpDays(out, hillLead + ",,", dump, plant.Path, dump.Quantities.size());
        for (const TDumpFile& ratio : ratios)
            if (ratio.Numbers[0] == hill)
                rows += AppendDumpDays(out, hillLead + ",,", ReadDump(ratio.Path, false),
                                       ratio.Path, 1);
        for (const TDumpFile& leaf : leaves) {
            if (leaf.Numbers[0] != hill) continue;
            const std::string leafLead = hillLead + std::to_string(leaf.Numbers[1]) + ",";
            const TDump leafDump = ReadDump(leaf.Path, true);
            rows += AppendDumpDays(out, leafLead + ",", leafDump, leaf.Path,
                                   leafDump.Quantities.size());
            for (const TDumpFile& germ : germs) {
                // Germ files belong to a leaf through both their hill and leaf numbers, and their
                // race is the germ's second value.
                if (germ.Numbers[0] != hill || germ.Numbers[1] != leaf.Numbers[1]) continue;
                const TDump germDump = ReadDump(germ.Path, true);
                const std::string race = germDump.Values.size() >= 2 ? germDump.Values[1] : "";
                rows += AppendDumpDays(out, leafLead + Text(race) + ",", germDump, germ.Path,
                                       germDump.Quantities.size());
            }
        }
    }
    return rows;
}

void WriteTidyFile(const std::string& folder, const std::string& run) {
    std::string bytes = TidyTableHeader() + "\n";
    // Every table kind is written, and the dumps are not; the whole text is built first and then
    // written in one call.
    AppendTidyTables(bytes, run, folder, TidyTableKindsOf("all"));
    WriteBytesBuffered(folder + TidyFileName, bytes);
}
