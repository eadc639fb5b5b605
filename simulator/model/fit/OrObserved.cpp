/*
 * Turns an observations CSV into TObservation records. ReadObservations loads the bytes;
 * ParseObservations converts them to UTF-8 with ObservedText, splits lines, takes the first
 * non-blank line as the heading and maps its columns against the scope. Each later row is split
 * with SplitCsvRow, its date, line and race checked, and one record made per non-empty quantity
 * item. Every error names the file and the line counted from 1.
 */
#include "OrObserved.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

namespace {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more = 0;
        unsigned int code = 0;
        // ASCII bytes stand alone.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            code = c & 0x07u;
        } else {
            return false;
        }
        // The last continuation byte must lie before the end: a two-byte lead as the final byte
        // fails here.
        if (i + static_cast<std::size_t>(more) >= s.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (d & 0x3Fu);
        }
        // Refuses overlong three- and four-byte forms, surrogates and values beyond U+10FFFF.
        if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Only spaces and tabs are dropped.
std::string Trim(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t to) {
    // An empty range is no number, so an empty month or day fails.
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// yyyy-mm-dd or yyyy/mm/dd (month and day with one or two digits).
bool ParseObservedDate(const std::string& text, double& date) {
    // Lengths 8 to 10 cover yyyy-m-d up to yyyy-mm-dd.
    if (text.size() < 8 || text.size() > 10) return false;
    const char sep = text[4];
    if (sep != '-' && sep != '/') return false;
    // The second separator must equal the first: a date mixing '-' and '/' is refused. Month and
    // day each take one or two digits.
    const std::size_t second = text.find(sep, 5);
    if (second == std::string::npos || !AllDigits(text, 0, 4) || second - 5 > 2 ||
        !AllDigits(text, 5, second) || text.size() - second - 1 > 2 ||
        !AllDigits(text, second + 1, text.size()))
        return false;
    // Whether the numbers form a date is left to TryEncodeDate.
    return TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, second - 5)),
                         std::stoi(text.substr(second + 1)), date);
}

