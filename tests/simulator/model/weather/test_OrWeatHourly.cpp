// The hourly files of any station or grid cell: the same season written as a station
// file, as a plain hourly CSV and as a NASA POWER hourly file gives the same weather
// set; sunshine from the direct normal irradiance and dew from the relative humidity
// on hand-worked days; the years, the time standards and the errors with their line.
#include <gtest/gtest.h>

#include <cstdint>

#include "OrWeatImport.h"
#include "OrWeath.h"
#include "StationSeason.h"
#include "WeatherTestUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynHourly.h"
#include "WynText.h"

using wtest::D;
using wtest::ExpectSameSet;
using wtest::MessageOf;
using wtest::Season;
using wtest::TableLayout;
using wtest::THourRow;

namespace {

// The season with whole sunshine hours (what DNI can give): a tenth of 5 or more is a
// sunny hour.
std::vector<THourRow> WholeSunSeason(double from, double to) {
    std::vector<THourRow> rows = Season(from, to);
    for (THourRow& r : rows)
        if (!r.Sun.empty()) r.Sun = StrToFloat(r.Sun) >= 0.5L ? "1.0" : "0.0";
    return rows;
}

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// "yyyy-mm-dd" of a date.
std::string Iso(double date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return std::to_string(y) + "-" + Two(m) + "-" + Two(d);
}

// The plain hourly CSV of the rows: timestamps ending their hour, hour 24 written as
// 24:00 of its date or as 00:00 of the next date in turn, missing values as empty
// cells, NA or -999 in turn, the columns in another order than the table layout.
std::vector<std::string> GenericLayout(const std::vector<THourRow>& rows) {
    std::vector<std::string> lines = {
        "Timestamp,Wind_Speed (m/s),temperature (°C),Sunshine,precipitation (mm)"};
    int way = 0;
    auto value = [&way](const std::string& v) -> std::string {
        if (!v.empty()) return v;
        const char* marks[] = {"", "NA", "-999"};
        return marks[way++ % 3];
    };
    int midnight = 0;
    for (const THourRow& r : rows) {
        std::string stamp;
        if (r.Hour < 24)
            stamp = Iso(r.Date) + "T" + Two(r.Hour) + ":00";
        else
            stamp = midnight++ % 2 == 0 ? Iso(r.Date) + "T24:00" : Iso(r.Date + 1) + " 00:00:00";
        lines.push_back(stamp + "," + value(r.Wind) + "," + value(r.Temp) + "," + value(r.Sun) +
                        "," + value(r.Precip));
    }
    return lines;
}

struct TPowerHeader {
    std::string Standard = "LST";
    bool WithDni = true;
    bool WithHumidity = false;
};

// The NASA POWER hourly CSV of the rows: HR is the start of the hour (hour h of a date
// is HR h-1), -999 for a missing value, the sunshine as a direct normal irradiance
// on both sides of 120 W/m² (the limit itself among them).
std::vector<std::string> PowerLayout(const std::vector<THourRow>& rows, const TPowerHeader& h = {},
                                     int shiftHours = 0) {
    std::vector<std::string> lines = {
        "-BEGIN HEADER-",
        "NASA/POWER CERES/MERRA2 Native Resolution Hourly Data",
        "Dates (month/day/year): 05/01/2010 through 09/30/2010 in " + h.Standard,
        "Location: Latitude  14.1700   Longitude 121.2500",
        "Elevation from MERRA-2: Average for 0.5 x 0.625 degree lat/lon region = 40.12 meters",
        "The value for missing source data that cannot be computed or is outside of the "
        "sources availability range: -999",
        "Parameter(s):",
        "T2M             MERRA-2 Temperature at 2 Meters (C)",
        "PRECTOTCORR     MERRA-2 Precipitation Corrected (mm/hour)",
        "WS2M            MERRA-2 Wind Speed at 2 Meters (m/s)",
    };
    if (h.WithDni)
        lines.push_back(
            "ALLSKY_SFC_SW_DNI CERES SYN1deg All Sky Surface Shortwave Downward "
            "Direct Normal Irradiance (Wh/m^2)");
    lines.push_back("-END HEADER-");
    lines.push_back(std::string("YEAR,MO,DY,HR,T2M,PRECTOTCORR,WS2M") +
                    (h.WithDni ? ",ALLSKY_SFC_SW_DNI" : "") + (h.WithHumidity ? ",RH2M" : ""));
    const char* sunny[] = {"120.00", "120.01", "350.5", "812.25", "999.00"};
    const char* dull[] = {"0.00", "119.99", "45.1", "0", "88"};
    int n = 0;
    for (const THourRow& r : rows) {
        // The start of the hour, moved by shiftHours (a file in UTC starts earlier).
        long long start = static_cast<long long>(r.Date) * 24 + (r.Hour - 1) - shiftHours;
        const long long day = start >= 0 ? start / 24 : -((-start + 23) / 24);
        const int hr = static_cast<int>(start - day * 24);
        int y = 0, m = 0, d = 0;
        DecodeDate(static_cast<double>(day), y, m, d);
        auto v = [](const std::string& s) { return s.empty() ? std::string("-999") : s; };
        std::string line = std::to_string(y) + "," + std::to_string(m) + "," + std::to_string(d) +
                           "," + std::to_string(hr) + "," + v(r.Temp) + "," + v(r.Precip) + "," +
                           v(r.Wind);
        if (h.WithDni)
            line += "," + (r.Sun.empty()    ? std::string("-999")
                           : r.Sun == "1.0" ? std::string(sunny[n % 5])
                                            : std::string(dull[n % 5]));
        if (h.WithHumidity) line += ",80";
        lines.push_back(line);
        ++n;
    }
    return lines;
}

// UTF-8 lines, LF, no byte-order mark (as R and pandas write them).
void WriteUtf8(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\n";
    wtest::WriteBytes(path, bytes);
}

class HourlyImport : public wtest::WeatherTest {
protected:
    // Imports with the chooser's proposals (columns and span); returns the message.
    std::string ImportProposed(TWeather& w, const std::string& path, TAmedasOptions options = {},
                               std::string first = {}, std::string last = {}) {
        const TAmedasSource source = LoadAmedasSource(path, options.Format, options.UtcOffset);
        const std::vector<int> c = ProposeAmedasColumns(source, 0);
        std::string pf, pl;
        ProposeAmedasSpan(source, c, pf, pl);
        if (first.empty()) first = pf;
        if (last.empty()) last = pl;
        options.Format = source.Format;
        if (options.HumidityColumn < 0) options.HumidityColumn = ProposeHumidityColumn(source) - 1;
        std::string message = "stale";
        w.ImportAmedas(path, first, last, c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1, c[4] - 1,
                       c[5] - 1, message, options);
        notes = options.Notes;
        return message;
    }

