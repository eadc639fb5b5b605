// The batch command on the sample data set: exit status and messages of runs, imports,
// merges, new sets and lists, the progress bar, and the sample run's lesion table as a
// regression fixture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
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

// These are the titles of the sample's execution conditions and weather set, which SetUp copies
// into each test's folder.
const std::string ExecTitle = "サンプル実行";
const std::string SampleWeather = "サンプル気象";

// The file's whole content is replaced by the bytes as given, in binary mode, with no change of
// encoding or line ends.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The lines are laid out as the program's own files hold them: each is converted from UTF-8 to
// CP932 and ended with CR LF, so {"a", "b"} gives "a\r\nb\r\n".
std::string Cp932Lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += Utf8ToCp932(l) + "\r\n";
    return bytes;
}

// A working folder with the sample data set laid out as scripts/run-sample lays it
// out, and a settings file naming its folders.
class CliTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder under the system temp directory, named from two random
    // numbers, so repeated or parallel runs do not share a folder.
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() /
                ("kevcli-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(root_);
        Dir = root_.string() + "/";
        // Besides the simulation's six data folders, the MORVICAN files and the import samples are
        // copied, because the weather tests read them.
        for (const char* sub :
             {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行", "morvican", "import"})
            fs::copy(std::string(KEV_SAMPLES) + "/" + sub, Dir + sub, fs::copy_options::recursive);
        // The fungus table sits beside the settings file; the settings test below shows the
        // command reads it from that folder.
        fs::copy_file(std::string(KEV_SAMPLES) + "/菌動態.txt", Dir + "菌動態.txt");
        Ini = Dir + "kevranot.ini";
        WriteIni(Ini, Dir);
    }
    // The whole folder is removed, and the error_code overload keeps a failed removal from
    // throwing during teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // This writes a [Path] section that maps each key to its quoted folder with a trailing slash,
    // in CP932 with CR LF. The Morvic key points at the morvican folder; withWeather false leaves
    // the weather key out entirely.
    static void WriteIni(const std::string& path, const std::string& dir, bool withWeather = true) {
        std::vector<std::string> lines = {"[Path]"};
        for (const auto& [key, sub] :
             std::vector<std::pair<std::string, std::string>>{{"Morvic", "morvican"},
                                                              {"栽培", "栽培"},
                                                              {"実行", "実行"},
                                                              {"遺伝系統", "遺伝系統"},
                                                              {"生育", "生育"},
                                                              {"株情報", "株情報"},
                                                              {"気象", "気象"}}) {
            if (key == "気象" && !withWeather) continue;
            lines.push_back(key + "=\"" + dir + sub + "/\"");
        }
        WriteBytes(path, Cp932Lines(lines));
    }

    // The command in-process with the test's settings file and the sample's year.
    TResult Cli(std::vector<std::string> args, bool terminal = false) const {
        // The settings file and the season year are put in front, so tests pass only the command
        // and its own arguments.
        args.insert(args.begin(), {"--ini", Ini, "--year", "2010"});
        return CliRaw(args, terminal);
    }
    // No settings file or year is added here; this is for tests of those options themselves and of
    // a settings file that is absent.
    static TResult CliRaw(const std::vector<std::string>& args, bool terminal = false) {
        return clitest::RunCli(args, clitest::Environment(terminal));
    }

    // This is the weather file of a title in the copied weather folder, with the .OWE extension.
    std::string Weather(const std::string& title) const { return Dir + "気象/" + title + ".OWE"; }
    // A run of the sample conditions writes its results into the folder named after the conditions
    // file, .OXP included.
    std::string ResultDir() const { return Dir + "実行/" + ExecTitle + ".OXP/"; }
    std::vector<std::string> WeatherLines(const std::string& title) const {
        return ReadTextLines(Weather(title));
    }

    std::string Dir;
    std::string Ini;

private:
    fs::path root_;
};

// ---- Usage -----------------------------------------------------------------------------

TEST_F(CliTest, UsageErrorsGiveStatus2WithTheReasonAndTheUsage) {
    // Each case holds the arguments and a part of the message that must appear on the error
    // stream.
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{}, "コマンドを指定してください"},
        {{"simulate"}, "不明なコマンドです: simulate"},
        {{"run"}, "実行条件データのタイトル TITLE を指定してください"},
        {{"run", "--rows", "7", ExecTitle}, "--rows には 0 から 6 までの数を指定します: 7"},
        {{"run", "--rows", "x", ExecTitle}, "--rows には 0 から 6"},
        {{"run", "--fast", ExecTitle}, "不明なオプションです: --fast"},
        {{"run", "--no-dumps=1", ExecTitle}, "--no-dumps は値を取りません"},
        {{"run", "--threads", "0", ExecTitle}, "--threads には 1 から 256 までの数を指定します: 0"},
        {{"run", "--threads", "two", ExecTitle},
         "--threads には 1 から 256 までの数を指定します: two"},
        {{"run", "--threads", "257", ExecTitle}, "--threads には 1 から 256"},
        {{"list"}, "種類 KIND"},
        {{"list", "weathers"}, "不明な種類です: weathers"},
        {{"list", "weather", "growth"}, "余分な引数があります: growth"},
        {{"weather"}, "weather の後に"},
        {{"weather", "fetch"}, "不明な weather のコマンドです: fetch"},
        {{"weather", "amedas", "x.csv"}, "--title を指定してください"},
        {{"weather", "amedas", "--title", "t"}, "アメダスファイル FILE を指定してください"},
        {{"weather", "amedas", "x.csv", "--title", "t", "--columns", "1,2,3,4,5"},
         "--columns には D,H,P,W,T,S の 6 個"},
        {{"weather", "amedas", "x.csv", "--title", "t", "--columns", "1,2,3,4,5,0"},
         "1 以上の整数です: 0"},
        {{"weather", "amedas", "x.csv", "--title", "t", "--format", "csv"},
         "--format には table, download, generic, power のどれかを指定します: csv"},
        {{"weather", "dew", "t"}, "結露ファイル FILE を指定してください"},
        {{"weather", "merge", "a", "b", "--at", "07/01", "--from", "07/01"},
         "--to を指定してください"},
        {{"weather", "new", "--from", "05/01", "--to"}, "--to には値が必要です"},
    };
    // Every case must exit with the usage status, name its reason, print the usage on the error
    // stream and leave standard output empty; joined names the failing case in the messages.
    for (const auto& c : cases) {
        const TResult r = Cli(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.Status, CliExitUsage) << joined;
        EXPECT_TRUE(Contains(r.Err, c.reason)) << joined << "\n" << r.Err;
        EXPECT_TRUE(Contains(r.Err, "使い方: kevranot-cli")) << joined;
        EXPECT_EQ(r.Out, "") << joined;
    }
    // These calls go through CliRaw, so the only --ini is the one given without its value, whether
    // it comes after the command or alone.
    const TResult noIni = CliRaw({"list", "weather", "--ini"});
    EXPECT_EQ(noIni.Status, CliExitUsage);
    EXPECT_TRUE(Contains(noIni.Err, "--ini には値が必要です")) << noIni.Err;
    const TResult iniLast = CliRaw({"--ini"});
    EXPECT_EQ(iniLast.Status, CliExitUsage);
    EXPECT_TRUE(Contains(iniLast.Err, "--ini には値が必要です")) << iniLast.Err;
    // 20x0 is not a number at all, so it falls outside the range of years 1900 to 9999.
    const TResult year = CliRaw({"--ini", Ini, "--year", "20x0", "list", "weather"});
    EXPECT_EQ(year.Status, CliExitUsage);
    EXPECT_TRUE(Contains(year.Err, "--year には 1900 から 9999 までの年を指定します: 20x0"));
}

