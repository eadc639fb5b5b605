#pragma once
// What the batch command's tests share: the command run in-process with a fixed clock,
// and the bytes of a file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "OrCli.h"
#include "WynFormat.h"

#include <sys/wait.h>

namespace clitest {

struct TResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// The command's surroundings in a test: no program folder beside it, and the clock
// at noon of 15 December 2026.
inline TCliEnvironment Environment(bool terminal = false) {
    TCliEnvironment env;
    env.ExecutableDir = "/nonexistent-kevcli/";
    env.ProgressTerminal = terminal;
    env.Now = EncodeDate(2026, 12, 15) + 0.5;
    return env;
}

inline TResult RunCli(const std::vector<std::string>& args, const TCliEnvironment& env) {
    std::ostringstream out, err;
    TResult r;
    r.Status = KevranotCli(args, out, err, env);
    r.Out = out.str();
    r.Err = err.str();
    return r;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command, its error stream with its output; Status -1 when it did not exit.
inline TResult RunCommand(const std::string& command) {
    TResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.Out.append(buffer, n);
    const int status = pclose(pipe);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace clitest
