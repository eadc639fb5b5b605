/*
 * Tests the path, date, number, file and title helpers and a single-precision normal distribution
 * function. Each file test works in a fresh directory under the system temporary path: a TempDir
 * object creates it and removes it, and Touch fills files with known bytes. Tests share no state
 * except TempDir's counter, which keeps every directory made in one process distinct.
 */
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Owns a scratch directory for one test. The constructor leaves it empty and the destructor
// deletes it with its contents, so files left by a failed assertion do not reach later tests.
class TempDir {
public:
    TempDir() {
        // The name joins the process id and a per-process counter, e.g. wynfunc-4242-0 and then
        // wynfunc-4242-1, so objects alive at once and test runs in other processes get distinct
        // paths.
        path_ = fs::temp_directory_path() /
                ("wynfunc-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        // Removing first clears a directory left by an earlier run whose process id happened to be
        // the same.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Returns the path with a trailing slash, the form DeleteFilesExcept and DirectoryExists are
    // given below.
    std::string dir() const { return path_.string() + "/"; }

private:
    fs::path path_;
    // Inline static, so one counter serves every TempDir without a separate definition.
    static inline int counter_ = 0;
};

// Binary mode writes CR LF and NUL bytes unchanged. The temporary stream is closed at the end of
// the statement, so the file is complete before the caller reads it.
void Touch(const std::string& path, const std::string& content = "x") {
    std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

TEST(WynFuncMarks, MarksAndCommas) {
    EXPECT_EQ(BoolToMark(true), "○");
    EXPECT_EQ(BoolToMark(false), "×");
    EXPECT_TRUE(MarkToBool("○"));
    EXPECT_FALSE(MarkToBool("×"));
    // Only the exact mark reads as true. A leading blank or an empty string gives false rather
    // than an error.
    EXPECT_FALSE(MarkToBool(" ○"));
    EXPECT_FALSE(MarkToBool(""));
    EXPECT_EQ(RemoveCommas("1,234,567.5"), "1234567.5");
    EXPECT_EQ(RemoveCommas(",,"), "");
}

TEST(WynFuncPaths, AddBackslashLooksAtTheLastCharacter) {
    // An empty path stays empty instead of becoming "/".
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("C:"), "C:/");
    EXPECT_EQ(AddBackslash("/data/"), "/data/");
    // "表" is 0x95 0x5C in CP932: its second byte is the backslash code, but it is
    // not a separator.
    EXPECT_EQ(AddBackslash("/データ/表"), "/データ/表/");
    EXPECT_EQ(ExtractFileName("/a/b/run1.OXP"), "run1.OXP");
    // Only the last dot starts the extension, so run.1.OXP keeps run.1 as its title.
    EXPECT_EQ(ExtractFileTitle("/a/b/run.1.OXP"), "run.1");
    EXPECT_EQ(ExtractFileTitle("noext"), "noext");
    EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
    // A bare file name has an empty directory part.
    EXPECT_EQ(ExtractFilePath("c.txt"), "");
}

TEST(WynFuncDates, DateTexts) {
    const double d = EncodeDate(2010, 7, 1);
    EXPECT_EQ(DateToText(d), "2010/07/01");
    EXPECT_EQ(DateToMonthDay(d), "07/01");
    // Zero and negative dates mean no date and give an empty text. A value past the convertible
    // range, such as 1e9, gives an error text instead, and each function words it differently.
    EXPECT_EQ(DateToText(0), "");
    EXPECT_EQ(DateToMonthDay(-3), "");
    EXPECT_EQ(DateToText(1e9), "変換エラー");
    EXPECT_EQ(DateToMonthDay(1e9), "Error");
    EXPECT_EQ(AddYear("07/01", 2010), "2010/07/01");
    // The fraction is the time of day, so 0.75 (18:00) still falls in 2010.
    EXPECT_EQ(YearOfDate(d + 0.75), 2010);
}

TEST(WynFuncDates, TextToDateDefaults) {
    // An empty field, or the blank date mask with only its slashes, gives 0 whatever the default.
    // An impossible month or day, or text that is no date, gives the default.
    EXPECT_EQ(TextToDate("", 7), 0);
    EXPECT_EQ(TextToDate("    /  /  ", 7), 0);
    EXPECT_EQ(TextToDate("2010/13/01", 7), 7);
    EXPECT_EQ(TextToDate("2010/04/31", 7), 7);
    EXPECT_EQ(TextToDate("abc", -1), -1);
    // Months and days without leading zeros are accepted.
    EXPECT_EQ(TextToDate("2010/7/1", 0), EncodeDate(2010, 7, 1));
}

TEST(WynFuncDates, ReplaceYearKeepsMonthAndDayAndDropsTime) {
    // The half day in the source is dropped, and only the year changes.
    EXPECT_EQ(ReplaceYear(2010, EncodeDate(2003, 5, 20) + 0.5), EncodeDate(2010, 5, 20));
    EXPECT_EQ(ReplaceYear(2012, EncodeDate(2008, 2, 29)), EncodeDate(2012, 2, 29));
    // 29 February moves only into a leap year. 2010 has none, so the conversion error is thrown
    // and the date is not rolled on to 1 March.
    EXPECT_THROW(ReplaceYear(2010, EncodeDate(2008, 2, 29)), EConvertError);
}

TEST(WynFuncNumbers, TextToFloatDefRemovesCommas) {
    // Commas are removed before parsing, so 1,234.5 reads as 1234.5.
    EXPECT_EQ(TextToFloatDef("1,234.5", 0), 1234.5L);
    EXPECT_EQ(TextToFloatDef("abc", -2), -2);
    EXPECT_EQ(TextToFloatDef("", 3), 3);
    // Blanks around the number are accepted.
    EXPECT_EQ(TextToFloatDef(" -0.25 ", 3), -0.25L);
}

TEST(WynFuncFiles, ExistenceAndCopy) {
    TempDir t;
    const std::string a = t.file("a.txt");
    EXPECT_FALSE(FileExists(a));
    // The try and FAIL pattern checks both that the exception is thrown and its exact message,
    // which names the missing path.
    try {
        CheckFileExists(a);
        FAIL() << "no exception";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), a + " ファイルが見つかりません");
    }
    try {
        CopyFileTo(a, t.file("b.txt"));
        FAIL() << "no exception";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "コピー元の(" + a + ")が見つかりません");
    }
    // The content holds CR LF, non-ASCII bytes and an embedded NUL. The explicit length keeps the
    // bytes after the NUL.
    Touch(a, std::string("line\r\n\x82\xA0\0end", 11));
    // The destination already exists and is longer, so the equality below also proves it is
    // truncated and not overwritten in place.
    Touch(t.file("b.txt"), "old content that is longer");
    CopyFileTo(a, t.file("b.txt"));
    std::ifstream in(t.file("b.txt"), std::ios::binary);
    const std::string copied((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, std::string("line\r\n\x82\xA0\0end", 11));
    EXPECT_TRUE(DirectoryExists(t.dir()));
    EXPECT_FALSE(DirectoryExists(a));
    EXPECT_FALSE(DirectoryExists(t.file("missing")));
    // A file just written dates after 2020. A missing file gives 0 and does not throw.
    EXPECT_GT(FileDate(a), EncodeDate(2020, 1, 1));
    EXPECT_EQ(FileDate(t.file("missing")), 0);
}

