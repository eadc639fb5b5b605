// The NLopt driver on functions whose minimum is known.
#include "OrFitDriver.h"
#include "WynError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Its minimum is 0 at (1, 1), where both squares vanish: 100 * (1 - 1)^2 + (1 - 1)^2 = 0; the
// valley leading there is narrow and curved, which slows local searches.
double Rosenbrock(const std::vector<double>& x) {
    return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
}

// Many local minima; the global one, 0, at (1.3, -0.7).
double ShiftedAckley(const std::vector<double>& x) {
    // The shift moves the global minimum to (1.3, -0.7): there a = b = 0, so the value is -20 * 1
    // - e^(0.5 * (1 + 1)) + e + 20 = 0.
    const double a = x[0] - 1.3, b = x[1] + 0.7;
    return -20 * std::exp(-0.2 * std::sqrt(0.5 * (a * a + b * b))) -
           std::exp(0.5 * (std::cos(2 * M_PI * a) + std::cos(2 * M_PI * b))) + std::exp(1.0) + 20;
}

// Options shared by the tests: the algorithm, the limit of evaluations and a fixed seed (1 unless
// given), so the stochastic algorithms draw the same points on each test run.
TFitOptions With(TFitAlgorithm a, int runs, unsigned long seed = 1) {
    TFitOptions o;
    o.Algorithm = a;
    o.MaxRuns = runs;
    o.Seed = seed;
    o.StepTolerance = 1e-7;
    return o;
}

}  // namespace

TEST(FitDriver, LocalAlgorithmsFindTheRosenbrockValley) {
    for (const TFitAlgorithm a : {TFitAlgorithm::Bobyqa, TFitAlgorithm::NelderMead}) {
        SCOPED_TRACE(FitAlgorithmName(a));
        // The start (-1.5, 2.5) lies inside the box [-2, 2] x [-1, 3], far up the valley from (1,
        // 1).
        const TFitResult r =
            MinimizeInBox(Rosenbrock, {-2, -1}, {2, 3}, {-1.5, 2.5}, With(a, 3000));
        EXPECT_NEAR(r.Best[0], 1.0, 2e-3);
        EXPECT_NEAR(r.Best[1], 1.0, 4e-3);
        EXPECT_LT(r.BestValue, 1e-5);
        // The start is the first evaluation and its value is the one reported.
        ASSERT_FALSE(r.Evaluations.empty());
        EXPECT_EQ(r.Evaluations.front().X, (std::vector<double>{-1.5, 2.5}));
        EXPECT_DOUBLE_EQ(r.StartValue, Rosenbrock({-1.5, 2.5}));
        // Runs counts evaluations: each call of the function is recorded once.
        EXPECT_EQ(r.Runs, static_cast<int>(r.Evaluations.size()));
        EXPECT_LE(r.Runs, 3000);
    }
}

TEST(FitDriver, OneParameterAndAMinimumOnTheBound) {
    // (x - 5)^2 on [0, 3]: the best is the upper bound.
    const auto f = [](const std::vector<double>& x) { return (x[0] - 5) * (x[0] - 5); };
    // The same check covers the local and the global algorithms, since each must handle a minimum
    // on a bound.
    for (const TFitAlgorithm a : {TFitAlgorithm::Bobyqa, TFitAlgorithm::NelderMead,
                                  TFitAlgorithm::Crs2, TFitAlgorithm::Isres}) {
        SCOPED_TRACE(FitAlgorithmName(a));
        const TFitResult r = MinimizeInBox(f, {0}, {3}, {0.5}, With(a, 400));
        EXPECT_NEAR(r.Best[0], 3.0, 1e-2);
        // No algorithm may evaluate outside [0, 3], not even the global ones while sampling.
        for (const TFitEvaluation& e : r.Evaluations) {
            EXPECT_GE(e.X[0], 0.0);
            EXPECT_LE(e.X[0], 3.0);
        }
    }
}

TEST(FitDriver, GlobalAlgorithmsLeaveTheLocalMinimaOfAckley) {
    // From (-4, 4) a local search stays in a local minimum; the global ones do not.
    const TFitResult local =
        MinimizeInBox(ShiftedAckley, {-5, -5}, {5, 5}, {-4, 4}, With(TFitAlgorithm::Bobyqa, 500));
    // BOBYQA from (-4, 4) ends above 1, in a local minimum; this makes the checks on CRS2 and
    // ISRES below meaningful.
    EXPECT_GT(local.BestValue, 1.0);
    for (const TFitAlgorithm a : {TFitAlgorithm::Crs2, TFitAlgorithm::Isres}) {
        SCOPED_TRACE(FitAlgorithmName(a));
        const TFitResult r = MinimizeInBox(ShiftedAckley, {-5, -5}, {5, 5}, {-4, 4}, With(a, 4000));
        EXPECT_NEAR(r.Best[0], 1.3, 0.05);
        EXPECT_NEAR(r.Best[1], -0.7, 0.05);
        EXPECT_LT(r.BestValue, 0.2);
        EXPECT_LE(r.Runs, 4000);
    }
}

