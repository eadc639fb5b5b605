// The leaf: calculation area, populations and their creation by spores, elongation,
// lesion state, fungicide control and the dump file names.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "OrDayWeather.h"
#include "OrDispersal.h"
#include "OrEnvPa.h"
#include "OrLeaf.h"
#include "OrWeath.h"
#include "WynError.h"

using enginetest::Date;

namespace {

using Access = TEngineTestAccess;

// Each test gets an environment (horizontal diffusion 2, vertical 3, 40 infectable days) and
// weather generated from 7/1 to 7/10; leaves built here read those values and that weather.
class OrLeafTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        env = std::make_unique<TEnvParams>(*Manage);
        env->SetHorizontalDiffusion(2);
        env->SetVerticalDiffusion(3);
        env->SetInfectableDays(40);
        weather = std::make_unique<TWeather>(*Manage);
        weather->SetStartDate(Date(7, 1));
        weather->SetEndDate(Date(7, 10));
        // Days are generated only after both dates are set, so they cover 7/1 to 7/10, the range
        // Day() reads from.
        weather->GenerateDays();
    }
    // A leaf of 20 cm2 emerging on 7/2, line value 1, dynamics row 4 (100 %).
    std::unique_ptr<TLeaf> MakeLeaf(int leafNo = 3, std::uint8_t kind = 4) {
        // Arguments: leaf number, emergence 7/2, start leaf age 5.1, area 20, line value 1, and
        // 80; row 4 gives a calculation area of 20, which the lesion tests divide by. The start
        // age 5.1 gives InfectionLeaf trunc(5.1) + 1 = 6 for populations founded by spores.
        auto leaf =
            std::make_unique<TLeaf>(leafNo, Date(7, 2), 5.1L, 20, 1, 80,
                                    TLeaf::CalcAreaOf(Manage->FungusDynamicsValue(kind), 20, 80));
        // The prefix starts every dump name, e.g. Dir + "1TLeaf3.CSV" for the leaf and Dir +
        // "1-3TGerm1.CSV" for its second population.
        leaf->SetFilePrefix(Dir + "1");
        // Records run from the emergence on 7/2 to 7/10 inclusive, giving 9 days with 7/2 at index
        // 0.
        leaf->PrepareDays(Date(7, 10));
        // The fixture owns env, and its members outlive the leaf a test keeps as a local.
        leaf->SetConditions(env.get());
        return leaf;
    }
    void AddRace(TLeaf& leaf, const std::string& name, std::int32_t mask, long double lesions,
                 double date) {
        // The leaf date must be set first, because AddGerm writes the initial lesions into that
        // day's record and rejects a day before emergence.
        leaf.SetDate(date);
        leaf.AddGerm(enginetest::Race(name, mask, date), lesions, lesions);
    }
    // The weather of the day, of a run begun on 7/1.
    TDayWeather Day(double date) { return MakeDayWeather(*weather, Date(7, 1), date); }
    std::unique_ptr<TEnvParams> env;
    std::unique_ptr<TWeather> weather;
};

}  // namespace

TEST_F(OrLeafTest, CalculationAreaByFungusDynamicsRow) {
    // 20 cm2, 80 %: code 101, 102, 103, a row of 50 %, a missing row (-1)
    auto area = [&](int row) {
        return static_cast<double>(TLeaf::CalcAreaOf(Manage->FungusDynamicsValue(row), 20, 80));
    };
    EXPECT_NEAR(area(0), 16, 1e-15);
    EXPECT_NEAR(area(1), 19.2, 1e-15);
    EXPECT_NEAR(area(2), 15, 1e-15);
    EXPECT_NEAR(area(3), 10, 1e-15);
    // A missing row does not throw; the area simply comes out negative.
    EXPECT_NEAR(area(9), -0.2, 1e-15);
}

