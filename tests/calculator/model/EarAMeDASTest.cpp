#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "EarAMeDAS.h"
#include "EarConsts.h"
#include "EarCooling.h"
#include "EarTestUtil.h"
#include "WynFormat.h"
#include "WynText.h"

namespace {

const std::string Data = KEV_TEST_DATA;

// Hourly lines "47,date,hour,0.0,20.0,0.0" for `days` days from August 1st 2008.
std::vector<std::string> HourLines(int days, int firstHour) {
    std::vector<std::string> lines{"47,年月日,時,降水量,気温,日照時間"};
    for (int d = 0; d < days; ++d)
        for (int h = firstHour; h < firstHour + 24; ++h)
            lines.push_back("47," + FormatDateTime("yyyy/mm/dd", EncodeDate(2008, 8, 1) + d) + "," +
                            std::to_string(h) + ",0.0,20.0,0.0");
    return lines;
}

// Twelve days of hours from 1 August 2010, temperatures 15.0 to 23.9, two of them
// without observation (5:00 of 4 August, midnight closing 7 August).
struct TAugustHour {
    double Date = 0;
    int Hour = 0;  // 1..24
    std::string Temp;
    bool Missing = false;
};
std::vector<TAugustHour> TwelveAugustDays() {
    std::vector<TAugustHour> hours;
    for (int d = 0; d < 12; ++d)
        for (int h = 1; h <= 24; ++h) {
            const int tenths = 150 + ((d * 7 + h * 3) % 90);
            hours.push_back({EncodeDate(2010, 8, 1) + d, h, FormatFloat("0.0", tenths / 10.0L),
                             (d == 3 && h == 5) || (d == 6 && h == 24)});
        }
    return hours;
}

class EarAMeDASFile : public EarTempDir {
protected:
    // The file read from 1 August 2010 and the coefficient of ten days: the file must
    // read without error or warning into `hours` records.
    TCoolingResult CoefficientOf(const std::string& name, std::size_t hours,
                                 TAMeDASLoad* load = nullptr) {
        TAMeDASState s;
        s.FileName = Path(name);
        s.FromDate = "2010/08/01";
        const TAMeDASLoad r = LoadAMeDASFile(s);
        EXPECT_EQ(r.Error, "") << name;
        EXPECT_EQ(r.Records.size(), hours) << name;
        EXPECT_EQ(r.Warning, "") << name;
        if (load) *load = r;
        TCoolingResult c = CalcCoefficient(r.Records, s.FromDate, 10, "0.01");
        EXPECT_EQ(c.Error, "") << name;
        return c;
    }
};

}  // namespace

TEST(EarAMeDASLoad, NamedColumnsAndHeadLines) {
    TAMeDASState s;
    s.FileName = Data + "/amedas_named.csv";
    const TAMeDASLoad r = LoadAMeDASFile(s);
    ASSERT_TRUE(r.Loaded);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.HeadLines, (std::vector<std::string>{"観測所,新潟,47604", "1,ダミー"}));
    ASSERT_EQ(r.Records.size(), 3u);  // the last record has a row of its own
    EXPECT_EQ(r.Records[0].Date, "2008/08/01");
    EXPECT_EQ(r.Records[0].Hour, "1");
    EXPECT_EQ(r.Records[0].Rain, "0.0");
    EXPECT_EQ(r.Records[0].Temp, "22.5");
    EXPECT_EQ(r.Records[0].Sun, "0.0");
    EXPECT_EQ(r.Records[2].Hour, "3");
    EXPECT_EQ(r.Records[2].Sun, "0.1");
    EXPECT_TRUE(r.CalcEnabled);
    EXPECT_FALSE(r.TakeEnabled);
}

// Titles on a line that begins with letters: default positions, the first data line
// is taken as the title line and not shown.
TEST(EarAMeDASLoad, DefaultColumns) {
    TAMeDASState s;
    s.FileName = Data + "/amedas_default.csv";
    const TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.HeadLines, std::vector<std::string>{"Date,Hour,Rain,Temp,Sun"});
    ASSERT_EQ(r.Records.size(), 2u);
    EXPECT_EQ(r.Records[0].Date, "2008/08/01");
    EXPECT_EQ(r.Records[1].Temp, "22.1");
    EXPECT_EQ(r.Records[1].Sun, "0.2");
}

