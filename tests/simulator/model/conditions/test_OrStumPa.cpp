/*
 * Tests the stump condition set (TStumpParams) against the fixture s1.OSP and against edited
 * copies of it. Each test starts from a program folder holding a two-row dynamics table, edits
 * fixture lines item by item through FixtureLines, Row and QuoteItem, and writes the result as a
 * new file to load. The tests cover byte-exact saving, loading of shorter older rows with default
 * values, and refusal of malformed files. They also cover conversion errors, line and race
 * editing, and the lazily loaded inherit set that RaceValue and LineValue read from InheritDir.
 */
#include "CondTestUtil.h"
#include "OrStumPa.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

using condtest::CondTest;
using condtest::ReadBytes;

namespace {

// The message that every case in MalformedFilesAreRefusedWithTheFormatMessage must raise.
const char* const StumpFormat = "このファイルは 株情報 の形式ではありません";

class StumpParamsTest : public CondTest {
protected:
    void PrepareProgramDir(const std::string& dir) override {
        // Dynamics kind 0 maps to "east" and kind 1 to "west". Kind 2 has no row, so Describe
        // prints an empty name for line C.
        condtest::WriteBytes(dir + "菌動態.txt", condtest::Cp932Lines({"east,80", "west,101"}));
    }

    // The lines of fixture s1.OSP (UTF-8), to be changed and written as a new file.
    static std::vector<std::string> FixtureLines() {
        return ReadTextLines(condtest::Fixture("s1.OSP"));
    }