TEST_F(OrLeafTest, RecordsClockAndDumpNames) {
    auto leaf = MakeLeaf();
    EXPECT_EQ(leaf->DayCount(), 9);
    // Both 7/1 and 6/30 fall before the emergence on 7/2, so neither has a record.
    EXPECT_EQ(leaf->DayIndexOf(Date(7, 1)), -1);
    EXPECT_EQ(leaf->DayIndexOf(Date(6, 30)), -1);
    EXPECT_EQ(leaf->DayIndexOf(Date(7, 20)), 8);  // after the end: the last record
    AddRace(*leaf, "R1", 1, 0, Date(7, 2));
    AddRace(*leaf, "R2", 2, 0, Date(7, 2));
    EXPECT_EQ(leaf->DumpFileName(), Dir + "1TLeaf3.CSV");
    // plant 1, leaf 3: "-" between plant index and leaf number
    EXPECT_EQ(leaf->Germ(1)->DumpFileName(), Dir + "1-3TGerm1.CSV");
    EXPECT_EQ(leaf->Germ(1)->GermNo(), 1);
    // Indices follow the order of addition, so R2, added second, is at index 1.
    EXPECT_EQ(leaf->IndexOfGerm("R2"), 1);
    EXPECT_EQ(leaf->IndexOfGerm("r2"), -1);  // exact names

    // A date before emergence cannot end the records, so PrepareDays throws.
    EXPECT_THROW(leaf->PrepareDays(Date(7, 1)), EWynError);
}

TEST_F(OrLeafTest, InitialLesionsNeedTheLeafOnTheInfectionDate) {
    auto leaf = MakeLeaf();
    AddRace(*leaf, "R1", 1, 10, Date(7, 3));
    // 7/3 is record 1, one day after the emergence on 7/2.
    EXPECT_EQ(leaf->GetDay(1).Established, 10);
    try {
        AddRace(*leaf, "R2", 1, 10, Date(7, 1));
        FAIL() << "no exception";
    } catch (const EWynError& e) {
        // The message is compared character for character, including the date on which the leaf
        // was missing.
        EXPECT_STREQ(
            e.what(),
            "2010/07/01 に菌が付着する設定になっていますがその時点では葉が生成されていません");
    }
}

// Leaf number 0 and leaf number 2 get the same ages, so any difference in stage comes from the
// leaf number alone.
TEST_F(OrLeafTest, ElongationStagesAndDates) {
    auto first = MakeLeaf(0);
    auto later = MakeLeaf(2);
    for (TLeaf* leaf : {first.get(), later.get()}) {
        leaf->SetDate(Date(7, 2));
        leaf->SetLeafAge(0, 5.3L);
    }
    EXPECT_EQ(first->GetDay(0).Stage, 0);  // the first leaf keeps 0 before half elongation
    EXPECT_EQ(later->GetDay(0).Stage, 1);
    // A date of 0 means half elongation has not been reached yet.
    EXPECT_EQ(later->HalfElongationDate(), 0);
    later->SetDate(Date(7, 3));
    // With start age 5.1, ages 5.3, 5.5 and 6.01 give stages 1, 5 and 10 on the later leaf.
    later->SetLeafAge(1, 5.5L);
    EXPECT_EQ(later->GetDay(1).Stage, 5);
    EXPECT_EQ(later->HalfElongationDate(), Date(7, 3));
    later->SetDate(Date(7, 4));
    later->SetLeafAge(2, 6.01L);
    EXPECT_EQ(later->FullElongationDate(), Date(7, 4));
    EXPECT_EQ(later->HalfElongationDate(), Date(7, 3));  // set once
    for (int i = 2; i < later->RecordCount(); ++i) EXPECT_EQ(later->GetDay(i).Stage, 10);
    EXPECT_EQ(later->GetDay(2).LeafAge[2], 6.01L);
}

TEST_F(OrLeafTest, ControlIsCappedAtOne) {
    auto leaf = MakeLeaf();
    leaf->SetDate(Date(7, 3));
    leaf->AddControl(0.6L);
    leaf->AddControl(0.6L);
    // 0.6 + 0.6 = 1.2 is stored as 1 in 7/3's record (index 1).
    EXPECT_EQ(leaf->GetDay(1).Control, 1);
}