// Help may come first, after a command or after a subcommand; each form prints exactly the usage
// on standard output, with status ok and an empty error stream.
TEST_F(CliTest, HelpPrintsTheUsageOnStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"run", "-h"}, {"weather", "dew", "--help"}}) {
        const TResult r = CliRaw(args);
        EXPECT_EQ(r.Status, CliExitOk);
        EXPECT_EQ(r.Out, CliUsage());
        EXPECT_EQ(r.Err, "");
    }
}

TEST_F(CliTest, SettingsFileNamedOnTheCommandLineMustExistAndGivesTheFungusTable) {
    // A named settings file that does not exist is a failure, not a usage error, and the message
    // is exactly its path and the not-found text.
    const TResult missing = CliRaw({"--ini", Dir + "none.ini", "list", "weather"});
    EXPECT_EQ(missing.Status, CliExitFailed);
    EXPECT_EQ(missing.Err, Dir + "none.ini ファイルが見つかりません\n");

    // "菌動態.txt" is read from the folder of the settings file: a broken one there stops
    // the command, naming that file.
    WriteBytes(Dir + "菌動態.txt", Cp932Lines({"面積比率,abc"}));
    // This uses the good settings file; the only damage is the unreadable value in the fungus
    // table beside it.
    const TResult broken = Cli({"list", "weather"});
    EXPECT_EQ(broken.Status, CliExitFailed);
    EXPECT_TRUE(Contains(broken.Err, Dir + "菌動態.txt")) << broken.Err;
}

// ---- list --------------------------------------------------------------------------------

TEST_F(CliTest, ListShowsTitlesAndDatesOfEveryKind) {
    // There is one sample title per kind the list command accepts, and each list must hold the
    // header and exactly that one row.
    const std::map<std::string, std::string> titles = {
        {"weather", SampleWeather},      {"growth", "サンプル生育"},
        {"cultivation", "サンプル栽培"}, {"lines", "サンプル4系統3レース"},
        {"hills", "サンプル株"},         {"exec", ExecTitle},
        {"morvican", "サンプル地点"}};
    for (const auto& [kind, title] : titles) {
        const TResult r = Cli({"list", kind});
        EXPECT_EQ(r.Status, CliExitOk) << kind << r.Err;
        std::istringstream lines(r.Out);
        std::string header, row, extra;
        std::getline(lines, header);
        std::getline(lines, row);
        EXPECT_EQ(header, "タイトル\t作成日");
        // The row must begin with the title and a tab, followed by a date in yyyy/mm/dd form, 10
        // characters long, so its length is title + 1 + 10.
        ASSERT_EQ(row.rfind(title + "\t", 0), 0u) << kind << ": " << row;
        double date = 0;
        EXPECT_TRUE(TryStrToDate(row.substr(title.size() + 1), date)) << row;
        EXPECT_EQ(row.size(), title.size() + 1 + 10) << row;  // yyyy/mm/dd
        EXPECT_FALSE(std::getline(lines, extra)) << kind;
    }
}

TEST_F(CliTest, ListSortsCaseInsensitivelyAndSkipsOtherExtensions) {
    const std::string src = Weather(SampleWeather);
    // Two copies of the sample set are added under the titles b and A, and files with the
    // extensions .txt and .owe are added beside them. Only the two copies and the sample title may
    // be listed, in the order A, b, then the sample title.
    fs::copy_file(src, Weather("b"));
    fs::copy_file(src, Weather("A"));
    WriteBytes(Dir + "気象/c.txt", "x");
    WriteBytes(Dir + "気象/d.owe", "x");
    const TResult r = Cli({"list", "weather"});
    EXPECT_EQ(r.Status, CliExitOk);
    std::vector<std::string> listed;
    std::istringstream lines(r.Out);
    for (std::string line; std::getline(lines, line);)
        listed.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(listed, (std::vector<std::string>{"タイトル", "A", "b", SampleWeather}));
}

TEST_F(CliTest, ListOfAKindWithoutFolderFailsAndAMissingFolderIsEmpty) {
    // The settings are rewritten without the weather key, so listing weather fails with the
    // not-set message on the error stream.
    WriteIni(Ini, Dir, /*withWeather=*/false);
    const TResult unset = Cli({"list", "weather"});
    EXPECT_EQ(unset.Status, CliExitFailed);
    EXPECT_EQ(unset.Err, "気象データフォルダ が設定されていません\n");

    // The growth key is still set, but its folder is gone; listing it then succeeds with only the
    // header line.
    fs::remove_all(Dir + "生育");
    const TResult missing = Cli({"list", "growth"});
    EXPECT_EQ(missing.Status, CliExitOk);
    EXPECT_EQ(missing.Out, "タイトル\t作成日\n");
}

// ---- run ---------------------------------------------------------------------------------

TEST_F(CliTest, SampleRunWritesEveryResultAndKeepsTheLesionTable) {
    // This stale file in the result folder must be gone after the run.
    WriteBytes(ResultDir() + "old.CSV", "from an earlier run");
    const TResult r = Cli({"run", "--rows", "6", ExecTitle});
    ASSERT_EQ(r.Status, CliExitOk) << r.Err;
    EXPECT_EQ(r.Err, "");  // no progress bar when the error stream is no terminal

    std::istringstream out(r.Out);
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line, "シミュレーション終了");
    std::getline(out, line);
    EXPECT_EQ(line, "結果フォルダ: " + ResultDir());
    std::getline(out, line);
    EXPECT_EQ(line, "病斑数5mm累計 (最終日):");
    // One line per group: 4 lines x (3 races + line total) and the field total.
    std::vector<std::string> groups;
    while (std::getline(out, line)) groups.push_back(line);
    // There are 17 groups: 4 lines × (3 races + the line total) + 1 field total. The field total
    // comes last and is dated on the final day, 2010/08/28.
    ASSERT_EQ(groups.size(), 17u) << r.Out;
    EXPECT_EQ(groups.back().rfind("  同質遺伝子系統:総合計\t2010/08/28\t", 0), 0u) << groups.back();

    EXPECT_FALSE(fs::exists(ResultDir() + "old.CSV"));
    // The conditions were saved before the run, as the editor saves them: same values,
    // in the season year.
    const auto conditions = ReadTextLines(ResultDir() + ExecTitle + ".OXP");
    // The saved file holds two lines, the header and the values; its 80 days match the 80-day
    // count of the progress bar test below.
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[1],
              "2010/06/10,80,\"サンプル栽培\",\"サンプル生育\",\"サンプル株\",\"サンプル気象\"");
    // Every one of the fifteen result tables must exist as a CSV file in the result folder.
    for (const char* table :
         {"分生胞子数", "離脱胞子数", "付着胞子数", "侵入定着数", "別系統侵入", "病斑面積率",
          "病斑数1mm日別", "病斑数1mm累計", "病斑数5mm日別", "病斑数5mm累計", "突然変異1mm日別",
          "突然変異1mm累計", "突然変異5mm日別", "突然変異5mm累計", "侵入率比"})
        EXPECT_TRUE(fs::exists(ResultDir() + table + ".CSV")) << table;
    // With the default run mode, the plant file and the leaf dump of hill 0 are written as well.
    EXPECT_TRUE(fs::exists(ResultDir() + "0TOryzae.CSV"));
    EXPECT_TRUE(fs::exists(ResultDir() + "0TLeaf0.CSV"));

    // The regression fixture of the sample season (year 2010, row mode 6).
    EXPECT_EQ(ReadBytes(ResultDir() + "病斑数5mm累計.CSV"),
              ReadBytes(std::string(KEV_TEST_DATA) + "/sample-run/病斑数5mm累計.CSV"));
}