    // A race row: name, date, leaf, then `values` value items "1" (each with its comma),
    // optionally followed by the closing marker.
    static std::string Row(int values, bool marker, const std::string& date = "2010/07/15") {
        // Three leading items plus `values`: Row(224, false) gives the 227 items of a row without
        // its last group. Row(256, true) gives a complete row of 3 + 8 * 32 = 259 items plus the
        // marker.
        std::string row = "\"R\"," + date + ",6,";
        for (int i = 0; i < values; ++i) row += "1,";
        if (marker) row += "\":\"";
        return row;
    }
};

// The values of fixture s1.OSP.
void FillSample(TStumpParams& s) {
    // These values must stay equal to what the fixture holds, or the byte comparison in
    // SavedFileMatchesTheLayoutByteForByte fails.
    s.InheritTitle = "遺伝1";
    const char* names[] = {"A", "B", "C"};
    const long double ratios[] = {50, 30.5L, 19.5L};
    for (int k = 0; k < 3; ++k) {
        s.SetLineName(k, names[k]);
        s.SetAreaRatio(k, ratios[k]);
        s.SetDynamicsKind(k, static_cast<std::uint8_t>(k));
    }
    s.AddRace();
    s.SetRaceName(0, "R1");
    s.SetInfectionDate(0, EncodeDate(2010, 7, 15));
    s.SetLesionCount(0, 0, 10);
    s.SetLesionCount(2, 0, 2.5L);
    s.SetMutation(1, 0, 3);
    s.SetMutation(2, 0, 255);
    s.SetInducedArea(0, 0, 0.1L);
    s.SetInducedArea(1, 0, 0.25L);
    s.SetInducedLesionLength(0, 0, 1.5L);
    s.SetInducedDays(0, 0, 4);
    s.SetInducedDays(2, 0, 7);
    s.SetStabilizing(0, 0, 0.9L);
    s.SetStabilizing(1, 0, 1);
    s.SetStabilizing(2, 0, 1.0L / 3);
    s.AddRace();
    // The quote in the name checks that quoting is escaped on save and undone on load.
    s.SetRaceName(1, "R\"2");
    s.SetInfectionDate(1, EncodeDate(2010, 8, 1));
    s.SetInfectionLeaf(1, 8);
}

TEST_F(StumpParamsTest, SavedFileMatchesTheLayoutByteForByte) {
    TStumpParams s(*Manage);
    FillSample(s);
    s.SaveToFile(Path("s1.OSP"));
    EXPECT_EQ(ReadBytes(Path("s1.OSP")), ReadBytes(condtest::Fixture("s1.OSP")));
}

TEST_F(StumpParamsTest, LoadsFixture) {
    TStumpParams s(*Manage);
    s.LoadFromFile(condtest::Fixture("s1.OSP"));
    EXPECT_EQ(s.Title, "s1");
    EXPECT_EQ(s.InheritTitle, "遺伝1");
    EXPECT_EQ(s.LineCount(), 3);
    EXPECT_EQ(s.LineName(2), "C");
    EXPECT_EQ(s.AreaRatio(1), 30.5L);
    EXPECT_EQ(s.DynamicsKind(2), 2);
    ASSERT_EQ(s.RaceCount(), 2);
    EXPECT_EQ(s.RaceName(1), "R\"2");
    EXPECT_EQ(s.InfectionDate(0), EncodeDate(2010, 7, 15));
    EXPECT_EQ(s.InfectionLeaf(0), 6);
    EXPECT_EQ(s.InfectionLeaf(1), 8);
    EXPECT_EQ(s.LesionCount(2, 0), 2.5L);
    EXPECT_EQ(s.DistributionSelf(31, 0), 1.3L);
    EXPECT_EQ(s.DistributionOther(31, 1), 0.7L);
    EXPECT_EQ(s.Mutation(2, 0), 255);
    EXPECT_EQ(s.InducedArea(1, 0), 0.25L);
    EXPECT_EQ(s.InducedLesionLength(0, 0), 1.5L);
    EXPECT_EQ(s.InducedDays(2, 0), 7);
    // A third is written with 15 significant digits, so the loaded value equals the parsed text
    // and not 1.0L / 3.
    EXPECT_EQ(s.Stabilizing(2, 0), std::stold("0.333333333333333"));
}

TEST_F(StumpParamsTest, RoundTripKeepsEveryValue) {
    TStumpParams a(*Manage);
    FillSample(a);
    // A comma and quotes in a name, a very large ratio and a tiny negative count push quoting and
    // number text to their limits.
    a.SetLineName(31, "last, \"one\"");
    a.SetAreaRatio(31, 1e20L);
    a.SetDistributionOther(31, 1, 1e-6L);
    a.SetLesionCount(5, 1, -2.25e-7L);
    a.SaveToFile(Path("rt.OSP"));
    TStumpParams b(*Manage);
    b.LoadFromFile(Path("rt.OSP"));
    ASSERT_EQ(b.RaceCount(), 2);
    for (int k = 0; k < StumpMaxLines; ++k) {
        EXPECT_EQ(b.LineName(k), a.LineName(k));
        EXPECT_EQ(b.DynamicsKind(k), a.DynamicsKind(k));
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(b.Mutation(k, r), a.Mutation(k, r));
            EXPECT_EQ(b.InducedDays(k, r), a.InducedDays(k, r));
            EXPECT_EQ(b.DistributionSelf(k, r), a.DistributionSelf(k, r));
        }
    }
    EXPECT_EQ(b.AreaRatio(31), 1e20L);
    // The value passes through decimal text, so it is compared with that text parsed back rather
    // than with 1e-6L.
    EXPECT_EQ(b.DistributionOther(31, 1), std::stold("1E-6"));
    EXPECT_EQ(b.LesionCount(5, 1), std::stold("-2.25E-7"));
}

