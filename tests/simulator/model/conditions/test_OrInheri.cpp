/*
 * Tests TInherit, which holds named lines with bit values and race rows stored as comma text: a
 * race name first, then one cell per line in line order. The file layout is checked byte for byte
 * against a fixture, and loading is checked to replace the whole content or refuse a short file.
 * Race masks are built from cell positions: any cell text other than exactly "0" sets the bit of
 * its position, up to 32 positions. Lookups by line or race name fold case and full-width letters,
 * and unknown names give 0 rather than raising.
 */
#include <climits>

#include "CondTestUtil.h"
#include "OrInheri.h"
#include "WynError.h"
#include "WynText.h"

using condtest::CondTest;
using condtest::ReadBytes;

namespace {

// Every malformed or truncated inheritance file is refused with this message.
const char* const InheritFormat = "このファイルは遺伝系統のファイルではありません";

class InheritTest : public CondTest {};

TInherit SampleInherit() {
    TInherit s;
    s.Lines = {{"ササ1", 1}, {"ササ2", 2}, {"a b", 4}};
    s.RaceRows = {"レース001,1,0,0.5", "R2,0,1,1"};
    s.RebuildRaceNames();
    return s;
}

TEST_F(InheritTest, SavedFileMatchesTheLayoutByteForByte) {
    TInherit s = SampleInherit();
    // Saving also sets Title to the file name without its extension, and FileName to the full
    // path.
    s.SaveToFile(Path("i1.OIH"));
    EXPECT_EQ(ReadBytes(Path("i1.OIH")), ReadBytes(condtest::Fixture("i1.OIH")));
    EXPECT_EQ(s.Title, "i1");
    EXPECT_EQ(s.FileName, Path("i1.OIH"));
}

TEST_F(InheritTest, LoadsFixture) {
    TInherit s;
    s.LoadFromFile(condtest::Fixture("i1.OIH"));
    ASSERT_EQ(s.Lines.size(), 3u);
    EXPECT_EQ(s.Lines[2].Name, "a b");
    EXPECT_EQ(s.Lines[2].Value, 4);
    EXPECT_EQ(s.RaceNames, (std::vector<std::string>{"レース001", "R2"}));
    EXPECT_EQ(s.RaceRows, (std::vector<std::string>{"レース001,1,0,0.5", "R2,0,1,1"}));
    EXPECT_EQ(s.Title, "i1");
}

TEST_F(InheritTest, MasksValuesAndCells) {
    TInherit s = SampleInherit();
    // Row "レース001,1,0,0.5": cell 0 "1" sets bit 1, cell 1 "0" sets nothing, and cell 2 "0.5" sets
    // bit 4, giving 5.
    EXPECT_EQ(s.RaceValue("レース001"), 1 | 4);
    EXPECT_EQ(s.RaceValue("R2"), 2 | 4);
    EXPECT_EQ(s.LineValue("ササ2"), 2);
    EXPECT_EQ(s.CellValue("a b", "レース001"), 0.5L);
    EXPECT_EQ(s.CellValue("ササ2", "レース001"), 0.0L);
    // Names that are not in the set never raise.
    EXPECT_EQ(s.RaceValue("none"), 0);
    EXPECT_EQ(s.LineValue("none"), 0);
    EXPECT_EQ(s.CellValue("none", "R2"), 0);
    EXPECT_EQ(s.CellValue("ササ1", "none"), 0);
}

TEST_F(InheritTest, LookupsIgnoreCase) {
    TInherit s;
    s.Lines = {{"Line-A", 1}, {"ＡＢ", 2}};
    s.RaceRows = {"Race1,0,1"};
    s.RebuildRaceNames();
    EXPECT_EQ(s.LineValue("line-a"), 1);
    EXPECT_EQ(s.LineValue("ａｂ"), 2);  // full-width letters too
    EXPECT_EQ(s.RaceValue("RACE1"), 2);
    EXPECT_EQ(s.CellValue("LINE-A", "race1"), 0.0L);
    EXPECT_EQ(s.CellValue("ａＢ", "race1"), 1.0L);
    EXPECT_EQ(s.LineValue("Line-B"), 0);
}

TEST_F(InheritTest, RaceMaskRules) {
    TInherit s;
    std::string all32 = "R32";
    // The row is R32, then 31 "0" cells, then one "1", so only position 31 sets a bit.
    for (int k = 0; k < 31; ++k) all32 += ",0";
    all32 += ",1";
    std::string over = "ROVER";
    for (int k = 0; k < 40; ++k) over += ",1";  // cells after the 32nd give no bit
    // These rows are built with no Lines at all, which shows that the mask comes from cell
    // positions and not from the lines' Value fields.
    s.RaceRows = {"RZERO,0.0,0,0.5", "RSHORT,1", all32, over, "REMPTY"};
    s.RebuildRaceNames();
    EXPECT_EQ(s.RaceValue("RZERO"), 1 | 4);  // only the exact text 0 resists
    // "x" is not a line of this set, so the cell lookup gives 0.
    EXPECT_EQ(s.CellValue("x", "RZERO"), 0);
    EXPECT_EQ(s.RaceValue("RSHORT"), 1);       // missing cells give no bit
    EXPECT_EQ(s.RaceValue("R32"), INT32_MIN);  // the 32nd line is the sign bit
    EXPECT_EQ(s.RaceValue("ROVER"), -1);
    EXPECT_EQ(s.RaceValue("REMPTY"), 0);
    TInherit none;
    EXPECT_EQ(none.RaceValue("RZERO"), 0);
}

TEST_F(InheritTest, MissingCellGivesZeroAndTextCellRaises) {
    TInherit s;
    s.Lines = {{"L1", 1}, {"L2", 2}, {"L3", 4}};
    // L1 reads "0.25", L2 reads the text "x" and raises, and L3 has no cell at all and gives 0.
    s.RaceRows = {"R,0.25,x"};
    s.RebuildRaceNames();
    EXPECT_EQ(s.CellValue("L1", "R"), 0.25L);
    EXPECT_THROW(s.CellValue("L2", "R"), EConvertError);
    EXPECT_EQ(s.CellValue("L3", "R"), 0);
}

TEST_F(InheritTest, RoundTripKeepsNamesWithQuotesCommasAndBlanks) {
    TInherit a;
    a.Lines = {{"x\"y", 1}, {"p,q", 2}, {"r s", INT32_MIN}};
    a.RaceRows = {JoinCommaText({"ra\"ce", "0.0", "1", "0"}),
                  JoinCommaText({"b,c", "0", "0.5", "1"})};
    // These race names are stale on purpose; saving rebuilds them from RaceRows, as the check
    // below shows.
    a.RaceNames = {"stale"};
    a.SaveToFile(Path("q.OIH"));
    EXPECT_EQ(a.RaceNames, (std::vector<std::string>{"ra\"ce", "b,c"}));  // rebuilt on save
    TInherit b;
    b.LoadFromFile(Path("q.OIH"));
    ASSERT_EQ(b.Lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b.Lines[i].Name, a.Lines[i].Name);
        EXPECT_EQ(b.Lines[i].Value, a.Lines[i].Value);
    }
    EXPECT_EQ(b.RaceRows, a.RaceRows);
    EXPECT_EQ(b.RaceNames, a.RaceNames);
    // Row "ra\"ce,0.0,1,0": "0.0" and "1" set bits 1 and 2, giving 3.
    EXPECT_EQ(b.RaceValue("RA\"CE"), 1 | 2);
    EXPECT_EQ(b.CellValue("P,Q", "b,c"), 0.5L);
}

