// Studies with the batch command on a copy of the sample data set: a study run in parts
// gives what it gives in one; a row equals an ordinary variant made with "vary" and run
// with "run"; a killed part resumes; the indices, the progress line, the plot; and every
// refusal before anything is written.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CliTestUtil.h"
#include "OrCli.h"
#include "WynText.h"

// Declared here so that posix_spawn can hand the test's own environment to the spawned
// command-line process in KilledPartResumes.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using clitest::Contains;
using clitest::ReadBytes;
using clitest::TResult;

// Splits text at each '\n' without the newline itself. Unlike a split that drops the tail, it
// keeps a last piece that has no newline. For example, "a\nb" gives {"a","b"}, "a\n" gives {"a"},
// and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find('\n', start)) != std::string::npos; start = pos + 1)
        lines.push_back(text.substr(start, pos - start));
    // The unterminated tail is kept so that a part file whose last row was cut off still shows
    // that piece as a line. Line counts such as the 33 in KilledPartResumes depend on this.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Splits at every comma with no quote handling. "a,,b" gives three items with an empty middle one,
// and an empty line gives one empty item. Quoted summary items are unwrapped by the caller in
// RowEqualsVaryAndRun.
std::vector<std::string> Items(const std::string& line) {
    std::vector<std::string> items(1);
    for (const char c : line) {
        if (c == ',')
            items.emplace_back();
        else
            items.back() += c;
    }
    return items;
}

// Adds study helpers to the sample fixture. Cli, Dir and Ini come from clitest::SampleTest.
class StudyTest : public clitest::SampleTest {
protected:
    // A Sobol study of two keys with N = 8: 32 rows.
    std::string SmallSobol(const std::string& name = "s") {
        // The folder is given to "study init" without a trailing slash. The helper returns it with
        // one, so callers can append file names directly.
        const std::string folder = Dir + name;
        const TResult r =
            Cli({"study", "init", "サンプル実行", "--method", "sobol", "--n", "8", "--param",
                 "h-diff=500:5000", "--param", "lesions:R-A=1:10", folder});
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void. A failed init is recorded, and the path is still returned.
        EXPECT_EQ(r.Status, CliExitOk) << r.Err;
        return folder + "/";
    }

    // The part files of a folder: every output line (without the header), by row.
    static std::map<int, std::string> Outputs(const std::string& folder) {
        // Rows are keyed by their number and kept in sorted order. Two folders therefore compare
        // equal however their rows are spread over part files or ordered within them. If a row
        // number occurs twice, the file read last wins.
        std::map<int, std::string> rows;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 is a prefix test: only files whose names begin with "outputs-"
            // are read.
            if (name.rfind("outputs-", 0) != 0) continue;
            const std::vector<std::string> lines = Lines(ReadBytes(e.path().string()));
            // Starts at 1 to skip each file's header. std::stoi throws on a first item that is not
            // a number, which fails the test.
            for (std::size_t i = 1; i < lines.size(); ++i)
                rows[std::stoi(Items(lines[i])[0])] = lines[i];
        }
        return rows;
    }
};

