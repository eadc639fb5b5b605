// What a result folder says of itself and gives to other tools: the run record and
// the copies of the files the run read, "rerun" from them, "--version", and the
// tables and dumps in long form ("export", "run --tidy") checked value by value
// against the CP932 tables as the program's own reader reads them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CliTestUtil.h"
#include "OrCli.h"
#include "OrVersion.h"
#include "WynText.h"

namespace fs = std::filesystem;

namespace {

using clitest::Contains;
using clitest::ReadBytes;
using clitest::TResult;

using RecordTest = clitest::SampleTest;

// sha256sum of a file, from the system's tool: a second opinion on the record's hash.
std::string Sha256Sum(const std::string& path) {
    const std::string command = "sha256sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    char buffer[256] = {};
    const std::size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    return std::string(buffer, n).substr(0, 64);
}

// One CSV line split as RFC 4180 has it (quotes around an item, a doubled quote inside):
// the reading of R and pandas, written apart from the program's comma text.
std::vector<std::string> CsvItems(const std::string& line) {
    std::vector<std::string> items(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                items.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                items.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            items.emplace_back();
        } else {
            items.back() += c;
        }
    }
    return items;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find('\n', start)) != std::string::npos; start = pos + 1)
        lines.push_back(text.substr(start, pos - start));
    return lines;
}

const char* const Stems[] = {
    "分生胞子数",      "離脱胞子数",      "付着胞子数",      "侵入定着数",      "別系統侵入",
    "病斑面積率",      "病斑数1mm日別",   "病斑数1mm累計",   "病斑数5mm日別",   "病斑数5mm累計",
    "突然変異1mm日別", "突然変異1mm累計", "突然変異5mm日別", "突然変異5mm累計", "侵入率比"};

using TKey = std::vector<std::string>;  // table, line, race, column title, date

// Every value of the CP932 tables of a folder, by table, group heading, column title
// (the last item of a full line is the total, "合計") and date, read with the program's
// own reader.
std::map<TKey, std::string> TableValues(const std::string& folder) {
    std::map<TKey, std::string> values;
    for (const char* stem : Stems) {
        std::vector<std::string> titles;
        std::string heading;
        for (const std::string& line : ReadTextLines(folder + stem + ".CSV")) {
            const std::vector<std::string> items = SplitCommaText(line);
            if (items[0] == "H") titles.assign(items.begin() + 3, items.end());
            if (items[0] == "I") heading = items[1];
            if (items[0] != "D") continue;
            for (std::size_t c = 3; c < items.size(); ++c)
                values[{stem, heading, titles.at(c - 3), items[1]}] = items[c];
        }
    }
    return values;
}

// The same keys from the long form: the heading and the column title built back from
// the line, race, leaf and period items.
std::map<TKey, std::string> TidyValues(const std::vector<std::string>& lines,
                                       const std::string& run, std::size_t& rowsOfRun) {
    std::map<TKey, std::string> values;
    rowsOfRun = 0;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string> c = CsvItems(lines[n]);
        EXPECT_EQ(c.size(), 10u) << lines[n];
        if (c.size() != 10 || c[0] != run) continue;
        ++rowsOfRun;
        const std::string heading =
            "同質遺伝子系統:" +
            (c[3].empty() ? std::string("総合計")
                          : c[3] + "、 いもち病菌レース:" + (c[4].empty() ? "合計" : c[4]));
        std::string title = "合計";
        if (!c[5].empty()) title = "(" + c[5] + ")葉";
        if (!c[6].empty()) title = "(" + (c[6] == "24" ? std::string("0") : c[6]) + ")";
        std::string date = c[7];
        std::replace(date.begin(), date.end(), '-', '/');
        const TKey key = {c[1], heading, title, date};
        EXPECT_EQ(values.count(key), 0u) << "two rows of " << lines[n];  // one pivot gives a table
        values[key] = c[9];
    }
    return values;
}

}  // namespace

