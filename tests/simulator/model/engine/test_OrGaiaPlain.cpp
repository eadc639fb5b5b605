// The engine's shortcuts (the dispersal law factorised, spores between hills summed per
// hill, the spore production summed once a day, the sums of the lesions that no longer
// change kept from day to day) must not change the results:
// - data/plain-3x3x45/ holds every file of a small generated case (3 lines, 3 races,
//   45 days, all table rows, with the leaf and population dumps) as the engine before
//   the shortcuts writes it, computing every amount on its own (scripts/regen-fixtures
//   builds that engine from the history with today's numeric routines); a run today
//   must agree with it to a relative 1e-12 per number, every text identical;
// - on a larger field the same run with the spores between hills summed and announced
//   population after population (as for hills that carry different races) agrees as
//   closely.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "BenchCompare.h"
#include "BenchData.h"
#include "EngineTestUtil.h"
#include "OrExecPa.h"
#include "OrGaia.h"
#include "OrInheri.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "OrRunRecord.h"

namespace fs = std::filesystem;

namespace {

constexpr int Year = 2010;

class OrGaiaPlain : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Root = (fs::temp_directory_path() /
                (std::string("kev-plain-") + info->name() + "-" + std::to_string(::getpid())))
                   .string() +
               "/";
        fs::remove_all(Root);
    }
    void TearDown() override { fs::remove_all(Root); }

    std::unique_ptr<TDMOrManage> Open(const std::string& folder) const {
        TDMOrManage::Options options;
        options.SettingsPath = folder + "kevranot.ini";
        options.ProgramDir = folder;
        options.CurrentYear = Year;
        return std::make_unique<TDMOrManage>(options);
    }

    // Generates the case in Root + sub and runs the field directly with the options;
    // returns the result folder.
    // `change` may alter the data sets before the run; `summedDays` receives the days
    // whose spores between hills were summed.
    std::string RunField(const TBenchCase& c, const std::string& sub, const TRunOptions& options,
                         bool oneByOne = false,
                         const std::function<void(TDMOrManage&)>& change = {},
                         int* summedDays = nullptr) const {
        const std::string folder = Root + sub;
        WriteBenchFolder(folder, Year, {c});
        const auto manage = Open(folder);
        if (change) change(*manage);
        TExecParams exec(*manage);
        exec.LoadFromFile(manage->ExecFileName(c.ExecTitle()));
        const auto conditions = manage->LoadRunConditions(exec);
        TOrGaia gaia;
        if (oneByOne) TEngineTestAccess::AnnounceEachPopulation(gaia);
        TEngineTestAccess::SplitEveryPlant(gaia);
        gaia.Run(&exec, *conditions, options);
        if (summedDays != nullptr) *summedDays = TEngineTestAccess::SummedDays(gaia);
        return manage->ResultFolderName(c.ExecTitle());
    }

    static std::string Describe(const TFolderComparison& c) {
        char largest[32];
        std::snprintf(largest, sizeof largest, "%.3Lg", c.MaxRelative);
        std::string text = std::to_string(c.Files) + " files, " + std::to_string(c.Numbers) +
                           " numbers, largest relative difference " + largest + " at " + c.MaxWhere;
        for (const std::string& p : c.Problems) text += "\n  " + p;
        return text;
    }

    std::string Root;
};

}  // namespace

TEST_F(OrGaiaPlain, SmallCaseAgreesWithTheFilesOfThePlainEngine) {
    const TBenchCase c = ParseBenchCase("3x3x45", Year);
    WriteBenchFolder(Root, Year, {c});
    const auto manage = Open(Root);
    TExecParams exec(*manage);
    exec.LoadFromFile(manage->ExecFileName(c.ExecTitle()));
    manage->RunSimulation(exec, omNone, 0, 6);

    const std::string kept = std::string(KEV_TEST_DATA) + "/plain-3x3x45";
    const TFolderComparison result =
        CompareResultFolders(kept, manage->ResultFolderName(c.ExecTitle()), 1e-12L);
    EXPECT_TRUE(result.Agrees()) << Describe(result);
    // every file of the kept run: 15 tables, 3 plants with their ratio files, 30 leaf
    // and 90 population dumps, the execution data set
    EXPECT_EQ(result.Files, 130u);
    EXPECT_GT(result.Numbers, 190000u);
}

