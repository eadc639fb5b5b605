#pragma once
// How one run is carried out, as its caller (a window, the batch command, a test)
// wants it: given to the run driver (TDMOrManage::RunSimulation), which hands it to
// the field model. Nothing of it is kept after the run.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "WynError.h"

class TResultPresenter;
class TWeather;

struct TRunOptions {
    // The leaf and population dump files; the plant files and the tables are written
    // unless WriteFiles is false.
    bool WriteDumps = true;
    // False: the field writes no file at all (runs made in memory, whose tables are
    // built from the field's records by the caller).
    bool WriteFiles = true;
    // Shows the selected tables, the messages and the progress window; nullptr shows
    // nothing (not owned).
    TResultPresenter* Presenter = nullptr;
    // Called at the start of every simulated day, on the thread that runs the
    // simulation.
    std::function<void()> OnProgress;
    // Called once the run's weather set is loaded, before the first day (the batch
    // command names the days the set does not hold without reading the file again).
    std::function<void(const TWeather&)> OnWeather;
    // Threads of the simulation; 0: as many as the processors the program may use.
    // The result files are the same for any number.
    int Threads = 0;
    // When set to true (from any thread), the run stops at the start of its next day
    // with ERunCancelled (not owned).
    const std::atomic<bool>* Cancel = nullptr;

    // Also the tables in long form, UTF-8, as one file beside them (the run driver
    // writes it; see OrTidy).
    bool WriteTidy = false;
    // The command line that started the run, for its run record; empty: the windows.
    std::vector<std::string> CommandLine;

    bool Cancelled() const { return Cancel != nullptr && Cancel->load(); }
};

// A run stopped on the user's request, at the start of a day. RunSimulation passes it
// on as it is, without the failure message; the result folder holds what a failed run
// leaves behind.
class ERunCancelled : public EWynError {
public:
    ERunCancelled() : EWynError("シミュレーションを中止しました") {}
};

// At most this many threads, and at most RunThreadsPerProcessor for each processor this
// process may run on: more gain nothing, and a number typed by mistake (100000 in the
// settings file) would exhaust the machine.
inline constexpr int MaxRunThreads = 256;
inline constexpr int RunThreadsPerProcessor = 4;

// The threads a run uses for TRunOptions::Threads (0: the processors this process may
// run on, at least 1), within the limits above.
int RunThreadCount(int threads);
