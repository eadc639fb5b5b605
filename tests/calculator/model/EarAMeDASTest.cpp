#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EarAMeDAS.h"
#include "EarConsts.h"
#include "EarTestUtil.h"
#include "WynFormat.h"

namespace {

const std::string Data = KEV_TEST_DATA;

// Hourly lines "47,date,hour,0.0,20.0,0.0" for `days` days from August 1st 2008.
std::vector<std::string> HourLines(int days, int firstHour)
{
    std::vector<std::string> lines{"47,年月日,時,降水量,気温,日照時間"};
    for (int d = 0; d < days; ++d)
        for (int h = firstHour; h < firstHour + 24; ++h)
            lines.push_back("47," + FormatDateTime("yyyy/mm/dd", EncodeDate(2008, 8, 1) + d) + "," +
                            std::to_string(h) + ",0.0,20.0,0.0");
    return lines;
}

class EarAMeDASFile : public EarTempDir {};

}  // namespace

TEST(EarAMeDASLoad, NamedColumnsAndHeadLines)
{
    TAMeDASState s;
    s.FileName = Data + "/amedas_named.csv";
    const TAMeDASLoad r = LoadAMeDASFile(s);
    ASSERT_TRUE(r.Loaded);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.HeadLines, (std::vector<std::string>{"観測所,新潟,47604", "1,ダミー"}));
    ASSERT_EQ(r.Records.size(), 3u);   // the last record has a row of its own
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
TEST(EarAMeDASLoad, DefaultColumns)
{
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

TEST(EarAMeDASLoad, NoFileChangesNothing)
{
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

TEST_F(EarAMeDASFile, RecordLineRule)
{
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

TEST_F(EarAMeDASFile, LaterTitleOverridesEarlier)
{
    Write("a.csv", {"2008,気温,年月日,時,降水量,気温2,日照時間", "2008,5.5,2008/08/01,1,0,25.5,3"});
    TAMeDASState s;
    s.FileName = Path("a.csv");
    const TAMeDASLoad r = LoadAMeDASFile(s);
    ASSERT_EQ(r.Records.size(), 1u);
    EXPECT_EQ(r.Records[0].Temp, "25.5");
    EXPECT_EQ(r.Records[0].Sun, "3");
}

TEST_F(EarAMeDASFile, TooFewItems)
{
    // Title line with four fields.
    Write("a.csv", {"2008,年月日,時,気温", "2008,2008/08/01,1,20"});
    TAMeDASState s;
    s.FileName = Path("a.csv");
    s.FromDate = "    /  /  ";
    TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, EarMsgAMeDASFewItems);
    EXPECT_TRUE(r.Records.empty());

    // A record that does not reach the named sunshine column: rows read so far are kept.
    Write("b.csv", {"47,年月日,時,降水量,気温,日照時間", "47,2008/08/01,1,0,20,0", "47,2008/08/01,2,0,20"});
    s.FileName = Path("b.csv");
    r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, EarMsgAMeDASFewItems);
    ASSERT_EQ(r.Records.size(), 1u);
    EXPECT_EQ(s.FromDate, "    /  /  ");   // state untouched on failure

    // Unnamed titles: the default columns 0..4 are in use, a three-field record is short.
    Write("c.csv", {"2008/07/31,1,0,20,0", "2008/08/01,1,0,20,0", "2008/08/01,2,0"});
    s.FileName = Path("c.csv");
    r = LoadAMeDASFile(s);
    EXPECT_EQ(r.Error, EarMsgAMeDASFewItems);
    EXPECT_EQ(r.Records.size(), 1u);
}

// The heading date proposal: the date of grid row (rows - period * 24).
TEST_F(EarAMeDASFile, HeadingDateProposal)
{
    struct Case { int days; int dropLast; int period; const char* heading; const char* expected; };
    const Case cases[] = {
        {30, 0, 10, "    /  /  ", "2008/08/21"},   // 720 records, grid of 721 rows: row 481
        {30, 1, 10, "    /  /  ", "2008/08/20"},   // grid of 720 rows: row 480 (08/20 hour 24)
        {30, 0, 10, "2008/08/05", "2008/08/05"},   // a valid date stays
        {30, 0, 10, "2008/13/05", "2008/08/21"},   // an invalid one is replaced
        {10, 0, 10, "", "2008/08/01"},             // 241 grid rows: row 1
        {10, 1, 10, "", ""},                       // 240 grid rows, not more than 240: nothing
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
        EXPECT_EQ(s.FromDate, s.HeadingDate);   // a blank start date takes the heading date
    }
}

TEST_F(EarAMeDASFile, StartDateAndTakeButton)
{
    Write("h.csv", HourLines(2, 1));
    TAMeDASState s;
    s.FileName = Path("h.csv");
    s.HeadingDate = "2008/08/05";
    s.FromDate = "2008/08/07";
    s.Coefficient = "1.12";
    TAMeDASLoad r = LoadAMeDASFile(s);
    EXPECT_EQ(s.FromDate, "2008/08/07");   // not blank: kept
    EXPECT_TRUE(r.TakeEnabled);
    s.Coefficient = "abc";                 // read with default 1
    EXPECT_FALSE(LoadAMeDASFile(s).TakeEnabled);
    s.Coefficient = "1.0";
    EXPECT_FALSE(LoadAMeDASFile(s).TakeEnabled);
}

TEST(EarAMeDASBrowse, NextAndPreviousDay)
{
    std::vector<TAMeDASRecord> recs;
    for (int d = 1; d <= 3; ++d)
        for (int h = 1; h <= 24; ++h) recs.push_back({"2008/08/0" + std::to_string(d), std::to_string(h), "", "", ""});
    EXPECT_EQ(NextDayRow(recs, 1), 25);
    EXPECT_EQ(NextDayRow(recs, 30), 49);
    EXPECT_EQ(NextDayRow(recs, 49), -1);
    EXPECT_EQ(PrevDayRow(recs, 49), 25);
    EXPECT_EQ(PrevDayRow(recs, 60), 25);
    EXPECT_EQ(PrevDayRow(recs, 25), -1);   // row 1 is never examined
    EXPECT_EQ(PrevDayRow(recs, 1), -1);
}

TEST(EarAMeDASBlank, BlankMaskTexts)
{
    for (const char* t : {"", "    /  /  ", "____/__/__", "//"}) EXPECT_TRUE(IsBlankDateText(t)) << t;
    for (const char* t : {"2008/08/01", "2   /  /  "}) EXPECT_FALSE(IsBlankDateText(t)) << t;
}
