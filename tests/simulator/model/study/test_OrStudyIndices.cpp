// The estimators on functions whose indices are known: Ishigami (a = 7, b = 0.1) for
// Sobol's first and total indices, linear functions for Morris' effects, and hand
// worked quantiles and rank correlations.
#include "OrStudyDesign.h"
#include "OrStudyIndices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

double Ishigami(const std::vector<double>& x) {
    const double a = 7, b = 0.1;
    return std::sin(x[0]) + a * std::sin(x[1]) * std::sin(x[1]) +
           b * std::pow(x[2], 4) * std::sin(x[0]);
}

std::vector<double> Evaluate(const TDesignMatrix& design, double (*f)(const std::vector<double>&)) {
    std::vector<double> y;
    for (const auto& row : design) y.push_back(f(row));
    return y;
}

}  // namespace

// The analytic indices of Ishigami lie inside the estimates' 95 % intervals, which are
// narrow; the estimates are within 0.03 of them.
TEST(SobolIndices, Ishigami) {
    // S1 = V_i / V with V = a^2/8 + b pi^4/5 + b^2 pi^8/18 + 1/2 (Ishigami and Homma).
    const double a = 7, b = 0.1;
    const double v1 = 0.5 * std::pow(1 + b * std::pow(Pi, 4) / 5, 2);
    const double v2 = a * a / 8;
    const double v13 = b * b * std::pow(Pi, 8) * (1.0 / 18 - 1.0 / 50);
    const double v = v1 + v2 + v13;
    const double s1[] = {v1 / v, v2 / v, 0};
    const double st[] = {(v1 + v13) / v, v2 / v, v13 / v};
    EXPECT_NEAR(s1[0], 0.314, 0.001);
    EXPECT_NEAR(st[2], 0.244, 0.001);

    const TDesignMatrix design =
        ScaleDesign(SaltelliUnitDesign(3, 4096), {-Pi, -Pi, -Pi}, {Pi, Pi, Pi});
    ASSERT_EQ(design.size(), 4096u * 5);
    const TSobolResult r = SobolIndices(3, Evaluate(design, Ishigami));
    EXPECT_EQ(r.Groups, 4096);
    EXPECT_NEAR(r.Variance, v, 0.05 * v);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TSobolIndex& s = r.Indices[static_cast<std::size_t>(i)];
        EXPECT_NEAR(s.S1, s1[i], 0.03);
        EXPECT_NEAR(s.ST, st[i], 0.03);
        EXPECT_LE(s.S1Low, s1[i]);
        EXPECT_GE(s.S1High, s1[i]);
        EXPECT_LE(s.STLow, st[i]);
        EXPECT_GE(s.STHigh, st[i]);
        EXPECT_LT(s.S1High - s.S1Low, 0.1);
        EXPECT_LT(s.STHigh - s.STLow, 0.1);
    }
}

// A group with a missing output is left out, the others still give the indices.
TEST(SobolIndices, GroupsWithMissingOutputsLeftOut) {
    const TDesignMatrix design =
        ScaleDesign(SaltelliUnitDesign(3, 512), {-Pi, -Pi, -Pi}, {Pi, Pi, Pi});
    std::vector<double> y = Evaluate(design, Ishigami);
    const TSobolResult whole = SobolIndices(3, y);
    y[5 * 10 + 2] = std::nan("");
    const TSobolResult holed = SobolIndices(3, y);
    EXPECT_EQ(holed.Groups, 511);
    EXPECT_NE(holed.Indices[1].S1, whole.Indices[1].S1);
    EXPECT_NEAR(holed.Indices[1].S1, whole.Indices[1].S1, 0.02);
}

