/*
 * Parses the hourly station files described in WynStation.h into a TStationFile. Parse splits each
 * line at commas and treats lines as headings until the first line whose first item reads as a
 * date and hour. Among the headings it finds the item-name line, joins the station lines above it
 * column by column, and attaches every added column (quality, homogeneity, no-phenomenon) to the
 * value column on its left. It then builds ColumnHeadings and reads each record, giving it one
 * TStationValue per item in Items order. Every layout error goes through Fail, which throws an
 * EConvertError naming the row and column, so nothing after a Fail call runs.
 */
#include "WynStation.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Reads 1..maxDigits digits at s[i]; false when there is none.
bool ReadNumber(std::string_view s, std::size_t& i, std::size_t maxDigits, int& value) {
    const std::size_t start = i;
    value = 0;
    while (i < s.size() && i - start < maxDigits && s[i] >= '0' && s[i] <= '9')
        value = value * 10 + (s[i++] - '0');
    // Also fails when a digit follows the last one read: "123" with maxDigits 2 reads 12, stops at
    // '3' and returns false, so a three-digit hour is refused rather than cut short.
    return i > start && (i >= s.size() || s[i] < '0' || s[i] > '9');
}

enum class TAdded { None, Quality, Homogeneity, NoPhenomenon };

// Exact comparison only; the cells have already lost their blanks in SplitStationLine.
TAdded AddedKind(std::string_view text) {
    if (text == StationQualityName) return TAdded::Quality;
    if (text == StationHomogeneityName) return TAdded::Homogeneity;
    if (text == StationNoPhenomenonName) return TAdded::NoPhenomenon;
    return TAdded::None;
}

const char* AddedName(TAdded kind) {
    switch (kind) {
        case TAdded::Quality:
            return StationQualityName;
        case TAdded::Homogeneity:
            return StationHomogeneityName;
        case TAdded::NoPhenomenon:
            return StationNoPhenomenonName;
        default:
            return "";
    }
}

// Any column outside the row, negative ones included, reads as the shared empty string, so a short
// row simply has empty cells.
const std::string& Cell(const std::vector<std::string>& items, int column) {
    static const std::string empty;
    return column >= 0 && column < static_cast<int>(items.size())
               ? items[static_cast<std::size_t>(column)]
               : empty;
}

struct THeadingLine {
    // Line number from 1, as passed to Fail.
    int Row = 0;
    std::vector<std::string> Items;
};

}  // namespace

std::string_view TrimStationBlanks(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

bool IsStationDownloadLine(std::string_view line) {
    return StartsWith(TrimStationBlanks(line), StationDownloadMark);
}

std::vector<std::string> SplitStationLine(std::string_view line) {
    // Every line, even an empty one, gives at least one item, so Parse may read items[0] without a
    // size check.
    std::vector<std::string> items;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlankChar(line[i])) ++i;
        std::string item;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += line[i++];
            }
            // Anything between the closing quote and the comma belongs to the item.
            const std::size_t comma = line.find(',', i);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            // Example: the line `"a,b" x,y` gives "a,bx" and then "y". An unclosed quote takes the
            // rest of the line.
            item += TrimStationBlanks(line.substr(i, end - i));
            i = end;
        } else {
            const std::size_t comma = line.find(',', i);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            item = std::string(TrimStationBlanks(line.substr(i, end - i)));
            i = end;
        }
        items.push_back(std::move(item));
        if (i >= line.size()) break;
        ++i;  // the comma
        // "a," gives "a" and ""; "a,,b" gives "a", "" and "b".
        if (i >= line.size()) {
            items.emplace_back();  // a comma at the end: one more, empty item
            break;
        }
    }
    return items;
}

