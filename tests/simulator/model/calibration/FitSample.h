#pragma once
// A copy of the sample data set in a folder of its own, with its data module, and an
// ordinary variant made by the sweep and run by the run driver: what the fits are
// checked against.
#include "../../SampleCopy.h"
#include "OrExecPa.h"
#include "OrFitRun.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "OrVary.h"
#include "WynText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class FitSample : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() /
               ("kev_fit_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        Dir = root.string() + "/";
        const std::string ini = kevtest::CopySample(KEV_SAMPLES, Dir);
        TDMOrManage::Options o;
        o.SettingsPath = ini;
        o.ProgramDir = Dir;
        o.CurrentYear = 2010;
        Manage = std::make_unique<TDMOrManage>(o);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The variant of the settings "KEY=VALUE" written by the sweep under `prefix`, run
    // by the run driver with race, line and field rows; its tables read from its files.
    TFitTables OrdinaryRun(const std::vector<std::string>& sets, const std::string& prefix,
                           const std::string& base = "サンプル実行") {
        const TVaryPlan plan = PlanVariants(*Manage, base, sets, prefix);
        WriteVariants(*Manage, plan);
        return RunTitle(plan.Variants.at(0).Title);
    }
    TFitTables RunTitle(const std::string& title) {
        TExecParams exec(*Manage);
        exec.LoadFromFile(Manage->ExecFileName(title));
        TRunOptions options;
        options.WriteDumps = false;
        Manage->RunSimulation(exec, omNone, 0, FitRowMode, options);
        return ReadFitTables(Manage->ResultFolderName(title) + "/");
    }

    std::filesystem::path root;
    std::string Dir;
    std::unique_ptr<TDMOrManage> Manage;
};

// The total of the group on the day, as the table file has it.
inline long double TableValue(const std::vector<TTableGroup>& groups, const std::string& heading,
                              std::size_t day) {
    for (const TTableGroup& g : groups)
        if (g.Heading == heading) return g.Totals.at(day).value_or(0);
    ADD_FAILURE() << "no group " << heading;
    return 0;
}
