// Sweeps with the batch command on a copy of the sample data set: variants made by
// "vary", run N at a time by "run --jobs" with the files of runs on their own, and
// the summary and plot of their results.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CliTestUtil.h"
#include "OrCli.h"
#include "OrVersion.h"
#include "WynFormat.h"
#include "WynText.h"

namespace fs = std::filesystem;

namespace {

using clitest::Contains;
using clitest::ReadBytes;
using clitest::RunCommand;
using clitest::RunExecutable;
using clitest::TResult;

std::vector<std::string> SplitLines(const std::string& text, const std::string& end = "\n") {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find(end, start)) != std::string::npos;
         start = pos + end.size())
        lines.push_back(text.substr(start, pos - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

class SweepTest : public clitest::SampleTest {
protected:
    // A short sweep of two variants: 30 days each.
    void TwoVariants(const std::string& prefix = "J") {
        const TResult v = Cli({"vary", "サンプル実行", "--set", "h-diff=300,1000", "--set",
                               "days=30", "--prefix", prefix});
        ASSERT_EQ(v.Status, CliExitOk) << v.Err;
    }
};

// ---- vary ------------------------------------------------------------------------------

TEST_F(SweepTest, VaryMakesDataSetsTheListsShowAndPrintsThem) {
    const TResult r = Cli({"vary", "サンプル実行", "--set", "水平拡散係数=300,1000,2826",
                           "--set=lesions:1=3,6", "--prefix", "拡散"});
    ASSERT_EQ(r.Status, CliExitOk) << r.Err;
    EXPECT_EQ(r.Out,
              "拡散-1\th-diff=300\tlesions:R-A=3\n"
              "拡散-2\th-diff=300\tlesions:R-A=6\n"
              "拡散-3\th-diff=1000\tlesions:R-A=3\n"
              "拡散-4\th-diff=1000\tlesions:R-A=6\n"
              "拡散-5\th-diff=2826\tlesions:R-A=3\n"
              "拡散-6\th-diff=2826\tlesions:R-A=6\n");
    EXPECT_EQ(r.Err,
              "6 件の実行条件データを作成しました（一覧: " + Dir + "実行/拡散_変化条件.CSV）\n");
    for (const char* kind : {"exec", "cultivation", "hills"}) {
        const TResult list = Cli({"list", kind});
        EXPECT_TRUE(Contains(list.Out, "\n拡散-6\t")) << kind << list.Out;
    }
    EXPECT_FALSE(Contains(Cli({"list", "growth"}).Out, "拡散"));
}

TEST_F(SweepTest, VaryRefusesBeforeWritingAndKnowsItsUsage) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"vary", "サンプル実行", "--set", "h-diff=1"},
         CliExitUsage,
         "--prefix を指定してください"},
        {{"vary", "サンプル実行", "--prefix", "P"},
         CliExitUsage,
         "変える項目を --set 項目=値1,値2,… で指定してください"},
        {{"vary", "サンプル実行", "--prefix", "P", "--set"},
         CliExitUsage,
         "--set には 項目=値1,値2,… が必要です"},
        {{"vary", "--set", "h-diff=1", "--prefix", "P"},
         CliExitUsage,
         "元にする実行条件データのタイトル EXEC を指定してください"},
        {{"vary", "a", "b", "--set", "h-diff=1", "--prefix", "P"},
         CliExitUsage,
         "余分な引数があります: b"},
        {{"vary", "サンプル実行", "--set", "h-diff=1", "--prefix", "P", "--limit", "0"},
         CliExitUsage,
         "--limit には 1 以上"},
        {{"vary", "サンプル実行", "--set", "h-diff=1", "--prefix", "P", "--prefix", "Q"},
         CliExitUsage,
         "--prefix が二度指定されています"},
        {{"vary", "サンプル実行", "--set", "kaze=1", "--prefix", "P"},
         CliExitFailed,
         "不明な項目です: kaze"},
        {{"vary", "サンプル実行", "--set", "h-diff=1,2,3", "--set", "v-diff=1,2", "--prefix", "P",
          "--limit", "5"},
         CliExitFailed,
         "組み合わせの数 6 が上限 5 を超えています"},
        {{"vary", "サンプル実行", "--set", "h-diff=1,2", "--prefix", "a/b"},
         CliExitFailed,
         "「/」や「\\」は使えません"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        const TResult r = Cli(c.args);
        EXPECT_EQ(r.Status, c.status) << joined;
        EXPECT_TRUE(Contains(r.Err, c.message)) << joined << "\n" << r.Err;
        EXPECT_EQ(r.Out, "") << joined;
    }
    // Nothing was written by any of them.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir + "実行"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir + "栽培"), fs::directory_iterator()), 1);
    // A raised limit lets the sweep through.
    EXPECT_EQ(Cli({"vary", "サンプル実行", "--set", "h-diff=1,2,3", "--set", "v-diff=1,2",
                   "--prefix", "P", "--limit", "6"})
                  .Status,
              CliExitOk);
}

