#pragma once
// Isogenic lines and races (file extension OIH): the lines of a multiline, each with a
// single-bit value, and the races with one cell per line ("0": the line resists the
// race; any other text: compatible, its number the stabilizing-selection coefficient).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TInheritLine {
    std::string Name;
    std::int32_t Value = 0;  // single bit: 1, 2, 4, ... (the 32nd line is the sign bit)
};

class TInherit {
public:
    static constexpr int MaxMaskLines = 32;

    std::string Title;                   // file name without folder and extension
    std::vector<TInheritLine> Lines;     // in file order
    std::vector<std::string> RaceNames;  // item 0 of every entry of RaceRows
    std::vector<std::string> RaceRows;   // comma text: race name, then one cell per line
    std::string FileName;                // path of the file last loaded or saved

    // Replaces the whole content with the file's; sets FileName and Title. A file with
    // too few lines or rows raises "このファイルは遺伝系統のファイルではありません"; a count
    // or line value that is not an integer raises EConvertError naming the text and file.
    void LoadFromFile(const std::string& path);
    // Writes the file as held; sets FileName and Title, then rebuilds RaceNames.
    // The file title of the path goes through CheckTitle first.
    void SaveToFile(const std::string& path);
    void RebuildRaceNames();

    // Names are compared case-insensitively; unknown names give 0.
    // Race mask: bit k-1 for every cell k (1..32) that is not the text "0".
    std::int32_t RaceValue(std::string_view raceName) const;
    std::int32_t LineValue(std::string_view lineName) const;
    // The race's cell for the line as a number (EConvertError when it is not one);
    // 0 when the line, the race or the cell is missing.
    long double CellValue(std::string_view lineName, std::string_view raceName) const;

    int LineIndex(std::string_view lineName) const;  // -1 when missing
    int RaceIndex(std::string_view raceName) const;  // -1 when missing
    // RaceIndex of each name, all looked up at once (a set of many races).
    std::vector<int> RaceIndexes(const std::vector<std::string>& raceNames) const;
    // The mask of RaceValue for the race of that index (0 outside the rows).
    std::int32_t RaceValueAt(int index) const;

    static constexpr const char* FormatMessage = "このファイルは遺伝系統のファイルではありません";
};

// Case-insensitive comparison of names as the lists of this program make it
// (ASCII and full-width Latin letters).
bool SameNameText(std::string_view a, std::string_view b);

// Items joined as comma text: an item is put in double quotes (inner quotes doubled)
// when it contains a blank or control character, a comma or a double quote, and an
// empty last item too (a comma at the end of a line gives no item).
std::string JoinCommaText(const std::vector<std::string>& items);
