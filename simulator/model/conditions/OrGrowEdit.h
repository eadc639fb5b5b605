#pragma once
// The growth-conditions editor's fields as texts: how a data set is shown in them,
// how they are turned back into a data set to save (every check made before the data
// set is changed), and whether they show other values than before.
#include <array>
#include <cstdint>
#include <string>

#include "OrGrowPa.h"

struct TGrowForm {
    std::string Title;
    std::string StartLeafAge;                                   // "計算開始時の葉令"
    std::string LeafCount;                                      // "あと何枚葉が出るか"
    std::array<std::string, TGrowParams::MaxLeaves> Intervals;  // "出葉間隔"
    std::array<std::string, TGrowParams::MaxLeaves> Areas;      // "一枚当たり葉面積"
    std::array<std::string, TGrowParams::CoefficientCount> Coefficients;  // "イネの生育制御係数"

    // The fields of a loaded data set: leaf age, intervals and areas with one decimal,
    // the leaf count and the coefficients as integers.
    static TGrowForm Of(const TGrowParams& params);

    // The data set to save: `base` with the fields' values (the intervals and areas of
    // the first LeafCount leaves; the others are kept). The first field that is not a
    // number, lies outside its range or fails the data set's own check raises its
    // message; `base` is never changed.
    TGrowParams Apply(const TGrowParams& base) const;

    // The values of single fields, checked as Apply checks them (the editor checks a
    // field with them when it is left): the leaf age, the interval and the area of a
    // leaf (from 0) in the ranges the run takes, a coefficient a whole 0 to 65535.
    static long double StartLeafAgeOf(const std::string& text);
    static long double IntervalOf(int leaf, const std::string& text);
    static long double AreaOf(int leaf, const std::string& text);
    static std::uint16_t CoefficientOf(int index, const std::string& text);

    // True when a field shows another value than the same field of `other`.
    bool Differs(const TGrowForm& other) const;
};
