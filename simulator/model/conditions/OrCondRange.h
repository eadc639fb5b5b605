#pragma once
// The ranges of the values a run computes with: what a real field can have, generous
// enough for every data set the editors write and real files hold, tight enough that
// no product of them in the epidemic model overflows (no INF or NaN in the results).
// A value outside its range is refused before the run deletes anything, with a message
// naming the data set, the item, the value and the range. The editors check what is
// typed against the same table (OrEditField), and so does `vary` (OrVary).
#include <string>

#include "WynError.h"

class TEnvParams;
class TGrowParams;
class TStumpParams;
class TWeather;

// A value no field can have (raised by the checks below and by the loaders that bound
// a value where they read it).
class EValueRange : public EWynError {
public:
    explicit EValueRange(const std::string& message) : EWynError(message) {}
};

struct TValueRange {
    long double Min;
    long double Max;
};

namespace orrange {
// Growth conditions.
inline constexpr TValueRange StartLeafAge{0, 100};  // leaf age
inline constexpr TValueRange LeafCount{0, 15};      // leaves (the run needs 1 or more)
inline constexpr TValueRange LeafInterval{0, 366};  // days (rounding to 1 or more)
inline constexpr TValueRange LeafArea{0, 10000};    // cm2 of one leaf
// Cultivation conditions.
inline constexpr TValueRange Fertilizer{0, 100};
inline constexpr TValueRange VerticalDiffusion{0.1, 1000};
inline constexpr TValueRange HorizontalDiffusion{0.1, 100000};
inline constexpr TValueRange LeafFactor{0, 100};        // susceptibility, field resistance
inline constexpr TValueRange MaxControl{0, 100};        // percent
inline constexpr TValueRange InfectableDays{1, 65535};  // days
// Rice-hill information.
inline constexpr TValueRange AreaRatio{0, 100};     // percent
inline constexpr TValueRange Lesions{0, 1000000};   // initial lesions of a hill
inline constexpr TValueRange Distribution{0, 100};  // distribution rates
inline constexpr TValueRange InducedArea{0, 100};
inline constexpr TValueRange InducedLength{0, 1000};  // mm
inline constexpr TValueRange Stabilizing{0, 1};
inline constexpr TValueRange Mutation{0, 100};     // power of ten (whole)
inline constexpr TValueRange InducedDays{0, 100};  // days (whole)
inline constexpr TValueRange InfectionLeaf{1, 255};
// Weather of the simulated days.
inline constexpr TValueRange Temperature{-50, 60};    // degrees C
inline constexpr TValueRange Precipitation{0, 2000};  // mm a day
inline constexpr TValueRange Sunshine{0, 24};         // hours a day
}  // namespace orrange

// "0 から 100"
std::string RangeText(TValueRange range);
// True when the value lies in the range, both compared as the files write them (in
// decimal, fifteen significant digits): a value at a bound is inside, however it was
// read. A NaN lies in no range.
bool InRange(long double value, TValueRange range);
// Raises EValueRange "<where> の<item> <value> は範囲外です（<range>）" when the value
// lies outside the range (a NaN included).
void CheckRange(const std::string& where, const std::string& item, long double value,
                TValueRange range);

// The values of each data set the run reads: of the growth conditions the start leaf
// age and the intervals and areas of the leaves that grow; of the cultivation
// conditions the fertilizer level, the diffusion coefficients, the susceptibility or
// field resistance (the one chosen) of the positions of those leaves and the maximum
// control value of the sprays in effect; of the rice-hill information the area ratio of
// every line and the per-line values of every race.
void CheckGrowRanges(const TGrowParams& grow);
void CheckEnvRanges(const TEnvParams& env, int leafCount);
void CheckStumpRanges(const TStumpParams& stump);
// The temperatures, precipitation and sunshine of the simulated days the set holds,
// and the sunshine of the days before the start that the five-day sunshine sum of the
// first days reads; a missing mark (999) there is refused as inside the run.
void CheckWeatherRanges(const TWeather& weather, double startDate, int days);
