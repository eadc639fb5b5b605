/*
 * Tests TIniFile, a reader and writer of profile files, against CP932 fixtures with CR LF line
 * ends and against small files written byte by byte. SetUp gives each test its own directory from
 * mkdtemp, and TearDown removes it. Fixture bytes from KEV_TEST_DATA are copied into that
 * directory first, so no test changes the originals. Values written show up in reads at once and
 * reach the disk through UpdateFile, whose output is compared with expected bytes.
 */
#include "WynError.h"
#include "WynIni.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "wynini-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so it is given the buffer of tmpl. ASSERT_NE ends
        // SetUp when no directory could be made.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The error_code overload keeps TearDown from throwing when removal fails.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Binary mode keeps CR LF and multibyte bytes exact, so comparisons with fixtures are byte for
    // byte.
    static std::string GetBytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    static void PutBytes(const std::string& path, const std::string& bytes) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
        // An ASSERT in a void helper returns only from the helper, and the calling test goes on.
        ASSERT_TRUE(f.good());
    }
    static std::string Fixture(const std::string& name) {
        // A missing fixture reads as an empty string.
        return GetBytes(std::string(KEV_TEST_DATA) + "/" + name);
    }
    // A copy of the settings fixture (CP932, CR LF) to work on.
    std::string CopyOfSettings() {
        const std::string path = Path("kevranot.ini");
        const std::string bytes = Fixture("settings.ini");
        // EXPECT is used, not ASSERT, because ASSERT cannot appear in a function that returns a
        // value. The test goes on and fails later on the content.
        EXPECT_FALSE(bytes.empty()) << "fixture missing";
        PutBytes(path, bytes);
        return path;
    }

    fs::path dir_;
};

TEST_F(IniTest, ReadsTheSettingsFile) {
    const TIniFile ini(CopyOfSettings());
    EXPECT_EQ(ini.ReadString("Path", "Morvic", "-"), "C:/Morvic/");
    EXPECT_EQ(ini.ReadString("Path", "栽培", "-"), "C:/データ/栽培/");  // first of two wins
    EXPECT_EQ(ini.ReadString("Path", "実行", "-"),
              "C:/データ/実行/");  // blanks around key and value
    EXPECT_EQ(ini.ReadString("Path", "遺伝系統", "-"), "C:/データ/遺伝系統/");
    EXPECT_EQ(ini.ReadString("Path", "気象", "-"),
              "D:/気象～アメダス/ｼﾐｭﾚｰｼｮﾝ①/");  // not the comment
    // Section and key names ignore ASCII case.
    EXPECT_EQ(ini.ReadString("PATH", "morVIC", "-"), "C:/Morvic/");
    EXPECT_EQ(ini.ReadString("excel", "SHEET0", "-"), "C:/表/収量【○×】.xls");
    // A key that is present with an empty value gives "", not the default.
    EXPECT_EQ(ini.ReadString("Excel", "Sheet1", "-"), "");
    EXPECT_EQ(ini.ReadString("Ext", "Morvic", "-"), "SAV");
    EXPECT_EQ(ini.ReadInteger("Excel", "Count", -1), 2);

    EXPECT_EQ(ini.ReadString("Path", "株情報", "なし"), "なし");
    // A commented-out key is not found even under its name with the semicolon.
    EXPECT_EQ(ini.ReadString("Path", ";気象", "なし"), "なし");
    EXPECT_EQ(ini.ReadString("Ext", "栽培", "なし"), "なし");
    EXPECT_EQ(ini.ReadString("", "Version", "なし"), "なし");  // before the first section
    // A value that is not an integer, such as a path, gives the default.
    EXPECT_EQ(ini.ReadInteger("Path", "Morvic", 7), 7);

    EXPECT_TRUE(ini.SectionExists("path"));
    EXPECT_TRUE(ini.SectionExists("Excel"));
    EXPECT_FALSE(ini.SectionExists("Window"));
    // The empty name matches no section, not even the lines before the first header.
    EXPECT_FALSE(ini.SectionExists(""));
    EXPECT_TRUE(ini.ValueExists("Excel", "sheet1"));
    EXPECT_FALSE(ini.ValueExists("Excel", "Sheet2"));
    EXPECT_FALSE(ini.ValueExists("Ext", "Count"));
}

TEST_F(IniTest, ChangingOneKeyChangesOnlyItsLine) {
    const std::string path = CopyOfSettings();
    TIniFile ini(path);
    // Quotes are written as given, and reading strips one surrounding pair.
    ini.WriteString("path", "栽培", "\"E:/新しいデータ/栽培/\"");
    EXPECT_EQ(ini.ReadString("Path", "栽培", "-"), "E:/新しいデータ/栽培/");
    ini.UpdateFile();
    // The comparison is byte for byte, so encoding, line ends and every untouched line must match
    // the expected file.
    EXPECT_EQ(GetBytes(path), Fixture("settings_changed.ini"));
    // A fresh object reads from disk, so the new value is checked after the write as well.
    EXPECT_EQ(TIniFile(path).ReadString("Path", "栽培", "-"), "E:/新しいデータ/栽培/");
}