TEST(EarAMeDASLoad, NoFileChangesNothing) {
    for (const std::string& name : {std::string(), Data + "/missing.csv"}) {
        TAMeDASState s;
        s.FileName = name;
        s.HeadingDate = "    /  /  ";
        s.FromDate = "    /  /  ";
        const TAMeDASLoad r = LoadAMeDASFile(s);
        EXPECT_FALSE(r.Loaded);
        EXPECT_TRUE(r.Records.empty());
        EXPECT_FALSE(r.CalcEnabled);
        EXPECT_EQ(s.FromDate, "    /  /  ");
    }
}

TEST_F(EarAMeDASFile, RecordLineRule) {
    Write("a.csv", {"1,not a record", "日付,not a record", "2008/08/01 no comma", "",
                    "47,年月日,時,降水量,気温,日照時間", "47,2008/08/01,5,0,19.5,0", "00,x,y",
                    "-1,2008/08/02,6,0,18.5,0"});
    TAMeDASState s;
    s.FileName = Path("a.csv");
    const TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.HeadLines, (std::vector<std::string>{"1,not a record", "日付,not a record",
                                                     "2008/08/01 no comma", "", "00,x,y"}));
    ASSERT_EQ(r.Records.size(), 2u);
    EXPECT_EQ(r.Records[1].Date, "2008/08/02");
    EXPECT_EQ(r.Records[1].Temp, "18.5");
}

TEST_F(EarAMeDASFile, LaterTitleOverridesEarlier) {
    Write("a.csv", {"2008,気温,年月日,時,降水量,気温2,日照時間", "2008,5.5,2008/08/01,1,0,25.5,3"});
    TAMeDASState s;
    s.FileName = Path("a.csv");
    const TAMeDASLoad r = LoadAMeDASFile(s);
    ASSERT_EQ(r.Records.size(), 1u);
    EXPECT_EQ(r.Records[0].Temp, "25.5");
    EXPECT_EQ(r.Records[0].Sun, "3");
}

TEST_F(EarAMeDASFile, TooFewItems) {
    // Title line with four fields.
    Write("a.csv", {"2008,年月日,時,気温", "2008,2008/08/01,1,20"});
    TAMeDASState s;
    s.FileName = Path("a.csv");
    s.FromDate = "    /  /  ";
    TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, EarMsgAMeDASFewItems);
    EXPECT_TRUE(r.Records.empty());

    // A record that does not reach the named sunshine column: rows read so far are kept.
    Write("b.csv",
          {"47,年月日,時,降水量,気温,日照時間", "47,2008/08/01,1,0,20,0", "47,2008/08/01,2,0,20"});
    s.FileName = Path("b.csv");
    r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, EarMsgAMeDASFewItems);
    ASSERT_EQ(r.Records.size(), 1u);
    EXPECT_EQ(s.FromDate, "    /  /  ");  // state untouched on failure

    // Unnamed titles: the default columns 0..4 are in use, a three-field record is short.
    Write("c.csv", {"2008/07/31,1,0,20,0", "2008/08/01,1,0,20,0", "2008/08/01,2,0"});
    s.FileName = Path("c.csv");
    r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, EarMsgAMeDASFewItems);
    EXPECT_EQ(r.Records.size(), 1u);
}

