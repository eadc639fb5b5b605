// The summary of result folders: table groups, AUDPC and the other columns against
// values worked out by hand for a tiny run, and the summary table's text.
#include "OrSummary.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

double Day(int month, int day) { return EncodeDate(2010, month, day); }

// The result tables of a tiny run, written as the engine writes them with row mode 6:
// one line "L1" with two leaves and one race "R1" on it, four days from 1 July. A
// second line "L2" has no race row. The numbers are chosen so that every column can be
// worked out by hand (see the test below).
class TinyRun : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("kev_summary_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        folder = (root / "tiny.OXP").string() + "/";
        fs::create_directories(folder);
        // total of each day for the race R1 on L1, the line L1, the line L2, the field
        Table("病斑数5mm累計", {{0, 2, 6, 6}, {0, 2, 6, 6}, {0, 1, 3, 4}, {0, 3, 9, 10}});
        Table("病斑数1mm累計", {{1, 3, 7, 8}, {1, 3, 7, 8}, {0, 2, 3, 4}, {1, 5, 10, 12}});
        // the lesion-area ratio has no total on a day without leaf area (-1 here)
        Table("病斑面積率", {{-1, -1, -1, -1},
                             {-1, 0.01L, 0.05L, 0.04L},
                             {-1, 0.02L, 0.02L, 0.01L},
                             {-1, 0.015L, 0.035L, 0.025L}});
        Table("付着胞子数", {{10, 20, 30, 40}, {10, 20, 30, 40}, {0, 0, 0, 0}, {10, 20, 30, 40}});
        Table("別系統侵入", {{0, 5, 10, 10}, {0, 5, 10, 10}, {0, 0, 0, 0}, {0, 5, 10, 10}});
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Table(const std::string& name, const std::vector<std::vector<long double>>& groups) {
        const char* headings[] = {"I,\"同質遺伝子系統:L1、 いもち病菌レース:R1\"",
                                  "I,\"同質遺伝子系統:L1、 いもち病菌レース:合計\"",
                                  "I,\"同質遺伝子系統:L2、 いもち病菌レース:合計\"",
                                  "I,\"同質遺伝子系統:総合計\""};
        std::vector<std::string> lines = {"H,\"日付\",\"合\",\"(8)葉\",\"(9)葉\",\"合計\""};
        for (std::size_t g = 0; g < groups.size(); ++g) {
            lines.push_back(headings[g]);
            for (int d = 0; d < 4; ++d) {
                const long double total = groups[g][static_cast<std::size_t>(d)];
                std::string line = "D," + DateToText(Day(7, 1 + d)) + ",0,0,0,";
                if (total >= 0)
                    line += FloatToStr(total);  // otherwise the line ends with the comma
                lines.push_back(line);
            }
        }
        WriteTextLines(folder + name + ".CSV", lines);
    }

    std::string DateToText(double d) const { return FormatDateTime("yyyy/mm/dd", d); }

    fs::path root;
    std::string folder;
};

}  // namespace

TEST(Summary, AudpcAddsTrapezoidsOverTheDaysBetweenPoints) {
    // (0+2)/2*1 + (2+6)/2*1 + (6+6)/2*1 = 11; a gap of two days counts twice.
    EXPECT_EQ(Audpc({Day(7, 1), Day(7, 2), Day(7, 3), Day(7, 4)}, {0, 2, 6, 6}), 11.0L);
    EXPECT_EQ(Audpc({Day(7, 10), Day(7, 11), Day(7, 13)}, {0, 2, 4}), 1.0L + 6.0L);
    EXPECT_EQ(Audpc({Day(7, 1)}, {5}), 0.0L);
    EXPECT_EQ(Audpc({}, {}), 0.0L);
}