TEST_F(IniTest, NewKeysAndSectionsGoWhereWindowsPutsThem) {
    const std::string path = CopyOfSettings();
    TIniFile ini(path);
    ini.WriteInteger("EXCEL", "count", 3);  // keeps the spelling "Count"
    ini.WriteString("Excel", "Sheet2",
                    "\"D:/表/気温℃.xls\"");      // after Sheet1, before the empty line
    ini.WriteString("ウィンドウ", "幅", "640");  // new section at the end
    ini.UpdateFile();
    EXPECT_EQ(GetBytes(path), Fixture("settings_added.ini"));
}

TEST_F(IniTest, ValueQuotesAndBlanks) {
    const std::string path = Path("q.ini");
    // Each key tests one rule. One pair of quotes is removed only when both ends have one, blanks
    // and tabs outside the quotes are dropped and those inside kept, and only the first = splits
    // key from value.
    PutBytes(path,
             "[S]\r\n"
             "a=\"x\"\r\n"
             "b=\"\"\r\n"
             "c=\"x\r\n"
             "d=x\"\r\n"
             "e= \" x \" \r\n"
             "f=\"a\"b\"\r\n"
             "g=\"\"\"\"\r\n"
             "h\t=\tv w\t\r\n"
             "i=\r\n"
             "j==\r\n"
             "k=a=b\r\n"
             "  ; l=comment\r\n"
             "l\r\n");
    const TIniFile ini(path);
    struct Case {
        const char* key;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"a", "x"},    {"b", ""},    {"c", "\"x"}, {"d", "x\""}, {"e", " x "}, {"f", "a\"b"},
        {"g", "\"\""}, {"h", "v w"}, {"i", ""},    {"j", "="},   {"k", "a=b"},
    };
    for (const auto& c : cases) EXPECT_EQ(ini.ReadString("S", c.key, "DEF"), c.value) << c.key;
    // A line without = is no key, and neither is a comment line that starts with ; after blanks.
    EXPECT_FALSE(ini.ValueExists("S", "l"));
    EXPECT_FALSE(ini.ValueExists("S", "; l"));
}

TEST_F(IniTest, SectionHeadersAndNameComparison) {
    const std::string path = Path("n.ini");
    // The mark must not become part of the first key, and k, before any header, belongs to no
    // section.
    PutBytes(path,
             "\xEF\xBB\xBF"  // UTF-8 with its mark, read the same way
             "k=top\r\n"
             "  [ Sec One ]  \r\n"
             "Key=1\r\n"
             "[ＡＢ]\r\n"
             "ｷｰ=2\r\n"
             "[sec one]\r\n"
             "Key=3\r\n"
             "Other=4\r\n");
    const TIniFile ini(path);
    // Headers may be indented and padded inside their brackets, and names are trimmed before they
    // are compared.
    EXPECT_EQ(ini.ReadString("SEC ONE", "KEY", "-"), "1");
    EXPECT_EQ(ini.ReadString("Sec One", "other", "-"), "4");  // a repeated section is searched too
    EXPECT_EQ(ini.ReadString("ＡＢ", "ｷｰ", "-"), "2");
    EXPECT_FALSE(ini.SectionExists("ａｂ"));  // only ASCII letters ignore case
    // Half-width kana are compared exactly, so a different kana is a different key.
    EXPECT_FALSE(ini.ValueExists("ＡＢ", "ｸｰ"));
    EXPECT_FALSE(ini.ValueExists("Sec One", "k"));
}

TEST_F(IniTest, ReadIntegerAcceptsOnlyDecimalNumbers) {
    struct Case {
        const char* value;
        int expected;
    };
    // After blanks and quotes are stripped, only an optional sign followed by decimal digits gives
    // a number. A value one past the int range, other characters, full-width digits or a hex
    // prefix all give the default -99.
    const std::vector<Case> cases = {
        {"12", 12},
        {"-7", -7},
        {"+5", 5},
        {" 42 ", 42},
        {"\"8\"", 8},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -99},
        {"99999999999999999999", -99},
        {"12abc", -99},
        {"", -99},
        {"abc", -99},
        {"-", -99},
        {"1 2", -99},
        {"1.5", -99},
        {"０", -99},
        {"0x10", -99},
    };
    // UpdateFile is never called, so every value is written and read back through the object
    // alone.
    TIniFile ini(Path("i.ini"));
    for (size_t i = 0; i < cases.size(); ++i)
        ini.WriteString("N", "v" + std::to_string(i), cases[i].value);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ini.ReadInteger("N", "v" + std::to_string(i), -99), cases[i].expected)
            << cases[i].value;
    EXPECT_EQ(ini.ReadInteger("N", "none", 31), 31);
}

