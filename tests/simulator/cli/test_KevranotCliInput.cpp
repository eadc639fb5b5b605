// The batch command on bad input and colliding work, on a copy of the sample data set:
// titles that would reach outside their folders, two runs of one data set at the same
// time, runs too long or partly without weather, values no field has, imports and
// merges that change nothing, and titles too long for the file system.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestUtil.h"
#include "OrCli.h"
#include "OrRunLock.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace fs = std::filesystem;

namespace {

using clitest::Contains;
using clitest::ReadBytes;
using clitest::TResult;

const std::string ExecTitle = "サンプル実行";

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().string()] = ReadBytes(e.path().string());
    return files;
}

// The files that differ between two snapshots (changed, made or removed).
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : after) {
        const auto it = before.find(path);
        if (it == before.end() || it->second != bytes) changed.push_back(path);
    }
    for (const auto& [path, bytes] : before)
        if (!after.count(path)) changed.push_back(path);
    return changed;
}

const std::vector<std::string> NoFiles;

class CliInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() /
                ("kevinput-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(root_ / "data");
        Dir = (root_ / "data").string() + "/";
        for (const char* sub :
             {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行", "morvican", "import"})
            fs::copy(std::string(KEV_SAMPLES) + "/" + sub, Dir + sub, fs::copy_options::recursive);
        fs::copy_file(std::string(KEV_SAMPLES) + "/菌動態.txt", Dir + "菌動態.txt");
        Ini = Dir + "kevranot.ini";
        std::vector<std::string> ini = {"[Path]"};
        for (const auto& [key, sub] :
             std::vector<std::pair<std::string, std::string>>{{"Morvic", "morvican"},
                                                              {"栽培", "栽培"},
                                                              {"実行", "実行"},
                                                              {"遺伝系統", "遺伝系統"},
                                                              {"生育", "生育"},
                                                              {"株情報", "株情報"},
                                                              {"気象", "気象"}})
            ini.push_back(key + "=\"" + Dir + sub + "/\"");
        WriteTextLines(Ini, ini);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    TResult Cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--ini", Ini, "--year", "2010"});
        return clitest::RunCli(args, clitest::Environment());
    }

    std::string Root() const { return root_.string() + "/"; }
    std::string ResultDir() const { return Dir + "実行/" + ExecTitle + ".OXP/"; }
    std::string ExecFile() const { return ResultDir() + ExecTitle + ".OXP"; }
    std::string Weather(const std::string& title) const { return Dir + "気象/" + title + ".OWE"; }

    // Replaces item `item` of line `line` (from 0) of a condition file.
    static void PatchItem(const std::string& path, std::size_t line, std::size_t item,
                          const std::string& value) {
        std::vector<std::string> lines = ReadTextLines(path);
        std::vector<std::string> items;
        std::stringstream ss(lines.at(line));
        for (std::string it; std::getline(ss, it, ',');) items.push_back(it);
        items.at(item) = value;
        std::string joined;
        for (std::size_t i = 0; i < items.size(); ++i) joined += (i ? "," : "") + items[i];
        lines[line] = joined;
        WriteTextLines(path, lines);
    }

    std::string Dir;
    std::string Ini;

private:
    fs::path root_;
};

// ---- Titles -------------------------------------------------------------------------

// A title with a folder part, "..", a control character or a character CP932 cannot
// hold is refused before anything is read, written or deleted: neither the results of
// the data set the file title names nor any file outside the execution folder change.
TEST_F(CliInputTest, RunRefusesTitlesThatAreNoFileNames) {
    ASSERT_EQ(Cli({"run", "--no-dumps", ExecTitle}).Status, CliExitOk);
    // The same conditions in a folder below the execution folder, and beside it.
    fs::create_directories(Dir + "実行/d/" + ExecTitle + ".OXP/d");
    fs::copy_file(ExecFile(), Dir + "実行/d/" + ExecTitle + ".OXP/d/" + ExecTitle + ".OXP");
    fs::create_directories(Dir + "outside/t.OXP");
    fs::create_directories(Dir + "outside/outside");
    fs::copy_file(ExecFile(), Dir + "outside/outside/t.OXP");
    const auto before = Snapshot(Root());

    const struct {
        std::string title;
        std::string reason;
    } cases[] = {
        {"d/" + ExecTitle, "には「/」や「\\」は使えません"},
        {"../outside/t", "には「/」や「\\」は使えません"},
        {"..", "には「..」は使えません"},
        {"a\tb", "制御文字"},
        {"気象\xF0\x9F\x8C\xA7", "シフトJISで保存できない"},
    };
    for (const auto& c : cases) {
        const TResult r = Cli({"run", "--no-dumps", c.title});
        EXPECT_EQ(r.Status, CliExitFailed) << c.title;
        EXPECT_EQ(r.Out, "") << c.title;
        EXPECT_TRUE(Contains(r.Err, "シミュレーション異常終了\n" + c.title + ": タイトル"))
            << r.Err;
        EXPECT_TRUE(Contains(r.Err, c.reason)) << r.Err;
    }
    EXPECT_EQ(Changed(before, Snapshot(Root())), NoFiles);
}

// The four titles the execution conditions name reach paths as well: one that leads
// out of its folder is refused before the earlier results are touched, even when it
// names an existing file.
TEST_F(CliInputTest, RunRefusesNamedTitlesThatLeaveTheirFolders) {
    ASSERT_EQ(Cli({"run", "--no-dumps", ExecTitle}).Status, CliExitOk);
    const auto results = Snapshot(ResultDir());
    const struct {
        std::size_t item;
        std::string title;
        std::string kind;
    } cases[] = {
        {5, "\"../気象/サンプル気象\"", "気象データ"},
        {2, "\"../栽培/サンプル栽培\"", "栽培条件"},
        {3, "\"../生育/サンプル生育\"", "生育条件"},
        {4, "\"../株情報/サンプル株\"", "株情報"},
    };
    const std::string original = ReadBytes(ExecFile());
    for (const auto& c : cases) {
        PatchItem(ExecFile(), 1, c.item, c.title);
        auto expected = Snapshot(ResultDir());
        const TResult r = Cli({"run", "--no-dumps", ExecTitle});
        EXPECT_EQ(r.Status, CliExitFailed) << c.kind;
        EXPECT_TRUE(Contains(r.Err, "実行条件 「" + ExecTitle + "」 の" + c.kind + ": タイトル"))
            << r.Err;
        EXPECT_EQ(Changed(expected, Snapshot(ResultDir())), NoFiles) << c.kind;
        std::ofstream(ExecFile(), std::ios::binary | std::ios::trunc) << original;
    }
    EXPECT_EQ(Changed(results, Snapshot(ResultDir())), NoFiles);
}

// The weather commands check their titles before they read or write anything.
TEST_F(CliInputTest, WeatherCommandsRefuseTitlesThatLeaveTheirFolders) {
    const auto before = Snapshot(Root());
    const std::vector<std::vector<std::string>> commands = {
        {"weather", "merge", "サンプル気象", "../気象/サンプル気象", "--at", "09/01", "--from",
         "06/01", "--to", "06/05"},
        {"weather", "merge", "../気象/サンプル気象", "サンプル気象", "--at", "09/01", "--from",
         "06/01", "--to", "06/05"},
        {"weather", "merge", "サンプル気象", "../morvican/サンプル地点", "--morvican", "--at",
         "09/01", "--from", "07/01", "--to", "07/05"},
        {"weather", "dew", "../気象/サンプル気象", Dir + "import/dew-sample.csv"},
        {"weather", "new", "--from", "05/01", "--to", "05/10", "--title", "../気象/新"},
        {"weather", "morvican", Dir + "morvican/サンプル地点.SAV", "--title", "a/b"},
    };
    for (const auto& args : commands) {
        const TResult r = Cli(args);
        EXPECT_EQ(r.Status, CliExitFailed) << args[1] << " " << args[2];
        EXPECT_TRUE(Contains(r.Err, "には「/」や「\\」は使えません")) << r.Err;
    }
    EXPECT_EQ(Changed(before, Snapshot(Root())), NoFiles);
}

// ---- Two runs of one data set ----------------------------------------------------------

// Another process holding the result folder's lock (a run of the same data set in
// progress) stops the run at once, naming the data set, before the conditions are
// saved or any result is deleted; a batch of other titles goes on. The lock goes with
// its process, however it ends; a run leaves no lock file behind.
TEST_F(CliInputTest, ASecondRunOfTheDataSetStopsAtOnceAndTouchesNothing) {
    ASSERT_EQ(Cli({"run", "--no-dumps", ExecTitle}).Status, CliExitOk);
    fs::copy(ResultDir(), Dir + "実行/別.OXP", fs::copy_options::recursive);
    fs::rename(Dir + "実行/別.OXP/" + ExecTitle + ".OXP", Dir + "実行/別.OXP/別.OXP");

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // A run of the data set in another process: it holds the lock and waits.
        close(ready[0]);
        try {
            const auto lock = TRunLock::Take(ResultDir(), ExecTitle);
            [[maybe_unused]] const ssize_t n = write(ready[1], lock ? "y" : "n", 1);
            for (;;) pause();
        } catch (...) {
            [[maybe_unused]] const ssize_t n = write(ready[1], "e", 1);
        }
        _exit(0);
    }
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    ASSERT_EQ(got, 'y');

    const auto before = Snapshot(ResultDir());
    const TResult r = Cli({"run", "--no-dumps", ExecTitle, "別"});
    EXPECT_EQ(r.Status, CliExitFailed);
    EXPECT_TRUE(Contains(r.Err, "シミュレーション異常終了\n" + ExecTitle + ": 実行条件データ 「" +
                                    ExecTitle +
                                    "」 は別のシミュレーションが実行中のため実行できません"))
        << r.Err;
    EXPECT_TRUE(Contains(r.Out, "結果フォルダ: " + Dir + "実行/別.OXP/"))
        << r.Out;  // the next title ran
    EXPECT_EQ(Changed(before, Snapshot(ResultDir())), NoFiles);

    // While it runs, the data set is listed and its results are summed up as always.
    const TResult list = Cli({"list", "exec"});
    EXPECT_TRUE(Contains(list.Out, ExecTitle + "\t")) << list.Out;
    const TResult summary = Cli({"summary", "--utf8", ExecTitle});
    EXPECT_EQ(summary.Status, CliExitOk) << summary.Err;
    EXPECT_FALSE(Contains(summary.Out + summary.Err, "lock")) << summary.Out;

    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    // The killed run's lock file stays behind and locks nothing.
    EXPECT_TRUE(fs::exists(ResultDir() + RunLockFileName));
    const TResult again = Cli({"run", "--no-dumps", ExecTitle});
    EXPECT_EQ(again.Status, CliExitOk) << again.Err;
    for (const auto& e : fs::directory_iterator(ResultDir()))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// ---- Length of a run, days without weather --------------------------------------------

TEST_F(CliInputTest, RunLongerThanAYearIsRefusedNamingTheFileAndTheValue) {
    ASSERT_EQ(Cli({"run", "--no-dumps", ExecTitle}).Status, CliExitOk);
    const auto results = Snapshot(ResultDir());
    for (const std::string days : {"2147483647", "367"}) {
        PatchItem(ExecFile(), 1, 0, "2010/01/01");
        PatchItem(ExecFile(), 1, 1, days);
        const TResult r = Cli({"run", "--no-dumps", ExecTitle});
        EXPECT_EQ(r.Status, CliExitFailed) << days;
        EXPECT_TRUE(
            Contains(r.Err, ExecFile() + " の計算日数 " + days + " は大きすぎます（366 日まで）"))
            << r.Err;
        auto now = Snapshot(ResultDir());
        now.erase(ExecFile());
        auto kept = results;
        kept.erase(ExecFile());
        EXPECT_EQ(Changed(kept, now), NoFiles) << days;
    }
}

// Days outside the weather set's span run as days of 0 degrees without rain, as they
// always have; the command says so on the error stream before the run.
TEST_F(CliInputTest, DaysWithoutWeatherAreNamedBeforeTheRun) {
    const TResult covered = Cli({"run", "--no-dumps", ExecTitle});
    ASSERT_EQ(covered.Status, CliExitOk);
    EXPECT_EQ(covered.Err, "");

    // The weather set cut to 1 June .. 31 July; the run is 10 June .. 28 August.
    std::vector<std::string> lines = ReadTextLines(Weather("サンプル気象"));
    std::vector<std::string> cut = {lines[0]};
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i] < "2010/08/01") cut.push_back(lines[i]);
    WriteTextLines(Weather("サンプル気象"), cut);
    const TResult r = Cli({"run", "--no-dumps", ExecTitle});
    EXPECT_EQ(r.Status, CliExitOk) << r.Err;
    EXPECT_EQ(r.Err, ExecTitle +
                         ": 警告: 計算期間 06/10～08/28 のうち 08/01～08/28（28 日）は"
                         "気象データ 「サンプル気象」（06/01～07/31）にないため、"
                         "気温 0 ℃で雨・風・日照・結露のない日として計算されます\n");
    EXPECT_TRUE(Contains(r.Out, "シミュレーション終了"));
}

