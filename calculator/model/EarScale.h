#pragma once
// Scale and coordinates of the damage graph.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EarDamage.h"

struct TGraphScale {
    long double YMax = 0;  // top of the vertical scale, percent
    int YStep = 10;        // 10, 20, 50 or 100
    int Steps = 0;         // N = Trunc(YMax) div YStep
};

// 66.2 -> 100/10, 90 -> 100, 100 -> 110, 250 -> 260/20, 5000 -> 5100/100.
TGraphScale CalcScale(const std::vector<TBlastCount>& points);
// The same over two curves (the largest rate of both), so that an overlaid curve
// stays inside the frame.
TGraphScale CalcScale(const std::vector<TBlastCount>& points,
                      const std::vector<TBlastCount>& other);

struct TGraphRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Coordinates in a paint area of w x h pixels.
TGraphRect PlotFrame(int w, int h);                     // 100, 25, w-10, h-40
int ScaleLineY(const TGraphScale& s, int h, int i);     // (h-65)(N-i) div N + 25
int PointX(int w, int j, int n);                        // (w-110)(2j+1) div 2n + 100
int RateY(const TGraphScale& s, int h, long double v);  // Trunc((h-65)(YMax-v)/YMax) + 25

// Texts: scale label of line i ("0.00" for 0, i * YMax / N with "0.00"); a rate with
// "0.00"; the day label of point j (Day, or with a heading date "y/m/d" for the first
// point and "m/d" of HeadingDate + Day for the others).
std::string ScaleLabel(const TGraphScale& s, int i);
std::string RateLabel(long double rate);
std::string DayLabel(const TBlastCount& point, bool first, double headingDate);

// Everything DrawGraph needs, computed at once.
struct TGraphScaleLine {
    int Y = 0;
    std::string Label;  // right-aligned to x 95, drawn 5 pixels above Y
    bool Grid = false;  // grey grid line across the frame (i = 1 .. N-1)
};
struct TGraphPoint {
    int X = 0;
    int Y = 0;             // y of the rate (the line is drawn at Y - 1)
    std::string RateText;  // centred on X, 10 pixels above Y
    std::string DayText;   // centred on X at h - 40 + 5
    // The rate and day texts and the vertical grid line are drawn (see TGraphMetrics);
    // the curve passes through every point. The texts of a point without labels are
    // empty.
    bool Labelled = true;
};
struct TGraphLayout {
    TGraphRect Frame;
    std::optional<int> EILY;             // red line from x 100 to w-10 when EIL > 0
    std::vector<TGraphScaleLine> Lines;  // i = 0 .. N (empty when there are no points)
    std::vector<TGraphPoint> Points;
    int DayCaptionY = 0;  // "日": y of scale line 0 + 5
    // The overlaid curve, as the points of its line (already 1 pixel raised like the
    // curve's); may reach outside the frame, which the painter clips to.
    std::vector<std::pair<int, int>> Other;
};
TGraphLayout LayoutGraph(const std::vector<TBlastCount>& points, const TGraphScale& s,
                         long double eil, double headingDate, int w, int h);

// The sizes of the texts in the painter's font. With them the labels thin out so that
// no two overlap: only every k-th scale line is kept, with its label and grid line
// (Lines holds those only), and every k-th point keeps its texts and vertical grid
// line, k the first of 1, 2, 5, 10, 20, 50, ... that leaves room (labels that fit at
// once are all drawn). Only the labels kept are formatted, so a scale of millions of
// steps costs no more than one of ten.
struct TGraphMetrics {
    int TextHeight = 0;                                // 0: nothing thinned
    std::function<int(const std::string&)> TextWidth;  // empty: points not thinned
};
// The layout with thinned labels, and the other curve (may be empty) placed by its days
// on the day axis of the points (the points are evenly spaced in days).
TGraphLayout LayoutGraph(const std::vector<TBlastCount>& points, const TGraphScale& s,
                         long double eil, double headingDate, int w, int h,
                         const TGraphMetrics& metrics, const std::vector<TBlastCount>& other);

// The stride of the labels: the first k of 1, 2, 5, 10, 20, 50, ... for which any two
// labels k apart are at least `need` pixels apart at positions pos(0 .. count-1) (in
// order, either direction); 1 for fewer than two positions.
int LabelStride(int count, const std::function<int(int)>& pos, int need);
int LabelStride(const std::vector<int>& pos, int need);
// The stride after k in 1, 2, 5, 10, 20, 50, ...
int NextStride(int k);
