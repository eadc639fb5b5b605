#include "WynError.h"
#include "WynText.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

namespace {

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "wyntext-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static void PutBytes(const std::string& path, const std::string& bytes) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
        ASSERT_TRUE(f.good());
    }
    static std::string GetBytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> DirEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir_;
};

// ---------------------------------------------------------------------------
// CP932 conversion

struct Cp932Case {
    std::string utf8;
    std::string cp932;
};

TEST(Cp932, CommonJapaneseConvertsToWindowsCodesAndBack) {
    const std::vector<Cp932Case> cases = {
        {"abc 123,\"x\"", "abc 123,\"x\""},
        {"漢字", "\x8A\xBF\x8E\x9A"},
        {"ひらがな", "\x82\xD0\x82\xE7\x82\xAA\x82\xC8"},
        {"ｼﾐｭﾚｰｼｮﾝ", "\xBC\xD0\xAD\xDA\xB0\xBC\xAE\xDD"},
        {"○×◆【】℃～①", "\x81\x9B\x81\x7E\x81\x9F\x81\x79\x81\x7A\x81\x8E\x81\x60\x87\x40"},
        // Second byte equal to the backslash and to '|'.
        {"表ソ栽培", "\x95\x5C\x83\x5C\x8D\xCD\x94\x7C"},
        {"－￠￡￢∥", "\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x61"},
        {"a\0b"s, "a\0b"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_TRUE(CanEncodeCp932(c.utf8)) << c.utf8;
    }
}

TEST(Cp932, TypedVariantsAreWrittenWithTheCp932Codes) {
    // What keyboards and other programs give for characters CP932 holds under another code.
    const std::vector<Cp932Case> cases = {
        {"\u301C", "\x81\x60"},  // WAVE DASH
        {"\u2016", "\x81\x61"},  // DOUBLE VERTICAL LINE
        {"\u2212", "\x81\x7C"},  // MINUS SIGN
        {"\u00A2", "\x81\x91"},
        {"\u00A3", "\x81\x92"},
        {"\u00AC", "\x81\xCA"},
        {"1\u301C3",
         "1\x81\x60"
         "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    // Read back, these give the Windows characters.
    EXPECT_EQ(Cp932ToUtf8("\x81\x60\x81\x61\x81\x7C"), "\uFF5E\u2225\uFF0D");
}

TEST(Cp932, UndefinedBytesBecomeReplacementAndDecodingGoesOn) {
    const std::string R = "\uFFFD";
    const std::vector<Cp932Case> cases = {
        {R, "\x80"},
        {"A" + R + "B",
         "A\xA0"
         "B"},
        {R + R + R, "\xFD\xFE\xFF"},
        {"ab" + R, "ab\x81"},                 // lead byte at the end
        {R + " x", "\x81\x20x"},              // invalid trail byte: it is read again
        {"あ" + R + "\n", "\x82\xA0\x82\n"},  // lead byte before a line feed
        {R + "漢", "\xFF\x8A\xBF"},
        {"あ\0い"s, "\x82\xA0\0\x82\xA2"s},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
}

TEST(Cp932, LongTextCrossesConversionBuffers) {
    std::string utf8, cp932;
    for (int i = 0; i < 5000; ++i) {
        utf8 += "表a";
        cp932 +=
            "\x95\x5C"
            "a";
    }
    cp932 += "\x80";
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8 + "\uFFFD");
    EXPECT_EQ(Utf8ToCp932(utf8), cp932.substr(0, cp932.size() - 1));
}

TEST(Cp932, CharacterOutsideCp932IsNamed) {
    try {
        Utf8ToCp932("結果😀.csv");
        FAIL() << "no exception";
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "文字 '😀' (U+1F600) はシフトJIS (CP932) で保存できません");
    }
    try {
        Utf8ToCp932("abc한");
        FAIL() << "no exception";
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "文字 '한' (U+D55C) はシフトJIS (CP932) で保存できません");
    }
    // A replacement character from a damaged file cannot be written back silently.
    EXPECT_THROW(Utf8ToCp932("a\uFFFD"), EWynError);

    std::string bad;
    EXPECT_FALSE(CanEncodeCp932("ab😀c한", &bad));
    EXPECT_EQ(bad, "😀");
    EXPECT_FALSE(CanEncodeCp932("€", &bad));
    EXPECT_EQ(bad, "€");
    EXPECT_FALSE(CanEncodeCp932("😀"));
}

TEST(Cp932, MalformedUtf8IsRefused) {
    const std::vector<std::string> cases = {
        "\xC3",              // cut two-byte sequence
        "ab\xE3\x81",        // cut three-byte sequence
        "\xC0\xAF",          // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\x80",
        "\xFF",
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Utf8ToCp932(c), EWynError);
        std::string bad;
        EXPECT_FALSE(CanEncodeCp932(c, &bad));
        EXPECT_EQ(bad, "\uFFFD");
    }
    try {
        Utf8ToCp932("ab\xE3\x81");
        FAIL() << "no exception";
    } catch (const EWynError& e) {
        EXPECT_NE(std::string(e.what()).find("UTF-8"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------------------
// Reading and writing files

using TextFileTest = TempDirTest;

TEST_F(TextFileTest, ReadSplitsAtEveryKindOfLineEnd) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\0b\r\nc"s, {"a\0b"s, "c"}},
        {"\x95\x5C\r\n\xBC\xD0", {"表", "ｼﾐ"}},
        {"\x82\r\nx", {"\uFFFD", "x"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\xE8\xA1\xA8\r\n\xE3\x81\x82", {"表", "あ"}},
        {"\xEF\xBB\xBF"
         "a\xFF"
         "b\r\n\xE3\x81",
         {"a\uFFFDb", "\uFFFD\uFFFD"}},
        {"\xEF\xBB"
         "a",
         {"\uFFFD\uFF7B"
          "a"}},  // a partial mark is no mark: CP932 (EF undefined, BB = ｻ)
    };
    const std::string path = Path("in.txt");
    for (const auto& c : cases) {
        PutBytes(path, c.bytes);
        EXPECT_EQ(ReadTextLines(path), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(TextEncoding, Utf8WithoutMarkIsDetectedWhereCp932CannotReadIt) {
    const std::string utf8 = "年月日,時,降水量(mm),気温(℃)\r\n2010/06/01,1,0.0,15.9";
    const std::string cp932 = Utf8ToCp932(utf8);
    struct Case {
        std::string bytes;
        TTextEncoding encoding;
    };
    const std::vector<Case> cases = {
        {utf8, TTextEncoding::Utf8},
        {"\xEF\xBB\xBF" + utf8, TTextEncoding::Utf8Bom},
        {cp932, TTextEncoding::Cp932},
        {"2010/06/01,1,0.0,15.9", TTextEncoding::Cp932},  // ASCII: either
        // Valid in both (UTF-8 "表" is CP932 "陦ｨ"): the programs' own encoding.
        {"\xE8\xA1\xA8", TTextEncoding::Cp932},
        // Neither: CP932, whose undefined bytes become U+FFFD.
        {"a\xFF\xE9", TTextEncoding::Cp932},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding) << testing::PrintToString(c.bytes);
    const Lines expected = {"年月日,時,降水量(mm),気温(℃)", "2010/06/01,1,0.0,15.9"};
    EXPECT_EQ(DecodeTextLines(utf8), expected);
    EXPECT_EQ(DecodeTextLines(cp932), expected);
    EXPECT_EQ(DecodeTextLines("\xEF\xBB\xBF" + utf8), expected);
    // A line with bytes neither encoding defines is named, with the encodings read.
    const Lines bad = DecodeTextLines("temp\xE9,1");  // Latin-1
    EXPECT_TRUE(HasUndecodedBytes(bad[0]));
    EXPECT_FALSE(HasUndecodedBytes(expected[0]));
    try {
        CheckDecodedLine(bad[0], "/d/x.csv", 3);
        ADD_FAILURE() << "not refused";
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(),
                     "/d/x.csv の 3 行目の文字を読めません（ファイルの文字コードは CP932 "
                     "(シフトJIS) か UTF-8 にしてください）");
    }
    EXPECT_NO_THROW(CheckDecodedLine(expected[0], "/d/x.csv", 1));
}

TEST_F(TextFileTest, ReadOfMissingFileNamesThePath) {
    const std::string path = Path("ない.csv");
    try {
        ReadTextLines(path);
        FAIL() << "no exception";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.what(), path + " を開けません");
    }
    EXPECT_THROW(ReadTextLines(dir_.string()), EFileError);
}

TEST_F(TextFileTest, WriteGivesCp932WithCrLf) {
    const std::string path = Path("out.txt");
    WriteTextLines(path, {"表", "", "ｱ,\"b\"", "℃"});
    EXPECT_EQ(GetBytes(path), "\x95\x5C\r\n\r\n\xB1,\"b\"\r\n\x81\x8E\r\n");

    WriteTextLines(path, {});
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(GetBytes(path), "");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileTest, WrittenLinesReadBackUnchanged) {
    const Lines lines = {"2010/05/01,3,\"a b\"", "",      "栽培条件【試験区①】",
                         " ｼﾐｭﾚｰｼｮﾝ ",           "a\0b"s, "～"};
    const std::string path = Path("round.csv");
    WriteTextLines(path, lines);
    EXPECT_EQ(ReadTextLines(path), lines);
}

TEST_F(TextFileTest, UnencodableLineLeavesTheFileUntouched) {
    const std::string path = Path("keep.txt");
    PutBytes(path, "old\r\n");
    EXPECT_THROW(WriteTextLines(path, {"new", "😀"}), EWynError);
    EXPECT_EQ(GetBytes(path), "old\r\n");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"keep.txt"});

    const std::string absent = Path("absent.txt");
    EXPECT_THROW(WriteTextLines(absent, {"\xC3"}), EWynError);
    EXPECT_FALSE(fs::exists(absent));
}

TEST_F(TextFileTest, WriteReplacesTheFileAndKeepsItsPermissions) {
    const std::string path = Path("perm.ini");
    PutBytes(path, "a much longer old content than the new one\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    WriteTextLines(path, {"x"});
    EXPECT_EQ(GetBytes(path), "x\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"perm.ini"});

    // A new file gets the default mode.
    const mode_t mask = umask(022);
    umask(mask);
    const std::string fresh = Path("fresh.ini");
    WriteFileBytesAtomic(fresh, "y");
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST_F(TextFileTest, WriteFailureNamesThePathAndLeavesNoTemporaryFile) {
    const std::string inMissingFolder = Path("無い/out.txt");
    try {
        WriteTextLines(inMissingFolder, {"a"});
        FAIL() << "no exception";
    } catch (const EFileError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(msg.rfind(inMissingFolder + " に書き込めません", 0), 0u) << msg;
    }
    EXPECT_FALSE(fs::exists(Path("無い")));  // folders are not created

    // The target is a folder: nothing is replaced, nothing left behind.
    const std::string folder = Path("sub");
    fs::create_directory(folder);
    PutBytes(folder + "/inner", "z");
    try {
        WriteFileBytesAtomic(folder, "data");
        FAIL() << "no exception";
    } catch (const EFileError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(msg.rfind(folder + " に書き込めません", 0), 0u) << msg;
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(GetBytes(folder + "/inner"), "z");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"sub"});

    // A reason the system gives in English reaches the user in Japanese.
    fs::create_directory_symlink(Path("loop"), Path("loop"));
    try {
        WriteTextLines(Path("loop/x.txt"), {"a"});
        FAIL() << "no exception";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  Path("loop/x.txt") + " に書き込めません (シンボリックリンクが多すぎます)");
    }
}

// A file name within the folder's limit (255 bytes of the UTF-8 name here) is written
// whatever its length, the temporary name being short; a longer one is refused before
// anything is written, the message naming the whole file name and the limit.
TEST_F(TextFileTest, LongFileNamesAreWrittenUpToTheLimitOfTheFolder) {
    const long limit = pathconf(dir_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 0);
    const std::string ki = "気";  // three bytes in UTF-8
    const struct {
        std::string name;
        bool fits;
    } cases[] = {
        {std::string(240, 'a') + ".OWE", true},
        {std::string(static_cast<std::size_t>(limit) - 4, 'b') + ".OWE", true},
        {std::string(static_cast<std::size_t>(limit) - 3, 'c') + ".OWE", false},
        {[&] {
             std::string t;
             for (long i = 0; i < (limit - 4) / 3; ++i) t += ki;
             return t + ".OGP";
         }(),
         true},
        {[&] {
             std::string t;
             for (long i = 0; i <= (limit - 4) / 3; ++i) t += ki;
             return t + ".OGP";
         }(),
         false},
    };
    for (const auto& c : cases) {
        const std::string path = Path(c.name);
        if (c.fits) {
            EXPECT_NO_THROW(WriteTextLines(path, {"x"})) << c.name.size();
            EXPECT_EQ(GetBytes(path), "x\r\n") << c.name.size();
            EXPECT_NO_THROW(WriteTextLines(path, {"y"})) << c.name.size();  // replaced as well
            EXPECT_EQ(GetBytes(path), "y\r\n") << c.name.size();
        } else {
            try {
                WriteTextLines(path, {"x"});
                ADD_FAILURE() << "no exception for " << c.name.size() << " bytes";
            } catch (const EFileError& e) {
                const std::string msg = e.what();
                EXPECT_NE(msg.find(c.name), std::string::npos) << msg;
                EXPECT_NE(msg.find(std::to_string(c.name.size()) + " バイト"), std::string::npos)
                    << msg;
                EXPECT_NE(msg.find(std::to_string(limit) + " バイトまで"), std::string::npos)
                    << msg;
            }
        }
    }
    std::size_t files = 0;
    for (const std::string& n : DirEntries()) {
        EXPECT_LE(n.size(), static_cast<std::size_t>(limit));
        ++files;
    }
    EXPECT_EQ(files, 3u);  // the three that fit, nothing else left behind
}

// A save killed while it writes leaves its temporary file. The next save of the same
// target removes it, unless the process that made it still runs; the temporary files
// of other targets stay, and no data list shows any of them.
namespace {

// A child that saves `bytes` to `path` with the file size limited to `limit` bytes:
// the write beyond the limit raises SIGXFSZ, which either kills the child (the save
// killed) or, with `hold`, stops it for good inside the save (a save still running).
pid_t SaveInChild(const std::string& path, std::size_t size, rlim_t limit, bool hold) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (hold) {
        struct sigaction sa {};
        sa.sa_handler = [](int) {
            for (;;) pause();
        };
        sigaction(SIGXFSZ, &sa, nullptr);
    }
    const rlimit lim{limit, limit};
    setrlimit(RLIMIT_FSIZE, &lim);
    try {
        WriteFileBytesAtomic(path, std::string(size, 'z'));
    } catch (...) {
    }
    _exit(0);
}

}  // namespace

TEST_F(TextFileTest, TemporaryFilesOfKilledSavesGoAtTheNextSaveInTheirFolder) {
    const std::string target = Path("気象.OWE");
    const std::string other = Path("other.OWE");
    PutBytes(target, "old");
    const auto temps = [&] {
        std::vector<std::string> rest;
        for (const std::string& n : DirEntries())
            if (n != "気象.OWE" && n != "other.OWE") rest.push_back(n);
        std::sort(rest.begin(), rest.end());
        return rest;
    };
    // Each killed save is left unreaped (its process still counts as there, so that the
    // saves in between leave its file) until the save under test.
    std::vector<pid_t> killed;
    const auto killedSave = [&](const std::string& path) {
        const pid_t child = SaveInChild(path, 100000, 1000, false);
        siginfo_t info{};
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
        ASSERT_TRUE(info.si_code == CLD_KILLED && info.si_status == SIGXFSZ) << info.si_code;
        killed.push_back(child);
    };
    const auto added = [](const std::vector<std::string>& before,
                          const std::vector<std::string>& after) {
        std::vector<std::string> out;
        for (const std::string& n : after)
            if (std::find(before.begin(), before.end(), n) == before.end()) out.push_back(n);
        return out;
    };

    killedSave(other);
    const std::vector<std::string> otherTemp = temps();
    ASSERT_EQ(otherTemp.size(), 1u);

    // A save of the target still in progress in another process.
    const pid_t running = SaveInChild(target, 100000, 1000, true);
    for (int i = 0; i < 500 && temps().size() < 2; ++i) usleep(10000);
    const std::vector<std::string> runningTemp = added(otherTemp, temps());
    ASSERT_EQ(runningTemp.size(), 1u);

    // A save of the target killed meanwhile, and the file an earlier version's killed
    // save left (named after the target).
    killedSave(target);
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    PutBytes(target + ".tmp~" + std::to_string(gone) + "-0", "half");
    const std::vector<std::string> all = temps();
    ASSERT_EQ(all.size(), 4u);
    for (const std::string& n : all) {
        EXPECT_TRUE(IsSaveTempName(n)) << n;  // so no data list shows them
        if (n.find(".tmp~") == std::string::npos) {
            EXPECT_LT(n.size(), 40u) << n;  // short names
        }
    }
    EXPECT_FALSE(IsSaveTempName("気象.OWE"));
    EXPECT_FALSE(IsSaveTempName("run.tmp"));
    EXPECT_EQ(GetBytes(target), "old");

    for (const pid_t pid : killed) ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    // The next save in the folder removes the killed saves' files, those of another
    // target (which may never be saved again) included, but not the running save's.
    WriteTextLines(target, {"new"});
    EXPECT_EQ(GetBytes(target), "new\r\n");
    EXPECT_EQ(temps(), runningTemp);
    EXPECT_FALSE(fs::exists(other));  // never saved

    // Once the running save has ended without finishing, its file goes too, at a save
    // of any file of the folder.
    kill(running, SIGKILL);
    ASSERT_EQ(waitpid(running, nullptr, 0), running);
    WriteTextLines(Path("third.OWE"), {"t"});
    EXPECT_EQ(temps(), std::vector<std::string>{"third.OWE"});
}

// A target whose own bits forbid writing is refused, whoever saves (root too), and
// stays as it was; no temporary file is left.
TEST_F(TextFileTest, AWriteProtectedTargetIsRefusedAndKept) {
    const std::string path = Path("気象.OWE");
    PutBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    for (const bool buffered : {false, true}) {
        try {
            if (buffered)
                WriteBytesBuffered(path, "new");
            else
                WriteTextLines(path, {"new"});
            FAIL() << "no exception";
        } catch (const EFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      path + " は書き込みが禁止されているため保存できません");
        }
        EXPECT_EQ(GetBytes(path), "old");
        EXPECT_EQ(DirEntries(), std::vector<std::string>{"気象.OWE"});
    }
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    WriteTextLines(path, {"new"});
    EXPECT_EQ(GetBytes(path), "new\r\n");
}

TEST_F(TextFileTest, RawBytesAreWrittenAsGiven) {
    const std::string path = Path("raw.bin");
    const std::string bytes = "\xFF\x00\r\n\x80"s + std::string(100000, 'q');
    WriteFileBytesAtomic(path, bytes);
    EXPECT_EQ(GetBytes(path), bytes);
}

// The buffered writer (result files) writes the bytes WriteTextLines writes, ASCII
// lines and others alike, and fails the same way; the folder is synced afterwards.
TEST_F(TextFileTest, BufferedWriteGivesTheSameBytesAndSyncFolderNamesAMissingFolder) {
    const Lines lines = {
        "D,2010/07/01,0,1.5E-7,", "", "I,\"同質遺伝子系統:総合計\"", "a\0b"s, "~\\", "ｼﾐｭﾚｰｼｮﾝ",
        std::string(70000, 'x')};
    const std::string safe = Path("safe.csv");
    const std::string buffered = Path("buffered.csv");
    WriteTextLines(safe, lines);
    PutBytes(buffered, "an older and longer content\r\n");
    WriteTextLinesBuffered(buffered, lines);
    EXPECT_EQ(GetBytes(buffered), GetBytes(safe));
    EXPECT_EQ(ReadTextLines(buffered), lines);
    SyncFolder(dir_.string());

    EXPECT_THROW(WriteTextLinesBuffered(buffered, {"new", "😀"}), EWynError);
    EXPECT_EQ(ReadTextLines(buffered), lines);
    std::vector<std::string> entries = DirEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"buffered.csv", "safe.csv"}));
    try {
        WriteTextLinesBuffered(Path("無い/out.csv"), {"a"});
        FAIL() << "no exception";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(Path("無い/out.csv") + " に書き込めません", 0), 0u)
            << e.what();
    }
    try {
        SyncFolder(Path("無い"));
        FAIL() << "no exception";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(Path("無い") + " に書き込めません", 0), 0u)
            << e.what();
    }
}