// The heading date proposal: the date of grid row (rows - period * 24).
TEST_F(EarAMeDASFile, HeadingDateProposal) {
    struct Case {
        int days;
        int dropLast;
        int period;
        const char* heading;
        const char* expected;
    };
    const Case cases[] = {
        {30, 0, 10, "    /  /  ", "2008/08/21"},  // 720 records, grid of 721 rows: row 481
        {30, 1, 10, "    /  /  ", "2008/08/20"},  // grid of 720 rows: row 480 (08/20 hour 24)
        {30, 0, 10, "2008/08/05", "2008/08/05"},  // a valid date stays
        {30, 0, 10, "2008/13/05", "2008/08/21"},  // an invalid one is replaced
        {10, 0, 10, "", "2008/08/01"},            // 241 grid rows: row 1
        {10, 1, 10, "", ""},                      // 240 grid rows, not more than 240: nothing
        {9, 0, 10, "", ""},
        {30, 0, 40, "", ""},
        {40, 0, 40, "", "2008/08/01"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = HourLines(c.days, 1);
        lines.resize(lines.size() - static_cast<std::size_t>(c.dropLast));
        Write("h.csv", lines);
        TAMeDASState s;
        s.FileName = Path("h.csv");
        s.Period = c.period;
        s.HeadingDate = c.heading;
        s.FromDate = "    /  /  ";
        const TAMeDASLoad r = LoadAMeDASFile(s);
        ASSERT_EQ(r.Error, "");
        EXPECT_EQ(s.HeadingDate, c.expected) << c.days << " " << c.heading;
        EXPECT_EQ(s.FromDate, s.HeadingDate);  // a blank start date takes the heading date
    }
}

TEST_F(EarAMeDASFile, StartDateAndTakeButton) {
    Write("h.csv", HourLines(2, 1));
    TAMeDASState s;
    s.FileName = Path("h.csv");
    s.HeadingDate = "2008/08/05";
    s.FromDate = "2008/08/07";
    s.Coefficient = "1.12";
    TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_EQ(s.FromDate, "2008/08/07");  // not blank: kept
    EXPECT_TRUE(r.TakeEnabled);
    s.Coefficient = "abc";  // read with default 1
    EXPECT_FALSE(LoadAMeDASFile(s).TakeEnabled);
    s.Coefficient = "1.0";
    EXPECT_FALSE(LoadAMeDASFile(s).TakeEnabled);
}

TEST(EarAMeDASBrowse, NextAndPreviousDay) {
    std::vector<TAMeDASRecord> recs;
    for (int d = 1; d <= 3; ++d)
        for (int h = 1; h <= 24; ++h)
            recs.push_back({"2008/08/0" + std::to_string(d), std::to_string(h), "", "", ""});
    EXPECT_EQ(NextDayRow(recs, 1), 25);
    EXPECT_EQ(NextDayRow(recs, 30), 49);
    EXPECT_EQ(NextDayRow(recs, 49), -1);
    EXPECT_EQ(PrevDayRow(recs, 49), 25);
    EXPECT_EQ(PrevDayRow(recs, 60), 25);
    EXPECT_EQ(PrevDayRow(recs, 25), -1);  // row 1 is never examined
    EXPECT_EQ(PrevDayRow(recs, 1), -1);
}

TEST(EarAMeDASBlank, BlankMaskTexts) {
    for (const char* t : {"", "    /  /  ", "____/__/__", "//"})
        EXPECT_TRUE(IsBlankDateText(t)) << t;
    for (const char* t : {"2008/08/01", "2   /  /  "}) EXPECT_FALSE(IsBlankDateText(t)) << t;
}

// A heading line before the records names the columns; the first data line is a record.
TEST_F(EarAMeDASFile, HeadingLineIsTheTitleLine) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> head;  // MemoHead
        std::size_t records;
        std::string firstTemp, firstRain, firstSun;
    };
    const Case cases[] = {
        {"heading line of the sample's layout",
         {"アメダス時別値 試験地", "年月日,時,気温(℃),降水量(mm),風速(m/s),風向,日照時間(h)",
          "2010/06/01,1,15.9,0.0,1.5,南東,0.2", "2010/06/01,2,16.1,0.5,1.3,南,0.0"},
         {"アメダス時別値 試験地"},
         2,
         "15.9",
         "0.0",
         "0.2"},
        {"heading without the hour: the default columns, first data line is the title",
         {"年月日,気温,降水量,風速,日照時間", "2010/06/01,1,15.9,0.0,1.5",
          "2010/06/01,2,16.1,0.5,1.3"},
         {"年月日,気温,降水量,風速,日照時間"},
         1,
         "0.5",
         "16.1",
         "1.3"},
        {"a title record line that names the columns wins over a heading line",
         {"年月日,時,気温,降水量,日照時間", "47,年月日,時,降水量,気温,日照時間",
          "47,2010/06/01,1,0.5,15.9,0.2"},
         {"年月日,時,気温,降水量,日照時間"},
         1,
         "15.9",
         "0.5",
         "0.2"},
        {"only the first heading line is the title line",
         {"年月日,時,気温,降水量,日照時間", "年月日,時,降水量,気温,日照時間",
          "2010/06/01,1,15.9,0.5,0.2"},
         {"年月日,時,降水量,気温,日照時間"},
         1,
         "15.9",
         "0.5",
         "0.2"},
    };
    for (const Case& c : cases) {
        Write("a.csv", c.lines);
        TAMeDASState s;
        s.FileName = Path("a.csv");
        const TAMeDASLoad r = LoadAMeDASFile(s);
        ASSERT_EQ(r.Error, "") << c.name;
        EXPECT_EQ(r.HeadLines, c.head) << c.name;
        ASSERT_EQ(r.Records.size(), c.records) << c.name;
        EXPECT_EQ(r.Records[0].Date, "2010/06/01") << c.name;
        EXPECT_EQ(r.Records[0].Temp, c.firstTemp) << c.name;
        EXPECT_EQ(r.Records[0].Rain, c.firstRain) << c.name;
        EXPECT_EQ(r.Records[0].Sun, c.firstSun) << c.name;
    }

    // A heading title line must have five fields, like any title line.
    Write("b.csv", {"年月日,時,気温", "2010/06/01,1,15.9,0.0,0.2"});
    TAMeDASState s;
    s.FileName = Path("b.csv");
    EXPECT_EQ(LoadAMeDASFile(s).Error, EarMsgAMeDASFewItems);
}

