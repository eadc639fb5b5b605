/*
 * Keeps the inheritance editor's grid as rows of cell texts. Column 0 holds line names and row 0
 * holds race names, both from index First, and values sit where a named row meets a named column.
 * Load fills the grid from a TInherit; NameLeft, Toggle and KeepSpare keep it consistent as cells
 * change. Store checks every name and value from Content before writing the set back.
 */
#include "OrInheEdit.h"

#include <cstdint>

#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {

// Cell returns a reference to this for cells outside the grid, so the reference stays valid after
// the call.
const std::string Empty;

// Strips spaces and tabs at both ends, so a name of only blanks counts as empty below.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

}  // namespace

TInheritGrid::TInheritGrid() { Resize(First + 2, First + 2); }

void TInheritGrid::Resize(int rows, int cols) {
    cols_ = cols;
    cells_.resize(static_cast<std::size_t>(rows));
    for (auto& row : cells_) row.resize(static_cast<std::size_t>(cols));
}

const std::string& TInheritGrid::Cell(int row, int col) const {
    if (row < 0 || col < 0 || row >= RowCount() || col >= cols_) return Empty;
    return cells_[row][col];
}

void TInheritGrid::SetCell(int row, int col, const std::string& text) {
    if (row < 0 || col < 0) return;
    // Writing past the edge grows the grid to take the cell, keeping existing texts; negative
    // indices are ignored.
    if (row >= RowCount() || col >= cols_)
        Resize(std::max(row + 1, RowCount()), std::max(col + 1, cols_));
    cells_[row][col] = text;
}

int TInheritGrid::UsedRows() const {
    // Returns the last row from First on whose name is not blank, or 1 when none is named.
    for (int r = RowCount() - 1; r >= First; --r)
        if (!Trim(cells_[r][0]).empty()) return r;
    return 1;
}

int TInheritGrid::UsedCols() const {
    for (int c = cols_ - 1; c >= First; --c)
        if (!Trim(cells_[0][c]).empty()) return c;
    return 1;
}

int TInheritGrid::LineCount() const {
    int n = 0;
    for (int r = First; r < RowCount(); ++r) n += Trim(cells_[r][0]).empty() ? 0 : 1;
    return n;
}

int TInheritGrid::RaceCount() const {
    int n = 0;
    for (int c = First; c < cols_; ++c) n += Trim(cells_[0][c]).empty() ? 0 : 1;
    return n;
}

void TInheritGrid::Load(const TInherit& set) {
    const int lines = static_cast<int>(set.Lines.size());
    const int races = static_cast<int>(set.RaceRows.size());
    cells_.clear();
    // cells_ is cleared first so no text of the previous set survives; at least two rows and two
    // columns are kept.
    Resize(First + std::max(2, lines), First + std::max(2, races));
    for (int l = 0; l < lines; ++l) cells_[First + l][0] = set.Lines[l].Name;
    for (int r = 0; r < races; ++r) {
        // Item 0 is the race name and item k the value for line k-1; missing items show as "0".
        // Example: "R1,0.5" with two lines gives 0.5 and "0".
        const std::vector<std::string> items = SplitCommaText(set.RaceRows[r]);
        cells_[0][First + r] = items.empty() ? std::string() : items[0];
        for (int l = 0; l < lines; ++l) {
            const std::size_t k = static_cast<std::size_t>(l) + 1;
            cells_[First + l][First + r] = k < items.size() ? items[k] : "0";
        }
    }
    KeepSpare();
}

void TInheritGrid::NameLeft(int row, int col) {
    // A newly named row whose value cells are all empty gets "0" under each named race. A row
    // whose name was erased loses its values, and a row that already had values keeps them.
    // Columns are handled the same way.
    if (IsLineName(row, col) && row < RowCount()) {
        const bool named = !Trim(cells_[row][0]).empty();
        bool fresh = true;
        // fresh tests raw emptiness, so a cell holding only blanks counts as filled.
        for (int c = First; c < cols_; ++c) fresh = fresh && cells_[row][c].empty();
        if (named && fresh) {
            for (int c = First; c <= UsedCols(); ++c)
                if (!Trim(cells_[0][c]).empty()) cells_[row][c] = "0";
        } else if (!named) {
            for (int c = First; c < cols_; ++c) cells_[row][c].clear();
        }
    } else if (IsRaceName(row, col) && col < cols_) {
        const bool named = !Trim(cells_[0][col]).empty();
        bool fresh = true;
        for (int r = First; r < RowCount(); ++r) fresh = fresh && cells_[r][col].empty();
        if (named && fresh) {
            for (int r = First; r <= UsedRows(); ++r)
                if (!Trim(cells_[r][0]).empty()) cells_[r][col] = "0";
        } else if (!named) {
            for (int r = First; r < RowCount(); ++r) cells_[r][col].clear();
        }
    }
    KeepSpare();
}

