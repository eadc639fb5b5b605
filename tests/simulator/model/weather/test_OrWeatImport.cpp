// The imports into a weather set (AMeDAS station files, MORVICAN files, dew files) and
// the previews and column proposals of the chooser windows.
#include <gtest/gtest.h>

#include <limits>

#include "OrWeatImport.h"
#include "OrWeath.h"
#include "WeatherTestUtil.h"
#include "WynError.h"

using wtest::D;
using wtest::Fixture;
using wtest::MessageOf;

namespace {

using Codes = std::array<std::uint8_t, 8>;
using Winds = std::array<std::int32_t, 8>;

void ExpectTemperatures(const TWeatherDay& day, const std::array<double, 8>& expected,
                        const char* what) {
    for (std::size_t p = 0; p < 8; ++p)
        EXPECT_NEAR(static_cast<double>(day.Temperature[p]), expected[p], 1e-9)
            << what << " period " << p;
}

}  // namespace

// ---------------------------------------------------------------------------------
// AMeDAS

class AmedasImport : public wtest::WeatherTest {
protected:
    std::string Import(TWeather& w, const std::string& path, const char* first, const char* last,
                       std::array<int, 6> c = {0, 1, 2, 3, 4, 5}) {
        std::string message = "stale";
        w.ImportAmedas(path, first, last, c[0], c[1], c[2], c[3], c[4], c[5], message);
        return message;
    }
};

