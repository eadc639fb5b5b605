/*
 * Checks the cultivation conditions (TEnvParams) against fixture e1.OEP and against hand-built
 * value lines. The checks cover byte-exact saving, loading that moves every stored date into the
 * season year, rounding to the file's precision, 16-bit truncation, and refusal of short or
 * unconvertible lines. They also cover the setters' range checks and the Describe block.
 * SampleItems holds a 57-value line: seven scalars, 15 susceptibilities, 10 dates (spray dates
 * first, then adhesion dates), 10 integers starting with the half-lives, and 15 field resistances,
 * followed by a colon. Each test either edits single items or cuts the line to fewer items.
 */
#include "CondTestUtil.h"
#include "OrEnvPa.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

using condtest::CondTest;
using condtest::ReadBytes;

namespace {

// Every refused load must raise exactly this message; the tests compare it whole.
const char* const EnvFormat = "このファイルは イネ栽培条件 の形式ではありません";
// First line of a hand-written file; the values go on the second line, and a file holding only
// this line is refused.
const std::string EnvHeader =
    "生育葉数,施肥水準,葉身の感染可能日数,垂直拡散係数,水平拡散係数農薬散布回数,"
    "感受性・抵抗性の選択,葉位別感受性(15),散布日付(5),初期付着日(5),半減期(5),"
    "最大防除価(5),感染日付(5),感染葉位(5),病斑数(5) 栽培条件ファイル";

// Concatenates n copies of s; n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The value line item by item, so that single items can be replaced or dropped.
std::vector<std::string> SampleItems() {
    // Leaf count, fertilizer level, infectable days, vertical and horizontal diffusion, spray
    // count and the resistance choice, at indexes 0 to 6.
    std::vector<std::string> items = {"12", "1.5", "10", "3.0", "2826.0", "2", "0"};
    // Indexes 7 to 21 are the susceptibilities, 22 to 31 the dates, 32 to 41 the integer items,
    // and 42 to 56 the field resistances.
    for (int i = 0; i < 15; ++i) items.push_back("0.5");
    for (int i = 0; i < 10; ++i) items.push_back("2004/06/10");
    for (int i = 0; i < 10; ++i) items.push_back("3");
    for (int i = 0; i < 15; ++i) items.push_back("0.25");
    // Index 57; JoinItems with count 57 leaves it out, and such a line still loads.
    items.push_back(":");
    return items;
}

// Each item is followed by a comma, so the line ends in one; count must not exceed items.size().
std::string JoinItems(const std::vector<std::string>& items, std::size_t count) {
    std::string line;
    for (std::size_t i = 0; i < count; ++i) line += items[i] + ",";
    return line;
}

// Values that fixture e1.OEP holds; entries not set here keep their defaults, so the fixture's
// unset dates are zero.
void FillSample(TEnvParams& e) {
    e.LeafCount = 12;
    e.FertilizerLevel = 1.5L;
    e.SetInfectableDays(10);
    e.SetVerticalDiffusion(3);
    e.SetHorizontalDiffusion(2826);
    e.SprayCount = 2;
    e.UseFieldResistance = 0;
    // Only four susceptibilities and two field resistances are set; Describe shows the other
    // entries as 0.000.
    const long double sus[] = {0.95L, 1, 0.5L, 0.125L};
    for (int i = 0; i < 4; ++i) e.SetSusceptibility(i, sus[i]);
    e.SetSprayDate(0, EncodeDate(2010, 6, 10));
    e.SetSprayDate(1, EncodeDate(2010, 7, 1));
    e.SetHalfLife(0, 7);
    e.SetHalfLife(1, 5);
    e.SetMaxControlValue(0, 80);
    e.SetMaxControlValue(1, 60);
    e.SetFieldResistance(0, 0.2L);
    e.SetFieldResistance(1, 0.333L);
}

class EnvParamsTest : public CondTest {};

TEST_F(EnvParamsTest, SavedFileMatchesTheLayoutByteForByte) {
    TEnvParams e(*Manage);
    FillSample(e);
    e.SaveToFile(Path("e1.OEP"));
    // Compares raw bytes, so encoding, line ends and number formats must all match the fixture.
    EXPECT_EQ(ReadBytes(Path("e1.OEP")), ReadBytes(condtest::Fixture("e1.OEP")));
}

TEST_F(EnvParamsTest, LoadsFixtureAndPlacesUnsetDatesInTheSeason) {
    TEnvParams e(*Manage);
    e.LoadFromFile(condtest::Fixture("e1.OEP"));
    EXPECT_EQ(e.Title, "e1");
    EXPECT_EQ(e.LeafCount, 12);
    EXPECT_EQ(e.FertilizerLevel, 1.5L);
    EXPECT_EQ(e.InfectableDays(), 10);
    EXPECT_EQ(e.VerticalDiffusion(), 3.0L);
    EXPECT_EQ(e.HorizontalDiffusion(), 2826.0L);
    EXPECT_EQ(e.SprayCount, 2);
    EXPECT_EQ(e.SusceptibilityAt(0), 0.95L);  // written " 0.950", the blank dropped again
    EXPECT_EQ(e.SusceptibilityAt(3), 0.125L);
    EXPECT_EQ(e.SprayDate(0), EncodeDate(2010, 6, 10));
    // Date 0 is 30 December 1899, and like any stored date it takes the season year, 2010 in these
    // expectations.
    EXPECT_EQ(e.SprayDate(2), EncodeDate(2010, 12, 30));  // 1899/12/30 moved into 2010
    EXPECT_EQ(e.AdhesionDate(4), EncodeDate(2010, 12, 30));
    EXPECT_EQ(e.HalfLife(1), 5);
    EXPECT_EQ(e.MaxControlValue(0), 80);
    EXPECT_EQ(e.FieldResistanceAt(1), 0.333L);
}

TEST_F(EnvParamsTest, RoundTripKeepsValuesAtTheirPrecision) {
    TEnvParams a(*Manage);
    FillSample(a);
    a.UseFieldResistance = 1;
    a.FertilizerLevel = 2.25L;  // one decimal in the file
    a.SetSusceptibility(14, 0.12345L);
    a.SetAdhesionDate(3, EncodeDate(2010, 8, 2));
    a.SetHalfLife(4, 12);
    a.SetMaxControlValue(4, -5);
    a.SaveToFile(Path("rt.OEP"));
    TEnvParams b(*Manage);
    b.LoadFromFile(Path("rt.OEP"));
    EXPECT_EQ(b.UseFieldResistance, 1);
    // 2.25 is written with one decimal and comes back as 2.3; 0.12345 is written with three
    // decimals and comes back as 0.123.
    EXPECT_EQ(b.FertilizerLevel, 2.3L);
    EXPECT_EQ(b.SusceptibilityAt(14), 0.123L);
    EXPECT_EQ(b.AdhesionDate(3), EncodeDate(2010, 8, 2));
    EXPECT_EQ(b.HalfLife(4), 12);
    EXPECT_EQ(b.MaxControlValue(4), -5);
    // Dates keep their month and day through the round trip.
    EXPECT_EQ(b.SprayDate(1), EncodeDate(2010, 7, 1));
}

TEST_F(EnvParamsTest, StoredYearIsReplacedBySeasonYear) {
    // The season year is 2011, so items reading 2004/06/10 load as 2011/06/10 in both date
    // columns.
    Manage->SetCurrentYear(2011);
    const std::vector<std::string> items = SampleItems();
    Write("y.OEP", {EnvHeader, JoinItems(items, items.size())});
    TEnvParams e(*Manage);
    e.LoadFromFile(Path("y.OEP"));
    EXPECT_EQ(e.SprayDate(0), EncodeDate(2011, 6, 10));
    EXPECT_EQ(e.AdhesionDate(4), EncodeDate(2011, 6, 10));
}

TEST_F(EnvParamsTest, SixteenBitFieldsKeepTheLowBits) {
    std::vector<std::string> items = SampleItems();
    items[2] = "70000";  // InfectableDays
    items[5] = "65537";  // SprayCount
    items[32] = "-1";    // HalfLives[0]
    Write("b.OEP", {EnvHeader, JoinItems(items, items.size())});
    TEnvParams e(*Manage);
    e.LoadFromFile(Path("b.OEP"));
    // Only the low 16 bits are kept: 70000 - 65536 = 4464, 65537 - 65536 = 1, and -1 becomes
    // 65535.
    EXPECT_EQ(e.InfectableDays(), 4464);
    EXPECT_EQ(e.SprayCount, 1);
    EXPECT_EQ(e.HalfLife(0), 65535);
}

TEST_F(EnvParamsTest, ShortValueLinesAreRefusedWithoutReadingPastTheItems) {
    const std::vector<std::string> items = SampleItems();
    // 56 items once passed the count check and then read past the end; 57 is the least
    // that carries every value.
    for (std::size_t count : {std::size_t{0}, std::size_t{7}, std::size_t{55}, std::size_t{56}}) {
        SCOPED_TRACE(count);
        // The line holds the first count items and no colon.
        Write("s.OEP", {EnvHeader, JoinItems(items, count)});
        TEnvParams e(*Manage);
        EXPECT_RAISES_MESSAGE(e.LoadFromFile(Path("s.OEP")), EnvFormat);
        // The title is taken from the file name even when the load is then refused.
        EXPECT_EQ(e.Title, "s");
    }
    Write("one.OEP", {EnvHeader});
    TEnvParams e(*Manage);
    EXPECT_RAISES_MESSAGE(e.LoadFromFile(Path("one.OEP")), EnvFormat);

    // The 57 values without the colon are the shortest line that loads.
    Write("ok.OEP", {EnvHeader, JoinItems(items, 57)});
    e.LoadFromFile(Path("ok.OEP"));
    EXPECT_EQ(e.FieldResistanceAt(14), 0.25L);
}

TEST_F(EnvParamsTest, ConversionFailuresNameTheTextAndTheFile) {
    struct Case {
        std::size_t item;
        std::string text;
    };
    // Item 1 is the fertilizer level, 0 the leaf count, 24 the third spray date and 30 the fourth
    // adhesion date; the dates fail because the year is replaced before the day is checked.
    for (const Case& c :
         {Case{1, "1.5x"}, Case{0, "twelve"}, Case{24, "2004/02/29"},  // no 29 February in 2010
          Case{30, "2004/06/31"}}) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> items = SampleItems();
        items[c.item] = c.text;
        Write("c.OEP", {EnvHeader, JoinItems(items, items.size())});
        TEnvParams e(*Manage);
        try {
            e.LoadFromFile(Path("c.OEP"));
            ADD_FAILURE() << "loaded";
        } catch (const EConvertError& ex) {
            const std::string msg = ex.what();
            // The message must quote the bad item and name the file.
            EXPECT_NE(msg.find(items[c.item]), std::string::npos) << msg;
            EXPECT_NE(msg.find(Path("c.OEP")), std::string::npos) << msg;
        }
    }
}

