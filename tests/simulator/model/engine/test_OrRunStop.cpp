// A run stopped from the progress callback, and the line limit of a run: the 32nd
// line of a lines/races set takes part like any other, a 33rd is refused.
#include <gtest/gtest.h>
#include "OrRunOptions.h"

#include <algorithm>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "OrManage.h"
#include "RunTestUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

using enginetest::Date;

namespace {

class RunStop : public enginetest::RunTest {
protected:
    void Run() {
        Options.Presenter = &Presenter;
        Manage->RunSimulation(*Exec, 1, 0xFFFF, 6, Options);
    }
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(ResultDir()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A lines/races set of `count` lines L1..; race R1 compatible with all of them.
    void WriteLines(int count) {
        TInherit inherit;
        std::string row = "R1";
        for (int l = 0; l < count; ++l) {
            inherit.Lines.push_back(
                {"L" + IntToStr(l + 1), static_cast<std::int32_t>(std::uint32_t{1} << (l % 32))});
            row += ",1";
        }
        inherit.RaceRows.push_back(row);
        inherit.RebuildRaceNames();
        inherit.SaveToFile(Manage->InheritFileName("i"));
    }
    enginetest::RecordingPresenter Presenter;
    TRunOptions Options;
};

}  // namespace

// The cancel flag is set during the third day (as the window's stop button sets it from
// the window thread): the run stops at the start of the fourth.
TEST_F(RunStop, ACancelledRunLeavesTheFolderOfAFailedRunWithoutTheFailureMessage) {
    WriteAll(7);
    std::ofstream(ResultDir() + "old.CSV") << "x";
    int days = 0;
    std::atomic<bool> cancel{false};
    Options.Cancel = &cancel;
    Options.OnProgress = [&] {
        if (++days == 3) cancel = true;
    };
    try {
        Run();
        FAIL() << "the run went through";
    } catch (const ERunCancelled& e) {
        EXPECT_STREQ(e.what(), "シミュレーションを中止しました");
    }
    EXPECT_EQ(days, 3);
    // Nothing shown: neither the end message, nor the failure message, nor a table.
    EXPECT_EQ(Presenter.Calls, std::vector<std::string>{});
    // The earlier results are gone, as in every run; the stopped run wrote nothing.
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"run.OXP"});

    // The next run is a whole one.
    cancel = false;
    Options.OnProgress = nullptr;
    Run();
    EXPECT_EQ(Presenter.Calls.back(), "message シミュレーション終了");
    EXPECT_TRUE(std::filesystem::exists(ResultDir() + "病斑数5mm累計.CSV"));
}

TEST_F(RunStop, TheThirtySecondLineOfASetIsALineLikeAnyOtherAndA33rdIsRefused) {
    // The same two hills, once as lines 1 and 2 of a set, once as lines 31 and 32 of a
    // set of 32: the tables are the same.
    auto tables = [&](int first, int count) {
        Lines = {{"L" + IntToStr(first), 0, 0}, {"L" + IntToStr(first + 1), 0, 10}};
        WriteAll(7);
        WriteLines(count);
        Run();
        std::vector<std::vector<std::string>> out;
        for (int i = 1; i <= 15; ++i) {
            std::vector<std::string> lines =
                Result(std::string(OutputNames[static_cast<std::size_t>(i)]) + ".CSV");
            for (std::string& l : lines) {  // the line names differ
                for (const std::string& name : {"L" + IntToStr(first + 1), "L" + IntToStr(first)}) {
                    const std::size_t at = l.find(name);
                    if (at != std::string::npos) l.replace(at, name.size(), "<line>");
                }
            }
            out.push_back(lines);
        }
        return out;
    };
    const auto low = tables(1, 2);
    const auto high = tables(31, 32);
    EXPECT_EQ(low, high);
    // Lesions grew on the second line: the run is not empty.
    bool lesions = false;
    for (const std::string& line : Result("病斑数1mm累計.CSV")) {
        const std::vector<std::string> items = SplitCommaText(line);
        for (std::size_t i = 3; i < items.size(); ++i)
            lesions = lesions || TextToFloatDef(items[i], 0) > 0;
    }
    EXPECT_TRUE(lesions);

    Lines = {{"L32", 0, 0}, {"L33", 0, 10}};
    WriteAll(3);
    WriteLines(33);
    Presenter.Calls.clear();
    try {
        Run();
        FAIL() << "a 33rd line ran";
    } catch (const EWynError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("L33"), std::string::npos) << m;
        EXPECT_NE(m.find("33 番目"), std::string::npos) << m;
        EXPECT_NE(m.find("これ以上遺伝情報を追加することはできません"), std::string::npos) << m;
    }
    EXPECT_EQ(Presenter.Calls, std::vector<std::string>{"message シミュレーション異常終了"});
}

// A run's threads: the number asked for, capped at MaxRunThreads and at
// RunThreadsPerProcessor for each processor; 0 the processors.
TEST(RunThreads, TheNumberAskedForIsCappedByTheLimitAndTheProcessors) {
    const int processors = RunThreadCount(0);
    ASSERT_GE(processors, 1);
    EXPECT_EQ(RunThreadCount(1), 1);
    EXPECT_EQ(RunThreadCount(processors), processors);
    const int cap = std::min(MaxRunThreads, processors * RunThreadsPerProcessor);
    for (const int asked : {cap, cap + 1, 100000, 2147483647})
        EXPECT_EQ(RunThreadCount(asked), cap) << asked;
    EXPECT_LE(RunThreadCount(100000), MaxRunThreads);
}