TEST(WynFuncFiles, DeleteFilesExceptComparesTheExtensionExactly) {
    TempDir t;
    // Names with the extension in another case, with it only in the middle (c.OXP.bak), or with
    // none at all are deleted. Only a.OXP stays.
    for (const char* name : {"a.OXP", "a.oxp", "b.CSV", "noext", "c.OXP.bak"}) Touch(t.file(name));
    // A subdirectory whose name ends in another extension, with a file inside, shows that
    // directories and their contents are left alone.
    fs::create_directories(t.file("sub.CSV"));
    Touch(t.file("sub.CSV/inner.CSV"));
    DeleteFilesExcept(t.dir(), "OXP");
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(t.dir())) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"a.OXP", "sub.CSV"}));
    EXPECT_TRUE(FileExists(t.file("sub.CSV/inner.CSV")));
    // ".non" matches no file: the folder's files all go.
    DeleteFilesExcept(t.dir(), ".non");
    EXPECT_FALSE(FileExists(t.file("a.OXP")));
    // A missing folder is not an error.
    EXPECT_NO_THROW(DeleteFilesExcept(t.file("missing"), "OXP"));
}

TEST(WynFuncTitle, RefusesTitlesThatCannotBeFileNames) {
    // Blanks, full-width and half-width kana, dots between characters, commas and quotes are
    // allowed.
    for (const char* good : {"run1", "2010年 試験区A", "a.b", "c,d", "e\"f", "ｼﾐｭﾚｰｼｮﾝ"})
        EXPECT_NO_THROW(CheckTitle(good)) << good;
    // Refused: empty titles, either slash, two dots anywhere, control characters, emoji and
    // Hangul, and any title that starts with a dot.
    for (const char* bad :
         {"", "a/b", "a\\b", "..", "x..y", "tab\there", "new\nline", "😀", "한국", ".", ".-1", ".a"})
        EXPECT_THROW(CheckTitle(bad), EWynError) << bad;
    try {
        CheckTitle("a/b");
    } catch (const EWynError& e) {
        EXPECT_NE(std::string(e.what()).find("a/b"), std::string::npos);
    }
}