// ---------------------------------------------------------------------------
// Comma text

TEST(SplitCommaText, FollowsTheItemRules) {
    struct Case {
        std::string line;
        Lines items;
    };
    const std::vector<Case> cases = {
        {"2010/05/01,3,\"a b\",\"c\"\"d\",,x", {"2010/05/01", "3", "a b", "c\"d", "", "x"}},
        {"", {}},
        {"   \t ", {}},
        {"a", {"a"}},
        {"a,", {"a"}},
        {",", {""}},
        {",,", {"", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"\"\"", {""}},
        {"\"\",", {""}},
        {"a b", {"a", "b"}},
        {"a\tb", {"a", "b"}},
        {"  a , b ", {"a", "b"}},
        {"a ,, b", {"a", "", "b"}},
        {"a , ,b", {"a", "", "b"}},
        {"\"ab\"cd,e",
         {"ab", "cd", "e"}},  // text right after the closing quote starts the next item
        {"\"ab\" ,cd", {"ab", "cd"}},
        {"\"a,b\"", {"a,b"}},
        {"\"abc", {"abc"}},  // unterminated quote runs to the end
        {"\"a\"\"", {"a\""}},
        {"\"\"\"\"", {"\""}},
        {"a\"b,c", {"a\"b", "c"}},  // a quote inside an item is plain text
        {"\x01"
         "a\x1F"
         "b\x20",
         {"a", "b"}},
        {"栽培,\"表 ソ\",ｼﾐｭﾚｰｼｮﾝ　x", {"栽培", "表 ソ", "ｼﾐｭﾚｰｼｮﾝ　x"}},  // U+3000 is no blank
        {"a\0b,c"s, {"a\0b"s, "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaText(c.line), c.items) << testing::PrintToString(c.line);
}

TEST(QuoteItem, QuotedItemsSplitBackToTheTexts) {
    EXPECT_EQ(QuoteItem("c\"d"), "\"c\"\"d\"");
    EXPECT_EQ(QuoteItem(""), "\"\"");

    const Lines texts = {"", "a b", "c\"d", "\"\"", " 先頭と末尾 ", "表,ソ", "x,", "\"", "\tタブ"};
    std::string line;
    for (const auto& t : texts) {
        EXPECT_EQ(SplitCommaText(QuoteItem(t)), Lines{t}) << t;
        if (!line.empty()) line += ',';
        line += QuoteItem(t);
    }
    EXPECT_EQ(SplitCommaText(line), texts);
}

TEST(CommaItem, PlainTextsStayAsTheyAreOthersAreQuoted) {
    EXPECT_EQ(CommaItem("R1"), "R1");
    EXPECT_EQ(CommaItem("レース１"), "レース１");
    EXPECT_EQ(CommaItem("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(CommaItem(""), "\"\"");

    const Lines texts = {"", "R1", "a b", "c\"d", "\"\"", " 先頭と末尾 ", "表,ソ", "\"", "\tタブ"};
    std::string line;
    for (const auto& t : texts) {
        if (!line.empty()) line += ',';
        line += CommaItem(t);
    }
    EXPECT_EQ(SplitCommaText(line), texts);
}

}  // namespace
