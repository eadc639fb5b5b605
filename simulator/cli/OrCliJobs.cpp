/*
 * Runs many execution titles in parallel child processes of the batch command, at most Jobs at
 * once. Start spawns each child with standard output, error and progress descriptor 3 on pipes of
 * its own. The loop in RunJobs polls all open read ends together, ReadFrom buffers what arrives,
 * and Reap collects a child once all three of its pipes are closed. Two indices drive the loop:
 * next is the first title not yet started, and printed is the first whose buffered output is not
 * yet passed on, which keeps output in title order. TBatchLine redraws one combined progress bar
 * on err between these steps.
 */
#include "OrCliJobs.h"

#include "OrCli.h"

#include "OrExecPa.h"
#include "OrManage.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string_view>

extern char** environ;

namespace {

// State of one title's child process; Done means its messages may be printed, and Ok means it
// exited with status 0.
struct TJob {
    std::string Title;
    int Days = 0;  // from the execution conditions, for the progress line
    pid_t Pid = -1;
    int Fds[3] = {-1, -1, -1};  // standard output, error stream, progress
    std::string Out, Err, Progress;
    // The highest day number read from the progress pipe; the day it names has begun but is not
    // finished.
    int Started = 0;  // days begun, as the run reports them
    bool Running = false;
    bool Done = false;
    bool Ok = false;
};

// Also resets fd to -1, which Open and the poll loop take to mean closed.
void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Starts the batch command for one title with its output, error stream and progress
// descriptor (3) on pipes of their own.
void Start(TJob& job, const TCliJobsOptions& options) {
    // Starting all ends at -1 lets fail close whatever was made so far without touching unrelated
    // descriptors.
    int pipes[3][2];
    for (auto& p : pipes) p[0] = p[1] = -1;
    // A failure marks the job Done with Ok false and an error message but never Running, so
    // RunJobs prints it as a failed run and goes on starting the next.
    const auto fail = [&](const std::string& what) {
        for (auto& p : pipes) {
            CloseFd(p[0]);
            CloseFd(p[1]);
        }
        job.Done = true;
        job.Err = "シミュレーション異常終了\n" + job.Title + ": " + what + "\n";
    };
    // O_CLOEXEC keeps these ends out of every child except as the dup2 copies, which do not carry
    // the flag, so each child holds only its own three write ends.
    for (auto& p : pipes)
        if (pipe2(p, O_CLOEXEC) != 0)
            return fail(std::string("パイプを作成できません: ") + std::strerror(errno));

    std::vector<std::string> args = {options.Executable};
    args.insert(args.end(), options.RunArgs.begin(), options.RunArgs.end());
    // "--" keeps a title that begins with "-" from being read as an option.
    args.insert(args.end(), {"--progress-fd", "3", "--", job.Title});
    std::vector<char*> argv;
    // argv points into the strings of args, which must outlive the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[0][1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes[1][1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes[2][1], 3);
    // The run learns the batch's process, to end with it (EndWithTheBatch).
    std::vector<std::string> variables = {std::string(BatchParentVariable) + "=" +
                                          std::to_string(getpid())};
    const std::string own = std::string(BatchParentVariable) + "=";
    // Any inherited value of the variable is dropped, so the child sees only the one naming this
    // process.
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (std::string_view(*e).substr(0, own.size()) != own) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    // posix_spawn reports its error through the return value, not errno, hence strerror(rc).
    const int rc = posix_spawn(&job.Pid, options.Executable.c_str(), &actions, nullptr, argv.data(),
                               envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return fail(options.Executable + " を起動できません: " + std::strerror(rc));
    // The parent closes its write ends; otherwise read would never reach end of file after the
    // child exits.
    for (int i = 0; i < 3; ++i) {
        CloseFd(pipes[i][1]);
        job.Fds[i] = pipes[i][0];
    }
    job.Running = true;
}

// A job counts as open while any one of its three read ends is still open.
bool Open(const TJob& job) { return job.Fds[0] >= 0 || job.Fds[1] >= 0 || job.Fds[2] >= 0; }

// Reads what one descriptor of the job has; closes it at its end.
void ReadFrom(TJob& job, int which) {
    char buffer[4096];
    const ssize_t n = read(job.Fds[which], buffer, sizeof buffer);
    // An interrupted or not-ready read waits for the next poll; end of file or any other error
    // closes this descriptor.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        CloseFd(job.Fds[which]);
        return;
    }
    if (which == 0) job.Out.append(buffer, static_cast<std::size_t>(n));
    if (which == 1) job.Err.append(buffer, static_cast<std::size_t>(n));
    if (which == 2) {
        job.Progress.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        // Only complete lines are parsed, and a partial tail waits in Progress: for "3\n4",
        // Started becomes 3 and "4" stays buffered. Lines that are not numbers are ignored, and
        // Started never goes down.
        while ((end = job.Progress.find('\n')) != std::string::npos) {
            const std::string line = job.Progress.substr(0, end);
            job.Progress.erase(0, end + 1);
            int days = 0;
            if (TryStrToInt(line, days)) job.Started = std::max(job.Started, days);
        }
    }
}

void Reap(TJob& job) {
    int status = 0;
    // Retries on EINTR; it is called only after all pipes have closed, and it blocks until the
    // child ends.
    while (waitpid(job.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    job.Running = false;
    job.Done = true;
    // Ok only for a normal exit with status 0; death by a signal also appends a message to the
    // buffered error output.
    job.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status))
        job.Err += "シミュレーション異常終了\n" + job.Title + ": シグナル " +
                   std::to_string(WTERMSIG(status)) + " で終了しました\n";
}

class TBatchLine {
public:
    TBatchLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {}

