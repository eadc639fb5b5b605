/*
 * Turns an hourly weather file into THourlyFile records, each tied to a whole day and an
 * hour-ending hour from 1 to 24. ReadWeatherTextLines decodes the bytes into lines.
 * IsPowerHourlyFile and IsGenericHourlyFile then tell the layout by looking at the first lines.
 * Parse walks the lines once: for POWER it first reads the header block and checks the time
 * standard against the UTC offset, then it takes the heading line and its time columns. It turns
 * every later non-blank line into an hour count, adds the offset and splits that into day and
 * hour. Each error goes through Fail, which throws with Where naming the line and column.
 */
#include "WynHourly.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynStation.h"
#include "WynText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Changes only the bytes A to Z, so the bytes of multibyte characters stay as they are and
// Japanese headings compare exactly.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The heading without a unit in brackets after it, in lower case: "Temperature (°C)"
// and "気温(℃)" become "temperature" and "気温".
std::string HeadingKey(std::string_view heading) {
    std::string_view h = TrimStationBlanks(heading);
    // Cuts at the first of each opener in turn, and only when it is not the first character: "(x)"
    // stays "(x)", and "temp [c] (x)" becomes "temp".
    for (const std::string_view open : {std::string_view("("), std::string_view("["),
                                        std::string_view("（"), std::string_view("［")}) {
        const std::size_t at = h.find(open);
        if (at != std::string_view::npos && at > 0) h = TrimStationBlanks(h.substr(0, at));
    }
    return Lower(h);
}

// One accepted heading spelling and the quantity it stands for; HourlyHeadingQuantity scans these
// in order.
struct TAlias {
    THourlyQuantity Quantity;
    const char* Name;
};

// Headings of the plain layout (its own names and the Japanese station names) and the
// POWER parameters, all compared in lower case.
constexpr TAlias Aliases[] = {
    {THourlyQuantity::Temperature, "temperature"},
    {THourlyQuantity::Temperature, "temp"},
    {THourlyQuantity::Temperature, "気温"},
    {THourlyQuantity::Temperature, "t2m"},
    {THourlyQuantity::Precipitation, "precipitation"},
    {THourlyQuantity::Precipitation, "rain"},
    {THourlyQuantity::Precipitation, "降水量"},
    {THourlyQuantity::Precipitation, "prectotcorr"},
    {THourlyQuantity::Precipitation, "prectot"},
    {THourlyQuantity::Wind, "wind_speed"},
    {THourlyQuantity::Wind, "wind"},
    {THourlyQuantity::Wind, "風速"},
    {THourlyQuantity::Wind, "ws2m"},
    {THourlyQuantity::Wind, "ws10m"},
    {THourlyQuantity::Sunshine, "sunshine"},
    {THourlyQuantity::Sunshine, "日照時間"},
    {THourlyQuantity::Dni, "dni"},
    {THourlyQuantity::Dni, "allsky_sfc_sw_dni"},
    {THourlyQuantity::Humidity, "relative_humidity"},
    {THourlyQuantity::Humidity, "rh"},
    {THourlyQuantity::Humidity, "湿度"},
    {THourlyQuantity::Humidity, "rh2m"},
};

// Compared with HeadingKey, so "Time (JST)" or "TIMESTAMP" also count as the time column.
constexpr const char* TimestampNames[] = {"timestamp", "datetime", "time", "日時"};

bool IsTimestampHeading(std::string_view heading) {
    const std::string key = HeadingKey(heading);
    return std::any_of(std::begin(TimestampNames), std::end(TimestampNames),
                       [&](const char* n) { return key == n; });
}

