// The mixture of lines: the map from the unit box to shares, and the search on two
// lines of the sample against a fine grid of ordinary runs.
#include "FitSample.h"
#include "OrMixture.h"
#include "OrSummary.h"
#include "WynError.h"
#include "WynFormat.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

long double Sum(const std::vector<long double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0L);
}

long double FieldAudpc(const TFitTables& t) {
    for (const TTableGroup& g : t.Lesions5mm)
        if (g.Heading == "同質遺伝子系統:総合計") {
            std::vector<long double> values;
            for (const auto& v : g.Totals) values.push_back(v.value_or(0));
            return Audpc(g.Dates, values);
        }
    ADD_FAILURE() << "no field group";
    return 0;
}

}  // namespace

TEST(MixtureShares, EveryPointGivesSharesOfTheTotalAboveTheMinimum) {
    // Two lines: the first share runs from the minimum to the total less the minimum.
    EXPECT_EQ(SharesOfPoint({0.0}, 50, 5), (std::vector<long double>{5, 45}));
    EXPECT_EQ(SharesOfPoint({1.0}, 50, 5), (std::vector<long double>{45, 5}));
    EXPECT_EQ(SharesOfPoint({0.5}, 50, 5), (std::vector<long double>{25, 25}));
    // Hundredths on the running sums: the shares keep the total exactly.
    const std::vector<long double> third = SharesOfPoint({1 - std::pow(2.0 / 3.0, 2), 0.5}, 100, 1);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_NEAR(third[0], 33.33L, 1e-12L);
    EXPECT_NEAR(third[1], 33.34L, 1e-12L);
    EXPECT_NEAR(third[2], 33.33L, 1e-12L);
    for (const std::vector<double>& u :
         {std::vector<double>{0.1, 0.9, 0.3}, {0, 0, 0}, {1, 1, 1}, {0.77, 0.01, 0.5}}) {
        const std::vector<long double> s = SharesOfPoint(u, 100, 2.5);
        ASSERT_EQ(s.size(), 4u);
        EXPECT_NEAR(Sum(s), 100.0L, 1e-12L);
        for (const long double x : s) EXPECT_GE(x, 2.5L - 1e-12L);
        // Back to the point and to the same shares again.
        const std::vector<long double> again = SharesOfPoint(PointOfShares(s, 100, 2.5), 100, 2.5);
        for (std::size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(again[i], s[i], 0.011L);
    }
    // The sample's base: a quarter each.
    const std::vector<long double> base = {25, 25, 25, 25};
    EXPECT_EQ(SharesOfPoint(PointOfShares(base, 100, 1), 100, 1), base);
}

class MixtureSample : public FitSample {};

TEST_F(MixtureSample, TwoLinesAgainstAFineGridOfOrdinaryRuns) {
    // A shorter season of the sample; L1-Pia and L4-Pi+ share the 50 % the other two
    // lines leave them.
    WriteVariants(*Manage, PlanVariants(*Manage, "サンプル実行", {"days=50"}, "短縮"));
    const std::string base = "短縮-1";
    long double bestValue = 0, bestShare = 0, value25 = 0;
    std::vector<std::pair<int, long double>> grid;
    for (int a = 5; a <= 45; a += 2) {
        const TFitTables t = OrdinaryRun({"area-ratio:L1-Pia=" + std::to_string(a),
                                          "area-ratio:L4-Pi+=" + std::to_string(50 - a)},
                                         "格子" + std::to_string(a), base);
        const long double v = FieldAudpc(t);
        if (a == 25) value25 = v;
        grid.emplace_back(a, v);
        if (a == 5 || v < bestValue) {
            bestValue = v;
            bestShare = a;
        }
    }
    // The grid's best lies inside, not on its ends.
    ASSERT_GT(bestShare, 5);
    ASSERT_LT(bestShare, 45);

    TMixtureRequest request;
    request.ExecTitle = base;
    request.Target = TMixtureTarget::Audpc5mm;
    request.Lines = {"L1-Pia", "4"};
    request.MinShare = 5;
    request.Job.Options.Algorithm = TFitAlgorithm::Crs2;
    request.Job.Options.MaxRuns = 80;
    request.Job.OutFolder = Dir + "mix";
    request.Job.SaveAs = "最適混合";
    TMixtureSearch search(*Manage, request);
    EXPECT_EQ(search.LineNames(), (std::vector<std::string>{"L1-Pia", "L4-Pi+"}));
    EXPECT_EQ(search.Total(), 50.0L);
    search.Run();
    const std::vector<TMixtureOutcome>& o = search.Outcomes();
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0].Name, "base");
    EXPECT_EQ(o[0].Shares, (std::vector<long double>{25, 25}));
    EXPECT_EQ(o[1].Shares, (std::vector<long double>{25, 25}));
    // The base as the ordinary run of 25/25 gives it.
    EXPECT_NEAR(o[0].Audpc5mm, value25, 1e-9L * value25);
    // The AUDPC over the share is jagged (the engine's day steps make dips of a few per
    // cent from one grid point to the next): the best shares are those whose grid value
    // comes within 1 % of the grid's lowest, here 27 to 39 % of L1-Pia. The optimum lies
    // among them (within a grid step) and is at least as low as the grid's best.
    int lowShare = 100, highShare = 0;
    for (const auto& [a, v] : grid)
        if (v <= bestValue * 1.01L) {
            lowShare = std::min(lowShare, a);
            highShare = std::max(highShare, a);
        }
    const TMixtureOutcome& optimum = o[2];
    EXPECT_GE(optimum.Shares[0], lowShare - 2);
    EXPECT_LE(optimum.Shares[0], highShare + 2);
    EXPECT_NEAR(Sum(optimum.Shares), 50.0L, 1e-12L);
    EXPECT_LE(optimum.Audpc5mm, bestValue * (1 + 1e-12L));
    EXPECT_DOUBLE_EQ(search.Result().BestValue, static_cast<double>(optimum.Audpc5mm));

    const std::vector<std::string> files = search.WriteOutputs();
    EXPECT_EQ(files.size(), 3u);
    const std::vector<std::string> table = ReadTextLines(Dir + "mix/shares.csv");
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0],
              "mixture,L1-Pia,L4-Pi+,final_5mm,audpc_5mm,peak_area_ratio,audpc_5mm_vs_base");
    EXPECT_EQ(table[1].substr(0, 11), "base,25,25,");
    // The saved optimum, run as an ordinary data set, gives the optimum's value.
    EXPECT_EQ(search.SaveOptimum(), "最適混合");
    const long double saved = FieldAudpc(RunTitle("最適混合"));
    EXPECT_NEAR(saved, optimum.Audpc5mm, 1e-9L * saved);
}

