#pragma once
// Shared pieces of the condition data-set tests: a temporary folder, a data module of
// its own with the season year 2010, and byte-level file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "OrManage.h"
#include "WynText.h"

namespace condtest {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Fixture(const std::string& name) {
    return std::string(KEV_TEST_DATA) + "/" + name;
}

// Lines (UTF-8 in memory) written as CP932 with CR LF, the way the users' files are.
inline std::string Cp932Lines(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += Utf8ToCp932(l) + "\r\n";
    return bytes;
}

class CondTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("orcond-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        Dir = dir_.string() + "/";
        PrepareProgramDir(Dir);
        TDMOrManage::Options options;
        options.SettingsPath = Dir + "kevranot.ini";
        options.ProgramDir = Dir;
        options.CurrentYear = 2010;
        Manage = std::make_unique<TDMOrManage>(options);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Hook for tests that need "菌動態.txt" beside the program.
    virtual void PrepareProgramDir(const std::string&) {}

    std::string Path(const std::string& name) const { return Dir + name; }
    void Write(const std::string& name, std::initializer_list<std::string> lines) const {
        WriteBytes(Path(name), Cp932Lines(lines));
    }

    std::string Dir;
    std::unique_ptr<TDMOrManage> Manage;

private:
    std::filesystem::path dir_;
};

// Expects the call to raise an exception whose message is exactly `message`.
#define EXPECT_RAISES_MESSAGE(stmt, message)                          \
    do {                                                              \
        try {                                                         \
            stmt;                                                     \
            ADD_FAILURE() << "no exception from " #stmt;              \
        } catch (const std::exception& e__) {                         \
            EXPECT_EQ(std::string(e__.what()), std::string(message)); \
        }                                                             \
    } while (0)

}  // namespace condtest