TEST_F(CliTest, SampleEpidemicDevelopsOnSusceptibleLinesOnly) {
    // Read from the fixture of the sample run (row mode 6), which the test above
    // compares with a fresh run.
    std::map<std::string, std::pair<double, double>> totals;  // early July, last day
    std::string group;
    for (const std::string& l :
         ReadTextLines(std::string(KEV_TEST_DATA) + "/sample-run/病斑数5mm累計.CSV")) {
        const auto items = SplitCommaText(l);
        if (items.size() >= 2 && items[0] == "I") group = items[1];
        if (items.size() >= 4 && items[0] == "D") {
            if (items[1] == "2010/07/05") totals[group].first = StrToFloat(items.back());
            // second is overwritten by every D row, so it ends holding the last day's value; first
            // is set only on 5 July.
            totals[group].second = StrToFloat(items.back());
        }
    }
    // 17 headings, as in the run's own summary: 4 lines × 4 groups + the field total.
    ASSERT_EQ(totals.size(), 17u);
    for (const char* line : {"L1-Pia", "L2-Pii", "L4-Pi+"}) {
        const auto& t = totals["同質遺伝子系統:" + std::string(line) + "、 いもち病菌レース:合計"];
        // On the three susceptible lines, the final total must exceed three times the 5 July total
        // and also exceed 15.
        EXPECT_GT(t.second, 3 * t.first) << line;  // several lesion generations after early July
        EXPECT_GT(t.second, 15.0) << line;
    }
    // L3-Pik gets no lesions at all from any race in the sample season.
    EXPECT_EQ(totals["同質遺伝子系統:L3-Pik、 いもち病菌レース:合計"].second, 0.0);
    // Each race forms lesions only on the lines it is compatible with.
    EXPECT_EQ(totals["同質遺伝子系統:L1-Pia、 いもち病菌レース:R-B"].second, 0.0);
    EXPECT_GT(totals["同質遺伝子系統:L1-Pia、 いもち病菌レース:R-C"].second, 0.0);
    EXPECT_EQ(totals["同質遺伝子系統:L4-Pi+、 いもち病菌レース:R-C"].second, 0.0);
}

TEST_F(CliTest, NoDumpsKeepsTablesAndPlantFilesButNoLeafOrPopulationDumps) {
    const TResult r = Cli({"run", "--rows", "6", "--no-dumps", ExecTitle});
    ASSERT_EQ(r.Status, CliExitOk) << r.Err;
    int plants = 0, ratios = 0, dumps = 0, tables = 0;
    // The checks run in order, so a plant file is never counted as a table; the main ratio table
    // is counted as a table, and only the other ratio files count as ratio files.
    for (const auto& e : fs::directory_iterator(ResultDir())) {
        const std::string name = e.path().filename().string();
        if (Contains(name, "TOryzae"))
            ++plants;
        else if (Contains(name, "TLeaf") || Contains(name, "TGerm"))
            ++dumps;
        else if (name.rfind("侵入率比", 0) == 0 && name != "侵入率比.CSV")
            ++ratios;
        else if (name.size() > 4 && name.substr(name.size() - 4) == ".CSV")
            ++tables;
    }
    EXPECT_EQ(plants, 4);
    EXPECT_EQ(ratios, 4);
    EXPECT_EQ(dumps, 0);
    // The expected counts are 4 plant files, 4 extra ratio files, 15 tables and no leaf or
    // population dumps; with --no-dumps, the lesion table must still match the fixture.
    EXPECT_EQ(tables, 15);
    EXPECT_EQ(ReadBytes(ResultDir() + "病斑数5mm累計.CSV"),
              ReadBytes(std::string(KEV_TEST_DATA) + "/sample-run/病斑数5mm累計.CSV"));
    // The same run on one thread and on three writes the same bytes (but for the run
    // record, which names the threads and the times of its run).
    std::map<std::string, std::string> files;
    // This keeps the bytes of every file but the run record, keyed by file name, for comparison
    // with the reruns into the same folder.
    for (const auto& e : fs::directory_iterator(ResultDir()))
        if (e.is_regular_file() && e.path().filename() != "run-record.json")
            files[e.path().filename().string()] = ReadBytes(e.path().string());
    // Each rerun, on 1 and then on 3 threads, overwrites the same folder, and every file kept
    // above must come back with the same bytes.
    for (const char* threads : {"1", "3"}) {
        const TResult again =
            Cli({"run", "--rows", "6", "--no-dumps", "--threads", threads, ExecTitle});
        ASSERT_EQ(again.Status, CliExitOk) << again.Err;
        std::size_t same = 0;
        for (const auto& [name, bytes] : files) {
            EXPECT_EQ(ReadBytes(ResultDir() + name), bytes)
                << name << " with " << threads << " threads";
            ++same;
        }
        // The count is 24: the 4 plant files, the 4 ratio files, the 15 tables and the conditions
        // file saved into the folder.
        EXPECT_EQ(same, 4u + 4u + 15u + 1u);
        // The run record does name the thread count of its own run.
        EXPECT_TRUE(Contains(ReadBytes(ResultDir() + "run-record.json"),
                             std::string("\"threads\": ") + threads + ","));
    }
}

TEST_F(CliTest, ProgressBarOnATerminalAndTheNextTitleAfterAFailure) {
    // The two titles run in order: the missing one first, then the sample. The failure is reported
    // and the sample still runs, but the status is failed.
    const TResult r = Cli({"run", "--no-dumps", "なし", ExecTitle}, /*terminal=*/true);
    EXPECT_EQ(r.Status, CliExitFailed);  // one of the two failed
    EXPECT_TRUE(Contains(r.Err, "シミュレーション異常終了\nなし: ")) << r.Err.substr(0, 300);
    EXPECT_TRUE(Contains(r.Out, "シミュレーション終了\n結果フォルダ: " + ResultDir()));
    // The bar is 30 characters wide and redrawn after a carriage return. At 40 of 80 days, 30 × 40
    // / 80 = 15 characters are #. The last draw ends with a newline, and the count never passes
    // 80/80.
    EXPECT_TRUE(Contains(r.Err, "\r" + ExecTitle + " [" + std::string(30, '.') + "] 0/80 日"));
    EXPECT_TRUE(Contains(r.Err, "\r" + ExecTitle + " [" + std::string(15, '#') +
                                    std::string(15, '.') + "] 40/80 日"));
    EXPECT_TRUE(Contains(r.Err, "[" + std::string(30, '#') + "] 80/80 日\n"));
    EXPECT_FALSE(Contains(r.Err, "81/80"));
}

