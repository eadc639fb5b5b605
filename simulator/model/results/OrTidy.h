#pragma once
// The result files of runs in long ("tidy") form, one value per row, as UTF-8 CSV that
// R's read.csv and pandas' read_csv take as they are: the fifteen tables with the
// columns
//   run, table, table_key, line, race, leaf, period, date, copied, value
// and the plant, leaf and population dumps with the columns
//   run, hill, line, leaf, race, date, period, quantity, value.
// Texts are quoted (quotes doubled), numbers are written as the CP932 files hold them,
// dates as yyyy-mm-dd; an item a row does not have is empty.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Plain English names of the tables, indexed as OutputNames (index 0: none).
inline constexpr std::array<const char*, 16> TidyTableKeys = {
    "",
    "conidia_produced",
    "conidia_released",
    "spores_attached",
    "spores_established",
    "spores_from_other_hills",
    "lesion_area_ratio",
    "lesions_1mm_daily",
    "lesions_1mm_cumulative",
    "lesions_5mm_daily",
    "lesions_5mm_cumulative",
    "mutant_lesions_1mm_daily",
    "mutant_lesions_1mm_cumulative",
    "mutant_lesions_5mm_daily",
    "mutant_lesions_5mm_cumulative",
    "penetration_ratio",
};

// The group heading of a result table: a race group names its line and race, a line
// group its line (Race empty), the field group neither.
struct TGroupHeading {
    bool Valid = false;  // false: not a heading this program writes
    bool Field = false;
    std::string Line;
    std::string Race;
};
TGroupHeading ParseGroupHeading(const std::string& heading);

// The tables a "--tables" text names: "all", or stems or keys separated by commas,
// in the order given. An unknown name raises EWynError naming it and the names known.
std::vector<int> TidyTableKindsOf(const std::string& text);

std::string TidyTableHeader();  // the header line of the tables, without line end
std::string TidyDumpHeader();   // the header line of the dumps

// Appends the rows of one table (the lines of its CP932 file, as ReadTextLines gives
// them) to `out`, each ended with "\n", and returns their number. Every number of the
// file gives one row: the value of every leaf (leaf: its position; for the penetration
// ratio, whose columns are the periods, period: the clock hour 12, 15, .. 24, 3, 6, 9)
// and the total (leaf and period empty), which a line without it does not give. A line
// the table layout does not allow raises EWynError naming the file and line.
std::size_t AppendTidyTable(std::string& out, const std::string& run, int kind,
                            const std::vector<std::string>& lines, const std::string& path);

// The tables of a result folder (with its trailing separator), in the order given.
// A missing table raises the reader's error naming the file.
std::size_t AppendTidyTables(std::string& out, const std::string& run, const std::string& folder,
                             const std::vector<int>& kinds);

// The dumps of a result folder: the plant files (hill: the plant's number; leaf and race
// empty), the leaf files (leaf: the leaf's number on its plant) and the population files
// (race: the population's race), hill by hill, one row per value of a day (the period
// columns with their clock hour); from the penetration-ratio files only their day sum
// ("侵入率比合計": the periods are the plant file's). A folder without plant files
// raises EWynError.
std::size_t AppendTidyDumps(std::string& out, const std::string& run, const std::string& folder);

// The file a run writes itself (run --tidy, or the windows' setting) into its result
// folder: the header and every table of the folder.
inline constexpr const char* TidyFileName = "tidy.csv";
void WriteTidyFile(const std::string& folder, const std::string& run);