TEST_F(StumpParamsTest, OlderLayoutsLoadWithZeroForMissingGroups) {
    std::vector<std::string> lines = FixtureLines();
    // Line 1 ending right after the ratios: every dynamics kind 0.
    const std::vector<std::string> defs = SplitCommaText(lines[1]);
    std::string shortDefs;
    for (std::size_t i = 0; i < 65; ++i) shortDefs += QuoteItem(defs[i]) + ",";
    lines[1] = shortDefs + ":\"";
    // Race rows without the DistributionOther group: 227 items, with and without marker.
    lines.resize(3);
    lines.push_back(Row(224, false));
    lines.push_back(Row(224, true));
    lines.push_back(Row(256, false));  // the complete row without its marker
    WriteTextLines(Path("old.OSP"), lines);
    TStumpParams s(*Manage);
    s.LoadFromFile(Path("old.OSP"));
    EXPECT_EQ(s.LineName(2), "C");
    EXPECT_EQ(s.AreaRatio(0), 50.0L);
    for (int k = 0; k < StumpMaxLines; ++k) EXPECT_EQ(s.DynamicsKind(k), 0) << k;
    ASSERT_EQ(s.RaceCount(), 3);
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < StumpMaxLines; ++k) {
            EXPECT_EQ(s.DistributionOther(k, r), 0.0L) << r << "/" << k;
            EXPECT_EQ(s.Stabilizing(k, r), 1.0L);
        }
    }
    // The complete row without its marker still loads its DistributionOther group, which holds the
    // Row value of "1".
    EXPECT_EQ(s.DistributionOther(31, 2), 1.0L);
}

TEST_F(StumpParamsTest, ByteFieldsKeepTheLowBitsAndBadInducedDaysGiveZero) {
    std::vector<std::string> lines = FixtureLines();
    std::vector<std::string> defs = SplitCommaText(lines[1]);
    // Byte fields keep only the low bits: 300 is stored as 300 & 255 = 44.
    defs[65] = "300";
    std::string l1;
    for (std::size_t i = 0; i + 1 < defs.size(); ++i) l1 += QuoteItem(defs[i]) + ",";
    lines[1] = l1 + ":\"";
    std::vector<std::string> items = SplitCommaText(lines[3]);
    // Race items sit at fixed positions: 3 + 32 * 2 = 67 is Mutation[0], and 67 + 32 * 3 = 163 is
    // InducedDays[0]. A leaf of 262 becomes 262 & 255 = 6, and a mutation of 257 becomes 1.
    items[2] = "262";    // InfectionLeaf
    items[67] = "257";   // Mutation[0]
    items[163] = "x";    // InducedDays[0]
    items[164] = "4.5";  // InducedDays[1]
    std::string row;
    for (const std::string& it : items) row += QuoteItem(it) + ",";
    lines[3] = row;
    lines.resize(4);
    WriteTextLines(Path("b.OSP"), lines);
    TStumpParams s(*Manage);
    s.LoadFromFile(Path("b.OSP"));
    EXPECT_EQ(s.DynamicsKind(0), 44);
    EXPECT_EQ(s.InfectionLeaf(0), 6);
    EXPECT_EQ(s.Mutation(0, 0), 1);
    EXPECT_EQ(s.InducedDays(0, 0), 0);
    EXPECT_EQ(s.InducedDays(1, 0), 0);
    EXPECT_EQ(s.InducedDays(2, 0), 7);
}

TEST_F(StumpParamsTest, MalformedFilesAreRefusedWithTheFormatMessage) {
    const std::vector<std::string> fixture = FixtureLines();
    std::vector<std::vector<std::string>> cases;
    // The cases are an empty file, a file with no race header, a header of 131 items, definitions
    // cut inside the ratios, a row of 226 items, and an empty row.
    cases.push_back({});
    cases.push_back({fixture[0], fixture[1]});
    {  // race header with 131 items
        std::vector<std::string> l = fixture;
        const std::vector<std::string> h = SplitCommaText(l[2]);
        l[2].clear();
        for (std::size_t i = 0; i < 131; ++i) l[2] += h[i] + ",";
        cases.push_back(l);
    }
    {  // line definitions cut inside the ratios
        std::vector<std::string> l = fixture;
        l[1] = "\"t\",\"A\",1,2,3";
        cases.push_back(l);
    }
    {  // a race row one item short of the seven groups (226 items)
        std::vector<std::string> l = fixture;
        l.push_back(Row(223, false));
        cases.push_back(l);
    }
    {  // an empty race row
        std::vector<std::string> l = fixture;
        l.push_back("");
        cases.push_back(l);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        WriteTextLines(Path("m.OSP"), cases[i]);
        TStumpParams s(*Manage);
        // A race is added first so that the failed load has state to replace. The title still
        // comes from the file name "m", even when loading fails.
        s.AddRace();
        EXPECT_RAISES_MESSAGE(s.LoadFromFile(Path("m.OSP")), StumpFormat);
        EXPECT_EQ(s.Title, "m");
    }
}