TEST_F(CliTest, MissingOrBrokenExecutionDataSetEndsAbnormally) {
    // An empty title fails on the title check, and the message has nothing in front of the colon.
    const TResult empty = Cli({"run", ""});
    EXPECT_EQ(empty.Status, CliExitFailed);
    EXPECT_EQ(empty.Err,
              "シミュレーション異常終了\n: タイトルが入力されていないと登録できません\n");

    // A missing conditions file writes nothing to standard output; the message gives the full
    // path, in which the folder and the file both carry the .OXP extension.
    const TResult missing = Cli({"run", "なし"});
    EXPECT_EQ(missing.Status, CliExitFailed);
    EXPECT_EQ(missing.Out, "");
    EXPECT_EQ(missing.Err, "シミュレーション異常終了\nなし: " + Dir +
                               "実行/なし.OXP/なし.OXP ファイルが見つかりません\n");

    fs::create_directories(Dir + "実行/壊れ.OXP");
    // A conditions file holding only its first heading line is rejected as not being in the
    // conditions format.
    WriteBytes(Dir + "実行/壊れ.OXP/壊れ.OXP", Cp932Lines({"計算開始日"}));
    const TResult broken = Cli({"run", "壊れ"});
    EXPECT_EQ(broken.Status, CliExitFailed);
    EXPECT_EQ(
        broken.Err,
        "シミュレーション異常終了\n壊れ: このファイルは ｼﾐｭﾚｰｼｮﾝ実行条件 の形式ではありません\n");

    // A broken data set named by good execution conditions: the loader's message.
    WriteBytes(Dir + "生育/サンプル生育.OGP", Cp932Lines({"計算開始葉令", "7.5,8,"}));
    const TResult grow = Cli({"run", ExecTitle});
    EXPECT_EQ(grow.Status, CliExitFailed);
    EXPECT_TRUE(Contains(grow.Err, "シミュレーション異常終了\n" + ExecTitle + ": "));
    EXPECT_TRUE(Contains(grow.Err, "このファイルは イネ生育条件 の形式ではありません")) << grow.Err;
}

// ---- weather -------------------------------------------------------------------------

// Hourly values of the sample station file by date and hour.
struct TStationHour {
    // These hold the hourly temperature and precipitation from items 2 and 3 of a station line.
    double Temp = 0, Precip = 0;
};
// Lines are keyed by their date text and hour. Only lines with at least seven items and an integer
// second item count, so heading lines drop out. A later line with the same key replaces the
// earlier one.
std::map<std::pair<std::string, int>, TStationHour> ReadStation(const std::string& path) {
    std::map<std::pair<std::string, int>, TStationHour> hours;
    for (const std::string& l : ReadTextLines(path)) {
        const auto items = SplitCommaText(l);
        int hour = 0;
        if (items.size() < 7 || !TryStrToInt(items[1], hour)) continue;
        hours[{items[0], hour}] = {static_cast<double>(StrToFloat(items[2])),
                                   static_cast<double>(StrToFloat(items[3]))};
    }
    return hours;
}

// Text of a period temperature as the import stores it: the three hourly values summed
// in ten-thousandths, divided by 3 and rounded to a ten-thousandth, then written with
// one decimal (rounded half away from zero).
std::string PeriodTemperatureText(double a, double b, double c) {
    // Each value is rounded to ten-thousandths before summing. For 20.1, 20.2 and 20.4 the sum is
    // 607000, the mean is (1214000 + 3) / 6 = 202333, the tenths are (202333 + 500) / 1000 = 202,
    // and the text is "20.2".
    const long long sum =
        std::llround(a * 10000) + std::llround(b * 10000) + std::llround(c * 10000);
    const long long mean = (sum * 2 + 3) / 6;  // sum / 3, to the nearest (values are positive)
    // The mean is in ten-thousandths, so adding 500 and dividing by 1000 rounds it to tenths, with
    // halves going up.
    const long long tenths = (mean + 500) / 1000;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// This returns the items of the first line that starts with the date and a comma, or an empty
// vector when there is none, so a caller that indexes the result relies on the day being present.
std::vector<std::string> DayItems(const std::vector<std::string>& lines, const std::string& date) {
    for (const std::string& l : lines)
        if (l.rfind(date + ",", 0) == 0) return SplitCommaText(l);
    return {};
}

TEST_F(CliTest, ImportOfTheSampleStationAndDewFilesGivesTheSampleWeatherSet) {
    const TResult amedas =
        Cli({"weather", "amedas", Dir + "import/amedas-sample.csv", "--title", "取込"});
    // The sample station file must import without arguments, using the proposed columns and the
    // file's own span.
    ASSERT_EQ(amedas.Status, CliExitOk) << amedas.Err;
    EXPECT_EQ(amedas.Out, Dir +
                              "import/amedas-sample.csv の 2010 年の観測値を読み込みました\n"
                              "結束値を平均にて設定しました\n");  // the one lost temperature
    EXPECT_EQ(amedas.Err, "");

    // Spot checks against the station file itself.
    const auto station = ReadStation(Dir + "import/amedas-sample.csv");
    const auto lines = WeatherLines("取込");
    ASSERT_EQ(lines.size(), 1u + 121u);  // 1 June .. 29 September
    const auto june3 = DayItems(lines, "2010/06/03");
    ASSERT_GE(june3.size(), 52u);
    double precip = 0;
    // A day's precipitation is the sum of hours 1 to 24 of that date, written with one decimal as
    // the import stores it.
    for (int h = 1; h <= 24; ++h) precip += station.at({"2010/06/03", h}).Precip;
    EXPECT_EQ(june3[1], FormatFloat("0.0", precip));
    // Period 1 (15 o'clock): mean of the hours 13 to 15.
    EXPECT_EQ(june3[4 + 4 * 1], PeriodTemperatureText(station.at({"2010/06/03", 13}).Temp,
                                                      station.at({"2010/06/03", 14}).Temp,
                                                      station.at({"2010/06/03", 15}).Temp));
    // Period 7 (9 o'clock) of 14 July: hours 7 to 9 of 15 July, whose hour 8 is missing
    // and replaced by the mean of its neighbours.
    const double h7 = station.at({"2010/07/15", 7}).Temp, h9 = station.at({"2010/07/15", 9}).Temp;
    // The station file marks the lost hour with 999; this check guards the assumption the expected
    // value on the next line rests on.
    EXPECT_EQ(station.at({"2010/07/15", 8}).Temp, 999.0);
    // Period 7's temperature is item 4 + 4 × 7 = 32 of the 14 July line.
    EXPECT_EQ(DayItems(lines, "2010/07/14")[4 + 4 * 7],
              PeriodTemperatureText(h7, (h7 + h9) / 2, h9));

    const TResult dew = Cli({"weather", "dew", "取込", Dir + "import/dew-sample.csv"});
    ASSERT_EQ(dew.Status, CliExitOk) << dew.Err;
    EXPECT_EQ(dew.Out, "");
    // Once the dew file is applied, the imported set must equal the sample weather file byte for
    // byte.
    EXPECT_EQ(ReadBytes(Weather("取込")),
              ReadBytes(std::string(KEV_SAMPLES) + "/気象/" + SampleWeather + ".OWE"));
}

// The sample station file as the download site would give it: line 1, an empty line,
// the station line, the item names, the added columns; the date and hour in one item
// with midnight as 0:00 of the next day; a missing value as quality 1. With a second
// station, its columns follow those of the first.
std::vector<std::string> SampleAsDownload(const std::string& path,
                                          const std::vector<std::string>& stations) {
    std::vector<std::string> lines = {"ダウンロードした時刻：2010/10/01 08:00:00", "", "", "", ""};
    for (const std::string& st : stations) {
        // There are nine columns per station: temperature, precipitation, wind and sunshine each
        // followed by a quality column, plus the wind direction without one.
        for (int i = 0; i < 9; ++i) lines[2] += "," + st;
        lines[3] +=
            ",気温(℃),気温(℃),降水量(mm),降水量(mm),風速(m/s),風速(m/"
            "s),風向,日照時間(時間),日照時間(時間)";
        lines[4] += ",,品質情報,,品質情報,,品質情報,,,品質情報";
    }
    // Only the item-name line gets the date-hour heading in front; the other two lines start with
    // an empty cell because of the leading comma.
    lines[3] = "年月日時" + lines[3];
    // q gives a value and its quality: "999" becomes an empty value with quality 1, and any other
    // value gets quality 8. So "21.3" gives "21.3,8" and "999" gives ",1".
    auto q = [](const std::string& v) { return v == "999" ? std::string(",1") : v + ",8"; };
    for (const std::string& l : ReadTextLines(path)) {
        const auto items = SplitCommaText(l);
        int hour = 0;
        double date = 0;
        if (items.size() < 7 || !TryStrToInt(items[1], hour) || !TryStrToDate(items[0], date))
            continue;
        // Hour 24 becomes 0:00 of the next day, so 2010/06/30 24 is written as "2010/7/1 0:00:00",
        // without leading zeros.
        if (hour == 24) {
            date += 1;
            hour = 0;
        }
        int y = 0, m = 0, d = 0;
        DecodeDate(date, y, m, d);
        std::string line = std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d) +
                           " " + std::to_string(hour) + ":00:00";
        // Every station gets the same values, so choosing any one of them must give the same set.
        // The order is item 2 (temperature), 3, 4, then item 5 (wind direction) with no quality,
        // then item 6.
        for (std::size_t i = 0; i < stations.size(); ++i)
            line += "," + q(items[2]) + "," + q(items[3]) + "," + q(items[4]) + "," + items[5] +
                    "," + q(items[6]);
        lines.push_back(line);
    }
    return lines;
}

