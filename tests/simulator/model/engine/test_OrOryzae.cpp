// The rice plant: leaf emergence, temperature classes, fungicide, wet/dry bookkeeping
// and the infection model.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "OrDayWeather.h"
#include "OrDispersal.h"
#include "OrEnvPa.h"
#include "OrGaia.h"
#include "OrGrowPa.h"
#include "OrOryzae.h"
#include "OrWeath.h"
#include "WynFunc.h"

using enginetest::Date;

namespace {

using Access = TEngineTestAccess;

class OrOryzaeTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        env = std::make_unique<TEnvParams>(*Manage);
        env->SetHorizontalDiffusion(2826);
        env->SetVerticalDiffusion(3);
        env->SetInfectableDays(40);
        for (int i = 0; i < 15; ++i) env->SetSusceptibility(i, 1);
        env->FertilizerLevel = 1;
        grow = std::make_unique<TGrowParams>();
        weather = std::make_unique<TWeather>(*Manage);
        weather->SetStartDate(Date(7, 1));
        weather->SetEndDate(Date(7, 20));
        weather->GenerateDays();
    }
    void Temperatures(double date, std::initializer_list<long double> temps) {
        weather->SetCurrentDate(date);
        int p = 0;
        for (long double t : temps) weather->SetTemperature(p++, t);
    }
    // A plant of `days` days from 7/1, its leaves grown in the weather set so far.
    std::unique_ptr<TOryzae> MakePlant(int days) {
        auto plant =
            std::make_unique<TOryzae>(days, 4, Manage->FungusDynamicsValue(4), 100, 0, Date(7, 1));
        plant->SetResultDir(Dir);
        plant->SetConditions(env.get(), grow.get());
        plant->SetLine("L1", 1);
        return plant;
    }
    void Build(TOryzae& plant, int days) {
        plant.BuildLeaves(MakeRunWeather(*weather, Date(7, 1), days));
    }
    // The weather of the day, of a run begun on 7/1.
    TDayWeather Day(double date) { return MakeDayWeather(*weather, Date(7, 1), date); }
    std::unique_ptr<TEnvParams> env;
    std::unique_ptr<TGrowParams> grow;
    std::unique_ptr<TWeather> weather;
};

}  // namespace

