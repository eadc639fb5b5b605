// Station files as the download site gives them today, imported into a weather set:
// the same season written in both layouts gives the same set; stations, proposals,
// the span and the errors of the download layout.
#include <gtest/gtest.h>

#include <cstdint>

#include "OrWeatImport.h"
#include "OrWeath.h"
#include "StationSeason.h"
#include "WeatherTestUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynStation.h"
#include "WynText.h"

using wtest::D;
using wtest::ExpectSameSet;
using wtest::Fixture;
using wtest::MessageOf;
using wtest::Or999;
using wtest::Season;
using wtest::TableLayout;
using wtest::THourRow;

namespace {

// "yyyy/m/d h:00:00" of an hour 1..24 (24 is 0:00 of the next date).
std::string DateHour(double date, int hour) {
    if (hour == 24) {
        date += 1;
        hour = 0;
    }
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d) + " " +
           std::to_string(hour) + ":00:00";
}

// A value and its quality; a missing value is written in one of the ways the site
// writes it (empty with quality 1, a figure with quality 1 or 0, empty with quality 8).
std::string WithQuality(const std::string& v, int& way) {
    if (!v.empty()) return v + ",8";
    switch (way++ % 4) {
        case 0:
            return ",1";
        case 1:
            return "12.3,1";
        case 2:
            return "0.0,0";
        default:
            return ",8";
    }
}

// The download layout of the same hours, for station `name`: temperature, precipitation
// (with 現象なし情報), sunshine, wind speed with its direction, in another order than
// the table layout, with quality and homogeneity columns.
std::vector<std::string> DownloadLayout(const std::vector<THourRow>& rows,
                                        const std::string& name = "テスト") {
    std::vector<std::string> lines = {"ダウンロードした時刻：2010/10/02 09:15:00", ""};
    std::string st = "";
    for (int i = 0; i < 13; ++i) st += "," + name;
    lines.push_back(st);
    lines.push_back(
        "年月日時,気温(℃),気温(℃),気温(℃),降水量(mm),降水量(mm),降水量(mm),降水量(mm),日照時間("
        "時間),日照時間(時間),"
        "日照時間(時間),風速(m/s),風速(m/s),風速(m/s)");
    lines.push_back(
        ",,品質情報,均質番号,,現象なし情報,品質情報,均質番号,,品質情報,均質番号,,風向,品質情報");
    int way = 0;
    for (const THourRow& r : rows) {
        const std::string none = r.Precip == "0.0" ? "1" : "0";
        lines.push_back(DateHour(r.Date, r.Hour) + "," + WithQuality(r.Temp, way) + ",1," +
                        (r.Precip.empty() ? "" : r.Precip) + "," + none + "," +
                        (r.Precip.empty() ? "1" : "8") + ",1," + WithQuality(r.Sun, way) + ",1," +
                        (r.Wind.empty() ? "" : r.Wind) + ",南南西," + (r.Wind.empty() ? "1" : "8"));
    }
    return lines;
}

class StationImport : public wtest::WeatherTest {
protected:
    // Imports with the chooser's proposals (columns and span); returns the message.
    std::string ImportProposed(TWeather& w, const std::string& path, int station = 0) {
        const TAmedasSource source = LoadAmedasSource(path);
        const std::vector<int> c = ProposeAmedasColumns(source, station);
        std::string first, last;
        ProposeAmedasSpan(source, c, first, last);
        std::string message = "stale";
        w.ImportAmedas(path, first, last, c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1, c[4] - 1,
                       c[5] - 1, message);
        return message;
    }
};

}  // namespace

TEST_F(StationImport, TheSameSeasonInBothLayoutsGivesTheSameSet) {
    const std::vector<THourRow> rows = Season(D(5, 1), D(9, 30));
    const std::string table = Write("season.csv", TableLayout(rows));
    const std::string download = Write("data.csv", DownloadLayout(rows));
    EXPECT_EQ(LoadAmedasSource(table).Format, TAmedasFormat::Table);
    EXPECT_EQ(LoadAmedasSource(download).Format, TAmedasFormat::Download);

    TWeather fromTable(*Manage), fromDownload(*Manage);
    const std::string m1 = ImportProposed(fromTable, table);
    const std::string m2 = ImportProposed(fromDownload, download);
    EXPECT_EQ(m1, "欠測値で設定した値がありました");  // the pairs of gaps stay missing
    EXPECT_EQ(m2, m1);
    EXPECT_EQ(fromDownload.StartDate, D(5, 1));
    EXPECT_EQ(fromDownload.EndDate,
              D(9, 30));  // the last line, 1 October 0:00, closes 30 September
    EXPECT_EQ(fromDownload.Title, "data(テスト)アメダスファイル");
    ExpectSameSet(fromTable, fromDownload);

    // A day's totals run from 1:00 to 0:00 of the next date.
    long double precip = 0;
    bool missing = false;
    for (const THourRow& r : rows) {
        if (r.Date != D(6, 10)) continue;
        if (r.Precip.empty())
            missing = true;
        else
            precip += StrToFloat(r.Precip);
    }
    ASSERT_FALSE(missing);
    EXPECT_NEAR(
        static_cast<double>(fromDownload.GetDay(fromDownload.IndexOfDate(D(6, 10))).Precipitation),
        static_cast<double>(precip), 1e-9);

    // The filled and the missing temperatures did happen.
    int filled = 0, left = 0;
    for (const TWeatherDay& d : fromDownload.Days)
        for (long double t : d.Temperature) (t == 999 ? left : filled)++;
    EXPECT_GT(left, 0);
    EXPECT_GT(filled, 1000);
}

