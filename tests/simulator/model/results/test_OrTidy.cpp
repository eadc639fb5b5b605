// The long form of the result tables and dumps: small tables written by hand, as the
// engine lays them out, and the rows they must give, worked out by hand.
#include "OrTidy.h"
#include "WynError.h"
#include "WynText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Appends the long-form rows of one table kind under the run name "実行A" and returns the text. The
// row count that AppendTidyTable returns is handed out only when rows is non-null.
std::string Tidy(int kind, const std::vector<std::string>& lines, std::size_t* rows = nullptr) {
    std::string out;
    const std::size_t n = AppendTidyTable(out, "実行A", kind, lines, "t.CSV");
    if (rows) *rows = n;
    return out;
}

// Returns the EWynError text, or an empty string when the table is accepted, so an accepted table
// fails the exact comparison against its message.
std::string ErrorOf(int kind, const std::vector<std::string>& lines) {
    try {
        Tidy(kind, lines);
    } catch (const EWynError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(OrTidy, EveryValueOfATableIsOneRowWithItsLineRaceLeafAndDate) {
    // Two leaves (positions 8 and 9); a race group, a line group, the field group; the
    // second day copied in by a merge.
    const std::vector<std::string> table = {
        "H,\"日付\",\"合\",\"(8)葉\",\"(9)葉\",\"合計\"",
        "I,\"同質遺伝子系統:L1-Pia、 いもち病菌レース:R-A\"",
        "D,2010/07/01,0,1.5,2,3.5",
        "D,2010/07/02,1,0,0.25,0.25",
        "I,\"同質遺伝子系統:L1-Pia、 いもち病菌レース:合計\"",
        "D,2010/07/01,0,1.5,2,3.5",
        "I,\"同質遺伝子系統:総合計\"",
        "D,2010/07/01,0,3,4e-05,3.00004",
    };
    // Rows come in group order, then day order, then columns left to right, with the total last
    // and its leaf item empty. The race group gives line and race, the line group ("合計") gives an
    // empty race, and the field group gives empty line and race. The copy mark from the second
    // item is carried before the value. The race group gives 2 days times 3 values, and the line
    // and field groups give 3 each, so 12 rows.
    std::size_t rows = 0;
    // The prefix shared by every row: the run name, then the table's Japanese and English names
    // for kind 10.
    const std::string t = "\"実行A\",\"病斑数5mm累計\",\"lesions_5mm_cumulative\",";
    EXPECT_EQ(Tidy(10, table, &rows),
              t + "\"L1-Pia\",\"R-A\",8,,2010-07-01,0,1.5\n" + t +
                  "\"L1-Pia\",\"R-A\",9,,2010-07-01,0,2\n" + t +
                  "\"L1-Pia\",\"R-A\",,,2010-07-01,0,3.5\n" + t +
                  "\"L1-Pia\",\"R-A\",8,,2010-07-02,1,0\n" + t +
                  "\"L1-Pia\",\"R-A\",9,,2010-07-02,1,0.25\n" + t +
                  "\"L1-Pia\",\"R-A\",,,2010-07-02,1,0.25\n" + t +
                  "\"L1-Pia\",,8,,2010-07-01,0,1.5\n" + t + "\"L1-Pia\",,9,,2010-07-01,0,2\n" + t +
                  "\"L1-Pia\",,,,2010-07-01,0,3.5\n" + t + ",,8,,2010-07-01,0,3\n" + t +
                  ",,9,,2010-07-01,0,4e-05\n" + t + ",,,,2010-07-01,0,3.00004\n");
    EXPECT_EQ(rows, 12u);
}

TEST(OrTidy, PeriodColumnsAndLinesWithoutTotal) {
    // The penetration ratio: its columns are the periods; midnight is "(0)" in the
    // table and 24 in the long form, as the dumps name it.
    const std::vector<std::string> ratio = {
        "H,\"日付\",\"合\",\"(12)\",\"(15)\",\"(18)\",\"(21)\",\"(0)\",\"(3)\",\"(6)\",\"(9)\","
        "\"合計\"",
        "I,\"同質遺伝子系統:L2、 いもち病菌レース:合計\"",
        "D,2010/07/01,0,0,0.1,0,0,0.2,0,0,0,0.3",
    };
    // Items after the run and table names are line, race, leaf, period and date. Here race and
    // leaf are empty and the period item is filled.
    const std::string t = "\"実行A\",\"侵入率比\",\"penetration_ratio\",\"L2\",,,";
    const std::string out = Tidy(15, ratio);
    EXPECT_NE(out.find(t + "15,2010-07-01,0,0.1\n"), std::string::npos) << out;
    EXPECT_NE(out.find(t + "24,2010-07-01,0,0.2\n"), std::string::npos) << out;
    EXPECT_NE(out.find(t + ",2010-07-01,0,0.3\n"), std::string::npos) << out;
    // One day with eight periods and a total gives nine rows.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 9);

    // The lesion-area ratio of a day without leaf area ends with the comma: no total.
    const std::vector<std::string> area = {
        "H,\"日付\",\"合\",\"(8)葉\",\"合計\"",
        "I,\"同質遺伝子系統:総合計\"",
        "D,2010/07/01,0,0,",
        "D,2010/07/02,0,0.5,0.5",
    };
    const std::string a = "\"実行A\",\"病斑面積率\",\"lesion_area_ratio\",,,";
    // The first day's line ends with a comma, so it gives its leaf row but no total row, three
    // rows in all.
    EXPECT_EQ(Tidy(6, area),
              a + "8,,2010-07-01,0,0\n" + a + "8,,2010-07-02,0,0.5\n" + a + ",,2010-07-02,0,0.5\n");
}

TEST(OrTidy, NamesWithCommasAndQuotesStayOneItem) {
    const std::vector<std::string> table = {
        "H,\"日付\",\"合\",\"(8)葉\",\"合計\"",
        "I,\"同質遺伝子系統:L,1\"\"x\"\"、 いもち病菌レース:R 1\"",
        "D,2010/07/01,0,1,1",
    };
    // The line name, with its comma and doubled quotes, comes out quoted with its quotes doubled
    // again. The blank inside race "R 1" is kept.
    EXPECT_EQ(
        Tidy(1, table),
        "\"実行A\",\"分生胞子数\",\"conidia_produced\",\"L,1\"\"x\"\"\",\"R 1\",8,,2010-07-01,0,1\n"
        "\"実行A\",\"分生胞子数\",\"conidia_produced\",\"L,1\"\"x\"\"\",\"R "
        "1\",,,2010-07-01,0,1\n");
}

TEST(OrTidy, TablesTheLayoutDoesNotAllowAreRefusedNamingTheLine) {
    const std::string h = "H,\"日付\",\"合\",\"(8)葉\",\"合計\"";
    const std::string i = "I,\"同質遺伝子系統:総合計\"";
    const struct {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {{h, "D,2010/07/01,0,1,1"},
         "t.CSV (2 行目): グループの見出し (I) より前にデータ行があります"},
        {{i}, "t.CSV (1 行目): 見出し行 (H) より前にグループがあります"},
        {{h, i, "D,2010/07/01,0,1,1,1"}, "t.CSV (3 行目): データ行の項目の数が見出しと違います"},
        {{h, i, "D,2010/7/1,0,1,1"}, "t.CSV (3 行目): 日付ではありません: 2010/7/1"},
        {{h, i, "D,2010/02/30,0,1,1"}, "t.CSV (3 行目): 日付ではありません: 2010/02/30"},
        {{h, i, "D,2010/07/01,2,1,1"}, "t.CSV (3 行目): コピーの印は 0 か 1 です: 2"},
        {{h, i, "D,2010/07/01,0,x,1"}, "t.CSV (3 行目): 数値ではありません: x"},
        {{h, "I,\"系統:L1\""}, "t.CSV (2 行目): グループの見出しが違います"},
        {{"H,\"日付\",\"合\",\"葉\",\"合計\""}, "t.CSV (1 行目): 列の見出しが違います: 葉"},
        {{h, "X,1"}, "t.CSV (2 行目): 行の種類が違います: X"},
    };
    // Every case uses kind 10 and must match exactly, including the file name and the line number
    // counted from 1. Unlike the observations reader, an unpadded date such as 2010/7/1 is
    // refused. The copy mark must be 0 or 1, and a leaf heading must carry its position in
    // parentheses.
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(10, c.lines), c.message) << c.lines.back();
    // The penetration ratio has periods, the other tables leaves.
    EXPECT_EQ(ErrorOf(15, {h}), "t.CSV (1 行目): 列の見出しが違います: (8)葉");
}

TEST(OrTidy, GroupHeadingsAndTableNames) {
    // A race group is valid and not the field, and it carries both line and race. A race of "合計"
    // gives an empty Race, "総合計" marks the field, and a heading without the line prefix is
    // invalid.
    const TGroupHeading race = ParseGroupHeading("同質遺伝子系統:L1、 いもち病菌レース:R-A");
    EXPECT_TRUE(race.Valid && !race.Field);
    EXPECT_EQ(race.Line, "L1");
    EXPECT_EQ(race.Race, "R-A");
    const TGroupHeading line = ParseGroupHeading("同質遺伝子系統:L1、 いもち病菌レース:合計");
    EXPECT_TRUE(line.Valid && line.Race.empty() && line.Line == "L1");
    EXPECT_TRUE(ParseGroupHeading("同質遺伝子系統:総合計").Field);
    EXPECT_FALSE(ParseGroupHeading("総合計").Valid);

    // "all" expands to fifteen kinds.
    EXPECT_EQ(TidyTableKindsOf("all").size(), 15u);
    // Japanese and English names are both accepted. The repeated name is dropped and first-seen
    // order kept, giving 10 then 15.
    EXPECT_EQ(TidyTableKindsOf("病斑数5mm累計,penetration_ratio,病斑数5mm累計"),
              (std::vector<int>{10, 15}));
    try {
        // An unknown name is refused even next to "all". The message lists the known names,
        // beginning with "all".
        TidyTableKindsOf("病斑数5mm,all");
        ADD_FAILURE();
    } catch (const EWynError& e) {
        EXPECT_NE(
            std::string(e.what()).find("不明な結果表です: 病斑数5mm（結果表: all, 分生胞子数,"),
            std::string::npos)
            << e.what();
    }
}

TEST(OrTidy, DumpsGiveOneRowPerValueOfADay) {
    // The test's random seed goes into the folder name.
    const fs::path root =
        fs::temp_directory_path() /
        ("kev_tidy_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string folder = root.string() + "/";
    // One plant of line "L1" with one leaf and one population of race "R-A"; the day
    // columns shortened, laid out as the engine writes them.
    WriteTextLines(folder + "0TOryzae.CSV",
                   {"開始日,終了日,生育日数,感染最大葉,初期感染葉,イネレコード数,葉数",
                    "2010/07/01,2010/07/02,1,0,\"L1\",1,1,1,:",
                    "日付,侵入率変動係数,侵入定着率(12),(15)", "2010/07/01,0.1,0.5,0.25,:"});
    WriteTextLines(folder + "侵入率比0.CSV",
                   {"日付,侵入率比合計,(12),(15)", "2010/07/01,0.75,0.5,0.25,:"});
    WriteTextLines(folder + "0TLeaf0.CSV",
                   {"開始葉令,葉面積", "7.50,12,:", "日付,抽出度,葉令(12)", "2010/07/01,5,7.5,:"});
    WriteTextLines(folder + "0-0TGerm0.CSV",
                   {"成長開始日,菌レース名", "2010/07/01,R-A,:", "日付,病斑長径, 病斑面積",
                    "2010/07/01,0.1,3,:", "2010/07/02,0.2,4,:"});
    std::string out;
    // Ten rows come out: four from the plant and penetration files, two from the leaf file and
    // four from the population file. Each record line ends in ":", which gives no value.
    EXPECT_EQ(AppendTidyDumps(out, "r", folder), 10u);
    const std::string p = "\"r\",0,\"L1\",,,2010-07-01,";
    const std::string l = "\"r\",0,\"L1\",0,,2010-07-01,";
    // Plant rows have empty leaf and race items, and leaf rows have leaf 0. Population rows add
    // race R-A, and their date varies per day, so the date is left out of g. A heading "(12)"
    // after a name sets that name's period, and a bare "(15)" continues the same name. The leading
    // blank of " 病斑面積" is trimmed.
    const std::string g = "\"r\",0,\"L1\",0,\"R-A\",";
    EXPECT_EQ(out, p + ",\"侵入率変動係数\",0.1\n" + p + "12,\"侵入定着率\",0.5\n" + p +
                       "15,\"侵入定着率\",0.25\n" + p + ",\"侵入率比合計\",0.75\n" + l +
                       ",\"抽出度\",5\n" + l + "12,\"葉令\",7.5\n" + g +
                       "2010-07-01,,\"病斑長径\",0.1\n" + g + "2010-07-01,,\"病斑面積\",3\n" + g +
                       "2010-07-02,,\"病斑長径\",0.2\n" + g + "2010-07-02,,\"病斑面積\",4\n");

    // A day line that does not match its heading is named.
    WriteTextLines(folder + "0TLeaf0.CSV",
                   {"開始葉令", "7.5,:", "日付,抽出度", "2010/07/01,5,6,:"});
    out.clear();
    try {
        AppendTidyDumps(out, "r", folder);
        ADD_FAILURE();
    } catch (const EWynError& e) {
        EXPECT_EQ(std::string(e.what()),
                  folder + "0TLeaf0.CSV (4 行目): 項目の数が見出しと違います");
    }
    fs::remove_all(root);
    try {
        // With the folder gone, the message is checked only for the fragment naming the plant dump
        // file.
        AppendTidyDumps(out, "r", folder);
        ADD_FAILURE();
    } catch (const EWynError& e) {
        EXPECT_NE(std::string(e.what()).find("株のダンプファイル"), std::string::npos);
    }
}