// Hours 1 to 24 of 1 and 2 May, with titles before the table, a comment and a repeated
// heading between the days, a footer, and one missing temperature (hour 1 of 2 May)
// right after the repeated heading.
TEST_F(AmedasImport, HoursOneToTwentyFour) {
    TWeather w(*Manage);
    const std::string path = Fixture("amedas_1to24.csv");
    EXPECT_EQ(Import(w, path, "2010/05/01", "2010/05/02"), "結束値を平均にて設定しました");
    EXPECT_EQ(w.FileName, path);
    EXPECT_EQ(w.Title, "amedas_1to24アメダスファイル");
    ASSERT_EQ(w.DayCount(), 2);
    const TWeatherDay d1 = w.GetDay(0);
    const TWeatherDay d2 = w.GetDay(1);

    // Daily totals: 1.5 + 0.5 mm; 4 x 0.5 + 4 x 1.0 h. On 2 May the last line's 2.0 mm
    // counts as well.
    EXPECT_NEAR(static_cast<double>(d1.Precipitation), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(d1.Sunshine), 6.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(d2.Precipitation), 3.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(d2.Sunshine), 1.0, 1e-12);

    // Temperature of a period: mean of the three hours ending at its clock hour. The
    // 3 o'clock period of 1 May takes hours 1..3 of 2 May, hour 1 being the mean of its
    // neighbours 22.0 (hour 24 of 1 May) and 19.0: (20.5 + 19.0 + 18.5) / 3.
    ExpectTemperatures(d1, {15.5, 17.0, 18.5, 20.0, 21.5, 19.3333, 17.5, 16.0}, "1 May");
    ExpectTemperatures(d2, {14.5, 13.0, 11.5, 10.0, 8.5, 0, 0, 0}, "2 May");

    // Wind class and rain flag: the three hours after the clock hour. 12 o'clock of
    // 1 May: 1.4, 1.5, 2.6 m/s round to 1, 2, 3, mean 2.0, class 2, with 1.5 mm of rain.
    EXPECT_EQ(d1.Wind, (Winds{2, 1, 1, 5, 3, 3, 3, 3}));
    EXPECT_EQ(d1.Rain, (Codes{1, 1, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(d2.Wind, (Winds{3, 3, 3, 3, 0, 0, 0, 0}));
    EXPECT_EQ(d2.Rain, (Codes{0, 0, 0, 1, 0, 0, 0, 0}));

    for (const TWeatherDay& d : w.Days) {
        EXPECT_EQ(d.Wetness, Codes{});
        EXPECT_EQ(d.DewOnset, (std::array<long double, 5>{}));
        EXPECT_EQ(d.Copied, 0);
    }
}

// The same kind of data with hours 0 to 23: two missing temperatures in a row, a
// missing wind on the very first data line, and the hour-0 line of 3 May after the span.
TEST_F(AmedasImport, HoursZeroToTwentyThree) {
    TWeather w(2010);
    EXPECT_EQ(Import(w, Fixture("amedas_0to23.csv"), "2010/05/01", "2010/05/02"),
              "欠測値で設定した値がありました");
    ASSERT_EQ(w.DayCount(), 2);
    const TWeatherDay d1 = w.GetDay(0);
    const TWeatherDay d2 = w.GetDay(1);

    // A day's totals are its own hours 0..23.
    EXPECT_NEAR(static_cast<double>(d1.Precipitation), 0.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(d2.Precipitation), 0.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(d2.Sunshine), 0.2, 1e-12);

    // 24 o'clock of 1 May: hours 22, 23 of 1 May and hour 0 of 2 May, (21 + 21.5 + 20) / 3.
    // 6 o'clock of 1 May: hours 4 and 5 of 2 May are missing, so the period is 999.
    // 24 o'clock of 2 May: hours 22, 23 and hour 0 of 3 May, (9 + 8.5 + 7) / 3.
    ExpectTemperatures(d1, {15.5, 17.0, 18.5, 20.0, 20.8333, 19.0, 999, 16.0}, "1 May");
    ExpectTemperatures(d2, {14.5, 13.0, 11.5, 10.0, 8.1667, 0, 0, 0}, "2 May");

    // 21 o'clock of 1 May: 2 + 2 + 6 m/s, mean 3.33, class 3; rain from hour 0 of 2 May.
    EXPECT_EQ(d1.Wind, (Winds{2, 2, 2, 3, 4, 4, 4, 4}));
    EXPECT_EQ(d1.Rain, (Codes{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d2.Wind, (Winds{4, 4, 4, 4, 0, 0, 0, 0}));
    EXPECT_EQ(d2.Rain, (Codes{0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(AmedasImport, ASpanShorterThanTheFileIgnoresTheOtherDays) {
    TWeather w(2010);
    Import(w, Fixture("amedas_1to24.csv"), "2010/05/02", "2010/05/03");
    ASSERT_EQ(w.DayCount(), 2);
    const TWeatherDay d2 = w.GetDay(0);
    EXPECT_NEAR(static_cast<double>(d2.Precipitation), 3.0, 1e-12);
    ExpectTemperatures(d2, {14.5, 13.0, 11.5, 10.0, 8.5, 0, 0, 0}, "2 May");
    EXPECT_EQ(w.GetDay(1), TWeatherDay{.Date = D(5, 3)});
}

TEST_F(AmedasImport, DaysCloseOnItemZeroEvenWhenItIsAStationNumber) {
    const std::string path = Write("station.csv", {
                                                      "地点,年月日,時,降水量,風速,気温,日照時間",
                                                      "47000,2010/05/01,12,1.0,1.0,10.0,0.5",
                                                      "47000,2010/05/01,24,2.0,1.0,10.0,0.5",
                                                      "47000,2010/05/02,12,3.0,1.0,10.0,0.5",
                                                      "47000,2010/05/02,24,4.0,1.0,10.0,0.5",
                                                  });
    TWeather w(2010);
    Import(w, path, "2010/05/01", "2010/05/02", {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(w.DayCount(), 2);
    EXPECT_EQ(w.GetDay(0).Precipitation, 0);
    EXPECT_NEAR(static_cast<double>(w.GetDay(1).Precipitation), 10.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(w.GetDay(1).Sunshine), 2.0, 1e-12);
}

TEST_F(AmedasImport, NothingAfterTheEndKeyLineIsRead) {
    const std::string path = Write("end.csv", {
                                                  "年月日,時,降水量,風速,気温,日照時間",
                                                  "2010/05/01,12,1.0,1,10,0",
                                                  "9999999999,,,,,",
                                                  "2010/05/01,13,2.0,1,10,0",
                                                  "2010/05/02,12,4.0,1,10,0",
                                              });
    TWeather w(2010);
    std::string message;
    w.ImportAmedas(path, "2010/05/01", "2010/05/02", 0, 1, 2, 3, 4, 5, message);
    EXPECT_NEAR(static_cast<double>(w.GetDay(0).Precipitation), 1.0, 1e-12);
    EXPECT_EQ(w.GetDay(1).Precipitation, 0);
}

TEST_F(AmedasImport, MissingValuesAtTheEdgesStayMissing) {
    // 999 on the first and on the last data line has no pair of neighbours.
    const std::string path = Write("edges.csv", {
                                                    "年月日,時,降水量,風速,気温,日照時間",
                                                    "2010/05/01,10,0,1,999,0",
                                                    "2010/05/01,11,0,1,15,0",
                                                    "2010/05/01,12,0,1,16,0",
                                                    "2010/05/01,13,999,1,17,0",
                                                    "2010/05/01,14,0,1,18,0",
                                                    "2010/05/01,15,0,1,999,0",
                                                });
    TWeather w(2010);
    std::string message;
    EXPECT_NO_THROW(w.ImportAmedas(path, "2010/05/01", "2010/05/01", 0, 1, 2, 3, 4, 5, message));
    EXPECT_EQ(message, "欠測値で設定した値がありました");
    const TWeatherDay d = w.GetDay(0);
    EXPECT_EQ(d.Temperature[0], 999);
    EXPECT_EQ(d.Temperature[1], 999);
    // The 999 precipitation between two zeros became 0: no rain in period 12.
    EXPECT_EQ(d.Rain[0], 0);
    EXPECT_NEAR(static_cast<double>(d.Precipitation), 0.0, 1e-12);
}

TEST_F(AmedasImport, AMissingPrecipitationMarksRainAndTheDailyTotal) {
    const std::string path = Write("rain.csv", {
                                                   "年月日,時,降水量,風速,気温,日照時間",
                                                   "2010/05/01,13,0,1,10,0",
                                                   "2010/05/01,14,999,1,10,0",
                                                   "2010/05/01,15,999,1,10,0",
                                                   "2010/05/01,16,0,1,10,0",
                                               });
    TWeather w(2010);
    std::string message;
    w.ImportAmedas(path, "2010/05/01", "2010/05/01", 0, 1, 2, 3, 4, 5, message);
    EXPECT_EQ(message, "欠測値で設定した値がありました");
    EXPECT_EQ(w.GetDay(0).Rain[0], 1);
    EXPECT_EQ(w.GetDay(0).Precipitation, 999);
}

TEST_F(AmedasImport, AThreeHourMeanDividesByTheHoursPresent) {
    // Hour 14 is absent from the file: the 15 o'clock close has only hours 13 and 15.
    const std::string path = Write("gap.csv", {
                                                  "年月日,時,降水量,風速,気温,日照時間",
                                                  "2010/05/01,12,0,1,10,0",
                                                  "2010/05/01,13,0,1.5,16,0",
                                                  "2010/05/01,15,0,2.4,18,0",
                                              });
    TWeather w(2010);
    std::string message;
    w.ImportAmedas(path, "2010/05/01", "2010/05/01", 0, 1, 2, 3, 4, 5, message);
    EXPECT_EQ(message, "");
    EXPECT_NEAR(static_cast<double>(w.GetDay(0).Temperature[1]), 17.0, 1e-12);
    // 2 + 2 m/s over two hours: 2.0, class 2 (not 1.33, class 1).
    EXPECT_EQ(w.GetDay(0).Wind[0], 2);
}

TEST_F(AmedasImport, WindClassLimits) {
    // Speeds of hours 13, 14 and 15 (an empty text: the hour is absent) -> class of
    // period 0. Limits 0.2, 1.5, 3.3, 5.4 and 7.9 m/s on the mean of the rounded speeds.
    const struct {
        const char* speeds[3];
        int expected;
    } cases[] = {
        {{"0", "0", "0"}, 0},  {{"0", "0", "1"}, 1},   {{"1", "1", "2"}, 1},
        {{"1", "", "2"}, 1},   {{"1", "2", "2"}, 2},   {{"3", "3", "3"}, 2},
        {{"3", "3", "4"}, 3},  {{"5", "5", "6"}, 3},   {{"5", "6", "6"}, 4},
        {{"8", "8", "7"}, 4},  {{"8", "8", "8"}, 5},   {{"0.4", "0.5", "0.2"}, 1},
        {{"0", "0", "-3"}, 5}, {{"1", "999", "1"}, 1}, {{"999", "999", "1"}, 999},
    };
    int i = 0;
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"年月日,時,降水量,風速,気温,日照時間",
                                          "2010/05/01,12,0,0,10,0"};
        for (int k = 0; k < 3; ++k)
            if (*c.speeds[k])
                lines.push_back("2010/05/01," + std::to_string(13 + k) + ",0," + c.speeds[k] +
                                ",10,0");
        lines.push_back("2010/05/01,16,0,0,10,0");
        const std::string path = Write("wind" + std::to_string(i++) + ".csv", lines);
        TWeather w(2010);
        std::string message;
        w.ImportAmedas(path, "2010/05/01", "2010/05/01", 0, 1, 2, 3, 4, 5, message);
        EXPECT_EQ(w.GetDay(0).Wind[0], c.expected)
            << c.speeds[0] << " " << c.speeds[1] << " " << c.speeds[2];
    }
}

TEST_F(AmedasImport, BadLinesStopWithTheirFileAndLine) {
    const struct {
        std::vector<std::string> lines;
        const char* lineText;
        const char* detail;
    } cases[] = {
        {{"年月日,時,降水量,風速,気温,日照時間", "2010/05/01,1,0,1,10,0", "2010/05/01,25,0,1,10,0"},
         "3 行目",
         "25"},
        {{"年月日,時,降水量,風速,気温,日照時間", "2010/05/01,1,0,1,abc,0"}, "2 行目", "'abc'"},
        {{"年月日,時,降水量,風速,気温,日照時間", "2010/05/01,1,0,1,10,0",
          "2010/05/01,2,0,1,10,0,9"},
         "",
         ""},
        {{"年月日,時,降水量,風速,気温,日照時間", "2010/05/01,1,0,1,10,0", "2010/13/01,2,0,1,10,0"},
         "3 行目",
         "2010/13/01"},
    };
    int i = 0;
    for (const auto& c : cases) {
        const std::string path = Write("bad" + std::to_string(i++) + ".csv", c.lines);
        TWeather w(2010);
        std::string message;
        const std::string msg = MessageOf(
            [&] { w.ImportAmedas(path, "2010/05/01", "2010/05/01", 0, 1, 2, 3, 4, 5, message); });
        if (*c.lineText == 0) {
            EXPECT_EQ(msg, "") << i;  // more items than needed are fine
            continue;
        }
        EXPECT_NE(msg.find(path), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.lineText), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.detail), std::string::npos) << msg;
    }

    // A data line without the column asked for.
    const std::string path =
        Write("narrow.csv", {"a,年月日,時,降水量,風速,気温,日照時間", "x,2010/05/01,1,0,1,10,0",
                             "x,2010/05/01,2,0,1,10"});
    TWeather w(2010);
    std::string message;
    const std::string msg = MessageOf(
        [&] { w.ImportAmedas(path, "2010/05/01", "2010/05/01", 1, 2, 3, 4, 5, 6, message); });
    EXPECT_NE(msg.find("3 行目"), std::string::npos) << msg;
}

TEST_F(AmedasImport, RefusalsBeforeReading) {
    TWeather w(2010);
    w.SetStartDate(D(6, 1));
    w.SetEndDate(D(6, 3));
    w.GenerateDays();
    w.Title = "keep";
    std::string message;
    const std::string missing = Path("none.csv");
    EXPECT_EQ(MessageOf([&] {
                  w.ImportAmedas(missing, "2010/05/01", "2010/05/02", 0, 1, 2, 3, 4, 5, message);
              }),
              missing + " ファイルが見つかりません");
    EXPECT_THROW(w.ImportAmedas(Fixture("amedas_1to24.csv"), "2010/05/01", "2010/05/02", -1, 1, 2,
                                3, 4, 5, message),
                 EWynError);
    EXPECT_EQ(w.Title, "keep");
    EXPECT_EQ(w.DayCount(), 3);

    EXPECT_EQ(MessageOf([&] {
                  w.ImportAmedas(Fixture("amedas_1to24.csv"), "2010/05/03", "2010/05/01", 0, 1, 2,
                                 3, 4, 5, message);
              }),
              "生成範囲の開始日が終了日より後になっています");
    EXPECT_EQ(w.DayCount(), 0);
}

// ---------------------------------------------------------------------------------
// Chooser previews and proposals

TEST(ImportChooser, AmedasPreviewProposesColumnsAndTheSpanOfTheDataLines) {
    const TImportPreview preview = LoadImportPreview(Fixture("amedas_1to24.csv"));
    // Heading, 24 lines, repeated heading, 24 lines and the footer "合計,,,,,".
    EXPECT_EQ(preview.Rows.size(), 51u);
    EXPECT_EQ(preview.RowCount, 53);  // from the heading line to the end of the file
    EXPECT_EQ(preview.ColumnCount, 6);
    EXPECT_EQ(preview.Cell(0, 4), "気温(℃)");
    EXPECT_EQ(preview.Cell(60, 0), "");

    const std::vector<int> entries = ProposeColumns(preview, AmedasItemNames);
    EXPECT_EQ(entries, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    std::string first, last;
    ProposeAmedasDates(preview, entries[0], entries[1], first, last);
    EXPECT_EQ(first, "2010/05/01");
    EXPECT_EQ(last, "2010/05/02");  // the footer does not empty it
    ProposeAmedasDates(preview, 0, entries[1], first, last);
    EXPECT_EQ(first, "2002/02/18");
    EXPECT_EQ(last, "2002/02/18");
}

TEST(ImportChooser, TheFirstHeadingContainingTheNameWins) {
    const TImportPreview preview = MakeImportPreview({
        "観測所",
        "年月日,日照時間(h),時,気温,降水量(mm),風向",
        "2010/05/01,0.0,1,10.0,0.0,北",
    });
    // "時" is found in "日照時間" first; "風速" has no heading and keeps its entry.
    EXPECT_EQ(ProposeColumns(preview, AmedasItemNames, {9, 9, 9, 7, 9, 9}),
              (std::vector<int>{1, 2, 5, 7, 4, 2}));
    EXPECT_EQ(ProposeColumns(MakeImportPreview({"a,b"}), AmedasItemNames, {3}),
              (std::vector<int>{3, 0, 0, 0, 0, 0}));
}

TEST(ImportChooser, DewPreviewAndEntries) {
    const TImportPreview preview = LoadImportPreview(Fixture("dew.csv"));
    EXPECT_EQ(ProposeColumns(preview, DewItemNames), (std::vector<int>{1, 2, 3, 4}));
    const struct {
        const char* text;
        int column;
    } entries[] = {{"1", 0}, {"12", 11}, {"0", -1}, {"", -1}, {"x", -1}, {"-3", -1}};
    for (const auto& e : entries) EXPECT_EQ(EntryToColumn(e.text), e.column) << e.text;
}

// ---------------------------------------------------------------------------------
// MORVICAN

class MorvicanImport : public wtest::WeatherTest {};

TEST_F(MorvicanImport, ReadsTenthsAndDerivesWetness) {
    TWeather w(*Manage);
    const std::string path = Fixture("M2010.SAV");
    w.ImportMorvican(path);
    EXPECT_EQ(w.FileName, path);
    EXPECT_EQ(w.Title, "M2010 MORVICANファイル");
    EXPECT_EQ(w.StartDate, D(7, 1));
    EXPECT_EQ(w.EndDate, D(7, 3));
    ASSERT_EQ(w.DayCount(), 3);

    const TWeatherDay d1 = w.GetDay(0);
    EXPECT_NEAR(static_cast<double>(d1.Precipitation), 12.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(d1.Sunshine), 6.3, 1e-12);
    ExpectTemperatures(d1, {21.5, 19.8, 17.6, 16.0, 15.0, 14.0, 13.0, 18.0}, "1 July");
    EXPECT_EQ(d1.Wind, (Winds{1, 2, 3, 0, 0, 1, 1, 2}));
    // Dew from 19:00 to 7:00 without heavy dew.
    EXPECT_EQ(d1.Wetness, (Codes{0, 0, 0, 1, 1, 1, 1, 0}));
    EXPECT_NEAR(static_cast<double>(d1.DewOnset[0]), 19.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(d1.DewEnd[0]), 7.0, 1e-12);

    EXPECT_EQ(w.GetDay(1), TWeatherDay{.Date = D(7, 2)});  // a day the file skips

    const TWeatherDay d3 = w.GetDay(2);
    EXPECT_EQ(d3.Rain, (Codes{0, 0, 0, 0, 0, 0, 1, 0}));
    // 20:00 to 8:00, heavy from 2:00, rain at 6 o'clock.
    EXPECT_EQ(d3.Wetness, (Codes{0, 0, 0, 1, 1, 2, 3, 0}));
    EXPECT_EQ(d3.DewOnset[3], 0);
}

TEST_F(MorvicanImport, AnEmptyFileLeavesTheSetAsItWas) {
    TWeather w(2010);
    w.SetStartDate(D(6, 1));
    w.SetEndDate(D(6, 2));
    w.GenerateDays();
    w.Title = "old";
    w.FileName = "old.OWE";
    wtest::WriteBytes(Path("E.SAV"), "");
    w.ImportMorvican(Path("E.SAV"));
    EXPECT_EQ(w.Title, "old");
    EXPECT_EQ(w.FileName, "old.OWE");
    EXPECT_EQ(w.DayCount(), 2);
}

TEST_F(MorvicanImport, ShortLines) {
    std::string full = "2010/07/01";
    for (int i = 1; i < 36; ++i) full += ",0";
    std::string shortLine = "2010/07/02";
    for (int i = 1; i < 30; ++i) shortLine += ",0";

    TWeather w(2010);
    w.SetStartDate(D(6, 1));
    w.SetEndDate(D(6, 2));
    w.GenerateDays();
    const std::string first = Write("F.SAV", {shortLine, full});
    EXPECT_EQ(MessageOf([&] { w.ImportMorvican(first); }),
              "指定されたファイルはMORVICAN気象ファイルではありません");
    EXPECT_EQ(w.Title, "F MORVICANファイル");
    EXPECT_EQ(w.DayCount(), 2);

    std::string warm = full;
    warm.replace(warm.find(",0,0,0"), 6, ",0,0,250");  // temperature of period 0
    const std::string later = Write("L.SAV", {warm, shortLine});
    const std::string msg = MessageOf([&] { w.ImportMorvican(later); });
    EXPECT_NE(msg.find(later), std::string::npos) << msg;
    EXPECT_NE(msg.find("2 行目"), std::string::npos) << msg;
    ASSERT_EQ(w.DayCount(), 2);
    EXPECT_NEAR(static_cast<double>(w.GetDay(0).Temperature[0]), 25.0, 1e-12);

    const std::string missing = Path("none.SAV");
    EXPECT_EQ(MessageOf([&] { w.ImportMorvican(missing); }), missing + " ファイルが見つかりません");
}

// ---------------------------------------------------------------------------------
// Dew

class DewImport : public wtest::WeatherTest {
protected:
    void SetUp() override {
        WeatherTest::SetUp();
        Set = std::make_unique<TWeather>(2010);
        Set->SetStartDate(D(7, 1));
        Set->SetEndDate(D(7, 10));
        Set->GenerateDays();
        Set->Title = "夏";
    }
    std::unique_ptr<TWeather> Set;
};

TEST_F(DewImport, SetsDewTimesAndWetnessOfTheNamedDays) {
    TWeatherDay d = Set->GetDay(0);
    d.Rain[6] = 1;
    Set->SetDay(0, d);
    const std::string path = Fixture("dew.csv");
    Set->ImportDew(path, 0, 1, 2, 3, false);
    EXPECT_EQ(Set->FileName, path);
    EXPECT_EQ(Set->Title, "夏");
    const TWeatherDay r = Set->GetDay(0);
    EXPECT_NEAR(static_cast<double>(r.DewOnset[0]), 19.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.DewHeavy[0]), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.DewEnd[0]), 7.0, 1e-12);
    EXPECT_EQ(r.DewOnset[1], 0);
    EXPECT_EQ(r.Wetness, (Codes{0, 0, 0, 1, 1, 2, 3, 0}));
    for (int i = 1; i < Set->DayCount(); ++i)
        EXPECT_EQ(Set->GetDay(i), TWeatherDay{.Date = D(7, 1) + i}) << i;
}

TEST_F(DewImport, ClearEmptiesDewTimesButKeepsCodesAndExistingCodesStayWhereTheNewTimesDoNotReach) {
    TWeatherDay d = Set->GetDay(4);
    d.DewOnset[0] = 20;
    d.DewEnd[0] = 6;
    d.Wetness = {0, 0, 0, 1, 1, 1, 0, 0};
    Set->SetDay(4, d);
    TWeatherDay first = Set->GetDay(0);
    first.Wetness[0] = 2;
    Set->SetDay(0, first);

    TWeather kept = *Set;
    kept.ImportDew(Fixture("dew.csv"), 0, 1, 2, 3, false);
    EXPECT_EQ(kept.GetDay(4), d);
    EXPECT_EQ(kept.GetDay(0).Wetness, (Codes{2, 0, 0, 1, 1, 2, 2, 0}));

    Set->ImportDew(Fixture("dew.csv"), 0, 1, 2, 3, true);
    const TWeatherDay cleared = Set->GetDay(4);
    EXPECT_EQ(cleared.DewOnset, (std::array<long double, 5>{}));
    EXPECT_EQ(cleared.DewEnd, (std::array<long double, 5>{}));
    EXPECT_EQ(cleared.Wetness, d.Wetness);
}

TEST_F(DewImport, ALineTooShortForTheColumnsStopsWithItsLineAndKeepsEarlierLines) {
    std::string zeros;
    for (int i = 0; i < 12; ++i) zeros += ",0";
    const std::string path =
        Write("dew2.csv", {
                              "年月日,x,結露,多量,消失" + zeros,  // heading: skipped
                              "2010/07/02,x,19,0,7" + zeros + ",0",
                              "2010/07/03,x,19,0,7" + zeros.substr(2),  // 16 of 17 items
                              "2010/07/04,x,19,0,7" + zeros + ",0",
                          });
    const std::string msg = MessageOf([&] { Set->ImportDew(path, 0, 2, 3, 4, false); });
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find("3 行目"), std::string::npos) << msg;
    EXPECT_NEAR(static_cast<double>(Set->GetDay(1).DewOnset[0]), 19.0, 1e-12);
    EXPECT_EQ(Set->GetDay(1).Wetness, (Codes{0, 0, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(Set->GetDay(3).DewOnset[0], 0);

    const std::string missing = Path("none.csv");
    EXPECT_EQ(MessageOf([&] { Set->ImportDew(missing, 0, 1, 2, 3, true); }),
              missing + " ファイルが見つかりません");
    EXPECT_NEAR(static_cast<double>(Set->GetDay(1).DewOnset[0]), 19.0, 1e-12);
}

// A column entry whose slots lie beyond the last column a line can have (typed into
// the chooser or given to --columns) is refused before the file is read.
TEST_F(DewImport, ColumnsBeyondAnyLineAreRefused) {
    const int big = std::numeric_limits<int>::max() - 1;  // the entry 2147483647
    const TWeather before = *Set;
    EXPECT_EQ(MessageOf([&] { Set->ImportDew(Fixture("dew.csv"), 0, big, 2, 3, false); }),
              "結露 の項目位置 2147483647 は大きすぎます");
    EXPECT_EQ(MessageOf([&] { Set->ImportDew(Fixture("dew.csv"), 0, 1, 2, big - 11, false); }),
              "消失 の項目位置 2147483636 は大きすぎます");
    EXPECT_EQ(MessageOf([&] { Set->ImportDew(Fixture("dew.csv"), big, 1, 2, 3, false); }),
              "年月日 の項目位置 2147483647 は大きすぎます");
    EXPECT_EQ(Set->Days, before.Days);
    EXPECT_EQ(Set->FileName, before.FileName);
    // The largest column that still has room for its slots is read as any other: the
    // lines are too short for it.
    const std::string msg =
        MessageOf([&] { Set->ImportDew(Fixture("dew.csv"), 0, big - 12, 2, 3, false); });
    EXPECT_NE(msg.find("項目が足りません"), std::string::npos) << msg;
}
