// The race population: lesion growth, area, sporulation, dispersal, attachment, release,
// drying and wetting, penetration, establishment and the lesion counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "EngineTestUtil.h"
#include "OrDispersal.h"
#include "OrGerm.h"
#include "OrGermSteps.h"
#include "WynError.h"
#include "WynText.h"

using enginetest::Date;
using OrGermFiles = enginetest::EngineTest;
using Access = TEngineTestAccess;

namespace {

// A population founded on 1 July with the given lesions, compatible unless told.
TRaceParams RaceR1(std::int32_t raceValue = 1) {
    TRaceParams race = enginetest::Race("R1", raceValue, Date(7, 1), 6, 1.3L, 0.7L);
    race.InducedArea = 0.5L;
    race.InducedLesionLength = 0.2L;
    race.InducedDays = 5;
    race.MutationExponent = 2;
    return race;
}

std::unique_ptr<TGerm> MakeGerm(long double lesions = 0, std::int32_t raceValue = 1,
                                std::int32_t lineValue = 1, int extraDays = 3) {
    auto g = std::make_unique<TGerm>(RaceR1(raceValue), lesions, lesions, lineValue, 0);
    g->PrepareDays(Date(7, 1) + extraDays);
    return g;
}

// The dispersal law of the period: release ratio c, dispersal factor e, vertical
// diffusion 3.
TDispersalKernel Kernel(long double c, long double e) { return TDispersalKernel(c, e, 3); }

}  // namespace

TEST(OrGerm, CreationRecordsAndClock) {
    auto gp = MakeGerm(10);
    TGerm& g = *gp;
    ASSERT_EQ(g.RecordCount(), 4);
    EXPECT_EQ(g.GetDay(0).Cohort, 10);
    EXPECT_EQ(g.GetDay(0).Established, 10);
    EXPECT_EQ(g.GetDay(0).LesionLength, 0.1L);
    EXPECT_EQ(g.GetDay(1).LesionLength, 0);
    EXPECT_EQ(g.GetDay(3).Date, Date(7, 4));
    EXPECT_EQ(g.Work().Established, 0);  // the working value starts empty
    EXPECT_EQ(g.DayIndexOf(Date(6, 30)), -1);
    EXPECT_EQ(g.DayIndexOf(Date(7, 4)), 3);
    EXPECT_EQ(g.DayIndexOf(Date(7, 5)), -1);
    // growth on the first day does nothing
    g.SetDate(Date(7, 1));
    g.GrowLesions(0, 0, 25);
    EXPECT_EQ(g.LesionLengthAt(0), 0.1L);

    TGerm late(enginetest::Race("R1", 1, Date(7, 10)), 0, 0, 1, 0);
    try {
        late.PrepareDays(Date(7, 9));
        FAIL() << "no exception";
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "計算終了日が開始日より前です");
    }
}

// One day of growth of a cohort whose yesterday length is L, at daily mean T.
struct GrowthCase {
    long double length;
    long double t;
    long double expected;
};

void PrintTo(const GrowthCase& c, std::ostream* os) {
    *os << "L=" << static_cast<double>(c.length) << " T=" << static_cast<double>(c.t);
}

class OrGermGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(OrGermGrowth, OneDay) {
    const GrowthCase c = GetParam();
    auto g = MakeGerm(1);
    Access::SetLesionLength(*g, 0, c.length);
    g->SetDate(Date(7, 2));
    g->GrowLesions(0, 0, c.t);
    EXPECT_NEAR(static_cast<double>(g->LesionLengthAt(1)), static_cast<double>(c.expected), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, OrGermGrowth,
    ::testing::Values(GrowthCase{2, 26, 4.0L},                         // full rate 2.0
                      GrowthCase{2, 20, 2 + 2 * (1 - 0.00694L * 36)},  // 1.50032
                      GrowthCase{2, 25, 2 + 2 * (1 - 0.00694L)},       // 1.98612
                      GrowthCase{2, 38, 2},                            // T' = 44, g2 < 0: no growth
                      GrowthCase{0.1L, 25, 0.3L},                      // 1.1 / (19 - 13.5) = 0.2
                      GrowthCase{1, 25, 1.2L},         // 1 mm still grows at the small rate
                      GrowthCase{0.5L, 36, 0.5L},      // divisor 19 - 19.44 < 0: no growth
                      GrowthCase{25, 26, 27},          // 25 itself still grows
                      GrowthCase{25.5L, 26, 25.5L}));  // above 25 no further growth

TEST(OrGerm, GrowthWalksAgesDownAndHonoursTheLeafDates) {
    auto g = MakeGerm(1);
    g->SetDate(Date(7, 2));
    g->GrowLesions(0, 0, 25);
    g->SetDate(Date(7, 3));
    g->GrowLesions(0, 0, 25);
    // age 1 today from age 0 (0.1 + 0.2), age 2 from yesterday's age 1 (0.3 + 0.2)
    EXPECT_NEAR(static_cast<double>(g->LesionLengthAt(1)), 0.3, 1e-15);
    EXPECT_NEAR(static_cast<double>(g->LesionLengthAt(2)), 0.5, 1e-15);
    // induced resistance: the smallest age above 0.2 mm is 1, so 5 + 1 - 1
    EXPECT_EQ(g->InducedUntil(), 5);

    // The leaf became 70 % diseased on 7/1: lesions above 1 mm whose age step lies after
    // that date stop; on a 70 % date of 7/2 the step of age 1 (7/2) is not after it.
    for (const auto& [dateA, expected] :
         {std::pair{Date(7, 1), 2.0L}, std::pair{Date(7, 2), 4.0L}}) {
        auto h = MakeGerm(1);
        Access::SetLesionLength(*h, 0, 2);
        h->SetDate(Date(7, 2));
        h->GrowLesions(dateA, 0, 26);
        EXPECT_EQ(h->LesionLengthAt(1), expected);
    }
    // A 100 % date before the step copies the length, also for small lesions.
    auto b = MakeGerm(1);
    b->SetDate(Date(7, 2));
    b->GrowLesions(0, Date(7, 1), 25);
    EXPECT_EQ(b->LesionLengthAt(1), 0.1L);
}

// Lengths the growth can no longer change (above 25 mm, or their step after the 100 %
// or, above 1 mm, the 70 % date) stay over many steps exactly as they were, while the
// younger lesions go on growing; a skipped day of the leaf grows nothing.
TEST(OrGerm, FinalLengthsStayAndYoungerOnesGoOnGrowing) {
    auto gp = std::make_unique<TGerm>(RaceR1(), 1, 1, 1, 0);
    gp->PrepareDays(Date(7, 31));
    TGerm& g = *gp;
    std::vector<long double> expected(31, 0.0L);  // the curve by age, worked out here
    expected[0] = 0.1L;
    for (int d = 1; d <= 30; ++d) {
        if (d == 12) continue;  // the leaf takes no part that day: no growth step
        g.SetDate(Date(7, 1) + d);
        const double dateA = d >= 20 ? Date(7, 20) : 0;
        g.GrowLesions(dateA, 0, 26);
        for (int a = d; a >= 1; --a) {
            const long double l = expected[static_cast<std::size_t>(a - 1)];
            long double grown = l;
            if (l > 1) {
                if (!(l > 25) && !(dateA > 0 && Date(7, 1) + a > dateA)) grown = l + 2.0L;
            } else {
                grown = l + 1.1L / (19 - 0.54L * 26);
            }
            expected[static_cast<std::size_t>(a)] = grown;
        }
        for (int a = 0; a <= d; ++a)
            ASSERT_EQ(g.LesionLengthAt(a), expected[static_cast<std::size_t>(a)])
                << "day " << d << " age " << a;
    }
    // the curve reached the lengths that no longer grow
    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 25);
    EXPECT_EQ(g.GetDay(30).LesionLength, expected[30]);
}