TEST_F(StumpParamsTest, InfectionDateMovesIntoTheSeasonYear) {
    std::vector<std::string> lines = FixtureLines();
    lines.resize(3);
    // The year written in the row is replaced by the season year, 2010, and the month and day are
    // kept.
    lines.push_back(Row(256, true, "2003/07/15"));
    WriteTextLines(Path("d.OSP"), lines);
    TStumpParams s(*Manage);
    s.LoadFromFile(Path("d.OSP"));
    EXPECT_EQ(s.InfectionDate(0), EncodeDate(2010, 7, 15));
}

TEST_F(StumpParamsTest, ConversionFailuresKeepEarlierRacesAndNameTextAndFile) {
    struct Case {
        std::string row;
        std::string text;
    };
    std::string badMutation = Row(256, true);
    // The offset skips the three leading items and 64 "1," pairs (LesionCount and
    // DistributionSelf), which lands on the first character of Mutation[0].
    badMutation.replace(badMutation.find(",6,") + 3 + 64 * 2, 1, "m");  // Mutation[0]
    const std::vector<Case> cases = {
        {Row(256, true, "2004/02/29"), "2004/02/29"},
        {Row(256, true, "2010/7/x"), "2010/7/x"},
        {badMutation, "'m'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines = FixtureLines();
        lines.push_back(c.row);
        WriteTextLines(Path("c.OSP"), lines);
        TStumpParams s(*Manage);
        try {
            s.LoadFromFile(Path("c.OSP"));
            ADD_FAILURE() << "loaded";
        } catch (const EConvertError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(c.text), std::string::npos) << msg;
            EXPECT_NE(msg.find(Path("c.OSP")), std::string::npos) << msg;
        }
        // The test expects a count of 3 and an unchanged second fixture race after the failed
        // third row.
        EXPECT_EQ(s.RaceCount(), 3);
        EXPECT_EQ(s.RaceName(1), "R\"2");
    }
}

TEST_F(StumpParamsTest, LineCountStopsAtTheFirstEmptyName) {
    TStumpParams s(*Manage);
    EXPECT_EQ(s.LineCount(), 0);
    s.SetLineName(0, "A");
    s.SetLineName(2, "C");
    EXPECT_EQ(s.LineCount(), 1);
    s.SetLineName(1, "B");
    EXPECT_EQ(s.LineCount(), 3);
}

TEST_F(StumpParamsTest, DeleteLineMovesTheLaterLinesWithTheirRaceValues) {
    TStumpParams s(*Manage);
    FillSample(s);
    // Deleting a line moves each later line up one place, together with its values in every race.
    // The last slot (31) is left empty, and indices outside 0..31 return false.
    EXPECT_TRUE(s.DeleteLine(0));
    EXPECT_EQ(s.LineCount(), 2);
    EXPECT_EQ(s.LineName(0), "B");
    EXPECT_EQ(s.LineName(1), "C");
    EXPECT_EQ(s.AreaRatio(1), 19.5L);
    EXPECT_EQ(s.DynamicsKind(0), 1);
    EXPECT_EQ(s.LesionCount(1, 0), 2.5L);
    EXPECT_EQ(s.Mutation(0, 0), 3);
    EXPECT_EQ(s.Mutation(1, 0), 255);
    EXPECT_EQ(s.InducedArea(0, 0), 0.25L);
    EXPECT_EQ(s.InducedDays(1, 0), 7);
    EXPECT_EQ(s.Stabilizing(1, 0), 1.0L / 3);
    EXPECT_EQ(s.LineName(31), "");
    EXPECT_FALSE(s.DeleteLine(-1));
    EXPECT_FALSE(s.DeleteLine(32));
    EXPECT_TRUE(s.DeleteLine(31));
}

