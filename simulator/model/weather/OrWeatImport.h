#pragma once
// What the AMeDAS and dew chooser windows (and the batch command) show and propose
// before an import: the preview table of a station or dew file, the column proposal
// for each needed item, and the default span of an AMeDAS import.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrWeath.h"

class THourlyFile;
class TStationFile;

// Item names of the AMeDAS chooser, in its row order: date, hour, precipitation,
// wind speed, temperature, sunshine.
inline const std::vector<std::string> AmedasItemNames = {"年月日", "時",   "降水量",
                                                         "風速",   "気温", "日照時間"};
// Item names of the dew chooser, in its row order: date, onset, heavy dew, end.
inline const std::vector<std::string> DewItemNames = {"年月日", "結露", "多量", "消失"};

// Span proposed when the date column is not known.
inline constexpr const char* DefaultImportDateText = "2002/02/18";

struct TImportPreview {
    // The file's lines with more than four items, in file order; row 0 is the first of
    // them (the heading line).
    std::vector<std::vector<std::string>> Rows;
    // Number of lines from the first table line to the end of the file (the grid's row
    // count; rows beyond Rows are empty), and the item count of the heading line.
    int RowCount = 0;
    int ColumnCount = 0;

    // Text of row `row` at 0-based column `column`; empty outside the table.
    std::string Cell(int row, int column) const;
};

TImportPreview MakeImportPreview(const std::vector<std::string>& lines);
// Reads the file (CP932). Raises EFileError when it cannot be read.
TImportPreview LoadImportPreview(const std::string& path);

// Column entries (1-based, as the chooser shows them) for the items: for each name, the
// first column of row 0 whose text contains the name; an item without a match keeps
// its entry of `previous` (0 when previous has none).
std::vector<int> ProposeColumns(const TImportPreview& preview,
                                const std::vector<std::string>& itemNames,
                                const std::vector<int>& previous = {});

// True when preview row `row` (>= 1) is a data line of an AMeDAS file: six or more items
// and a whole number at the hour column (0-based; the hour test is dropped when the
// column is below 0).
bool IsAmedasDataRow(const TImportPreview& preview, int row, int hourColumn);

// Default first and last date texts of an AMeDAS import: the texts at the date column
// of the first and the last data line. When dateEntry (1-based) is below 1 both are
// "2002/02/18". When the file has no data line both are empty.
void ProposeAmedasDates(const TImportPreview& preview, int dateEntry, int hourEntry,
                        std::string& firstDateText, std::string& lastDateText);

// An entry text of the chooser ("項目位置") as a 0-based column; -1 when it is not a
// positive whole number.
int EntryToColumn(std::string_view entry);

// What the AMeDAS chooser and the batch command know of a station file before the
// import: its layout, its preview and, for the download layout, its stations.
struct TAmedasSource {
    TAmedasFormat Format = TAmedasFormat::Table;  // never Auto
    // Table layout: as MakeImportPreview. Download layout: row 0 holds the heading of
    // every column (item name, added column, station when there are several), the
    // following rows the records split at their commas.
    TImportPreview Preview;
    std::shared_ptr<const TStationFile> Stations;  // download layout only
    // Hourly layouts (Generic, Power) only; the preview's row 0 holds the headings,
    // the following rows the records.
    std::shared_ptr<const THourlyFile> Hourly;

    // Station names of a downloaded file, in file order; empty for the table layout.
    std::vector<std::string> StationNames() const;
};

// Raises EFileError when the file cannot be read, and the messages of TStationFile
// (naming line and column) when a file of the download layout is not laid out so.
// An hourly file is read with the UTC offset (see THourlyFile::Parse); a POWER file
// without a temperature, precipitation, wind or direct normal irradiance column is
// refused, naming the parameter to request.
TAmedasSource MakeAmedasSource(const std::vector<std::string>& lines, const std::string& path,
                               TAmedasFormat format = TAmedasFormat::Auto,
                               std::optional<int> utcOffset = {});
TAmedasSource LoadAmedasSource(const std::string& path, TAmedasFormat format = TAmedasFormat::Auto,
                               std::optional<int> utcOffset = {});

// What the chooser shows of the file's layout ("見出し行と時別の行からなるファイルです",
// the download time, or the location and time standard of an hourly file).
std::string AmedasSourceDescription(const TAmedasSource& source);

// Column entry (1-based) of the relative humidity of an hourly file; 0 when it has none.
int ProposeHumidityColumn(const TAmedasSource& source);

// Column entries (1-based) of the six AMeDAS items. Table layout: ProposeColumns.
// Hourly layouts: "年月日" and "時" are the timestamp column (POWER: YEAR and HR), the
// others the columns their headings name; sunshine is the sunshine column, or the
// direct normal irradiance where there is none.
// Download layout: "年月日" and "時" are the date-and-hour column 1; every other item
// the value column of the station (index into StationNames) whose item name contains
// the item's name; an item without one keeps its entry of `previous`.
std::vector<int> ProposeAmedasColumns(const TAmedasSource& source, int station,
                                      const std::vector<int>& previous = {});

// For an hourly file: raises EWynError naming the file and its heading line when an
// entry of the six items (1-based, 0: none) is missing, with the headings that name
// the item. Nothing for the other layouts.
void CheckHourlyEntries(const TAmedasSource& source, const std::vector<int>& entries);

// Default span of the import. Table layout: ProposeAmedasDates. Download layout: the
// day of the first record that is not a midnight, and the day the last record belongs
// to ("yyyy/mm/dd"); both empty when the file has no record. Hourly layouts the same,
// by the days the hours belong to.
void ProposeAmedasSpan(const TAmedasSource& source, const std::vector<int>& entries,
                       std::string& firstDateText, std::string& lastDateText);