TEST(OrGerm, LesionAreaWidthsAndTheHundredPercentDate) {
    for (const auto& [length, expected] : {std::pair{0.5L, 0.5L}, std::pair{3.0L, 60.0L},
                                           std::pair{7.0L, 210.0L}, std::pair{12.0L, 480.0L}}) {
        auto g = MakeGerm(10);
        Access::SetLesionLength(*g, 2, length);  // age 2 of the cohort born on day 0
        g->SetDate(Date(7, 3));
        const long double area = g->SumLesions(0).Area;
        EXPECT_NEAR(static_cast<double>(area), static_cast<double>(expected), 1e-12);
        EXPECT_EQ(g->GetDay(2).LesionArea, area);  // kept in the day's record
    }
    // A cohort born after the leaf's 100 % date does not count.
    auto g = MakeGerm(10);
    Access::SetCohort(*g, 1, 4);
    Access::SetLesionLength(*g, 1, 3);
    Access::SetLesionLength(*g, 2, 3);
    g->SetDate(Date(7, 3));
    EXPECT_NEAR(static_cast<double>(g->SumLesions(Date(7, 1)).Area), 10 * 3 * 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(g->SumLesions(0).Area), 10 * 3 * 2.0 + 4 * 3 * 2.0, 1e-12);
}

TEST(OrGerm, InducedResistanceOnlyForIncompatibleRaces) {
    auto compatible = MakeGerm(2, 1, 1);
    auto resistant = MakeGerm(2, 2, 1);
    for (TGerm* g : {compatible.get(), resistant.get()}) {
        g->SetDate(Date(7, 2));
        g->GrowLesions(0, 0, 25);  // age 1: 0.3 mm > 0.2, InducedUntil = 5
    }
    EXPECT_EQ(compatible->SumLesions(0).Induced, 0);
    // cohort 2, age 1 < 5 and 0.3 > 0.2: 2 x 0.5 x 10000
    EXPECT_NEAR(static_cast<double>(resistant->SumLesions(0).Induced), 10000, 1e-9);
}

// The day's lesion update sums the lesions' spore production once; the periods take it.
TEST(OrGerm, SporulationPerLesionAndFactors) {
    const long double peak = (std::pow(10.0L, 1.5L) - 6) / 4;  // about 6.41 mm
    struct Case {
        long double length;
        int period;
        long double wetness;
        std::uint8_t shape;
        long double expected;
    };
    for (const Case& c : {Case{1, 4, 1, 0, 500 * 0.35L},               // 500 spores at 1 mm
                          Case{peak, 3, 2, 0, 7000 * 0.15L},           // the 7000 peak
                          Case{peak, 5, 0, 0, 7000 * 0.35L * 0.001L},  // a dry day
                          Case{peak, 6, 1, 1, 7000 * 0.15L * 0.5L},    // marked cohort
                          Case{30, 4, 1, 0, 10 * 0.35L},               // floor of 10
                          Case{0.99L, 4, 1, 0, 0}}) {                  // below 1 mm nothing
        auto g = MakeGerm(1);
        Access::SetLesionLength(*g, 0, c.length);
        Access::SetShape(*g, 0, c.shape);
        g->SetDate(Date(7, 1));
        g->SumLesions(0);
        Access::Sporulate(*g, c.period, GermSteps::SporulationFactor(c.period, c.wetness, 1),
                          GermSteps::CrowdingFactor(0, Date(7, 1), 0));
        EXPECT_NEAR(static_cast<double>(g->Work().Produced), static_cast<double>(c.expected), 1e-9)
            << "L=" << static_cast<double>(c.length) << " p=" << c.period;
        EXPECT_EQ(g->GetPeriods(0).Produced[static_cast<std::size_t>(c.period)],
                  g->Work().Produced);
    }
}

