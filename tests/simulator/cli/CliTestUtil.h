#pragma once
// What the batch command's tests share: the command run in-process with a fixed clock,
// and the bytes of a file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrCli.h"
#include "WynFormat.h"
#include "WynText.h"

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

// The built executable with the arguments (a shell command line), its standard output
// and error stream together in Out.
inline TResult RunExecutable(const std::string& args) {
    return RunCommand(std::string("'") + KEV_CLI_EXE + "' " + args);
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A copy of the sample data set in `dir` (with its trailing separator) and a settings
// file pointing at its folders; the settings file's path.
inline std::string CopySample(const std::string& dir) {
    namespace fs = std::filesystem;
    for (const char* sub : {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行"})
        fs::copy(std::string(KEV_SAMPLES) + "/" + sub, dir + sub, fs::copy_options::recursive);
    fs::copy_file(std::string(KEV_SAMPLES) + "/菌動態.txt", dir + "菌動態.txt");
    const std::string ini = dir + "kevranot.ini";
    std::vector<std::string> lines = {"[Path]"};
    for (const char* sub : {"栽培", "実行", "遺伝系統", "生育", "株情報", "気象"})
        lines.push_back(std::string(sub) + "=\"" + dir + sub + "/\"");
    WriteTextLines(ini, lines);
    return ini;
}

// A test on a copy of the sample data set in a fresh folder: Dir (with its separator)
// and the settings file Ini; Cli runs the command in-process with them and the season
// year 2010.
class SampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("kevcli-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        Dir = root_.string() + "/";
        Ini = CopySample(Dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    TResult Cli(std::vector<std::string> args, bool terminal = false,
                const std::string& year = "2010") const {
        args.insert(args.begin(), {"--ini", Ini, "--year", year});
        TCliEnvironment env = Environment(terminal);
        env.ExecutablePath = KEV_CLI_EXE;
        return RunCli(args, env);
    }

    // Every file of the result folders of the titles, by folder and file name; not the
    // run record, which holds the times and the command line of its run.
    std::map<std::string, std::string> Results(const std::vector<std::string>& titles) const {
        std::map<std::string, std::string> files;
        for (const std::string& t : titles)
            for (const auto& e : std::filesystem::directory_iterator(Folder(t)))
                if (e.is_regular_file() && e.path().filename() != "run-record.json")
                    files[t + "/" + e.path().filename().string()] = ReadBytes(e.path().string());
        return files;
    }

    std::string Folder(const std::string& title) const { return Dir + "実行/" + title + ".OXP/"; }

    std::string Dir;
    std::string Ini;

private:
    std::filesystem::path root_;
};

}  // namespace clitest