// A sweep is written whole or not at all: stopped by SIGTERM it removes what it wrote;
// one that a kill -9 left half-written is cleaned up by --replace or --remove.
TEST_F(SweepTest, AnInterruptedSweepLeavesNothingOrIsCleanedUp) {
    std::string values;
    for (int v = 1; v <= 300; ++v) values += (v > 1 ? "," : "") + std::to_string(v);
    const std::string set = "h-diff=" + values;
    const auto sweepSets = [&](const std::string& prefix) {
        int count = 0;
        for (const char* folder : {"実行", "栽培"})
            for (const auto& e : fs::directory_iterator(Dir + folder))
                if (e.path().filename().string().rfind(prefix + "-", 0) == 0) ++count;
        return count;
    };
    const auto start = [&](const std::string& prefix) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen((Dir + prefix + ".err").c_str(), "w", stderr);
            execl(KEV_CLI_EXE, KEV_CLI_EXE, "--ini", Ini.c_str(), "--year", "2010", "vary",
                  "サンプル実行", "--set", set.c_str(), "--prefix", prefix.c_str(), "--limit",
                  "300", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 2000 && sweepSets(prefix) < 10; ++i) usleep(5000);
        return pid;
    };
    int status = 0;
    const pid_t stopped = start("T");
    ASSERT_GE(sweepSets("T"), 10);
    kill(stopped, SIGTERM);
    ASSERT_EQ(waitpid(stopped, &status, 0), stopped);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == CliExitFailed) << status;
    EXPECT_TRUE(Contains(ReadBytes(Dir + "T.err"), "の変化条件の作成を中止しました"));
    EXPECT_EQ(sweepSets("T"), 0);
    EXPECT_FALSE(fs::exists(Dir + "実行/T_変化条件.CSV"));

    const pid_t killed = start("K");
    ASSERT_GE(sweepSets("K"), 10);
    kill(killed, SIGKILL);
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    // The same sweep again.
    const std::vector<std::string> again = {"vary", "サンプル実行", "--set", set, "--prefix",
                                            "K",    "--limit",      "300"};
    const TResult refused = Cli(again);
    EXPECT_EQ(refused.Status, CliExitFailed);
    EXPECT_TRUE(Contains(refused.Err, "同じ名前のタイトルが存在します")) << refused.Err;
    std::vector<std::string> replace = again;
    replace.push_back("--replace");
    const TResult replaced = Cli(replace);
    ASSERT_EQ(replaced.Status, CliExitOk) << replaced.Err;
    EXPECT_EQ(sweepSets("K"), 600);  // the execution and cultivation sets, whole
    EXPECT_EQ(ReadTextLines(Dir + "実行/K_変化条件.CSV").size(), 301u);

    std::ofstream(Dir + "実行/K-001.OXP/病斑数5mm累計.CSV") << "a result";
    const TResult removed = Cli({"vary", "--remove", "K"});
    ASSERT_EQ(removed.Status, CliExitOk) << removed.Err;
    EXPECT_EQ(removed.Out.substr(0, 12), "K-001\nK-002\n");
    EXPECT_EQ(std::count(removed.Out.begin(), removed.Out.end(), '\n'), 300);
    EXPECT_EQ(sweepSets("K"), 0);
    EXPECT_FALSE(fs::exists(Dir + "実行/K_変化条件.CSV"));
    EXPECT_TRUE(fs::exists(Dir + "実行/サンプル実行.OXP"));  // the base stays
}

