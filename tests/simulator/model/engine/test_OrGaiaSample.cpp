// Regression run on the sample data set (samples/): the fifteen tables of a complete
// 80-day season of four lines and three races must stay as they are kept in
// data/sample/. The kept tables pin the present results (the other tests check the
// rules against worked values); any change of a result beyond rounding (a relative
// 1e-12, texts identical) shows here and must be explained. After a deliberate change
// of the model, scripts/regen-fixtures writes them anew for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BenchCompare.h"
#include "EngineTestUtil.h"
#include "OrExecPa.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "WynFunc.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

using OrGaiaSample = enginetest::EngineTest;

TEST_F(OrGaiaSample, SeasonTablesStayAsKept) {
    const fs::path samples = fs::path(KEV_TEST_DATA) / ".." / ".." / ".." / ".." / ".." / "samples";
    ASSERT_TRUE(fs::exists(samples / "菌動態.txt")) << samples;
    const fs::path work = fs::path(Dir) / "sample";
    fs::create_directories(work);
    for (const char* sub : {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行"})
        fs::copy(samples / sub, work / sub, fs::copy_options::recursive);
    fs::copy_file(samples / "菌動態.txt", work / "菌動態.txt");

    TDMOrManage::Options options;
    options.SettingsPath = (work / "kevranot.ini").string();
    options.ProgramDir = work.string() + "/";
    options.CurrentYear = 2010;
    TDMOrManage manage(options);
    const std::string base = work.string() + "/";
    manage.WeatherDir = base + "気象/";
    manage.GrowDir = base + "生育/";
    manage.EnvDir = base + "栽培/";
    manage.InheritDir = base + "遺伝系統/";
    manage.StumpDir = base + "株情報/";
    manage.ExecDir = base + "実行/";

    TExecParams params(manage);
    params.LoadFromFile(manage.ExecFileName("サンプル実行"));
    int days = 0;
    TRunOptions run;
    run.OnProgress = [&] { ++days; };
    manage.RunSimulation(params, omNone, 0, 6, run);
    EXPECT_EQ(days, params.Days);

    const fs::path kept = fs::path(KEV_TEST_DATA) / "sample";
    const std::string resultDir = manage.ResultFolderName("サンプル実行") + "/";
    for (int i = 1; i <= 15; ++i) {
        const std::string name = std::string(OutputNames[static_cast<std::size_t>(i)]) + ".CSV";
        const std::string got = Bytes(resultDir + name);
        EXPECT_EQ(got.find("nan"), std::string::npos) << name;
        EXPECT_EQ(got.find("inf"), std::string::npos) << name;
        ASSERT_TRUE(fs::exists(kept / name)) << name;
        TFolderComparison c;
        CompareResultFile((kept / name).string(), resultDir + name, name, 1e-12L, c);
        std::string problems;
        for (const std::string& p : c.Problems) problems += "\n  " + p;
        EXPECT_TRUE(c.Agrees()) << name << " differs from the kept table:" << problems;
        EXPECT_GT(c.Numbers, 80u) << name;
    }
}