TEST_F(StumpParamsTest, RaceListDefaultsAndBounds) {
    TStumpParams s(*Manage);
    s.AddRace();
    EXPECT_EQ(s.InfectionLeaf(0), 6);
    for (int k = 0; k < StumpMaxLines; ++k) {
        EXPECT_EQ(s.DistributionSelf(k, 0), 1.3L);
        EXPECT_EQ(s.DistributionOther(k, 0), 0.7L);
        EXPECT_EQ(s.LesionCount(k, 0), 0);
    }
    // GetRace out of range returns a record with leaf 0, an empty name and the distribution
    // defaults. It does not return the leaf default of 6 that AddRace sets.
    TRaceRec rec = s.GetRace(5);
    EXPECT_EQ(rec.InfectionLeaf, 0);
    EXPECT_EQ(rec.DistributionSelf[0], 1.3L);
    EXPECT_TRUE(rec.RaceName.empty());

    s.AddRace();
    s.SetRaceName(1, "second");
    EXPECT_FALSE(s.DeleteRace(2));
    EXPECT_TRUE(s.DeleteRace(0));
    EXPECT_EQ(s.RaceCount(), 1);
    EXPECT_EQ(s.GetRace(0).RaceName, "second");
    s.ClearRaces();
    EXPECT_EQ(s.RaceCount(), 0);

    // Out of range: getters 0, setters nothing.
    s.SetLesionCount(0, 0, 5);
    s.SetLineName(32, "x");
    EXPECT_EQ(s.LesionCount(0, 0), 0);
    EXPECT_EQ(s.LineName(32), "");
    EXPECT_EQ(s.AreaRatio(-1), 0);
    EXPECT_EQ(s.RaceName(0), "");
    EXPECT_EQ(s.InfectionDate(-1), 0);
}

TEST_F(StumpParamsTest, DateAndLeafSettersRefuseZeroBeforeTheIndexCheck) {
    TStumpParams s(*Manage);
    // A zero value raises its message before the index is checked, so this happens even for index
    // 7 with no races. A nonzero leaf at index 3 is silently ignored.
    EXPECT_RAISES_MESSAGE(s.SetInfectionDate(7, 0), "日付が入力されていません");
    EXPECT_RAISES_MESSAGE(s.SetInfectionLeaf(7, 0), "感染葉が入力されていません");
    s.AddRace();
    s.SetInfectionDate(0, EncodeDate(2010, 7, 1));
    EXPECT_RAISES_MESSAGE(s.SetInfectionDate(0, 0), "日付が入力されていません");
    EXPECT_EQ(s.InfectionDate(0), EncodeDate(2010, 7, 1));
    EXPECT_NO_THROW(s.SetInfectionLeaf(3, 4));
}

TEST_F(StumpParamsTest, EnsureInheritLoadsTheReferencedSetOnce) {
    Manage->InheritDir = Dir;
    Write("遺伝1.OIH",
          {"3,\"遺伝系統数\"", "A,1", "B,2", "C,4", "2,\"菌レース数\"", "R1,1,0,1", "r\"2,0,0,0"});
    TStumpParams s(*Manage);
    s.LoadFromFile(condtest::Fixture("s1.OSP"));
    EXPECT_EQ(s.Inherit(), nullptr);
    // The inherit set is loaded on the first mask query. Row "R1,1,0,1" sets lines A (1) and C
    // (4), so RaceValue(0) is 5.
    EXPECT_EQ(s.RaceValue(0), 1 | 4);
    EXPECT_EQ(s.LineValue(1), 2);
    EXPECT_EQ(s.RaceValue(1), 0);
    EXPECT_EQ(s.LineValue(5), 0);  // an empty name is not a line of the set
    ASSERT_NE(s.Inherit(), nullptr);
    EXPECT_EQ(s.Inherit()->Title, "遺伝1");
    // Loaded once: a later change of the file is not seen.
    Write("遺伝1.OIH", {"1,\"遺伝系統数\"", "A,8", "0,\"菌レース数\""});
    EXPECT_EQ(s.LineValue(0), 1);
    EXPECT_EQ(s.RaceValue(2), 0);
    EXPECT_EQ(s.LineValue(32), 0);
}

