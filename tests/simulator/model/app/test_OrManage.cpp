/*
 * Tests of TDMOrManage. Each test builds a manager in a fresh temporary folder from an options
 * record (settings path, program folder, season year), then checks what it read from a settings
 * file or the fungus-dynamics table, what its path builders return, and what WriteSettings puts
 * back on disk. The constructor does all the reading, so any fixture must be copied in before Make
 * is called. Written files are compared byte for byte with a fixture and then read by a second
 * manager to check the round trip.
 */
#include "OrManage.h"
#include "WynError.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Reads in binary so the CRLF line ends the writer produces stay visible to the byte comparisons.
// A missing file yields an empty string, because the iterator of a stream that failed to open is
// at its end at once.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Joins the KEV_TEST_DATA folder with a fixture name; callers copy the result into the test folder
// rather than using it in place.
std::string Fixture(const std::string& name) { return std::string(KEV_TEST_DATA) + "/" + name; }

class ManageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep concurrent test processes and different tests apart;
        // the remove_all below clears what a crashed earlier run left in the same folder.
        dir_ = fs::temp_directory_path() /
               ("ormanage-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // ProgramDir is the test folder, so a 菌動態.txt copied there is the table the constructor loads;
    // tests that copy none get an empty table.
    TDMOrManage Make(const std::string& ini, int year = 2010) const {
        TDMOrManage::Options o;
        o.SettingsPath = ini;
        o.ProgramDir = dir_.string();
        o.CurrentYear = year;
        return TDMOrManage(o);
    }

    fs::path dir_;
};

}  // namespace

TEST_F(ManageTest, DefaultsWithoutSettingsFile) {
    const TDMOrManage m = Make(Path("none.ini"));
    // With no settings file every field takes its default, and reading alone does not create the
    // file (checked at the end).
    EXPECT_EQ(m.MorvicanExt, "SAV");
    EXPECT_EQ(m.ExecDir, "");
    EXPECT_TRUE(m.ExcelBooks.empty());
    EXPECT_EQ(m.CurrentYear, 2010);
    EXPECT_EQ(m.YearPrefix, "2010/");
    EXPECT_EQ(m.FungusDynamicsCount(), 0);
    // Empty folders resolve titles relative to the current directory.
    EXPECT_EQ(m.GrowFileName("g"), "g.OGP");
    EXPECT_FALSE(fs::exists(Path("none.ini")));
}

TEST_F(ManageTest, ReadsAUsersFileByProfileRules) {
    fs::copy_file(Fixture("user.ini"), Path("k.ini"));
    const TDMOrManage m = Make(Path("k.ini"));
    EXPECT_EQ(m.EnvDir, "/畑/栽培/");   // trailing separator ensured, quotes and blanks gone
    EXPECT_EQ(m.ExecDir, "/畑/実行/");  // already ends with one
    EXPECT_EQ(m.MorvicanDir, "/m/");    // section and key compared ignoring case
    EXPECT_EQ(m.MorvicanExt, "");       // present but empty
    ASSERT_EQ(m.ExcelBooks.size(), 2u);
    // An Excel entry keeps its surrounding blanks although folder paths lose theirs; an index
    // outside the list, on either side, gives an empty string.
    EXPECT_EQ(m.ExcelBook(0), " /b/0.xls ");
    EXPECT_EQ(m.ExcelBook(1), "/b/1.xls");
    EXPECT_EQ(m.ExcelBook(2), "");
    EXPECT_EQ(m.ExcelBook(-1), "");
    // With an empty extension the name still ends in a dot, so "a" becomes "/m/a.".
    EXPECT_EQ(m.MorvicanFileName("a"), "/m/a.");
}

// The threads of a run: key "Threads" of section "Run", read and never written (a file
// without it stays without it); 0, a negative or a missing value leaves the number to
// the processors.
TEST_F(ManageTest, RunThreadsAreReadFromTheRunSectionAndLeftAsTheUserWroteThem) {
    struct Case {
        const char* text;
        int threads;
    };
    // A negative value (-2) and a non-number ("x") both read as 0, the same as a missing key;
    // section and key match in any case.
    for (const Case& c : {Case{"[Run]\r\nThreads=3\r\n", 3}, Case{"[run]\r\nthreads = 12\r\n", 12},
                          Case{"[Run]\r\nThreads=-2\r\n", 0}, Case{"[Run]\r\nThreads=x\r\n", 0},
                          Case{"[Path]\r\n", 0}}) {
        std::ofstream(Path("k.ini"), std::ios::binary) << c.text;
        TDMOrManage m = Make(Path("k.ini"));
        EXPECT_EQ(m.RunThreads, c.threads) << c.text;
        // The [Run] section must appear after writing only if the file had one; the text "un]"
        // matches both "[Run]" and "[run]".
        m.WriteSettings();
        const std::string written = ReadBytes(Path("k.ini"));
        EXPECT_EQ(written.find("[Run]") != std::string::npos ||
                      written.find("[run]") != std::string::npos,
                  std::string(c.text).find("un]") != std::string::npos)
            << c.text;
        EXPECT_EQ(Make(Path("k.ini")).RunThreads, c.threads) << c.text;
    }
}

