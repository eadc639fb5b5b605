/*
 * Checks the run conditions (TExecParams) and the free functions that read the run form's typed
 * fields. A run file has a header line and one CSV value line: start date, day count, then four
 * quoted titles, with the weather title sixth. Commas inside quotes and doubled quotes survive the
 * round trip. Loading moves a set start date into the season year, keeps an unset (zero) start
 * date at zero, ignores items past the sixth and refuses short lines. ExecStartDateOf, ExecDaysOf
 * and CheckExecPeriod check a typed month and day, a typed day count, and that a run ends within
 * its year.
 */
#include "CondTestUtil.h"
#include "OrExecPa.h"
#include "WynError.h"
#include "WynFormat.h"

using condtest::CondTest;
using condtest::ReadBytes;

namespace {

// Every structurally bad file must raise exactly this message.
const char* const ExecFormat = "このファイルは ｼﾐｭﾚｰｼｮﾝ実行条件 の形式ではありません";
const std::string ExecHeader =
    "計算開始日,計算日数,気象ファイル,生育条件ファイル,栽培条件ファイル,株情報ファイル";

class ExecParamsTest : public CondTest {};

TEST_F(ExecParamsTest, SavedFileMatchesTheLayoutByteForByte) {
    TExecParams p(*Manage);
    p.StartDate = EncodeDate(2010, 7, 1);
    p.Days = 90;
    p.EnvTitle = "栽培A";
    // The comma and the quote in these titles test the CSV quoting.
    p.GrowTitle = "生育,B";
    p.StumpTitle = "株\"C";
    p.WeatherTitle = "気象D";
    p.SaveToFile(Path("run1.OXP"));
    EXPECT_EQ(ReadBytes(Path("run1.OXP")), ReadBytes(condtest::Fixture("run1.OXP")));
    // Saving records the path it wrote to.
    EXPECT_EQ(p.FileName, Path("run1.OXP"));
}

TEST_F(ExecParamsTest, LoadsFixtureWithTitlesInValueOrder) {
    TExecParams p(*Manage);
    p.LoadFromFile(condtest::Fixture("run1.OXP"));
    EXPECT_EQ(p.Title, "run1");
    EXPECT_EQ(p.FileName, condtest::Fixture("run1.OXP"));
    EXPECT_EQ(p.StartDate, EncodeDate(2010, 7, 1));
    EXPECT_EQ(p.Days, 90);
    EXPECT_EQ(p.EnvTitle, "栽培A");
    EXPECT_EQ(p.GrowTitle, "生育,B");  // a comma survives because it is quoted
    EXPECT_EQ(p.StumpTitle, "株\"C");  // a quote survives because it is doubled
    EXPECT_EQ(p.WeatherTitle, "気象D");
}

TEST_F(ExecParamsTest, StoredYearIsReplacedAndExtraItemsIgnored) {
    // Year 2003 becomes the season year 2010, zero days is accepted, and the seventh and eighth
    // items are ignored.
    Write("old.OXP", {ExecHeader, "2003/05/20,0,\"e\",\"g\",\"s\",\"w\",\"extra\",7"});
    TExecParams p(*Manage);
    p.LoadFromFile(Path("old.OXP"));
    EXPECT_EQ(p.StartDate, EncodeDate(2010, 5, 20));
    EXPECT_EQ(p.Days, 0);
    EXPECT_EQ(p.WeatherTitle, "w");
}

TEST_F(ExecParamsTest, RoundTripKeepsEveryField) {
    TExecParams a(*Manage);
    a.StartDate = EncodeDate(2010, 6, 3);
    a.Days = 120;
    a.EnvTitle = "a \"b\", c";
    a.GrowTitle = "";
    a.StumpTitle = "  blanks  ";
    a.WeatherTitle = "ｱﾒﾀﾞｽ";
    a.SaveToFile(Path("rt.OXP"));
    TExecParams b(*Manage);
    b.LoadFromFile(Path("rt.OXP"));
    EXPECT_EQ(b.StartDate, a.StartDate);
    EXPECT_EQ(b.Days, a.Days);
    EXPECT_EQ(b.EnvTitle, a.EnvTitle);
    EXPECT_EQ(b.GrowTitle, a.GrowTitle);
    EXPECT_EQ(b.StumpTitle, a.StumpTitle);
    EXPECT_EQ(b.WeatherTitle, a.WeatherTitle);
}

TEST_F(ExecParamsTest, MalformedFilesAreRefusedWithTheFormatMessage) {
    // Cases: an empty file, a header only, an empty value line, and a line one title short.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {ExecHeader},
        {ExecHeader, ""},
        {ExecHeader, "2010/07/01,90,\"e\",\"g\",\"s\""},  // five items: the weather title missing
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string bytes;
        // Bytes are built here so that the first case gives a zero-byte file.
        for (const std::string& l : cases[i]) bytes += Utf8ToCp932(l) + "\r\n";
        condtest::WriteBytes(Path("bad.OXP"), bytes);
        TExecParams p(*Manage);
        SCOPED_TRACE(i);
        EXPECT_RAISES_MESSAGE(p.LoadFromFile(Path("bad.OXP")), ExecFormat);
        // The title comes from the file name even though the load fails.
        EXPECT_EQ(p.Title, "bad");
    }
}

