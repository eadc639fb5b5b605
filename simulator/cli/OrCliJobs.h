#pragma once
// "run --jobs N": the titles run N at a time, each in a process of its own (the batch
// command started again for one title), sharing nothing but the data folders. Each
// run writes its own result folder exactly as a run on its own; their messages are
// passed on whole and in the order of the titles; on a terminal one progress line
// stands for the whole batch.
#include <iosfwd>
#include <string>
#include <vector>

class TDMOrManage;

inline constexpr int MaxCliJobs = 256;

struct TCliStop;

// The environment variable naming the batch's process to the runs it starts.
inline constexpr const char* BatchParentVariable = "KEVRANOT_BATCH_PARENT";

struct TCliJobsOptions {
    // Set when the batch is asked to stop: the runs are stopped (SIGTERM to each, which
    // ends it at the start of its next day) and no other is started.
    const TCliStop* Stop = nullptr;
    int Jobs = 1;
    std::string Executable;            // the batch command to start
    std::vector<std::string> RunArgs;  // arguments before the title ("--ini", ..., "run", ...)
    bool ProgressTerminal = false;     // draw the batch's progress line on `err`
};

// Runs every title; true-like exit status: 0 when all runs ended well, 1 otherwise.
int RunJobs(const TDMOrManage& manage, const std::vector<std::string>& titles,
            const TCliJobsOptions& options, std::ostream& out, std::ostream& err);