TEST_F(OrGaiaPlain, SporesBetweenHillsSummedAgreeWithThemAnnouncedOneByOne) {
    const TBenchCase c = ParseBenchCase("7x4x50", Year);
    std::string folders[2];
    for (int summed = 0; summed < 2; ++summed)
        folders[summed] =
            RunField(c, summed ? "summed/" : "announced/", TRunOptions{}, summed == 0);
    const TFolderComparison result = CompareResultFolders(folders[0], folders[1], 1e-12L);
    EXPECT_TRUE(result.Agrees()) << Describe(result);
    // 7 plants: plant and ratio files, 10 leaves with 4 populations each, the data set
    EXPECT_EQ(result.Files, 7u * (2 + 10 + 40) + 1);
    // the run is not trivial: spores went between hills
    EXPECT_GT(result.Numbers, 100000u);
}

// Two races with the same mask (the same compatible lines): the spores other hills send
// of either go to the first population of the mask, as announced one by one; the summed
// path takes such a field too, and agrees with the announcements.
TEST_F(OrGaiaPlain, RacesSharingAMaskAreSummedAndAgreeWithThemAnnounced) {
    const TBenchCase c = ParseBenchCase("6x4x50", Year);
    const auto shareMask = [&](TDMOrManage& manage) {
        TInherit inherit;
        const std::string path = manage.InheritFileName(c.SetTitle());
        inherit.LoadFromFile(path);
        ASSERT_GE(inherit.RaceRows.size(), 2u);
        // R01 takes R02's cells (its name stays)
        const std::string& second = inherit.RaceRows[1];
        inherit.RaceRows[0] = inherit.RaceNames[0] + second.substr(second.find(','));
        inherit.SaveToFile(path);
    };
    std::string folders[2];
    int summedDays[2] = {0, 0};
    for (int summed = 0; summed < 2; ++summed)
        folders[summed] = RunField(c, summed ? "summed/" : "announced/", TRunOptions{}, summed == 0,
                                   shareMask, &summedDays[summed]);
    EXPECT_EQ(summedDays[0], 0);
    EXPECT_EQ(summedDays[1], 50);  // every day summed, also with the shared mask
    const TFolderComparison result = CompareResultFolders(folders[0], folders[1], 1e-12L);
    EXPECT_TRUE(result.Agrees()) << Describe(result);
    EXPECT_GT(result.Numbers, 100000u);
}

// The per-plant steps run on several threads; the files are the same byte for byte
// whatever their number (also more threads than the machine has, and more than plants).
TEST_F(OrGaiaPlain, ThreadCountChangesNoByte) {
    const TBenchCase c = ParseBenchCase("5x3x40", Year);
    std::string folders[3];
    const int threads[3] = {1, 3, 8};
    for (int t = 0; t < 3; ++t) {
        TRunOptions options;
        options.Threads = threads[t];
        folders[t] = RunField(c, "t" + std::to_string(threads[t]) + "/", options);
    }
    for (int t = 1; t < 3; ++t) {
        const TFolderComparison result = CompareResultFolders(folders[0], folders[t], 0);
        EXPECT_TRUE(result.Agrees()) << threads[t] << " threads: " << Describe(result);
        EXPECT_EQ(result.MaxRelative, 0) << threads[t] << " threads";
        EXPECT_GT(result.Files, 5u * (2 + 9 + 27));  // 40 days: nine leaves emerge
    }
}

// Without dumps the populations keep only the day sums of their period counts; the
// tables and plant files are the same byte for byte as with the dumps.
TEST_F(OrGaiaPlain, TablesWithoutDumpsAreTheTablesWithDumps) {
    const TBenchCase c = ParseBenchCase("4x3x60", Year);
    std::string folders[2];
    for (int dumps = 0; dumps < 2; ++dumps) {
        const std::string folder = Root + (dumps ? "dumps/" : "plain/");
        WriteBenchFolder(folder, Year, {c});
        const auto manage = Open(folder);
        TRunOptions options;
        options.WriteDumps = dumps == 1;
        TExecParams exec(*manage);
        exec.LoadFromFile(manage->ExecFileName(c.ExecTitle()));
        manage->RunSimulation(exec, omNone, 0, 6, options);
        folders[dumps] = manage->ResultFolderName(c.ExecTitle()) + "/";
    }
    TFolderComparison result;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folders[0])) {
        const std::string name = entry.path().filename().string();
        // The run record and the copies of the inputs are no tables.
        if (!entry.is_regular_file() || name == RunRecordFileName) continue;
        CompareResultFile(folders[1] + name, folders[0] + name, name, 0, result);
        ++files;
    }
    EXPECT_EQ(files, 15u + 2 * 4 + 1);  // tables, plant and ratio files, the data set
    EXPECT_EQ(result.Files, files);
    EXPECT_TRUE(result.Agrees()) << Describe(result);
    EXPECT_EQ(result.MaxRelative, 0);
}
