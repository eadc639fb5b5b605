// What the run driver checks before it touches an earlier run: the titles and the file
// of the conditions, the lock of the result folder, and the days the weather set does
// not hold.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../engine/RunTestUtil.h"
#include "OrManage.h"
#include "OrRunCheck.h"
#include "OrRunLock.h"
#include "OrRunOptions.h"
#include "WynError.h"

namespace fs = std::filesystem;
using enginetest::Date;

namespace {

class RunCheckTest : public enginetest::RunTest {
protected:
    std::string RunError(const TExecParams& exec) {
        TRunOptions options;
        options.Presenter = &Presenter;
        try {
            Manage->RunSimulation(exec, 0, 0, 6, options);
        } catch (const EWynError& e) {
            return e.what();
        }
        return "";
    }
    enginetest::RecordingPresenter Presenter;
};

// The result folder follows from the checked title alone: conditions read from any
// other file (a copy below the execution folder named like the data set) are refused,
// and nothing of the data set's results is deleted.
TEST_F(RunCheckTest, ConditionsFromAnotherFileThanTheDataSetsOwnAreRefused) {
    WriteAll(3);
    std::ofstream(ResultDir() + "old.CSV") << "x";
    fs::create_directories(Manage->ExecDir + "d/run.OXP/d");
    const std::string copy = Manage->ExecDir + "d/run.OXP/d/run.OXP";
    fs::copy_file(Manage->ExecFileName("run"), copy);
    TExecParams exec(*Manage);
    exec.LoadFromFile(copy);
    ASSERT_EQ(exec.Title, "run");
    EXPECT_EQ(RunError(exec), "実行条件ファイル " + copy +
                                  " は実行条件データ 「run」 のファイル (" +
                                  Manage->ExecFileName("run") + ") ではないため実行できません");
    EXPECT_TRUE(fs::exists(ResultDir() + "old.CSV"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Manage->ExecDir + "d/run.OXP/d"),
                            fs::directory_iterator()),
              1);

    // A title set by hand that is no file name.
    exec.LoadFromFile(Manage->ExecFileName("run"));
    exec.Title = "../run";
    EXPECT_NE(RunError(exec).find("には「/」や「\\」は使えません"), std::string::npos);
    EXPECT_TRUE(fs::exists(ResultDir() + "old.CSV"));
    EXPECT_EQ(Presenter.Calls.back(), "message シミュレーション異常終了");
}

