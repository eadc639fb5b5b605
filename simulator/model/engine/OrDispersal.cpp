#include "OrDispersal.h"

#include <cmath>

TDispersalKernel::TDispersalKernel(long double releaseRatio, long double dispersalFactor,
                                   long double verticalDiffusion)
    : c_(releaseRatio), e_(dispersalFactor) {
    // exp2/log2 are the processor's own operations, far quicker than a general power
    // and as exact in the long double format.
    distance_[0] = 1;
    for (int d = 1; d <= MaxDistance; ++d)
        distance_[static_cast<std::size_t>(d)] =
            std::exp2(-e_ * std::log2(std::pow(verticalDiffusion, d)));
}

long double TDispersalKernel::Source(long double g) const {
    if (!(g > 0)) return 0;
    return std::exp2(e_ * std::log2(c_ * g));
}
