#pragma once
// The plots of the batch command, drawn with the chart library into a PNG or SVG file
// without a display: "summary --plot", the 5 mm cumulative curve of every run, one
// colour per run; "study analyse --plot", the indices of one output; the pictures of
// several charts of "calibrate" and "optimize". Only the batch command built together
// with the windows (KEV_GUI=ON) links the drawing.
#include <string>
#include <vector>

struct TPlotCurve {
    std::string Label;          // legend text
    std::vector<double> Dates;  // date values (days since 1899-12-30)
    std::vector<double> Values;
    bool Points = false;  // drawn as points (observations), not as a line
};

// One chart of a picture of several: its title, the label of its value axis, its curves.
struct TPlotPanel {
    std::string Title;
    std::string ValueLabel;
    std::vector<TPlotCurve> Curves;
};

// Draws the curves into `path` (".png" or ".svg", case-insensitive), replacing the
// file through a temporary one. Raises EWynError when the picture cannot be made or
// written.
void DrawSummaryPlot(const std::vector<TPlotCurve>& curves, const std::string& title,
                     const std::string& path);

// Draws the charts side by side, two in a row, under the title, into `path` as
// DrawSummaryPlot does.
void DrawPanelPlot(const std::vector<TPlotPanel>& panels, const std::string& title,
                   const std::string& path);
struct TStudyPlotData;

// Sobol: bars of S1 and ST per key with their 95 % intervals; Morris: mu* against sigma,
// one labelled point per key with the interval of mu*; LHS: bars of the rank
// correlations. Raises EWynError as DrawSummaryPlot.
void DrawStudyPlot(const TStudyPlotData& data, const std::string& path);