// The long-form tables of the windows' runs: key "Tidy" of section "Run", written once
// it was on, never into a file that did not ask for it.
TEST_F(ManageTest, TidyOfTheRunSectionIsKeptOnceSet) {
    // Tidy off in a file without it is not written; once written on, turning it off writes an
    // explicit Tidy=0 with a CRLF ending.
    std::ofstream(Path("k.ini"), std::ios::binary) << "[Path]\r\n";
    TDMOrManage m = Make(Path("k.ini"));
    EXPECT_FALSE(m.RunTidy);
    m.WriteSettings();
    EXPECT_EQ(ReadBytes(Path("k.ini")).find("Tidy"), std::string::npos);
    m.RunTidy = true;
    m.WriteSettings();
    TDMOrManage on = Make(Path("k.ini"));
    EXPECT_TRUE(on.RunTidy);
    on.RunTidy = false;
    on.WriteSettings();
    EXPECT_NE(ReadBytes(Path("k.ini")).find("[Run]\r\nTidy=0\r\n"), std::string::npos);
    EXPECT_FALSE(Make(Path("k.ini")).RunTidy);
}

// "Count" of section "Excel" beyond the sixteen outputs reads the entries of the
// outputs only; the entries are read as they stand.
TEST_F(ManageTest, WorkbookCountBeyondTheOutputs) {
    // Each count exceeds sixteen, INT_MAX included; the list stays at sixteen entries, Sheet16 is
    // ignored, and the missing Sheet1 reads empty.
    for (const char* count : {"17", "100000", "2147483647"}) {
        SCOPED_TRACE(count);
        {
            std::ofstream out(Path("k.ini"), std::ios::binary | std::ios::trunc);
            out << "[Excel]\r\nCount=" << count
                << "\r\nSheet0=/b/0.xls\r\nSheet15=/b/15.xls\r\nSheet16=/b/16.xls\r\n";
        }
        const TDMOrManage m = Make(Path("k.ini"));
        ASSERT_EQ(m.ExcelBooks.size(), 16u);
        EXPECT_EQ(m.ExcelBook(0), "/b/0.xls");
        EXPECT_EQ(m.ExcelBook(1), "");
        EXPECT_EQ(m.ExcelBook(15), "/b/15.xls");
        EXPECT_EQ(m.ExcelBook(16), "");
    }
}

TEST_F(ManageTest, PathBuilders) {
    TDMOrManage m = Make(Path("k.ini"));
    m.ExecDir = "/x/";
    m.EnvDir = "/e/";
    m.GrowDir = "/g/";
    m.InheritDir = "/i/";
    m.StumpDir = "/s/";
    m.WeatherDir = "/w/";
    m.MorvicanDir = "/m/";
    // An execution data set is a file inside a folder of the same name with the OXP extension; the
    // result folder is that folder.
    EXPECT_EQ(m.ExecFileName("run1"), "/x/run1.OXP/run1.OXP");
    EXPECT_EQ(m.ResultFolderName("run1"), "/x/run1.OXP");
    EXPECT_EQ(m.EnvFileName("t"), "/e/t.OEP");
    EXPECT_EQ(m.GrowFileName("t"), "/g/t.OGP");
    EXPECT_EQ(m.InheritFileName("t"), "/i/t.OIH");
    EXPECT_EQ(m.StumpFileName("t"), "/s/t.OSP");
    EXPECT_EQ(m.WeatherFileName("t"), "/w/t.OWE");
    EXPECT_EQ(m.MorvicanFileName("t"), "/m/t.SAV");
}

