#pragma once
// The epidemic model's fixed sizes and coefficients, one table per process, each value
// with its unit. The steps of the engine read them from here; what the condition data
// sets give (diffusion coefficients, distribution rates, susceptibilities, ...) is not
// here but in those sets.
#include "OrGrowPa.h"
#include "OrWeath.h"

// The periods of a simulated day: eight of three hours each, the first from 12 h.
inline constexpr int PeriodCount = WeatherPeriodCount;
inline constexpr int LastPeriod = PeriodCount - 1;
// The leaf positions of a hill (leaves 0..14).
inline constexpr int LeafPositions = TGrowParams::MaxLeaves;
static_assert(PeriodCount == 8 && LeafPositions == 15);

inline constexpr bool IsPeriod(int period) { return period >= 0 && period <= LastPeriod; }

// Lesion growth, once a day at the day's mean temperature T (degrees C).
namespace LesionGrowth {
inline constexpr long double InitialLength = 0.1L;  // mm, of a lesion on its first day
// A lesion up to SmallLength grows SmallNumerator / (SmallDivisorBase - SmallDivisorSlope T)
// mm a day (nothing when the divisor is 0 or less).
inline constexpr long double SmallLength = 1;            // mm
inline constexpr long double SmallNumerator = 1.1L;      // mm
inline constexpr long double SmallDivisorBase = 19;      // (1)
inline constexpr long double SmallDivisorSlope = 0.54L;  // per degree C
// A larger lesion grows LargeStep mm a day, reduced by the temperature factor
// 1 - LargeCurvature (T' - Optimum)^2 (T' above Optimum: Optimum + Excess (T - Optimum)),
// up to MaxLength.
inline constexpr long double LargeStep = 2;              // mm per day
inline constexpr long double MaxLength = 25;             // mm
inline constexpr long double Optimum = 26;               // degrees C
inline constexpr long double Excess = 1.5L;              // (1)
inline constexpr long double LargeCurvature = 0.00694L;  // per (degree C)^2
// Cohorts born this many days or more before a day of five-day sunshine of SunnyHours
// hours or more become lesions of type 1 (they produce MarkedShare of the spores).
inline constexpr int MarkedAge = 7;            // days
inline constexpr long double SunnyHours = 30;  // hours over five days
}  // namespace LesionGrowth

// The lesion area a lesion of length l counts for: l x width(l).
namespace DiseasedArea {
inline constexpr long double TinyLength = 1;    // mm: below, width TinyWidth
inline constexpr long double SmallLength = 5;   // mm: below, width SmallWidth
inline constexpr long double MidLength = 10;    // mm: below, width MidWidth; above LargeWidth
inline constexpr long double TinyWidth = 0.1L;  // mm
inline constexpr long double SmallWidth = 2;    // mm
inline constexpr long double MidWidth = 3;      // mm
inline constexpr long double LargeWidth = 4;    // mm
// The lesions counted as over 1 and 5 mm.
inline constexpr long double CountedLength1 = 1;  // mm
inline constexpr long double CountedLength5 = 5;  // mm
// Induced resistance: InducedArea (the rice-hill set's share) x AreaScale per lesion.
inline constexpr long double InducedAreaScale = 10000;  // mm2
// The leaf's share of diseased area is capped at MaxRatio; the dates of 70, 80 and 100 %
// are kept.
inline constexpr long double MaxRatio = 1.2L;       // (1)
inline constexpr long double Ratio70 = 0.7L;        // (1)
inline constexpr long double Ratio80 = 0.8L;        // (1)
inline constexpr long double Ratio100 = 1.0L;       // (1)
inline constexpr long double SquareMmPerCm2 = 100;  // mm2 per cm2
}  // namespace DiseasedArea

// Spore production of a lesion in the night periods.
namespace Sporulation {
inline constexpr int FirstPeriod = 3;  // 21 h
inline constexpr int LastPeriod = 6;   // 6 h
// Share of the night's production in the periods 4 and 5 (0 h to 6 h) and the others.
inline constexpr long double PeakShare = 0.35L;   // (1)
inline constexpr long double OtherShare = 0.15L;  // (1)
// A day whose wetness code sum is below WetCodes produces DryFactor of a wet day.
inline constexpr long double WetCodes = 1;        // wetness codes
inline constexpr long double DryFactor = 0.001L;  // (1)
// Spores per lesion of length l: Peak - Curvature x (log10(Scale l + Offset) - Centre)^2,
// at least Floor.
inline constexpr long double Peak = 7000;         // spores per lesion and night
inline constexpr long double Curvature = 26000;   // spores per lesion and night
inline constexpr long double LengthScale = 4;     // per mm
inline constexpr long double LengthOffset = 6;    // (1)
inline constexpr long double Centre = 1.5L;       // (1)
inline constexpr long double Floor = 10;          // spores per lesion and night
inline constexpr long double MarkedShare = 0.5L;  // (1), lesions of type 1
// Once the leaf is more than CrowdedRatio diseased, the production halves with every
// day since then, for at most MaxCrowdingDays days.
inline constexpr long double CrowdedRatio = DiseasedArea::Ratio80;  // (1)
inline constexpr int MaxCrowdingDays = 15;                          // days
}  // namespace Sporulation

