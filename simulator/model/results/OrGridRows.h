#pragma once
// What the table window shows of a result table: every line split at its commas, the
// tag (item 0) and the merge mark (item 2) left out, the first line as the heading.
#include <cstddef>
#include <string>
#include <vector>

struct TResultGrid {
    int Columns = 2;                             // at least two
    std::vector<std::vector<std::string>> Rows;  // one per line; row 0 is the heading
    // Rows below the heading that hold a block title alone (one item).
    bool IsTitleRow(std::size_t row) const {
        return row >= 1 && row < Rows.size() && Rows[row].size() == 1;
    }
};

TResultGrid ReadResultGrid(const std::vector<std::string>& lines);