// y = sum c_i x_i: every effect is c_i (high_i - low_i), so mu = that, mu* its absolute
// value, sigma 0, whatever the trajectories.
TEST(MorrisIndices, LinearFunctionGivesCoefficientsTimesRange) {
    const std::vector<double> c = {2, -3, 0.5, 0};
    const std::vector<double> low = {0, -1, 5, 0}, high = {10, 1, 6, 1};
    for (int levels : {4, 6}) {
        SCOPED_TRACE(levels);
        const TDesignMatrix unit = MorrisUnitDesign(4, 20, levels, 7);
        const TDesignMatrix design = ScaleDesign(unit, low, high);
        std::vector<double> y;
        for (const auto& row : design) {
            double s = 1;
            for (std::size_t i = 0; i < c.size(); ++i) s += c[i] * row[i];
            y.push_back(s);
        }
        const auto m = MorrisIndices(UnitDesign(design, low, high), y);
        ASSERT_EQ(m.size(), 4u);
        for (std::size_t i = 0; i < c.size(); ++i) {
            SCOPED_TRACE(i);
            const double effect = c[i] * (high[i] - low[i]);
            EXPECT_EQ(m[i].Effects, 20);
            EXPECT_NEAR(m[i].Mu, effect, 1e-9);
            EXPECT_NEAR(m[i].MuStar, std::fabs(effect), 1e-9);
            EXPECT_NEAR(m[i].Sigma, 0, 1e-9);
            EXPECT_NEAR(m[i].MuStarLow, std::fabs(effect), 1e-9);
            EXPECT_NEAR(m[i].MuStarHigh, std::fabs(effect), 1e-9);
        }
    }
}

// y = x1 * x2 on [0,1]^2, two levels (delta 1): the effect of x1 is x2 at 0 or 1, so
// over many trajectories mu* is near 1/2 and sigma near that of a fair 0/1 draw.
TEST(MorrisIndices, InteractionShowsInSigma) {
    const TDesignMatrix unit = MorrisUnitDesign(2, 400, 2, 3);
    std::vector<double> y;
    for (const auto& row : unit) y.push_back(row[0] * row[1]);
    const auto m = MorrisIndices(unit, y);
    for (const auto& index : m) {
        EXPECT_NEAR(index.MuStar, 0.5, 0.06);
        EXPECT_NEAR(index.Sigma, 0.5, 0.03);
        EXPECT_LE(index.MuStarLow, index.MuStar);
        EXPECT_GE(index.MuStarHigh, index.MuStar);
        EXPECT_LT(index.MuStarHigh - index.MuStarLow, 0.15);
    }
}

TEST(Uncertainty, QuantilesAndRankCorrelationsByHand) {
    // R: quantile(c(4, 1, 3, 2), c(.25, .5, .95)) = 1.75, 2.5, 3.85
    EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0.25), 1.75);
    EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0.95), 3.85);
    EXPECT_TRUE(std::isnan(Quantile({}, 0.5)));
    // ranks of x with a tie: 1, 2.5, 2.5, 4 against 1..4: 4.5 / sqrt(4.5 * 5)
    EXPECT_NEAR(RankCorrelation({1, 2, 2, 3}, {1, 2, 3, 4}), 4.5 / std::sqrt(22.5), 1e-12);
    EXPECT_DOUBLE_EQ(RankCorrelation({1, 2, 3}, {30, 20, 10}), -1);
    EXPECT_TRUE(std::isnan(RankCorrelation({1, 1, 1}, {1, 2, 3})));

    // A monotone output of the first input, none of the second.
    const TDesignMatrix design = LatinHypercubeUnitDesign(2, 200, 11);
    std::vector<double> y;
    for (const auto& row : design) y.push_back(std::exp(3 * row[0]));
    y[7] = std::nan("");
    const TUncertainty u = UncertaintyOf(design, y);
    EXPECT_EQ(u.Runs, 199);
    EXPECT_DOUBLE_EQ(u.RankCorrelations[0], 1);
    EXPECT_LT(std::fabs(u.RankCorrelations[1]), 0.2);
    // E[exp(3U)] = (e^3 - 1) / 3; median exp(1.5)
    EXPECT_NEAR(u.Mean, (std::exp(3.0) - 1) / 3, 0.1);
    EXPECT_NEAR(u.Quantiles[2], std::exp(1.5), 0.1);
    ASSERT_EQ(u.Quantiles.size(), 5u);
    for (std::size_t i = 1; i < u.Quantiles.size(); ++i)
        EXPECT_LT(u.Quantiles[i - 1], u.Quantiles[i]);
}