TEST_F(InheritTest, LoadingReplacesTheWholeContent) {
    TInherit s = SampleInherit();
    // The layout is a line count, one "name,value" row per line, a race count, then one row per
    // race; this file has one line and zero races.
    Write("small.OIH", {"1,\"遺伝系統数\"", "only,1", "0,\"菌レース数\""});
    s.LoadFromFile(Path("small.OIH"));
    ASSERT_EQ(s.Lines.size(), 1u);
    EXPECT_TRUE(s.RaceNames.empty());
    EXPECT_TRUE(s.RaceRows.empty());
    EXPECT_EQ(s.RaceValue("R2"), 0);
}

TEST_F(InheritTest, TruncatedFilesAreRefused) {
    // Each entry is the file's lines, written as CP932 with CRLF endings.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"2,\"遺伝系統数\"", "A,1"},                             // fewer than N+2 lines
        {"2,\"遺伝系統数\"", "A,1", "B,2"},                      // race count line missing
        {"1,\"遺伝系統数\"", "A,1", "2,\"菌レース数\"", "R,1"},  // one race row missing
        {"1,\"遺伝系統数\"", "A", "0,\"菌レース数\""},           // a line row without value
        {"-1,\"遺伝系統数\"", "0,\"菌レース数\""},
        {"1,\"遺伝系統数\"", "A,1", "1,\"菌レース数\"", ""},  // an empty race row
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::string bytes;
        for (const std::string& l : cases[i]) bytes += Utf8ToCp932(l) + "\r\n";
        condtest::WriteBytes(Path("t.OIH"), bytes);
        TInherit s = SampleInherit();
        EXPECT_RAISES_MESSAGE(s.LoadFromFile(Path("t.OIH")), InheritFormat);
        // The title is taken from the file name even when the content is refused.
        EXPECT_EQ(s.Title, "t");
    }
}