TEST_F(CliTest, StationFilesAsDownloadedTodayImportByTheirFirstLine) {
    const std::string table = Dir + "import/amedas-sample.csv";
    ASSERT_EQ(Cli({"weather", "amedas", table, "--title", "表形式"}).Status, CliExitOk);
    const std::string expected = ReadBytes(Weather("表形式"));

    const std::string one = Dir + "import/data.csv";
    // The same data in the download layout with one station must import to the same bytes as the
    // table layout, which shows the first line alone selects the layout.
    WriteBytes(one, Cp932Lines(SampleAsDownload(table, {"サンプル観測所"})));
    const TResult r = Cli({"weather", "amedas", one, "--title", "新形式"});
    ASSERT_EQ(r.Status, CliExitOk) << r.Err;
    EXPECT_EQ(r.Out, one + " の 2010 年の観測値を読み込みました\n結束値を平均にて設定しました\n");
    EXPECT_EQ(ReadBytes(Weather("新形式")), expected);

    // Several stations: the command asks which one.
    const std::string two = Dir + "import/two.csv";
    // With two stations and no --station, the import is refused with both station names listed;
    // nothing is written.
    WriteBytes(two, Cp932Lines(SampleAsDownload(table, {"第一", "第二"})));
    const TResult ask = Cli({"weather", "amedas", two, "--title", "二地点"});
    EXPECT_EQ(ask.Status, CliExitFailed);
    EXPECT_EQ(
        ask.Err,
        "このファイルには複数の地点があります（第一, 第二）。--station で地点を指定してください\n");
    const TResult unknown =
        Cli({"weather", "amedas", two, "--title", "二地点", "--station", "第三"});
    // A station the file does not hold is refused, with the file's stations listed, and no set is
    // left behind.
    EXPECT_EQ(unknown.Status, CliExitFailed);
    EXPECT_EQ(unknown.Err, "地点 第三 はこのファイルにありません（ファイルの地点: 第一, 第二）\n");
    EXPECT_FALSE(fs::exists(Weather("二地点")));
    const TResult second =
        Cli({"weather", "amedas", two, "--title", "二地点", "--station", "第二"});
    ASSERT_EQ(second.Status, CliExitOk) << second.Err;
    EXPECT_EQ(ReadBytes(Weather("二地点")), expected);
    // The columns of the second station's temperature, proposed: 1-based 11.
    const TResult cols = Cli({"weather", "amedas", two, "--title", "列指定", "--station", "第一",
                              "--columns", ",,,,11,"});
    // Counting the date-hour column as 1, the first station has columns 2 to 10 and the second
    // station's temperature is column 11. Both stations hold the same values, so the result still
    // equals the single-station set.
    ASSERT_EQ(cols.Status, CliExitOk) << cols.Err;
    EXPECT_EQ(ReadBytes(Weather("列指定")), expected);
    // Column 3 is the first station's temperature quality column; it is refused, and the message
    // names the station, the item heading and the quality heading.
    const TResult quality = Cli({"weather", "amedas", two, "--title", "品質列", "--columns",
                                 ",,,,3,", "--station", "第一"});
    EXPECT_EQ(quality.Status, CliExitFailed);
    EXPECT_EQ(quality.Err,
              "気温 の項目位置 3 列目は値の列ではありません（第一 気温(℃) 品質情報）\n");

    // --station belongs to the download layout; --format overrides line 1.
    const TResult tableStation =
        Cli({"weather", "amedas", table, "--title", "x", "--station", "第一"});
    // --station given with a table-layout file is a failure, not ignored.
    EXPECT_EQ(tableStation.Status, CliExitFailed);
    EXPECT_TRUE(Contains(tableStation.Err, "--station はダウンロード形式")) << tableStation.Err;
    std::vector<std::string> cut = SampleAsDownload(table, {"サンプル観測所"});
    // Dropping the first two lines removes the download line and the empty line, so without
    // --format the file is not read as a download. With --format download, it gives the same set.
    cut.erase(cut.begin(), cut.begin() + 2);
    WriteBytes(Dir + "import/cut.csv", Cp932Lines(cut));
    const TResult asTable = Cli({"weather", "amedas", Dir + "import/cut.csv", "--title", "切取"});
    EXPECT_EQ(asTable.Status, CliExitFailed);
    const TResult forced = Cli(
        {"weather", "amedas", Dir + "import/cut.csv", "--title", "切取", "--format", "download"});
    ASSERT_EQ(forced.Status, CliExitOk) << forced.Err;
    EXPECT_EQ(ReadBytes(Weather("切取")), expected);
}