TEST_F(StumpParamsTest, AnotherReferencedSetIsNotAnsweredFromTheEarlierOne) {
    Manage->InheritDir = Dir;
    Write("遺伝1.OIH", {"1,\"遺伝系統数\"", "A,1", "0,\"菌レース数\""});
    Write("other.OIH", {"2,\"遺伝系統数\"", "Z,1", "A,2", "0,\"菌レース数\""});
    TStumpParams s(*Manage);
    s.LoadFromFile(condtest::Fixture("s1.OSP"));
    EXPECT_EQ(s.LineValue(0), 1);
    s.InheritTitle = "other";
    // A changed InheritTitle makes the next query load "other", where A has the value 2.
    EXPECT_EQ(s.LineValue(0), 2);
    // Loading a set file again drops the lines/races set of the earlier content.
    s.LoadFromFile(condtest::Fixture("s1.OSP"));
    EXPECT_EQ(s.Inherit(), nullptr);
    EXPECT_EQ(s.LineValue(0), 1);
}

TEST_F(StumpParamsTest, WithoutReferenceMasksAreZeroAndFailedLoadsAreRetried) {
    Manage->InheritDir = Dir;
    TStumpParams none(*Manage);
    none.AddRace();
    none.SetLineName(0, "A");
    EXPECT_EQ(none.RaceValue(0), 0);
    EXPECT_EQ(none.LineValue(0), 0);
    EXPECT_EQ(none.Inherit(), nullptr);

    TStumpParams s(*Manage);
    s.InheritTitle = "later";
    s.SetLineName(0, "A");
    // A missing inherit file throws EFileError and caches nothing, so the next query tries to load
    // it again.
    EXPECT_THROW(s.LineValue(0), EFileError);
    EXPECT_EQ(s.Inherit(), nullptr);
    Write("later.OIH", {"1,\"遺伝系統数\"", "a,1", "0,\"菌レース数\""});
    EXPECT_EQ(s.LineValue(0), 1);

    TStumpParams bad(*Manage);
    bad.InheritTitle = "../x";
    // A title that leads out of the inherit folder is refused with EWynError.
    EXPECT_THROW(bad.EnsureInherit(), EWynError);
}

TEST_F(StumpParamsTest, DescribeListsEveryRaceWithItsLines) {
    TStumpParams s(*Manage);
    FillSample(s);
    s.Title = "s1";
    // Only race R1 remains, so Describe prints a single race block with one row per named line.
    s.DeleteRace(1);
    std::vector<std::string> lines;
    s.Describe(lines);
    const std::string indent(12, ' ');
    const std::vector<std::string> expected = {
        "",
        "◆  株条件  ◆",
        "",
        "        1.タイトル 【s1】",
        "        2.遺伝系統タイトル 遺伝1",
        "",
        "        3.遺伝系統とレース",
        "",
        "            菌レース [R1]   感染日: 2010/07/15 感染葉: 6",
        "            遺伝系統名  葉面積比率    病斑数 分配率(自) 分配率(他) 突然変異 誘導面積 "
        "誘導長径 誘導日数 安定化淘汰 菌動態",
        indent + "         A" + "       " + " 50.0" + "  " + "  10.000" + " " + "  1.30000" + "  " +
            "  0.70000" + "  " + "       0" + " " + " 0.10000" + " " + " 1.50000" + " " +
            "       4" + " " + " 0.90000" + " " + "    east",
        indent + "         B" + "       " + " 30.5" + "  " + "   0.000" + " " + "  1.30000" + "  " +
            "  0.70000" + "  " + "       3" + " " + " 0.25000" + " " + " 0.00000" + " " +
            "       0" + " " + " 1.00000" + " " + "    west",
        indent + "         C" + "       " + " 19.5" + "  " + "   2.500" + " " + "  1.30000" + "  " +
            "  0.70000" + "  " + "     255" + " " + " 0.00000" + " " + " 0.00000" + " " +
            "       7" + " " + " 0.33333" + " " + "        ",
        "",
        "",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