TEST_F(InheritTest, NonIntegerCountOrValueNamesTextAndFile) {
    // A count and a line value that are not integers raise EConvertError rather than the format
    // message.
    for (const auto& lines : {std::vector<std::string>{"two,\"遺伝系統数\"", "A,1", "0,\"x\""},
                              std::vector<std::string>{"1,\"遺伝系統数\"", "A,1.5", "0,\"x\""}}) {
        std::string bytes;
        for (const std::string& l : lines) bytes += Utf8ToCp932(l) + "\r\n";
        condtest::WriteBytes(Path("n.OIH"), bytes);
        TInherit s;
        try {
            s.LoadFromFile(Path("n.OIH"));
            ADD_FAILURE() << "loaded";
        } catch (const EConvertError& e) {
            const std::string msg = e.what();
            // The message quotes the offending text and names the file.
            EXPECT_TRUE(msg.find("'two'") != std::string::npos ||
                        msg.find("'1.5'") != std::string::npos)
                << msg;
            EXPECT_NE(msg.find(Path("n.OIH")), std::string::npos) << msg;
        }
    }
}

TEST(JoinCommaTextTest, QuotesOnlyWhereNeeded) {
    // Only items holding a blank, a quote or a comma are quoted, and inner quotes are doubled; an
    // empty middle item stays bare.
    EXPECT_EQ(JoinCommaText({"a", "", "b c", "d\"e", "f,g", "ｈ"}),
              "a,,\"b c\",\"d\"\"e\",\"f,g\",ｈ");
    EXPECT_EQ(JoinCommaText({""}), "\"\"");
    // an empty last item survives the trip through the splitting rule
    EXPECT_EQ(JoinCommaText({"a", "", ""}), "a,,\"\"");
    EXPECT_EQ(SplitCommaText(JoinCommaText({"a", "", ""})),
              (std::vector<std::string>{"a", "", ""}));
    EXPECT_EQ(JoinCommaText({}), "");
}

}  // namespace

// Many races looked up at once give what each lookup gives: case and full-width
// letters folded, the first of a name that comes twice, -1 for a missing one.
TEST(OrInheri, RacesLookedUpAtOnceAreTheSingleLookups) {
    TInherit inherit;
    // "R-A" appears twice, "Ｒ－Ｃ" is full-width, and "x" differs from "X" only by case.
    inherit.RaceRows = {"R-A,1,0", "r-b,0,1", "Ｒ－Ｃ,1,1", "R-A,0,0", "x,0,0"};
    inherit.RebuildRaceNames();
    const std::vector<std::string> names = {"R-A",    "r-a",  "R-B", "ｒ－ｃ",
                                            "Ｒ－Ｃ", "none", "",    "X"};
    const std::vector<int> indexes = inherit.RaceIndexes(names);
    ASSERT_EQ(indexes.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(indexes[i], inherit.RaceIndex(names[i])) << names[i];
        EXPECT_EQ(inherit.RaceValueAt(indexes[i]), inherit.RaceValue(names[i])) << names[i];
    }
    // Both spellings of R-A give index 0, the first row; "none" and "" give -1.
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 1, 2, 2, -1, -1, 4}));
    // Row "Ｒ－Ｃ,1,1" sets bits 1 and 2, giving 3.
    EXPECT_EQ(inherit.RaceValueAt(2), 3);
    // An index of -1 or one past the last row gives mask 0 and does not raise.
    EXPECT_EQ(inherit.RaceValueAt(-1), 0);
    EXPECT_EQ(inherit.RaceValueAt(5), 0);
}
