#pragma once
// The drawing of kevranot-plot: a chart (OrChartSpec.h) drawn with Qt Charts on the
// offscreen platform, written as PNG or SVG. A QApplication must exist.
#include <string>

#include "OrChartSpec.h"

// Draws the chart into `path` (".png" or ".svg", case-insensitive), replacing the file
// through a temporary one. Raises EWynError when the picture cannot be made or written.
void DrawChartFile(const TChartSpec& chart, const std::string& path);