// Start age 4.5 and 3 leaves: LastAge 8. With coefficient 4 and interval 1 every period
// adds 4 / 1 / 8 + 0.0001 = 0.5001.
TEST_F(OrOryzaeTest, LeafEmergenceFromStartAgeFourAndAHalfWithThreeLeaves) {
    grow->StartLeafAge = 4.5L;
    grow->LeafCount = 3;
    for (int i = 0; i < 3; ++i) {
        grow->SetLeafInterval(i, 1);
        grow->SetLeafArea(i, 10 + i);
    }
    for (int k = 0; k < 5; ++k) grow->SetGrowthCoefficient(k, 4);
    auto plant = MakePlant(3);
    Build(*plant, 3);
    ASSERT_EQ(plant->LeafCount(), 3);
    const TLeaf& l0 = *plant->Leaf(0);
    const TLeaf& l1 = *plant->Leaf(1);
    const TLeaf& l2 = *plant->Leaf(2);
    EXPECT_EQ(l1.StartLeafAge(), 5.1L);
    EXPECT_EQ(l2.StartLeafAge(), 6.1L);
    EXPECT_EQ(l1.StartDate(), Date(7, 1));
    EXPECT_EQ(l2.LeafArea(), 12);
    // day 0: 5.0001 (leaf 1 born), 5.5002, 6.0003 (leaf 2 born), 6.5004, 7.0005 (no leaf:
    // the remaining periods add no age); day 1: 7.5006, 8.0007 and the emergence ends.
    EXPECT_NEAR(static_cast<double>(l0.GetDay(0).LeafAge[0]), 5.0001, 1e-12);
    EXPECT_EQ(l0.GetDay(0).LeafAge[1], 0);
    EXPECT_NEAR(static_cast<double>(l1.GetDay(0).LeafAge[0]), 5.0001, 1e-12);
    EXPECT_NEAR(static_cast<double>(l1.GetDay(0).LeafAge[1]), 5.5002, 1e-12);
    EXPECT_NEAR(static_cast<double>(l1.GetDay(0).LeafAge[2]), 6.0003, 1e-12);
    EXPECT_NEAR(static_cast<double>(l2.GetDay(0).LeafAge[2]), 6.0003, 1e-12);
    EXPECT_NEAR(static_cast<double>(l2.GetDay(0).LeafAge[4]), 7.0005, 1e-12);
    for (int p = 5; p < 8; ++p) EXPECT_EQ(l2.GetDay(0).LeafAge[static_cast<std::size_t>(p)], 0);
    EXPECT_NEAR(static_cast<double>(l2.GetDay(1).LeafAge[0]), 7.5006, 1e-12);
    EXPECT_NEAR(static_cast<double>(l2.GetDay(1).LeafAge[1]), 8.0007, 1e-12);
    EXPECT_EQ(l2.GetDay(1).LeafAge[2], 0);
    EXPECT_EQ(l2.GetDay(2).LeafAge[0], 0);
    // stages: leaf 0 half elongated at 5.0001 - 4 >= 0.5, fully beyond 1
    EXPECT_EQ(l0.HalfElongationDate(), Date(7, 1));
    EXPECT_EQ(l0.GetDay(0).Stage, 10);
    EXPECT_EQ(l1.GetDay(2).Stage, 10);               // 6.0003 - 5 > 1: every later record
    EXPECT_EQ(l2.FullElongationDate(), Date(7, 2));  // rewritten by 7.5006 and 8.0007 - 6 > 1
}

TEST_F(OrOryzaeTest, TemperatureClassesAtTheirLowerBounds) {
    grow->StartLeafAge = 4;
    grow->LeafCount = 1;
    grow->SetLeafInterval(0, 100);
    grow->SetLeafArea(0, 10);
    for (int k = 0; k < 5; ++k) grow->SetGrowthCoefficient(k, static_cast<std::uint16_t>(k + 1));
    Temperatures(Date(7, 1), {15.9L, 16, 18, 20, 25, 17.9L, 19.9L, 24.9L});
    auto plant = MakePlant(1);
    Build(*plant, 1);
    const TLeaf& leaf = *plant->Leaf(0);
    const int classes[8] = {0, 1, 2, 3, 4, 1, 2, 3};
    long double age = 4;
    for (int p = 0; p < 8; ++p) {
        age += (classes[p] + 1) / 100.0L / 8 + 0.0001L;
        EXPECT_NEAR(static_cast<double>(leaf.GetDay(0).LeafAge[static_cast<std::size_t>(p)]),
                    static_cast<double>(age), 1e-12)
            << "period " << p;
    }
}

TEST_F(OrOryzaeTest, OnlyCountedSpraysActAndTheEffectFadesWithTheHalfLife) {
    grow->StartLeafAge = 4;
    grow->LeafCount = 1;
    grow->SetLeafInterval(0, 100);
    grow->SetLeafArea(0, 10);
    env->SprayCount = 1;
    env->SetHalfLife(0, 7);
    env->SetSprayDate(0, Date(7, 3));
    env->SetMaxControlValue(0, 80);
    env->SetHalfLife(1, 7);
    env->SetSprayDate(1, Date(7, 1));  // beyond SprayCount: no effect
    env->SetMaxControlValue(1, 50);
    auto plant = MakePlant(20);
    Build(*plant, 20);
    const TLeaf& leaf = *plant->Leaf(0);
    auto controlOn = [&](double date) {
        plant->BeginDay(Day(date));
        plant->ApplyControl();
        return static_cast<double>(leaf.GetDay(leaf.DayIndexOf(date)).Control);
    };
    EXPECT_EQ(controlOn(Date(7, 2)), 0);
    // spray day: x = -7, z = -3.5: 80 % x (1 - F)
    EXPECT_NEAR(controlOn(Date(7, 3)), 0.8 * (1 - NormalCdf(0.0001f, -3.5f)), 1e-6);
    EXPECT_GT(controlOn(Date(7, 3)), 0.799);
    EXPECT_NEAR(controlOn(Date(7, 10)), 0.4, 1e-6);  // x = 0 after one half-life
    EXPECT_EQ(controlOn(Date(7, 18)), 0);            // x = 8 > H: exactly 0

    env->SprayCount = 0;
    auto other = MakePlant(20);
    Build(*other, 20);
    other->BeginDay(Day(Date(7, 3)));
    other->ApplyControl();
    EXPECT_EQ(other->Leaf(0)->GetDay(2).Control, 0);
}