TEST_F(SweepTest, ListKeysShowsTheKeysAndTheRacesAndLinesOfADataSet) {
    const TResult keys = Cli({"vary", "--list-keys"});
    ASSERT_EQ(keys.Status, CliExitOk) << keys.Err;
    for (const char* part : {"\n  h-diff\n", "水平拡散係数", "\n  lesions:レース[:系統]\n",
                             "\n  area-ratio:系統\n", "\n  weather\n"})
        EXPECT_TRUE(Contains(keys.Out, part)) << part;
    const TResult sample = Cli({"vary", "--list-keys", "サンプル実行"});
    ASSERT_EQ(sample.Status, CliExitOk) << sample.Err;
    EXPECT_TRUE(
        Contains(sample.Out, "株情報 サンプル株 のレース:\n  1  R-A\n  2  R-B\n  3  R-C\n"));
    EXPECT_TRUE(Contains(
        sample.Out,
        "株情報 サンプル株 の系統:\n  1  L1-Pia\n  2  L2-Pii\n  3  L3-Pik\n  4  L4-Pi+\n"));
    // The title is checked as every command checks it: not read through a path.
    fs::create_directories(Dir + "実行/a");
    const TResult through = Cli({"vary", "--list-keys", "a/../サンプル実行"});
    EXPECT_EQ(through.Status, CliExitFailed);
    EXPECT_TRUE(Contains(through.Err, "タイトル「a/../サンプル実行」には「/」や「\\」は使えません"))
        << through.Err;
    EXPECT_EQ(through.Out, "");
    // A prefix "." would make hidden data sets that no list shows.
    const TResult hidden =
        Cli({"vary", "サンプル実行", "--set", "h-diff=300,1000", "--prefix", "."});
    EXPECT_EQ(hidden.Status, CliExitFailed);
    EXPECT_TRUE(Contains(hidden.Err, "タイトル「.」は「.」で始められません")) << hidden.Err;
    EXPECT_FALSE(fs::exists(Dir + "実行/.-1.OXP"));
}

// ---- run --jobs --------------------------------------------------------------------------