// The laws of the night's production as the leaves' loop applies them (worked out by
// hand): the period's share of the night, the factor of a dry day, and the crowding of
// a leaf more than 80 % diseased, halved per day since then and capped at 2^-15.
TEST(OrGerm, SporulationLawsOfThePeriodAndTheCrowding) {
    EXPECT_FALSE(GermSteps::SporulationPeriod(2));
    for (int p = 3; p <= 6; ++p) EXPECT_TRUE(GermSteps::SporulationPeriod(p)) << p;
    EXPECT_FALSE(GermSteps::SporulationPeriod(7));
    struct FactorCase {
        int period;
        long double wetness;
        long double response;
        long double expected;
    };
    for (const FactorCase& c : {FactorCase{3, 1, 2, 0.3L}, FactorCase{4, 5, 2, 0.7L},
                                FactorCase{5, 1, 1, 0.35L}, FactorCase{6, 1, 1, 0.15L},
                                FactorCase{4, 0.5L, 1, 0.00035L}, FactorCase{6, 0, 4, 0.0006L}})
        EXPECT_NEAR(
            static_cast<double>(GermSteps::SporulationFactor(c.period, c.wetness, c.response)),
            static_cast<double>(c.expected), 1e-15)
            << "period " << c.period << " wetness " << static_cast<double>(c.wetness);

    const double date = Date(7, 20);
    struct CrowdingCase {
        long double ratio;
        double date80;
        long double expected;
    };
    for (const CrowdingCase& c : {
             CrowdingCase{0.8L, date - 3, 1},       // not above 0.8: no crowding
             CrowdingCase{0.81L, date, 1},          // the day it passed 0.8
             CrowdingCase{0.81L, date - 1, 0.5L},   // halved per day
             CrowdingCase{1.2L, date - 3, 0.125L},  // (also at the capped ratio)
             CrowdingCase{0.9L, date - 14, 1.0L / 16384},
             CrowdingCase{0.9L, date - 15, 1.0L / 32768},
             CrowdingCase{0.9L, date - 16, 1.0L / 32768},  // at most fifteen days
             CrowdingCase{0.9L, date - 40, 1.0L / 32768},
             CrowdingCase{0.9L, date - 2.5, 0.125L},  // whole days: 7/17 12 h is 7/17
         })
        EXPECT_EQ(GermSteps::CrowdingFactor(c.ratio, date, c.date80), c.expected)
            << "ratio " << static_cast<double>(c.ratio) << ", " << date - c.date80 << " days";
}

TEST(OrGerm, DispersalAndAttachment) {
    auto gp = MakeGerm(0);
    TGerm& g = *gp;
    g.SetDate(Date(7, 1));
    EXPECT_EQ(g.DispersalAmount(0, 1, Kernel(0.5L, 0.75L), 2), 0);  // empty pool
    Access::Work(g).Pool = 100;
    EXPECT_NEAR(static_cast<double>(g.DispersalAmount(0, 1, Kernel(0.5L, 0.75L), 2)),
                16.49744001279922, 1e-12);
    EXPECT_EQ(g.DispersalAmount(8, 1, Kernel(0.5L, 0.75L), 2), 0);

    // Own hill: distribution rate 1.3, the top leaf keeps 0.65 of everything it holds,
    // also on a call that brings nothing.
    g.AttachSelf(2, false, 10);
    EXPECT_NEAR(static_cast<double>(g.Work().Attached), 13, 1e-12);
    g.AttachSelf(2, true, 0);
    EXPECT_NEAR(static_cast<double>(g.Work().Attached), 8.45, 1e-12);
    EXPECT_EQ(g.GetPeriods(0).Attached[2], g.Work().Attached);

    // Other hills: distance 2, distribution rate 0.7.
    g.AttachFromOutside(3, 2, 100, Kernel(0.5L, 0.75L), 2);
    EXPECT_NEAR(static_cast<double>(g.Work().Outside), 5.06609881892046, 1e-12);
    EXPECT_EQ(g.GetPeriods(0).Outside[3], g.Work().Outside);
    const long double before = g.Work().Outside;
    g.AttachFromOutside(3, 2, 0, Kernel(0.5L, 0.75L), 2);  // nothing arrives
    EXPECT_EQ(g.Work().Outside, before);

    // Not before the population's first day.
    g.SetDate(Date(6, 30));
    g.AttachSelf(2, false, 10);
    g.AttachFromOutside(3, 0, 100, Kernel(1, 1), 2);
    EXPECT_EQ(g.Work().Outside, before);
}

