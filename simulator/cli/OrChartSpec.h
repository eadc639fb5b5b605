#pragma once
// A chart as the batch command asks the chart helper kevranot-plot for it: series drawn
// as a line chart (lines or points) or a bar chart, with intervals, titles and axes, or
// a page of several such charts under one title, written to a PNG or SVG file.
// The batch command itself draws nothing (it links no window library); it hands the
// chart to the helper as a JSON text (ChartToJson), which the helper reads back
// (ChartFromJson). The README's "Charts" section describes the text.
#include <optional>
#include <string>
#include <vector>

enum class TChartType { Line, Bar };
// How the x values of a line chart read: plain numbers, or date values (days since
// 1899-12-30) shown as dates. A bar chart's x axis is its categories.
enum class TChartScale { Number, Date };

struct TChartSeries {
    std::string Name;       // legend text
    std::vector<double> X;  // line chart: the x values (as many as Y)
    std::vector<double> Y;  // line chart: the values; bar chart: one per category
    // Line chart: drawn as points, not joined. Points without a Label are black circles
    // (observations); with one they are drawn in the series' colour, the Label beside
    // each point.
    bool Points = false;
    std::string Label;
    // Intervals drawn as black segments: of y at each value (bars and lines), of x at
    // each point (lines). Each pair empty or as many as Y.
    std::vector<double> YLow, YHigh;
    std::vector<double> XLow, XHigh;
};

struct TChartSpec {
    TChartType Type = TChartType::Line;
    std::string Title;
    std::string XTitle;
    std::string YTitle;
    TChartScale XScale = TChartScale::Number;
    std::vector<std::string> Categories;  // bar chart
    std::optional<double> YMin, YMax;     // the y range (by default from 0 to the data)
    std::optional<double> XMin, XMax;     // line chart of numbers: the x range
    int Width = 0;                        // pixels; 0: 1500
    int Height = 0;  // pixels; 0: 700, more with many series (a legend line each)
    std::vector<TChartSeries> Series;
    // A page: these charts under the Title, two in a row (Series, axes and type unused).
    // Default size 1100 (one chart) or 1600 wide, 60 + 560 per row high.
    std::vector<TChartSpec> Panels;
};

// The picture's size when Width or Height is 0.
int ChartWidth(const TChartSpec& chartSpec);
int ChartHeight(const TChartSpec& chartSpec);

// The chart as the helper's JSON text (UTF-8). Values that are not finite numbers
// raise EWynError (JSON cannot hold them).
std::string ChartToJson(const TChartSpec& chartSpec);
// Reads the JSON text; `source` names it in the messages. Raises EWynError naming the
// item that is missing, of the wrong kind or out of range.
TChartSpec ChartFromJson(const std::string& text, const std::string& source);