TEST_F(StudyTest, PartsGiveWhatOneRunGives) {
    const std::string one = SmallSobol("one");
    const std::string design = ReadBytes(one + "design.csv");
    // A header plus the 32 rows of the design.
    EXPECT_EQ(Lines(design).size(), 33u);
    EXPECT_EQ(Lines(design)[0], "h-diff,lesions:R-A");
    const TResult whole = Cli({"study", "run", one, "--jobs", "3"});
    ASSERT_EQ(whole.Status, CliExitOk) << whole.Err;
    EXPECT_TRUE(Contains(whole.Out, "32 行を計算しました")) << whole.Out;

    const std::string parts = SmallSobol("parts");
    // Both folders come from identical init arguments. Their definitions must match byte for byte,
    // or comparing the parts with the whole would prove nothing.
    EXPECT_EQ(ReadBytes(parts + "study.json"), ReadBytes(one + "study.json"));
    // The parts run out of order, which shows that the result does not depend on the order in
    // which parts run.
    for (const char* part : {"2/3", "1/3", "3/3"}) {
        const TResult r = Cli({"study", "run", parts, "--part", part, "--jobs", "2"});
        ASSERT_EQ(r.Status, CliExitOk) << part << r.Err;
    }
    const std::map<int, std::string> a = Outputs(one), b = Outputs(parts);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a, b);
    // Part 2 of 3 holds rows 2, 5, ..., 32.
    std::string partFile;
    for (const auto& e : fs::directory_iterator(parts))
        if (e.path().filename().string().find("-2-of-3.csv") != std::string::npos)
            partFile = e.path().string();
    ASSERT_FALSE(partFile.empty());
    const std::vector<std::string> lines = Lines(ReadBytes(partFile));
    // Rows 2, 5, …, 32 are (32 − 2) / 3 + 1 = 11 rows, plus the header, so 12 lines.
    ASSERT_EQ(lines.size(), 12u);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ((std::stoi(Items(lines[i])[0]) - 2) % 3, 0) << lines[i];
    // The field and four lines, five quantities each.
    EXPECT_EQ(Items(lines[0]).size(), 1u + 5 * 5);
    // Index 3 belongs to the field group and index 8 (3 + 5) to L1-Pia. Each group therefore lists
    // its quantities in the same order.
    EXPECT_EQ(Items(lines[0])[3], "audpc_5mm");
    EXPECT_EQ(Items(lines[0])[8], "audpc_5mm:L1-Pia");

    // A part run again has nothing left to do.
    const TResult again = Cli({"study", "run", parts, "--part", "1/3"});
    EXPECT_EQ(again.Status, CliExitOk);
    // Part 1/3 holds rows 1, 4, …, 31, which is 11 rows. All of them were already written, so none
    // is computed again.
    EXPECT_TRUE(Contains(again.Out, "0 行を計算しました、11 行は計算済みでした")) << again.Out;

    const TResult indices = Cli({"study", "analyse", parts});
    ASSERT_EQ(indices.Status, CliExitOk) << indices.Err;
    const std::vector<std::string> table = Lines(ReadBytes(parts + "indices.csv"));
    // A header plus one line per parameter key, with two keys here. With no --output, the rows are
    // for audpc_5mm.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], "output,key,label,S1,S1_low,S1_high,ST,ST_low,ST_high");
    EXPECT_EQ(table[1].rfind("audpc_5mm,h-diff,水平拡散係数,", 0), 0u) << table[1];
    EXPECT_EQ(Items(table[2]).size(), 9u);
    // The table goes both to standard output and to indices.csv, and the file is named on standard
    // error.
    EXPECT_EQ(indices.Out, ReadBytes(parts + "indices.csv"));
    EXPECT_EQ(indices.Err, "指数: " + parts + "indices.csv\n");
}