// The project's sample station file: temperatures from the column "気温(℃)", and the
// panel lines and coefficient that tests/calculator/model/data/cooling_reference.py
// computes from the file apart from the program (its output pasted below). The sample's
// season is warm: no daily mean rounds below 20 °C, so x = 0 and c = 1 in any period.
TEST(EarAMeDASSample, CoefficientOfTheSampleStationFile) {
    TAMeDASState s;
    s.FileName = Data + "/../../../../samples/import/amedas-sample.csv";
    s.HeadingDate = "2010/06/01";
    const TAMeDASLoad r = LoadAMeDASFile(s);
    ASSERT_TRUE(r.Loaded);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Warning, "");
    EXPECT_EQ(r.HeadLines, std::vector<std::string>{"アメダス時別値 サンプル観測所（架空の地点）"});
    ASSERT_EQ(r.Records.size(), 121u * 24u);
    EXPECT_EQ(r.Records[0].Date, "2010/06/01");
    EXPECT_EQ(r.Records[0].Hour, "1");
    EXPECT_EQ(r.Records[0].Temp, "15.9");
    EXPECT_EQ(r.Records[0].Rain, "0.0");
    EXPECT_EQ(r.Records[5].Sun, "0.3");

    // cooling_reference.py 2010/06/01 10
    TCoolingResult c = CalcCoefficient(r.Records, "2010/06/01", 10, "0.01");
    ASSERT_EQ(c.Error, "");
    EXPECT_EQ(c.Lines,
              (std::vector<std::string>{"2010/06/01 487.1/24 20.0", "2010/06/02 511.3/24 21.0",
                                        "2010/06/03 498.2/24 21.0", "2010/06/04 475.1/24 20.0",
                                        "2010/06/05 503.5/24 21.0", "2010/06/06 504.9/24 21.0",
                                        "2010/06/07 510.1/24 21.0", "2010/06/08 516.7/24 22.0",
                                        "2010/06/09 526.0/24 22.0", "2010/06/10 491.0/24 20.0"}));
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.CoefficientText, "1");

    // cooling_reference.py 2010/07/14 10: the missing hour of 07/15 (999.0) is left out.
    c = CalcCoefficient(r.Records, "2010/07/14", 10, "0.01");
    ASSERT_GE(c.Lines.size(), 3u);
    EXPECT_EQ(c.Lines[0], "2010/07/14 636.5/24 27.0");
    EXPECT_EQ(c.Lines[1], "2010/07/15 598.0/23 26.0");
    EXPECT_EQ(c.Lines[2], "2010/07/16 612.5/24 26.0");

    // cooling_reference.py 2010/06/01 121: the whole file.
    c = CalcCoefficient(r.Records, "2010/06/01", 40, "0.01");
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.CoefficientText, "1");
}