TEST_F(ExecParamsTest, ConversionFailuresNameTheTextAndTheFile) {
    struct Case {
        std::string line;
        std::string text;
    };
    // A month of 13, a non-integer day count, and a leap day that does not exist once the year
    // becomes 2010.
    const std::vector<Case> cases = {
        {"2010/13/01,90,\"e\",\"g\",\"s\",\"w\"", "2010/13/01"},
        {"2010/07/01,9x,\"e\",\"g\",\"s\",\"w\"", "9x"},
        {"2008/02/29,90,\"e\",\"g\",\"s\",\"w\"", "2008/02/29"},  // no 29 February in 2010
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write("conv.OXP", {ExecHeader, c.line});
        TExecParams p(*Manage);
        try {
            p.LoadFromFile(Path("conv.OXP"));
            ADD_FAILURE() << "loaded";
        } catch (const EConvertError& e) {
            const std::string msg = e.what();
            // The message must quote the failing text and name the file.
            EXPECT_NE(msg.find(c.text), std::string::npos) << msg;
            EXPECT_NE(msg.find(Path("conv.OXP")), std::string::npos) << msg;
        }
    }
}

TEST_F(ExecParamsTest, LeapDayLoadsInALeapSeason) {
    // In the leap year 2012, the stored 2008/02/29 keeps its day.
    Manage->SetCurrentYear(2012);
    Write("leap.OXP", {ExecHeader, "2008/02/29,1,\"e\",\"g\",\"s\",\"w\""});
    TExecParams p(*Manage);
    p.LoadFromFile(Path("leap.OXP"));
    EXPECT_EQ(p.StartDate, EncodeDate(2012, 2, 29));
}

TEST_F(ExecParamsTest, SavingUnderAnUnusableTitleIsRefused) {
    TExecParams p(*Manage);
    // A tab cannot be part of a title; the save is refused before any file is created, and
    // FileName stays empty.
    EXPECT_THROW(p.SaveToFile(Path("a\tb.OXP")), EWynError);
    EXPECT_FALSE(std::filesystem::exists(Path("a\tb.OXP")));
    EXPECT_TRUE(p.FileName.empty());
}

