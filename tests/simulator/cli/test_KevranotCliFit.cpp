// "calibrate" and "optimize" through the batch command on a copy of the sample: the
// output folder, --save-as, the progress line, the plot of the built executable, and
// bad observation files, bounds and options refused with nothing written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../SampleCopy.h"
#include "CliTestUtil.h"
#include "OrCli.h"
#include "WynText.h"

namespace fs = std::filesystem;

namespace {

using clitest::Contains;
using clitest::ReadBytes;
using clitest::RunExecutable;
using clitest::TResult;

// Fixture that gives each test its own copy of the sample in a fresh temporary folder and runs the
// batch command against it.
class FitCliTest : public ::testing::Test {
protected:
    // Two random_device values make up the folder name, so tests running side by side do not share
    // or delete each other's folder.
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() /
                ("kevfit-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(root_);
        Dir = root_.string() + "/";
        // Ini holds what CopySample returns for the copied sample, and every command is pointed at
        // it through --ini.
        Ini = kevtest::CopySample(KEV_SAMPLES, Dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps TearDown from throwing when the folder is already gone or
        // cannot be removed in full.
        fs::remove_all(root_, ec);
    }

    TResult Cli(std::vector<std::string> args, bool terminal = false) const {
        // Every command gets the copied ini and year 2010 in front of its own arguments, so each
        // case spells out only the command and its options.
        args.insert(args.begin(), {"--ini", Ini, "--year", "2010"});
        // The terminal flag goes to the environment; the tests expect the carriage-return progress
        // line only when it is true.
        return clitest::RunCli(args, clitest::Environment(terminal));
    }

    // Binary mode writes the text byte for byte, so CRLF endings and CP932 bytes reach the file
    // unchanged; calling again with the same name overwrites the earlier file.
    std::string Observed(const std::string& text, const std::string& name = "obs.csv") const {
        std::ofstream(Dir + name, std::ios::binary) << text;
        return Dir + name;
    }

    fs::path root_;
    std::string Dir, Ini;
};

// Two whole-field rows, one row for the line L1-Pia and one for the race R-A, so the plot test
// expects three charts.
const std::string Counts =
    "date,line,race,lesions_5mm\n"
    "2010-07-01,,,10\n2010-07-15,,,30\n2010-08-01,L1-Pia,,12\n2010-08-01,,R-A,20\n";

}  // namespace

TEST_F(FitCliTest, CalibrateWritesItsFolderAndSavesTheFittedSet) {
    // Two keys are fitted, one given as a separate --fit argument and one as --fit=, with 12 runs
    // and a terminal, so the progress line is written.
    const TResult r = Cli({"calibrate", "サンプル実行", "--observed", Observed(Counts), "--fit",
                           "h-diff=100:3000", "--fit=lesions:R-A=1:12", "--max-runs", "12", "--out",
                           Dir + "fit", "--save-as", "較正済み"},
                          true);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // One line per key, then the metric from start to end.
    EXPECT_TRUE(Contains(r.Out, "h-diff=")) << r.Out;
    // The starting value of the fitted key is printed beside its result.
    EXPECT_TRUE(Contains(r.Out, "(開始 300.0)"));
    EXPECT_TRUE(Contains(r.Out, "rmse: "));
    // The progress line on a terminal; the in-process command has no plot.
    EXPECT_TRUE(Contains(r.Err, "\r較正 (rmse): 1/12 回  最良 ")) << r.Err;
    EXPECT_TRUE(Contains(r.Err, "12/12 回"));
    EXPECT_TRUE(Contains(r.Err, "グラフは描きません"));
    EXPECT_TRUE(Contains(r.Err, "実行条件データ 較正済み を作成しました"));
    for (const char* f :
         {"result.json", "fitted.csv", "evaluations.csv", "observed_vs_simulated.csv"})
        EXPECT_TRUE(fs::exists(Dir + "fit/" + f)) << f;
    // The in-process command never draws, even when the executable could.
    EXPECT_FALSE(fs::exists(Dir + "fit/plot.png"));
    const std::string json = ReadBytes(Dir + "fit/result.json");
    // The run count written to result.json equals --max-runs.
    EXPECT_TRUE(Contains(json, "\"runs\": 12")) << json;
    EXPECT_TRUE(Contains(json, "\"saved_as\": \"較正済み\""));
    // The saved data sets, as "vary" writes them, with the list of their values.
    EXPECT_TRUE(fs::exists(Dir + "実行/較正済み.OXP/較正済み.OXP"));
    EXPECT_TRUE(fs::exists(Dir + "栽培/較正済み.OEP"));
    EXPECT_TRUE(fs::exists(Dir + "株情報/較正済み.OSP"));
    EXPECT_TRUE(fs::exists(Dir + "実行/較正済み_変化条件.CSV"));
    // Without a terminal: no progress line.
    const TResult quiet = Cli({"calibrate", "サンプル実行", "--observed", Dir + "obs.csv", "--fit",
                               "h-diff=100:3000", "--max-runs", "3", "--out", Dir + "fit2"});
    ASSERT_EQ(quiet.Status, 0) << quiet.Err;
    // Without a terminal no carriage return appears anywhere on the error stream.
    EXPECT_FALSE(Contains(quiet.Err, "\r"));
    // The same folder again is refused: the earlier result stays.
    const TResult again = Cli({"calibrate", "サンプル実行", "--observed", Dir + "obs.csv", "--fit",
                               "h-diff=100:3000", "--max-runs", "3", "--out", Dir + "fit2"});
    // A non-empty output folder fails with status 1, not the usage status 2.
    EXPECT_EQ(again.Status, 1);
    EXPECT_TRUE(Contains(again.Err, "は空ではありません"));
}

TEST_F(FitCliTest, BadObservationFilesAreRefusedNamingTheLineAndNothingIsWritten) {
    const std::string head = "date,line,race,lesions_5mm\r\n";
    const struct {
        std::string Text;
        std::string Expected;
    } cases[] = {
        {head + "2010-07-01,,,1\r\n2010-06-01,,,2\r\n",
         "obs.csv (3 行目): 日付 2010-06-01 は計算期間 2010-06-10～2010-08-28 の外です"},
        {head + "2010-07-01,L9,,1\r\n", "(2 行目): 系統 L9 はありません"},
        {head + "2010-07-01,,R-Q,1\r\n", "(2 行目): レース R-Q はありません"},
        {head + "2010-07-01,,,x\r\n", "(2 行目): lesions_5mm の値 x は数値ではありません"},
        {head + "2010-07-01,,,1\r\n2010-07-01,,,1\r\n",
         "(3 行目): 2010-07-01 圃場全体 の lesions_5mm は二度目です"},
        {"date,lesion_area_ratio,race\n2010-07-01,0.1,R-A\n",
         "(2 行目): lesion_area_ratio はレースごとにはありません"},
        {Utf8ToCp932("日付,病斑数\r\n2010/07/01,3\r\n"), "(1 行目): 不明な列 日付 です"},
    };
    // Each case rewrites obs.csv and must fail before the output folder or the --save-as set
    // exists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        const TResult r = Cli({"calibrate", "サンプル実行", "--observed", Observed(c.Text), "--fit",
                               "h-diff=100:3000", "--out", Dir + "out", "--save-as", "新規"});
        EXPECT_EQ(r.Status, 1);
        EXPECT_TRUE(Contains(r.Err, c.Expected)) << r.Err;
        EXPECT_FALSE(fs::exists(Dir + "out"));
        // The data set named by --save-as is not created when the observations are refused.
        EXPECT_FALSE(fs::exists(Dir + "実行/新規.OXP"));
    }
    const TResult missing = Cli({"calibrate", "サンプル実行", "--observed", Dir + "none.csv",
                                 "--fit", "h-diff=100:3000", "--out", Dir + "out"});
    EXPECT_EQ(missing.Status, 1);
    // A missing observation file is named in the message and still leaves no output folder.
    EXPECT_TRUE(Contains(missing.Err, "none.csv を開けません")) << missing.Err;
    EXPECT_FALSE(fs::exists(Dir + "out"));
}