TEST(WynFuncNormalCdf, SeriesInSinglePrecision) {
    // At z = 0 the result is exactly 0.5. At ±1.96 the two tails give 0.975 and 0.025.
    EXPECT_EQ(NormalCdf(0.0001f, 0.0f), 0.5f);
    EXPECT_NEAR(NormalCdf(0.0001f, 1.96f), 0.975f, 1e-4);
    EXPECT_NEAR(NormalCdf(0.0001f, -1.96f), 0.025f, 1e-4);
    EXPECT_NEAR(NormalCdf(0.001f, 1.0f), 0.8413447f, 1e-3);
    // Past the cut-offs the result is clamped: -4 gives exactly 0 and 3.6 exactly 1.
    EXPECT_EQ(NormalCdf(0.01f, -4.0f), 0.0f);
    EXPECT_EQ(NormalCdf(0.01f, 3.6f), 1.0f);
    // 3.5 itself is computed by the series, which is not exactly 1.
    const float edge = NormalCdf(0.01f, 3.5f);
    EXPECT_NE(edge, 1.0f);
    EXPECT_NEAR(edge, 0.99977f, 0.01f);
    // Symmetry of the construction.
    for (float z : {0.3f, 1.2f, 2.5f})
        EXPECT_NEAR(NormalCdf(0.0001f, z) + NormalCdf(0.0001f, -z), 1.0f, 1e-6f) << z;
}

// Singles are stored, but each expression is evaluated in extended precision: the
// values of data/normal_cdf_expected.py, bit for bit. Computing in singles throughout
// misses three of them by one or more units in the last place.
TEST(WynFuncNormalCdf, ExpressionsInExtendedPrecisionStoredAsSingles) {
    // The expected values are hex float literals so that EXPECT_EQ, which compares floats exactly,
    // checks every bit.
    const struct {
        float eps, z, expected;
    } cases[] = {
        {0.0001f, 0.3f, 0x1.3c5eecp-1f}, {0.0001f, -1.7f, 0x1.6d0f9p-5f},
        {0.001f, 2.2f, 0x1.f8d902p-1f},  {0.0001f, -0.05f, 0x1.eb952ap-2f},
        {0.01f, 3.5f, 0x1.ff8ab4p-1f},   {0.0001f, 1.2345f, 0x1.c871b8p-1f},
        {0.001f, -2.9f, 0x1.db7ep-10f},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalCdf(c.eps, c.z), c.expected) << c.eps << " " << c.z;
}