TEST(EarAMeDASWarning, TemperatureColumnWithoutTemperatures) {
    struct Case {
        std::vector<std::string> temps;
        bool warned;
    };
    const Case cases[] = {
        {{"0.0", "0", "0.0"}, true},      // all 0: a precipitation column
        {{"0.0", "999", "0.0"}, true},    // the missing mark is no value
        {{"120.5", "-35", "46"}, true},   // outside -30 .. 45
        {{"南東", "北"}, true},           // not numbers
        {{"0.0", "0.0", "12.5"}, false},  // one plausible value is enough
        {{"-30", "0"}, false},            // the ends belong to the range
        {{"45.0"}, false},
        {{"999", "999.0"}, false},  // nothing but missing hours: nothing to say
        {{}, false},
    };
    for (const Case& c : cases) {
        std::vector<TAMeDASRecord> recs;
        for (const std::string& t : c.temps) recs.push_back({"2010/06/01", "1", "0", t, "0"});
        const std::string w = TemperatureWarning(recs);
        EXPECT_EQ(w, c.warned ? std::string(EarMsgAMeDASNoTemperature) : std::string())
            << (c.temps.empty() ? "" : c.temps.front());
    }
    // Hours a reader marked as missing are no values either.
    std::vector<TAMeDASRecord> recs{{"2010/06/01", "1", "0", "0.0", "0"},
                                    {"2010/06/01", "2", "0", "", "0"}};
    recs[1].TempMissing = true;
    EXPECT_EQ(TemperatureWarning(recs), EarMsgAMeDASNoTemperature);
    recs[0].TempMissing = true;
    EXPECT_EQ(TemperatureWarning(recs), "");
}

TEST_F(EarAMeDASFile, WarningAfterLoading) {
    // Rainfall where the temperatures should be: read, but with the warning.
    Write("a.csv", {"47,年月日,時,気温,降水量,日照時間", "47,2010/06/01,1,0.0,15.9,0",
                    "47,2010/06/01,2,0.0,16.1,0"});
    TAMeDASState s;
    s.FileName = Path("a.csv");
    TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Records.size(), 2u);
    EXPECT_TRUE(r.CalcEnabled);
    EXPECT_EQ(r.Warning, EarMsgAMeDASNoTemperature);

    Write("a.csv", {"47,年月日,時,降水量,気温,日照時間", "47,2010/06/01,1,0.0,15.9,0"});
    EXPECT_EQ(LoadAMeDASFile(s).Warning, "");
}

TEST(EarAMeDASLoad, RememberedFileGone) {
    TAMeDASState s;
    EXPECT_FALSE(LoadAMeDASFile(s).Missing);  // no file named: nothing to say
    s.FileName = Data + "/missing.csv";
    const TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_FALSE(r.Loaded);
    EXPECT_TRUE(r.Missing);
}

namespace {

// A layout of its own: first line "ダウンロードした時刻", then "date hour temperature"
// records, "-" for an hour without observation.
class TSpaceReader : public TStationReader {
public:
    bool Recognises(const std::vector<std::string>& lines) const override {
        return !lines.empty() && lines[0].starts_with("ダウンロードした時刻");
    }
    void Read(const std::vector<std::string>& lines, const std::string& /*path*/,
              TAMeDASLoad& out) const override {
        out.HeadLines.push_back(lines[0]);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> f = SplitCommaText(lines[i]);
            TAMeDASRecord r{f[0], f[1], "", f[2], ""};
            r.TempMissing = f[2] == "-";
            out.Records.push_back(r);
        }
    }
};

}  // namespace

