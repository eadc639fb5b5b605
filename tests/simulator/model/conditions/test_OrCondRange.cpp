// The ranges of the values a run computes with: a value at a bound is inside it, however
// it was read (a bound is a double, a value read from a file an extended number).
#include <gtest/gtest.h>

#include <limits>

#include "CondTestUtil.h"
#include "OrCondRange.h"
#include "OrEnvPa.h"
#include "OrManage.h"
#include "WynFormat.h"

namespace {

TEST(OrCondRange, AValueThatIsTheBoundInDecimalIsInside) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        long double Value;
        TValueRange Range;
        bool Inside;
    };
    const Case cases[] = {
        {StrToFloat("0.1"), orrange::VerticalDiffusion, true},  // an extended 0.1, below 0.1
        {0.1L, orrange::HorizontalDiffusion, true},
        {StrToFloat("1000"), orrange::VerticalDiffusion, true},
        {StrToFloat("0.09999999999999"), orrange::VerticalDiffusion, false},
        {StrToFloat("1000.00000000001"), orrange::VerticalDiffusion, false},
        {StrToFloat("-0.1"), orrange::Fertilizer, false},
        {StrToFloat("24"), orrange::Sunshine, true},
        {StrToFloat("24.1"), orrange::Sunshine, false},
        {StrToFloat("-50"), orrange::Temperature, true},
        {nan, orrange::Temperature, false},
        {inf, orrange::Temperature, false},
        {-inf, orrange::Temperature, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FloatToStr(c.Value));
        EXPECT_EQ(InRange(c.Value, c.Range), c.Inside);
    }
    // The extended 0.1 lies below the double bound: compared in binary it would be out.
    ASSERT_LT(StrToFloat("0.1"), static_cast<long double>(orrange::VerticalDiffusion.Min));
}

// The run's check of a cultivation set with the diffusion coefficients at their lower
// bound, as the editor and vary write them.
using CondRangeTest = condtest::CondTest;

TEST_F(CondRangeTest, DiffusionCoefficientsAtTheLowerBoundPassTheRunsCheck) {
    TEnvParams env(*Manage);
    env.Title = "e";
    env.FertilizerLevel = 1;
    env.SetVerticalDiffusion(StrToFloat("0.1"));
    env.SetHorizontalDiffusion(StrToFloat("0.1"));
    EXPECT_NO_THROW(CheckEnvRanges(env, 0));
    env.SetVerticalDiffusion(StrToFloat("0.09"));
    try {
        CheckEnvRanges(env, 0);
        FAIL() << "no exception";
    } catch (const EValueRange& e) {
        EXPECT_STREQ(e.what(), "栽培条件 「e」 の垂直拡散係数 0.09 は範囲外です（0.1 から 1000）");
    }
}

}  // namespace