TEST_F(OrLeafTest, LesionRatioCapAndInfectionDates) {
    // CalcArea 20 (row 100 %)
    auto leaf = MakeLeaf();
    AddRace(*leaf, "R1", 1, 0, Date(7, 2));
    // 750 lesions are placed in the cohort of record 0 (7/2), with a length of 2 mm.
    Access::SetCohort(*leaf->Germ(0), 0, 750);
    Access::SetLesionLength(*leaf->Germ(0), 0, 2);  // grows by 2.0 at 26 degrees to 4 mm at age 1
    weather->SetCurrentDate(Date(7, 3));
    for (int p = 0; p < 8; ++p) weather->SetTemperature(p, 26);
    leaf->SetDate(Date(7, 3));
    // All eight periods of 7/3 are at 26 degrees, which is the temperature that drives the growth
    // to 4 mm.
    leaf->UpdateLesions(Day(Date(7, 3)));
    // 750 lesions of 4 mm x 2.0 = 6000 mm2 = 60 cm2 = 3 x CalcArea
    EXPECT_EQ(leaf->GetDay(1).LesionArea, 6000);
    // The true ratio 60 / 20 = 3 is stored as the cap, 1.2.
    EXPECT_EQ(leaf->GetDay(1).LesionRatio, 1.2L);
    // All three thresholds are crossed on the same day, so each date is 7/3.
    EXPECT_EQ(leaf->Infected70Date(), Date(7, 3));
    EXPECT_EQ(leaf->Infected80Date(), Date(7, 3));
    EXPECT_EQ(leaf->Infected100Date(), Date(7, 3));
    EXPECT_EQ(leaf->RemainingArea(), 0);  // (20 - 60) / 2 < 0
}

TEST_F(OrLeafTest, RemainingAreaUsesHorizontalDiffusion) {
    auto leaf = MakeLeaf();
    AddRace(*leaf, "R1", 1, 0, Date(7, 2));
    Access::SetCohort(*leaf->Germ(0), 0, 10);
    Access::SetLesionLength(*leaf->Germ(0), 0, 2);
    weather->SetCurrentDate(Date(7, 3));
    for (int p = 0; p < 8; ++p) weather->SetTemperature(p, 26);
    leaf->SetDate(Date(7, 3));
    leaf->UpdateLesions(Day(Date(7, 3)));
    // 10 x 4 mm x 2.0 = 80 mm2: (20 - 0.8) / 2 = 9.6; ratio 0.8 / 20 = 0.04
    EXPECT_NEAR(static_cast<double>(leaf->RemainingArea()), 9.6, 1e-15);
    EXPECT_NEAR(static_cast<double>(leaf->GetDay(1).LesionRatio), 0.04, 1e-15);
    // 0 means the 70 % threshold was never reached at a ratio of 0.04.
    EXPECT_EQ(leaf->Infected70Date(), 0);
}

TEST_F(OrLeafTest, SporesOfANewRaceFoundAPopulationWithoutAttaching) {
    auto source = MakeLeaf(0);
    auto target = MakeLeaf(1);
    AddRace(*source, "R1", 1, 0, Date(7, 2));
    TGerm& from = *source->Germ(0);
    // InducedDays is changed on the source race and must reach the founded copy.
    Access::Race(from).InducedDays = 4;
    target->SetDate(Date(7, 3));
    // The call with true founds the population with count 100 x 0.65 = 65 and attaches nothing;
    // the later call with false attaches 100 x 1.3 = 130.
    target->ReceiveSpores(2, from, true, 100);
    ASSERT_EQ(target->GermCount(), 1);
    TGerm& created = *target->Germ(0);
    EXPECT_EQ(created.RaceName(), "R1");
    EXPECT_EQ(created.Count(), 65);  // x 0.65 on the top leaf
    EXPECT_EQ(created.Work().Attached, 0);
    EXPECT_EQ(created.StartDate(), Date(7, 3));
    EXPECT_EQ(created.Race().InfectionLeaf, 6);  // trunc(5.1) + 1
    EXPECT_EQ(created.Race().InducedDays, 4);
    // The number is the plant prefix, then leaf 1, then population 0.
    EXPECT_EQ(created.DumpFileName(), Dir + "1-1TGerm0.CSV");
    // the next spores attach: 100 x 1.3, not reduced
    target->ReceiveSpores(3, from, false, 100);
    EXPECT_NEAR(static_cast<double>(created.Work().Attached), 130, 1e-12);
    // The second batch reuses the population found by race, so no new one is made.
    EXPECT_EQ(target->GermCount(), 1);
}