TEST_F(SweepTest, TwoJobBatchGivesTheFilesOfSingleRuns) {
    TwoVariants();
    const TResult batch =
        Cli({"run", "--jobs", "2", "--rows", "6", "J-1", "J-2"}, /*terminal=*/true);
    ASSERT_EQ(batch.Status, CliExitOk) << batch.Err;
    const auto together = Results({"J-1", "J-2"});
    ASSERT_GT(together.size(), 2u * 40u);  // tables, plant, leaf and population files

    // One progress line for the batch, redrawn in place; no bar of a single run.
    EXPECT_TRUE(Contains(
        batch.Err, "\r\x1b[K[" + std::string(30, '#') + "] 2/2 件終了 (0 件実行中) 60/60 日\n"))
        << batch.Err;
    EXPECT_TRUE(Contains(batch.Err, "] 0/2 件終了 (2 件実行中) ")) << batch.Err;
    EXPECT_FALSE(Contains(batch.Err, "J-1 ["));

    const TResult one = Cli({"run", "--rows", "6", "J-1"});
    const TResult two = Cli({"run", "--rows", "6", "J-2"});
    ASSERT_EQ(one.Status, CliExitOk) << one.Err;
    ASSERT_EQ(two.Status, CliExitOk) << two.Err;
    const auto alone = Results({"J-1", "J-2"});
    EXPECT_EQ(alone.size(), together.size());
    for (const auto& [name, bytes] : alone) {
        const auto it = together.find(name);
        ASSERT_NE(it, together.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name;
    }
    // The messages of the runs, whole and in the order of the titles.
    EXPECT_EQ(batch.Out, one.Out + two.Out);
    // The variants differ, so the comparison above compared two different runs.
    EXPECT_NE(alone.at("J-1/病斑数5mm累計.CSV"), alone.at("J-2/病斑数5mm累計.CSV"));
}

TEST_F(SweepTest, BatchGoesOnAfterAFailedTitle) {
    TwoVariants();
    const TResult r = Cli({"run", "--jobs", "2", "--no-dumps", "J-1", "なし", "J-2"});
    EXPECT_EQ(r.Status, CliExitFailed);
    EXPECT_EQ(r.Err, "シミュレーション異常終了\nなし: " + Dir +
                         "実行/なし.OXP/なし.OXP ファイルが見つかりません\n");
    const auto first = r.Out.find("結果フォルダ: " + Folder("J-1"));
    const auto second = r.Out.find("結果フォルダ: " + Folder("J-2"));
    ASSERT_NE(first, std::string::npos) << r.Out;
    ASSERT_NE(second, std::string::npos) << r.Out;
    EXPECT_LT(first, second);
    EXPECT_FALSE(fs::exists(Folder("J-1") + "0TLeaf0.CSV"));  // --no-dumps reached the runs
    EXPECT_TRUE(fs::exists(Folder("J-2") + "病斑数5mm累計.CSV"));

    const TResult usage = Cli({"run", "--jobs", "0", "J-1"});
    EXPECT_EQ(usage.Status, CliExitUsage);
    EXPECT_TRUE(Contains(usage.Err, "--jobs には 1 から 256 までの数を指定します: 0"));
    // Two runs of one title at once would share its folder.
    const TResult twice = Cli({"run", "--jobs", "2", "J-1", "J-2", "J-1"});
    EXPECT_EQ(twice.Status, CliExitUsage);
    EXPECT_TRUE(Contains(twice.Err, "--jobs では同じタイトルを二度指定できません: J-1"));
}

// A thread count typed by mistake in the settings file is capped as --threads is: the
// runs of a batch get their share of the capped number, not a usage error about an
// option the user never typed.
TEST_F(SweepTest, AHugeThreadsSettingIsCappedAlsoForTheRunsOfABatch) {
    TwoVariants();
    std::vector<std::string> ini = ReadTextLines(Ini);
    ini.insert(ini.end(), {"[Run]", "Threads=100000"});
    WriteTextLines(Ini, ini);
    const TResult r = Cli({"run", "--jobs", "2", "--rows", "2", "--no-dumps", "J-1", "J-2"});
    EXPECT_EQ(r.Status, CliExitOk) << r.Err;
    EXPECT_FALSE(Contains(r.Err, "--threads")) << r.Err;
    EXPECT_TRUE(fs::exists(Folder("J-2") + "病斑数5mm累計.CSV"));
}

// The batch's process started as a user starts it; its runs are its children.
struct TBatchProcess {
    pid_t Pid = -1;
    std::vector<pid_t> Runs;
};

bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto close = text.rfind(')');
    return text.empty() || (close != std::string::npos && close + 2 < text.size() &&
                            text[close + 2] == 'Z');  // ended, or ended and not yet reaped
}

