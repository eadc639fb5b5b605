/*
 * Tests how a blast-count curve becomes a table of text cells and then tab text, CSV lines and CSV
 * files in CP932 or UTF-8. CurveTable builds a header row plus one row per point, and adds a date
 * column only when the heading date is nonzero. CurveTabText and CurveCsvLines format that table.
 * SaveCurveCsv writes the CSV lines with CRLF endings, and with a UTF-8 BOM for the UTF-8
 * encoding. The file tests run in a scratch folder from EarTempDir.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EarExport.h"
#include "EarTestUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

namespace {

// The rates reach the cells digit for digit, so 1.6094171L is expected back as "1.6094171".
const std::vector<TBlastCount> Curve{{0, 0.0014L}, {10, 1.6094171L}, {20, 18.785077L}};

// Reads the file raw so that CRLF endings and the BOM compare byte for byte.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class EarExportFile : public EarTempDir {};

}  // namespace

TEST(EarExport, TableWithAndWithoutHeadingDate) {
    using Table = std::vector<std::vector<std::string>>;
    EXPECT_EQ(CurveTable(Curve, 0), (Table{{"出穂後日数", "被害籾率(%)"},
                                           {"0", "0.0014"},
                                           {"10", "1.6094171"},
                                           {"20", "18.785077"}}));
    // The date column adds each point's day to the heading date: 2008/08/25 plus 10 days is
    // 2008/09/04, and plus 20 days is 2008/09/14.
    EXPECT_EQ(CurveTable(Curve, EncodeDate(2008, 8, 25)),
              (Table{{"出穂後日数", "月日", "被害籾率(%)"},
                     {"0", "2008/08/25", "0.0014"},
                     {"10", "2008/09/04", "1.6094171"},
                     {"20", "2008/09/14", "18.785077"}}));
    EXPECT_EQ(CurveTable({}, 0).size(), 1u);  // the header alone
}

TEST(EarExport, TabAndCsvTexts) {
    const auto table = CurveTable(Curve, EncodeDate(2008, 8, 25));
    EXPECT_EQ(CurveTabText(table),
              "出穂後日数\t月日\t被害籾率(%)\n0\t2008/08/25\t0.0014\n10\t2008/09/04\t1.6094171\n"
              "20\t2008/09/14\t18.785077\n");
    const std::vector<std::string> csv = CurveCsvLines(table);
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[0], "\"出穂後日数\",\"月日\",\"被害籾率(%)\"");
    // Day and rate cells stay unquoted, while header and date cells are quoted.
    EXPECT_EQ(csv[1], "0,\"2008/08/25\",0.0014");
    // Read back by the comma-text rule, the cells come back as they were.
    for (std::size_t r = 0; r < csv.size(); ++r) EXPECT_EQ(SplitCommaText(csv[r]), table[r]);
    // A quote in a cell is doubled.
    EXPECT_EQ(CurveCsvLines({{"a\"b"}})[0], "\"a\"\"b\"");
}

TEST_F(EarExportFile, CsvInCp932AndUtf8) {
    const auto table = CurveTable(Curve, 0);
    SaveCurveCsv(Path("sjis.csv"), table, TCsvEncoding::Cp932);
    const std::string sjis = Bytes(Path("sjis.csv"));
    EXPECT_EQ(
        sjis,
        Utf8ToCp932(
            "\"出穂後日数\",\"被害籾率(%)\"\r\n0,0.0014\r\n10,1.6094171\r\n20,18.785077\r\n"));
    // Reading the CP932 file back gives the same lines as the in-memory CSV.
    EXPECT_EQ(ReadTextLines(Path("sjis.csv")), CurveCsvLines(table));

    SaveCurveCsv(Path("utf8.csv"), table, TCsvEncoding::Utf8);
    const std::string utf8 = Bytes(Path("utf8.csv"));
    EXPECT_EQ(utf8,
              "\xEF\xBB\xBF\"出穂後日数\",\"被害籾率(%)\"\r\n0,0.0014\r\n10,1.6094171\r\n20,18."
              "785077\r\n");
    EXPECT_EQ(ReadTextLines(Path("utf8.csv")), CurveCsvLines(table));

    // A cell CP932 cannot hold: refused, the old file stays; UTF-8 takes it.
    const std::vector<std::vector<std::string>> odd{{"試験区🌾"}};
    // The failing save leaves the earlier sjis.csv untouched.
    EXPECT_THROW(SaveCurveCsv(Path("sjis.csv"), odd, TCsvEncoding::Cp932), EWynError);
    EXPECT_EQ(Bytes(Path("sjis.csv")), sjis);
    SaveCurveCsv(Path("utf8.csv"), odd, TCsvEncoding::Utf8);
    EXPECT_EQ(Bytes(Path("utf8.csv")), "\xEF\xBB\xBF\"試験区🌾\"\r\n");

    // A folder that does not exist: an error, not silence.
    EXPECT_THROW(SaveCurveCsv(Path("none/x.csv"), table, TCsvEncoding::Utf8), EWynError);
}