// The fixture of hours 1 to 24 (with titles, a comment, a repeated heading, a footer
// and one temperature to fill) written in the download layout.
TEST_F(StationImport, TheHoursOneToTwentyFourFixtureInTheDownloadLayout) {
    std::vector<THourRow> rows;
    for (const std::string& line : ReadTextLines(Fixture("amedas_1to24.csv"))) {
        const std::vector<std::string> items = SplitCommaText(line);
        int hour = 0;
        double date = 0;
        if (items.size() < 6 || !TryStrToInt(items[1], hour) || !TryStrToDate(items[0], date))
            continue;
        auto value = [](const std::string& v) { return v == "999" ? std::string() : v; };
        rows.push_back(
            {date, hour, value(items[2]), value(items[3]), value(items[4]), value(items[5])});
    }
    ASSERT_EQ(rows.size(), 48u);
    const std::string download = Write("fixture.csv", DownloadLayout(rows, "東京"));

    TWeather a(*Manage), b(*Manage);
    std::string m1, m2;
    a.ImportAmedas(Fixture("amedas_1to24.csv"), "2010/05/01", "2010/05/02", 0, 1, 2, 3, 4, 5, m1);
    EXPECT_EQ(ImportProposed(b, download), "結束値を平均にて設定しました");
    EXPECT_EQ(m1, "結束値を平均にて設定しました");
    ExpectSameSet(a, b);
    EXPECT_NEAR(static_cast<double>(b.GetDay(0).Temperature[5]), 19.3333, 1e-9);
}

TEST_F(StationImport, SeveralStationsAreChosenByTheirColumns) {
    // Two stations side by side: the second one's temperatures are 10 degrees lower.
    const std::vector<THourRow> rows = Season(D(7, 1), D(7, 3));
    std::vector<THourRow> cold = rows;
    for (THourRow& r : cold)
        if (!r.Temp.empty()) r.Temp = FormatFloat("0.0", StrToFloat(r.Temp) - 10);
    const std::vector<std::string> a = DownloadLayout(rows, "東京"),
                                   b = DownloadLayout(cold, "横浜");
    std::vector<std::string> both;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string tail = b[i].substr(std::min(b[i].find(','), b[i].size()));
        both.push_back(i < 2 ? a[i] : a[i] + tail);
    }
    const std::string path = Write("two.csv", both);
    const TAmedasSource source = LoadAmedasSource(path);
    EXPECT_EQ(source.StationNames(), (std::vector<std::string>{"東京", "横浜"}));
    EXPECT_EQ(ProposeAmedasColumns(source, 0), (std::vector<int>{1, 1, 5, 12, 2, 9}));
    EXPECT_EQ(ProposeAmedasColumns(source, 1), (std::vector<int>{1, 1, 18, 25, 15, 22}));
    EXPECT_EQ(source.Preview.Cell(0, 15), "横浜 気温(℃) 品質情報");
    EXPECT_EQ(source.Preview.Cell(1, 0), "2010/7/1 1:00:00");
    EXPECT_EQ(source.Preview.RowCount, 1 + 72);

    TWeather tokyo(*Manage), yokohama(*Manage), alone(*Manage);
    ImportProposed(tokyo, path, 0);
    ImportProposed(yokohama, path, 1);
    ImportProposed(alone, Write("cold.csv", b));
    EXPECT_EQ(yokohama.Title, "two(横浜)アメダスファイル");
    ExpectSameSet(yokohama, alone);
    int compared = 0;
    for (int i = 0; i < tokyo.DayCount(); ++i) {
        for (std::size_t p = 0; p < 8; ++p) {
            const long double t = tokyo.GetDay(i).Temperature[p],
                              y = yokohama.GetDay(i).Temperature[p];
            if (t == 999 || t == 0) continue;
            EXPECT_NEAR(static_cast<double>(t - y), 10.0, 1e-9) << i << " " << p;
            ++compared;
        }
    }
    EXPECT_GT(compared, 10);
    EXPECT_EQ(tokyo.GetDay(1).Precipitation, yokohama.GetDay(1).Precipitation);
}