// Three wet periods at 30, 20 and 20 degrees: at the third, i = 1 averages the last two
// periods (20) and i = 2 all three (23.33); the maximum penetration coefficient of every
// i uses the mean the first loop ended with (23.33).
TEST_F(OrOryzaeTest, InfectionModelOfAWetRun) {
    grow->StartLeafAge = 4;
    grow->LeafCount = 1;
    grow->SetLeafInterval(0, 100);
    grow->SetLeafArea(0, 10);
    Temperatures(Date(7, 1), {30, 20, 20, 20, 20, 20, 20, 20});
    weather->SetCurrentDate(Date(7, 1));
    weather->SetWetness(0, 1);
    weather->SetWetness(1, 2);
    weather->SetWetness(2, 1);
    auto plant = MakePlant(1);
    Build(*plant, 1);
    const TDayWeather day = Day(Date(7, 1));
    plant->BeginDay(day);
    plant->PeriodWetness(day, 0);
    EXPECT_EQ(plant->WetCount(), 1);
    EXPECT_EQ(plant->GetDayRecord(0).Variation, 0);  // a single wet period runs nothing
    plant->PeriodWetness(day, 1);
    plant->PeriodWetness(day, 2);
    EXPECT_EQ(plant->WetCount(), 3);
    EXPECT_EQ(plant->WetCodeSum(), 4);
    const TOryzaeDay rec = plant->GetDayRecord(0);
    EXPECT_EQ(rec.Variation, 0.1L);  // 4 / 3 < 2
    // need(20) = 0.054 x 4.2^2 + 12.4 = 13.35256; need(23.333) = 12.440563
    const double p1 = NormalCdf(0.0001f, static_cast<float>((6 - 13.35256L) / 2.85L));
    const double p2 = NormalCdf(0.0001f, static_cast<float>((9 - 12.4405626666666667L) / 2.85L)) -
                      NormalCdf(0.0001f, static_cast<float>((6 - 12.4405626666666667L) / 2.85L));
    const double coef =
        0.0592 * (16.9 - 0.139 * (70.0 / 3 - 23.8) * (70.0 / 3 - 23.8));  // 0.998688
    EXPECT_NEAR(static_cast<double>(plant->MaxPenetrationCoef(1)), coef, 1e-9);
    EXPECT_NEAR(static_cast<double>(plant->MaxPenetrationCoef(2)), coef, 1e-9);
    EXPECT_NEAR(static_cast<double>(rec.PenetrationRatio[1]), 0.1 * p1 * coef, 1e-7);
    EXPECT_NEAR(static_cast<double>(rec.PenetrationRatio[2]), 0.1 * p2 * coef, 1e-7);
    EXPECT_EQ(rec.PenetrationRatio[0], 0);
    EXPECT_EQ(plant->PeriodRatio(0, 2), rec.PenetrationRatio[2]);
    EXPECT_EQ(plant->PeriodRatio(0, 8), 0);
    // the first days: aging base = half-elongation date, factor 1; U = 1
    const TLeaf& leaf = *plant->Leaf(0);
    EXPECT_EQ(leaf.AgingBaseDate(), leaf.HalfElongationDate());

    // a dry period ends the run and clears the sums
    plant->PeriodWetness(day, 3);
    EXPECT_EQ(plant->WetCount(), 0);
    EXPECT_EQ(plant->WetCodeSum(), 0);
    EXPECT_EQ(plant->DryCount(), 1);
    EXPECT_EQ(plant->WetTempSum(2), 0);
}

