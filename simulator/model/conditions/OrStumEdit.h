#pragma once
// The hill editor's fields as texts: the grid of one row per line (columns below) for
// the race of the selected tab, the race's name, infection date and leaf; the checks
// made before a race or the whole set is stored, and the conversions both ways.
#include <array>
#include <string>
#include <vector>

#include "OrCondRange.h"
#include "OrStumPa.h"

class TDMOrManage;

// Columns of the hill editor's grid.
enum TStumpColumn : int {
    scLine = 0,           // line name
    scArea = 1,           // AreaRatio (the line's, the same on every tab)
    scLesion = 2,         // LesionCount
    scSelf = 3,           // DistributionSelf
    scOther = 4,          // DistributionOther
    scMutation = 5,       // Mutation
    scInducedArea = 6,    // InducedArea
    scInducedLength = 7,  // InducedLesionLength
    scInducedDays = 8,    // InducedDays
    scStabilizing = 9,    // Stabilizing
    scDynamics = 10,      // DynamicsKind (the line's): the name; the index is kept beside
};
constexpr int StumpColumnCount = 11;
// Header texts of the grid's columns.
extern const std::array<const char*, StumpColumnCount> StumpColumnHeaders;

struct TStumpRow {
    std::array<std::string, StumpColumnCount> Cells;
    int DynamicsIndex = 0;
};

struct TStumpRaceForm {
    std::string RaceName;  // chosen in the race combo; empty when none
    std::string DateText;  // "mm/dd"
    std::string LeafText;
    std::vector<TStumpRow> Rows;  // one per grid row (line position 0, 1, ...)
};

// A new row: no line, area ratio 0, the defaults of a new race, the first
// fungus-dynamics kind.
TStumpRow StumpDefaultRow(const TDMOrManage& manage);
// The texts of line `line` of race `race`: the area ratio with one decimal, the other
// values with five, integers as such, the fungus-dynamics name; a value the pattern
// would round is shown in full, so that storing the row again keeps it.
TStumpRow StumpRowOf(const TStumpParams& params, int line, int race, const TDMOrManage& manage);
// A stabilizing coefficient as the grid shows it ("0.50000").
std::string StumpCoefficientText(long double value);

// The infection date typed as "mm/dd" in the season year; 0 when blank or not a date.
double StumpDateOf(const std::string& text, int year);

// The range of a value column (OrCondRange.h); {0, 0} for the line and dynamics columns.
TValueRange StumpColumnRange(int column);
// The value of a cell of a value column, checked against the column's range (the
// message names the row, the line and the column); the editor checks a cell with it
// when the cell is left.
long double StumpCellValue(const TStumpRaceForm& form, std::size_t row, int column);

// The infection leaf as typed: a whole number 1 to 255 (empty or 0: not given).
int StumpInfectionLeafOf(const std::string& text);

// The checks of a race before it is stored or left: a race chosen, an infection date
// and leaf, every row's values in their ranges (StumpColumnRange; the area ratio above
// 0). Raises the first failure.
void CheckStumpRace(const TStumpRaceForm& form, int year);
// Stores the race's fields into race `race` and the rows' values into line positions
// 0, 1, ... (with the lines' area ratio and fungus-dynamics kind). Raises
// "菌レースが設定されていません" without a race; CheckStumpRace is to be passed first.
void StoreStumpRace(const TStumpRaceForm& form, int year, TStumpParams& params, int race);
// True when the fields show other values of race `race` than the data set holds (a
// field that is not a number counts as changed). Never raises.
bool StumpRaceDiffers(const TStumpRaceForm& form, int year, const TStumpParams& params, int race);

// A line position made ready for a new line: area ratio 0, the first fungus-dynamics
// kind and the defaults of a new race in every race.
void ClearStumpLine(TStumpParams& params, int line);

// The line names of the grid's rows: a single row without a name stands for no line;
// otherwise every row needs its line, and no more than 32 rows are allowed.
void CheckStumpLines(const std::vector<std::string>& lineNames);
// Writes the line names of all 32 positions: the rows' names, then empty names with
// area ratio 0.
void StoreStumpLines(const std::vector<std::string>& lineNames, TStumpParams& params);

// Title of a new hill set made on the date: "2009_03_05作成株情報".
std::string StumpNewTitle(double date);