TEST_F(ExecParamsTest, DescribeGivesTheElevenLineBlock) {
    TExecParams p(*Manage);
    p.Title = "run1";
    p.StartDate = EncodeDate(2010, 7, 1);
    p.Days = 90;
    p.WeatherTitle = "w";
    p.EnvTitle = "e";
    p.GrowTitle = "g";
    p.StumpTitle = "s";
    // Describe appends to the lines it is given and does not clear them.
    std::vector<std::string> lines{"before"};
    p.Describe(lines);
    const std::vector<std::string> expected = {
        "before",
        "",
        "◆  実行条件  ◆",
        "",
        "        1.タイトル 【run1】",
        "        2.計算開始日2010/07/01        3.計算日数 90 日",
        "        4.気象データタイトル w",
        "        5.栽培条件タイトル   e",
        "        6.生育条件タイトル   g",
        "        7.株情報タイトル     s",
        "",
        "",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ExecParamsTest, AnUnsetStartDateStaysUnsetThroughSaveAndLoad) {
    TExecParams a(*Manage);
    a.Days = 12;
    a.SaveToFile(Path("unset.OXP"));
    TExecParams b(*Manage);
    b.LoadFromFile(Path("unset.OXP"));
    // An unset start date is written and read back as zero, not as a date moved into the season.
    EXPECT_EQ(b.StartDate, 0.0);  // not 30 December of the season
    EXPECT_EQ(b.Days, 12);
    // 31 December 1899 is a date like any other and moves into the season.
    Write("dec31.OXP", {ExecHeader, "1899/12/31,3,\"e\",\"g\",\"s\",\"w\""});
    b.LoadFromFile(Path("dec31.OXP"));
    EXPECT_EQ(b.StartDate, EncodeDate(2010, 12, 31));
}

TEST(ExecFields, StartDateAsTyped) {
    // Month and day as typed into a two-by-two mask; the year comes from the second argument.
    EXPECT_EQ(ExecStartDateOf("07/15", 2026), EncodeDate(2026, 7, 15));
    EXPECT_EQ(ExecStartDateOf("7 /5 ", 2026), EncodeDate(2026, 7, 5));  // the mask's blanks
    EXPECT_EQ(ExecStartDateOf("02/29", 2024), EncodeDate(2024, 2, 29));
    for (const char* blank : {"", "  /  ", "     "})
        EXPECT_EQ(ExecStartDateOf(blank, 2026), 0.0) << blank;
    for (const char* bad :
         {"13/40", "00/10", "07/00", "02/29", "1 /  ", "07-15", "ab/cd", "/15", "123/1"}) {
        try {
            ExecStartDateOf(bad, 2026);
            ADD_FAILURE() << bad << " accepted";
        } catch (const EWynError& e) {
            const std::string msg = e.what();
            // The message starts with the field name and names the year the date was checked
            // against.
            EXPECT_EQ(msg.rfind("計算開始日 ", 0), 0u) << msg;
            EXPECT_NE(msg.find("2026 年の日付ではありません"), std::string::npos) << msg;
        }
    }
}

TEST(ExecFields, DaysAsTyped) {
    // Blanks around the number and leading zeros are accepted; 0 and 366 are the bounds.
    EXPECT_EQ(ExecDaysOf("0"), 0);
    EXPECT_EQ(ExecDaysOf(" 80 "), 80);
    EXPECT_EQ(ExecDaysOf("007"), 7);
    EXPECT_EQ(ExecDaysOf("366"), 366);
    struct TCase {
        const char* typed;
        const char* message;
    };
    const TCase cases[] = {
        {"", "計算日数を入力してください"},
        {"   ", "計算日数を入力してください"},
        {"abc", "計算日数 abc は整数ではありません"},
        {"1.5", "計算日数 1.5 は整数ではありません"},
        {"8 0", "計算日数 8 0 は整数ではありません"},
        {"-", "計算日数 - は整数ではありません"},
        {"-3", "計算日数 -3 は 0 から 366 の整数で入力してください"},
        {"367", "計算日数 367 は大きすぎます（366 日まで）"},
        {"99999999999", "計算日数 99999999999 は大きすぎます（366 日まで）"},
        {"99999999999999999999999999",
         "計算日数 99999999999999999999999999 は大きすぎます（366 日まで）"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_RAISES_MESSAGE(ExecDaysOf(c.typed), c.message);
    }
}

TEST(ExecFields, PeriodOfARun) {
    // The start day counts as a day of the run: from 12/31 one day fits and two do not; from 1/1,
    // 365 days fit in 2026 and 366 only in a leap year such as 2024.
    EXPECT_NO_THROW(CheckExecPeriod(EncodeDate(2026, 6, 10), 80));
    EXPECT_NO_THROW(CheckExecPeriod(EncodeDate(2026, 6, 10), 0));
    EXPECT_NO_THROW(CheckExecPeriod(EncodeDate(2026, 12, 31), 1));  // the last day of the year
    EXPECT_NO_THROW(CheckExecPeriod(EncodeDate(2026, 1, 1), 365));
    EXPECT_NO_THROW(CheckExecPeriod(EncodeDate(2024, 1, 1), 366));
    // A zero start date is refused before the period is checked.
    EXPECT_RAISES_MESSAGE(CheckExecPeriod(0, 80), "計算開始日が設定されていないため計算できません");
    EXPECT_RAISES_MESSAGE(
        CheckExecPeriod(EncodeDate(2026, 12, 31), 2),
        "計算開始日 12/31 から 2 日間の計算は年を越えます（12/31 までは 1 日です）");
    EXPECT_RAISES_MESSAGE(
        CheckExecPeriod(EncodeDate(2026, 1, 1), 366),
        "計算開始日 01/01 から 366 日間の計算は年を越えます（12/31 までは 365 日です）");
    // A negative day count is refused as well.
    EXPECT_THROW(CheckExecPeriod(EncodeDate(2026, 6, 10), -1), EWynError);
}

}  // namespace