// Reads exactly `digits` digits at s[i].
bool ReadFixedDigits(std::string_view s, std::size_t& i, std::size_t digits, int& value) {
    // Cleared first, so a failed read never leaves an earlier number in value.
    value = 0;
    for (std::size_t k = 0; k < digits; ++k, ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

enum class TZone { Local, Utc, Offset };

// "yyyy-mm-ddThh:mm[:ss][Z|±hh:mm|±hhmm]" (a blank for the T) into the date and the
// clock time; 24:00 is allowed.
bool ParseIsoTimestamp(std::string_view text, double& date, int& hour, int& minute, int& second,
                       TZone& zone) {
    const std::string_view s = TrimStationBlanks(text);
    std::size_t i = 0;
    int y = 0, mo = 0, d = 0;
    // Year, month and day must have exactly 4, 2 and 2 digits: "2010-6-1" is refused.
    if (!ReadFixedDigits(s, i, 4, y) || i >= s.size() || s[i++] != '-') return false;
    if (!ReadFixedDigits(s, i, 2, mo) || i >= s.size() || s[i++] != '-') return false;
    if (!ReadFixedDigits(s, i, 2, d)) return false;
    // Only a combination that TryEncodeDate accepts is kept as the date value.
    if (!TryEncodeDate(y, mo, d, date)) return false;
    // One separator is required after the date. The loop below skips a whole run of them, so
    // "2010-06-01T 13:00" is also read.
    if (i >= s.size() || (s[i] != 'T' && s[i] != 't' && s[i] != ' ')) return false;
    while (i < s.size() && (s[i] == 'T' || s[i] == 't' || s[i] == ' ')) ++i;
    if (!ReadFixedDigits(s, i, 2, hour) || i >= s.size() || s[i++] != ':') return false;
    if (!ReadFixedDigits(s, i, 2, minute)) return false;
    second = 0;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!ReadFixedDigits(s, i, 2, second)) return false;
        // Only the zeros of a fraction are accepted. Any other digit sets second to 60, which
        // still passes the range check at the end, and Parse then refuses it as not on the hour.
        if (i < s.size() && s[i] == '.') {  // fractions of a second
            ++i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                if (s[i++] != '0') second = 60;  // not on the second: refused below
        }
    }
    zone = TZone::Local;
    if (i < s.size()) {
        // "Z" counts only as the very last character. "Zx" falls to the else branch and fails.
        if ((s[i] == 'Z' || s[i] == 'z') && i + 1 == s.size()) {
            zone = TZone::Utc;
        } else if (s[i] == '+' || s[i] == '-') {
            ++i;
            int zh = 0, zm = 0;
            if (!ReadFixedDigits(s, i, 2, zh)) return false;
            // The colon of the offset is optional, so "+0800" and "+08:00" both parse. The offset
            // must end the text.
            if (i < s.size() && s[i] == ':') ++i;
            if (!ReadFixedDigits(s, i, 2, zm) || i != s.size() || zh > 14 || zm > 59) return false;
            // "+00:00" and "-00:00" count as UTC, not as a written offset, so Parse demands a UTC
            // offset for them just as for "Z".
            zone = zh == 0 && zm == 0 ? TZone::Utc : TZone::Offset;
        } else {
            return false;
        }
    }
    // Hour 24 is let through here. Parse refuses it unless minutes and seconds are zero.
    return hour <= 24 && minute <= 59 && second <= 60;
}

// The day and hour-ending hour 1..24 of an hour that ends `stamp` hours after the
// start of day 0.
void StampToDayHour(long long stamp, double& day, int& hour) {
    // Floor division of stamp - 1 by 24, so each day keeps hours 1..24 even for negative stamps.
    // Stamp 24 gives day 0 hour 24, stamp 25 gives day 1 hour 1, and stamp 0 gives day -1 hour 24.
    const long long d = (stamp - 1) >= 0 ? (stamp - 1) / 24 : -((-(stamp - 1) + 23) / 24);
    day = static_cast<double>(d);
    hour = static_cast<int>(stamp - d * 24);
}

// A single static empty string, so Cell can return a reference for a column outside the line.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

// The number after the last "=" or ":" of a header line ("... = 21.43 meters").
std::string NumberAfter(std::string_view line, std::string_view mark) {
    // The last mark wins. The run of sign, dot and digit characters right after it is taken, and
    // "" when no number follows. The text is not checked to be a valid number.
    const std::size_t at = line.rfind(mark);
    if (at == std::string_view::npos) return {};
    std::string_view rest = TrimStationBlanks(line.substr(at + mark.size()));
    std::size_t n = 0;
    while (n < rest.size() && (rest[n] == '-' || rest[n] == '+' || rest[n] == '.' ||
                               (rest[n] >= '0' && rest[n] <= '9')))
        ++n;
    return std::string(rest.substr(0, n));
}