    bool HasNote(const std::string& part) const {
        for (const std::string& n : notes)
            if (n.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> notes;
};

}  // namespace

TEST_F(HourlyImport, TheSameSeasonInThreeLayoutsGivesTheSameSet) {
    const std::vector<THourRow> rows = WholeSunSeason(D(5, 1), D(9, 30));
    const std::string table = Write("season.csv", TableLayout(rows));
    const std::string generic = Path("season-generic.csv");
    WriteUtf8(generic, GenericLayout(rows));
    const std::string power = Write("season-power.csv", PowerLayout(rows));
    EXPECT_EQ(LoadAmedasSource(table).Format, TAmedasFormat::Table);
    EXPECT_EQ(LoadAmedasSource(generic).Format, TAmedasFormat::Generic);
    EXPECT_EQ(LoadAmedasSource(power).Format, TAmedasFormat::Power);

    TWeather fromTable(*Manage), fromGeneric(*Manage), fromPower(*Manage);
    std::string table1, table2;
    {
        const TAmedasSource source = LoadAmedasSource(table);
        const std::vector<int> c = ProposeAmedasColumns(source, 0);
        ProposeAmedasSpan(source, c, table1, table2);
        std::string message;
        fromTable.ImportAmedas(table, table1, table2, c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1,
                               c[4] - 1, c[5] - 1, message);
        EXPECT_EQ(message, "欠測値で設定した値がありました");
    }
    EXPECT_EQ(ImportProposed(fromGeneric, generic), "欠測値で設定した値がありました");
    EXPECT_TRUE(HasNote("2010 年の値を読みました"));
    EXPECT_EQ(ImportProposed(fromPower, power), "欠測値で設定した値がありました");
    EXPECT_TRUE(HasNote("緯度 14.1700, 経度 121.2500, 標高 40.12 m, 時刻 LST")) << notes[0];
    EXPECT_TRUE(HasNote("ALLSKY_SFC_SW_DNI")) << notes.size();
    EXPECT_TRUE(HasNote("WS2M（地上 2 m）の値のまま"));
    EXPECT_EQ(fromPower.Title, "season-power(緯度14.1700 経度121.2500)POWERファイル");
    EXPECT_EQ(fromGeneric.Title, "season-generic時別値ファイル");

    // The table layout's last day lacks its midnight hour (the file's last line); the
    // span proposals of the hourly layouts end on the day the last hour belongs to.
    EXPECT_EQ(fromGeneric.StartDate, D(5, 1));
    EXPECT_EQ(fromGeneric.EndDate, D(9, 30));
    ExpectSameSet(fromGeneric, fromPower);
    // Against the station file over the same span.
    TWeather sameSpan(*Manage);
    ImportProposed(sameSpan, generic, {}, table1, table2);
    ExpectSameSet(fromTable, sameSpan);

    int sunny = 0;
    for (const TWeatherDay& d : fromPower.Days) sunny += d.Sunshine > 0 && d.Sunshine < 999;
    EXPECT_GT(sunny, 100);
}

TEST_F(HourlyImport, AFileInUtcNeedsItsOffsetAndThenGivesTheLocalSet) {
    const std::vector<THourRow> rows = WholeSunSeason(D(6, 1), D(6, 30));
    const std::string lst = Write("lst.csv", PowerLayout(rows));
    TPowerHeader utcHeader;
    utcHeader.Standard = "UTC";
    const std::string utc = Write("utc.csv", PowerLayout(rows, utcHeader, 8));

    TWeather w(*Manage);
    const std::string refused = MessageOf([&] { LoadAmedasSource(utc); });
    EXPECT_NE(refused.find("utc.csv の 12 行目 1 列目"), std::string::npos) << refused;
    EXPECT_NE(refused.find("time-standard=LST"), std::string::npos) << refused;
    EXPECT_NE(refused.find("--utc-offset"), std::string::npos) << refused;
    TAmedasOptions offset;
    offset.UtcOffset = 8;
    const std::string twice = MessageOf([&] { LoadAmedasSource(lst, TAmedasFormat::Auto, 8); });
    EXPECT_NE(twice.find("LST"), std::string::npos) << twice;

    TWeather fromLst(*Manage), fromUtc(*Manage);
    ImportProposed(fromLst, lst, {}, "2010/06/02", "2010/06/29");
    ImportProposed(fromUtc, utc, offset, "2010/06/02", "2010/06/29");
    EXPECT_TRUE(HasNote("UTC+8 時間で換算"));
    ExpectSameSet(fromLst, fromUtc);

    // The plain layout: a timestamp in UTC ("Z") the same way.
    std::vector<std::string> lines = {"datetime,temp,rain,wind,sunshine",
                                      "2010-06-01T01:00Z,20.0,0.0,1.0,0.0"};
    const std::string z = Write("z.csv", lines);
    const std::string zMessage = MessageOf([&] { LoadAmedasSource(z); });
    EXPECT_NE(zMessage.find("z.csv の 2 行目 1 列目"), std::string::npos) << zMessage;
    EXPECT_EQ(LoadAmedasSource(z, TAmedasFormat::Auto, -5).Hourly->Records[0].Hour, 20);
}

// Sunshine hour by hour from DNI: at or above 120 W/m² one hour, below none; a missing
// DNI between a sunny and a dull hour is their mean, half an hour.
TEST_F(HourlyImport, SunshineFromTheDirectNormalIrradianceOnAHandWorkedDay) {
    // HR 0..23 of 1 June and HR 0 of 2 June (the hour ending 1:00 of 2 June).
    const char* dni[] = {"0",   "0",      "0",    "0",   "0",   "0", "50",  "119.99",
                         "120", "120.01", "300",  "999", "800", "0", "121", "119",
                         "500", "130",    "-999", "0",   "0",   "0", "0",   "0"};
    std::vector<std::string> lines = PowerLayout({});
    for (int hr = 0; hr < 24; ++hr)
        lines.push_back("2010,6,1," + std::to_string(hr) + ",25.0,0.0,1.0," + dni[hr]);
    lines.push_back("2010,6,2,0,25.0,0.0,1.0,0");
    const std::string path = Write("dni.csv", lines);
    TWeather w(*Manage);
    EXPECT_EQ(ImportProposed(w, path, {}, "2010/06/01", "2010/06/01"),
              "結束値を平均にて設定しました");
    // 120, 120.01, 300, 999, 800, 121, 500, 130: eight hours, and half of the missing one.
    EXPECT_EQ(w.GetDay(0).Sunshine, 8.5L);
}

// Dew from the relative humidity: 90 % and more is dew, 95 % and more heavy dew; the
// episodes of a day run from noon to noon; a missing humidity is a dry hour.
TEST_F(HourlyImport, DewFromTheRelativeHumidityOnHandWorkedDays) {
    // The hours ending 13:00 of 1 June to 12:00 of 3 June; every value but these is
    // 60 % and dry.
    auto rh = [](int day, int hour) -> std::string {
        if (day == 1 && hour == 20) return "91";
        if (day == 1 && hour == 21) return "92";
        if (day == 1 && hour == 22) return "85";
        if (day == 1 && hour == 23) return "96";
        if (day == 2 && hour == 0) return "97";
        if (day == 2 && hour >= 1 && hour <= 5) return "93";
        if (day == 2 && hour == 6) return "NA";
        if (day == 2 && hour == 7) return "95";
        if (day == 2 && hour == 13) return "96";
        if ((day == 2 && hour == 23) || (day == 3 && hour == 0)) return "92";
        return "60";
    };
    std::vector<std::string> lines = {"timestamp,temperature,precipitation,wind,sunshine,rh"};
    for (int day = 1; day <= 3; ++day)
        for (int hour = 0; hour < 24; ++hour) {
            if ((day == 1 && hour < 13) || (day == 3 && hour > 12)) continue;
            // Rain in the three hours after midnight of 1 June, and after noon of 2 June.
            const bool rain = (day == 2 && hour == 2) || (day == 2 && hour == 14);
            lines.push_back("2010-06-0" + std::to_string(day) + " " + Two(hour) + ":00,22.0," +
                            (rain ? "0.5" : "0.0") + ",1.0,0.0," + rh(day, hour));
        }
    const std::string path = Write("rh.csv", lines);
    TWeather w(*Manage);
    TAmedasOptions options;
    options.DewFromHumidity = true;
    ImportProposed(w, path, options, "2010/06/01", "2010/06/02");
    const TWeatherDay first = w.GetDay(0);
    // 19:00-21:00 dew; 22:00-5:00 heavy from 22:00; 6:00-7:00 heavy from 6:00.
    EXPECT_EQ(first.DewOnset, (std::array<long double, 5>{19, 22, 6, 0, 0}));
    EXPECT_EQ(first.DewHeavy, (std::array<long double, 5>{0, 22, 6, 0, 0}));
    EXPECT_EQ(first.DewEnd, (std::array<long double, 5>{21, 5, 7, 0, 0}));
    // 21 o'clock dew; 24 heavy with the rain of 0-3 o'clock; 3 and 6 heavy.
    EXPECT_EQ(first.Wetness, (std::array<std::uint8_t, 8>{0, 0, 0, 1, 3, 2, 2, 0}));
    // 2 June: heavy from noon (written 12.1) with rain after noon, and dew from 22:00 to
    // midnight (written 24). The wetness rule reads a heavy dew from noon in rain only
    // in the last episode of the day, so period 12 is dew, and period 24 is dew.
    const TWeatherDay second = w.GetDay(1);
    EXPECT_EQ(second.DewOnset, (std::array<long double, 5>{12, 22, 0, 0, 0}));
    EXPECT_EQ(second.DewHeavy, (std::array<long double, 5>{12.1L, 0, 0, 0, 0}));
    EXPECT_EQ(second.DewEnd, (std::array<long double, 5>{13, 24, 0, 0, 0}));
    EXPECT_EQ(second.Wetness, (std::array<std::uint8_t, 8>{1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(HasNote("2 日に設定しました"));
    EXPECT_TRUE(HasNote("湿度の欠測 1 時間"));

    // Without the choice the set has no dew, as after a station import.
    TWeather plain(*Manage);
    ImportProposed(plain, path, {}, "2010/06/01", "2010/06/02");
    EXPECT_EQ(plain.GetDay(0).DewOnset, (std::array<long double, 5>{}));
    EXPECT_EQ(plain.GetDay(0).Wetness, (std::array<std::uint8_t, 8>{}));
}

TEST_F(HourlyImport, AFileOfSeveralYearsNeedsTheYearChosen) {
    std::vector<std::string> lines = {"time,temp,rain,wind,sunshine"};
    for (int year : {2010, 2011})
        for (int day = 1; day <= 2; ++day)
            for (int hour = 1; hour <= 24; ++hour)
                lines.push_back(std::to_string(year) + "-06-0" + std::to_string(day) + "T" +
                                Two(hour) + ":00," + (year == 2010 ? "20.0" : "30.0") +
                                ",0.0,1.0,0.0");
    const std::string path = Write("years.csv", lines);
    TWeather w(*Manage);
    const std::string refused = MessageOf([&] { ImportProposed(w, path); });
    EXPECT_NE(refused.find("years.csv には 2010, 2011 年の値があります"), std::string::npos)
        << refused;
    ImportProposed(w, path, {}, "2011/06/01", "2011/06/02");
    EXPECT_EQ(w.GetDay(0).Temperature[0], 30);
    EXPECT_TRUE(HasNote("2011 年の値を読みました"));
    ImportProposed(w, path, {}, "2010/06/01", "2010/06/02");
    EXPECT_EQ(w.GetDay(0).Temperature[0], 20);
    // A year the file does not hold: no hour of the span.
    EXPECT_NE(MessageOf([&] {
                  ImportProposed(w, path, {}, "2012/06/01", "2012/06/02");
              }).find("観測値がない"),
              std::string::npos);
}

// Every refusal names the file, the line and the column.
TEST_F(HourlyImport, BadFilesAreRefusedWithTheirLineAndColumn) {
    const std::string heading = "timestamp,temperature,precipitation,wind_speed,sunshine";
    const std::string good = "2010-06-01T01:00,20.0,0.0,1.0,0.0";
    struct TCase {
        const char* Name;
        std::vector<std::string> Lines;
        const char* Where;
        const char* What;
    };
    std::vector<std::string> noEnd = PowerLayout({});
    noEnd.erase(noEnd.end() - 2);  // the end of the header
    std::vector<std::string> badHr = PowerLayout({});
    badHr.push_back("2010,6,1,24,20.0,0.0,1.0,0.0");
    TPowerHeader noDni;
    noDni.WithDni = false;
    std::vector<std::string> noT2m = PowerLayout({});
    noT2m.back() = "YEAR,MO,DY,HR,T2MDEW,PRECTOTCORR,WS2M,ALLSKY_SFC_SW_DNI";
    const std::vector<TCase> cases = {
        {"half.csv",
         {heading, good, "2010-06-01T02:30,20.0,0.0,1.0,0.0"},
         "3 行目 1 列目",
         "毎正時"},
        {"slash.csv",
         {heading, good, "2010/06/01 03:00,20.0,0.0,1.0,0.0"},
         "3 行目 1 列目",
         "ISO 8601"},
        {"day.csv",
         {heading, good, "2010-02-30T03:00,20.0,0.0,1.0,0.0"},
         "3 行目 1 列目",
         "ISO 8601"},
        {"noend.csv", noEnd, "1 行目 1 列目", "-END HEADER-"},
        {"hr.csv", badHr, "14 行目 4 列目", "HR 24"},
        {"nodni.csv", PowerLayout({}, noDni), "12 行目 1 列目", "ALLSKY_SFC_SW_DNI"},
        {"not2m.csv", noT2m, "13 行目 1 列目", "T2M（気温）"},
    };
    for (const TCase& c : cases) {
        const std::string path = Write(c.Name, c.Lines);
        const std::string m = MessageOf([&] { LoadAmedasSource(path); });
        EXPECT_NE(m.find(std::string(c.Name) + " の " + c.Where), std::string::npos)
            << c.Name << ": " << m;
        EXPECT_NE(m.find(c.What), std::string::npos) << c.Name << ": " << m;
    }

    // A value that is no number, raised when the hour is used.
    const std::string bad = Write("bad.csv", {heading, good, "2010-06-01T02:00,warm,0.0,1.0,0.0",
                                              "2010-06-01T03:00,20.0,0.0,1.0,0.0"});
    TWeather w(*Manage);
    const std::string m = MessageOf([&] { ImportProposed(w, bad); });
    EXPECT_NE(m.find("bad.csv の 3 行目 2 列目: 'warm'"), std::string::npos) << m;

    // A needed column missing from the headings, a wrong layout forced, dew without
    // humidity, and the hourly options on a station file.
    const std::string noWind = Write("nowind.csv", {"timestamp,temperature,rain,sunshine", good});
    const TAmedasSource source = LoadAmedasSource(noWind);
    const std::string nw =
        MessageOf([&] { CheckHourlyEntries(source, ProposeAmedasColumns(source, 0)); });
    EXPECT_NE(nw.find("nowind.csv の 1 行目（見出しの行）に 風速 の列がありません"),
              std::string::npos)
        << nw;
    const std::string generic = Write("generic.csv", {heading, good});
    EXPECT_NE(MessageOf([&] {
                  LoadAmedasSource(generic, TAmedasFormat::Power);
              }).find("generic.csv の 1 行目 1 列目"),
              std::string::npos);
    TAmedasOptions dew;
    dew.DewFromHumidity = true;
    EXPECT_NE(MessageOf([&] { ImportProposed(w, generic, dew); }).find("相対湿度の列"),
              std::string::npos);
    // The columns of a POWER file: YEAR and HR for the date and hour, DNI for sunshine.
    const std::string power = Write("cols.csv", PowerLayout(WholeSunSeason(D(6, 1), D(6, 2))));
    TAmedasOptions asPower;
    asPower.Format = TAmedasFormat::Power;
    std::string message;
    const std::string wrongHour = MessageOf([&] {
        w.ImportAmedas(power, "2010/06/01", "2010/06/02", 0, 0, 5, 6, 4, 7, message, asPower);
    });
    EXPECT_NE(
        wrongHour.find("cols.csv: NASA POWER のファイルでは 年月日 は YEAR の列（1 列目）、時 は "
                       "HR の列（4 列目）です"),
        std::string::npos)
        << wrongHour;
    const std::string notDni = MessageOf([&] {
        w.ImportAmedas(power, "2010/06/01", "2010/06/02", 0, 3, 5, 6, 4, 5, message, asPower);
    });
    EXPECT_NE(
        notDni.find("cols.csv: NASA POWER のファイルでは日照時間を直達日射量 ALLSKY_SFC_SW_DNI"),
        std::string::npos)
        << notDni;
    const std::string table = Write("table.csv", TableLayout(WholeSunSeason(D(6, 1), D(6, 2))));
    EXPECT_NE(MessageOf([&] { ImportProposed(w, table, dew); }).find("時別値の CSV と NASA POWER"),
              std::string::npos);
}

// The heading names the layout recognises, whatever the case and with units.
TEST(HourlyHeadings, NamesOfTheQuantities) {
    const std::pair<const char*, THourlyQuantity> names[] = {
        {"Temperature (°C)", THourlyQuantity::Temperature},
        {"TEMP", THourlyQuantity::Temperature},
        {"気温(℃)", THourlyQuantity::Temperature},
        {"T2M", THourlyQuantity::Temperature},
        {"rain [mm]", THourlyQuantity::Precipitation},
        {"降水量(mm)", THourlyQuantity::Precipitation},
        {"PRECTOTCORR", THourlyQuantity::Precipitation},
        {"wind_speed", THourlyQuantity::Wind},
        {"風速(m/s)", THourlyQuantity::Wind},
        {"Sunshine", THourlyQuantity::Sunshine},
        {"日照時間(h)", THourlyQuantity::Sunshine},
        {"ALLSKY_SFC_SW_DNI", THourlyQuantity::Dni},
        {"RH", THourlyQuantity::Humidity},
        {"relative_humidity (%)", THourlyQuantity::Humidity},
        {"湿度(%)", THourlyQuantity::Humidity},
    };
    for (const auto& [name, quantity] : names) {
        THourlyQuantity q{};
        EXPECT_TRUE(HourlyHeadingQuantity(name, q)) << name;
        EXPECT_EQ(q, quantity) << name;
    }
    THourlyQuantity q{};
    EXPECT_FALSE(HourlyHeadingQuantity("T2MDEW", q));
    EXPECT_FALSE(HourlyHeadingQuantity("wind_direction", q));
}
