#pragma once
// The dispersal law of the spores, in one place. A population holding g spores sends
// to a leaf d leaf positions away, whose remaining area is A,
//     A x (c g / B^d)^e = A x Source(g) x Distance(d),
// c the period's release ratio, e its dispersal factor (both from the period's
// weather, TDayWeather), B the vertical diffusion coefficient of the cultivation conditions. Spores
// released on another hill follow the same law with g the released amount. The
// factorised form lets a period compute one power per sending population and one per
// distance, however many leaves receive.
#include <array>

#include "OrCoefficients.h"

// The top leaf of a hill (its youngest active leaf) keeps this share of the spores it
// holds after each sender of its own hill.
inline constexpr long double TopLeafRetention = 0.65L;

class TDispersalKernel {
public:
    // Distances 0 .. MaxDistance (the leaves of a hill).
    static constexpr int MaxDistance = LeafPositions;

    TDispersalKernel() = default;
    TDispersalKernel(long double releaseRatio, long double dispersalFactor,
                     long double verticalDiffusion);

    long double ReleaseRatio() const { return c_; }
    long double DispersalFactor() const { return e_; }

    // (c g)^e; 0 when nothing is there to send (g <= 0, also NaN).
    long double Source(long double g) const;
    // B^(-d e): 1 at the distance 0.
    long double Distance(int d) const { return distance_[static_cast<std::size_t>(d)]; }
    // What a sender of Source factor f brings to a leaf of remaining area A at d.
    long double Amount(long double area, long double f, int d) const {
        return f == 0 ? 0.0L : area * (f * Distance(d));
    }

private:
    long double c_ = 0;
    long double e_ = 0;
    std::array<long double, MaxDistance + 1> distance_{};
};