// The number after a word of a header line ("Latitude   14.1700").
std::string NumberAfterWord(std::string_view line, std::string_view word) {
    // Searches a lower-cased copy. Lower keeps the length byte for byte, so the index found also
    // fits the original line.
    const std::string lower = Lower(line);
    const std::size_t at = lower.find(word);
    if (at == std::string::npos) return {};
    std::string_view rest = line.substr(at + word.size());
    std::size_t i = 0;
    while (i < rest.size() && (IsBlankChar(rest[i]) || rest[i] == ':' || rest[i] == '=')) ++i;
    std::size_t n = i;
    while (n < rest.size() && (rest[n] == '-' || rest[n] == '+' || rest[n] == '.' ||
                               (rest[n] >= '0' && rest[n] <= '9')))
        ++n;
    return std::string(rest.substr(i, n - i));
}

// True when the word stands in the line with no letter or digit next to it.
bool HasWord(std::string_view line, std::string_view word) {
    // Case-sensitive, and only ASCII letters and digits count as neighbours: "UTC" is found in
    // "(UTC)" but not in "UTCOFFSET".
    std::size_t at = 0;
    auto alnum = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    while ((at = line.find(word, at)) != std::string_view::npos) {
        const bool before = at == 0 || !alnum(line[at - 1]);
        const std::size_t end = at + word.size();
        const bool after = end >= line.size() || !alnum(line[end]);
        if (before && after) return true;
        // Resumes after the rejected match, so a later free occurrence is still found.
        at = end;
    }
    return false;
}

// A sign is always shown: 9 gives "+9", -5 gives "-5" and 0 gives "+0".
std::string SignedText(int v) { return (v >= 0 ? "+" : "") + std::to_string(v); }

// Returns lines.size() when only blank lines remain from `from`.
std::size_t FirstNonEmpty(const std::vector<std::string>& lines, std::size_t from = 0) {
    while (from < lines.size() && TrimStationBlanks(lines[from]).empty()) ++from;
    return from;
}

}  // namespace

std::vector<std::string> ReadWeatherTextLines(const std::string& path) {
    // Opened in binary so the bytes reach the decoder unchanged, line ends included.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError(path + " を開けません");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EFileError(path + " を読み込めません");
    const bool bom = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const bool beyondAscii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // The added byte-order mark makes DecodeTextLines read the bytes as UTF-8. Pure ASCII text
    // gets no mark, because it reads the same either way.
    if (!bom && beyondAscii && IsValidUtf8(bytes)) return DecodeTextLines("\xEF\xBB\xBF" + bytes);
    return DecodeTextLines(bytes);
}

bool IsPowerHourlyFile(const std::vector<std::string>& lines) {
    const std::size_t first = FirstNonEmpty(lines);
    // The marker must be the first non-blank line, with only blanks around it.
    return first < lines.size() && TrimStationBlanks(lines[first]) == PowerHeaderBegin;
}

bool IsGenericHourlyFile(const std::vector<std::string>& lines) {
    const std::size_t heading = FirstNonEmpty(lines);
    if (heading >= lines.size()) return false;
    const std::vector<std::string> items = SplitStationLine(lines[heading]);
    const auto it = std::find_if(items.begin(), items.end(),
                                 [](const std::string& h) { return IsTimestampHeading(h); });
    if (it == items.end()) return false;
    const std::size_t column = static_cast<std::size_t>(it - items.begin());
    // Detection also needs the first data line's time cell to parse as a timestamp. A CSV that
    // merely has a "time" heading is not claimed.
    const std::size_t data = FirstNonEmpty(lines, heading + 1);
    if (data >= lines.size()) return true;  // a heading alone: read (and refused) as such
    const std::vector<std::string> cells = SplitStationLine(lines[data]);
    double date = 0;
    int h = 0, m = 0, s = 0;
    TZone zone = TZone::Local;
    return column < cells.size() && ParseIsoTimestamp(cells[column], date, h, m, s, zone);
}

// The first alias whose name equals HeadingKey wins. quantity is left untouched when none matches.
bool HourlyHeadingQuantity(std::string_view heading, THourlyQuantity& quantity) {
    const std::string key = HeadingKey(heading);
    for (const TAlias& a : Aliases)
        if (key == a.Name) {
            quantity = a.Quantity;
            return true;
        }
    return false;
}

std::string THourlyFile::Where(int row, int column) const {
    // row is already counted from 1. The column is shown from 1 by adding 1.
    return Format("%s の %d 行目 %d 列目", {Path, row, column + 1});
}