bool TryParseStationDateHour(std::string_view text, double& date, int& hour, int& minute,
                             int& second) {
    // Needs a blank between date and time, so a date alone is rejected. "2024/5/1 1:00:00" gives
    // hour 1; "2024/5/1 24:00" fails the range check. The output arguments are written only on
    // success.
    const std::string_view s = TrimStationBlanks(text);
    const std::size_t blank = s.find_first_of(" \t");
    if (blank == std::string_view::npos) return false;
    double day = 0;
    if (!TryStrToDate(s.substr(0, blank), day)) return false;
    std::string_view t = TrimStationBlanks(s.substr(blank));
    std::size_t i = 0;
    int h = 0, m = 0, sec = 0;
    if (!ReadNumber(t, i, 2, h) || i >= t.size() || t[i] != ':') return false;
    ++i;
    if (!ReadNumber(t, i, 2, m)) return false;
    // Seconds are optional, but when present the text must end right after them.
    if (i < t.size()) {
        if (t[i] != ':') return false;
        ++i;
        if (!ReadNumber(t, i, 2, sec) || i != t.size()) return false;
    }
    if (h > 23 || m > 59 || sec > 59) return false;
    // Keeps only the whole day of the value that TryStrToDate gives.
    date = std::trunc(day);
    hour = h;
    minute = m;
    second = sec;
    return true;
}

// ---------------------------------------------------------------------------------

TStationFile TStationFile::Load(const std::string& path, bool requireMark) {
    return Parse(ReadTextLines(path), path, requireMark);
}

std::string TStationFile::Where(int row, int column) const {
    // The row is printed as given and the column one higher: column 0 prints as "1 列目".
    return Format("%s の %d 行目 %d 列目", {Path, row, column + 1});
}

void TStationFile::Fail(int row, int column, const std::string& what) const {
    throw EConvertError(Where(row, column) + ": " + what);
}