// The outputs of a study row against "vary" with the row's values, "run --rows 2" and
// "summary --utf8" of that run: the same numbers, for the field and for each line.
TEST_F(StudyTest, RowEqualsVaryAndRun) {
    const std::string study = SmallSobol();
    // Part 1 of 8 over 32 rows computes rows 1, 9, 17 and 25, so row 9 is among them.
    ASSERT_EQ(Cli({"study", "run", study, "--part", "1/8"}).Status, CliExitOk);
    const std::vector<std::string> design = Lines(ReadBytes(study + "design.csv"));
    // design[0] is the header, so design[9] is row 9. Its items follow the header order: h-diff,
    // then lesions:R-A.
    const std::vector<std::string> values = Items(design[9]);  // row 9: part 1 of 8
    const TResult vary = Cli({"vary", "サンプル実行", "--set", "h-diff=" + values[0], "--set",
                              "lesions:R-A=" + values[1], "--prefix", "行9"});
    ASSERT_EQ(vary.Status, CliExitOk) << vary.Err;
    // --rows 2 makes the tables carry per-line rows, which the summary needs for its four line
    // lines. The variant is named 行9-1 because each --set gave a single value.
    ASSERT_EQ(Cli({"run", "--rows", "2", "--no-dumps", "行9-1"}).Status, CliExitOk);
    const TResult summary = Cli({"summary", "--utf8", "行9-1"});
    ASSERT_EQ(summary.Status, CliExitOk) << summary.Err;

    const std::vector<std::string> header = Items(Lines(ReadBytes(study + "design.csv"))[0]);
    const std::map<int, std::string> outputs = Outputs(study);
    ASSERT_EQ(outputs.count(9), 1u);
    const std::vector<std::string> row = Items(outputs.at(9));
    std::string partHeader;
    // Every part file of one study has the same header, so the last one found is used.
    for (const auto& e : fs::directory_iterator(study))
        if (e.path().filename().string().rfind("outputs-", 0) == 0)
            partHeader = Lines(ReadBytes(e.path().string()))[0];
    const std::vector<std::string> columns = Items(partHeader);
    std::map<std::string, std::string> byColumn;
    // Column name to row 9's value, so each summary item can be looked up by name.
    for (std::size_t i = 0; i < columns.size(); ++i) byColumn[columns[i]] = row[i];

    // summary --utf8: run, h-diff, lesions:R-A, line, final_1mm, final_5mm, audpc_5mm,
    // peak_area_ratio, peak_area_date, threshold, first_over_threshold, outside_share
    const std::vector<std::string> lines = Lines(summary.Out);
    // A header, four lines and the field.
    ASSERT_EQ(lines.size(), 6u);  // header, four lines, the field
    int compared = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> s = Items(lines[i]);
        for (std::string& item : s)
            if (item.size() >= 2 && item.front() == '"') item = item.substr(1, item.size() - 2);
        ASSERT_GE(s.size(), 12u) << lines[i];
        // The field row is named 総合計 and maps to the unsuffixed columns. A line row maps to
        // columns ending in ":" and the line's name.
        const std::string suffix = s[3] == "総合計" ? "" : ":" + s[3];
        // These compare text, so the study outputs and the summary must format each number
        // identically. peak_area_date, threshold and first_over_threshold are not compared.
        EXPECT_EQ(byColumn.at("final_1mm" + suffix), s[4]) << lines[i];
        EXPECT_EQ(byColumn.at("final_5mm" + suffix), s[5]) << lines[i];
        EXPECT_EQ(byColumn.at("audpc_5mm" + suffix), s[6]) << lines[i];
        EXPECT_EQ(byColumn.at("peak_area_ratio" + suffix), s[7]) << lines[i];
        EXPECT_EQ(byColumn.at("outside_share" + suffix), s[11]) << lines[i];
        ++compared;
    }
    EXPECT_EQ(compared, 5);
    // Guards against every comparison above passing on empty strings.
    EXPECT_NE(byColumn.at("audpc_5mm"), "");
}

