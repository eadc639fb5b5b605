#pragma once
// The "run" command of kevranot-cli: one execution data set run as the execution
// editor runs it with the presentation "なし", with a progress bar on a terminal and
// the last day of "病斑数5mm累計" printed afterwards.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "OrRunOptions.h"

class TDMOrManage;
struct TCliStop;

inline constexpr int MaxCliThreads = MaxRunThreads;

struct TCliRunOptions {
    std::uint8_t RowMode = 0;       // rows of the result tables (0..6)
    bool WriteDumps = true;         // leaf and population dump files
    int Threads = 0;                // threads of the run; 0: the settings' (or the processors)
    bool ProgressTerminal = false;  // show the progress bar on the error stream
    // When >= 0: at the start of every simulated day the number of days begun, one line
    // each, is written to this file descriptor (the batch of "run --jobs" reads it).
    int ProgressFd = -1;
    // The request that stops the run; null: nothing stops it.
    const TCliStop* Stop = nullptr;
    bool WriteTidy = false;                // the tables in long form too (tidy.csv)
    std::vector<std::string> CommandLine;  // for the run record
};

// The file a stopped run leaves in its result folder, saying that and why it stopped
// (the next run clears it with the other results).
inline constexpr const char* StoppedRunFileName = "中止.TXT";

// Runs the execution data set of the title. Success: "シミュレーション終了", the result
// folder and the last day of every row group of "病斑数5mm累計" on `out`, true.
// Failure: "シミュレーション異常終了" and the message on `err`, false.
bool RunExecDataSet(TDMOrManage& manage, const std::string& title, const TCliRunOptions& options,
                    std::ostream& out, std::ostream& err);