TEST_F(RunCheckTest, TheLockIsSharedInTheProcessAndRefusedToAnother) {
    WriteAll(3);
    const std::string folder = Manage->ResultFolderName("run");
    EXPECT_EQ(TRunLock::Take(Manage->ResultFolderName("none"), "none"),
              nullptr);  // nothing to lock
    {
        const auto lock = TRunLock::Take(folder + "/", "run");
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->Path(), folder + "/" + RunLockFileName);
        EXPECT_EQ(TRunLock::Take(folder, "run"), lock);  // the window's, taken again by the driver
        // A run in this process while it is held: the same lock.
        EXPECT_EQ(RunError(*Exec), "");
        EXPECT_TRUE(fs::exists(lock->Path()));

        // Another process is refused at once.
        const pid_t child = fork();
        if (child == 0) {
            try {
                TRunLock::Take(folder, "run");
            } catch (const EWynError& e) {
                _exit(std::string(e.what()).find(
                          "実行条件データ 「run」 は別のシミュレーションが実行中") == 0
                          ? 7
                          : 1);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    }
    // Released: the file is gone, another process takes it.
    EXPECT_FALSE(fs::exists(folder + "/" + RunLockFileName));
    const pid_t child = fork();
    if (child == 0) {
        try {
            _exit(TRunLock::Take(folder, "run") ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(RunCheckTest, DaysTheWeatherSetDoesNotHoldAreNamed) {
    WriteAll(3);
    EXPECT_EQ(WeatherSpanWarning(*Manage, *Exec), "");  // 7/1 .. 7/3 within 7/1 .. 7/10
    Exec->StartDate = Date(6, 28);
    Exec->Days = 16;  // 6/28 .. 7/13
    EXPECT_EQ(WeatherSpanWarning(*Manage, *Exec),
              "計算期間 06/28～07/13 のうち 06/28～06/30、07/11～07/13（6 日）は気象データ "
              "「w」（07/01～07/10）"
              "にないため、気温 0 ℃で雨・風・日照・結露のない日として計算されます");
    Exec->StartDate = Date(7, 11);
    Exec->Days = 1;
    EXPECT_EQ(WeatherSpanWarning(*Manage, *Exec),
              "計算期間 07/11～07/11 のうち 07/11（1 日）は気象データ 「w」（07/01～07/10）"
              "にないため、気温 0 ℃で雨・風・日照・結露のない日として計算されます");
    // A period the run refuses (past New Year) gets no warning before the refusal.
    Exec->StartDate = Date(7, 1);
    Exec->Days = 366;
    EXPECT_EQ(WeatherSpanWarning(*Manage, *Exec), "");
    EXPECT_NE(RunError(*Exec).find("年を越えます"), std::string::npos);
    // A set that cannot be read is left for the run to report.
    Exec->WeatherTitle = "none";
    EXPECT_EQ(WeatherSpanWarning(*Manage, *Exec), "");
}

// A result folder that is a link to another folder: the run would clear the folder the
// link points to. It is refused before the lock is taken or anything deleted, and so is
// a result "folder" that is a plain file.
TEST_F(RunCheckTest, AResultFolderThatIsALinkOrNoFolderIsRefusedBeforeAnythingIsDeleted) {
    WriteAll(3);
    WriteExec(3, "L");
    const std::string real = Manage->ResultFolderName("L");
    const std::string elsewhere = Dir + "users-own";
    fs::rename(real, elsewhere);
    std::ofstream(elsewhere + "/thesis.docx") << "mine";
    std::ofstream(elsewhere + "/病斑数5mm累計.CSV") << "old";
    fs::create_directory_symlink(elsewhere, real);
    TExecParams exec(*Manage);
    exec.LoadFromFile(Manage->ExecFileName("L"));
    ASSERT_EQ(exec.Title, "L");
    EXPECT_EQ(RunError(exec), "実行条件データ 「L」 の結果フォルダ " + real +
                                  " はシンボリックリンクのため、結果を削除・作成できません"
                                  "（実行しませんでした）");
    EXPECT_EQ(Presenter.Calls.back(), "message シミュレーション異常終了");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(elsewhere))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"L.OXP", "thesis.docx", "病斑数5mm累計.CSV"}));

    // The link's own folder inside the execution folder is fine; a link to a file is not.
    fs::remove(real);
    fs::rename(elsewhere, real);
    EXPECT_EQ(RunError(exec), "");
    EXPECT_FALSE(fs::exists(real + "/thesis.docx"));  // a folder of the run: cleared
}

// What the data sets alone decide is refused before the earlier results are deleted:
// a race on a leaf position no hill grows, and lesions placed before their leaf exists.
TEST_F(RunCheckTest, RacesTheHillsCannotCarryAreRefusedBeforeTheResultsAreDeleted) {
    struct Case {
        const char* Name;
        double InfectionDate;
        std::uint8_t Leaf;
        const char* Message;
    };
    const Case cases[] = {
        {"leaf 200", Date(7, 1), 200, "の株に出葉しないため病斑を置けません"},
        {"before the leaf", Date(6, 28), 6, "その時点では葉が生成されていません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteWeather(Date(6, 20), 20, 26);
        WriteGrow();
        WriteEnv();
        WriteStump({{"R1", c.InfectionDate}}, c.Leaf);
        WriteExec(3);
        std::ofstream(ResultDir() + "病斑数5mm累計.CSV") << "earlier run";
        EXPECT_NE(RunError(*Exec).find(c.Message), std::string::npos);
        EXPECT_TRUE(fs::exists(ResultDir() + "病斑数5mm累計.CSV"));
    }
}

}  // namespace