TEST(Summary, PeakThresholdAndShare) {
    TTableGroup g{
        "x", {Day(7, 1), Day(7, 2), Day(7, 3), Day(7, 4)}, {std::nullopt, 2.0L, 5.0L, 5.0L}};
    const auto peak = PeakOf(g);
    ASSERT_TRUE(peak);
    EXPECT_EQ(peak->Value, 5.0L);
    EXPECT_EQ(peak->Date, Day(7, 3));  // the first day of the largest value
    EXPECT_FALSE(PeakOf(TTableGroup{"x", {Day(7, 1)}, {std::nullopt}}));

    EXPECT_EQ(FirstDateAbove(g, 2.0L), Day(7, 3));  // exceeding: equal is not enough
    EXPECT_EQ(FirstDateAbove(g, 1.5L), Day(7, 2));
    EXPECT_FALSE(FirstDateAbove(g, 5.0L));
    EXPECT_EQ(SeasonSum(g), 12.0L);

    EXPECT_EQ(OutsideShare(75, 25), 0.25L);
    EXPECT_EQ(OutsideShare(0, 4), 1.0L);
    EXPECT_FALSE(OutsideShare(0, 0));
}

TEST(Summary, GroupHeadingsNameLinesAndTheField) {
    const struct {
        const char* heading;
        std::optional<std::string> line;
    } cases[] = {
        {"同質遺伝子系統:L1-Pia、 いもち病菌レース:合計", "L1-Pia"},
        {"同質遺伝子系統:総合計", "総合計"},
        {"同質遺伝子系統:L1-Pia、 いもち病菌レース:R-A", std::nullopt},
        {"同質遺伝子系統:、 いもち病菌レース:合計", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupLine(c.heading), c.line) << c.heading;
}

TEST(Summary, TableGroupsAndTheirFaults) {
    const auto groups = ReadTableGroups({"H,\"日付\",\"合\",\"(8)葉\",\"合計\"", "I,\"a\"",
                                         "D,2010/07/01,0,1,1", "D,2010/07/02,0,2,", "I,\"b\""},
                                        "t.CSV");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Heading, "a");
    ASSERT_EQ(groups[0].Totals.size(), 2u);
    EXPECT_EQ(groups[0].Totals[0], 1.0L);
    EXPECT_FALSE(groups[0].Totals[1]);  // no total on the second day
    EXPECT_EQ(groups[0].Dates[1], Day(7, 2));
    EXPECT_TRUE(groups[1].Totals.empty());

    const struct {
        std::vector<std::string> lines;
        const char* message;
    } bad[] = {
        {{"H,a,b,c,d", "D,2010/07/01,0,1,1"},
         "/r/t.CSV (2 行目): グループの見出し (I) より前にデータ行があります"},
        {{"I,x", "D,2010/07/01,0,1,1"},
         "/r/t.CSV (1 行目): 見出し行 (H) より前にグループがあります"},
        {{"H,a,b,c,d", "I,x", "D,2010/07/01,0,1,x"},
         "/r/t.CSV (3 行目): 'x' は正しい数値ではありません"},
        {{"H,a,b,c,d", "I,x", "D,2010/13/01,0,1,1"},
         "/r/t.CSV (3 行目): '2010/13/01' は正しい日付ではありません"},
        {{"H,a,b,c,d,e", "I,x", "D,2010/07/01,0,1"},
         "/r/t.CSV (3 行目): データ行の項目が足りません"},
    };
    for (const auto& c : bad) {
        try {
            ReadTableGroups(c.lines, "/r/t.CSV");
            ADD_FAILURE() << c.message;
        } catch (const EWynError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(TinyRun, EveryColumnAsWorkedOutByHand) {
    const TRunSummary run = SummarizeRun(folder.substr(0, folder.size() - 1), 2.0L);
    EXPECT_EQ(run.Title, "tiny");
    EXPECT_EQ(run.Folder, folder);
    // The race group gives no row; the lines in table order, then the field.
    ASSERT_EQ(run.Rows.size(), 3u);
    EXPECT_EQ(run.Rows[0].Line, "L1");
    EXPECT_EQ(run.Rows[1].Line, "L2");
    EXPECT_EQ(run.Rows[2].Line, "総合計");

    const TSummaryRow& l1 = run.Rows[0];
    EXPECT_EQ(l1.Final1mm, 8.0L);
    EXPECT_EQ(l1.Final5mm, 6.0L);
    EXPECT_EQ(l1.Audpc5mm, 11.0L);  // 1 + 4 + 6
    ASSERT_TRUE(l1.PeakAreaRatio);
    EXPECT_EQ(l1.PeakAreaRatio->Value, 0.05L);
    EXPECT_EQ(l1.PeakAreaRatio->Date, Day(7, 3));
    EXPECT_EQ(l1.FirstAbove, Day(7, 3));  // 6 > 2 on the third day (2 is not above 2)
    EXPECT_EQ(l1.OutsideShare, 0.2L);     // 25 / (100 + 25)

    const TSummaryRow& l2 = run.Rows[1];
    EXPECT_EQ(l2.Final5mm, 4.0L);
    EXPECT_EQ(l2.Audpc5mm, 0.5L + 2.0L + 3.5L);    // (0+1)/2 + (1+3)/2 + (3+4)/2
    EXPECT_EQ(l2.PeakAreaRatio->Date, Day(7, 2));  // 0.02 twice: the first
    EXPECT_EQ(l2.FirstAbove, Day(7, 3));
    EXPECT_FALSE(l2.OutsideShare);  // no spore reached it

    const TSummaryRow& field = run.Rows[2];
    EXPECT_EQ(field.Final1mm, 12.0L);
    EXPECT_EQ(field.Final5mm, 10.0L);
    EXPECT_EQ(field.Audpc5mm, 1.5L + 6.0L + 9.5L);
    EXPECT_EQ(field.FirstAbove, Day(7, 2));  // 3 > 2

    // The plot's curve is the field group.
    EXPECT_EQ(run.Curve.Dates, (std::vector<double>{Day(7, 1), Day(7, 2), Day(7, 3), Day(7, 4)}));
    EXPECT_EQ(run.Curve.Values, (std::vector<long double>{0, 3, 9, 10}));

    // Without a threshold there is no first day.
    EXPECT_FALSE(SummarizeRun(folder, std::nullopt).Rows[0].FirstAbove);
}

TEST_F(TinyRun, WithoutFieldGroupTheCurveSumsTheLines) {
    Table("病斑数5mm累計", {{0, 2, 6, 6}, {0, 2, 6, 6}, {0, 1, 3, 4}});
    const TRunSummary run = SummarizeRun(folder, std::nullopt);
    ASSERT_EQ(run.Rows.size(), 2u);
    EXPECT_EQ(run.Curve.Values, (std::vector<long double>{0, 3, 9, 10}));
}

TEST_F(TinyRun, MissingTableNamesTheFile) {
    fs::remove(folder + "別系統侵入.CSV");
    try {
        SummarizeRun(folder, std::nullopt);
        FAIL();
    } catch (const EWynError& e) {
        EXPECT_EQ(std::string(e.what()), folder + "別系統侵入.CSV ファイルが見つかりません");
    }
}

TEST_F(TinyRun, TableTextInBothForms) {
    TRunSummary a = SummarizeRun(folder, 2.0L);
    a.Varied = {{"h-diff", "300"}, {"lesions:R1", "3"}};
    TRunSummary b = a;
    b.Title = "tiny \"b\"";
    b.Varied = {{"lesions:R1", "6"}, {"weather", "夏, 晴れ"}};
    b.Rows.resize(1);
    b.Recorded = true;
    b.SeasonYear = 2011;
    b.Version = "1.0.0.0";
    b.Revision = "abc";

    const auto cp932 = SummaryTableLines({a, b}, 2.0L, false);
    ASSERT_EQ(cp932.size(), 1u + 3u + 1u);
    EXPECT_EQ(cp932[0],
              "\"実行条件\",\"h-diff\",\"lesions:R1\",\"weather\",\"系統\",\"1mm病斑数(最終日)\","
              "\"5mm病斑数(最終日)\","
              "\"AUDPC(5mm病斑数累計)\",\"最大病斑面積率\",\"最大病斑面積率の日\",\"閾値\","
              "\"5mm病斑数が閾値を超えた日\","
              "\"別系統由来の胞子の割合\",\"シーズンの年\",\"版\",\"リビジョン\"");
    // A folder without a record: the year of its dates, no version.
    EXPECT_EQ(cp932[1], "\"tiny\",300,3,,\"L1\",8,6,11,0.05,2010/07/03,2,2010/07/03,0.2,2010,,");
    EXPECT_EQ(cp932[2], "\"tiny\",300,3,,\"L2\",4,4,6,0.02,2010/07/02,2,2010/07/03,,2010,,");
    EXPECT_EQ(cp932[3],
              "\"tiny\",300,3,,\"総合計\",12,10,17,0.035,2010/07/03,2,2010/07/02,0.2,2010,,");
    // Quotes doubled, a value with a comma quoted, a value the run was not given empty.
    EXPECT_EQ(cp932[4],
              "\"tiny \"\"b\"\"\",,6,\"夏, 晴れ\",\"L1\",8,6,11,0.05,2010/07/03,2,2010/07/03,0.2,"
              "2011,\"1.0.0.0\",\"abc\"");
    // Every line splits back into the header's number of items.
    for (const std::string& line : cp932)
        EXPECT_EQ(SplitCommaText(line).size() + (line.back() == ',' ? 1 : 0), 16u) << line;

    // Runs of other years or versions cannot be compared as they stand: said.
    EXPECT_EQ(SummaryWarnings({a, b}),
              (std::vector<std::string>{
                  "警告: 実行のシーズンの年が違います: tiny 2010, tiny \"b\" 2011",
                  "警告: 実行した版が違います: tiny (実行記録なし), tiny \"b\" 1.0.0.0 (abc)"}));
    TRunSummary d = b;
    d.Title = "d";
    EXPECT_EQ(SummaryWarnings({b, d}), std::vector<std::string>{});
    d.Revision = "abd";
    EXPECT_EQ(SummaryWarnings({b, d}),
              std::vector<std::string>{
                  "警告: 実行した版が違います: tiny \"b\" 1.0.0.0 (abc), d 1.0.0.0 (abd)"});
    EXPECT_EQ(SummaryWarnings({a}),
              std::vector<std::string>{"警告: 実行記録の無い実行があり、版がわかりません"});

    TRunSummary c = SummarizeRun(folder, std::nullopt);
    c.Varied = a.Varied;
    const auto utf8 = SummaryTableLines({c}, std::nullopt, true);
    ASSERT_EQ(utf8.size(), 4u);
    EXPECT_EQ(utf8[0],
              "\"run\",\"h-diff\",\"lesions:R1\",\"line\",\"final_1mm\",\"final_5mm\",\"audpc_"
              "5mm\",\"peak_area_ratio\","
              "\"peak_area_date\",\"threshold\",\"first_over_threshold\",\"outside_share\","
              "\"season_year\",\"version\",\"revision\"");
    // ISO dates; without a threshold its two columns stay empty.
    EXPECT_EQ(utf8[1], "\"tiny\",300,3,\"L1\",8,6,11,0.05,2010-07-03,,,0.2,2010,,");
}

TEST(Summary, CurveLabelShowsTheVariedValues) {
    TRunSummary run;
    run.Title = "拡散-2";
    EXPECT_EQ(CurveLabel(run), "拡散-2");
    run.Varied = {{"h-diff", "300"}, {"lesions:R-A", "6"}};
    EXPECT_EQ(CurveLabel(run), "拡散-2 (h-diff=300, lesions:R-A=6)");
}