TEST_F(OrOryzaeTest, WetCountStopsAtEightWhileTheCodeSumGrows) {
    grow->StartLeafAge = 4;
    grow->LeafCount = 1;
    grow->SetLeafInterval(0, 100);
    grow->SetLeafArea(0, 10);
    for (double date : {Date(7, 1), Date(7, 2)}) {
        Temperatures(date, {20, 20, 20, 20, 20, 20, 20, 20});
        weather->SetCurrentDate(date);
        for (int p = 0; p < 8; ++p) weather->SetWetness(p, 1);
    }
    auto plant = MakePlant(2);
    Build(*plant, 2);
    for (double date : {Date(7, 1), Date(7, 2)}) {
        const TDayWeather day = Day(date);
        plant->BeginDay(day);
        for (int p = 0; p < 8; ++p) plant->PeriodWetness(day, p);
    }
    EXPECT_EQ(plant->WetCount(), 8);
    EXPECT_EQ(plant->WetCodeSum(), 16);
    EXPECT_EQ(plant->GetDayRecord(0).Variation, 0.1L);  // 8 / 8 < 2
    EXPECT_EQ(plant->GetDayRecord(1).Variation, 1.0L);  // 16 / 8 = 2
}

TEST_F(OrOryzaeTest, RainWashOffFactor) {
    grow->StartLeafAge = 4;
    grow->LeafCount = 1;
    grow->SetLeafInterval(0, 100);
    grow->SetLeafArea(0, 10);
    auto plant = MakePlant(2);
    Build(*plant, 2);
    plant->Leaf(0)->SetDate(Date(7, 1));
    plant->Leaf(0)->AddGerm(enginetest::Race("R1", 1, Date(7, 1), 5, 1, 1), 0, 0);
    for (const auto& [precipitation, factor] :
         {std::pair{0.6L, 0.9996146891556403}, std::pair{4.5L, 0.5530181577911022}}) {
        weather->SetCurrentDate(Date(7, 1));
        weather->SetPrecipitation(precipitation);
        weather->SetWetness(2, 3);  // 3 hours of rain: intensity = precipitation / 3
        TGerm& germ = *plant->Leaf(0)->Germ(0);
        Access::Work(germ).Attached = 100;
        const TDayWeather day = Day(Date(7, 1));
        plant->SetDate(Date(7, 1));
        plant->PeriodRain(day, 1);  // not a rain period
        EXPECT_EQ(germ.Work().Attached, 100);
        plant->PeriodRain(day, 2);
        EXPECT_NEAR(static_cast<double>(germ.Work().Attached), 100 * factor, 1e-9);
    }
}