TStationFile TStationFile::Parse(const std::vector<std::string>& lines, const std::string& path,
                                 bool requireMark) {
    TStationFile file;
    file.Path = path;
    std::size_t n = 0;
    if (!lines.empty() && IsStationDownloadLine(lines[0])) {
        std::string_view rest = TrimStationBlanks(lines[0]);
        rest.remove_prefix(std::string_view(StationDownloadMark).size());
        if (StartsWith(rest, "："))
            rest.remove_prefix(std::string_view("：").size());
        else if (StartsWith(rest, ":"))
            rest.remove_prefix(1);
        file.DownloadTime = std::string(TrimStationBlanks(rest));
        n = 1;
    } else if (requireMark) {
        file.Fail(
            1, 0,
            Format("1 行目が「%s」で始まっていません（観測データのダウンロード形式ではありません）",
                   {StationDownloadMark}));
    }

    // Heading lines: every line up to the first record; empty lines are passed over.
    std::vector<THeadingLine> headings;
    // Ends with n at the first record, or at lines.size() when the file has no record.
    for (; n < lines.size(); ++n) {
        if (TrimStationBlanks(lines[n]).empty()) continue;
        std::vector<std::string> items = SplitStationLine(lines[n]);
        double date = 0;
        int hour = 0, minute = 0, second = 0;
        if (TryParseStationDateHour(items[0], date, hour, minute, second)) break;
        headings.push_back({static_cast<int>(n + 1), std::move(items)});
    }
    // Records are read from here in a second pass, after the columns are known.
    const std::size_t dataStart = n;

    // The item names: the first heading line whose first item is the date and hour
    // ("年月日時"). Before it stand the station lines (first item empty) and, when the
    // mark was not required, any titles (first item a text), which are passed over.
    std::size_t itemLine = headings.size();
    for (std::size_t h = 0; h < headings.size(); ++h) {
        if (StartsWith(headings[h].Items[0], "年月日")) {
            itemLine = h;
            break;
        }
    }
    if (itemLine == headings.size()) {
        const int row = dataStart < lines.size() ? static_cast<int>(dataStart + 1)
                                                 : (headings.empty() ? 1 : headings.back().Row);
        file.Fail(row, 0, "見出しの行に「年月日時」の項目がありません");
    }
    // Reached only when an item-name line was found, because Fail throws.
    file.ItemRow = headings[itemLine].Row;
    // Below the item names only lines of added columns and sub-items follow, and they
    // leave column 0 empty; a line there that begins with a text is a record whose date
    // and hour cannot be read.
    for (std::size_t h = itemLine + 1; h < headings.size(); ++h)
        if (!headings[h].Items[0].empty())
            file.Fail(headings[h].Row, 0,
                      Format("'%s' は年月日時（yyyy/m/d h:00:00）ではありません",
                             {headings[h].Items[0]}));

    // Lines before the item names whose first cell holds text (titles) are neither station lines
    // nor errors; they are left out.
    std::vector<const THeadingLine*> stationLines;
    for (std::size_t h = 0; h < itemLine; ++h)
        if (headings[h].Items[0].empty()) stationLines.push_back(&headings[h]);
    std::vector<const THeadingLine*> nameLines;  // the item names and the lines below them
    for (std::size_t h = itemLine; h < headings.size(); ++h) nameLines.push_back(&headings[h]);

    // Only heading lines decide the width; record cells beyond it are never read.
    int columns = 0;
    for (const THeadingLine* l : stationLines)
        columns = std::max(columns, static_cast<int>(l->Items.size()));
    for (const THeadingLine* l : nameLines)
        columns = std::max(columns, static_cast<int>(l->Items.size()));
    // Empty columns at the right end (a comma at the end of every heading line) are no columns.
    auto columnEmpty = [&](int c) {
        for (const THeadingLine* l : stationLines)
            if (!Cell(l->Items, c).empty()) return false;
        for (const THeadingLine* l : nameLines)
            if (!Cell(l->Items, c).empty()) return false;
        return true;
    };
    while (columns > 1 && columnEmpty(columns - 1)) --columns;
    file.ColumnCount = columns;

    std::vector<std::string> columnStation(static_cast<std::size_t>(columns));
    std::vector<std::string> columnName(static_cast<std::size_t>(columns));
    std::vector<TAdded> columnKind(static_cast<std::size_t>(columns), TAdded::None);
    for (int c = 1; c < columns; ++c) {
        const auto uc = static_cast<std::size_t>(c);
        std::string station;
        // Several station lines are joined with a space, skipping empty cells.
        for (const THeadingLine* l : stationLines) {
            const std::string& t = Cell(l->Items, c);
            if (t.empty()) continue;
            if (!station.empty()) station += ' ';
            station += t;
        }
        columnStation[uc] = station;
        int addedRow = 0;
        std::string name;
        // The last plain text on the name lines wins, so a sub-item such as "風向" replaces the item
        // name above it; an added-column name sets only the kind.
        for (const THeadingLine* l : nameLines) {
            const std::string& t = Cell(l->Items, c);
            if (t.empty()) continue;
            const TAdded kind = AddedKind(t);
            if (kind != TAdded::None) {
                columnKind[uc] = kind;
                addedRow = l->Row;
            } else {
                name = t;
            }
        }
        columnName[uc] = name;

        if (columnKind[uc] == TAdded::None) {
            if (name.empty()) continue;  // a column without any heading carries nothing
            TStationItem item;
            item.Station = station;
            item.Name = name;
            item.Column = c;
            file.Items.push_back(item);
            continue;
        }
        // An added column belongs to the value to its left, of the same station.
        if (file.Items.empty() || file.Items.back().Station != station)
            file.Fail(addedRow, c,
                      Format("「%s」の列の前に値の列がありません", {AddedName(columnKind[uc])}));
        TStationItem& owner = file.Items.back();
        int* target = columnKind[uc] == TAdded::Quality       ? &owner.QualityColumn
                      : columnKind[uc] == TAdded::Homogeneity ? &owner.HomogeneityColumn
                                                              : &owner.NoPhenomenonColumn;
        // Each kind of added column may appear once per item.
        if (*target >= 0)
            file.Fail(
                addedRow, c,
                Format("「%s」の列が %s に二つあります", {AddedName(columnKind[uc]), owner.Name}));
        *target = c;
        // Gives the added column the owner's name, so its heading reads like "気温(℃) 品質情報".
        columnName[uc] = owner.Name;
    }
    // Stations keeps each name once, in the order of its first value column.
    for (const TStationItem& item : file.Items)
        if (file.StationIndex(item.Station) < 0) file.Stations.push_back(item.Station);

    file.ColumnHeadings.assign(static_cast<std::size_t>(columns), std::string());
    // Column 0 keeps the item line's own first cell as its heading.
    if (columns > 0) file.ColumnHeadings[0] = headings[itemLine].Items[0];
    const bool manyStations = file.Stations.size() > 1;
    for (int c = 1; c < columns; ++c) {
        const auto uc = static_cast<std::size_t>(c);
        std::string heading = columnName[uc];
        if (columnKind[uc] != TAdded::None) heading += std::string(" ") + AddedName(columnKind[uc]);
        // The station prefix is added only when the file has more than one station.
        if (manyStations && !columnStation[uc].empty()) heading = columnStation[uc] + " " + heading;
        file.ColumnHeadings[uc] = heading;
    }

    // Records.
    for (n = dataStart; n < lines.size(); ++n) {
        if (TrimStationBlanks(lines[n]).empty()) continue;
        const int row = static_cast<int>(n + 1);
        const std::vector<std::string> items = SplitStationLine(lines[n]);
        TStationRecord record;
        record.Row = row;
        int minute = 0, second = 0;
        // A record whose date cannot be read stops the whole parse; it is never skipped.
        if (!TryParseStationDateHour(items[0], record.Date, record.Hour, minute, second))
            file.Fail(row, 0,
                      Format("'%s' は年月日時（yyyy/m/d h:00:00）ではありません", {items[0]}));
        // Only whole hours are accepted: "2024/5/1 1:30:00" is an error.
        if (minute != 0 || second != 0)
            file.Fail(
                row, 0,
                Format("'%s' は毎正時の時刻ではありません（時別値のファイルを指定してください）",
                       {items[0]}));
        // Set once, at the first non-empty record line.
        if (file.FirstDataRow == 0) file.FirstDataRow = row;
        record.Values.reserve(file.Items.size());
        // Values are pushed in Items order, so Values[i] belongs to Items[i]; Number relies on
        // this.
        for (const TStationItem& item : file.Items) {
            TStationValue v;
            v.Text = Cell(items, item.Column);
            v.Missing = v.Text.empty();
            // An empty quality cell makes the value missing and leaves Quality at -1. A cell that
            // is not an integer of 0 or more is an error. A figure below
            // StationLowestUsableQuality (e.g. 1) makes the value missing but keeps the figure; 8
            // keeps the value.
            if (item.QualityColumn >= 0) {
                const std::string& q = Cell(items, item.QualityColumn);
                if (q.empty()) {
                    v.Missing = true;
                } else if (!TryStrToInt(q, v.Quality) || v.Quality < 0) {
                    file.Fail(row, item.QualityColumn,
                              Format("品質情報 '%s' は 0 以上の整数ではありません", {q}));
                } else if (v.Quality < StationLowestUsableQuality) {
                    v.Missing = true;
                }
            }
            if (item.HomogeneityColumn >= 0)
                v.Homogeneity = StrToIntDef(Cell(items, item.HomogeneityColumn), -1);
            if (item.NoPhenomenonColumn >= 0)
                v.NoPhenomenon = Cell(items, item.NoPhenomenonColumn) == "1";
            record.Values.push_back(std::move(v));
        }
        file.Records.push_back(std::move(record));
    }
    return file;
}

