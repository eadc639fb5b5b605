// Runs made in memory on a copy of the sample data set, against ordinary variants made
// with the sweep and run by the run driver: the same tables, line for line, and the
// same summary; runs on several threads at once and one after the other on one worker
// give the same results; refused keys and values.
#include "OrExecPa.h"
#include "OrManage.h"
#include "OrMemoryRun.h"
#include "OrPresent.h"
#include "OrResultTables.h"
#include "OrVary.h"
#include "SampleTestUtil.h"
#include "WynError.h"
#include "WynText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

class MemoryRunTest : public SampleFolderTest {
protected:
    // The one variant of `keys` = `values` written by the sweep under `prefix` and run
    // as "run --rows 2 --no-dumps" runs it; its result folder.
    std::string RunVariant(const std::vector<std::string>& keys,
                           const std::vector<std::string>& values, const std::string& prefix) {
        std::vector<std::string> sets;
        for (std::size_t k = 0; k < keys.size(); ++k) sets.push_back(keys[k] + "=" + values[k]);
        const TVaryPlan plan = PlanVariants(*Manage, Base, sets, prefix);
        WriteVariants(*Manage, plan);
        EXPECT_EQ(plan.Variants.size(), 1u);
        TExecParams exec(*Manage);
        exec.LoadFromFile(Manage->ExecFileName(plan.Variants[0].Title));
        TRunOptions options;
        options.WriteDumps = false;
        Manage->RunSimulation(exec, omNone, 0, 2, options);
        return Manage->ResultFolderName(plan.Variants[0].Title) + "/";
    }

    const std::string Base = "サンプル実行";
};

void ExpectSameRows(const TRunSummary& got, const TRunSummary& want) {
    ASSERT_EQ(got.Rows.size(), want.Rows.size());
    for (std::size_t i = 0; i < got.Rows.size(); ++i) {
        const TSummaryRow& a = got.Rows[i];
        const TSummaryRow& b = want.Rows[i];
        SCOPED_TRACE(b.Line);
        EXPECT_EQ(a.Line, b.Line);
        EXPECT_EQ(a.Final1mm, b.Final1mm);
        EXPECT_EQ(a.Final5mm, b.Final5mm);
        EXPECT_EQ(a.Audpc5mm, b.Audpc5mm);
        ASSERT_EQ(a.PeakAreaRatio.has_value(), b.PeakAreaRatio.has_value());
        if (a.PeakAreaRatio) {
            EXPECT_EQ(a.PeakAreaRatio->Value, b.PeakAreaRatio->Value);
            EXPECT_EQ(a.PeakAreaRatio->Date, b.PeakAreaRatio->Date);
        }
        EXPECT_EQ(a.FirstAbove, b.FirstAbove);
        EXPECT_EQ(a.OutsideShare, b.OutsideShare);
    }
    EXPECT_EQ(got.Curve.Dates, want.Curve.Dates);
    EXPECT_EQ(got.Curve.Values, want.Curve.Values);
}

}  // namespace

// Keys of all three data sets a sweep changes (cultivation, rice hills per race and
// line, per line, execution): every table equals the file of the ordinary run, and
// so does the summary.
TEST_F(MemoryRunTest, RowEqualsSweepAndRun) {
    const std::vector<std::string> keys = {"h-diff", "lesions:R-A", "area-ratio:2", "days"};
    const std::vector<std::vector<std::string>> rows = {{"1500.5", "4", "80", "60"},
                                                        {"900", "0.5", "100", "75"}};
    TMemoryRunBase base(*Manage, Base, keys);
    ASSERT_EQ(base.Settings().size(), keys.size());
    EXPECT_EQ(base.Settings()[1].Name, "lesions:R-A");
    TMemoryRun run(base);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        const std::string folder = RunVariant(keys, rows[r], "mem" + std::to_string(r));
        run.Run(rows[r]);
        for (int kind = 1; kind <= TableKindCount; ++kind) {
            const std::string file =
                folder + TableKinds[static_cast<std::size_t>(kind)].Stem + ".CSV";
            EXPECT_EQ(run.TableLines(kind), ReadTextLines(file)) << file;
        }
        const TRunSummary want = SummarizeRun(folder, 10.0L);
        const TRunSummary got = run.Summary(10.0L);
        ExpectSameRows(got, want);
        ASSERT_EQ(got.Rows.size(), 5u);  // four lines and the field
        EXPECT_GT(*got.Rows.back().Final5mm, 0);
        const TTableGroup* field = run.Group(10, FieldRowName);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Dates.size(), static_cast<std::size_t>(std::stoi(rows[r][3])));
        EXPECT_EQ(field->Totals.back(), got.Rows.back().Final5mm);
        ASSERT_NE(run.Group(8, "L1-Pia"), nullptr);
        EXPECT_EQ(run.Group(8, "なし"), nullptr);
        EXPECT_EQ(got.Varied.size(), keys.size());
        EXPECT_EQ(got.Varied[0], (std::pair<std::string, std::string>("h-diff", rows[r][0])));
    }
}