// ---- Operations that would change nothing ---------------------------------------------

// An empty MORVICAN file gives no weather set (it would be one no load accepts and its
// title would block a good import); merges and dew imports that would change nothing
// say so and fail.
TEST_F(CliInputTest, ImportsAndMergesThatChangeNothingFail) {
    const std::string empty = Dir + "morvican/空.SAV";
    std::ofstream(empty, std::ios::binary).flush();
    const TResult morvican = Cli({"weather", "morvican", empty, "--title", "地点"});
    EXPECT_EQ(morvican.Status, CliExitFailed);
    EXPECT_EQ(morvican.Err, empty + " には気象データがありません\n");
    EXPECT_FALSE(fs::exists(Weather("地点")));
    ASSERT_EQ(
        Cli({"weather", "morvican", Dir + "morvican/サンプル地点.SAV", "--title", "地点"}).Status,
        CliExitOk);

    // A station file without an hour in the span would give a set of empty days.
    const std::string station = Dir + "import/amedas-sample.csv";
    const TResult outside = Cli({"weather", "amedas", station, "--title", "範囲外", "--from",
                                 "2010/11/01", "--to", "2010/11/30"});
    EXPECT_EQ(outside.Status, CliExitFailed);
    EXPECT_EQ(outside.Err,
              "観測所ファイル " + station +
                  " には 2010/11/01～2010/11/30 の観測値がないため気象データを作成できません\n");
    EXPECT_FALSE(fs::exists(Weather("範囲外")));
    // One day of the file in the span is enough.
    EXPECT_EQ(Cli({"weather", "amedas", station, "--title", "範囲内", "--from", "2010/09/29",
                   "--to", "2010/11/30"})
                  .Status,
              CliExitOk);

    const std::string target = ReadBytes(Weather("サンプル気象"));
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"weather", "merge", "サンプル気象", "空", "--morvican", "--at", "09/01", "--from",
          "07/01", "--to", "07/05"},
         empty + " には気象データがありません\n"},
        // the source (地点) holds 1 July .. 31 August
        {{"weather", "merge", "サンプル気象", "地点", "--at", "09/01", "--from", "09/05", "--to",
          "09/10"},
         "コピー元の気象データ 「地点」 （07/01～08/31） には 09/05～09/10 "
         "の日がないため何もコピーされません\n"},
        {{"weather", "merge", "サンプル気象", "地点", "--at", "09/01", "--from", "06/01", "--to",
          "06/20"},
         "コピー元の気象データ 「地点」 （07/01～08/31） には 06/01～06/20 "
         "の日がないため何もコピーされません\n"},
        {{"weather", "merge", "サンプル気象", "地点", "--at", "09/01", "--from", "07/10", "--to",
          "07/05"},
         "コピー開始日 07/10 がコピー終了日 07/05 より後のため何もコピーされません\n"},
        {{"weather", "dew", "サンプル気象", Dir + "import/dew-late.csv"},
         "結露ファイル " + Dir +
             "import/dew-late.csv には気象データ 「サンプル気象」 （06/01～09/29） "
             "の日の結露情報がないため何も変わりません\n"},
    };
    WriteTextLines(Dir + "import/dew-late.csv",
                   {"年月日,結露1,多量1,消失1,結露2,多量2,消失2,結露3,多量3,消失3,結露4,多量4,"
                    "消失4,結露5,多量5,消失5",
                    "2010/11/01,20.5,22.9,6.7,0,0,0,0,0,0,0,0,0,0,0,0"});
    for (const auto& c : cases) {
        const TResult r = Cli(c.args);
        EXPECT_EQ(r.Status, CliExitFailed) << c.args[1] << " " << c.args[3];
        EXPECT_EQ(r.Err, c.message);
        EXPECT_EQ(ReadBytes(Weather("サンプル気象")), target);
    }
    // With --clear the dew times of the set are cleared: that is a change.
    EXPECT_EQ(
        Cli({"weather", "dew", "サンプル気象", Dir + "import/dew-late.csv", "--clear"}).Status,
        CliExitOk);
    // A merge that copies part of its range copies that part.
    EXPECT_EQ(Cli({"weather", "merge", "サンプル気象", "地点", "--at", "09/01", "--from", "08/30",
                   "--to", "09/05"})
                  .Status,
              CliExitOk);
}