TEST_F(MixtureSample, RefusedMixturesWriteNothing) {
    const struct {
        std::vector<std::string> Lines;
        long double MinShare;
        std::string Expected;
    } cases[] = {
        {{"L1-Pia"}, 1, "割合を探す系統を二つ以上指定してください"},
        {{"L1-Pia", "L9"}, 1, "系統 L9 はありません"},
        {{"L1-Pia", "1"}, 1, "同じ値を変えます"},
        {{"L1-Pia", "L2-Pii"},
         25,
         "選んだ系統の葉面積比率の合計 50 では、2 系統それぞれに 25 % 以上"},
        {{}, 0, "--min-share は 0 より大きく小数第2位までの数です: 0"},
        {{}, 1.005L, "--min-share は 0 より大きく小数第2位までの数です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        TMixtureRequest request;
        request.ExecTitle = "サンプル実行";
        request.Lines = c.Lines;
        request.MinShare = c.MinShare;
        request.Job.OutFolder = Dir + "mix";
        request.Job.SaveAs = "新しい混合";
        try {
            TMixtureSearch search(*Manage, request);
            ADD_FAILURE() << "accepted";
        } catch (const EWynError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(Dir + "mix"));
        EXPECT_FALSE(std::filesystem::exists(Manage->ExecFileName("新しい混合")));
    }
}