TEST_F(CliTest, ImportColumnsAndSpanCanBeGiven) {
    // The proposal written out, with the span cut to three days.
    const TResult r =
        Cli({"weather", "amedas", Dir + "import/amedas-sample.csv", "--title", "三日", "--columns",
             "1,2,4,5,3,7", "--from", "2010/06/10", "--to", "2010/06/12"});
    // The set holds the header plus the three days 10 to 12 June, so 4 lines.
    ASSERT_EQ(r.Status, CliExitOk) << r.Err;
    const auto lines = WeatherLines("三日");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].substr(0, 10), "2010/06/10");
    EXPECT_EQ(lines[3].substr(0, 10), "2010/06/12");
    // Empty entries keep the proposal; swapping temperature and wind changes the set.
    const std::string station = Dir + "import/amedas-sample.csv";
    ASSERT_EQ(Cli({"weather", "amedas", station, "--title", "推定"}).Status, CliExitOk);
    // Six empty entries keep every proposed column, so the result is byte-identical to the import
    // without --columns.
    ASSERT_EQ(Cli({"weather", "amedas", station, "--title", "既定", "--columns", ",,,,,"}).Status,
              CliExitOk);
    EXPECT_EQ(ReadBytes(Weather("既定")), ReadBytes(Weather("推定")));
    // The fourth and fifth entries are set to 3 and 5, so the first period's temperature (item 4)
    // of 10 June must differ from the default import.
    ASSERT_EQ(Cli({"weather", "amedas", station, "--title", "入替", "--columns", ",,,3,5,"}).Status,
              CliExitOk);
    EXPECT_NE(DayItems(WeatherLines("入替"), "2010/06/10")[4],
              DayItems(WeatherLines("既定"), "2010/06/10")[4]);
    // A heading without the sunshine column needs the entry.
    WriteBytes(Dir + "import/nosun.csv",
               Cp932Lines({"年月日,時,気温,降水量,風速,全天日射", "2010/06/01,1,20,0,1,0"}));
    // The heading has no sunshine column and no entry names one, so the import fails before
    // writing the set.
    const TResult noSun = Cli({"weather", "amedas", Dir + "import/nosun.csv", "--title", "y"});
    EXPECT_EQ(noSun.Status, CliExitFailed);
    EXPECT_TRUE(Contains(noSun.Err, "日照時間 の項目位置が見つかりません")) << noSun.Err;
    EXPECT_FALSE(fs::exists(Weather("y")));
}

// A station file of two seasons: the import takes the year of the span given and says
// which, refuses the file without a span of one year, and a year the file does not hold
// finds nothing (the message naming the year typed, not the season year).
TEST_F(CliTest, AStationFileOfSeveralYearsGivesTheYearChosen) {
    const std::string station = Dir + "import/amedas-sample.csv";
    std::vector<std::string> lines = ReadTextLines(station);
    // count is taken before the loop, so the 2011 lines appended during it are not visited again.
    const std::size_t count = lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i].rfind("2010/", 0) != 0) continue;
        std::vector<std::string> items = SplitCommaText(lines[i]);
        items[0].replace(0, 4, "2011");
        // Each 2010 line gets a 2011 copy that is 5 degrees warmer; 999 is left as it is, so a
        // missing hour stays missing in both years.
        if (items[2] != "999") items[2] = FloatToStr(StrToFloat(items[2]) + 5);  // warmer
        std::string joined;
        for (const std::string& item : items) joined += (joined.empty() ? "" : ",") + item;
        lines.push_back(joined);
    }
    const std::string multi = Dir + "import/multi.csv";
    WriteBytes(multi, Cp932Lines(lines));
    // days drops the header line, whose content is not part of the comparison.
    const auto days = [&](const std::string& title) {
        std::vector<std::string> l = WeatherLines(title);
        return std::vector<std::string>(l.begin() + 1, l.end());
    };
    const std::vector<std::string> span = {"--from", "2010/06/10", "--to", "2010/06/12"};
    auto args = [&](const std::string& file, const std::string& title,
                    const std::vector<std::string>& more) {
        std::vector<std::string> a = {"weather", "amedas", file, "--title", title};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    ASSERT_EQ(Cli(args(station, "単年", span)).Status, CliExitOk);
    const TResult r = Cli(args(multi, "複数年", span));
    ASSERT_EQ(r.Status, CliExitOk) << r.Err;
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), multi + " の 2010 年の観測値を読み込みました");
    // A 2010 span from the two-year file must give the same days as the single-year file, and the
    // output names 2010.
    EXPECT_EQ(days("複数年"), days("単年"));
    ASSERT_EQ(Cli(args(multi, "翌年", {"--from", "2011/06/10", "--to", "2011/06/12"})).Status,
              CliExitOk);
    // The 2011 span takes the warmer copy, so its days must differ.
    EXPECT_NE(days("翌年"), days("単年"));

    // With no span, the file holds two years and is refused, with both years named.
    const TResult both = Cli(args(multi, "両年", {}));
    EXPECT_EQ(both.Status, CliExitFailed);
    EXPECT_TRUE(Contains(both.Err, "2010、2011 年の観測値があります")) << both.Err;
    // A 2011 span against the 2010-only file finds no values, and the message quotes the dates as
    // typed.
    const TResult miss = Cli(args(station, "無", {"--from", "2011/06/10", "--to", "2011/06/12"}));
    EXPECT_EQ(miss.Status, CliExitFailed);
    EXPECT_TRUE(Contains(miss.Err, "2011/06/10～2011/06/12 の観測値がない")) << miss.Err;
    EXPECT_FALSE(fs::exists(Weather("両年")));
    EXPECT_FALSE(fs::exists(Weather("無")));
}