// The spores of a dry period on the leaf.
namespace Drying {
// After a dry run of RunN periods the dry spores are multiplied by FactorN (cumulative).
inline constexpr int Run1 = 2;                  // periods
inline constexpr int Run2 = 4;                  // periods
inline constexpr int Run3 = 8;                  // periods
inline constexpr long double Factor1 = 0.1L;    // (1)
inline constexpr long double Factor2 = 0.01L;   // (1)
inline constexpr long double Factor3 = 0.001L;  // (1)
}  // namespace Drying

// The aging of the leaves from the sunshine of the days before (normal curves of the
// sunshine means, 6/7 hour wide): from FirstDays on, dull days (mean about Dull)
// delay the aging by up to MaxDelay days, bright ones (about Bright, the mean above
// Sunny) advance it; below Sunny the aging factor is DullFactor + SunFactor x the
// share of the sunshine.
namespace Aging {
inline constexpr int FirstDays = 9;              // days of the run
inline constexpr long double MaxDelay = 5;       // days
inline constexpr long double Dull = 3;           // hours of sunshine a day
inline constexpr long double Sunny = 6;          // hours of sunshine a day
inline constexpr long double Bright = 9;         // hours of sunshine a day
inline constexpr long double DullFactor = 0.8L;  // (1)
inline constexpr long double SunFactor = 0.2L;   // (1), 1 - DullFactor
}  // namespace Aging

// The temperature index of the infection model, from the mean temperatures of the days
// 9 to 5 before (about CoolBefore) and since (about WarmAfter, from FirstDays on):
// Base falling by Fall, or rising by Rise, at least Min.
namespace TemperatureIndex {
inline constexpr int FirstDays = 5;            // days of the run
inline constexpr long double CoolBefore = 19;  // degrees C
inline constexpr long double WarmAfter = 22;   // degrees C
inline constexpr long double Base = 0.7L;      // (1)
inline constexpr long double Fall = 0.7L;      // (1)
inline constexpr long double Rise = 0.6L;      // (1)
inline constexpr long double Min = 0.01L;      // (1)
}  // namespace TemperatureIndex

// A leaf's susceptibility index of its lesions: the normal curve of its diseased share
// around LesionCentre, LesionSpread wide.
namespace Susceptibility {
inline constexpr long double LesionCentre = 0.65L;    // (1)
inline constexpr long double LesionSpread = 0.0428L;  // (1)
}  // namespace Susceptibility

// The share of a population's pool released in a period: the weather's wind and
// wetness factors, NightShare more in the night periods, and Floor.
namespace SporeRelease {
inline constexpr int FirstNightPeriod = 3;       // 21 h
inline constexpr int LastNightPeriod = 5;        // 3 h
inline constexpr long double NightShare = 0.3L;  // (1)
inline constexpr long double Floor = 0.001L;     // (1)
}  // namespace SporeRelease

// Rain washes off the spores of a rainy period (wetness 3) down to
// Scale x^Exponent, x the rain of the period (intensity x PeriodHours) in mm, at least
// MinRain.
namespace RainWash {
inline constexpr long double PeriodHours = 3;    // hours
inline constexpr long double MinRain = 2;        // mm
inline constexpr long double Scale = 1.658L;     // (1)
inline constexpr long double Exponent = -0.73L;  // (1)
}  // namespace RainWash

// Penetration of the wet spores.
namespace Penetration {
// Hours of wetness the spores need at the run's mean temperature tm:
// NeedCurvature (tm - NeedOptimum)^2 + NeedMinimum, spread by NeedSpread.
inline constexpr long double NeedCurvature = 0.054L;  // hours per (degree C)^2
inline constexpr long double NeedOptimum = 24.2L;     // degrees C
inline constexpr long double NeedMinimum = 12.4L;     // hours
inline constexpr long double NeedSpread = 2.85L;      // hours
inline constexpr long double PeriodHours = 3;         // hours per period
// The maximum penetration coefficient: Scale (Base - Curvature (tm - Optimum)^2), in 0..1.
inline constexpr long double MaxCoefScale = 0.0592L;     // (1)
inline constexpr long double MaxCoefBase = 16.9L;        // (1)
inline constexpr long double MaxCoefCurvature = 0.139L;  // per (degree C)^2
inline constexpr long double MaxCoefOptimum = 23.8L;     // degrees C
// A wet run whose mean wetness code is below HeavyCodes varies by LightVariation.
inline constexpr long double HeavyCodes = 2;         // wetness codes
inline constexpr long double LightVariation = 0.1L;  // (1)
// The penetrating spores: the product of the indices x Yield.
inline constexpr long double Yield = 0.1L;  // lesions per spore
}  // namespace Penetration

// The new lesions of a day on a leaf of area A (cm2) with the diseased share r: the
// penetrated spores e while 10 e / (A (1 - r)) stays below Crowded, else
// A (1 - r) min(Scale q^Exponent, Max) / 10.
namespace Establishment {
inline constexpr long double MaxRatio = 0.9999L;  // (1), the share r at most
inline constexpr long double DensityScale = 10;   // lesions per cm2 to density (1)
inline constexpr long double Crowded = 1.2L;      // (1)
inline constexpr long double Scale = 1.04L;       // (1)
inline constexpr long double Exponent = 0.65L;    // (1)
inline constexpr long double Max = 500;           // (1)
}  // namespace Establishment