// Spores attached before a wet run: the first wet period wets them (wet age 0), the
// second ages them to wet age 1 and runs the infection model, which penetrates them on
// the leaf; the end of the day turns the established spores into a cohort.
TEST_F(OrOryzaeTest, WetRunPenetratesAttachedSporesAndTheDayEndEstablishesThem) {
    grow->StartLeafAge = 5.6L;  // half elongated from the start
    grow->LeafCount = 1;
    grow->SetLeafInterval(0, 100);
    grow->SetLeafArea(0, 10);
    Temperatures(Date(7, 1), {24.2L, 24.2L, 24.2L, 24.2L, 24.2L, 24.2L, 24.2L, 24.2L});
    weather->SetCurrentDate(Date(7, 1));
    weather->SetWetness(0, 2);
    weather->SetWetness(1, 2);
    auto plant = MakePlant(1);
    Build(*plant, 1);
    TLeaf& leaf = *plant->Leaf(0);
    leaf.SetDate(Date(7, 1));
    leaf.AddGerm(enginetest::Race("R1", 1, Date(7, 1), 6, 1, 1), 0, 0);
    TGerm& germ = *leaf.Germ(0);
    Access::Work(germ).Attached = 1000;

    const TDayWeather day = Day(Date(7, 1));
    plant->BeginDay(day);
    plant->PeriodWetness(day, 0);
    EXPECT_EQ(germ.Wet(0), 1000);
    plant->PeriodWetness(day, 1);
    EXPECT_EQ(germ.Wet(1), 1000);
    // wet age 1 at 24.2 degrees: need 12.4 hours; coefficient 0.0592 (16.9 - 0.139 x 0.16);
    // variation 1 (codes 2 + 2 over 2 periods); first days: aging factor 1, U = 1, and
    // Q = Phi((19 - 24.2) x 3.5) = 0, so the temperature index is 0.7 x the position
    // factor 1; aging index 1 - Phi((0 - 20) / 5) = 1; lesion index Phi(0.65 / 0.0428) = 1.
    const double prob = NormalCdf(0.0001f, static_cast<float>((6 - 12.4L) / 2.85L));
    const double coef = 0.0592 * (16.9 - 0.139 * 0.4 * 0.4);
    const double m = 1000 * prob * coef * 1 * 1 * 0.7 * 1 * 1 * 1 * 0.1;
    const TLeafDay record = leaf.GetDay(0);
    EXPECT_NEAR(static_cast<double>(record.TempIndex), 0.7, 1e-7);
    EXPECT_NEAR(static_cast<double>(record.AgingIndex), 1, 1e-7);
    EXPECT_NEAR(static_cast<double>(record.LesionIndex), 1, 1e-7);
    EXPECT_NEAR(static_cast<double>(record.InfectableArea), 0.7 * 10, 1e-6);
    EXPECT_NEAR(static_cast<double>(germ.Work().Established), m, 1e-6);
    EXPECT_NEAR(static_cast<double>(record.Established), m, 1e-6);
    EXPECT_NEAR(static_cast<double>(plant->GetDayRecord(0).PenetrationRatio[1]), prob * coef, 1e-7);
    EXPECT_EQ(germ.GetDay(0).Cohort, 0);
    plant->EndDay();
    // q = 10 m / 10 < 1.2: every established spore becomes a lesion of today's cohort
    EXPECT_NEAR(static_cast<double>(germ.GetDay(0).Cohort), m, 1e-6);
    EXPECT_EQ(germ.Work().Established, 0);
}