// Another reader, asked before the calculator's own, reads what it recognises; the rest
// of the window's work (heading date, warning, coefficient) is the same for its records.
TEST_F(EarAMeDASFile, AnotherReaderPlugsIn) {
    const TSpaceReader other;
    const std::vector<const TStationReader*> readers{&other, StationReaders().back()};
    std::vector<std::string> lines{"ダウンロードした時刻：2024/07/01 10:00:00"};
    for (int h = 1; h <= 24; ++h)
        lines.push_back("2010/08/01 " + std::to_string(h) +
                        (h <= 12   ? " 17.0"
                         : h == 13 ? " -"
                                   : " 16.0"));
    Write("d.csv", lines);
    TAMeDASState s;
    s.FileName = Path("d.csv");
    s.HeadingDate = "2010/08/01";
    TAMeDASLoad r = LoadAMeDASFile(s, readers);
    ASSERT_EQ(r.Error, "");
    ASSERT_EQ(r.Records.size(), 24u);
    EXPECT_EQ(r.HeadLines, std::vector<std::string>{lines[0]});
    EXPECT_EQ(s.FromDate, "2010/08/01");
    const TCoolingResult c = CalcCoefficient(r.Records, s.FromDate, 10, "0.01");
    ASSERT_EQ(c.Error, "");
    // 12 x 17.0 + 11 x 16.0 = 380.0 over 23 hours: mean 16.5 rounds to 17, x = 3.
    EXPECT_EQ(c.Lines[0], "2010/08/01 380.0/23 17.3");

    // A file the other reader does not recognise goes to the calculator's own reader.
    Write("e.csv", {"47,年月日,時,降水量,気温,日照時間", "47,2010/08/01,1,0.0,15.9,0"});
    s.FileName = Path("e.csv");
    r = LoadAMeDASFile(s, readers);
    ASSERT_EQ(r.Records.size(), 1u);
    EXPECT_EQ(r.Records[0].Temp, "15.9");
}

// A file as the download site gives it reads as the same hours written in the
// calculator's own layout: the first station with a temperature, midnight as 0:00 of
// the next date, a value of quality below 5 or an empty one as no observation (999 in
// the own layout); the coefficient is the same.
TEST_F(EarAMeDASFile, DownloadedFileGivesTheCoefficientOfTheSameHours) {
    std::vector<std::string> download{
        "ダウンロードした時刻：2024/09/01 10:21:35", "", ",東京,東京,東京,東京,東京,横浜,横浜",
        "年月日時,降水量(mm),降水量(mm),気温(℃),気温(℃),日照時間(時間),気温(℃),気温(℃)",
        ",,品質情報,,品質情報,,,品質情報"};
    std::vector<std::string> own{"47,年月日,時,降水量,気温,日照時間"};
    for (const TAugustHour& a : TwelveAugustDays()) {
        const double date = a.Date;
        const int h = a.Hour;
        const std::string& t = a.Temp;
        // an hour of low quality (4 August 5:00), an empty hour (7 August 24:00)
        const std::string temp = a.Missing && h == 24 ? "" : t;
        const std::string quality = a.Missing && h == 5 ? "1" : "8";
        // the hour ending at midnight is written as 0:00 of the next date
        const double written = h == 24 ? date + 1 : date;
        const int hour = h == 24 ? 0 : h;
        download.push_back(FormatDateTime("yyyy/m/d", written) + " " + std::to_string(hour) +
                           ":00:00,0.5,8," + temp + "," + quality + ",0.1,9.9,8");
        own.push_back("47," + FormatDateTime("yyyy/mm/dd", date) + "," + std::to_string(h) +
                      ",0.5," + (a.Missing ? "999" : t) + ",0.1");
    }
    Write("download.csv", download);
    Write("own.csv", own);
    std::vector<TCoolingResult> results;
    for (const char* name : {"download.csv", "own.csv"})
        results.push_back(CoefficientOf(name, 12u * 24u));
    ASSERT_FALSE(results[0].Lines.empty());
    EXPECT_EQ(results[0].Lines, results[1].Lines);
    EXPECT_EQ(results[0].Coefficient, results[1].Coefficient);
    // the hour of low quality is no observation: the day has 23 values
    EXPECT_NE(results[0].Lines.at(3).find("/23 "), std::string::npos) << results[0].Lines.at(3);
}