TEST_F(EnvParamsTest, LeafPositionFactorFollowsTheChoice) {
    TEnvParams e(*Manage);
    e.SetSusceptibility(0, 0.8L);
    e.SetFieldResistance(0, 0.3L);
    e.SetSusceptibility(14, 0.1L);
    e.SetFieldResistance(14, 0.9L);
    struct Case {
        std::int32_t use;
        int index;
        long double expected;
    };
    // Only 0 picks the susceptibilities; any other choice, including 2 and -1, picks the field
    // resistances; an index outside 0..14 gives 0 either way.
    for (const Case& c : {Case{0, 0, 0.8L}, Case{1, 0, 0.3L}, Case{2, 0, 0.3L}, Case{-1, 14, 0.9L},
                          Case{0, 14, 0.1L}, Case{1, 15, 0}, Case{0, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.use << "/" << c.index);
        e.UseFieldResistance = c.use;
        EXPECT_EQ(e.LeafPositionFactor(c.index), c.expected);
    }
}

TEST_F(EnvParamsTest, SetterChecksRefuseAndStoreNothing) {
    TEnvParams e(*Manage);
    e.SetInfectableDays(5);
    e.SetVerticalDiffusion(3);
    e.SetHorizontalDiffusion(2826);
    EXPECT_RAISES_MESSAGE(e.SetInfectableDays(0), "感染可能日数 は 0 以上の値を入力してください");
    EXPECT_RAISES_MESSAGE(e.SetVerticalDiffusion(0),
                          "垂直拡散係数 は 0 以上の値を入力してください");
    EXPECT_RAISES_MESSAGE(e.SetHorizontalDiffusion(-1),
                          "水平拡散係数 は 0 以上の値を入力してください");
    // A refused value leaves the earlier one in place.
    EXPECT_EQ(e.InfectableDays(), 5);
    EXPECT_EQ(e.VerticalDiffusion(), 3.0L);
    EXPECT_EQ(e.HorizontalDiffusion(), 2826.0L);

    // With no sprays, no half-life takes part, so 0 is stored without a check.
    e.SprayCount = 0;
    e.SetHalfLife(0, 0);
    EXPECT_EQ(e.HalfLife(0), 0);
    e.SetHalfLife(0, 9);
    e.SprayCount = 2;
    // With two sprays, the half-lives at indexes 0 and 1 are checked.
    EXPECT_RAISES_MESSAGE(e.SetHalfLife(0, 0), "半減期 は 0 以上の値を入力してください");
    EXPECT_EQ(e.HalfLife(0), 9);
    EXPECT_NO_THROW(e.SetHalfLife(5, 0));  // out of range: nothing, no check
    // Sprays beyond the count take no part: their empty entries are stored unchecked.
    e.SetHalfLife(2, 4);
    EXPECT_NO_THROW(e.SetHalfLife(2, 0));
    EXPECT_EQ(e.HalfLife(2), 0);
    EXPECT_RAISES_MESSAGE(e.SetHalfLife(1, 0), "半減期 は 0 以上の値を入力してください");
}

TEST_F(EnvParamsTest, OutOfRangeIndexesGiveZeroAndStoreNothing) {
    TEnvParams e(*Manage);
    // Indexes outside 0..4 (dates, half-lives, control values) and outside 0..14 (per-leaf arrays)
    // are ignored by setters and read as zero by getters.
    e.SetSprayDate(5, 40000);
    e.SetMaxControlValue(-1, 3);
    e.SetSusceptibility(15, 1);
    EXPECT_EQ(e.SprayDate(5), 0);
    EXPECT_EQ(e.SprayDate(-1), 0);
    EXPECT_EQ(e.HalfLife(5), 0);
    EXPECT_EQ(e.MaxControlValue(-1), 0);
    EXPECT_EQ(e.SusceptibilityAt(15), 0);
    EXPECT_EQ(e.FieldResistanceAt(-1), 0);
    // Index -1 stored nothing, so every control value is still zero.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e.MaxControlValue(i), 0);
}

TEST_F(EnvParamsTest, DescribeMarksTheArrayInUse) {
    TEnvParams e(*Manage);
    FillSample(e);
    e.Title = "e1";
    // Heading: 26 blanks, then leaf numbers right-aligned in six columns, with five spaces before
    // 1..9 and four before 10..15.
    std::string heading(26, ' ');
    for (int n = 1; n <= 9; ++n) heading += "     " + std::to_string(n);
    for (int n = 10; n <= 15; ++n) heading += "    " + std::to_string(n);
    // Three decimals, each value preceded by a blank; unset entries show 0.000.
    const std::string sus = " 0.950 1.000 0.500 0.125" + Repeat(" 0.000", 11);
    const std::string res = " 0.200 0.333" + Repeat(" 0.000", 13);
    for (int use : {0, 1}) {
        SCOPED_TRACE(use);
        e.UseFieldResistance = use;
        std::vector<std::string> lines;
        e.Describe(lines);
        const std::vector<std::string> expected = {
            "",
            "◆  実行条件  ◆",
            "",
            "        1.タイトル 【e1】",
            "        2.生育葉数 12 葉        3.施肥水準 1.50        4.感染可能日数 10",
            "        5.垂直拡散係数 3.00        6.水平拡散係数 2826.00",
            heading,
            std::string("        7.葉位別感受性 ") + (use == 0 ? "=>" : "  ") + " " + sus,
            std::string("        8.圃場抵抗性   ") + (use == 0 ? "  " : "=>") + " " + res,
            "",
            "",
        };
        EXPECT_EQ(lines, expected);
    }
}

}  // namespace