// Within the hill: for every target leaf every source leaf sends (the target itself
// included) before the target sums its spores; the top leaf keeps 0.65 at every call;
// release comes after the whole sweep. The same populations on both leaves or not, the
// spores are the same.
TEST_F(OrOryzaeTest, DispersalSweepOverTheActiveLeaves) {
    grow->StartLeafAge = 5.6L;
    grow->LeafCount = 2;
    grow->SetLeafInterval(0, 1);
    grow->SetLeafInterval(1, 1);
    grow->SetLeafArea(0, 10);
    grow->SetLeafArea(1, 10);
    grow->SetGrowthCoefficient(3, 4);  // 20 degrees: 0.5001 a period
    Temperatures(Date(7, 1), {20, 20, 20, 20, 20, 20, 20, 20});
    for (const bool sameRaces : {true, false}) {
        auto plant = MakePlant(2);
        Build(*plant, 2);
        ASSERT_EQ(plant->LeafCount(), 2);
        for (int i = 0; i < 2; ++i) {
            TLeaf& leaf = *plant->Leaf(i);
            leaf.SetDate(Date(7, 1));
            // without the same races: a second race on the lower leaf only, before R1
            if (!sameRaces && i == 0) leaf.AddGerm(enginetest::Race("R9", 2, Date(7, 1)), 0, 0);
            leaf.AddGerm(enginetest::Race("R1", 1, Date(7, 1)), 0, 0);
        }
        EXPECT_EQ(plant->UniformOn(Date(7, 1), false), sameRaces);
        Access::SetRemainingArea(*plant->Leaf(0), 2);
        Access::SetRemainingArea(*plant->Leaf(1), 4);
        TGerm& low = *plant->Leaf(0)->Germ(sameRaces ? 0 : 1);
        TGerm& top = *plant->Leaf(1)->Germ(0);
        Access::Work(low).Pool = 100;
        plant->SetDate(Date(7, 1));
        Access::SetTopLeaf(*plant, 1);
        plant->PeriodSpores(Day(Date(7, 1)), 0,
                            TDispersalKernel(0.5L, 1, env->VerticalDiffusion()));
        // leaf 0 from itself: 2 x 0.5 x 100 = 100, x 1.3; from leaf 1: nothing
        EXPECT_NEAR(static_cast<double>(low.Work().Attached), 130, 1e-12) << sameRaces;
        // leaf 1 from leaf 0 (distance 1): 4 x 0.5 x 100 / 3 x 1.3 x 0.65, then from itself
        // nothing arrives but 0.65 is kept again
        EXPECT_NEAR(static_cast<double>(top.Work().Attached), 4 * 50.0 / 3 * 1.3 * 0.65 * 0.65,
                    1e-12);
        EXPECT_NEAR(static_cast<double>(plant->Leaf(1)->GetDay(0).Attached[0]),
                    4 * 50.0 / 3 * 1.3 * 0.65 * 0.65, 1e-12);
        EXPECT_EQ(low.Work().Released, 50);
        EXPECT_EQ(low.Work().Pool, 50);
        // the second race reached the top leaf by name: founded there, nothing attached
        EXPECT_EQ(plant->Leaf(1)->GermCount(), sameRaces ? 1 : 2);
    }
}

// From the tenth day on the aging base date moves with the sunshine of the last days and
// the temperature index reads the days 9 to 5 before and the five days since.
TEST_F(OrOryzaeTest, AgingAndTemperatureIndexLaterInTheSeason) {
    grow->StartLeafAge = 5.6L;  // half elongated on 7/1
    grow->LeafCount = 1;
    grow->SetLeafInterval(0, 100);
    grow->SetLeafArea(0, 10);
    for (const long double sunshine : {8.0L, 2.0L}) {
        for (int d = 0; d < 15; ++d) {
            const long double t = 15 + d;
            Temperatures(Date(7, 1) + d, {t, t, t, t, t, t, t, t});
            weather->SetSunshine(sunshine);
        }
        auto plant = MakePlant(15);
        Build(*plant, 15);
        TLeaf& leaf = *plant->Leaf(0);
        const double today = Date(7, 13);  // day index 12
        const TDayWeather day = Day(today);
        plant->BeginDay(day);
        Access::SetWetRun(*plant, 2, 4, 1, 40);
        plant->ComputePenetration(day);

        // mean of 7/4..7/8 is 20 degrees, of 7/9..7/13 25 degrees
        const long double q = NormalCdf(0.001f, static_cast<float>((19 - 20) * 7 / 2.0L));
        const long double u = NormalCdf(0.001f, static_cast<float>((22 - 25) * 7 / 8.0L));
        ASSERT_LT(u, 0.5L);
        const long double tempIndex = 0.7L + 0.6L * (0.5L - u) * q;
        const TLeafDay record = leaf.GetDay(12);
        EXPECT_NEAR(static_cast<double>(record.TempIndex), static_cast<double>(tempIndex), 1e-7);

        long double base;
        long double factor;
        if (sunshine > 6) {  // bright: earlier aging, full factor
            const long double a = NormalCdf(0.01f, static_cast<float>((8 - 9) * 7 / 6.0L));
            base = Date(7, 1) - a * NormalCdf(0.01f, static_cast<float>((8 - 9) * 7 / 6.0L));
            factor = 1;
        } else {  // dull: later aging, reduced factor
            const long double m = 5 * static_cast<long double>(
                                          NormalCdf(0.01f, static_cast<float>((3 - 2) * 7 / 6.0L)));
            base = Date(7, 1) + m;
            factor =
                0.8L + 0.2L * (m / 5) * NormalCdf(0.01f, static_cast<float>((2 - 3) * 7 / 6.0L));
        }
        EXPECT_NEAR(leaf.AgingBaseDate(), static_cast<double>(base), 1e-6)
            << static_cast<double>(sunshine);
        const long double phi = NormalCdf(0.001f, static_cast<float>((today - base - 20) / 5));
        EXPECT_NEAR(static_cast<double>(record.AgingIndex), static_cast<double>(factor * (1 - phi)),
                    1e-6)
            << static_cast<double>(sunshine);
    }
}

