/*
 * Checks the growth conditions (TGrowParams) against fixture g1.OGP and hand-written value lines.
 * A value line holds 37 values (start leaf age, leaf count, 15 leaf intervals, 15 leaf areas, 5
 * growth coefficients) and must end with a colon. On loading, the leaf age and leaf count are
 * bounded, coefficients keep their low 16 bits, and bad items are quoted, shortened, in the
 * message. A refused line sets the title but leaves the old values, while a conversion failure
 * leaves the items before it loaded. The setters check intervals and areas only within the leaf
 * count.
 */
#include "CondTestUtil.h"
#include "OrGrowPa.h"
#include "WynError.h"
#include "WynFormat.h"

using condtest::CondTest;
using condtest::ReadBytes;

namespace {

// Every structurally bad file must raise exactly this message.
const char* const GrowFormat = "このファイルは イネ生育条件 の形式ではありません";
const std::string GrowHeader =
    "計算開始葉令,生育葉数,出葉間隔(15),葉面積(15),生育制御係数(5), 生育条件ファイル";

// Concatenates n copies of s; n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The values of fixture g1.OGP.
TGrowParams SampleGrow() {
    TGrowParams g;
    g.StartLeafAge = 3.3L;
    g.LeafCount = 5;
    // Leaves 5 to 14 and areas 3 to 14 stay zero, as do the fixture's entries.
    const long double iv[] = {5, 4.25L, 4.26L, 3.5L, 0.1L};
    for (int i = 0; i < 5; ++i) g.SetLeafInterval(i, iv[i]);
    const long double ar[] = {10.5L, 12, 15.3L};
    for (int i = 0; i < 3; ++i) g.SetLeafArea(i, ar[i]);
    const std::uint16_t co[] = {100, 200, 300, 400, 65535};
    for (int i = 0; i < 5; ++i) g.SetGrowthCoefficient(i, co[i]);
    return g;
}

class GrowParamsTest : public CondTest {};

TEST_F(GrowParamsTest, SavedFileMatchesTheLayoutByteForByte) {
    TGrowParams g = SampleGrow();
    // Entries beyond LeafCount are zero here; with LeafCount 0 they could be set freely.
    g.SaveToFile(Path("g1.OGP"));
    EXPECT_EQ(ReadBytes(Path("g1.OGP")), ReadBytes(condtest::Fixture("g1.OGP")));
}

TEST_F(GrowParamsTest, LoadsFixture) {
    TGrowParams g;
    g.LoadFromFile(condtest::Fixture("g1.OGP"));
    EXPECT_EQ(g.Title, "g1");
    EXPECT_EQ(g.StartLeafAge, 3.3L);
    EXPECT_EQ(g.LeafCount, 5);
    EXPECT_EQ(g.LeafInterval(0), 5.0L);
    EXPECT_EQ(g.LeafInterval(2), 4.26L);
    EXPECT_EQ(g.LeafInterval(14), 0.0L);
    EXPECT_EQ(g.LeafArea(2), 15.3L);
    EXPECT_EQ(g.GrowthCoefficient(4), 65535);
}

TEST_F(GrowParamsTest, OneDecimalFieldsRoundWhileIntervalsKeepTheirValue) {
    TGrowParams a;
    a.StartLeafAge = 3.26L;
    // Intervals are written with enough digits to come back unchanged (1/3 as 0.333333333333333),
    // while leaf age and areas keep one decimal: 3.26 becomes 3.3 and 12.34 becomes 12.3.
    a.LeafCount = 0;  // no checks: entries beyond a zero count are kept as set
    a.SetLeafInterval(0, 4.26L);
    a.SetLeafInterval(14, 1.0L / 3);
    a.SetLeafArea(0, 12.34L);
    a.SetLeafArea(14, -2);
    a.SetGrowthCoefficient(3, 7);
    a.SaveToFile(Path("r.OGP"));
    TGrowParams b;
    b.LoadFromFile(Path("r.OGP"));
    EXPECT_EQ(b.StartLeafAge, 3.3L);
    EXPECT_EQ(b.LeafInterval(0), 4.26L);
    EXPECT_EQ(b.LeafInterval(14), std::stold("0.333333333333333"));
    EXPECT_EQ(b.LeafArea(0), 12.3L);
    EXPECT_EQ(b.LeafArea(14), -2.0L);
    EXPECT_EQ(b.GrowthCoefficient(3), 7);
}

TEST_F(GrowParamsTest, CoefficientKeepsTheLow16Bits) {
    std::string values = "1.0,1,";
    for (int i = 0; i < 30; ++i) values += "1,";
    // The 32 ones are the age, the count and the 30 per-leaf values; the last five items are the
    // coefficients.
    values += "70000,-1,0,0,0,:";
    Write("big.OGP", {GrowHeader, values});
    TGrowParams g;
    g.LoadFromFile(Path("big.OGP"));
    // 70000 - 65536 = 4464, and -1 keeps all 16 bits as 65535.
    EXPECT_EQ(g.GrowthCoefficient(0), 4464);
    EXPECT_EQ(g.GrowthCoefficient(1), 65535);
}

// The plant model turns the start leaf age and the leaf count into leaf numbers: the
// loader refuses values no plant has, naming the data set, the item and the range.
TEST_F(GrowParamsTest, LeafAgeAndLeafCountAreBoundedWhereTheyAreRead) {
    const struct {
        const char* age;
        const char* count;
        const char* message;  // nullptr: loads
    } cases[] = {
        {"0.0", "0", nullptr},
        {"100.0", "15", nullptr},
        {"2147483647", "8", "生育条件 「r」 の計算開始葉令 2147483647 は範囲外です（0 から 100）"},
        {"1e38", "8", "生育条件 「r」 の計算開始葉令 1E38 は範囲外です（0 から 100）"},
        {"-0.1", "8", "生育条件 「r」 の計算開始葉令 -0.1 は範囲外です（0 から 100）"},
        {"7.5", "16", "生育条件 「r」 の生育葉数 16 は範囲外です（0 から 15）"},
        {"7.5", "-2147483648", "生育条件 「r」 の生育葉数 -2147483648 は範囲外です（0 から 15）"},
    };
    for (const auto& c : cases) {
        std::string values = std::string(c.age) + "," + c.count + ",";
        // 35 more values make the 37 a line needs.
        for (int i = 0; i < 35; ++i) values += "1,";
        Write("r.OGP", {GrowHeader, values + ":"});
        TGrowParams g;
        if (c.message == nullptr) {
            EXPECT_NO_THROW(g.LoadFromFile(Path("r.OGP"))) << c.age << " " << c.count;
        } else {
            EXPECT_RAISES_MESSAGE(g.LoadFromFile(Path("r.OGP")), c.message);
        }
    }
}

// A bad item is shown so that the message stays whole and readable: a NUL byte (which
// would end the message) as ^@, a huge item cut, the file named.
TEST_F(GrowParamsTest, ABadItemIsShownWholeAndShortInTheMessage) {
    const std::string tail = [] {
        std::string t;
        for (int i = 0; i < 35; ++i) t += "1,";
        return t + ":";
    }();
    // The first item is 8, NUL, x; the NUL is shown as ^@ so the message is not cut short.
    Write("r.OGP", {GrowHeader, std::string("8\0x,8,", 6) + tail});
    TGrowParams g;
    EXPECT_RAISES_MESSAGE(g.LoadFromFile(Path("r.OGP")),
                          "'8^@x' は正しい数値ではありません (ファイル " + Path("r.OGP") + ")");
    // 10,000,000 sevens plus x make an item of 10,000,001 bytes; the message shows ShownItemLimit
    // of them and the total length.
    Write("r.OGP", {GrowHeader, std::string(10000000, '7') + "x,8," + tail});
    try {
        g.LoadFromFile(Path("r.OGP"));
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        const std::string message = e.what();
        EXPECT_LT(message.size(), 400u);
        EXPECT_EQ(message, "'" + std::string(ShownItemLimit, '7') +
                               "…（全 10000001 バイト）' は正しい数値ではありません (ファイル " +
                               Path("r.OGP") + ")");
    }
}

TEST_F(GrowParamsTest, MalformedFilesAreRefusedAndKeepTheOldValues) {
    std::string values37 = "1.0,1,";
    for (int i = 0; i < 35; ++i) values37 += "1,";
    const std::vector<std::vector<std::string>> cases = {
        {GrowHeader},
        {GrowHeader, values37},  // 37 values without the closing colon
        {GrowHeader, "1.0,1,2,3,:"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::string bytes;
        for (const std::string& l : cases[i]) bytes += Utf8ToCp932(l) + "\r\n";
        condtest::WriteBytes(Path("bad.OGP"), bytes);
        // Starts from the sample so it can check that a refused load changes only the title.
        TGrowParams g = SampleGrow();
        EXPECT_RAISES_MESSAGE(g.LoadFromFile(Path("bad.OGP")), GrowFormat);
        EXPECT_EQ(g.Title, "bad");
        EXPECT_EQ(g.StartLeafAge, 3.3L);
        EXPECT_EQ(g.LeafInterval(1), 4.25L);
    }
    // With the colon the same 37 values load.
    Write("ok.OGP", {GrowHeader, values37 + ":"});
    TGrowParams g;
    g.LoadFromFile(Path("ok.OGP"));
    // Coefficient 4 is the 37th value, read only when the line is complete.
    EXPECT_EQ(g.GrowthCoefficient(4), 1);
}

TEST_F(GrowParamsTest, NonNumericItemNamesTextAndFile) {
    std::string values = "1.0,1,";
    // Fourteen intervals, then "abc" as the fifteenth interval.
    for (int i = 0; i < 14; ++i) values += "1,";
    values += "abc,";
    for (int i = 0; i < 20; ++i) values += "1,";
    values += ":";
    Write("nan.OGP", {GrowHeader, values});
    TGrowParams g;
    try {
        g.LoadFromFile(Path("nan.OGP"));
        ADD_FAILURE() << "loaded";
    } catch (const EConvertError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("'abc'"), std::string::npos) << msg;
        EXPECT_NE(msg.find(Path("nan.OGP")), std::string::npos) << msg;
    }
    // Items are stored as they are read, so the failed load leaves the first interval at its new
    // value.
    EXPECT_EQ(g.LeafInterval(0), 1.0L);  // earlier items keep their new values
}

TEST_F(GrowParamsTest, SetterChecksDependOnLeafCount) {
    TGrowParams g;
    g.LeafCount = 0;
    // With a leaf count of 0, zero and negative values are stored unchecked.
    g.SetLeafInterval(0, 0);
    g.SetLeafInterval(1, -1);
    g.SetLeafArea(0, -3);
    EXPECT_EQ(g.LeafInterval(1), -1.0L);
    EXPECT_EQ(g.LeafArea(0), -3.0L);

    g.LeafCount = 1;
    // With a leaf count of 1, the interval at index 1 and the area at index 0 are checked, and a
    // value of zero is refused.
    EXPECT_RAISES_MESSAGE(g.SetLeafInterval(1, 0), "出葉間隔 は 0 以上の値を入力してください");
    EXPECT_RAISES_MESSAGE(g.SetLeafArea(0, 0), "葉面積 は 0 以上の値を入力してください");
    EXPECT_EQ(g.LeafInterval(1), -1.0L);  // refused values leave the old ones
    EXPECT_EQ(g.LeafArea(0), -3.0L);
    g.SetLeafInterval(1, 0.5L);
    EXPECT_EQ(g.LeafInterval(1), 0.5L);
    // Out of range: nothing happens, not even the check.
    EXPECT_NO_THROW(g.SetLeafInterval(15, 0));
    EXPECT_NO_THROW(g.SetLeafArea(-1, 0));
}

TEST_F(GrowParamsTest, OutOfRangeGettersGiveZero) {
    TGrowParams g = SampleGrow();
    g.SetLeafArea(14, 9);
    // Index 5 lies past the five coefficients, so the value is dropped.
    g.SetGrowthCoefficient(5, 9);
    EXPECT_EQ(g.LeafArea(15), 0);
    EXPECT_EQ(g.LeafInterval(-1), 0);
    EXPECT_EQ(g.GrowthCoefficient(5), 0);
    EXPECT_EQ(g.GrowthCoefficient(-1), 0);
    EXPECT_EQ(g.LeafArea(14), 9.0L);
}

TEST_F(GrowParamsTest, DescribeGivesTheElevenLineBlock) {
    TGrowParams g = SampleGrow();
    g.Title = "g1";
    std::vector<std::string> lines;
    g.Describe(lines);
    // Heading: 19 blanks, then leaf numbers right-aligned in six columns.
    std::string heading(19, ' ');
    for (int n = 1; n <= 9; ++n) heading += "     " + std::to_string(n);
    for (int n = 10; n <= 15; ++n) heading += "    " + std::to_string(n);
    const std::vector<std::string> expected = {
        "",
        "◆  生育条件  ◆",
        "",
        "        1.タイトル 【g1】",
        "        2.計算開始葉令 3.30 令        3.生育葉数 5",
        heading,
        "        4.出葉間隔   5.00  4.25  4.26  3.50  0.10" + Repeat("  0.00", 10),
        "        5.葉面積     10.5  12.0  15.3" + Repeat("   0.0", 12),
        "        6.生育制御係数      100   200   300   400 65535",
        "",
        "",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
