#pragma once
// What the graph window plots of a result table: one line per column, from the last
// (the total) down to field 3, over the data rows of the table's first block.
#include <cstdint>
#include <string>
#include <vector>

struct TGraphSeries {
    std::string Title;
    std::uint32_t Color = 0;  // RGB value, red in the lowest byte
    std::vector<std::string> Labels;  // date text of each point
    std::vector<long double> Values;
};

// Builds the series from the table file's lines. Fewer than four heading fields raise
// EWynError "%s はGraph 作成に使用できないデータです" with the path; a value that is
// not a number raises the conversion error; a data line shorter than the heading
// raises EWynError naming the line.
std::vector<TGraphSeries> BuildGraphSeries(const std::vector<std::string>& lines, const std::string& path);
