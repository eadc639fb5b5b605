// Station files as the download site gives them: headings, stations, items with their
// added columns, hourly records with their missing flags, and the place of every error.
#include "WynError.h"
#include "WynFormat.h"
#include "WynStation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// Error messages begin with this path, so tests build the expected messages from it.
std::string Fixture(const std::string& name) { return std::string(KEV_TEST_DATA) + "/" + name; }

// Returns the message of any std::exception that f throws, or an empty string when it throws none,
// so tests can compare messages with EXPECT_EQ.
template <class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(StationLine, SplitsAtCommasOnlyAndKeepsQuotedCommas) {
    const struct {
        const char* line;
        Lines items;
    } cases[] = {
        {"2024/5/1 1:00:00,15.2,8", {"2024/5/1 1:00:00", "15.2", "8"}},
        {" a , b ,", {"a", "b", ""}},
        {"\"1,5\",x", {"1,5", "x"}},
        {"\"a\"\"b\",,c", {"a\"b", "", "c"}},
        {"", {""}},
        {",", {"", ""}},
    };
    // Blanks around each item are trimmed, and a trailing comma gives an empty last item. Quotes
    // protect commas, and "" inside quotes stands for one quote. An empty line is one empty item.
    for (const auto& c : cases) EXPECT_EQ(SplitStationLine(c.line), c.items) << c.line;
}

