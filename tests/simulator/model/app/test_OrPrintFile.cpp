// Folder and names of the printouts written as PDF files.
#include "OrPrintFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

// The print folder is a sibling "印刷/" of the folder that holds the data set's own folder, so
// "/data/実行/A.OXP/x.CSV" gives "/data/実行/印刷/". The title is that folder's name without its last
// extension, so "run.1.OXP" gives "run.1". A bare file name gives the relative "印刷/" and an empty
// title.
TEST(PrintFile, TheFolderLiesBesideTheResultFolders) {
    EXPECT_EQ(PrintFolderOf("/data/実行/A.OXP/病斑数5mm累計.CSV"), "/data/実行/印刷/");
    EXPECT_EQ(PrintFolderOf("/data/実行/A.OXP/A.OXP"), "/data/実行/印刷/");
    EXPECT_EQ(PrintFolderOf("x.CSV"), "印刷/");
    EXPECT_EQ(DataSetTitleOf("/data/実行/A.OXP/病斑数5mm累計.CSV"), "A");
    EXPECT_EQ(DataSetTitleOf("/data/実行/run.1.OXP/x.CSV"), "run.1");
    EXPECT_EQ(DataSetTitleOf("x.CSV"), "");
}

// The exists predicate reads a set, so the test alone decides which names are taken; nothing
// touches the disk.
TEST(PrintFile, NamesNeverReplaceAnEarlierPrintout) {
    std::set<std::string> files;
    const auto exists = [&files](const std::string& p) { return files.count(p) > 0; };
    const std::string folder = "/data/実行/印刷/";
    EXPECT_EQ(PrintFileName(folder, "サンプル実行", "病斑数5mm累計", exists),
              "/data/実行/印刷/サンプル実行_病斑数5mm累計.pdf");
    // Runs of the same data set add numbered files.
    std::vector<std::string> names;
    // Each returned name is inserted before the next call. The first call gets the plain name, and
    // later calls get "(2)", "(3)" before the extension.
    for (int run = 0; run < 3; ++run) {
        names.push_back(PrintFileName(folder, "サンプル実行", "病斑数5mm累計", exists));
        files.insert(names.back());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"/data/実行/印刷/サンプル実行_病斑数5mm累計.pdf",
                                        "/data/実行/印刷/サンプル実行_病斑数5mm累計(2).pdf",
                                        "/data/実行/印刷/サンプル実行_病斑数5mm累計(3).pdf"}));
    // Another table of the same data set has its own name.
    EXPECT_EQ(PrintFileName(folder, "サンプル実行", "分生胞子数", exists),
              "/data/実行/印刷/サンプル実行_分生胞子数.pdf");
    // An empty title drops the underscore as well, leaving only the table name.
    EXPECT_EQ(PrintFileName(folder, "", "分生胞子数", exists), "/data/実行/印刷/分生胞子数.pdf");
    // The optional last argument replaces ".pdf", and numbering works the same way for it.
    EXPECT_EQ(PrintFileName(folder, "サンプル実行", "病斑数5mm累計_グラフ", exists, ".png"),
              "/data/実行/印刷/サンプル実行_病斑数5mm累計_グラフ.png");
    files.insert("/data/実行/印刷/サンプル実行_病斑数5mm累計_グラフ.png");
    EXPECT_EQ(PrintFileName(folder, "サンプル実行", "病斑数5mm累計_グラフ", exists, ".png"),
              "/data/実行/印刷/サンプル実行_病斑数5mm累計_グラフ(2).png");
}

// The folder name carries the gtest random seed, so runs with different seeds do not share a
// folder.
TEST(PrintFile, WithoutAPredicateTheFileSystemDecides) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("kev_printfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string folder = dir.string() + "/";
    EXPECT_EQ(PrintFileName(folder, "A", "表"), folder + "A_表.pdf");
    // Once a real file exists, the same request moves on to "(2)".
    std::ofstream(folder + "A_表.pdf") << "x";
    EXPECT_EQ(PrintFileName(folder, "A", "表"), folder + "A_表(2).pdf");
    std::filesystem::remove_all(dir);
}