// A part killed while it runs (SIGKILL) resumes: the rows it finished stay, a line cut
// in the middle is written again, and the outputs equal those of an unbroken run.
TEST_F(StudyTest, KilledPartResumes) {
    const std::string whole = SmallSobol("whole");
    ASSERT_EQ(Cli({"study", "run", whole}).Status, CliExitOk);
    const std::string study = SmallSobol("killed");

    pid_t pid = 0;
    // --jobs 1 makes the rows finish one after another, which leaves room to kill the process
    // between rows.
    const std::vector<std::string> args = {KEV_CLI_EXE, "--ini", Ini,   "--year", "2010",
                                           "study",     "run",   study, "--jobs", "1"};
    std::vector<char*> argv;
    // posix_spawn takes non-const char pointers. The strings stay alive in args for as long as
    // argv is used.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Spawned directly, rather than through Cli, because the test needs the process id to kill the
    // process while it runs.
    ASSERT_EQ(posix_spawn(&pid, KEV_CLI_EXE, nullptr, nullptr, argv.data(), environ), 0);
    // Killed once a few rows are in its file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 5 ms until at least four rows are in a part file, giving up after 60 seconds.
    while (Outputs(study).size() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // SIGKILL cannot be caught, so the process gets no chance to finish a write or clean up.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // If all 32 rows were done before the kill, the process exited normally and the test cannot
    // show a resume.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the part ended before it was killed";
    const std::size_t finished = Outputs(study).size();
    ASSERT_GE(finished, 4u);
    ASSERT_LT(finished, 32u);

    // And a line cut in the middle, as a kill during a write leaves it.
    std::string partFile;
    for (const auto& e : fs::directory_iterator(study))
        if (e.path().filename().string().rfind("outputs-", 0) == 0) partFile = e.path().string();
    {
        // Appends, in binary mode, a row piece with no newline, as a kill in the middle of a write
        // would leave it.
        std::FILE* f = std::fopen(partFile.c_str(), "ab");
        std::fputs("31,12.5,3", f);
        std::fclose(f);
    }
    const TResult resumed = Cli({"study", "run", study});
    ASSERT_EQ(resumed.Status, CliExitOk) << resumed.Err;
    // The count of rows already computed equals the count taken before the piece was appended, so
    // the cut line was not taken as a finished row.
    EXPECT_TRUE(Contains(resumed.Out, std::to_string(finished) + " 行は計算済みでした"))
        << resumed.Out;
    // Equal to the unbroken run, so row 31 was computed again in full.
    EXPECT_EQ(Outputs(study), Outputs(whole));
    const std::string text = ReadBytes(partFile);
    // A header and 32 rows, ending in a newline: the cut piece was not left behind as an extra
    // line.
    EXPECT_EQ(Lines(text).size(), 33u);
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(StudyTest, MorrisAndLhsIndicesAndProgress) {
    const std::string morris = Dir + "m";
    ASSERT_EQ(Cli({"study", "init", "サンプル実行", "--method", "morris", "--n", "3", "--levels",
                   "4", "--param", "fertilizer=0.5:2", "--param", "infect-days=10:40", morris})
                  .Status,
              CliExitOk);
    // Three trajectories of two keys plus one point each: 3 × 3 = 9 rows and a header.
    EXPECT_EQ(Lines(ReadBytes(morris + "/design.csv")).size(), 1u + 3 * 3);
    const TResult run = Cli({"study", "run", morris, "--jobs", "2"}, true);
    ASSERT_EQ(run.Status, CliExitOk) << run.Err;
    // The progress line begins with '\r', so each update overwrites the one before it.
    EXPECT_TRUE(Contains(run.Err, "\r調査 1/1: 9/9 行")) << run.Err;
    EXPECT_TRUE(Contains(run.Err, "行/秒  残り 0:00:00")) << run.Err;
    const TResult m = Cli({"study", "analyse", morris, "--output", "final_5mm:L2-Pii"});
    ASSERT_EQ(m.Status, CliExitOk) << m.Err;
    const std::vector<std::string> lines = Lines(m.Out);
    // A header plus one line per key for the one output chosen with --output.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "output,key,label,mu,mu_star,sigma,mu_star_low,mu_star_high,effects");
    EXPECT_EQ(lines[1].rfind("final_5mm:L2-Pii,fertilizer,施肥水準,", 0), 0u) << lines[1];
    // The effects column counts one elementary effect per trajectory, which gives 3.
    EXPECT_EQ(Items(lines[2]).back(), "3");

    const std::string lhs = Dir + "l";
    ASSERT_EQ(Cli({"study", "init", "サンプル実行", "--method", "lhs", "--n", "10", "--seed", "5",
                   "--param", "h-diff=1000:4000", lhs})
                  .Status,
              CliExitOk);
    // Part 1 of 2 computes the odd rows 1, 3, 5, 7 and 9. Analyse still works and names the five
    // even rows as missing.
    ASSERT_EQ(Cli({"study", "run", lhs, "--part", "1/2"}).Status, CliExitOk);
    const TResult half = Cli({"study", "analyse", lhs, "--output", "all", "--out", Dir + "x.csv"});
    ASSERT_EQ(half.Status, CliExitOk) << half.Err;
    EXPECT_TRUE(Contains(half.Err, "欠けている行 (5 行): 2, 4, 6, 8, 10")) << half.Err;
    const std::vector<std::string> u = Lines(ReadBytes(Dir + "x.csv"));
    EXPECT_EQ(u[0], "output,statistic,key,label,value");
    EXPECT_EQ(u[1], "final_1mm,runs,,,5");
    // per output: runs, mean, sd, five quantiles, one rank correlation; 25 outputs
    EXPECT_EQ(u.size(), 1u + 25 * 9);
    // With --out the statistics go to the given file, and no indices.csv is written in the study
    // folder.
    EXPECT_FALSE(fs::exists(lhs + "/indices.csv"));
}

// Everything refused is refused before the folder is made; a folder of another format
// version or with parts of another study is named.
TEST_F(StudyTest, RefusalsWriteNothing) {
    WriteFileBytesAtomic(Dir + "unknown.csv", "h-diff,no-such\n1000,1\n");
    WriteFileBytesAtomic(Dir + "words.csv", "h-diff,lesions:R-A\n1000,many\n");
    WriteFileBytesAtomic(Dir + "notmorris.csv", "h-diff,fertilizer\n1000,1\n2000,1.5\n3000,1\n");
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    // Each case gives the arguments placed between the execution title and the folder, and a piece
    // of text the error must contain.
    const std::vector<Case> cases = {
        {{"--method", "sobol", "--param", "no-such=1:2"}, "不明な項目です: no-such"},
        {{"--method", "sobol", "--param", "h-diff=0:100"},
         "h-diff の範囲 0:100 は項目の範囲外です"},
        {{"--method", "sobol", "--param", "h-diff=100:200000"}, "範囲外"},
        {{"--method", "sobol", "--param", "lesions:R-A=5:2"}, "下限 5 は上限 2 より小さく"},
        {{"--method", "sobol", "--param", "lesions:R-A=5:5"}, "下限 5 は上限 5 より小さく"},
        {{"--method", "sobol", "--param", "lesions:R-Z=1:2"}, "レース R-Z はありません"},
        {{"--method", "sobol", "--param", "start=07/01:07/10"}, "start は数値の項目ではない"},
        {{"--method", "sobol", "--n", "4", "--param", "h-diff=100:200"},
         "sobol 法の N 4 は小さすぎます"},
        {{"--method", "lhs", "--n", "5", "--param", "h-diff=100:200"},
         "lhs 法の N 5 は小さすぎます"},
        {{"--method", "morris", "--n", "1", "--param", "h-diff=100:200"}, "小さすぎます"},
        {{"--method", "morris", "--levels", "3", "--param", "h-diff=100:200"}, "2 以上の偶数"},
        {{"--method", "sobol", "--param", "h-diff"}, "項目=下限:上限"},
        {{"--design", Dir + "unknown.csv"}, "不明な項目です: no-such"},
        {{"--design", Dir + "words.csv"},
         "words.csv (2 行目): lesions:R-A の値 many は数値ではありません"},
        {{"--design", Dir + "notmorris.csv", "--method", "morris"}, "2 行目: Morris 法の軌跡では"},
        {{"--design", Dir + "notmorris.csv", "--method", "sobol"}, "Sobol 法の計画の行数 3 は 4"},
        {{"--design", Dir + "notmorris.csv", "--param", "h-diff=1500:2500"}, "--param の範囲"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"study", "init", "サンプル実行"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        // Every case uses the same folder. Checking at 712 that it never exists shows each refusal
        // came before anything was made.
        args.push_back(Dir + "refused");
        const TResult r = Cli(args);
        // Only checks that the status is not success, not which failure code was returned.
        EXPECT_NE(r.Status, CliExitOk) << c.Message;
        EXPECT_TRUE(Contains(r.Err, c.Message)) << c.Message << "\n" << r.Err;
        EXPECT_FALSE(fs::exists(Dir + "refused")) << c.Message;
    }
    // A design made elsewhere is taken: its values rounded to what the files keep.
    WriteFileBytesAtomic(Dir + "mine.csv", "水平拡散係数,lesions:R-A\n1000.04,1\n2000,1.5\n");
    const TResult mine =
        Cli({"study", "init", "サンプル実行", "--design", Dir + "mine.csv", Dir + "mine"});
    ASSERT_EQ(mine.Status, CliExitOk) << mine.Err;
    EXPECT_EQ(ReadBytes(Dir + "mine/design.csv"), "h-diff,lesions:R-A\n1000.0,1\n2000.0,1.5\n");
    EXPECT_NE(Cli({"study", "init", "サンプル実行", "--design", Dir + "mine.csv", Dir + "mine"})
                  .Err.find("既に調査があります"),
              std::string::npos);

    // Parts of another study in the folder, a definition of another format version, a
    // design changed by hand.
    const std::string a = SmallSobol("a");
    const std::string b = Dir + "b";
    // Differs from study a only in the lower bound of h-diff, 600 against 500.
    ASSERT_EQ(Cli({"study", "init", "サンプル実行", "--method", "sobol", "--n", "8", "--param",
                   "h-diff=600:5000", "--param", "lesions:R-A=1:10", b})
                  .Status,
              CliExitOk);
    ASSERT_EQ(Cli({"study", "run", a, "--part", "1/16"}).Status, CliExitOk);
    // Copies a's part files into b, so analyse of b finds outputs of another study.
    for (const auto& e : fs::directory_iterator(a))
        if (e.path().filename().string().rfind("outputs-", 0) == 0)
            fs::copy_file(e.path(), b + "/" + e.path().filename().string());
    const TResult mixed = Cli({"study", "analyse", b});
    EXPECT_EQ(mixed.Status, CliExitFailed);
    EXPECT_TRUE(Contains(mixed.Err, "は別の調査の出力です")) << mixed.Err;
    EXPECT_FALSE(fs::exists(b + "/indices.csv"));

    std::string json = ReadBytes(a + "study.json");
    const std::string version = "\"format_version\": 1";
    ASSERT_NE(json.find(version), std::string::npos) << json;
    // Marks the definition as format version 2, which run must refuse.
    json.replace(json.find(version), version.size(), "\"format_version\": 2");
    WriteFileBytesAtomic(a + "study.json", json);
    const TResult old = Cli({"study", "run", a});
    EXPECT_EQ(old.Status, CliExitFailed);
    EXPECT_TRUE(Contains(old.Err, "は形式の版 2 の調査です（このプログラムは版 1）")) << old.Err;

    std::string design = ReadBytes(b + "/design.csv");
    // Replaces the first character of the first design row, changing a value after init.
    design[design.find('\n') + 1] = '9';
    WriteFileBytesAtomic(b + "/design.csv", design);
    const TResult changed = Cli({"study", "run", b});
    EXPECT_TRUE(Contains(changed.Err, "調査の作成後に変えられています")) << changed.Err;
    // Part 3 of 2 names a part beyond the count, which is a usage error.
    EXPECT_EQ(Cli({"study", "run", b, "--part", "3/2"}).Status, CliExitUsage);
    EXPECT_EQ(Cli({"study", "analyse", a + "nothing"}).Status, CliExitFailed);
}

TEST_F(StudyTest, PlotOfTheIndices) {
    const std::string study = SmallSobol();
    ASSERT_EQ(Cli({"study", "run", study}).Status, CliExitOk);
    // Built by hand for popen, with each path in single quotes for the shell. 2>&1 gathers
    // standard error into the captured text along with standard output.
    const std::string command = std::string("'") + KEV_CLI_EXE + "' --ini '" + Ini +
                                "' --year 2010 study analyse '" + study + "' --plot '" + Dir +
                                "p.png' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose returns a wait status, which WEXITSTATUS turns into the exit code.
    const int status = pclose(pipe);
#if KEV_CLI_CAN_PLOT
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    // Bytes 1 to 3 of a PNG file's signature read "PNG".
    EXPECT_EQ(ReadBytes(Dir + "p.png").substr(1, 3), "PNG");
#else
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_TRUE(Contains(out, "この kevranot-cli はグラフを描けません")) << out;
    // Without plotting, the refusal comes before indices.csv is written.
    EXPECT_FALSE(fs::exists(study + "indices.csv"));
#endif
}

}  // namespace
