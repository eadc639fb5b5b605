#pragma once
// The cultivation-conditions editor's fields as texts: how a data set is shown in
// them, how they are turned back into a data set to save (every check made before the
// data set is changed), and whether they show other values than before.
#include <array>
#include <cstdint>
#include <string>

#include "OrEnvPa.h"

struct TEnvForm {
    std::string Title;
    std::string LeafCount;       // "あと何枚葉が出るか"
    std::string Fertilizer;      // "施肥水準(小数第一位)"
    std::string InfectableDays;  // "葉身の感染可能日数"
    std::string Vertical;        // "垂直拡散係数"
    std::string Horizontal;      // "水平拡散係数"
    int UseFieldResistance = 0;  // radio group: 0 susceptibility, 1 field resistance
    std::string SprayCount;      // "農薬散布回数(5回まで)"
    std::array<std::string, TEnvParams::MaxLeaves> Susceptibility;
    std::array<std::string, TEnvParams::MaxLeaves> FieldResistance;
    std::array<std::string, TEnvParams::MaxSprays> SprayDates;  // "mm/dd", empty when unset
    std::array<std::string, TEnvParams::MaxSprays> HalfLives;
    std::array<std::string, TEnvParams::MaxSprays> MaxControlValues;

    // The fields of a loaded data set: fertilizer and diffusion coefficients with one
    // decimal, the per-leaf values with three, counts and days as integers, spray dates
    // as "mm/dd".
    static TEnvForm Of(const TEnvParams& params);

    // The data set to save: a copy of `base` with the fields' values (dates typed as
    // "mm/dd" in `year`; the initial-adhesion dates are kept). The first field that is
    // not a number, lies outside its range or fails the data set's own check raises its
    // message; `base` is never changed.
    TEnvParams Apply(const TEnvParams& base, int year) const;

    // The values of single fields the run takes, checked as Apply checks them (the
    // editor checks a field with them when it is left): the fertilizer level, the
    // infectable days, the two diffusion coefficients, the susceptibility or field
    // resistance of a leaf (from 0) and the maximum control value of a spray (from 0).
    static long double FertilizerOf(const std::string& text);
    static std::uint16_t InfectableDaysOf(const std::string& text);
    static long double VerticalOf(const std::string& text);
    static long double HorizontalOf(const std::string& text);
    static long double LeafFactorOf(bool fieldResistance, int leaf, const std::string& text);
    static std::int32_t MaxControlOf(int spray, const std::string& text);

    // True when a field shows another value than the same field of `other`.
    bool Differs(const TEnvForm& other) const;
};
