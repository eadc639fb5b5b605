// The metrics by hand on a tiny case, and the objective that keeps the model's values.
#include "OrFitMetric.h"
#include "OrFitObjective.h"
#include "WynError.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FitMetric, TinyCaseByHand) {
    // observed 1, 3, 7; simulated 2, 3, 4: differences 1, 0, -3.
    const std::vector<long double> obs = {1, 3, 7}, sim = {2, 3, 4};
    // rmse = sqrt((1 + 0 + 9) / 3) = sqrt(10/3)
    EXPECT_NEAR(FitMetricValue(TFitMetric::Rmse, obs, sim), 1.8257418583505538, 1e-14);
    // mae = (1 + 0 + 3) / 3
    EXPECT_NEAR(FitMetricValue(TFitMetric::Mae, obs, sim), 4.0 / 3.0, 1e-14);
    // rmsle: ln(3/2), 0, ln(5/8) -> sqrt((0.164402 + 0 + 0.220903) / 3)
    const double a = std::log(3.0 / 2.0), c = std::log(5.0 / 8.0);
    // RMSLE takes ln((sim + 1) / (obs + 1)): for obs 1, sim 2 that is ln(3/2), and for obs 7, sim
    // 4 it is ln(5/8).
    EXPECT_NEAR(FitMetricValue(TFitMetric::Rmsle, obs, sim), std::sqrt((a * a + c * c) / 3), 1e-14);
    EXPECT_NEAR(FitMetricValue(TFitMetric::Rmsle, obs, sim), 0.358378, 1e-6);
    // Equal values: 0 for each.
    for (const TFitMetric m : {TFitMetric::Rmse, TFitMetric::Rmsle, TFitMetric::Mae})
        EXPECT_EQ(FitMetricValue(m, obs, obs), 0.0);
}

TEST(FitMetric, SizesMustAgreeAndNamesRoundTrip) {
    // Empty series are refused instead of dividing by a count of 0.
    EXPECT_THROW(FitMetricValue(TFitMetric::Rmse, {}, {}), EWynError);
    EXPECT_THROW(FitMetricValue(TFitMetric::Mae, {1, 2}, {1}), EWynError);
    for (const TFitMetric m : {TFitMetric::Rmse, TFitMetric::Rmsle, TFitMetric::Mae})
        EXPECT_EQ(ParseFitMetric(FitMetricName(m)), m);
    // Names are matched exactly, so the upper-case spelling is refused.
    EXPECT_FALSE(ParseFitMetric("RMSE"));
    EXPECT_FALSE(ParseFitMetric("mse"));
}

TEST(ObservedFit, MetricOfTheModelAndItsValuesKept) {
    // A line through the origin against points of slope 2.
    TObservedFit fit(
        {2, 4, 6},
        [](const std::vector<double>& x) {
            // The model is a line of slope x[0], which fits the observed points 2, 4, 6 exactly
            // when x[0] = 2.
            return std::vector<long double>{x[0] * 1, x[0] * 2, x[0] * 3};
        },
        TFitMetric::Mae);
    EXPECT_NEAR(fit({2}), 0.0, 1e-15);
    // At x = 3 the model gives 3, 6, 9 against 2, 4, 6: differences 1, 2, 3, mean 2.
    EXPECT_NEAR(fit({3}), (1 + 2 + 3) / 3.0, 1e-15);
    // The values simulated at a point already evaluated are kept and given back.
    ASSERT_NE(fit.SimulatedAt({3}), nullptr);
    EXPECT_EQ(*fit.SimulatedAt({3}), (std::vector<long double>{3, 6, 9}));
    // At a point never evaluated, no values are kept and null is returned.
    EXPECT_EQ(fit.SimulatedAt({4}), nullptr);

    TObservedFit wrong(
        {1, 2}, [](const std::vector<double>&) { return std::vector<long double>{1}; },
        TFitMetric::Rmse);
    // One simulated value against two observed ones fails when the objective is evaluated.
    EXPECT_THROW(wrong({0}), EWynError);
}