// ---- Long titles ------------------------------------------------------------------------

// A title is saved whenever its file name fits the file system (255 bytes of the UTF-8
// name here), whatever its length; a longer one is refused up front, naming the whole
// file name, and nothing is written.
TEST_F(CliInputTest, TitlesUpToTheFileSystemsLimitAreSavedLongerOnesRefused) {
    const long limit = pathconf((Dir + "気象").c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 0);
    std::string kanji;
    while (static_cast<long>(kanji.size() + 3 + 4) <= limit) kanji += "気";  // three bytes each
    const struct {
        std::string title;
        bool fits;
    } cases[] = {
        {std::string(240, 't'), true},
        {std::string(static_cast<std::size_t>(limit) - 4, 'u'), true},
        {kanji, true},
        {std::string(static_cast<std::size_t>(limit) - 3, 'v'), false},
        {kanji + "気", false},
    };
    for (const auto& c : cases) {
        const TResult r =
            Cli({"weather", "new", "--from", "05/01", "--to", "05/03", "--title", c.title});
        const std::string file = c.title + ".OWE";
        if (c.fits) {
            EXPECT_EQ(r.Status, CliExitOk) << file.size() << ": " << r.Err;
            EXPECT_EQ(ReadTextLines(Weather(c.title)).size(), 4u) << file.size();
        } else {
            EXPECT_EQ(r.Status, CliExitFailed) << file.size();
            EXPECT_TRUE(Contains(r.Err, "ファイル名 " + file + " は " +
                                            std::to_string(file.size()) + " バイトあり、"))
                << r.Err;
            EXPECT_TRUE(Contains(r.Err, std::to_string(limit) + " バイトまで")) << r.Err;
            std::error_code ec;
            EXPECT_FALSE(fs::exists(Weather(c.title), ec));
        }
    }
    for (const auto& e : fs::directory_iterator(Dir + "気象"))
        EXPECT_FALSE(IsSaveTempName(e.path().filename().string())) << e.path();

    // Variants whose titles would not fit are refused before the first one is written.
    const std::string prefix(static_cast<std::size_t>(limit) - 4 - 2, 'p');
    const TResult vary = Cli({"vary", ExecTitle, "--set", "h-diff=300,1000", "--prefix", prefix});
    EXPECT_EQ(vary.Status, CliExitFailed);
    EXPECT_TRUE(Contains(vary.Err, "バイトまで")) << vary.Err;
    for (const auto& e : fs::directory_iterator(Dir + "実行"))
        EXPECT_NE(e.path().filename().string().rfind("pp", 0), 0u) << e.path();
}