TEST_F(OrLeafTest, SporesFromOtherHillsFindThePopulationByRaceMask) {
    auto source = MakeLeaf(2);
    auto target = MakeLeaf(0);
    AddRace(*source, "R1", 4, 0, Date(7, 2));
    AddRace(*source, "R2", 4, 0, Date(7, 2));  // same mask, other name
    AddRace(*target, "Rx", 1, 0, Date(7, 2));  // another race keeps the leaf's area computed
    // Remaining area 2 is set directly, which the outside spores are scaled by.
    Access::SetRemainingArea(*target, 2);
    target->SetDate(Date(7, 2));
    TGerm& r1 = *source->Germ(0);
    TGerm& r2 = *source->Germ(1);
    // The kernel takes release ratio 0.5, factor 0.75 and the environment's vertical diffusion of
    // 3.
    const TDispersalKernel kernel(0.5L, 0.75L, env->VerticalDiffusion());
    // First contact: created by mask with count 0, the announced 0 spores attach nothing.
    target->ReceiveOutsideSpores(0, 2, r1, kernel, 0);
    ASSERT_EQ(target->GermCount(), 2);
    // The founded population is at index 1, after Rx.
    TGerm& shared = *target->Germ(1);
    EXPECT_EQ(shared.RaceName(), "R1");
    EXPECT_EQ(shared.Count(), 0);
    EXPECT_EQ(shared.Work().Outside, 0);
    // The other race of the same mask lands in the same population; leaf distance 2.
    target->ReceiveOutsideSpores(1, 2, r2, kernel, 100);
    EXPECT_EQ(target->GermCount(), 2);
    // R2 shares R1's mask 4, so its 100 spores land in the population founded for R1.
    EXPECT_NEAR(static_cast<double>(shared.Work().Outside), 5.06609881892046, 1e-12);
}

TEST_F(OrLeafTest, ReleaseSumsThePopulationsAlsoThoseThatReleaseNothing) {
    auto leaf = MakeLeaf();
    AddRace(*leaf, "R1", 1, 0, Date(7, 2));
    AddRace(*leaf, "R2", 2, 0, Date(7, 2));  // incompatible with the line: sends nothing
    Access::Work(*leaf->Germ(0)).Pool = 40;
    Access::Work(*leaf->Germ(1)).Pool = 10;
    leaf->SetDate(Date(7, 2));
    // Period 4 at ratio 0.5: R1 sends 40 x 0.5 = 20. R2 sends nothing, but its pool still halves
    // from 10 to 5.
    leaf->Release(4, 0.5L);
    EXPECT_EQ(leaf->GetDay(0).ReleasedSpores[4], 20);
    // Remaining sums the pools after release, 20 + 5 = 25, including the population that sent
    // nothing.
    EXPECT_EQ(leaf->GetDay(0).Remaining[4], 25);
    EXPECT_EQ(leaf->Germ(0)->Work().Released, 20);
    EXPECT_EQ(leaf->Germ(1)->Work().Released, 0);
    EXPECT_EQ(leaf->Germ(1)->Work().Pool, 5);  // its pool still shrinks
}