TEST(OrGerm, ReleaseFromPoolAndIncompatibleRaces) {
    for (const bool compatible : {true, false}) {
        auto gp = MakeGerm(0, compatible ? 1 : 2, 1);
        TGerm& g = *gp;
        g.SetDate(Date(7, 1));
        Access::Work(g).Pool = 60;
        Access::Work(g).Produced = 30;
        Access::Work(g).Outside = 10;
        g.Release(5, 0.25L);
        EXPECT_EQ(g.Work().Pool, 75);
        EXPECT_EQ(g.Work().Released, compatible ? 25 : 0);
        EXPECT_EQ(g.GetPeriods(0).Remaining[5], 75);
        EXPECT_EQ(g.GetPeriods(0).Released[5], g.Work().Released);
        EXPECT_EQ(g.Work().Produced, 0);
        EXPECT_EQ(g.Work().Outside, 0);
    }
}

TEST(OrGerm, WashOffDryingWettingAndPenetration) {
    auto gp = MakeGerm(0);
    TGerm& g = *gp;
    g.SetDate(Date(7, 1));
    Access::Work(g).Attached = 100;
    Access::Work(g).Outside = 50;
    g.WashOff(1, 0.5L);
    EXPECT_EQ(g.Work().Attached, 50);
    EXPECT_EQ(g.Work().Outside, 25);

    for (const auto& [count, factor] :
         {std::pair{1, 1.0L}, std::pair{2, 0.1L}, std::pair{4, 0.001L}, std::pair{8, 1e-6L}}) {
        auto dp = MakeGerm(0);
        TGerm& d = *dp;
        d.SetDate(Date(7, 1));
        Access::Work(d).Attached = 1000;
        Access::SetWet(d, 3, 5);
        d.Dry(0, count);
        EXPECT_NEAR(static_cast<double>(d.Work().DryPool), static_cast<double>(1000 * factor),
                    1e-12);
        EXPECT_EQ(d.Work().Attached, 0);
        EXPECT_EQ(d.Wet(3), 0);
        EXPECT_EQ(d.GetDay(0).DryAttached, d.Work().DryPool);
    }

    // Wet spores age one period per wet period.
    Access::Work(g).Attached = 7;
    Access::Work(g).DryPool = 3;
    g.ShiftWet();
    EXPECT_EQ(g.Wet(0), 10);
    Access::Work(g).Attached = 4;
    g.ShiftWet();
    EXPECT_EQ(g.Wet(0), 4);
    EXPECT_EQ(g.Wet(1), 10);
    EXPECT_EQ(g.Work().DryPool, 0);
    // m = Wet[1] 10 x prob 0.5 x coef 0.8 x variation 1 x aging 0.9 x temperature 0.5
    //     x lesion 1 x (1 - control 0.2) x fertilizer 1.5 x 0.1 = 0.216
    g.Penetrate(1, 1, 0.2L, 0.5L, 0.9L, 1.5L, 0.5L, 0.8L, 1);
    EXPECT_NEAR(static_cast<double>(g.Work().Established), 0.216, 1e-15);
    EXPECT_EQ(g.GetDay(0).Established, g.Work().Established);
    EXPECT_EQ(g.Wet(1), 10);                                   // not reduced
    g.Penetrate(1, 1, 1.5L, 0.5L, 0.9L, 1.5L, 0.5L, 0.8L, 1);  // control above 1: m < 0
    EXPECT_NEAR(static_cast<double>(g.Work().Established), 0.216, 1e-15);
    // A dry period clears the wet spores.
    g.Dry(2, 1);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(g.Wet(k), 0) << k;
}

