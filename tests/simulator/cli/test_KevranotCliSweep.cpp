// Sweeps with the batch command on a copy of the sample data set: variants made by
// "vary", run N at a time by "run --jobs" with the files of runs on their own, and
// the summary and plot of their results.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CliTestUtil.h"
#include "OrCli.h"
#include "WynFormat.h"
#include "WynText.h"

namespace fs = std::filesystem;

namespace {

using clitest::Contains;
using clitest::ReadBytes;
using clitest::RunCommand;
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

class SweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() /
                ("kevsweep-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(root_);
        Dir = root_.string() + "/";
        for (const char* sub : {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行"})
            fs::copy(std::string(KEV_SAMPLES) + "/" + sub, Dir + sub, fs::copy_options::recursive);
        fs::copy_file(std::string(KEV_SAMPLES) + "/菌動態.txt", Dir + "菌動態.txt");
        Ini = Dir + "kevranot.ini";
        std::vector<std::string> ini = {"[Path]"};
        for (const char* sub : {"栽培", "実行", "遺伝系統", "生育", "株情報", "気象"})
            ini.push_back(std::string(sub) + "=\"" + Dir + sub + "/\"");
        WriteTextLines(Ini, ini);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The command in-process; "run --jobs" starts the built executable.
    TResult Cli(std::vector<std::string> args, bool terminal = false) const {
        args.insert(args.begin(), {"--ini", Ini, "--year", "2010"});
        TCliEnvironment env = clitest::Environment(terminal);
        env.ExecutablePath = KEV_CLI_EXE;
        return clitest::RunCli(args, env);
    }

    // Every file of the result folders of the titles, by folder and file name.
    std::map<std::string, std::string> Results(const std::vector<std::string>& titles) const {
        std::map<std::string, std::string> files;
        for (const std::string& t : titles)
            for (const auto& e : fs::directory_iterator(Folder(t)))
                files[t + "/" + e.path().filename().string()] = ReadBytes(e.path().string());
        return files;
    }

    std::string Folder(const std::string& title) const { return Dir + "実行/" + title + ".OXP/"; }

    // A short sweep of two variants: 30 days each.
    void TwoVariants(const std::string& prefix = "J") {
        const TResult v = Cli({"vary", "サンプル実行", "--set", "h-diff=300,1000", "--set",
                               "days=30", "--prefix", prefix});
        ASSERT_EQ(v.Status, CliExitOk) << v.Err;
    }

    std::string Dir;
    std::string Ini;

private:
    fs::path root_;
};

TResult RunExecutable(const std::string& args) {
    return RunCommand(std::string("'") + KEV_CLI_EXE + "' " + args);
}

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
              "\"peak_area_date\",\"threshold\",\"first_over_threshold\",\"outside_share\"");
    EXPECT_TRUE(Contains(rows[1], ",2010-07-")) << rows[1];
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