TEST_F(RecordTest, BatchRunWritesItsRecordAndTheCopiesOfWhatItRead) {
    const TResult r = Cli({"run", "--rows", "2", "--threads", "2", "サンプル実行"});
    ASSERT_EQ(r.Status, CliExitOk) << r.Err;
    const std::string folder = Folder("サンプル実行");
    const auto j = nlohmann::json::parse(ReadBytes(folder + "run-record.json"));
    EXPECT_EQ(j["program"], "KEVRANOT");
    EXPECT_EQ(j["version"], KevranotVersion());
    EXPECT_EQ(j["revision"], KevranotRevision());
    EXPECT_TRUE(std::regex_match(KevranotRevision(), std::regex("[0-9a-f]{40}(-dirty)?|unknown")))
        << KevranotRevision();
    EXPECT_EQ(j["command"],
              "kevranot-cli --ini " + Ini + " --year 2010 run --rows 2 --threads 2 サンプル実行");
    EXPECT_EQ(j["title"], "サンプル実行");
    EXPECT_EQ(j["season_year"], 2010);
    EXPECT_EQ(j["threads"], 2);
    EXPECT_EQ(j["row_mode"], 2);
    EXPECT_EQ(j["dumps"], true);
    const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2})");
    EXPECT_TRUE(std::regex_match(j["start"].get<std::string>(), iso)) << j["start"];
    EXPECT_TRUE(std::regex_match(j["end"].get<std::string>(), iso)) << j["end"];
    EXPECT_LE(j["start"].get<std::string>(), j["end"].get<std::string>());
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(j["host"], host);

    // The six data sets and the fungus-dynamics table, each hashed as sha256sum does
    // and copied as it was read.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"execution", {"サンプル実行", folder + "サンプル実行.OXP"}},
        {"weather", {"サンプル気象", Dir + "気象/サンプル気象.OWE"}},
        {"growth", {"サンプル生育", Dir + "生育/サンプル生育.OGP"}},
        {"cultivation", {"サンプル栽培", Dir + "栽培/サンプル栽培.OEP"}},
        {"lines_races", {"サンプル4系統3レース", Dir + "遺伝系統/サンプル4系統3レース.OIH"}},
        {"rice_hills", {"サンプル株", Dir + "株情報/サンプル株.OSP"}},
        {"fungus_dynamics", {"", Dir + "菌動態.txt"}},
    };
    ASSERT_EQ(j["data_sets"].size(), expected.size());
    for (const auto& s : j["data_sets"]) {
        const auto& [title, path] = expected.at(s["kind"].get<std::string>());
        EXPECT_EQ(s["title"], title);
        EXPECT_EQ(s["path"], path);
        EXPECT_EQ(s["file"], fs::path(path).filename().string());
        EXPECT_EQ(s["sha256"], Sha256Sum(path)) << path;
        EXPECT_EQ(ReadBytes(folder + s["copy"].get<std::string>()), ReadBytes(path)) << path;
    }

    // A second run leaves no copy of the first; a failed one leaves neither copies nor
    // record.
    WriteTextLines(folder + "run-inputs/古い.OWE", {});
    ASSERT_EQ(Cli({"run", "サンプル実行"}).Status, CliExitOk);
    EXPECT_FALSE(fs::exists(folder + "run-inputs/古い.OWE"));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folder + "run-inputs"), fs::directory_iterator()), 7);
    fs::remove(Dir + "生育/サンプル生育.OGP");
    ASSERT_EQ(Cli({"run", "サンプル実行"}).Status, CliExitFailed);
    EXPECT_FALSE(fs::exists(folder + "run-record.json"));
    EXPECT_FALSE(fs::exists(folder + "run-inputs"));

    EXPECT_EQ(Cli({"--version"}).Out,
              "kevranot-cli " + KevranotVersion() + " (revision " + KevranotRevision() + ")\n");
}

TEST_F(RecordTest, RerunOfTheSampleIsIdenticalAndNamesWhatDiffersAfterAChange) {
    ASSERT_EQ(Cli({"run", "--rows", "6", "--tidy", "サンプル実行"}).Status, CliExitOk);
    const std::string folder = Folder("サンプル実行");
    // From elsewhere, with other data folders: the copies are all it needs.
    fs::remove_all(Dir + "栽培");
    const TResult same = Cli({"rerun", "--into", Dir + "again", folder});
    ASSERT_EQ(same.Status, CliExitOk) << same.Out << same.Err;
    EXPECT_TRUE(Contains(same.Out, "同一: ")) << same.Out;
    EXPECT_TRUE(fs::exists(Dir + "again/実行/サンプル実行.OXP/tidy.csv"));
    EXPECT_EQ(ReadBytes(Dir + "again/実行/サンプル実行.OXP/病斑数5mm累計.CSV"),
              ReadBytes(folder + "病斑数5mm累計.CSV"));
    // --into takes an empty or new folder only.
    const TResult full = Cli({"rerun", "--into", Dir + "again", folder});
    EXPECT_EQ(full.Status, CliExitFailed);
    EXPECT_TRUE(Contains(full.Err, "は空ではありません")) << full.Err;

    // The horizontal diffusion of the copied cultivation set changed from 300 to 1000.
    const std::string copy = folder + "run-inputs/サンプル栽培.OEP";
    std::vector<std::string> lines = ReadTextLines(copy);
    std::vector<std::string> items = SplitCommaText(lines[1]);
    ASSERT_EQ(items[4], "300.0");
    items[4] = "1000.0";
    std::string changed;
    for (const std::string& i : items) changed += (changed.empty() ? "" : ",") + CommaItem(i);
    lines[1] = changed;
    WriteTextLines(copy, lines);
    const TResult differs = Cli({"rerun", folder});
    EXPECT_EQ(differs.Status, CliExitFailed);
    EXPECT_TRUE(Contains(differs.Err, "警告: " + copy + " は実行記録の SHA-256 と違います"))
        << differs.Err;
    EXPECT_TRUE(Contains(differs.Out, "異なるファイル: 病斑数5mm累計.CSV\n")) << differs.Out;
    EXPECT_TRUE(Contains(differs.Out, "異なるファイル: tidy.csv\n")) << differs.Out;
    EXPECT_FALSE(Contains(differs.Out, "異なるファイル: サンプル実行.OXP")) << differs.Out;
    // The temporary folder of a rerun without --into is gone.
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_FALSE(e.path().filename().string().rfind("kevranot-rerun-", 0) == 0 &&
                     fs::exists(e.path() / "実行" / "サンプル実行.OXP"))
            << e.path();
}

