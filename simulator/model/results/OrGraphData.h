#pragma once
// What the graph window plots of a result table: one line per column, from the last
// (the total) down to field 3, over the data rows of the table's first block.
#include <cstdint>
#include <string>
#include <vector>

struct TGraphSeries {
    std::string Title;
    std::uint32_t Color = 0;          // RGB value, red in the lowest byte
    std::vector<std::string> Labels;  // date text of each point
    std::vector<long double> Values;
};

// Builds the series from the table file's lines. Fewer than four heading fields raise
// EWynError "%s はGraph 作成に使用できないデータです" with the path; a value that is
// not a number raises the conversion error; a data line shorter than the heading
// raises EWynError naming the line.
std::vector<TGraphSeries> BuildGraphSeries(const std::vector<std::string>& lines,
                                           const std::string& path);

// The date axis of the graph: "mm/dd" of a date text "yyyy/mm/dd" (a text that is not
// such a date is shown as it is).
std::string GraphDateLabel(const std::string& dateText);

// Every how many days a date label stands so that the labels of `points` days, each
// `labelWidth` wide with its gap, fit into `axisWidth`: the smallest of 1, 2, 3, 5,
// 10, 15, 20, 30, 60, 90, 120, 180 and 365 that fits (365 when none does).
int GraphLabelStep(int points, double axisWidth, double labelWidth);

// Title of the value axis: the table's name with the unit of its values, for example
// "病斑数5mm累計 (個)"; a name the program does not know stays alone.
std::string GraphValueTitle(const std::string& tableName);

// Spacing of the value axis's ticks: the smallest of 1, 2, 2.5 and 5 times a power of
// ten that divides `span` into at most `intervals` parts (1 for an empty span).
double GraphTickStep(double span, int intervals);

// Decimals the tick labels need at that spacing (0 for 50, 1 for 2.5 or 0.2, ...).
int GraphTickDecimals(double step);

// Title of the date axis.
inline constexpr const char* GraphDateTitle = "月日 (月/日)";
