// The comparison of result folders: what counts as a number, the relative tolerance,
// and the differences it must report.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "BenchCompare.h"

namespace fs = std::filesystem;

TEST(BenchCompare, NumbersInTheResultFilesForms) {
    struct Case {
        const char* text;
        bool number;
        long double value;
    };
    // The rejected items cover non-numeric forms: a date with slashes, a quoted name, a sign after
    // a digit in "1-2", an exponent letter with no digit, and a trailing CR, which
    // CompareResultFile strips before splitting.
    for (const Case& c : {Case{"0", true, 0}, Case{"-12.5", true, -12.5L},
                          Case{"9.93080396374568E-8", true, 9.93080396374568E-8L},
                          Case{"1E15", true, 1e15L}, Case{"2010/09/30", false, 0},
                          Case{"\"L1\"", false, 0}, Case{":", false, 0}, Case{"", false, 0},
                          Case{"1-2", false, 0}, Case{"E", false, 0}, Case{"1.5\r", false, 0}}) {
        long double v = -1;
        EXPECT_EQ(ParseNumberItem(c.text, v), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(RelativeDifference(0, 0), 0);
    // |-2 - 2| / max(2, 2) = 4 / 2 = 2, the largest value the measure can take.
    EXPECT_EQ(RelativeDifference(-2, 2), 2);
    EXPECT_NEAR(static_cast<double>(RelativeDifference(1, 1.000001L)), 1e-6, 1e-12);
}

TEST(BenchCompare, FoldersAgreeWithinTheToleranceAndReportEveryOtherDifference) {
    // The process id keeps concurrent test runs apart, and remove_all clears whatever an
    // interrupted run left behind.
    const fs::path root = fs::temp_directory_path() / ("kev-compare-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    // Binary mode writes "\r\n" verbatim, so the line-end checks see exactly these bytes.
    auto write = [&](const char* side, const char* name, const std::string& text) {
        std::ofstream(root / side / name, std::ios::binary) << text;
    };
    write("a", "t.CSV", "D,2010/07/01,1.00000000000001,5\r\nD,2010/07/02,0,7E-8\r\n");
    write("b", "t.CSV",
          "D,2010/07/01,1.00000000000002,5\r\nD,2010/07/02,0,7.00000000000001E-8\r\n");
    TFolderComparison same =
        CompareResultFolders((root / "a").string(), (root / "b").string(), 1e-12L);
    EXPECT_TRUE(same.Agrees());
    EXPECT_EQ(same.Files, 1u);
    EXPECT_EQ(same.Numbers, 4u);
    EXPECT_GT(same.MaxRelative, 0);
    EXPECT_LT(same.MaxRelative, 1e-13L);
    EXPECT_EQ(same.MaxWhere.rfind("t.CSV:", 0), 0u);

    // beyond the tolerance, a changed text, a changed line end, a missing file
    write("b", "t.CSV", "D,2010/07/01,1.0000001,5\r\nD,2010/07/03,0,7E-8\n");
    write("a", "only.CSV", "x\r\n");
    TFolderComparison differ =
        CompareResultFolders((root / "a").string(), (root / "b").string(), 1e-12L);
    EXPECT_FALSE(differ.Agrees());
    EXPECT_EQ(differ.ProblemCount, 3u);
    std::string all;
    for (const std::string& p : differ.Problems) all += p + "\n";
    EXPECT_NE(all.find("only.CSV: missing"), std::string::npos) << all;
    EXPECT_NE(all.find("t.CSV:1:3"), std::string::npos) << all;
    EXPECT_NE(all.find("t.CSV:2: line ends differ"), std::string::npos) << all;

    // a changed date within the same line end
    write("b", "t.CSV", "D,2010/07/01,1.00000000000001,5\r\nD,2010/07/03,0,7E-8\r\n");
    fs::remove(root / "a" / "only.CSV");
    TFolderComparison text =
        CompareResultFolders((root / "a").string(), (root / "b").string(), 1e-12L);
    // ASSERT stops the test before Problems[0] is read when the count is wrong.
    ASSERT_EQ(text.ProblemCount, 1u);
    EXPECT_NE(text.Problems[0].find("'2010/07/02' against '2010/07/03'"), std::string::npos);
    fs::remove_all(root);
}