    // A finished job adds all its days, an unfinished one Started minus one, clamped to 0..Days.
    // With jobs of 100 and 50 days, the first done and the second at Started 11, done is 110 of
    // 150 and 110*30/150 = 22 of 30 cells are filled. When no job has days, the bar follows the
    // count of finished jobs instead.
    void Draw(const std::vector<TJob>& jobs) {
        if (!shown_) return;
        long long days = 0, done = 0;
        int finished = 0, running = 0;
        for (const TJob& j : jobs) {
            days += j.Days;
            if (j.Done) {
                ++finished;
                done += j.Days;
            } else {
                if (j.Running) ++running;
                done +=
                    std::min(std::max(j.Started - 1, 0), j.Days);  // the day begun is not done yet
            }
        }
        constexpr int width = 30;
        const int filled = days > 0 ? static_cast<int>(done * width / days)
                                    : (finished * width / static_cast<int>(jobs.size()));
        const std::string text = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                                 std::string(static_cast<std::size_t>(width - filled), '.') + "] " +
                                 std::to_string(finished) + "/" + std::to_string(jobs.size()) +
                                 " 件終了 (" + std::to_string(running) + " 件実行中) " +
                                 std::to_string(done) + "/" + std::to_string(days) + " 日";
        // Writes only when the text changed, so the many loop passes do not flood the terminal;
        // "\x1b[K" erases what is left of the old line.
        if (text == last_) return;
        last_ = text;
        err_ << "\r\x1b[K" << text << std::flush;
    }
    // Clears the line before other output is written.
    void Clear() {
        if (!shown_ || last_.empty()) return;
        err_ << "\r\x1b[K" << std::flush;
        last_.clear();
    }
    // Forgets the last text so Draw always writes the final state, then ends the line.
    void Finish(const std::vector<TJob>& jobs) {
        if (!shown_) return;
        last_.clear();
        Draw(jobs);
        err_ << '\n' << std::flush;
    }

private:
    std::ostream& err_;
    bool shown_;
    std::string last_;
};

}  // namespace