// Stopping a batch stops its runs at the start of their next day, and each says so in
// its folder; killed outright (SIGKILL), the batch's runs end all the same.
TEST_F(SweepTest, ABatchStoppedOrKilledStopsItsRunsAndTheyLeaveTheirState) {
    ASSERT_EQ(Cli({"vary", "サンプル実行", "--set", "h-diff=300,1000,2000", "--set", "days=200",
                   "--prefix", "K"})
                  .Status,
              CliExitOk);
    const auto start = [&]() {
        TBatchProcess batch;
        batch.Pid = fork();
        if (batch.Pid == 0) {
            const std::string out = Dir + "batch.out";
            std::freopen(out.c_str(), "w", stdout);
            std::freopen((Dir + "batch.err").c_str(), "w", stderr);
            execl(KEV_CLI_EXE, KEV_CLI_EXE, "--ini", Ini.c_str(), "--year", "2010", "run", "--jobs",
                  "2", "--no-dumps", "K-1", "K-2", "K-3", static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string children = "/proc/" + std::to_string(batch.Pid) + "/task/" +
                                     std::to_string(batch.Pid) + "/children";
        // Both runs started: the executable itself (not yet a forked copy of the batch).
        const fs::path exe = fs::canonical(KEV_CLI_EXE);
        const auto started = [&]() {
            if (batch.Runs.size() < 2) return false;
            for (const pid_t r : batch.Runs) {
                std::error_code e;
                if (fs::read_symlink("/proc/" + std::to_string(r) + "/exe", e) != exe) return false;
            }
            return true;
        };
        for (int i = 0; i < 1000 && !started(); ++i) {
            usleep(10000);
            batch.Runs.clear();
            std::ifstream in(children);
            for (pid_t pid = 0; in >> pid;) batch.Runs.push_back(pid);
        }
        // The runs are computing once each holds the lock of its result folder (taken
        // after the command's signal handlers are in place): on a loaded machine that
        // may take longer than the start of the processes.
        for (int i = 0; i < 2000; ++i) {
            if (fs::exists(Folder("K-1") + ".kevranot-run.lock") &&
                fs::exists(Folder("K-2") + ".kevranot-run.lock"))
                break;
            usleep(10000);
        }
        usleep(30000);
        return batch;
    };
    const auto stopped = [&](const std::string& title, const std::string& why) {
        const std::string state = Folder(title) + "中止.TXT";
        if (!fs::exists(state)) return false;
        return Contains(ReadTextLines(state).at(0), why);
    };
    const auto waitGone = [](const std::vector<pid_t>& runs) {
        for (int i = 0; i < 1000; ++i) {
            bool all = true;
            for (const pid_t r : runs) all = all && Gone(r);
            if (all) return true;
            usleep(10000);
        }
        return false;
    };

    // SIGTERM: the batch stops its runs, waits for them, starts no other and says so.
    TBatchProcess batch = start();
    ASSERT_EQ(batch.Runs.size(), 2u);
    kill(batch.Pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(batch.Pid, &status, 0), batch.Pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == CliExitFailed) << status;
    EXPECT_TRUE(waitGone(batch.Runs));
    for (const char* title : {"K-1", "K-2"})
        EXPECT_TRUE(stopped(title, "を受けたため、シミュレーションを中止しました")) << title;
    const std::string err = ReadBytes(Dir + "batch.err");
    EXPECT_TRUE(Contains(err, "K-3: 一括実行が中止されたため実行しませんでした")) << err;
    EXPECT_TRUE(Contains(err, "K-1: 計算 ")) << err;
    EXPECT_FALSE(fs::exists(Folder("K-3") + "病斑数5mm累計.CSV"));

    // SIGKILL: the runs, orphaned, end with it (asked to stop as by SIGTERM).
    for (const char* title : {"K-1", "K-2"}) fs::remove(Folder(title) + "中止.TXT");
    batch = start();
    ASSERT_EQ(batch.Runs.size(), 2u);
    kill(batch.Pid, SIGKILL);
    ASSERT_EQ(waitpid(batch.Pid, &status, 0), batch.Pid);
    EXPECT_TRUE(waitGone(batch.Runs));
    for (const char* title : {"K-1", "K-2"})
        EXPECT_TRUE(stopped(title, "終了の要求 (SIGTERM) を受けたため")) << title;
    for (const pid_t r : batch.Runs)
        if (!Gone(r)) kill(r, SIGKILL);  // no run left computing after a failure
}

// ---- summary -----------------------------------------------------------------------------

TEST_F(SweepTest, SummaryOfASweepByTitlesOrFolders) {
    TwoVariants();
    ASSERT_EQ(Cli({"run", "--jobs", "2", "--rows", "2", "--no-dumps", "J-1", "J-2"}).Status,
              CliExitOk);

    const TResult byTitle = Cli({"summary", "--threshold", "10", "J-1", "J-2"});
    ASSERT_EQ(byTitle.Status, CliExitOk) << byTitle.Err;
    EXPECT_EQ(byTitle.Err, "");
    const TResult byFolder =
        Cli({"summary", "--threshold", "10", Folder("J-1"), Dir + "実行/J-2.OXP"});
    EXPECT_EQ(byFolder.Out, byTitle.Out);

    // CP932 with CR LF: a header and a row per line and the field for each run.
    const std::vector<std::string> lines = SplitLines(Cp932ToUtf8(byTitle.Out), "\r\n");
    ASSERT_EQ(lines.size(), 1u + 2u * 5u);
    EXPECT_EQ(lines[0].rfind("\"実行条件\",\"h-diff\",\"days\",\"系統\",\"1mm病斑数(最終日)\",", 0),
              0u)
        << lines[0];
    const std::vector<std::string> header = SplitCommaText(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = SplitCommaText(lines[i]);
        ASSERT_GE(row.size(), 10u) << lines[i];
        const std::string run = row[0];
        EXPECT_EQ(row[1], run == "J-1" ? "300" : "1000") << lines[i];
        EXPECT_EQ(row[2], "30");
        EXPECT_EQ(row[9], "10");  // the threshold
        // The final 5 mm count is the last day's total of the run's own table.
        const std::string heading = row[3] == "総合計"
                                        ? "同質遺伝子系統:総合計"
                                        : "同質遺伝子系統:" + row[3] + "、 いもち病菌レース:合計";
        bool found = false;
        for (const TResultGroupLast& g : LastDayOfGroups(Folder(run) + "病斑数5mm累計.CSV"))
            if (g.Heading == heading) {
                found = true;
                EXPECT_EQ(StrToFloat(row[5]), StrToFloat(g.Total)) << lines[i];
            }
        EXPECT_TRUE(found) << lines[i];
    }
    EXPECT_EQ(SplitCommaText(lines[3])[3], "L3-Pik");
    EXPECT_EQ(SplitCommaText(lines[5])[3], "総合計");

    // UTF-8 into a file: one header line of plain names, ISO dates, LF.
    const TResult utf8 = Cli({"summary", "--utf8", "--out", Dir + "sum.csv", "J-1", "J-2"});
    ASSERT_EQ(utf8.Status, CliExitOk) << utf8.Err;
    EXPECT_EQ(utf8.Out, "");
    EXPECT_EQ(utf8.Err, "要約: " + Dir + "sum.csv\n");
    const std::string text = ReadBytes(Dir + "sum.csv");
    EXPECT_FALSE(Contains(text, "\r"));
    const auto rows = SplitLines(text);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0],
              "\"run\",\"h-diff\",\"days\",\"line\",\"final_1mm\",\"final_5mm\",\"audpc_5mm\","
              "\"peak_area_ratio\","
              "\"peak_area_date\",\"threshold\",\"first_over_threshold\",\"outside_share\","
              "\"season_year\",\"version\",\"revision\"");
    EXPECT_TRUE(Contains(rows[1], ",2010-07-")) << rows[1];
    // The season year and the version of the run from its record.
    EXPECT_TRUE(
        Contains(rows[1], ",2010,\"" + KevranotVersion() + "\",\"" + KevranotRevision() + "\""))
        << rows[1];
}