// The constructed POWER season of the sample: imported with its dew from the humidity,
// then run with the sample's other conditions through a variant naming its weather.
TEST_F(CliTest, TheSamplePowerSeasonImportsAndRunsWithTheSamplesConditions) {
    const std::string power = Dir + "import/power-losbanos-constructed.csv";
    const TResult imported =
        Cli({"weather", "amedas", power, "--title", "ロスバニョス", "--dew-from-humidity"});
    ASSERT_EQ(imported.Status, CliExitOk) << imported.Err;
    // The import output must report the location, the year and the names of the columns used for
    // DNI, wind at 2 m and relative humidity.
    for (const char* note :
         {"緯度 14.1700, 経度 121.2500, 標高 36.42 m, 時刻 LST", "2010 年の値を読みました",
          "ALLSKY_SFC_SW_DNI", "WS2M（地上 2 m）", "RH2M"})
        EXPECT_TRUE(Contains(imported.Out, note)) << note << "\n" << imported.Out;
    const std::vector<std::string> lines = WeatherLines("ロスバニョス");
    ASSERT_EQ(lines.size(), 1u + 122u);  // the header, 1 June to 30 September
    // The dew times of 1 June: dew from 23:00, heavy from midnight, gone at 6:00 (the
    // hours of the file at 90 % and 95 % and above).
    const std::vector<std::string> june1 = DayItems(lines, "2010/06/01");
    // Items 36 to 38 of a day are the first dew period's start, heavy and end times, which the
    // dew-clear test below also reads.
    EXPECT_EQ(std::vector<std::string>(june1.begin() + 36, june1.begin() + 39),
              (std::vector<std::string>{"23.0", "24.0", "6.0"}));

    // The humidity column named as a seventh entry gives the same set.
    ASSERT_EQ(Cli({"weather", "amedas", power, "--title", "R列", "--dew-from-humidity", "--columns",
                   "1,4,6,7,5,10,8"})
                  .Status,
              CliExitOk);
    // Naming the humidity column as a seventh entry of --columns gives the same set as the
    // proposal.
    EXPECT_EQ(ReadBytes(Weather("R列")), ReadBytes(Weather("ロスバニョス")));

    // The same file forced into another layout, an offset for a file in local solar
    // time, and an offset that is no number.
    const TResult asGeneric =
        Cli({"weather", "amedas", power, "--title", "x", "--format", "generic"});
    // In the generic layout, the POWER file fails at row 1, column 1.
    EXPECT_EQ(asGeneric.Status, CliExitFailed);
    EXPECT_TRUE(Contains(asGeneric.Err, "1 行目 1 列目")) << asGeneric.Err;
    // A UTC offset is refused for a file in local solar time; an offset that is not a number and
    // an unknown format are usage errors.
    const TResult offset = Cli({"weather", "amedas", power, "--title", "x", "--utc-offset", "+8"});
    EXPECT_EQ(offset.Status, CliExitFailed);
    EXPECT_TRUE(Contains(offset.Err, "地方太陽時（LST）")) << offset.Err;
    EXPECT_EQ(Cli({"weather", "amedas", power, "--title", "x", "--utc-offset", "8h"}).Status,
              CliExitUsage);
    EXPECT_EQ(Cli({"weather", "amedas", power, "--title", "x", "--format", "nasa"}).Status,
              CliExitUsage);
    EXPECT_FALSE(fs::exists(Weather("x")));

    // vary writes a variant of the sample conditions naming the new weather set, under the prefix;
    // the run uses the title with -1 after the prefix.
    const TResult vary =
        Cli({"vary", ExecTitle, "--set", "weather=ロスバニョス", "--prefix", "熱帯"});
    ASSERT_EQ(vary.Status, CliExitOk) << vary.Err;
    const TResult run = Cli({"run", "--no-dumps", "熱帯-1"});
    ASSERT_EQ(run.Status, CliExitOk) << run.Err;
    EXPECT_TRUE(fs::exists(Dir + "実行/熱帯-1.OXP/病斑数5mm累計.CSV"));
}

TEST_F(CliTest, SavesRefuseAnotherDataSetsTitleButUpdateTheirOwn) {
    const std::string before = ReadBytes(Weather(SampleWeather));
    const TResult amedas =
        Cli({"weather", "amedas", Dir + "import/amedas-sample.csv", "--title", SampleWeather});
    // Importing under another data set's title fails without output, and the existing weather file
    // keeps its bytes.
    EXPECT_EQ(amedas.Status, CliExitFailed);
    EXPECT_EQ(amedas.Out, "");
    EXPECT_EQ(amedas.Err, "同じ名前のタイトルが存在します\n");
    const TResult morvican =
        Cli({"weather", "morvican", Dir + "morvican/サンプル地点.SAV", "--title", SampleWeather});
    EXPECT_EQ(morvican.Status, CliExitFailed);
    EXPECT_EQ(morvican.Err, "同じ名前のタイトルが存在します\n");
    const TResult created =
        Cli({"weather", "new", "--from", "05/01", "--to", "05/31", "--title", SampleWeather});
    // The MORVICAN import and a new set are refused in the same way; the bytes check below covers
    // all three attempts.
    EXPECT_EQ(created.Err, "同じ名前のタイトルが存在します\n");
    EXPECT_EQ(ReadBytes(Weather(SampleWeather)), before);

    // A title that cannot be a file name is refused by the title check.
    const TResult slash =
        Cli({"weather", "new", "--from", "05/01", "--to", "05/31", "--title", "a/b"});
    // A title with a slash fails, and no subfolder is created in the weather folder.
    EXPECT_EQ(slash.Status, CliExitFailed);
    EXPECT_FALSE(fs::exists(Dir + "気象/a"));

    // The dew import updates the set it was given.
    const TResult dew = Cli({"weather", "dew", SampleWeather, Dir + "import/dew-sample.csv",
                             "--clear", "--columns", "1,2,3,4"});
    // The dew command updates the set named by its title rather than refusing it. Given the
    // sample's own dew file with explicit columns and --clear, the bytes come out unchanged.
    EXPECT_EQ(dew.Status, CliExitOk) << dew.Err;
    EXPECT_EQ(ReadBytes(Weather(SampleWeather)), before);  // the same dew file again
}

TEST_F(CliTest, DewClearEmptiesDewTimesOfDaysTheFileDoesNotName) {
    // The file has 15 dew columns, 5 periods of start, heavy and end, and names only 1 June.
    WriteBytes(Dir + "import/one-day.csv",
               Cp932Lines({"年月日,結露1,多量1,消失1,結露2,多量2,消失2,結露3,多量3,消失3,結露4,"
                           "多量4,消失4,結露5,多量5,消失5",
                           "2010/06/01,19.5,2.0,7.0,0,0,0,0,0,0,0,0,0,0,0,0"}));
    ASSERT_EQ(Cli({"weather", "dew", SampleWeather, Dir + "import/one-day.csv", "--clear"}).Status,
              CliExitOk);
    const auto lines = WeatherLines(SampleWeather);
    const auto first = DayItems(lines, "2010/06/01");
    // The first period's three times are stored with one decimal.
    EXPECT_EQ(first[36], "19.5");
    EXPECT_EQ(first[37], "2.0");
    EXPECT_EQ(first[38], "7.0");
    // Codes 1 at 21 and 24 o'clock, 2 at 3 and 6 o'clock (no rain that night).
    EXPECT_EQ(first[7 + 4 * 3] + first[7 + 4 * 4] + first[7 + 4 * 5] + first[7 + 4 * 6] +
                  first[7 + 4 * 7],
              "11220");
    const auto second = DayItems(lines, "2010/06/02");
    // With --clear, all 15 dew values of any day the file does not name become 0.0, as shown on 2
    // June.
    for (int s = 0; s < 15; ++s) EXPECT_EQ(second[static_cast<std::size_t>(36 + s)], "0.0") << s;

    const TResult broken = Cli({"weather", "dew", "なし", Dir + "import/one-day.csv"});
    EXPECT_EQ(broken.Status, CliExitFailed);
    // A weather set that does not exist is reported by its full path.
    EXPECT_EQ(broken.Err, Weather("なし") + " ファイルが見つかりません\n");
    // A weather file holding only its first heading line is rejected as not being a saved weather
    // file.
    WriteBytes(Weather("壊れ"), Cp932Lines({"観測日付"}));
    const TResult wrong = Cli({"weather", "dew", "壊れ", Dir + "import/one-day.csv"});
    EXPECT_EQ(wrong.Status, CliExitFailed);
    EXPECT_EQ(wrong.Err, "指定されたファイルは保存気象ファイルではありません\n");
}