TEST(OrGerm, EstablishmentAroundQ12) {
    struct Case {
        long double established;
        long double ratio;
        long double expected;
    };
    // leaf area 10: q = 10 E / (10 (1 - R))
    for (const Case& c : {Case{1.19L, 0, 1.19L},               // q < 1.2: all of E
                          Case{1.2L, 0, 1.1708497006177532L},  // 1.04 x 1.2^0.65
                          Case{3, 0.5L, 1.6664859495076176L},  // q = 6
                          Case{1e9L, 0, 500},                  // capped at 500
                          // R >= 1 counts as 0.9999: q = 5000
                          Case{0.5L, 1.1L, 0.02638540970213002L}}) {
        auto gp = MakeGerm(0);
        TGerm& g = *gp;
        g.SetDate(Date(7, 1));
        Access::Work(g).Established = c.established;
        g.Establish(10, c.ratio);
        EXPECT_NEAR(static_cast<double>(g.GetDay(0).Cohort), static_cast<double>(c.expected),
                    1e-12);
        EXPECT_EQ(g.Work().Established, 0);
    }
}

TEST(OrGerm, LesionCountsOverOneAndFiveMillimetres) {
    auto gp = MakeGerm(4);
    TGerm& g = *gp;
    Access::SetCohort(g, 1, 2);
    Access::SetLesionLength(g, 1, 3);  // age 1
    Access::SetLesionLength(g, 2, 6);  // age 2
    g.SetDate(Date(7, 3));
    g.SumLesions(0);
    g.Establish(10, 0);
    // day 2: cohort 0 has age 2 (6 mm), cohort 1 age 1 (3 mm), cohort 2 age 0 (0 mm)
    EXPECT_EQ(g.GetDay(2).Lesions1mm, 6);
    EXPECT_EQ(g.GetDay(2).Lesions5mm, 4);
}

TEST(OrGerm, CountersSplitCompatibleAndResistantAlsoForTheSignBit) {
    // The 32nd line's value is the sign bit; a race compatible with it is counted with
    // the compatible lesions.
    auto top = MakeGerm(0, INT_MIN, INT_MIN);
    Access::SetLesions(*top, 0, 3, 0);
    Access::SetLesions(*top, 1, 5, 0);
    EXPECT_EQ(top->Lesions1mm(1), 5);
    EXPECT_EQ(top->NewLesions1mm(1), 2);
    EXPECT_EQ(top->ResistantLesions1mm(1), 0);

    // Incompatible, mutation exponent 2: divided by 100.
    auto r = MakeGerm(0, 2, 1);
    Access::SetLesions(*r, 0, 300, 200);
    Access::SetLesions(*r, 1, 200, 100);
    EXPECT_EQ(r->ResistantNewLesions1mm(0), 3);  // day 0: its own value
    EXPECT_EQ(r->Lesions1mm(1), 0);
    EXPECT_EQ(r->ResistantLesions1mm(1), 2);
    EXPECT_EQ(r->ResistantLesions5mm(1), 1);
    EXPECT_EQ(r->ResistantNewLesions1mm(1), -1);    // scaled difference
    EXPECT_EQ(r->ResistantNewLesions5mm(1), -100);  // a fall is returned unscaled
    Access::SetLesions(*r, 2, 0, 300);
    EXPECT_EQ(r->ResistantNewLesions5mm(2), 2);  // (300 - 100) / 100

    Access::SetAttachedCounts(*r, 2, {1, 2, 3, 4, 0, 0, 0, 0.5L});
    EXPECT_EQ(r->AttachedToday(2), 10.5L);
    EXPECT_EQ(r->AttachedToday(r->DayIndexOf(Date(6, 30))), 0);
    EXPECT_EQ(r->ResistantLesions1mm(-1), 0);
}