TEST_F(SweepTest, SummaryTellsWhatItCannotDo) {
    TwoVariants();
    ASSERT_EQ(Cli({"run", "--no-dumps", "J-1"}).Status, CliExitOk);  // row mode 0: the field only
    const TResult fieldOnly = Cli({"summary", "J-1"});
    EXPECT_EQ(fieldOnly.Status, CliExitOk);
    EXPECT_EQ(fieldOnly.Err,
              "J-1: 結果の表に系統ごとの行がありません（run --rows 2 "
              "で実行すると系統ごとの合計も書き出されます）\n");
    EXPECT_EQ(SplitLines(Cp932ToUtf8(fieldOnly.Out), "\r\n").size(), 2u);

    // Not run yet, not there, no such option: nothing is written.
    const TResult notRun = Cli({"summary", "--out", Dir + "s.csv", "J-1", "J-2"});
    EXPECT_EQ(notRun.Status, CliExitFailed);
    EXPECT_EQ(notRun.Err, Folder("J-2") + "病斑数5mm累計.CSV ファイルが見つかりません\n");
    const TResult missing = Cli({"summary", "--out", Dir + "s.csv", "J-9"});
    EXPECT_EQ(missing.Err, "結果フォルダ " + Dir + "実行/J-9.OXP がありません\n");
    EXPECT_FALSE(fs::exists(Dir + "s.csv"));
    EXPECT_EQ(Cli({"summary"}).Status, CliExitUsage);
    EXPECT_EQ(Cli({"summary", "--threshold", "x", "J-1"}).Status, CliExitUsage);
    const TResult ext = Cli({"summary", "--plot", Dir + "p.jpg", "J-1"});
    EXPECT_EQ(ext.Status, CliExitUsage);
    EXPECT_TRUE(Contains(ext.Err, "--plot のファイル名は .png か .svg で終わります"));

    // A corrupted table whose numbers give no finite AUDPC: refused, nothing written.
    const std::string table = Folder("J-1") + "病斑数5mm累計.CSV";
    std::vector<std::string> rows = ReadTextLines(table);
    for (std::string& row : rows)
        if (row.rfind("D,", 0) == 0) row = row.substr(0, row.rfind(',') + 1) + "1E4932";
    WriteTextLines(table, rows);
    const TResult infinite = Cli({"summary", "--out", Dir + "s.csv", "J-1"});
    EXPECT_EQ(infinite.Status, CliExitFailed);
    EXPECT_TRUE(Contains(infinite.Err, "数値でない値 INF")) << infinite.Err;
    EXPECT_FALSE(fs::exists(Dir + "s.csv"));
    const TResult toOutput = Cli({"summary", "J-1"});
    EXPECT_EQ(toOutput.Status, CliExitFailed);
    EXPECT_EQ(toOutput.Out, "");

    // Without the drawing (the command library alone) --plot says so before anything.
    const TResult plot = Cli({"summary", "--out", Dir + "s.csv", "--plot", Dir + "p.png", "J-1"});
    EXPECT_EQ(plot.Status, CliExitFailed);
    EXPECT_TRUE(Contains(plot.Err, "この kevranot-cli はグラフを描けません")) << plot.Err;
    EXPECT_FALSE(fs::exists(Dir + "s.csv"));
    EXPECT_FALSE(fs::exists(Dir + "p.png"));
}

