#pragma once
// What the AMeDAS and dew chooser windows (and the batch command) show and propose
// before an import: the preview table of a station or dew file, the column proposal
// for each needed item, and the default span of an AMeDAS import.
#include <string>
#include <string_view>
#include <vector>

// Item names of the AMeDAS chooser, in its row order: date, hour, precipitation,
// wind speed, temperature, sunshine.
inline const std::vector<std::string> AmedasItemNames = {"年月日", "時", "降水量", "風速", "気温", "日照時間"};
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