// ---- Values no field has -------------------------------------------------------------

// Overflowing values gave INF and NAN in the tables with exit status 0; they are
// refused before the run, the earlier results staying as they were.
TEST_F(CliInputTest, OverflowingValuesAreRefusedBeforeTheRun) {
    ASSERT_EQ(Cli({"run", "--no-dumps", ExecTitle}).Status, CliExitOk);
    const auto results = Snapshot(ResultDir());
    const std::string hills = Dir + "株情報/サンプル株.OSP";
    const std::string growth = Dir + "生育/サンプル生育.OGP";
    const std::string hillsBytes = ReadBytes(hills), growthBytes = ReadBytes(growth);
    const struct {
        std::string path;
        std::size_t line, item;
        std::string value, message;
    } cases[] = {
        {hills, 1, 33, "1e308",
         "株情報 「サンプル株」 の葉面積比率（L1-Pia） 1E308 は範囲外です（0 から 100）"},
        {hills, 3, 3, "1e4932",
         "株情報 「サンプル株」 の感染数（R-A、L1-Pia） 1E4932 は範囲外です"},
        {growth, 1, 0, "2147483647",
         "生育条件 「サンプル生育」 の計算開始葉令 2147483647 は範囲外です（0 から 100）"},
        {growth, 1, 0, "1e38", "生育条件 「サンプル生育」 の計算開始葉令 1E38 は範囲外です"},
    };
    for (const auto& c : cases) {
        PatchItem(c.path, c.line, c.item, c.value);
        const TResult r = Cli({"run", "--no-dumps", ExecTitle});
        EXPECT_EQ(r.Status, CliExitFailed) << c.value;
        EXPECT_TRUE(Contains(r.Err, "シミュレーション異常終了\n" + ExecTitle + ": " + c.message))
            << r.Err;
        auto now = Snapshot(ResultDir());
        now.erase(ExecFile());
        auto kept = results;
        kept.erase(ExecFile());
        EXPECT_EQ(Changed(kept, now), NoFiles) << c.value;
        std::ofstream(hills, std::ios::binary | std::ios::trunc) << hillsBytes;
        std::ofstream(growth, std::ios::binary | std::ios::trunc) << growthBytes;
    }
}

}  // namespace
