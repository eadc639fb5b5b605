/*
 * Reads and writes a set of isogenic lines and races kept as comma text, and looks things up in it
 * by name. LoadFromFile fills Lines, RaceNames and RaceRows together. SaveToFile writes Lines and
 * RaceRows and then rebuilds RaceNames from the rows, so after either call RaceNames matches
 * RaceRows index for index. Every name lookup goes through FoldName, so RaceValue, LineValue and
 * CellValue find a name whatever the case of its ASCII or full-width letters.
 */
#include "OrInheri.h"

#include <unordered_map>

#include <cstdint>

#include "OrCondFile.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {

// Folds ASCII letters and the full-width Latin letters (U+FF21..U+FF3A, EF BC A1..BA in
// UTF-8) to lower case, byte sequence by byte sequence.
std::string FoldName(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xEF && i + 2 < out.size() &&
                   static_cast<unsigned char>(out[i + 1]) == 0xBC) {
            unsigned char c2 = static_cast<unsigned char>(out[i + 2]);
            if (c2 >= 0xA1 && c2 <= 0xBA) {
                // U+FF21..FF3A -> U+FF41..FF5A (EF BD 81..9A)
                out[i + 1] = static_cast<char>(0xBD);
                out[i + 2] = static_cast<char>(c2 - 0xA1 + 0x81);
            }
            i += 2;
        }
    }
    return out;
}

[[noreturn]] void RaiseInheritFormat() { throw EWynError(TInherit::FormatMessage); }

}  // namespace

// Full-width letters fold only to full-width lower case, never to ASCII. Example: "Ａb" and "ab"
// stay different, since Ａ becomes ａ and not a.
bool SameNameText(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

std::string JoinCommaText(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        // An empty item between two commas needs no quotes; the last one does, since a
        // comma at the end of a line gives no item.
        if (!items[i].empty() || i + 1 == items.size()) out += CommaItem(items[i]);
    }
    return out;
}

int TInherit::LineIndex(std::string_view lineName) const {
    const std::string key = FoldName(lineName);
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        // The first folded match wins, so when two names differ only in case, the later one is
        // never found. Each call folds every name again.
        if (FoldName(Lines[i].Name) == key) return static_cast<int>(i);
    }
    return -1;
}

int TInherit::RaceIndex(std::string_view raceName) const {
    const std::string key = FoldName(raceName);
    for (std::size_t i = 0; i < RaceNames.size(); ++i) {
        if (FoldName(RaceNames[i]) == key) return static_cast<int>(i);
    }
    return -1;
}

// The held content is cleared before the file is read. A load that raises therefore leaves
// FileName and Title set to the new path, and the lists hold only what was read before the
// failure.
void TInherit::LoadFromFile(const std::string& path) {
    Lines.clear();
    RaceNames.clear();
    RaceRows.clear();
    FileName = path;
    Title = ExtractFileTitle(path);
    const std::vector<std::string> text = ReadTextLines(path);

    // Reads the integer in item 0 of a text line. A missing line, an empty line or a negative
    // count raises the format message; a non-integer raises from ItemInt.
    auto countAt = [&](std::size_t index) -> std::size_t {
        if (index >= text.size()) RaiseInheritFormat();
        const std::vector<std::string> items = SplitCommaText(text[index]);
        if (items.empty()) RaiseInheritFormat();
        const int count = orcond::ItemInt(items[0], path);
        if (count < 0) RaiseInheritFormat();
        return static_cast<std::size_t>(count);
    };

    const std::size_t n = countAt(0);
    // Makes text.size() at least n + 2, which the unsigned subtraction in the race-count check
    // relies on.
    if (text.size() < n + 2) RaiseInheritFormat();
    for (std::size_t i = 1; i <= n; ++i) {
        const std::vector<std::string> items = SplitCommaText(text[i]);
        if (items.size() < 2) RaiseInheritFormat();
        TInheritLine line;
        line.Name = items[0];
        line.Value = orcond::ItemInt(items[1], path);
        Lines.push_back(std::move(line));
    }
    const std::size_t m = countAt(n + 1);
    if (text.size() - (n + 2) < m) RaiseInheritFormat();
    for (std::size_t r = 0; r < m; ++r) {
        const std::vector<std::string> items = SplitCommaText(text[n + 2 + r]);
        if (items.empty()) RaiseInheritFormat();
        RaceNames.push_back(items[0]);
        // The row is kept re-joined rather than as read, so its quoting follows JoinCommaText
        // whatever the file used.
        RaceRows.push_back(JoinCommaText(items));
    }
}

