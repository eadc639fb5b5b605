// Listing of data sets for the list windows, and removal of an execution data set.
#include "OrDataList.h"
#include "WynText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DataListTest : public ::testing::Test {
protected:
    void SetUp() override {
        root =
            fs::temp_directory_path() /
            ("kev_datalist_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root / "ro.OXP", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    std::string Dir() const { return root.string() + "/"; }
    fs::path root;
};

std::vector<std::string> Titles(const std::vector<TDataSetEntry>& v) {
    std::vector<std::string> t;
    for (const auto& e : v) t.push_back(e.Title);
    return t;
}

}  // namespace

TEST_F(DataListTest, FilesOfTheKindSortedCaseInsensitivelyWithDates) {
    Touch(root / "b.OEP");
    Touch(root / "A.OEP");
    Touch(root / "c.txt");
    Touch(root / "d.oep");                 // extension compared as written
    fs::create_directory(root / "e.OEP");  // a folder is no data set file
    const auto list = ListDataSets(Dir(), "OEP", TDataListKind::Files);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"A", "b"}));
    for (const auto& e : list) EXPECT_GT(e.Date, 40000.0);  // a date of this century
    EXPECT_TRUE(DataTitleLess("a", "B"));
    EXPECT_FALSE(DataTitleLess("B", "a"));
    EXPECT_TRUE(DataTitleLess("ab", "ABC"));
}

// The temporary files a killed save leaves behind are never data sets, whatever the
// extension the list asks for (the MORVICAN extension is a setting).
TEST_F(DataListTest, TemporaryFilesOfSavesAreNotListed) {
    Touch(root / "a.tmp");
    Touch(root / "b.OWE");
    // As saves of a.tmp and b.OWE killed while they wrote leave them (the first is
    // reaped only after the second, which would otherwise remove its file).
    std::vector<pid_t> children;
    for (const std::string target : {"a.tmp", "b.OWE"}) {
        const pid_t child = fork();
        if (child == 0) {
            const rlimit lim{100, 100};
            setrlimit(RLIMIT_FSIZE, &lim);
            try {
                WriteFileBytesAtomic((root / target).string(), std::string(10000, 'x'));
            } catch (...) {
            }
            _exit(0);
        }
        siginfo_t info{};
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
        children.push_back(child);
    }
    for (const pid_t child : children) ASSERT_EQ(waitpid(child, nullptr, 0), child);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(root)) files += e.is_regular_file() ? 1 : 0;
    ASSERT_EQ(files, 4u);
    EXPECT_EQ(Titles(ListDataSets(Dir(), "tmp", TDataListKind::Files)),
              std::vector<std::string>{"a"});
    EXPECT_EQ(Titles(ListDataSets(Dir(), "OWE", TDataListKind::Files)),
              std::vector<std::string>{"b"});
}

TEST_F(DataListTest, ExecutionFoldersArePlainOxpFoldersOnly) {
    fs::create_directory(root / "run2.OXP");
    fs::create_directory(root / "Run1.OXP");
    fs::create_directory(root / ".hidden.OXP");
    fs::create_directory(root / "ro.OXP");
    fs::permissions(root / "ro.OXP", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directory(root / "other.oxp");
    Touch(root / "file.OXP");
    fs::create_directory_symlink(root / "run2.OXP", root / "link.OXP");
    EXPECT_EQ(Titles(ListDataSets(Dir(), "OXP", TDataListKind::ExecFolders)),
              (std::vector<std::string>{"Run1", "run2"}));
}

TEST_F(DataListTest, MissingFolderListsNothing) {
    EXPECT_TRUE(ListDataSets(Dir() + "nowhere/", "OEP", TDataListKind::Files).empty());
    EXPECT_TRUE(ListDataSets(Dir() + "nowhere/", "OXP", TDataListKind::ExecFolders).empty());
}

TEST_F(DataListTest, RemovingAnExecutionFolderTouchesNothingOutsideIt) {
    const fs::path set = root / "a.OXP";
    fs::create_directory(set);
    Touch(set / "a.OXP");
    Touch(set / "分生胞子数.CSV");
    Touch(root / "beside.CSV");
    Touch(root / "a.OXP.keep");
    EXPECT_TRUE(RemoveExecFolder(set.string() + "/"));
    EXPECT_FALSE(fs::exists(set));
    EXPECT_TRUE(fs::exists(root / "beside.CSV"));
    EXPECT_TRUE(fs::exists(root / "a.OXP.keep"));

    // A folder with a sub-folder loses its files but stays.
    const fs::path b = root / "b.OXP";
    fs::create_directories(b / "sub");
    Touch(b / "b.OXP");
    Touch(b / "sub" / "inner.txt");
    EXPECT_FALSE(RemoveExecFolder(b.string()));
    EXPECT_FALSE(fs::exists(b / "b.OXP"));
    EXPECT_TRUE(fs::exists(b / "sub" / "inner.txt"));

    // Anything that is not an execution data set's folder is refused.
    EXPECT_FALSE(RemoveExecFolder(root.string()));
    EXPECT_TRUE(fs::exists(root / "beside.CSV"));
    EXPECT_FALSE(RemoveExecFolder(""));
}
