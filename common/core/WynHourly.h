#pragma once
// Hourly weather files from any station or grid cell of the world, in two layouts:
//
// The plain hourly CSV: one heading line, then one line per hour.
//
//   timestamp,temperature,precipitation,wind_speed,sunshine,relative_humidity
//   2010-06-01T01:00,24.1,0.0,1.8,0.0,93
//
// The timestamp is ISO 8601 ("2010-06-01T13:00" or "2010-06-01 13:00", seconds
// allowed, "24:00" for the end of a date; a zone "Z" marks UTC, "+08:00" is taken as
// written). The value of an hour covers the hour ending at its timestamp, so 00:00 is
// the last hour of the day before. Columns are found by their heading, whatever the
// case, with a unit in brackets after it allowed ("temperature (°C)").
//
// The hourly point file of NASA POWER (https://power.larc.nasa.gov/api/temporal/hourly/point,
// format=CSV): a header block between "-BEGIN HEADER-" and "-END HEADER-" naming the
// location, the elevation, the missing value and the time standard, then the heading
// YEAR,MO,DY,HR and the parameter columns (T2M, PRECTOTCORR, WS2M, RH2M,
// ALLSKY_SFC_SW_DNI, ...). HR is the hour's start: HR 0 is the hour from 0:00 to 1:00,
// which in the hour-ending convention is hour 1 of the same date.
//
// Both are CP932 or UTF-8 (with or without a byte-order mark). Every error names the
// file, the line (from 1) and the column (from 1).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class THourlyLayout { Generic, Power };

// What a column holds, known by its heading.
enum class THourlyQuantity { Temperature, Precipitation, Wind, Sunshine, Dni, Humidity };

inline constexpr const char* PowerHeaderBegin = "-BEGIN HEADER-";
inline constexpr const char* PowerHeaderEnd = "-END HEADER-";
// An hour whose mean direct normal irradiance reaches this (W/m²) is one sunshine hour.
inline constexpr long double SunshineDniThreshold = 120;
// The POWER parameter of the direct normal irradiance, and of the relative humidity.
inline constexpr const char* PowerDniParameter = "ALLSKY_SFC_SW_DNI";
inline constexpr const char* PowerHumidityParameter = "RH2M";

// Lines of a weather file: UTF-8 when it has a byte-order mark or is valid UTF-8 with
// characters beyond ASCII, CP932 otherwise. Raises EFileError when it cannot be read.
std::vector<std::string> ReadWeatherTextLines(const std::string& path);

// The layout of the lines, when they are in one of the two.
bool IsPowerHourlyFile(const std::vector<std::string>& lines);
bool IsGenericHourlyFile(const std::vector<std::string>& lines);

// The quantity a heading names; false when it names none of them.
bool HourlyHeadingQuantity(std::string_view heading, THourlyQuantity& quantity);

// Sunshine hours of an hour with the mean direct normal irradiance (W/m²): 1 at or
// above 120 W/m², else 0.
inline long double SunshineFromDni(long double dni) { return dni >= SunshineDniThreshold ? 1 : 0; }

// One hour of the file.
struct THourlyRecord {
    int Row = 0;                     // line in the file, from 1
    double Day = 0;                  // the day the hour belongs to (whole day, year kept)
    int Hour = 0;                    // 1..24: the hour ends at this clock hour of Day
    std::vector<std::string> Cells;  // the items of the line, blanks dropped
};

class THourlyFile {
public:
    // utcOffset: hours to add to the times of a file in UTC to get the local time
    // (-12..14). A POWER file in UTC is refused without it, one in local solar time
    // with it; in the plain layout a timestamp marked "Z" needs it, and with it every
    // timestamp is taken as UTC. Raises EConvertError / EWynError naming line and
    // column when the lines are not laid out so.
    static THourlyFile Parse(const std::vector<std::string>& lines, const std::string& path,
                             THourlyLayout layout, std::optional<int> utcOffset = {});

    std::string Path;
    THourlyLayout Layout = THourlyLayout::Generic;
    std::vector<std::string> HeaderLines;  // POWER: the lines of the header block
    // POWER: as the header states them ("" when it does not).
    std::string Latitude, Longitude, Elevation, TimeStandard;
    std::string MissingMark;  // POWER: the header's missing value (-999 unless it says)
    std::optional<int> UtcOffset;
    int HeadingRow = 0;                 // line of the column headings (from 1)
    std::vector<std::string> Headings;  // one per column
    // Generic: the timestamp column; POWER: YEAR, MO, DY, HR.
    int TimeColumn = -1, MonthColumn = -1, DayColumn = -1, HourColumn = -1;
    std::vector<THourlyRecord> Records;  // in file order

    // The first column whose heading names the quantity; -1 when there is none.
    int FindColumn(THourlyQuantity quantity) const;
    bool IsQuantityColumn(int column, THourlyQuantity quantity) const;
    // A cell without a value: empty, "NA", "N/A", "NaN", "null", or the layout's
    // missing value (POWER: the header's, -999 by default; plain: -999 and -9999).
    bool IsMissing(std::string_view cell) const;
    // The years of the records' days, in ascending order.
    std::vector<int> Years() const;
    // What the file says of itself, for the chooser and the import's notes
    // ("NASA POWER 時別値: 緯度 14.17, 経度 121.25, 標高 21.0 m, 時刻 LST").
    std::string Description() const;
    // The text of a record's cell ("" outside the line).
    const std::string& Cell(const THourlyRecord& record, int column) const;

    // "<path> の 12 行目 3 列目" for 1-based line and 0-based column.
    std::string Where(int row, int column) const;
    [[noreturn]] void Fail(int row, int column, const std::string& what) const;
};