// Missing or unknown options fail with status 2, and each message names the expected form or the
// rejected value.
TEST_F(FitCliTest, UsageErrors) {
    const std::string obs = Observed(Counts);
    const struct {
        std::vector<std::string> Args;
        std::string Expected;
    } cases[] = {
        {{"calibrate", "サンプル実行", "--fit", "h-diff=1:2"}, "--observed FILE"},
        {{"calibrate", "サンプル実行", "--observed", obs}, "--fit 項目=下限:上限"},
        {{"calibrate", "--observed", obs, "--fit", "h-diff=1:2"}, "EXEC を指定してください"},
        {{"calibrate", "サンプル実行", "--observed", obs, "--fit", "h-diff=1:2", "--metric", "mse"},
         "--metric は rmse, rmsle, mae のどれかです: mse"},
        {{"calibrate", "サンプル実行", "--observed", obs, "--fit", "h-diff=1:2", "--algorithm",
          "sa"},
         "--algorithm は bobyqa, neldermead, crs2, isres のどれかです: sa"},
        {{"calibrate", "サンプル実行", "--observed", obs, "--fit", "h-diff=1:2", "--max-runs", "1"},
         "--max-runs には 2 から 1000000 までの整数を指定します: 1"},
        {{"calibrate", "サンプル実行", "--observed", obs, "--fit", "h-diff=1:2", "--seed", "-3"},
         "--seed には 0 以上の整数を指定します: -3"},
        {{"calibrate", "サンプル実行", "--observed", obs, "--fit", "h-diff=1:2", "--plot-format",
          "gif"},
         "--plot-format は png か svg です: gif"},
        {{"optimize", "サンプル実行", "--over", "area-ratio"},
         "--minimize final_5mm|audpc_5mm|peak_area_ratio"},
        {{"optimize", "サンプル実行", "--minimize", "area", "--over", "area-ratio"},
         "--minimize は final_5mm, audpc_5mm, peak_area_ratio のどれかです: area"},
        {{"optimize", "サンプル実行", "--minimize", "final_5mm", "--over", "h-diff"},
         "--over area-ratio"},
        {{"optimize", "サンプル実行", "--minimize", "final_5mm", "--over", "area-ratio", "--lines",
          "L1-Pia,,2"},
         "--lines に空の系統があります"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        const TResult r = Cli(c.Args);
        // Status 2 marks a usage error, as against status 1 for a failure while working.
        EXPECT_EQ(r.Status, 2);
        EXPECT_TRUE(Contains(r.Err, c.Expected)) << r.Err;
    }
    // The relative path is checked in the current folder, so a refused command must not create a
    // folder there.
    EXPECT_FALSE(fs::exists("calibrate-サンプル実行"));
}

TEST_F(FitCliTest, OptimizeComparesWithTheBaseAndEqualSharesAndTheExecutableDraws) {
    const TResult r = Cli({"optimize", "サンプル実行", "--minimize", "final_5mm", "--over",
                           "area-ratio", "--lines", "L1-Pia,L2-Pii,L4-Pi+", "--min-share", "5",
                           "--max-runs", "10", "--out", Dir + "mix", "--save-as", "混合"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The result table is tab-separated, with one column per line given to --lines and the
    // objective last.
    EXPECT_TRUE(Contains(r.Out, "割合\tL1-Pia\tL2-Pii\tL4-Pi+\tfinal_5mm\n")) << r.Out;
    // With three lines the base and equal rows both show 25 for each line.
    EXPECT_TRUE(Contains(r.Out, "\nbase\t25\t25\t25\t"));
    EXPECT_TRUE(Contains(r.Out, "\nequal\t25\t25\t25\t"));
    EXPECT_TRUE(Contains(r.Out, "\noptimum\t"));
    const std::vector<std::string> table = ReadTextLines(Dir + "mix/shares.csv");
    // shares.csv must hold exactly four lines.
    ASSERT_EQ(table.size(), 4u);
    EXPECT_TRUE(fs::exists(Dir + "株情報/混合.OSP"));

    // The executable draws the plots (when built with the windows).
    const std::string common = "--ini '" + Ini + "' --year 2010 ";
    // RunExecutable takes one command string, so the paths are quoted to keep their spaces and
    // characters in one argument.
    const TResult png = RunExecutable(
        common +
        "optimize サンプル実行 --minimize audpc_5mm --over area-ratio --max-runs 4 --out '" + Dir +
        "p1'");
    const TResult svg = RunExecutable(
        common + "calibrate サンプル実行 --observed '" + Observed(Counts) +
        "' --fit h-diff=100:3000 --max-runs 3 --plot-format svg --out '" + Dir + "p2'");
    // On failure the executable's standard output is shown.
    ASSERT_EQ(png.Status, 0) << png.Out;
    ASSERT_EQ(svg.Status, 0) << svg.Out;
#if KEV_CLI_CAN_PLOT
    // Bytes 1 to 3 of a PNG file's signature are the letters PNG.
    EXPECT_EQ(ReadBytes(Dir + "p1/plot.png").substr(1, 3), "PNG");
    const std::string picture = ReadBytes(Dir + "p2/plot.svg");
    EXPECT_TRUE(Contains(picture, "<svg"));
    // Every observed place has its chart (the text runs of another script stand apart).
    for (const char* title : {">圃場全体<", "L1-Pia lesions_5mm", "R-A lesions_5mm"})
        EXPECT_TRUE(Contains(picture, title)) << title;
    // The executable prints the path of the picture it wrote.
    EXPECT_TRUE(Contains(svg.Out, "グラフ: " + Dir + "p2/plot.svg"));
#else
    // An executable built without drawing says so, writes no plot and still writes its table.
    EXPECT_TRUE(Contains(png.Out, "グラフは描きません"));
    EXPECT_FALSE(fs::exists(Dir + "p1/plot.png"));
    EXPECT_TRUE(fs::exists(Dir + "p1/shares.csv"));
#endif
}