void TInherit::SaveToFile(const std::string& path) {
    CheckTitle(ExtractFileTitle(path));
    std::vector<std::string> text;
    text.reserve(Lines.size() + RaceRows.size() + 2);
    text.push_back(IntToStr(static_cast<long long>(Lines.size())) + ",\"遺伝系統数\"");
    for (const TInheritLine& line : Lines) {
        text.push_back(CommaItem(line.Name) + ',' + IntToStr(line.Value));
    }
    text.push_back(IntToStr(static_cast<long long>(RaceRows.size())) + ",\"菌レース数\"");
    for (const std::string& row : RaceRows) text.push_back(row);
    WriteTextLines(path, text);
    FileName = path;
    Title = ExtractFileTitle(path);
    RebuildRaceNames();
}

void TInherit::RebuildRaceNames() {
    RaceNames.clear();
    for (const std::string& row : RaceRows) {
        const std::vector<std::string> items = SplitCommaText(row);
        RaceNames.push_back(items.empty() ? std::string() : items[0]);
    }
}

std::vector<int> TInherit::RaceIndexes(const std::vector<std::string>& raceNames) const {
    std::unordered_map<std::string, int> first;
    first.reserve(RaceNames.size());
    for (std::size_t i = 0; i < RaceNames.size(); ++i)
        first.emplace(FoldName(RaceNames[i]), static_cast<int>(i));
    std::vector<int> indexes;
    indexes.reserve(raceNames.size());
    for (const std::string& name : raceNames) {
        const auto found = first.find(FoldName(name));
        indexes.push_back(found == first.end() ? -1 : found->second);
    }
    return indexes;
}

std::int32_t TInherit::RaceValue(std::string_view raceName) const {
    return RaceValueAt(RaceIndex(raceName));
}

std::int32_t TInherit::RaceValueAt(int r) const {
    if (r < 0 || r >= static_cast<int>(RaceRows.size())) return 0;
    const std::vector<std::string> items = SplitCommaText(RaceRows[r]);
    std::uint32_t mask = 0;
    // Cell k belongs to line k; a 32-bit mask has room for 32 lines, later cells give no bit.
    for (std::size_t k = 1; k < items.size() && k <= static_cast<std::size_t>(MaxMaskLines); ++k) {
        if (items[k] != "0") mask |= std::uint32_t{1} << (k - 1);
    }
    return static_cast<std::int32_t>(mask);
}

std::int32_t TInherit::LineValue(std::string_view lineName) const {
    const int l = LineIndex(lineName);
    return l < 0 ? 0 : Lines[l].Value;
}

long double TInherit::CellValue(std::string_view lineName, std::string_view raceName) const {
    const int l = LineIndex(lineName);
    const int r = RaceIndex(raceName);
    if (l < 0 || r < 0 || r >= static_cast<int>(RaceRows.size())) return 0;
    const std::vector<std::string> items = SplitCommaText(RaceRows[r]);
    // Item 0 is the race name, so line l's cell is item l + 1. A short row gives 0 for the lines
    // it lacks.
    const std::size_t k = static_cast<std::size_t>(l) + 1;
    if (k >= items.size()) return 0;
    return StrToFloat(items[k]);
}