int TStationFile::StationIndex(std::string_view name) const {
    // Linear search with an exact, case-sensitive match.
    for (std::size_t i = 0; i < Stations.size(); ++i)
        if (Stations[i] == name) return static_cast<int>(i);
    return -1;
}

int TStationFile::FindItem(std::string_view station, std::string_view nameContains) const {
    // Substring match on the name, so an empty nameContains returns the station's first item.
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Station == station && Items[i].Name.find(nameContains) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

int TStationFile::ItemOfColumn(int column) const {
    // Only value columns are stored in Items, so the date column and added columns find nothing.
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Column == column) return static_cast<int>(i);
    return -1;
}

long double TStationFile::Number(const TStationRecord& record, int item) const {
    // Checks the index against both Items and the record's Values. Missing is not looked at, so
    // the caller has to check it before calling.
    if (item < 0 || item >= static_cast<int>(Items.size()) ||
        item >= static_cast<int>(record.Values.size()))
        Fail(record.Row, 0, "項目の指定が正しくありません");
    const std::string& text = record.Values[static_cast<std::size_t>(item)].Text;
    long double v = 0;
    if (!TryStrToFloat(text, v))
        Fail(record.Row, Items[static_cast<std::size_t>(item)].Column,
             "'" + text + "' は正しい数値ではありません");
    return v;
}