void THourlyFile::Fail(int row, int column, const std::string& what) const {
    throw EConvertError(Where(row, column) + ": " + what);
}

const std::string& THourlyFile::Cell(const THourlyRecord& record, int column) const {
    // Any column outside the line, -1 included, reads as "". This is why a short line fails later
    // as a bad value rather than crashing.
    return column >= 0 && column < static_cast<int>(record.Cells.size())
               ? record.Cells[static_cast<std::size_t>(column)]
               : EmptyText();
}

int THourlyFile::FindColumn(THourlyQuantity quantity) const {
    // The leftmost matching column is returned. A second column naming the same quantity is never
    // found here.
    for (int c = 0; c < static_cast<int>(Headings.size()); ++c)
        if (IsQuantityColumn(c, quantity)) return c;
    return -1;
}

bool THourlyFile::IsQuantityColumn(int column, THourlyQuantity quantity) const {
    if (column < 0 || column >= static_cast<int>(Headings.size())) return false;
    THourlyQuantity q{};
    return HourlyHeadingQuantity(Headings[static_cast<std::size_t>(column)], q) && q == quantity;
}

bool THourlyFile::IsMissing(std::string_view cell) const {
    const std::string key = Lower(TrimStationBlanks(cell));
    // The text markers are checked first, case-free. After that only numbers can be missing: other
    // text returns false and is left to the caller.
    if (key.empty() || key == "na" || key == "n/a" || key == "nan" || key == "null") return true;
    long double v = 0;
    if (!TryStrToFloat(key, v)) return false;
    if (Layout == THourlyLayout::Power) {
        long double mark = -999;
        // -999 stays the mark when MissingMark is empty. Parse fills MissingMark with "-999" in
        // that case anyway.
        if (!MissingMark.empty()) TryStrToFloat(MissingMark, mark);
        return v == mark;
    }
    return v == -999 || v == -9999;
}

std::vector<int> THourlyFile::Years() const {
    // The set drops repeats and orders the years, so records out of order still give an ascending
    // list.
    std::set<int> years;
    for (const THourlyRecord& r : Records) {
        int y = 0, m = 0, d = 0;
        DecodeDate(r.Day, y, m, d);
        years.insert(y);
    }
    return {years.begin(), years.end()};
}

std::string THourlyFile::Description() const {
    if (Layout == THourlyLayout::Generic) {
        std::string text = "時別値の CSV（時刻は各時の終わり";
        if (UtcOffset) text += "、UTC" + SignedText(*UtcOffset) + " 時間で換算";
        return text + "）";
    }
    // Empty header fields are left out. The separator is " " before the first field written and ",
    // " after it, so no stray comma appears.
    std::string text = "NASA POWER 時別値:";
    std::string sep = " ";
    auto add = [&](const char* label, const std::string& value, const char* unit) {
        if (value.empty()) return;
        text += sep + label + " " + value + unit;
        sep = ", ";
    };
    add("緯度", Latitude, "");
    add("経度", Longitude, "");
    add("標高", Elevation, " m");
    add("時刻", TimeStandard, "");
    if (UtcOffset) text += "（UTC" + SignedText(*UtcOffset) + " 時間で換算）";
    return text;
}

