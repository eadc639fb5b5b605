#pragma once
// Scale and coordinates of the damage graph.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EarDamage.h"

struct TGraphScale {
    long double YMax = 0;   // top of the vertical scale, percent
    int YStep = 10;         // 10, 20, 50 or 100
    int Steps = 0;          // N = Trunc(YMax) div YStep
};

// 66.2 -> 100/10, 90 -> 100, 100 -> 110, 250 -> 260/20, 5000 -> 5100/100.
TGraphScale CalcScale(const std::vector<TBlastCount>& points);

struct TGraphRect { int Left = 0, Top = 0, Right = 0, Bottom = 0; };

// Coordinates in a paint area of w x h pixels.
TGraphRect PlotFrame(int w, int h);                                  // 100, 25, w-10, h-40
int ScaleLineY(const TGraphScale& s, int h, int i);                  // (h-65)(N-i) div N + 25
int PointX(int w, int j, int n);                                     // (w-110)(2j+1) div 2n + 100
int RateY(const TGraphScale& s, int h, long double v);               // Trunc((h-65)(YMax-v)/YMax) + 25

// Texts: scale label of line i ("0.00" for 0, i * YMax / N with "0.00"); a rate with
// "0.00"; the day label of point j (Day, or with a heading date "y/m/d" for the first
// point and "m/d" of HeadingDate + Day for the others).
std::string ScaleLabel(const TGraphScale& s, int i);
std::string RateLabel(long double rate);
std::string DayLabel(const TBlastCount& point, bool first, double headingDate);

// Everything DrawGraph needs, computed at once.
struct TGraphScaleLine {
    int Y = 0;
    std::string Label;       // right-aligned to x 95, drawn 5 pixels above Y
    bool Grid = false;       // grey grid line across the frame (i = 1 .. N-1)
};
struct TGraphPoint {
    int X = 0;
    int Y = 0;               // y of the rate (the line is drawn at Y - 1)
    std::string RateText;    // centred on X, 10 pixels above Y
    std::string DayText;     // centred on X at h - 40 + 5
};
struct TGraphLayout {
    TGraphRect Frame;
    std::optional<int> EILY;               // red line from x 100 to w-10 when EIL > 0
    std::vector<TGraphScaleLine> Lines;    // i = 0 .. N (empty when there are no points)
    std::vector<TGraphPoint> Points;
    int DayCaptionY = 0;                   // "日": y of scale line 0 + 5
};
TGraphLayout LayoutGraph(const std::vector<TBlastCount>& points, const TGraphScale& s,
                         long double eil, double headingDate, int w, int h);