// Two hills, the race only on the first: its first announcement (nothing released yet)
// founds a population on the second hill by race mask, which attaches nothing; the
// second hill's leaf has no remaining area until its next daily update, so the spores of
// that day still attach nothing; from the next day on they do.
TEST_F(OrOryzaeTest, SporesBetweenHillsFoundAPopulationByMask) {
    grow->StartLeafAge = 5.6L;
    grow->LeafCount = 1;
    grow->SetLeafInterval(0, 100);
    grow->SetLeafArea(0, 10);
    env->SetHorizontalDiffusion(2);
    std::vector<std::unique_ptr<TOryzae>> plants;
    std::vector<TOryzae*> field;
    for (int i = 0; i < 2; ++i) {
        auto plant =
            std::make_unique<TOryzae>(2, 4, Manage->FungusDynamicsValue(4), 100, i, Date(7, 1));
        plant->SetResultDir(Dir);
        plant->SetConditions(env.get(), grow.get());
        plant->SetLine("L" + std::to_string(i + 1), 1 << i);
        Build(*plant, 2);
        field.push_back(plant.get());
        plants.push_back(std::move(plant));
    }
    TLeaf& sender = *field[0]->Leaf(0);
    TLeaf& receiver = *field[1]->Leaf(0);
    sender.SetDate(Date(7, 1));
    sender.AddGerm(enginetest::Race("R1", 3, Date(7, 1)), 0, 0);
    TGerm& source = *sender.Germ(0);

    auto period = [&](double date, int p, long double pool) {
        const TDayWeather day = Day(date);
        const TDispersalKernel kernel(day.ReleaseRatio[static_cast<std::size_t>(p)],
                                      day.DispersalFactor[static_cast<std::size_t>(p)],
                                      env->VerticalDiffusion());
        Access::Work(source).Pool = pool;
        for (TOryzae* plant : field) plant->PeriodSpores(day, p, kernel);
        SpreadOneByOne(field, p, kernel);
    };
    for (TOryzae* plant : field) plant->BeginDay(Day(Date(7, 1)));
    period(Date(7, 1), 0, 0);
    ASSERT_EQ(receiver.GermCount(), 1);
    TGerm& created = *receiver.Germ(0);
    EXPECT_EQ(created.RaceValue(), 3);
    EXPECT_EQ(created.Count(), 0);
    EXPECT_EQ(created.LineValue(), 2);
    EXPECT_EQ(created.Race().DistributionOther, 0.7L);
    EXPECT_EQ(created.Work().Outside, 0);
    period(Date(7, 1), 1, 1000);  // 2 spores released, but no remaining area yet
    EXPECT_NEAR(static_cast<double>(source.Work().Released), 2, 1e-12);
    EXPECT_EQ(created.Work().Outside, 0);
    Access::Work(created).Pool = 0;
    for (TOryzae* plant : field) plant->BeginDay(Day(Date(7, 2)));
    EXPECT_EQ(receiver.RemainingArea(), 5);  // (10 - 0) / 2
    period(Date(7, 2), 0, 1000);
    // 5 x (0.002 x 2)^1 x 0.7
    EXPECT_NEAR(static_cast<double>(created.Work().Outside), 5 * 0.002 * 2 * 0.7, 1e-12);
    EXPECT_EQ(receiver.GermCount(), 1);
}