TEST(OrGerm, PastPeriodCountsKeepEveryKindAndSignOverManyDays) {
    auto gp = MakeGerm(0, 1, 1, 40);
    TGerm& g = *gp;
    // a kind all 0 is not stored: it reads as 0; a -0 is kept as it is
    TGermToday sparse;
    sparse.Periods[3].Produced = 2;
    sparse.Periods[0].Remaining = -0.0L;
    Access::KeepPeriods(g, 1, sparse);
    const TPeriodCounts one = g.GetPeriods(1);
    for (std::size_t p = 0; p < 8; ++p) {
        EXPECT_EQ(one.Attached[p], 0);
        EXPECT_EQ(one.Produced[p], p == 3 ? 2 : 0);
        EXPECT_EQ(one.Released[p], 0);
        EXPECT_EQ(one.Outside[p], 0);
        EXPECT_EQ(std::signbit(one.Remaining[p]), p == 0) << p;
    }
    // every kind of every day, beyond the first block of the store
    auto full = [](int day) {
        TGermToday today;
        for (std::size_t p = 0; p < 8; ++p)
            today.Periods[p] = {day + p * 0.125L, day + 0.5L, -1.0L * day - p, 0.25L * p + 1,
                                day * 8.0L + p + 1};
        return today;
    };
    for (int day = 2; day <= 40; ++day) Access::KeepPeriods(g, day, full(day));
    // a day closed again keeps the counts of its last closing
    Access::KeepPeriods(g, 5, sparse);
    EXPECT_EQ(g.GetPeriods(5).Produced[3], 2);
    EXPECT_EQ(g.GetPeriods(5).Attached[7], 0);
    for (int day = 2; day <= 40; ++day) {
        if (day == 5) continue;
        const TPeriodCounts c = g.GetPeriods(day);
        const TGermToday want = full(day);
        for (std::size_t p = 0; p < 8; ++p) {
            EXPECT_EQ(c.Attached[p], want.Periods[p].Attached) << day;
            EXPECT_EQ(c.Produced[p], want.Periods[p].Produced) << day;
            EXPECT_EQ(c.Released[p], want.Periods[p].Released) << day;
            EXPECT_EQ(c.Remaining[p], want.Periods[p].Remaining) << day;
            EXPECT_EQ(c.Outside[p], want.Periods[p].Outside) << day;
        }
    }
    // a day never closed has none
    EXPECT_EQ(g.GetPeriods(0).Attached[0], 0);
    EXPECT_EQ(g.GetPeriods(0).Remaining[0], 0);
}

TEST_F(OrGermFiles, DumpLayout) {
    auto gp = MakeGerm(10);
    TGerm& g = *gp;
    g.SetFilePrefix(Dir + "1-10");
    Access::SetAttachedCounts(g, 1, {0, 0, 0, 0, 0, 0, 0, 0.5L});
    g.SaveDump();
    EXPECT_EQ(g.DumpFileName(), Dir + "1-10TGerm0.CSV");
    const std::vector<std::string> lines = ReadTextLines(g.DumpFileName());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(
        lines[0],
        "成長開始日,菌レース名,菌レース値,菌数,感染日,感染葉,初期感染分配率,誘導抵抗性,"
        "誘導抵抗性発現病斑長径,誘導抵抗性持続日数,突然変異発生べき数,分配率(自家),分配率(他家),"
        "安定化淘汰係数,レコード件数");
    EXPECT_EQ(lines[1], "2010/07/01,R1,1,10,2010/07/01,6,0,0.5,0.2,5,2,1.3,0.7,1,4,:");
    EXPECT_EQ(
        lines[2],
        "日付,病斑長径,潜伏中の病斑数,病斑形状,乾燥付着分生胞子数,侵入定着した胞子数, 病斑面積, "
        "1mm病斑,5mm病斑,付着分生胞子数(12),(15),(18),(21),(24),(3),(6),(9),"
        "分生胞子数(12),(15),(18),(21),(24),(3),(6),(9),"
        "離脱分生胞子数(12),(15),(18),(21),(24),(3),(6),(9),"
        "残存分生胞子数(12),(15),(18),(21),(24),(3),(6),(9),"
        "外部からの付着分生胞子数(12),(15),(18),(21),(24),(3),(6),(9)");
    std::string zeros40;
    for (int i = 0; i < 40; ++i) zeros40 += "0,";
    EXPECT_EQ(lines[3], "2010/07/01,0.1,10,0,0,10,0,0,0," + zeros40 + ":");
    EXPECT_EQ(lines[4],
              "2010/07/02,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0.5,"
              "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,:");
}