int RunJobs(const TDMOrManage& manage, const std::vector<std::string>& titles,
            const TCliJobsOptions& options, std::ostream& out, std::ostream& err) {
    // An empty executable path is refused before any job is set up.
    if (options.Executable.empty()) throw EWynError("kevranot-cli の実行ファイルが分かりません");
    std::vector<TJob> jobs(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        jobs[i].Title = titles[i];
        // The days only size the progress line; a title that cannot be read fails in
        // its own run with its own message.
        try {
            CheckTitle(titles[i]);
            TExecParams params(manage);
            params.LoadFromFile(manage.ExecFileName(titles[i]));
            // a run longer than a year is refused at once
            jobs[i].Days = params.Days > ExecMaxDays ? 0 : std::max(params.Days, 0);
        } catch (const std::exception&) {
            jobs[i].Days = 0;
        }
    }

    TBatchLine line(err, options.ProgressTerminal);
    std::size_t next = 0, printed = 0;
    bool allOk = true;
    line.Draw(jobs);
    bool stopping = false;
    while (printed < jobs.size()) {
        // Asked to stop: the runs stop at the start of their next day and say so; those
        // not started yet are not started.
        if (!stopping && options.Stop && options.Stop->Requested.load()) {
            stopping = true;
            for (TJob& j : jobs)
                if (j.Running) ::kill(j.Pid, SIGTERM);
            for (std::size_t i = next; i < jobs.size(); ++i) {
                jobs[i].Done = true;
                jobs[i].Err = "シミュレーション中止\n" + jobs[i].Title +
                              ": 一括実行が中止されたため実行しませんでした\n";
            }
            next = jobs.size();
        }
        // A job whose Start failed is not Running, so starting goes on until Jobs are running or
        // no titles are left.
        int running = 0;
        for (const TJob& j : jobs) running += j.Running ? 1 : 0;
        while (running < options.Jobs && next < jobs.size()) {
            Start(jobs[next++], options);
            running += jobs[next - 1].Running ? 1 : 0;
        }

        std::vector<pollfd> fds;
        std::vector<std::pair<std::size_t, int>> owners;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            for (int k = 0; k < 3; ++k)
                if (jobs[i].Fds[k] >= 0) {
                    fds.push_back({jobs[i].Fds[k], POLLIN, 0});
                    owners.emplace_back(i, k);
                }
        if (!fds.empty()) {
            // Waits without a timeout until some pipe has data or closes; the stop request is
            // looked at again only after poll returns.
            const int ready = poll(fds.data(), fds.size(), -1);
            if (ready < 0 && errno != EINTR)
                throw EWynError(std::string("poll: ") + std::strerror(errno));
            // Hang-ups and errors also go to ReadFrom, whose zero or failed read closes the
            // descriptor.
            if (ready > 0)
                for (std::size_t f = 0; f < fds.size(); ++f)
                    if (fds[f].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
                        ReadFrom(jobs[owners[f].first], owners[f].second);
        }
        // A job is reaped once all three of its pipes have closed, so its buffered output is
        // complete by then.
        for (TJob& j : jobs)
            if (j.Running && !Open(j)) Reap(j);

        // Messages whole and in the order of the titles.
        bool cleared = false;
        // Prints only an unbroken run of finished jobs from the front: a later title that finished
        // first waits until every earlier one is done. The bar is cleared once, before the first
        // message.
        while (printed < jobs.size() && jobs[printed].Done) {
            if (!cleared) line.Clear();
            cleared = true;
            TJob& j = jobs[printed++];
            out << j.Out << std::flush;
            err << j.Err << std::flush;
            if (!j.Ok) allOk = false;
            j.Out.clear();
            j.Err.clear();
        }
        if (printed < jobs.size()) line.Draw(jobs);
    }
    line.Finish(jobs);
    // 0 only if every job passed on ended well.
    return allOk ? 0 : 1;
}
