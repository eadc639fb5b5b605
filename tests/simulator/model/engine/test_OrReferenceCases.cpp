// Independent references: data/reference/caseNNN holds small complete data sets and the
// result files that an implementation written apart from this one (in double precision)
// computed from them (data/reference/README.md). Each case runs as a user runs it (the
// settings file naming its folders, season year 2026, dumps on, its row mode) and every
// CSV of the result folder must equal its expected file: the same lines and items, texts
// identical, numbers within a relative 1e-7, and no CSV more or less.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "BenchCompare.h"
#include "OrExecPa.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "WynText.h"

namespace fs = std::filesystem;

namespace {

struct TReferenceCase {
    const char* Title;
    std::uint8_t Rows;  // the row mode of the run
};

void PrintTo(const TReferenceCase& c, std::ostream* os) { *os << c.Title; }

// The cases and their row modes as the data's README gives them.
const TReferenceCase kCases[] = {{"case301", 6}, {"case302", 2}, {"case303", 0}};

constexpr int kSeasonYear = 2026;
constexpr long double kTolerance = 1e-7L;

bool IsCsv(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext == ".CSV";
}

std::set<std::string> CsvNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && IsCsv(entry.path()))
            names.insert(entry.path().filename().string());
    return names;
}

std::string Describe(const TFolderComparison& c) {
    char largest[32];
    std::snprintf(largest, sizeof largest, "%.3Lg", c.MaxRelative);
    std::string text = std::to_string(c.Files) + " files, " + std::to_string(c.Numbers) +
                       " numbers, largest relative difference " + largest + " at " + c.MaxWhere;
    for (const std::string& p : c.Problems) text += "\n  " + p;
    if (c.ProblemCount > c.Problems.size())
        text += "\n  ... " + std::to_string(c.ProblemCount - c.Problems.size()) + " more";
    return text;
}

class OrReferenceCase : public ::testing::TestWithParam<TReferenceCase> {
protected:
    void SetUp() override {
        Root = fs::temp_directory_path() / ("kev-reference-" + std::string(GetParam().Title) + "-" +
                                            std::to_string(::getpid()));
        fs::remove_all(Root);
    }
    void TearDown() override { fs::remove_all(Root); }

    fs::path Root;
};

TEST_P(OrReferenceCase, EveryResultFileAgreesWithTheIndependentImplementation) {
    const TReferenceCase& c = GetParam();
    const fs::path source = fs::path(KEV_TEST_DATA) / "reference" / c.Title;
    ASSERT_TRUE(fs::is_directory(source / "data")) << source;
    // The run clears and fills its result folder: it works on a copy of the data.
    fs::create_directories(Root);
    fs::copy(source / "data", Root / "data", fs::copy_options::recursive);
    const std::string data = (Root / "data").string() + "/";
    const std::string ini = (Root / "kevranot.ini").string();
    WriteTextLines(ini, {"[Path]", "栽培=" + data + "env/", "実行=" + data + "exec/",
                         "遺伝系統=" + data + "inherit/", "生育=" + data + "grow/",
                         "株情報=" + data + "stump/", "気象=" + data + "weather/"});

    TDMOrManage::Options options;
    options.SettingsPath = ini;
    options.ProgramDir = data;  // the case's fungus-dynamics table
    options.CurrentYear = kSeasonYear;
    TDMOrManage manage(options);
    ASSERT_GT(manage.FungusDynamicsCount(), 0);

    TExecParams exec(manage);
    exec.LoadFromFile(manage.ExecFileName(c.Title));
    TRunOptions run;
    run.WriteDumps = true;
    manage.RunSimulation(exec, omNone, 0, c.Rows, run);

    const fs::path expected = source / "expected";
    const fs::path actual = manage.ResultFolderName(c.Title);
    const std::set<std::string> want = CsvNames(expected);
    const std::set<std::string> got = CsvNames(actual);
    ASSERT_GT(want.size(), 15u);
    TFolderComparison result;
    result.MaxProblems = 40;
    const auto problem = [&result](const std::string& text) {
        ++result.ProblemCount;
        if (result.Problems.size() < result.MaxProblems) result.Problems.push_back(text);
    };
    for (const std::string& name : want)
        if (!got.count(name)) problem(name + ": not written");
    for (const std::string& name : got)
        if (!want.count(name)) problem(name + ": written, not expected");
    for (const std::string& name : want)
        if (got.count(name))
            CompareResultFile((expected / name).string(), (actual / name).string(), name,
                              kTolerance, result);
    EXPECT_TRUE(result.Agrees()) << c.Title << ": " << Describe(result);
    EXPECT_EQ(result.Files, want.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, OrReferenceCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
