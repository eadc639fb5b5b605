#pragma once
// The lock of a result folder for the whole of a run: a lock file in the folder held
// with flock, so that two runs of one execution data set (two batch commands, or the
// window and a batch command) never clear or write the folder at the same time. The
// operating system releases the lock when the process ends, however it ends; a lock
// file left behind by a killed run locks nothing.
#include <memory>
#include <string>

// Name of the lock file inside the result folder (hidden; never a result file).
inline constexpr const char* RunLockFileName = ".kevranot-run.lock";

class TRunLock {
public:
    // The lock of `folder`, the result folder of the execution data set `title`.
    // Another run holding it raises EWynError naming the data set, at once. Within one
    // process the lock is shared: taken again while a holder keeps it, it is the same
    // lock (the window takes it before it saves, the run driver again on its thread).
    // A folder that does not exist has nothing to clear and needs no lock (nullptr);
    // neither does one on a file system without flock.
    static std::shared_ptr<TRunLock> Take(const std::string& folder, const std::string& title);

    // Removes the lock file and releases the lock (in the process that took it).
    ~TRunLock();
    TRunLock(const TRunLock&) = delete;
    TRunLock& operator=(const TRunLock&) = delete;

    const std::string& Path() const { return path_; }

private:
    TRunLock(std::string path, int fd, int pid) : path_(std::move(path)), fd_(fd), pid_(pid) {}
    std::string path_;
    int fd_;
    int pid_;  // the process that took it (a forked copy removes nothing)
};