TEST_F(SweepTest, PlotOfEveryRunThroughTheExecutable) {
    const TResult v = Cli({"vary", "サンプル実行", "--set", "h-diff=300,1000,2826", "--set",
                           "days=30", "--prefix", "図"});
    ASSERT_EQ(v.Status, CliExitOk) << v.Err;
    ASSERT_EQ(
        Cli({"run", "--jobs", "2", "--rows", "2", "--no-dumps", "図-1", "図-2", "図-3"}).Status,
        CliExitOk);
    const std::string common = "--ini '" + Ini + "' --year 2010 summary --out '" + Dir + "s.csv' ";
    const TResult png = RunExecutable(common + "--plot '" + Dir + "p.png' 図-1 図-2 図-3");
    const TResult svg = RunExecutable(common + "--plot '" + Dir + "p.SVG' 図-1 図-2 図-3");
#if KEV_CLI_CAN_PLOT
    ASSERT_EQ(png.Status, 0) << png.Out;
    EXPECT_EQ(png.Out,
              "要約: " + Dir + "s.csv\nグラフ: " + Dir + "p.png\n");  // no notes of the platform
    const std::string image = ReadBytes(Dir + "p.png");
    ASSERT_GT(image.size(), 24u);
    EXPECT_EQ(image.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(image[at]) << 24) |
               (static_cast<unsigned char>(image[at + 1]) << 16) |
               (static_cast<unsigned char>(image[at + 2]) << 8) |
               static_cast<unsigned char>(image[at + 3]);
    };
    EXPECT_EQ(be32(16), 1500u);  // width
    EXPECT_EQ(be32(20), 700u);   // height

    ASSERT_EQ(svg.Status, 0) << svg.Out;
    const std::string drawing = ReadBytes(Dir + "p.SVG");
    EXPECT_TRUE(Contains(drawing, "<svg"));
    // The legend names each run with its value; each curve has a colour of its own.
    for (const char* value :
         {"h-diff=300, days=30)", "h-diff=1000, days=30)", "h-diff=2826, days=30)"})
        EXPECT_TRUE(Contains(drawing, value)) << value;
    for (const char* colour : {"#1f77b4", "#ff7f0e", "#2ca02c"})
        EXPECT_TRUE(Contains(drawing, std::string("stroke=\"") + colour + "\"")) << colour;
    EXPECT_FALSE(Contains(drawing, "#d62728"));  // a fourth colour for three runs
    EXPECT_FALSE(Contains(drawing, "...<"));     // no legend text cut short
#else
    EXPECT_EQ(png.Status, 1);
    EXPECT_TRUE(Contains(png.Out, "この kevranot-cli はグラフを描けません")) << png.Out;
    EXPECT_EQ(svg.Status, 1);
    EXPECT_FALSE(fs::exists(Dir + "p.png"));
#endif
}

}  // namespace
