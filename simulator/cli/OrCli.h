#pragma once
// The batch command kevranot-cli: runs execution data sets, imports station, dew and
// MORVICAN files into weather sets, merges and creates weather sets, and lists the data
// sets of a kind, on the same data folders and settings file as the windowed program.
//
// Exit status: 0 success, 1 the operation failed (message on the error stream),
// 2 usage error (usage on the error stream).
#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

inline constexpr int CliExitOk = 0;
inline constexpr int CliExitFailed = 1;
inline constexpr int CliExitUsage = 2;

// What a stop request set: the flag a run polls and the signal that asked for it.
struct TCliStop {
    std::atomic<bool> Requested{false};
    std::atomic<int> Signal{0};
};

struct TCliEnvironment {
    // Folder of the executable, with its trailing separator: the default place of
    // "kevranot.ini" and "菌動態.txt".
    std::string ExecutableDir;
    // True when the error stream is a terminal: the run shows its progress bar there.
    bool ProgressTerminal = false;
    // Today's date and time (date value); its year is the default season year.
    double Now = 0;
    // The executable itself: "run --jobs" starts it once per title.
    std::string ExecutablePath;
    // The command line as given, the program first (KevranotCli sets it): the run
    // records name it.
    std::vector<std::string> CommandLine;
    // The chart helper that draws "summary --plot" and the other charts
    // (OrCliPlot.h); empty when there is none beside the executable.
    std::string ChartHelper;
    // Set by SIGTERM or SIGINT (the process's handlers, StopOnSignals): a run then stops
    // at the start of its next day, a batch stops its runs; null: never set.
    const TCliStop* Stop = nullptr;
};

// Installs handlers of SIGTERM and SIGINT that set the returned flags (without
// restarting the calls they interrupt). For the executable's main only.
const TCliStop* StopOnSignals();

// The environment of the running process (executable folder, isatty(2), clock).
TCliEnvironment CurrentCliEnvironment();

// Runs the command; args are the arguments after the program name.
int KevranotCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const TCliEnvironment& env);

// The usage text printed by --help and after a usage error.
std::string CliUsage();

// One row group of a result table with its last day: the group heading text, the date
// text and the total of that day (the last item of the data line).
struct TResultGroupLast {
    std::string Heading;
    std::string Date;
    std::string Total;
};

// Reads a result table file (CP932) and gives the last data line of every group in
// file order. Raises EFileError when the file cannot be read.
std::vector<TResultGroupLast> LastDayOfGroups(const std::string& path);