// Joins with ", "; an empty list gives empty text.
std::string Listing(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

std::string ObservedText(const std::string& bytes) {
    // Text after a byte-order mark that is no UTF-8 after all is read as CP932 too: names
    // and messages stay well-formed whatever the file holds.
    const std::string text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
    if (IsUtf8(text)) return text;
    return Cp932ToUtf8(text);
}

// A row with n commas gives n + 1 items, so an empty row gives one empty item. For ` "a,""b""" x
// ,c` the items are `a,"b"x` and `c`; a quote left open takes the rest of the row.
std::vector<std::string> SplitCsvRow(const std::string& row) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (true) {
        std::string item;
        while (i < row.size() && (row[i] == ' ' || row[i] == '\t')) ++i;
        if (i < row.size() && row[i] == '"') {
            ++i;
            while (i < row.size()) {
                if (row[i] == '"') {
                    if (i + 1 < row.size() && row[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += row[i++];
            }
            // Anything between the closing quote and the comma is kept as written.
            std::string rest;
            while (i < row.size() && row[i] != ',') rest += row[i++];
            item += Trim(rest);
        } else {
            while (i < row.size() && row[i] != ',') item += row[i++];
            item = Trim(item);
        }
        items.push_back(item);
        // After a trailing comma the loop runs once more and adds an empty item.
        if (i >= row.size()) break;
        ++i;  // the comma
    }
    return items;
}

std::vector<TObservation> ReadObservations(const std::string& path, const TObservedScope& scope) {
    // Binary mode hands over the bytes unchanged; line ends are handled by the parser.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError(Format("観測値のファイル %s を開けません", {path}));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end sets eof and fail, so only bad() means a read error.
    if (in.bad()) throw EFileError(Format("観測値のファイル %s を読めません", {path}));
    return ParseObservations(bytes, path, scope);
}

std::vector<TObservation> ParseObservations(const std::string& bytes, const std::string& path,
                                            const TObservedScope& scope) {
    const std::string text = ObservedText(bytes);
    std::vector<std::string> lines;
    {
        std::string line;
        // CR LF counts as one break, a lone CR or LF as one each, so a row's number matches the
        // line an editor shows. A last line without a break is kept unless empty.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                lines.push_back(line);
                line.clear();
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                line += text[i];
            }
        }
        if (!line.empty()) lines.push_back(line);
    }
    // Builds the error for 0-based line n and shows n + 1; the caller throws it.
    const auto fail = [&](std::size_t n, const std::string& what) {
        return EWynError(Format("観測値 %s (%d 行目): %s", {path, static_cast<int>(n + 1), what}));
    };

    // Blank lines before the heading are skipped and counted in the line numbers.
    std::size_t headingAt = 0;
    while (headingAt < lines.size() && Trim(lines[headingAt]).empty()) ++headingAt;
    if (headingAt == lines.size())
        throw EWynError(Format("観測値 %s に見出し行がありません", {path}));
    const std::vector<std::string> heading = SplitCsvRow(lines[headingAt]);
    int dateColumn = -1, lineColumn = -1, raceColumn = -1;
    std::vector<std::pair<int, std::string>> quantities;
    for (std::size_t c = 0; c < heading.size(); ++c) {
        const std::string& name = heading[c];
        // Names are compared after SplitCsvRow's trimming; "date", "line" and "race" are taken as
        // those columns even when the scope lists them as quantities.
        int* slot = name == "date"   ? &dateColumn
                    : name == "line" ? &lineColumn
                    : name == "race" ? &raceColumn
                                     : nullptr;
        const bool quantity = std::find(scope.Quantities.begin(), scope.Quantities.end(), name) !=
                              scope.Quantities.end();
        if (!slot && !quantity)
            throw fail(headingAt, Format("不明な列 %s です（列: date, line, race, %s）",
                                         {name.empty() ? std::string("(空)") : name,
                                          Listing(scope.Quantities)}));
        // A column is refused when its name already filled a slot or already named a quantity.
        bool twice = slot ? *slot >= 0 : false;
        for (const auto& q : quantities) twice = twice || q.second == name;
        if (twice) throw fail(headingAt, Format("列 %s が二度あります", {name}));
        if (slot)
            *slot = static_cast<int>(c);
        else
            quantities.emplace_back(static_cast<int>(c), name);
    }
    if (dateColumn < 0) throw fail(headingAt, "列 date がありません");
    if (quantities.empty())
        throw fail(headingAt,
                   Format("観測値の列がありません（%s のどれか）", {Listing(scope.Quantities)}));

    std::vector<TObservation> observations;
    // Empty line and race take part in the key, so a whole-field count and a per-line count of the
    // same date may both appear.
    std::set<std::tuple<double, std::string, std::string, std::string>> seen;
    for (std::size_t n = headingAt + 1; n < lines.size(); ++n) {
        if (Trim(lines[n]).empty()) continue;
        const std::vector<std::string> items = SplitCsvRow(lines[n]);
        // Every row needs exactly as many items as the heading.
        if (items.size() != heading.size())
            throw fail(n,
                       Format("項目の数が %d です（見出しは %d 項目）",
                              {static_cast<int>(items.size()), static_cast<int>(heading.size())}));
        TObservation base;
        base.FileLine = static_cast<int>(n + 1);
        const std::string& dateText = items[static_cast<std::size_t>(dateColumn)];
        if (!ParseObservedDate(dateText, base.Date))
            throw fail(
                n, Format("日付 %s は yyyy-mm-dd か yyyy/mm/dd の日付ではありません", {dateText}));
        // Both ends of the span are allowed.
        if (base.Date < scope.FirstDate || base.Date > scope.LastDate)
            throw fail(n, Format("日付 %s は計算期間 %s～%s の外です",
                                 {dateText, FormatDateTime("yyyy-mm-dd", scope.FirstDate),
                                  FormatDateTime("yyyy-mm-dd", scope.LastDate)}));
        if (lineColumn >= 0) {
            base.Line = items[static_cast<std::size_t>(lineColumn)];
            // An empty line means the whole field and is not looked up.
            if (!base.Line.empty() &&
                std::find(scope.Lines.begin(), scope.Lines.end(), base.Line) == scope.Lines.end())
                throw fail(n, Format("系統 %s はありません（系統: %s）",
                                     {base.Line, Listing(scope.Lines)}));
        }
        if (raceColumn >= 0) {
            base.Race = items[static_cast<std::size_t>(raceColumn)];
            if (!base.Race.empty() &&
                std::find(scope.Races.begin(), scope.Races.end(), base.Race) == scope.Races.end())
                throw fail(n, Format("レース %s はありません（レース: %s）",
                                     {base.Race, Listing(scope.Races)}));
        }
        for (const auto& [column, name] : quantities) {
            const std::string& valueText = items[static_cast<std::size_t>(column)];
            // An uncounted item gives no record, so a row may yield none.
            if (valueText.empty()) continue;
            TObservation o = base;
            o.Quantity = name;
            // Text that parses to infinity or NaN is refused like text that is no number.
            if (!TryStrToFloat(valueText, o.Value) || !std::isfinite(o.Value))
                throw fail(n, Format("%s の値 %s は数値ではありません", {name, valueText}));
            if (o.Value < 0) throw fail(n, Format("%s の値 %s は負の数です", {name, valueText}));
            // The repeat is reported on the later of the two rows.
            if (!seen.insert({o.Date, o.Line, o.Race, o.Quantity}).second)
                throw fail(n, Format("%s %s%s%s の %s は二度目です",
                                     {dateText, o.Line.empty() ? "圃場全体" : "系統 " + o.Line,
                                      o.Race.empty() ? "" : "、レース " + o.Race, "", name}));
            observations.push_back(std::move(o));
        }
    }
    // A heading with rows whose quantity items are all empty is refused too.
    if (observations.empty()) throw EWynError(Format("観測値 %s に観測値がありません", {path}));
    return observations;
}