TEST_F(RecordTest, AFolderFromBeforeTheRecordsIsNamed) {
    ASSERT_EQ(Cli({"run", "--no-dumps", "サンプル実行"}).Status, CliExitOk);
    const std::string folder = Folder("サンプル実行");
    fs::remove(folder + "run-record.json");
    fs::remove_all(folder + "run-inputs");
    const TResult r = Cli({"rerun", "サンプル実行"});
    EXPECT_EQ(r.Status, CliExitFailed);
    EXPECT_EQ(r.Err,
              "結果フォルダ " + folder +
                  " には実行記録 run-record.json がありません（実行記録を書く版より前の実行か、"
                  "結果フォルダではありません）\n");
    // The summary still reads it, with the year of its dates and no version, and says so.
    const TResult s = Cli({"summary", "--utf8", "サンプル実行"});
    EXPECT_EQ(s.Status, CliExitOk);
    EXPECT_TRUE(Contains(s.Out, ",2010,,\n")) << s.Out;
    EXPECT_TRUE(Contains(s.Err, "警告: 実行記録の無い実行があり、版がわかりません")) << s.Err;
    EXPECT_EQ(Cli({"rerun"}).Status, CliExitUsage);
    EXPECT_EQ(Cli({"rerun", "--into", "", folder}).Status, CliExitUsage);
}

TEST_F(RecordTest, SummaryWarnsWhenTheRunsDifferInYear) {
    ASSERT_EQ(Cli({"vary", "サンプル実行", "--set", "days=20", "--set", "h-diff=300,1000",
                   "--prefix", "Y"})
                  .Status,
              CliExitOk);
    ASSERT_EQ(Cli({"run", "--no-dumps", "Y-1"}).Status, CliExitOk);
    ASSERT_EQ(Cli({"run", "--no-dumps", "Y-2"}, false, "2011").Status, CliExitOk);
    const TResult s = Cli({"summary", "--utf8", "Y-1", "Y-2"});
    EXPECT_EQ(s.Status, CliExitOk);
    EXPECT_EQ(s.Err,
              "Y-1: 結果の表に系統ごとの行がありません（run --rows 2 "
              "で実行すると系統ごとの合計も書き出されます）\n"
              "Y-2: 結果の表に系統ごとの行がありません（run --rows 2 "
              "で実行すると系統ごとの合計も書き出されます）\n"
              "警告: 実行のシーズンの年が違います: Y-1 2010, Y-2 2011\n");
    EXPECT_TRUE(Contains(s.Out, ",2011,\"" + KevranotVersion() + "\"")) << s.Out;
}

