/*
 * SetUp gives each test an empty folder under the system temp directory. Dir, Path, Write and
 * MakeDir build names and files inside it, and TearDown removes it while ignoring errors.
 */
#pragma once
// A scratch folder per test, removed afterwards.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "WynText.h"

class EarTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a counter shared by all fixtures keep folder names distinct across
        // processes and across tests. remove_all first clears anything left under the same name.
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("earmodel-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Dir ends with a slash, so a file name can be appended directly.
    std::string Dir() const { return dir_.string() + "/"; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::vector<std::string>& lines) const {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        WriteTextLines(Path(name), lines);
    }
    void MakeDir(const std::string& name) const {
        std::filesystem::create_directories(dir_ / name);
    }

    std::filesystem::path dir_;
};