TEST(StationLine, DateAndHour) {
    const struct {
        const char* text;
        bool ok;
        int year, month, day, hour, minute;
    } cases[] = {
        {"2024/5/1 1:00:00", true, 2024, 5, 1, 1, 0}, {"2024/05/01 23:00", true, 2024, 5, 1, 23, 0},
        {"2024/6/1 0:00:00", true, 2024, 6, 1, 0, 0}, {"2024/6/1 1:10:00", true, 2024, 6, 1, 1, 10},
        {"2024/6/1 24:00:00", false, 0, 0, 0, 0, 0},  {"2024/6/1", false, 0, 0, 0, 0, 0},
        {"2024/2/30 1:00:00", false, 0, 0, 0, 0, 0},  {"年月日時", false, 0, 0, 0, 0, 0},
        {"2024/6/1 1:00:00x", false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        double date = 0;
        // The -1 starting values show whether the parser wrote its outputs. second is not checked.
        int hour = -1, minute = -1, second = -1;
        ASSERT_EQ(TryParseStationDateHour(c.text, date, hour, minute, second), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(date, EncodeDate(c.year, c.month, c.day)) << c.text;
        EXPECT_EQ(hour, c.hour) << c.text;
        EXPECT_EQ(minute, c.minute) << c.text;
    }
    // A download line is known by its leading text, and a title line without that text is not one.
    EXPECT_TRUE(IsStationDownloadLine("ダウンロードした時刻：2024/06/01 10:21:35"));
    EXPECT_FALSE(IsStationDownloadLine("アメダス時別値"));
}

// Two stations, an empty second station line, a sub-item "風向" under the wind speed,
// items with and without added columns, midnight, missing values of each kind.
TEST(StationFile, HeadingsStationsItemsAndRecords) {
    const std::string path = Fixture("station_two.csv");
    const TStationFile f = TStationFile::Load(path);
    EXPECT_EQ(f.DownloadTime, "2024/06/01 10:21:35");
    // Rows are the file's line numbers from 1, the same numbers the error messages use.
    EXPECT_EQ(f.ItemRow, 5);
    EXPECT_EQ(f.FirstDataRow, 7);
    // Column 0 is the date, so 13 columns hold 12 value and added columns.
    EXPECT_EQ(f.ColumnCount, 13);
    EXPECT_EQ(f.Stations, (Lines{"東京", "横浜"}));

    struct Item {
        const char* station;
        const char* name;
        int column, quality, homogeneity, noPhenomenon;
    };
    // Columns count from 0, with the date first. -1 marks an added column the item lacks, and the
    // sub-item 風向 has a column of its own.
    const Item expected[] = {
        {"東京", "気温(℃)", 1, 2, 3, -1},     {"東京", "降水量(mm)", 4, 6, 7, 5},
        {"東京", "風速(m/s)", 8, -1, -1, -1}, {"東京", "風向", 9, -1, -1, -1},
        {"横浜", "気温(℃)", 10, 11, -1, -1},  {"横浜", "日照時間(時間)", 12, -1, -1, -1},
    };
    ASSERT_EQ(f.Items.size(), std::size(expected));
    for (std::size_t i = 0; i < f.Items.size(); ++i) {
        const TStationItem& it = f.Items[i];
        EXPECT_EQ(it.Station, expected[i].station) << i;
        EXPECT_EQ(it.Name, expected[i].name) << i;
        EXPECT_EQ(it.Column, expected[i].column) << i;
        EXPECT_EQ(it.QualityColumn, expected[i].quality) << i;
        EXPECT_EQ(it.HomogeneityColumn, expected[i].homogeneity) << i;
        EXPECT_EQ(it.NoPhenomenonColumn, expected[i].noPhenomenon) << i;
    }
    // A heading joins the station, the item and any added column name with blanks.
    EXPECT_EQ(f.ColumnHeadings[0], "年月日時");
    EXPECT_EQ(f.ColumnHeadings[1], "東京 気温(℃)");
    EXPECT_EQ(f.ColumnHeadings[2], "東京 気温(℃) 品質情報");
    EXPECT_EQ(f.ColumnHeadings[11], "横浜 気温(℃) 品質情報");

    // A name without its unit still finds the item. The result is an index into Items, not a
    // column.
    EXPECT_EQ(f.FindItem("横浜", "気温"), 4);
    EXPECT_EQ(f.FindItem("東京", "風速"), 2);
    EXPECT_EQ(f.FindItem("横浜", "降水量"), -1);
    // Only value columns map back to an item. Added columns and the date column give -1.
    EXPECT_EQ(f.ItemOfColumn(9), 3);
    EXPECT_EQ(f.ItemOfColumn(2), -1);  // a quality column
    EXPECT_EQ(f.ItemOfColumn(0), -1);

    ASSERT_EQ(f.Records.size(), 4u);
    const TStationRecord& r23 = f.Records[0];
    EXPECT_EQ(r23.Row, 7);
    EXPECT_EQ(r23.Date, EncodeDate(2024, 5, 31));
    EXPECT_EQ(r23.DayHour(), 23);
    // Values are indexed by item, not by column, so Values[3] is the wind direction of item 3.
    EXPECT_EQ(r23.Values[1].NoPhenomenon, true);
    EXPECT_EQ(r23.Values[3].Text, "北北西");

    // Midnight closes the day before.
    const TStationRecord& r24 = f.Records[1];
    // Date keeps the calendar day of 0:00, while Day() and DayHour() report it as hour 24 of 31
    // May.
    EXPECT_EQ(r24.Date, EncodeDate(2024, 6, 1));
    EXPECT_EQ(r24.Hour, 0);
    EXPECT_EQ(r24.Day(), EncodeDate(2024, 5, 31));
    EXPECT_EQ(r24.DayHour(), 24);
    EXPECT_EQ(r24.Values[0].Quality, 5);  // usable with care
    EXPECT_FALSE(r24.Values[0].Missing);
    EXPECT_NEAR(static_cast<double>(f.Number(r24, 0)), 14.9, 1e-12);
    EXPECT_TRUE(r24.Values[4].Missing);  // empty value with quality 8
    EXPECT_TRUE(r24.Values[5].Missing);  // empty value without a quality column

    const TStationRecord& r1 = f.Records[2];
    EXPECT_EQ(r1.Day(), EncodeDate(2024, 6, 1));
    EXPECT_EQ(r1.DayHour(), 1);
    // A quality flag can mark a value missing even when it has text, as 14.1 with quality 4 shows.
    EXPECT_TRUE(r1.Values[0].Missing);  // quality 1
    EXPECT_TRUE(r1.Values[1].Missing);  // "--" with quality 1
    EXPECT_TRUE(r1.Values[4].Missing);  // 14.1 with quality 4
    EXPECT_EQ(r1.Values[4].Text, "14.1");
    EXPECT_FALSE(r1.Values[5].Missing);

    // A quoted value that is not a number: its line and column.
    const TStationRecord& r2 = f.Records[3];
    EXPECT_EQ(r2.Values[1].Text, "1,5");
    // The column is counted from 1. Item 1 sits in column 4 from 0, which the message gives as
    // column 5, on row 10.
    EXPECT_EQ(MessageOf([&] { f.Number(r2, 1); }),
              path + " の 10 行目 5 列目: '1,5' は正しい数値ではありません");
}

TEST(StationFile, ErrorsNameLineAndColumn) {
    // A valid heading block of five lines, so the data lines that with appends start on row 6.
    const Lines head = {"ダウンロードした時刻：2024/06/01 10:21:35", "", ",東京,東京",
                        "年月日時,気温(℃),気温(℃)", ",,品質情報"};
    auto with = [&](const Lines& more) {
        Lines l = head;
        l.insert(l.end(), more.begin(), more.end());
        return l;
    };
    const struct {
        Lines lines;
        bool requireMark;
        const char* message;
    } cases[] = {
        {{"年月日時,気温(℃)", "2024/6/1 1:00:00,15"},
         true,
         "f.csv の 1 行目 1 列目: 1 "
         "行目が「ダウンロードした時刻」で始まっていません（観測データのダウンロード形式ではありま"
         "せん）"},
        {with({"2024/6/1 1:00:00,15,8", "合計,15,8"}), true,
         "f.csv の 7 行目 1 列目: '合計' は年月日時（yyyy/m/d h:00:00）ではありません"},
        {with({"2024/6/1 25:00:00,15,8", "2024/6/1 2:00:00,15,8"}), true,
         "f.csv の 6 行目 1 列目: '2024/6/1 25:00:00' は年月日時（yyyy/m/d "
         "h:00:00）ではありません"},
        {with({"2024/6/1 1:10:00,15,8"}), true,
         "f.csv の 6 行目 1 列目: '2024/6/1 1:10:00' "
         "は毎正時の時刻ではありません（時別値のファイルを指定してください）"},
        {with({"2024/6/1 1:00:00,15,8", "2024/6/1 2:00:00,15,x"}), true,
         "f.csv の 7 行目 3 列目: 品質情報 'x' は 0 以上の整数ではありません"},
        {{"ダウンロードした時刻：2024/06/01 10:21:35", ",東京", "2024/6/1 1:00:00,15"},
         true,
         "f.csv の 3 行目 1 列目: 見出しの行に「年月日時」の項目がありません"},
        {{"ダウンロードした時刻：2024/06/01 10:21:35", "年月日時,気温(℃)", ",品質情報",
          "2024/6/1 1:00:00,15"},
         true,
         "f.csv の 3 行目 2 列目: 「品質情報」の列の前に値の列がありません"},
        {{"年月日時,気温(℃),気温(℃),気温(℃)", ",,品質情報,品質情報"},
         false,
         "f.csv の 2 行目 4 列目: 「品質情報」の列が 気温(℃) に二つあります"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf([&] { TStationFile::Parse(c.lines, "f.csv", c.requireMark); }),
                  c.message);
}

TEST(StationFile, WithoutTheMarkTitlesBeforeTheHeadingsArePassedOver) {
    // Lines before the 年月日時 row are passed over as titles, and that row's line before it names the
    // stations.
    const TStationFile f =
        TStationFile::Parse({"東京の観測データ", ",東京,東京", "年月日時,気温(℃),降水量(mm)", "",
                             "2024/6/1 1:00:00,15,0", "", "2024/6/1 2:00:00,16,0.5", ""},
                            "f.csv", false);
    EXPECT_EQ(f.Stations, (Lines{"東京"}));
    ASSERT_EQ(f.Items.size(), 2u);
    EXPECT_EQ(f.ColumnHeadings[2], "降水量(mm)");  // one station: no station name in front
    ASSERT_EQ(f.Records.size(), 2u);               // empty lines are passed over
    EXPECT_EQ(f.Records[1].Row, 7);
    EXPECT_EQ(f.Records[1].Values[1].Text, "0.5");

    // No record at all is not an error: the file simply holds none.
    const TStationFile empty =
        TStationFile::Parse({"ダウンロードした時刻：x", "", "年月日時,気温(℃)"}, "e.csv");
    // FirstDataRow stays 0 when no record follows, and Stations still holds one entry, an empty
    // name.
    EXPECT_EQ(empty.FirstDataRow, 0);
    EXPECT_TRUE(empty.Records.empty());
    EXPECT_EQ(empty.Stations, (Lines{""}));
}