TEST(FitDriver, TheSeedFixesTheEvaluationsAndTheLimitHolds) {
    const auto run = [](unsigned long seed) {
        // Without refinement only CRS2 runs, so its 60 evaluations use up the whole limit and the
        // stop reason is the limit.
        TFitOptions o = With(TFitAlgorithm::Crs2, 60, seed);
        o.Refine = false;
        return MinimizeInBox(ShiftedAckley, {-5, -5}, {5, 5}, {0, 0}, o);
    };
    const TFitResult a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a.Runs, 60);
    EXPECT_EQ(a.Stop, "計算回数の上限に達しました");
    ASSERT_EQ(a.Evaluations.size(), b.Evaluations.size());
    for (std::size_t i = 0; i < a.Evaluations.size(); ++i)
        EXPECT_EQ(a.Evaluations[i].X, b.Evaluations[i].X);
    bool differs = false;
    // The loop starts at 1 because the first evaluation is the start (0, 0) for any seed; seed 8
    // must differ from seed 7 somewhere after it.
    for (std::size_t i = 1; i < a.Evaluations.size() && i < c.Evaluations.size(); ++i)
        differs = differs || a.Evaluations[i].X != c.Evaluations[i].X;
    EXPECT_TRUE(differs);
}

TEST(FitDriver, AGlobalSearchIsRefinedLocally) {
    // With a few runs CRS2 comes near the minimum; BOBYQA on the last fifth goes to it.
    TFitOptions plain = With(TFitAlgorithm::Crs2, 300);
    plain.Refine = false;
    const TFitResult coarse = MinimizeInBox(ShiftedAckley, {-5, -5}, {5, 5}, {-4, 4}, plain);
    // The default options refine, so part of the 300 evaluations goes to BOBYQA, and the stop
    // reason names it.
    const TFitResult refined =
        MinimizeInBox(ShiftedAckley, {-5, -5}, {5, 5}, {-4, 4}, With(TFitAlgorithm::Crs2, 300));
    EXPECT_LE(refined.Runs, 300);
    EXPECT_LT(refined.BestValue, coarse.BestValue);
    EXPECT_NEAR(refined.Best[0], 1.3, 1e-4);
    EXPECT_NEAR(refined.Best[1], -0.7, 1e-4);
    EXPECT_NE(refined.Stop.find("BOBYQA"), std::string::npos);
    // The evaluations are numbered on through both searches.
    for (std::size_t i = 0; i < refined.Evaluations.size(); ++i)
        EXPECT_EQ(refined.Evaluations[i].Run, static_cast<int>(i) + 1);
}

TEST(FitDriver, ProgressSeesEveryRunAndTheBestSoFar) {
    std::vector<double> bests;
    int calls = 0;
    const TFitResult r =
        MinimizeInBox(Rosenbrock, {-2, -2}, {2, 2}, {0, 0}, With(TFitAlgorithm::NelderMead, 50),
                      [&](const TFitEvaluation& e, double best) {
                          ++calls;
                          EXPECT_EQ(e.Run, calls);
                          bests.push_back(best);
                      });
    EXPECT_EQ(calls, r.Runs);
    for (std::size_t i = 1; i < bests.size(); ++i) EXPECT_LE(bests[i], bests[i - 1]);
    EXPECT_DOUBLE_EQ(bests.back(), r.BestValue);
}

TEST(FitDriver, BadBoxesAndFailingFunctionsAreReported) {
    const auto f = [](const std::vector<double>& x) { return x[0] * x[0]; };
    // A box of zero width is refused.
    EXPECT_THROW(MinimizeInBox(f, {1}, {1}, {1}, With(TFitAlgorithm::Bobyqa, 10)), EWynError);
    // A lower bound above the upper bound is refused.
    EXPECT_THROW(MinimizeInBox(f, {2}, {1}, {1.5}, With(TFitAlgorithm::Bobyqa, 10)), EWynError);
    // A start outside the box is refused.
    EXPECT_THROW(MinimizeInBox(f, {0}, {1}, {2}, With(TFitAlgorithm::Bobyqa, 10)), EWynError);
    // A limit of a single evaluation is refused.
    EXPECT_THROW(MinimizeInBox(f, {0}, {1}, {0.5}, With(TFitAlgorithm::Bobyqa, 1)), EWynError);
    // Bounds of different lengths are refused.
    EXPECT_THROW(MinimizeInBox(f, {0, 0}, {1}, {0.5}, With(TFitAlgorithm::Bobyqa, 10)), EWynError);

    // The third run fails: the search stops and the failure passes on as it was.
    int runs = 0;
    const auto failing = [&](const std::vector<double>& x) {
        // The third call throws; runs staying at 3 shows the search makes no further calls after
        // the failure.
        if (++runs == 3) throw EWynError("計算できません");
        return x[0] * x[0];
    };
    try {
        MinimizeInBox(failing, {-1}, {1}, {0.5}, With(TFitAlgorithm::Bobyqa, 50));
        FAIL();
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "計算できません");
    }
    EXPECT_EQ(runs, 3);
    // A function giving NaN is reported as an error rather than taken as a value.
    const auto nan = [](const std::vector<double>&) { return std::nan(""); };
    EXPECT_THROW(MinimizeInBox(nan, {-1}, {1}, {0.5}, With(TFitAlgorithm::Bobyqa, 50)), EWynError);
}

TEST(FitDriver, NamesOfTheAlgorithms) {
    for (const TFitAlgorithm a : {TFitAlgorithm::Bobyqa, TFitAlgorithm::NelderMead,
                                  TFitAlgorithm::Crs2, TFitAlgorithm::Isres})
        EXPECT_EQ(ParseFitAlgorithm(FitAlgorithmName(a)), a);
    // Only the exact names FitAlgorithmName gives are parsed; an unknown name and the upper-case
    // "BOBYQA" are refused.
    EXPECT_FALSE(ParseFitAlgorithm("cobyla"));
    EXPECT_FALSE(ParseFitAlgorithm("BOBYQA"));
}
