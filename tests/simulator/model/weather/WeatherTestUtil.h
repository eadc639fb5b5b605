#pragma once
// Shared pieces of the weather tests: a temporary folder, a data module of its own with
// the season year 2010, and byte-level file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "OrManage.h"
#include "OrWeath.h"
#include "WynFormat.h"
#include "WynText.h"

namespace wtest {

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

inline double D(int month, int day, int year = 2010) { return EncodeDate(year, month, day); }

// The message of the exception the call raises ("" when it raises none).
template <class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("orweath-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        Dir = dir_.string() + "/";
        TDMOrManage::Options options;
        options.SettingsPath = Dir + "kevranot.ini";
        options.ProgramDir = Dir;
        options.CurrentYear = 2010;
        Manage = std::make_unique<TDMOrManage>(options);
        Manage->WeatherDir = Dir;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Path(const std::string& name) const { return Dir + name; }
    // Lines (UTF-8 here) written as CP932 with CR LF; returns the path.
    std::string Write(const std::string& name, const std::vector<std::string>& lines) const {
        std::string bytes;
        for (const std::string& l : lines) bytes += Utf8ToCp932(l) + "\r\n";
        WriteBytes(Path(name), bytes);
        return Path(name);
    }

    std::string Dir;
    std::unique_ptr<TDMOrManage> Manage;

private:
    std::filesystem::path dir_;
};

}  // namespace wtest
