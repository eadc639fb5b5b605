/*
 * Splits each line at its commas, drops the tag and the merge mark, and keeps the widest row's
 * item count as the column count.
 */
#include "OrGridRows.h"

#include <algorithm>

#include "WynText.h"

TResultGrid ReadResultGrid(const std::vector<std::string>& lines) {
    TResultGrid grid;
    grid.Rows.reserve(lines.size());
    for (const std::string& line : lines) {
        auto fields = SplitCommaText(line);
        // Item 2 is removed first, so index 0 still names the tag.
        if (fields.size() > 2) fields.erase(fields.begin() + 2);  // the merge mark ("合")
        if (fields.size() > 1) fields.erase(fields.begin());      // the tag
        grid.Columns = std::max(grid.Columns, static_cast<int>(fields.size()));
        grid.Rows.push_back(std::move(fields));
    }
    return grid;
}