TEST_F(IniTest, MissingFileIsAnEmptyProfileAndIsCreatedOnUpdate) {
    const std::string path = Path("new.ini");
    // The file does not exist yet. The constructor still succeeds, and every read gives its
    // default.
    TIniFile ini(path);
    EXPECT_EQ(ini.FileName(), path);
    EXPECT_EQ(ini.ReadString("Ext", "Morvic", "SAV"), "SAV");
    EXPECT_FALSE(ini.SectionExists("Ext"));
    ini.WriteString("Path", "栽培", "\"C:/\"");
    ini.WriteInteger("Excel", "Count", 0);
    ini.WriteString("Path", "Morvic", "\"\"");
    ini.UpdateFile();
    // Morvic, written after the Excel section was begun, still joins Path after 栽培. Sections are
    // separated by one empty line.
    EXPECT_EQ(GetBytes(path),
              "[Path]\r\n\x8D\xCD\x94\x7C=\"C:/\"\r\nMorvic=\"\"\r\n\r\n[Excel]\r\nCount=0\r\n");
}

TEST_F(IniTest, NewKeyGoesAfterTheLastNonEmptyLineOfItsSection) {
    const std::string path = Path("p.ini");
    // The file has a key before any header, an empty section, a section that ends in a comment and
    // blank lines, and a last section that ends with an empty line.
    PutBytes(path,
             "a=0\r\n"
             "[A]\r\n"
             "[B]\r\n"
             "x=1\r\n"
             ";note\r\n"
             "\r\n"
             "  \r\n"
             "[C]\r\n"
             "y=2\r\n"
             "\r\n");
    TIniFile ini(path);
    ini.WriteString("A", "a", "1");  // the line before the first section is no key of A
    // z goes after the comment, the last non-empty line of B, and before the two blank lines.
    ini.WriteString("b", "z", "3");
    ini.WriteString("C", "w", "4");
    ini.WriteString("D", "d", "5");  // the file ends with an empty line: none added
    ini.UpdateFile();
    EXPECT_EQ(GetBytes(path),
              "a=0\r\n"
              "[A]\r\n"
              "a=1\r\n"
              "[B]\r\n"
              "x=1\r\n"
              ";note\r\n"
              "z=3\r\n"
              "\r\n"
              "  \r\n"
              "[C]\r\n"
              "y=2\r\n"
              "w=4\r\n"
              "\r\n"
              "[D]\r\n"
              "d=5\r\n");
}

TEST_F(IniTest, ChangedValueReplacesTheWholeLine) {
    const std::string path = Path("c.ini");
    // The old line has blanks around key and value and a quoted value. The second key differs only
    // in case.
    PutBytes(path, "[S]\r\n  Key  =  \"old\"  \r\nkey=second\r\n");
    TIniFile ini(path);
    ini.WriteString("s", "KEY", "new value");
    ini.UpdateFile();
    // Only the first matching line is rewritten. It keeps the spelling Key and drops the blanks
    // and quotes, and the duplicate below it stays.
    EXPECT_EQ(GetBytes(path), "[S]\r\nKey=new value\r\nkey=second\r\n");
}

TEST_F(IniTest, UnencodableValueLeavesTheFileAsItWas) {
    const std::string path = CopyOfSettings();
    TIniFile ini(path);
    // The emoji cannot be encoded in the file's encoding. WriteString accepts it, and the failure
    // comes at UpdateFile.
    ini.WriteString("Path", "栽培", "\"C:/😀/\"");
    EXPECT_THROW(ini.UpdateFile(), EWynError);
    // The file on disk must stay as it was, so nothing is written when encoding fails.
    EXPECT_EQ(GetBytes(path), Fixture("settings.ini"));
}

TEST_F(IniTest, LineBreaksCannotBeWritten) {
    TIniFile ini(Path("x.ini"));
    // A line break in a value, section or key, or an = in a key, would split the line, so
    // WriteString refuses each one at once.
    EXPECT_THROW(ini.WriteString("S", "k", "a\r\nb=c"), EWynError);
    EXPECT_THROW(ini.WriteString("S\n", "k", "v"), EWynError);
    EXPECT_THROW(ini.WriteString("S", "k=j", "v"), EWynError);
    // Refused writes leave no section behind.
    EXPECT_FALSE(ini.SectionExists("S"));
}

}  // namespace