TEST_F(StationImport, RefusalsAndErrorsOfTheDownloadLayout) {
    const std::vector<THourRow> rows = Season(D(7, 1), D(7, 2));
    std::vector<std::string> lines = DownloadLayout(rows);
    const std::string good = Write("good.csv", lines);

    TWeather w(2010);
    w.SetStartDate(D(6, 1));
    w.SetEndDate(D(6, 3));
    w.GenerateDays();
    w.Title = "keep";
    std::string message;
    // Columns that are no value columns, and date or hour elsewhere than column 1, are
    // refused before the set changes.
    const struct {
        std::array<int, 6> columns;
        const char* message;
    } refusals[] = {
        {{0, 0, 4, 11, 2, 8}, "気温 の項目位置 3 列目は値の列ではありません（気温(℃) 品質情報）"},
        {{0, 0, 4, 13, 1, 8}, "風速 の項目位置 14 列目は値の列ではありません（風向 品質情報）"},
        {{0, 0, 4, 11, 1, 40},
         "日照時間 の項目位置 41 列目は値の列ではありません（ファイルの列の外です）"},
        {{0, 1, 4, 11, 1, 8},
         "ダウンロード形式のファイルでは 年月日 と 時 はどちらも 1 列目（年月日時）です"},
    };
    for (const auto& r : refusals) {
        const auto& c = r.columns;
        EXPECT_EQ(MessageOf([&] {
                      w.ImportAmedas(good, "2010/07/01", "2010/07/02", c[0], c[1], c[2], c[3], c[4],
                                     c[5], message);
                  }),
                  r.message);
    }
    EXPECT_EQ(w.Title, "keep");
    EXPECT_EQ(w.DayCount(), 3);
    EXPECT_EQ(MessageOf([&] {
                  w.ImportAmedas(good, "2010/07/01", "2010/07/02", 0, 0, 4, 11, 1, 8, message);
              }),
              "");
    // The column 風向 is a value column, just not a number: its line and column.
    EXPECT_EQ(MessageOf([&] {
                  w.ImportAmedas(good, "2010/07/01", "2010/07/02", 0, 0, 4, 12, 1, 8, message);
              }),
              good + " の 6 行目 13 列目: '南南西' は正しい数値ではありません");

    // A bad figure inside the span names line and column; the same outside the span
    // does not stop the import.
    std::vector<std::string> bad = lines;
    bad[5 + 30] = DateHour(D(7, 2), 7) + ",1.2.3,8,1,0.0,1,8,1,0.0,8,1,1.0,北,8";
    const std::string badPath = Write("bad.csv", bad);
    EXPECT_EQ(MessageOf([&] {
                  w.ImportAmedas(badPath, "2010/07/01", "2010/07/02", 0, 0, 4, 11, 1, 8, message);
              }),
              badPath + " の 36 行目 2 列目: '1.2.3' は正しい数値ではありません");
    EXPECT_EQ(MessageOf([&] {
                  w.ImportAmedas(badPath, "2010/07/01", "2010/07/01", 0, 0, 4, 11, 1, 8, message);
              }),
              "");

    // A line the reader cannot read is refused whole, before the set changes.
    std::vector<std::string> broken = lines;
    broken.push_back("合計,,,");
    const std::string brokenPath = Write("broken.csv", broken);
    w.Title = "keep";
    EXPECT_EQ(MessageOf([&] {
                  w.ImportAmedas(brokenPath, "2010/07/01", "2010/07/02", 0, 0, 4, 11, 1, 8,
                                 message);
              }),
              brokenPath + " の " + std::to_string(broken.size()) +
                  " 行目 1 列目: '合計' は年月日時（yyyy/m/d h:00:00）ではありません");
    EXPECT_EQ(w.Title, "keep");
}

TEST_F(StationImport, AnExplicitLayoutOverridesLineOne) {
    // The download layout without its first two lines is read when asked for.
    std::vector<std::string> lines = DownloadLayout(Season(D(7, 1), D(7, 2)));
    const std::string full = Write("full.csv", lines);
    lines.erase(lines.begin(), lines.begin() + 2);
    const std::string cut = Write("cut.csv", lines);
    EXPECT_EQ(LoadAmedasSource(cut).Format, TAmedasFormat::Table);
    const TAmedasSource source = LoadAmedasSource(cut, TAmedasFormat::Download);
    EXPECT_EQ(source.Format, TAmedasFormat::Download);
    EXPECT_EQ(ProposeAmedasColumns(source, 0), (std::vector<int>{1, 1, 5, 12, 2, 9}));
    std::string first, last;
    ProposeAmedasSpan(source, {}, first, last);
    EXPECT_EQ(first, "2010/07/01");
    EXPECT_EQ(last, "2010/07/02");

    TWeather a(2010), b(2010);
    std::string message;
    a.ImportAmedas(full, first, last, 0, 0, 4, 11, 1, 8, message);
    b.ImportAmedas(cut, first, last, 0, 0, 4, 11, 1, 8, message, TAmedasFormat::Download);
    ExpectSameSet(a, b);
}