THourlyFile THourlyFile::Parse(const std::vector<std::string>& lines, const std::string& path,
                               THourlyLayout layout, std::optional<int> utcOffset) {
    THourlyFile file;
    file.Path = path;
    file.Layout = layout;
    file.UtcOffset = utcOffset;
    // The range is checked before any line is read, so a bad offset fails even for an empty file.
    if (utcOffset && (*utcOffset < -12 || *utcOffset > 14))
        throw EWynError(
            Format("UTC との時差 %d 時間は -12 から 14 の範囲にありません", {*utcOffset}));

    std::size_t n = FirstNonEmpty(lines);
    if (layout == THourlyLayout::Power) {
        // The reported row is that of the first non-blank line. With no lines at all it is 1, and
        // with blank lines only it is one past the last line.
        if (n >= lines.size() || TrimStationBlanks(lines[n]) != PowerHeaderBegin)
            file.Fail(static_cast<int>(std::min(n, lines.size()) + 1), 0,
                      Format("「%s」の行がありません（NASA POWER の時別値の CSV ではありません）",
                             {PowerHeaderBegin}));
        // Kept so that a missing end marker can be reported at the begin line.
        const std::size_t begin = n;
        for (++n; n < lines.size() && TrimStationBlanks(lines[n]) != PowerHeaderEnd; ++n) {
            const std::string_view line = TrimStationBlanks(lines[n]);
            file.HeaderLines.emplace_back(line);
            const std::string lower = Lower(line);
            // Only the first line naming latitude is used. Longitude is read from that same line.
            if (lower.find("latitude") != std::string::npos && file.Latitude.empty()) {
                file.Latitude = NumberAfterWord(line, "latitude");
                file.Longitude = NumberAfterWord(line, "longitude");
            }
            if (lower.find("elevation") != std::string::npos && file.Elevation.empty())
                file.Elevation = NumberAfter(line, "=");
            if (lower.find("missing") != std::string::npos && file.MissingMark.empty())
                file.MissingMark = NumberAfter(line, ":");
            // Either standard may be named any number of times. Only a line naming the other
            // standard fails.
            for (const char* standard : {"LST", "UTC"}) {
                if (!HasWord(line, standard)) continue;
                if (!file.TimeStandard.empty() && file.TimeStandard != standard)
                    file.Fail(static_cast<int>(n + 1), 0,
                              "ヘッダーに LST と UTC の両方が書かれています");
                file.TimeStandard = standard;
            }
        }
        if (n >= lines.size())
            file.Fail(static_cast<int>(begin + 1), 0,
                      Format("「%s」に対応する「%s」の行がありません",
                             {PowerHeaderBegin, PowerHeaderEnd}));
        const int endRow = static_cast<int>(n + 1);
        // Three cases fail: UTC without an offset, LST with one, and no standard without one. No
        // standard with an offset is then treated as UTC.
        if (file.TimeStandard == "UTC" && !utcOffset)
            file.Fail(endRow, 0,
                      "時刻が UTC のファイルです。POWER に time-standard=LST "
                      "を付けて地方太陽時（LST）で取得し直すか、UTC との時差を指定してください"
                      "（--utc-offset 時間）");
        if (file.TimeStandard == "LST" && utcOffset)
            file.Fail(endRow, 0,
                      "時刻が地方太陽時（LST）のファイルです。UTC との時差は指定できません");
        if (file.TimeStandard.empty() && !utcOffset)
            file.Fail(endRow, 0,
                      "ヘッダーに時刻の基準（LST か UTC）が書かれていません。POWER に "
                      "time-standard=LST を付けて取得し直してください");
        if (file.TimeStandard.empty()) file.TimeStandard = "UTC";
        if (file.MissingMark.empty()) file.MissingMark = "-999";
        // Blank lines after the end marker are skipped, so the heading is the next non-blank line.
        n = FirstNonEmpty(lines, n + 1);
    }

    if (n >= lines.size())
        file.Fail(std::max(1, static_cast<int>(lines.size())), 0, "見出しの行がありません");
    file.HeadingRow = static_cast<int>(n + 1);
    // The line that names the columns is read as it is, never guessed.
    CheckDecodedLine(lines[n], path, file.HeadingRow);
    for (const std::string& h : SplitStationLine(lines[n])) file.Headings.push_back(h);
    // An exact match of the trimmed, lower-cased heading. Unlike HeadingKey, a unit in brackets is
    // not removed, so "YEAR (x)" is not found.
    auto column = [&](const char* name) {
        for (int c = 0; c < static_cast<int>(file.Headings.size()); ++c)
            if (Lower(TrimStationBlanks(file.Headings[static_cast<std::size_t>(c)])) == name)
                return c;
        return -1;
    };
    if (layout == THourlyLayout::Power) {
        // For POWER, TimeColumn holds the YEAR column.
        file.TimeColumn = column("year");
        file.MonthColumn = column("mo");
        file.DayColumn = column("dy");
        file.HourColumn = column("hr");
        const std::pair<const char*, int> needed[] = {{"YEAR", file.TimeColumn},
                                                      {"MO", file.MonthColumn},
                                                      {"DY", file.DayColumn},
                                                      {"HR", file.HourColumn}};
        for (const auto& [name, c] : needed)
            if (c < 0)
                file.Fail(file.HeadingRow, 0,
                          Format("見出しの行に %s の列がありません（YEAR,MO,DY,HR "
                                 "の時別値を取得してください）",
                                 {name}));
    } else {
        // The first timestamp heading from the left becomes the time column.
        for (int c = 0; c < static_cast<int>(file.Headings.size()); ++c)
            if (IsTimestampHeading(file.Headings[static_cast<std::size_t>(c)])) {
                file.TimeColumn = c;
                break;
            }
        if (file.TimeColumn < 0)
            file.Fail(file.HeadingRow, 0,
                      "見出しの行に時刻の列（timestamp, datetime, time）がありません");
    }

    // The offset is 0 without a UTC offset, so local times are used as they stand.
    const long long offset = utcOffset ? *utcOffset : 0;
    for (++n; n < lines.size(); ++n) {
        // Blank lines are skipped, but Row still counts them, so errors point at the true line of
        // the file.
        if (TrimStationBlanks(lines[n]).empty()) continue;
        THourlyRecord r;
        r.Row = static_cast<int>(n + 1);
        r.Cells = SplitStationLine(lines[n]);
        long long stamp = 0;  // hours from the start of day 0 to the end of the hour
        if (layout == THourlyLayout::Power) {
            int parts[4] = {0, 0, 0, 0};
            const int columns[4] = {file.TimeColumn, file.MonthColumn, file.DayColumn,
                                    file.HourColumn};
            const char* names[4] = {"YEAR", "MO", "DY", "HR"};
            for (int k = 0; k < 4; ++k) {
                const std::string& t = file.Cell(r, columns[k]);
                // Each of YEAR, MO, DY and HR must be a whole number. The error names the column
                // that failed.
                if (!TryStrToInt(t, parts[k]))
                    file.Fail(r.Row, columns[k],
                              Format("%s '%s' は整数ではありません", {names[k], t}));
            }
            double date = 0;
            if (!TryEncodeDate(parts[0], parts[1], parts[2], date))
                file.Fail(r.Row, file.TimeColumn,
                          Format("%d 年 %d 月 %d 日は正しい日付ではありません",
                                 {parts[0], parts[1], parts[2]}));
            if (parts[3] < 0 || parts[3] > 23)
                file.Fail(r.Row, file.HourColumn,
                          Format("HR %d は 0 から 23 の範囲にありません", {parts[3]}));
            // HR is the start of the hour; the hour ends one hour later.
            stamp = static_cast<long long>(date) * 24 + parts[3] + 1;
        } else {
            const std::string& t = file.Cell(r, file.TimeColumn);
            double date = 0;
            int hour = 0, minute = 0, second = 0;
            TZone zone = TZone::Local;
            if (!ParseIsoTimestamp(t, date, hour, minute, second, zone))
                file.Fail(r.Row, file.TimeColumn,
                          Format("'%s' は ISO 8601 の日時（2010-06-01T13:00）ではありません", {t}));
            // Refuses any time that is not on the full hour, including the second of 60 set for a
            // fraction.
            if (minute != 0 || second != 0 || (hour == 24 && (minute != 0 || second != 0)))
                file.Fail(
                    r.Row, file.TimeColumn,
                    Format(
                        "'%s' は毎正時の時刻ではありません（時別値のファイルを指定してください）",
                        {t}));
            // A "Z" time needs the offset to become local time.
            if (zone == TZone::Utc && !utcOffset)
                file.Fail(r.Row, file.TimeColumn,
                          Format("'%s' は UTC の時刻です。UTC との時差を指定してください"
                                 "（--utc-offset 時間）",
                                 {t}));
            // A written nonzero offset conflicts with a given one. Without a given offset, a
            // written offset is ignored and the clock time is used as written.
            if (zone == TZone::Offset && utcOffset)
                file.Fail(
                    r.Row, file.TimeColumn,
                    Format("'%s' には時差が書かれています。UTC との時差は指定できません", {t}));
            // T13:00 gives hour 13 of the date. T00:00 gives date*24, which StampToDayHour turns
            // into hour 24 of the day before, and T24:00 gives hour 24 of the date.
            stamp = static_cast<long long>(date) * 24 + hour;
        }
        // Adding the offset before the split lets it move hours across days: with +9,
        // 2010-06-01T15:00Z is stamp date*24+24, which is hour 24 of 06-01.
        StampToDayHour(stamp + offset, r.Day, r.Hour);
        file.Records.push_back(std::move(r));
    }
    return file;
}