TEST_F(RecordTest, TidyExportHoldsEveryValueOfEveryTable) {
    ASSERT_EQ(Cli({"vary", "サンプル実行", "--set", "h-diff=300,2826", "--prefix", "T"}).Status,
              CliExitOk);
    ASSERT_EQ(Cli({"run", "--rows", "6", "--tidy", "T-1", "T-2"}).Status, CliExitOk);
    const TResult e = Cli({"export", "--out", Dir + "all.csv", "T-1", Folder("T-2")});
    ASSERT_EQ(e.Status, CliExitOk) << e.Err;
    const std::string text = ReadBytes(Dir + "all.csv");
    EXPECT_FALSE(Contains(text, "\r"));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "run,table,table_key,line,race,leaf,period,date,copied,value");
    EXPECT_TRUE(
        Contains(e.Err, "結果表: " + Dir + "all.csv (" + std::to_string(lines.size() - 1) + " 行)"))
        << e.Err;

    std::size_t rows1 = 0, rows2 = 0;
    const auto tidy1 = TidyValues(lines, "T-1", rows1);
    const auto tidy2 = TidyValues(lines, "T-2", rows2);
    const auto table1 = TableValues(Folder("T-1"));
    EXPECT_EQ(rows1 + rows2, lines.size() - 1);
    EXPECT_EQ(rows1, table1.size());
    // Every value, by table: the count and then each value.
    std::map<std::string, std::size_t> perTable;
    for (const auto& [key, value] : table1) ++perTable[key[0]];
    EXPECT_EQ(perTable.size(), 15u);
    for (const auto& [stem, count] : perTable) EXPECT_GT(count, 0u) << stem;
    EXPECT_TRUE(tidy1 == table1);
    EXPECT_TRUE(tidy2 == TableValues(Folder("T-2")));
    EXPECT_FALSE(tidy1 == tidy2);  // two runs, told apart by the run item
    // One value found by hand in the CP932 file: the last day of the field in the 5 mm
    // cumulative table.
    const std::vector<std::string> last =
        SplitCommaText(ReadTextLines(Folder("T-1") + "病斑数5mm累計.CSV").back());
    EXPECT_EQ(tidy1.at({"病斑数5mm累計", "同質遺伝子系統:総合計", "合計", last[1]}), last.back());

    // The file a run writes itself is the export of that run.
    const TResult one = Cli({"export", "T-1"});
    ASSERT_EQ(one.Status, CliExitOk);
    EXPECT_EQ(one.Out, ReadBytes(Folder("T-1") + "tidy.csv"));

    // Some tables only; the dumps beside them.
    const TResult some = Cli({"export", "--tables", "病斑数5mm累計,penetration_ratio", "--dumps",
                              "--out", Dir + "part.csv", "T-1"});
    ASSERT_EQ(some.Status, CliExitOk) << some.Err;
    std::set<std::string> tables;
    for (const std::string& l : Lines(ReadBytes(Dir + "part.csv"))) tables.insert(CsvItems(l)[1]);
    EXPECT_EQ(tables, (std::set<std::string>{"table", "病斑数5mm累計", "侵入率比"}));
    const std::vector<std::string> dumps = Lines(ReadBytes(Dir + "part-dumps.csv"));
    EXPECT_EQ(dumps[0], "run,hill,line,leaf,race,date,period,quantity,value");
    // A population's length of its lesions on its first day, as its dump holds it.
    const std::vector<std::string> germ = ReadTextLines(Folder("T-1") + "0-0TGerm0.CSV");
    const std::vector<std::string> day = SplitCommaText(germ[3]);
    std::string date = day[0];
    std::replace(date.begin(), date.end(), '/', '-');
    const std::string row = "\"T-1\",0,\"L1-Pia\",0,\"" + SplitCommaText(germ[1])[1] + "\"," +
                            date + ",,\"病斑長径\"," + day[1];
    EXPECT_NE(std::find(dumps.begin(), dumps.end(), row), dumps.end()) << row;
    // Every day value of every population, leaf and plant file is a row, and the day sum
    // of every penetration-ratio file.
    std::size_t expectedRows = 0;
    for (const auto& f : fs::directory_iterator(Folder("T-1"))) {
        const std::string name = f.path().filename().string();
        const bool dump = name.find("TGerm") != std::string::npos ||
                          name.find("TLeaf") != std::string::npos ||
                          name.find("TOryzae") != std::string::npos;
        const bool ratio = std::regex_match(name, std::regex(R"(侵入率比\d+\.CSV)"));
        if (!dump && !ratio) continue;
        const std::vector<std::string> file = ReadTextLines(f.path().string());
        for (std::size_t n = dump ? 3 : 1; n < file.size(); ++n)
            expectedRows +=
                ratio ? 1 : SplitCommaText(file[n]).size() - 2;  // not the date, not ":"
    }
    EXPECT_EQ(dumps.size() - 1, expectedRows);

    // What export refuses.
    EXPECT_EQ(Cli({"export", "--tables", "病斑", "T-1"}).Status, CliExitUsage);
    EXPECT_EQ(Cli({"export", "--dumps", "T-1"}).Status, CliExitUsage);
    EXPECT_EQ(Cli({"export"}).Status, CliExitUsage);
    const TResult twice = Cli({"export", "T-1", Folder("T-1")});
    EXPECT_EQ(twice.Status, CliExitFailed);
    EXPECT_TRUE(Contains(twice.Err, "実行 T-1 が二度あります")) << twice.Err;
    const TResult notRun = Cli({"export", "サンプル実行"});
    EXPECT_EQ(notRun.Status, CliExitFailed);
    EXPECT_TRUE(Contains(notRun.Err, "分生胞子数.CSV ファイルが見つかりません")) << notRun.Err;
}

