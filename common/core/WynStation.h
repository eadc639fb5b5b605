#pragma once
// Hourly station files as the national weather service's download site gives them:
//
//   ダウンロードした時刻：2024/06/01 10:21:35
//   (empty line)
//   ,東京,東京,東京,東京,東京,東京           station name over every column
//   年月日時,気温(℃),気温(℃),気温(℃),降水量(mm),降水量(mm),...   item names
//   ,,品質情報,均質番号,,現象なし情報,...    added columns of each item
//   2024/5/1 1:00:00,15.2,8,1,0,1,...       one line per hour
//
// There may be more than one heading line of each kind (a second station line, a
// line of sub-items such as "風向" under the wind speed); which added columns stand
// after a value depends on what the user asked for. The date and hour stand in one
// item, "yyyy/m/d h:00:00", with the hours 1 to 23 and midnight written as 0:00:00 of
// the next day; the value of an hour covers the hour ending at it. A value is missing
// when it is empty or when its quality figure is below 5 (8: normal, 5: usable with
// care, 1: missing).
//
// Both programs read the layout through this unit. Every error names the file, the
// line (from 1) and the column (from 1).
#include <string>
#include <string_view>
#include <vector>

// Beginning of line 1 of such a file.
inline constexpr const char* StationDownloadMark = "ダウンロードした時刻";

// Names of the added columns on the heading lines.
inline constexpr const char* StationQualityName = "品質情報";
inline constexpr const char* StationHomogeneityName = "均質番号";
inline constexpr const char* StationNoPhenomenonName = "現象なし情報";

// Lowest quality figure of a usable value.
inline constexpr int StationLowestUsableQuality = 5;

// The text without the blanks (space, tab, CR, LF) at either end.
std::string_view TrimStationBlanks(std::string_view s);

// True when the line is line 1 of a downloaded station file.
bool IsStationDownloadLine(std::string_view line);

// Splits a line at its commas (blanks do not separate: the date and the hour share
// one item). An item in double quotes may hold commas; a doubled quote inside stands
// for one. Blanks around an item are dropped. A comma at the end gives an empty item.
std::vector<std::string> SplitStationLine(std::string_view line);

// Reads "yyyy/m/d h:mm[:ss]" into the date (whole day) and the hour 0..23. False when
// the text is not such a date and time.
bool TryParseStationDateHour(std::string_view text, double& date, int& hour, int& minute,
                             int& second);

// One measured item of one station: the column of its value and of its added columns.
struct TStationItem {
    std::string Station;     // station name over the column ("" when the file names none)
    std::string Name;        // item name, e.g. "気温(℃)", "降水量(mm)", "風向"
    int Column = -1;         // 0-based column of the value
    int QualityColumn = -1;  // 0-based columns of the added columns; -1: not in the file
    int HomogeneityColumn = -1;
    int NoPhenomenonColumn = -1;
};

// One value of one hourly record.
struct TStationValue {
    std::string Text;      // the value as written, blanks dropped
    bool Missing = false;  // no observation: empty, or quality below 5
    int Quality =
        -1;  // quality figure; -1 when the item has no quality column or the cell is empty
    int Homogeneity = -1;       // homogeneity number; -1 when absent
    bool NoPhenomenon = false;  // "現象なし情報" is 1 (e.g. no precipitation at all)
};

// One data line.
struct TStationRecord {
    int Row = 0;                        // line number in the file, from 1
    double Date = 0;                    // the date as written (whole day)
    int Hour = 0;                       // the hour as written, 0..23
    std::vector<TStationValue> Values;  // one per item of TStationFile::Items, same order

    // The day the hour belongs to and its hour 1..24: midnight (0:00) closes the day
    // before, as its hour 24.
    double Day() const { return Hour == 0 ? Date - 1 : Date; }
    int DayHour() const { return Hour == 0 ? 24 : Hour; }
};

class TStationFile {
public:
    // Reads the file (CP932, or UTF-8 with a byte-order mark). With requireMark, line 1
    // must be the download line; without it the heading lines are looked for from line
    // 1 on (lines before the item-name line that start with a text are skipped).
    // Raises EFileError when the file cannot be read and EWynError / EConvertError
    // naming line and column when it is not laid out as above.
    static TStationFile Load(const std::string& path, bool requireMark = true);
    static TStationFile Parse(const std::vector<std::string>& lines, const std::string& path,
                              bool requireMark = true);

    std::string Path;
    std::string DownloadTime;  // text after the mark on line 1 ("" without it)
    int ItemRow = 0;           // line of the item names (from 1)
    int FirstDataRow = 0;      // line of the first record (0: none)
    int ColumnCount = 0;       // columns of the heading lines
    // Heading of every column for a preview: the item name, followed by the added
    // column's name for an added column ("気温(℃) 品質情報"), preceded by the station
    // name when the file has several stations. Column 0 is the date and hour.
    std::vector<std::string> ColumnHeadings;
    std::vector<std::string> Stations;    // in the order of their first column
    std::vector<TStationItem> Items;      // value columns, left to right (column 0 excluded)
    std::vector<TStationRecord> Records;  // in file order

    // Index in Stations of the name; -1 when the file has no such station.
    int StationIndex(std::string_view name) const;
    // Index in Items of the first item of the station whose name contains the text;
    // -1 when there is none.
    int FindItem(std::string_view station, std::string_view nameContains) const;
    // Index in Items of the item whose value stands in the column; -1 when the column
    // is the date column, an added column or outside the file.
    int ItemOfColumn(int column) const;

    // The value of item `item` of the record as a number. Raises EConvertError naming
    // line and column when it is not one (check Missing first).
    long double Number(const TStationRecord& record, int item) const;

    // "<path> の 12 行目 3 列目" for 1-based line and 0-based column.
    std::string Where(int row, int column) const;
    // Raises EConvertError "<path> の 12 行目 3 列目: what".
    [[noreturn]] void Fail(int row, int column, const std::string& what) const;
};
