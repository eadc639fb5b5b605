/*
 * Draws charts by handing them to a separate helper program. DrawChart checks the helper and the
 * file name, then writes the chart as JSON into a temporary file of its own. It spawns the helper
 * with the target path and that file, reads the helper's combined standard output and error from
 * one pipe until end of file, and waits for it. A signal or nonzero exit becomes an error that
 * carries the helper's messages, and the temporary file is removed whether DrawChart returns or
 * throws.
 */
#include "OrCliPlot.h"

#include "OrCli.h"
#include "WynError.h"
#include "WynText.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// Only text is folded to lower case, so end must be given in lower case.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[text.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

// A file that is removed when it goes out of scope.
struct TTempFile {
    std::string Path;
    ~TTempFile() {
        if (!Path.empty()) unlink(Path.c_str());
    }
};

// Writes the chart's text into a temporary file of its own (mode 0600).
void WriteChartFile(TTempFile& file, const std::string& text) {
    // TMPDIR is used when it is set and non-empty, and /tmp otherwise.
    const char* dir = std::getenv("TMPDIR");
    std::string name =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/kevranot-chart-XXXXXX.json";
    // 5 is the length of the ".json" suffix that mkstemps keeps after the random part.
    const int fd = mkstemps(name.data(), 5);
    if (fd < 0)
        throw EWynError("グラフの指定を一時ファイル " + name +
                        " に書けません: " + std::strerror(errno));
    // Path is set before writing, so the file is removed even when a write fails.
    file.Path = name;
    std::size_t written = 0;
    // Loops over partial writes, and EINTR retries the write.
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = errno;
            close(fd);
            throw EWynError("グラフの指定を一時ファイル " + name +
                            " に書けません: " + std::strerror(e));
        }
        written += static_cast<std::size_t>(n);
    }
    close(fd);
}

}  // namespace

bool IsChartFileName(const std::string& path) {
    return EndsWithNoCase(path, ".png") || EndsWithNoCase(path, ".svg");
}

std::string FindChartHelper(const std::string& executableDir) {
    const std::string path = executableDir + ChartHelperName;
    struct stat st {};
    // The helper counts only as a regular file this process may execute; executableDir must end in
    // a separator, since the name is appended directly.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
        return {};
    return path;
}

void CheckCanDrawCharts(const TCliEnvironment& env) {
    if (env.ChartHelper.empty())
        throw EWynError(std::string("この kevranot-cli はグラフを描けません（グラフを描く ") +
                        ChartHelperName + " が " + env.ExecutableDir +
                        " にありません。ウィンドウと一緒に -DKEV_GUI=ON でビルドすると "
                        "kevranot-cli と同じフォルダに作られます）");
}

void DrawChart(const TCliEnvironment& env, const TChartSpec& chart, const std::string& path) {
    CheckCanDrawCharts(env);
    if (!IsChartFileName(path))
        throw EWynError("グラフのファイル名は .png か .svg で終わります: " + path);
    TTempFile chartSpec;
    WriteChartFile(chartSpec, ChartToJson(chart));

    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0)
        throw EWynError(std::string("パイプを作成できません: ") + std::strerror(errno));
    std::string helper = env.ChartHelper, target = path, input = chartSpec.Path;
    char* argv[] = {helper.data(), target.data(), input.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, and standard output and error share one pipe, so the
    // messages keep their order.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed so the read loop reaches end of file once the helper exits.
    close(pipe[1]);
    if (rc != 0) {
        close(pipe[0]);
        throw EWynError(helper + " を起動できません: " + std::strerror(rc));
    }
    std::string messages;
    char buffer[4096];
    // All output is read before waitpid, so a helper that writes much cannot block on a full pipe.
    for (;;) {
        const ssize_t n = read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        messages.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipe[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Trailing line breaks are trimmed so the message fits at the end of the error text.
    while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r'))
        messages.pop_back();
    if (WIFSIGNALED(status))
        throw EWynError(helper + " がシグナル " + std::to_string(WTERMSIG(status)) +
                        " で終了しました" + (messages.empty() ? "" : ": " + messages));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw EWynError(messages.empty() ? "グラフの画像を作成できません: " + path : messages);
}