TEST_F(RecordTest, ShowGivesEveryInputWithItsLabelAndUnit) {
    const TResult j = Cli({"show", "--json", "サンプル実行"});
    ASSERT_EQ(j.Status, CliExitOk) << j.Err;
    const auto doc = nlohmann::json::parse(j.Out);
    // The values as the sample's files hold them (read here by hand).
    const auto& exec = doc["execution"]["items"];
    EXPECT_EQ(exec["start"]["value"], "2010-06-10");
    EXPECT_EQ(exec["days"]["label"], "計算日数");
    EXPECT_EQ(exec["days"]["unit"], "日");
    EXPECT_EQ(exec["days"]["value"], 80);
    EXPECT_EQ(exec["weather"]["value"], "サンプル気象");
    const auto& grow = doc["growth"];
    EXPECT_EQ(grow["file"], Dir + "生育/サンプル生育.OGP");
    EXPECT_EQ(grow["items"]["start_leaf_age"]["value"], 7.5);
    EXPECT_EQ(grow["items"]["leaf_count"]["value"], 8);
    ASSERT_EQ(grow["tables"]["leaves"]["rows"].size(), 15u);
    EXPECT_EQ(grow["tables"]["leaves"]["rows"][1], nlohmann::json::parse("[2, 4.5, 15.0]"));
    EXPECT_EQ(grow["tables"]["leaves"]["columns"][2]["unit"], "cm2");
    EXPECT_EQ(grow["items"]["growth_coefficients"]["value"], nlohmann::json::parse("[0,1,1,1,1]"));
    EXPECT_EQ(doc["cultivation"]["items"]["h_diff"]["label"], "水平拡散係数");
    EXPECT_EQ(doc["cultivation"]["items"]["h_diff"]["value"], 300.0);
    // 4 lines and 3 races: 12 cells and 12 per-line race rows.
    EXPECT_EQ(doc["lines_races"]["title"], "サンプル4系統3レース");
    EXPECT_EQ(doc["lines_races"]["tables"]["cells"]["rows"].size(), 12u);
    EXPECT_EQ(doc["rice_hills"]["tables"]["lines"]["rows"].size(), 4u);
    EXPECT_EQ(doc["rice_hills"]["tables"]["lines"]["rows"][0][0], "L1-Pia");
    EXPECT_EQ(doc["rice_hills"]["tables"]["race_lines"]["rows"].size(), 12u);
    // 121 days of the weather file, eight periods each; the first day's first period.
    const auto& days = doc["weather"]["tables"]["days"]["rows"];
    EXPECT_EQ(doc["weather"]["items"]["days"]["value"], 121);
    ASSERT_EQ(days.size(), 121u * 8u);
    EXPECT_EQ(days[0],
              nlohmann::json::parse(R"(["2010-06-01", 0.0, 4.2, "12", 23.3, 2, 0, 0, 0])"));

    const TResult t = Cli({"show", "サンプル実行"});
    ASSERT_EQ(t.Status, CliExitOk) << t.Err;
    EXPECT_TRUE(Contains(t.Out, "■ シミュレーション実行条件 「サンプル実行」 "))
        << t.Out.substr(0, 400);
    EXPECT_TRUE(Contains(t.Out, "\n  計算日数: 80 日\n"));
    EXPECT_TRUE(Contains(t.Out, "\n  水平拡散係数: 300\n"));
    EXPECT_TRUE(
        Contains(t.Out, "\n    葉位\t出葉間隔 (日)\t一枚当たり葉面積 (cm2)\n    1\t4\t12\n"));

    // A set the conditions name that is missing is named by its loader.
    fs::remove(Dir + "株情報/サンプル株.OSP");
    const TResult missing = Cli({"show", "サンプル実行"});
    EXPECT_EQ(missing.Status, CliExitFailed);
    EXPECT_EQ(missing.Err, Dir + "株情報/サンプル株.OSP を開けません\n");
    EXPECT_EQ(Cli({"show"}).Status, CliExitUsage);
    EXPECT_EQ(Cli({"show", "a", "b"}).Status, CliExitUsage);
}
