#pragma once
// The matrix of the lines/races editor: column 0 holds the line names (from row 2),
// row 0 the race names (from column 2), row 1 and column 1 separate them, and the cell
// of a line and a race holds "0" (the line resists the race) or the race's
// stabilizing-selection coefficient on the line (above 0, at most 1; "1" is a plain
// susceptible pair). The grid grows to hold any set that loads and keeps an empty row
// for one more line (up to 32 lines) and an empty column for one more race.
#include <string>
#include <vector>

#include "OrInheri.h"

class TInheritGrid {
public:
    static constexpr int First = 2;  // first line row, first race column
    static constexpr int MaxLines = TInherit::MaxMaskLines;

    // Room for two lines and two races.
    TInheritGrid();

    int RowCount() const { return static_cast<int>(cells_.size()); }
    int ColCount() const { return cols_; }
    // "" outside the grid; setting outside the grid grows it.
    const std::string& Cell(int row, int col) const;
    void SetCell(int row, int col, const std::string& text);

    static bool IsLineName(int row, int col) { return col == 0 && row >= First; }
    static bool IsRaceName(int row, int col) { return row == 0 && col >= First; }
    static bool IsMatrix(int row, int col) { return row >= First && col >= First; }
    static bool IsSeparator(int row, int col) { return row == 1 || col == 1; }

    // The used area ends at the last named race column and the last named line row
    // (1 when there is none).
    int UsedRows() const;
    int UsedCols() const;
    int LineCount() const;  // named line rows
    int RaceCount() const;  // named race columns

    // The set's lines and races; a race row with fewer cells than lines shows "0" for the
    // missing ones (they are resistant, as the row reads). Cells after the lines are not
    // shown.
    void Load(const TInherit& set);

    // A name cell was left: a name typed into a row (column) whose cells are all empty
    // fills its cells of the named races (lines) with "0"; a cleared name empties its
    // row (column). Then the spare row and column are kept.
    void NameLeft(int row, int col);
    // A matrix cell inside the used area was left: a number above 1 raises
    // "安定化淘汰係数は １ 以下です".
    void CheckCell(int row, int col) const;
    // Double click: inside the used area "0" becomes "1" and anything else "0"; outside
    // it the cell is emptied.
    void Toggle(int row, int col);
    // Grows the grid to keep one empty line row (while fewer than 32 lines are used) and
    // one empty race column beyond the used area.
    void KeepSpare();

    // The lines and races to save: the named rows and columns in order (a row or column
    // whose name was cleared is left out), the lines valued 1, 2, 4, ... in row order.
    // Raises, before `set` is changed, for more than 32 lines, a name used twice, and a
    // cell of a named line and race that is not a number from 0 to 1.
    void Store(TInherit& set) const;

    // The same named lines and races with the same cells.
    bool SameContent(const TInheritGrid& other) const;

private:
    struct TContent {
        std::vector<std::string> Lines;
        std::vector<std::vector<std::string>> Races;  // name, then one cell per line
        bool operator==(const TContent&) const = default;
    };
    TContent Content() const;
    void Resize(int rows, int cols);

    std::vector<std::vector<std::string>> cells_;
    int cols_ = 0;
};