void TInheritGrid::CheckCell(int row, int col) const {
    if (!IsMatrix(row, col) || row > UsedRows() || col > UsedCols()) return;
    // Text that is not a number reads as 0 here and passes, and Store rejects it later.
    if (TextToFloatDef(Cell(row, col), 0) > 1) throw EWynError("安定化淘汰係数は １ 以下です");
}

void TInheritGrid::Toggle(int row, int col) {
    if (!IsMatrix(row, col)) return;
    // Inside the used area "0" turns to "1" and any other text, such as "0.5", turns to "0";
    // outside it the cell is emptied.
    if (row <= UsedRows() && col <= UsedCols())
        SetCell(row, col, Trim(Cell(row, col)) == "0" ? "1" : "0");
    else
        SetCell(row, col, "");
}

void TInheritGrid::KeepSpare() {
    // Example: when UsedRows is 4, usedLines is 3, and while that is below MaxLines one spare row
    // is added, wanting First + 4 rows. The grid only grows here.
    const int usedLines = UsedRows() - 1;  // rows up to the last named one
    const int wantRows = First + std::max(2, usedLines + (usedLines < MaxLines ? 1 : 0));
    const int usedRaces = UsedCols() - 1;  // columns up to the last named one
    const int wantCols = First + std::max(2, usedRaces + 1);
    Resize(std::max(RowCount(), wantRows), std::max(cols_, wantCols));
}

TInheritGrid::TContent TInheritGrid::Content() const {
    TContent c;
    std::vector<int> rows, cols;
    // Rows with blank names are skipped and values come only from named rows, so blank rows, blank
    // columns and surrounding blanks do not change the result.
    for (int r = First; r < RowCount(); ++r)
        if (!Trim(cells_[r][0]).empty()) {
            rows.push_back(r);
            c.Lines.push_back(Trim(cells_[r][0]));
        }
    for (int k = First; k < cols_; ++k)
        if (!Trim(cells_[0][k]).empty()) cols.push_back(k);
    for (int k : cols) {
        std::vector<std::string> race{Trim(cells_[0][k])};
        for (int r : rows) race.push_back(Trim(cells_[r][k]));
        c.Races.push_back(std::move(race));
    }
    return c;
}

bool TInheritGrid::SameContent(const TInheritGrid& other) const {
    return Content() == other.Content();
}

void TInheritGrid::Store(TInherit& set) const {
    const TContent c = Content();
    // Every check runs before set is touched, so a raise leaves set as it was.
    if (static_cast<int>(c.Lines.size()) > MaxLines)
        throw EWynError(
            Format("これ以上遺伝情報を追加することはできません（同質遺伝子系統は %d "
                   "系統までです。%d 系統あります）",
                   {MaxLines, static_cast<int>(c.Lines.size())}));
    for (std::size_t i = 0; i < c.Lines.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (SameNameText(c.Lines[i], c.Lines[j]))
                throw EWynError(Format("同質遺伝子系統 %s が二度入力されています", {c.Lines[i]}));
    for (std::size_t i = 0; i < c.Races.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (SameNameText(c.Races[i][0], c.Races[j][0]))
                throw EWynError(Format("菌レース %s が二度入力されています", {c.Races[i][0]}));
    for (const auto& race : c.Races)
        for (std::size_t l = 0; l < c.Lines.size(); ++l) {
            const std::string& text = race[l + 1];
            long double v = 0;
            // A value must convert and lie from 0 to 1, and an empty cell is shown as "未入力" in the
            // message.
            if (!TryStrToFloat(text, v) || v < 0)
                throw EWynError(Format(
                    "同質遺伝子系統 %s と菌レース %s の値には 0 から 1 "
                    "の数値を入力してください（%s）",
                    {c.Lines[l], race[0], text.empty() ? std::string("未入力") : "入力: " + text}));
            if (v > 1) throw EWynError("安定化淘汰係数は １ 以下です");
        }

    set.Lines.clear();
    for (std::size_t l = 0; l < c.Lines.size(); ++l)
        set.Lines.push_back({c.Lines[l], static_cast<std::int32_t>(std::uint32_t{1} << l)});
    set.RaceRows.clear();
    for (const auto& race : c.Races) set.RaceRows.push_back(JoinCommaText(race));
    set.RebuildRaceNames();
}