// One worker's runs do not depend on the runs before them, and workers on several
// threads at once give what one gives alone.
TEST_F(MemoryRunTest, RunsIndependentOfOrderAndThreads) {
    TMemoryRunBase base(*Manage, Base, {"fertilizer", "other-rate:R-B", "infect-days"});
    const std::vector<std::vector<std::string>> rows = {
        {"0.5", "0.2", "20"}, {"1.5", "1.4", "40"}, {"1.0", "0.7", "30"}, {"2.5", "0.1", "25"}};
    std::vector<long double> alone;
    for (const auto& row : rows) {
        TMemoryRun single(base);
        single.Run(row);
        alone.push_back(single.Summary().Rows.back().Audpc5mm);
    }
    EXPECT_NE(alone[0], alone[1]);

    // The same worker, the rows in reverse order.
    TMemoryRun reused(base);
    for (std::size_t i = rows.size(); i-- > 0;) {
        reused.Run(rows[i]);
        EXPECT_EQ(reused.Summary().Rows.back().Audpc5mm, alone[i]) << i;
    }

    // Four threads, each its own worker, every row twice.
    std::vector<long double> got(rows.size() * 2, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            TMemoryRun run(base);
            for (std::size_t i = static_cast<std::size_t>(t); i < got.size(); i += 4) {
                run.Run(rows[i % rows.size()]);
                got[i] = run.Summary().Rows.back().Audpc5mm;
            }
        });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], alone[i % rows.size()]) << i;
}

// The keys and values vary refuses are refused here with its messages; a refused row
// leaves no tables behind, and the worker runs the next row.
TEST_F(MemoryRunTest, RefusesWhatVaryRefuses) {
    const auto message = [&](const std::vector<std::string>& keys) {
        try {
            TMemoryRunBase base(*Manage, Base, keys);
        } catch (const EWynError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_NE(message({"no-such-key"}).find("不明な項目です: no-such-key"), std::string::npos);
    EXPECT_NE(message({"lesions:R-X"}).find("レース R-X はありません"), std::string::npos);
    EXPECT_NE(message({"lesions:R-A:L1-Pia", "lesions:R-A"}).find("同じ値を変えます"),
              std::string::npos);
    EXPECT_NE(message({}), "");

    TMemoryRunBase base(*Manage, Base, {"h-diff", "lesions:R-A"});
    EXPECT_THROW(base.CheckValues({"0", "3"}), EWynError);       // h-diff > 0
    EXPECT_THROW(base.CheckValues({"100.25", "3"}), EWynError);  // one decimal
    EXPECT_THROW(base.CheckValues({"100"}), EWynError);          // a value short
    EXPECT_NO_THROW(base.CheckValues({"100.5", "3"}));
    TMemoryRun run(base);
    run.Run({"2826", "3"});
    const long double first = run.Summary().Rows.back().Audpc5mm;
    EXPECT_THROW(run.Run({"2826", "-1"}), EWynError);
    EXPECT_THROW(run.Table(10), EWynError);
    run.Run({"2826", "3"});
    EXPECT_EQ(run.Summary().Rows.back().Audpc5mm, first);
}

// The value texts a study gives: rounded to what the file keeps, accepted by the checks.
TEST(VaryNumbers, ValueTextsAsTheFileKeepsThem) {
    struct Case {
        const char* Key;
        long double Value;
        const char* Text;
    };
    for (const Case& c : {Case{"h-diff", 1234.5678L, "1234.6"}, Case{"infect-days", 29.5L, "30"},
                          Case{"lesions", 3.14159265L, "3.141593"},
                          Case{"stabilizing", 0.25L, "0.25"}, Case{"mutation", 7.2L, "7"}}) {
        const TVaryKey* key = FindVaryKey(c.Key);
        ASSERT_NE(key, nullptr) << c.Key;
        EXPECT_EQ(VaryValueText(*key, c.Value), c.Text) << c.Key;
    }
    const TVaryNumber h = VaryNumber(*FindVaryKey("h-diff"));
    EXPECT_TRUE(h.Numeric);
    // A coefficient of 0 is refused: an open minimum, or the smallest one-decimal value.
    EXPECT_TRUE(h.MinOpen ? h.Min >= 0 : h.Min > 0);
    EXPECT_EQ(h.Max, 100000);
    EXPECT_FALSE(VaryNumber(*FindVaryKey("start")).Numeric);
    EXPECT_TRUE(VaryNumber(*FindVaryKey("days")).Integer);
}
