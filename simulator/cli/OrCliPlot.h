#pragma once
// The charts of the batch command ("summary --plot" and the other commands that draw):
// drawn by the chart helper kevranot-plot, which lies beside kevranot-cli when the
// windows were built (KEV_GUI=ON). The batch command starts it only when a chart is
// asked for, so that it links no window library and starts quickly.
#include <string>

#include "OrChartSpec.h"

struct TCliEnvironment;

// The file name of the helper.
inline constexpr const char* ChartHelperName = "kevranot-plot";

// The helper beside the executable folder (with its trailing separator), or "" when
// it is not there (a batch command built without the windows).
std::string FindChartHelper(const std::string& executableDir);

// Raises EWynError, before anything is read or written, when the environment has no
// helper: the message says how to get one.
void CheckCanDrawCharts(const TCliEnvironment& env);

// Draws the chart into `path` (".png" or ".svg", case-insensitive) with the helper of
// the environment; the file is replaced through a temporary one. Raises EWynError with
// the helper's message when the picture cannot be made or written.
void DrawChart(const TCliEnvironment& env, const TChartSpec& chart, const std::string& path);

// True when the file name ends in ".png" or ".svg" (case-insensitive).
bool IsChartFileName(const std::string& path);