TEST_F(CliTest, MorvicanImportAndMergeWithTheWindowsClamping) {
    ASSERT_EQ(
        Cli({"weather", "morvican", Dir + "morvican/サンプル地点.SAV", "--title", "地点"}).Status,
        CliExitOk);
    const auto morvican = WeatherLines("地点");
    // The MORVICAN sample covers 1 July to 31 August: 62 days plus the header.
    ASSERT_EQ(morvican.size(), 1u + 62u);  // 1 July .. 31 August
    EXPECT_EQ(morvican[1].substr(0, 10), "2010/07/01");

    // Copy 20 June .. 5 July of the MORVICAN file to 25 September on: the range is
    // moved up to the file's first day, so 1 .. 5 July land on 25 .. 29 September, the
    // last days of the set.
    const TResult merge = Cli({"weather", "merge", SampleWeather, "サンプル地点", "--morvican",
                               "--at", "09/25", "--from", "06/20", "--to", "07/05"});
    // The target keeps its 121 days, since the copied range ends on 29 September, inside the set.
    ASSERT_EQ(merge.Status, CliExitOk) << merge.Err;
    auto lines = WeatherLines(SampleWeather);
    ASSERT_EQ(lines.size(), 1u + 121u);
    int copied = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (SplitCommaText(lines[i])[3] == "1") ++copied;
    EXPECT_EQ(copied, 5);
    // The copied day carries the source's values under its new date.
    auto target = DayItems(lines, "2010/09/25");
    // The MORVICAN set's first day is 1 July, the first source day after the range is moved; from
    // item 4 on, its values must equal those of the day copied to 25 September.
    auto source = SplitCommaText(morvican[1]);
    EXPECT_EQ(std::vector<std::string>(target.begin() + 4, target.end()),
              std::vector<std::string>(source.begin() + 4, source.end()));

    // From a weather set, extending the target past its end.
    ASSERT_EQ(Cli({"weather", "merge", SampleWeather, "地点", "--at", "09/28", "--from", "08/25",
                   "--to", "09/30"})
                  .Status,
              CliExitOk);
    // Copying from a weather set extends the target past its last day when the copied days run
    // beyond it.
    lines = WeatherLines(SampleWeather);
    EXPECT_EQ(lines.back().substr(0, 10),
              "2010/10/04");  // 25 .. 31 August: seven days from 28 September

    const TResult early = Cli({"weather", "merge", SampleWeather, "地点", "--at", "05/01", "--from",
                               "07/01", "--to", "07/02"});
    // Copying to a day before the target's first day is refused.
    EXPECT_EQ(early.Status, CliExitFailed);
    EXPECT_EQ(early.Err, "入れ替え開始日が気象の開始日より前になっています\n");
    const TResult notDate = Cli({"weather", "merge", SampleWeather, "地点", "--at", "9/x", "--from",
                                 "07/01", "--to", "07/02"});
    EXPECT_EQ(notDate.Status, CliExitFailed);
    // A date that cannot be read fails, and a missing source set is reported by its full path.
    const TResult noSource = Cli({"weather", "merge", SampleWeather, "なし", "--at", "09/01",
                                  "--from", "07/01", "--to", "07/02"});
    EXPECT_EQ(noSource.Err, Weather("なし") + " ファイルが見つかりません\n");
}

TEST_F(CliTest, NewSetCoversTheSpanInTheSeasonYear) {
    const TResult r =
        Cli({"weather", "new", "--from", "05/01", "--to", "09/30", "--title", "手入力"});
    ASSERT_EQ(r.Status, CliExitOk) << r.Err;
    const auto lines = WeatherLines("手入力");
    // From 1 May to 30 September is 31 + 30 + 31 + 31 + 30 = 153 days, plus the header.
    ASSERT_EQ(lines.size(), 1u + 153u);
    EXPECT_EQ(lines[1].substr(0, 11), "2010/05/01,");
    EXPECT_EQ(lines.back().substr(0, 11), "2010/09/30,");

    // The season year comes from --year (here in the "--name=value" form, after the
    // command).
    const TResult leap = CliRaw({"weather", "new", "--from", "02/28", "--to", "03/01", "--title",
                                 "閏年", "--ini=" + Ini, "--year=2012"});
    // In 2012, 28 February to 1 March is three days, the leap day included as the second day.
    ASSERT_EQ(leap.Status, CliExitOk) << leap.Err;
    const auto leapLines = WeatherLines("閏年");
    ASSERT_EQ(leapLines.size(), 1u + 3u);
    EXPECT_EQ(leapLines[2].substr(0, 11), "2012/02/29,");

    const TResult reversed =
        Cli({"weather", "new", "--from", "09/30", "--to", "05/01", "--title", "逆"});
    // A start after the end is refused, and no file is created.
    EXPECT_EQ(reversed.Status, CliExitFailed);
    EXPECT_EQ(reversed.Err, "生成範囲の開始日が終了日より後になっています\n");
    EXPECT_FALSE(fs::exists(Weather("逆")));
}

// ---- The executable ------------------------------------------------------------------

using clitest::RunExecutable;

TEST_F(CliTest, ExecutableExitsWithTheStatusOfTheOutcome) {
    // The settings path is quoted for the shell, since it is passed inside one command line.
    const std::string ini = "--ini '" + Ini + "' --year 2010 ";
    EXPECT_EQ(RunExecutable("--help").Status, 0);
    // The built program exits with 0 on help, 2 on a usage error (list without a kind), and 1 on a
    // failed run, matching the in-process status constants.
    EXPECT_EQ(RunExecutable(ini + "list").Status, 2);
    const TResult missing = RunExecutable(ini + "run なし");
    EXPECT_EQ(missing.Status, 1);
    // The error stream is merged into Out by the shell command, so the failure message is found
    // there.
    EXPECT_TRUE(Contains(missing.Out, "シミュレーション異常終了")) << missing.Out;
    const TResult good = RunExecutable(ini + "run --no-dumps " + ExecTitle);
    EXPECT_EQ(good.Status, 0) << good.Out;
    EXPECT_TRUE(Contains(good.Out, "シミュレーション終了"));
    EXPECT_FALSE(Contains(good.Out, "\r"));  // the pipe is no terminal: no progress bar
}

}  // namespace
