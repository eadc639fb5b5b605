#pragma once
// The estimators of sensitivity and uncertainty studies on a design (OrStudyDesign.h)
// and its outputs, one output value per design row. Missing outputs are NaN: a group
// of rows (a trajectory, a Sobol group) with one is left out, and so is an LHS row.
// The confidence intervals come from the bootstrap over the groups (percentiles of the
// resampled estimates), reproducible from the seed.
#include <cstdint>
#include <vector>

#include "OrStudyDesign.h"

struct TBootstrap {
    int Resamples = 1000;
    double Confidence = 0.95;
    std::uint32_t Seed = 1;
};

// Morris: elementary effects of each input, (y' - y) / (x'_i - x_i) with x on the unit
// cube of the bounds, so that a linear output c_i x_i gives c_i (high - low). Mu the mean
// effect, MuStar the mean of its absolute value (Campolongo), Sigma its standard
// deviation (n - 1), MuStarLow/High the bootstrap interval of MuStar.
struct TMorrisIndex {
    double Mu = 0, MuStar = 0, Sigma = 0, MuStarLow = 0, MuStarHigh = 0;
    int Effects = 0;
};
// `unit`: the design on the unit cube, rows in trajectories of k + 1.
std::vector<TMorrisIndex> MorrisIndices(const TDesignMatrix& unit, const std::vector<double>& y,
                                        const TBootstrap& bootstrap = {});

// Sobol: first-order index S1 (Saltelli et al. 2010) and total index ST (Jansen 1999)
// of each input from the groups A, AB^1..AB^k, B, with the variance of the outputs of A
// and B together, and their bootstrap intervals.
struct TSobolIndex {
    double S1 = 0, S1Low = 0, S1High = 0, ST = 0, STLow = 0, STHigh = 0;
};
struct TSobolResult {
    std::vector<TSobolIndex> Indices;
    int Groups = 0;  // groups used
    double Variance = 0;
};
TSobolResult SobolIndices(int k, const std::vector<double>& y, const TBootstrap& bootstrap = {});

// Uncertainty (LHS, or any design): mean, standard deviation (n - 1), the quantiles of
// QuantileLevels (R's type 7), and Spearman's rank correlation of the output with each
// input (ties at their mean rank; NaN for an input or output without spread).
inline constexpr double QuantileLevels[] = {0.05, 0.25, 0.5, 0.75, 0.95};
struct TUncertainty {
    int Runs = 0;
    double Mean = 0, Sd = 0;
    std::vector<double> Quantiles;
    std::vector<double> RankCorrelations;
};
TUncertainty UncertaintyOf(const TDesignMatrix& design, const std::vector<double>& y);

// The quantile of level p (R's type 7) of values (sorted here); NaN for none.
double Quantile(std::vector<double> values, double p);
// Spearman's rank correlation; NaN when one of the two has no spread.
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y);
