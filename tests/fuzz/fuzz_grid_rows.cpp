// The table window's reading of a result table.
#include "FuzzSupport.h"
#include "OrGridRows.h"
#include "WynText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = DecodeTextLines(kevfuzz::Bytes(data, size));
    kevfuzz::Expect([&] {
        const TResultGrid grid = ReadResultGrid(lines);
        // The reader keeps one row per decoded input line, so a row count that differs from the
        // line count fails the run.
        if (grid.Rows.size() != lines.size()) kevfuzz::Fail("rows and lines differ in number");
        for (std::size_t r = 0; r < grid.Rows.size(); ++r) {
            // Columns is the table's width, and no row may hold more cells than that.
            if (static_cast<int>(grid.Rows[r].size()) > grid.Columns)
                kevfuzz::Fail("row wider than the table");
            for (const std::string& cell : grid.Rows[r]) kevfuzz::CheckText(cell, "cell");
            // This is called for every row index only to exercise it; its answer is not checked.
            grid.IsTitleRow(r);
        }
    });
    return 0;
}