// A downloaded file whose error names the file, line and column.
TEST_F(EarAMeDASFile, DownloadedFileErrorsNameTheLineAndColumn) {
    Write("bad.csv", {"ダウンロードした時刻：2024/09/01 10:21:35", "", ",東京", "年月日時,気温(℃)",
                      "2010/8/1 25:00:00,20.0"});
    TAMeDASState s;
    s.FileName = Path("bad.csv");
    const TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_NE(r.Error.find(Path("bad.csv") + " の 5 行目 1 列目"), std::string::npos) << r.Error;
}

// The hourly files of other countries read as the same hours in the calculator's own
// layout: the plain hourly CSV (UTF-8 without a byte-order mark, as R and pandas write
// it) and the NASA POWER file (HR the hour's start, -999 missing); the coefficient is
// the same. A POWER file in UTC is refused with its line.
TEST_F(EarAMeDASFile, HourlyFilesGiveTheCoefficientOfTheSameHours) {
    std::vector<std::string> own{"47,年月日,時,降水量,気温,日照時間"};
    std::string generic = "timestamp,temperature (°C),rain,sunshine\n";
    std::vector<std::string> power{"-BEGIN HEADER-",
                                   "NASA/POWER CERES/MERRA2 Native Resolution Hourly Data",
                                   "Dates (month/day/year): 08/01/2010 through 08/12/2010 in LST",
                                   "Location: Latitude  14.1700   Longitude 121.2500",
                                   "-END HEADER-",
                                   "YEAR,MO,DY,HR,T2M,PRECTOTCORR,ALLSKY_SFC_SW_DNI"};
    for (const TAugustHour& a : TwelveAugustDays()) {
        const double date = a.Date;
        const int h = a.Hour;
        own.push_back("47," + FormatDateTime("yyyy/mm/dd", date) + "," + std::to_string(h) +
                      ",0.5," + (a.Missing ? "999" : a.Temp) + ",0.0");
        generic += FormatDateTime("yyyy-mm-dd", h == 24 ? date + 1 : date) + "T" +
                   FormatFloat("00", h == 24 ? 0 : h) + ":00," + (a.Missing ? "NA" : a.Temp) +
                   ",0.5,0.0\n";
        power.push_back(FormatDateTime("yyyy,m,d", date) + "," + std::to_string(h - 1) + "," +
                        (a.Missing ? "-999" : a.Temp) + ",0.5,50");
    }
    Write("own.csv", own);
    Write("power.csv", power);
    {
        std::ofstream out(Path("generic.csv"), std::ios::binary);
        out << generic;
    }
    std::vector<TCoolingResult> results;
    TAMeDASLoad powerLoad;
    for (const char* name : {"own.csv", "generic.csv"}) results.push_back(CoefficientOf(name, 288));
    results.push_back(CoefficientOf("power.csv", 288, &powerLoad));
    ASSERT_EQ(powerLoad.Records.size(), 288u);
    EXPECT_EQ(powerLoad.Records[0].Sun, "0");  // 50 W/m² is below the sunshine limit
    EXPECT_NE(powerLoad.HeadLines.back().find("ALLSKY_SFC_SW_DNI"), std::string::npos);
    ASSERT_FALSE(results[0].Lines.empty());
    EXPECT_EQ(results[1].Lines, results[0].Lines);
    EXPECT_EQ(results[2].Lines, results[0].Lines);
    EXPECT_NE(results[0].Lines.at(3).find("/23 "), std::string::npos) << results[0].Lines.at(3);

    power[2] = "Dates (month/day/year): 08/01/2010 through 08/12/2010 in UTC";
    Write("utc.csv", power);
    TAMeDASState s;
    s.FileName = Path("utc.csv");
    const TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_NE(r.Error.find(Path("utc.csv") + " の 5 行目 1 列目"), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find("time-standard=LST"), std::string::npos) << r.Error;
}