TEST_F(ManageTest, WritesSettingsByteForByte) {
    TDMOrManage m = Make(Path("k.ini"));
    m.MorvicanDir = "/データ/モービカン/";
    m.EnvDir = "/データ/栽培/";
    m.ExecDir = "/データ/実行/";
    m.GrowDir = "/データ/生育/";
    m.StumpDir = "/データ/株情報/";
    m.WeatherDir = "/データ/気象/";
    m.AmedasPath = "/アメダス/東京.csv";
    m.ExcelDataDir = "/エクセル/";
    // Setting entry 5 grows the list to six, with empty entries filling indexes 0 to 4.
    m.SetExcelBook(5, "/ブック/病斑～.xls");
    ASSERT_EQ(m.ExcelBooks.size(), 6u);
    EXPECT_EQ(m.ExcelBook(4), "");
    m.WriteSettings();
    EXPECT_EQ(ReadBytes(Path("k.ini")), ReadBytes(Fixture("written.ini")));

    // And it reads back as written.
    const TDMOrManage back = Make(Path("k.ini"));
    EXPECT_EQ(back.MorvicanDir, m.MorvicanDir);
    EXPECT_EQ(back.AmedasPath, m.AmedasPath);
    EXPECT_EQ(back.ExcelBooks, m.ExcelBooks);
    EXPECT_EQ(back.ExcelDataDir, m.ExcelDataDir);
    // A folder that was never set stays empty after the round trip.
    EXPECT_EQ(back.InheritDir, "");

    // Writing again changes nothing.
    back.WriteSettings();
    EXPECT_EQ(ReadBytes(Path("k.ini")), ReadBytes(Fixture("written.ini")));
}

TEST_F(ManageTest, WritingKeepsTheRestOfAUsersFile) {
    fs::copy_file(Fixture("user.ini"), Path("k.ini"));
    TDMOrManage m = Make(Path("k.ini"));
    m.WriteSettings();
    const std::string text = ReadBytes(Path("k.ini"));
    EXPECT_NE(text.find("; KEVRANOT settings\r\n"), std::string::npos);
    EXPECT_NE(text.find("other=keep me\r\n"), std::string::npos);
    // An existing key is rewritten in its own spelling and place; comments and unknown keys
    // survive the write.
    EXPECT_NE(text.find("MORVIC=\"/m/\"\r\n"), std::string::npos);  // updated in place, key kept
    const TDMOrManage back = Make(Path("k.ini"));
    EXPECT_EQ(back.EnvDir, "/畑/栽培/");
    EXPECT_EQ(back.ExcelBooks, m.ExcelBooks);
    EXPECT_EQ(back.MorvicanExt, "");
}

TEST_F(ManageTest, FungusDynamicsTable) {
    fs::copy_file(Fixture("fungus_good.txt"), Path("菌動態.txt"));
    const TDMOrManage m = Make(Path("k.ini"));
    // Values are held scaled by 10000: 1.5 is stored as 15000, and -1.5 as -15000 with
    // FungusDynamicsNumber returning -1.5.
    ASSERT_EQ(m.FungusDynamicsCount(), 4);
    EXPECT_EQ(m.FungusDynamicsName(0), "101");
    EXPECT_EQ(m.FungusDynamicsValue(0), 1010000);
    EXPECT_EQ(m.FungusDynamicsName(1), "東 部");
    EXPECT_EQ(m.FungusDynamicsValue(1), 800000);
    EXPECT_EQ(m.FungusDynamicsName(2), "中央");   // blanks separate items
    EXPECT_EQ(m.FungusDynamicsValue(2), 123457);  // four decimals
    EXPECT_EQ(m.FungusDynamicsValue(3), -15000);
    EXPECT_EQ(m.FungusDynamicsNumber(3), -1.5L);
    // Out of range on either side, the name is empty, the value -10000 and the number -1.0.
    EXPECT_EQ(m.FungusDynamicsName(4), "");
    EXPECT_EQ(m.FungusDynamicsValue(-1), -10000);
    EXPECT_EQ(m.FungusDynamicsValue(4), -10000);
    EXPECT_EQ(m.FungusDynamicsNumber(-1), -1.0L);
}

TEST_F(ManageTest, MalformedFungusTableStopsStartUp) {
    fs::copy_file(Fixture("fungus_bad.txt"), Path("菌動態.txt"));
    // A bad table aborts construction with an EWynError whose message names the file, the line
    // number and the offending item in quotes.
    try {
        Make(Path("k.ini"));
        FAIL() << "no exception";
    } catch (const EWynError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("菌動態.txt"), std::string::npos) << msg;
        EXPECT_NE(msg.find("3 行目"), std::string::npos) << msg;
        EXPECT_NE(msg.find("'8O'"), std::string::npos) << msg;
    }
}

TEST_F(ManageTest, SeasonYear) {
    // SetCurrentYear updates CurrentYear and YearPrefix together, so the prefix never lags the
    // year.
    TDMOrManage m = Make(Path("k.ini"), 2031);
    EXPECT_EQ(m.YearPrefix, "2031/");
    m.SetCurrentYear(2008);
    EXPECT_EQ(m.CurrentYear, 2008);
    EXPECT_EQ(m.YearPrefix, "2008/");
}
