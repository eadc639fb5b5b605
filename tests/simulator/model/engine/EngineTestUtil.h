#pragma once
// Shared pieces of the engine tests: a temporary folder with a data module of its own
// (season year 2010, a fungus-dynamics table), and builders of small condition sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "OrManage.h"
#include "WynFormat.h"
#include "WynText.h"

namespace enginetest {

// Rows of the fungus-dynamics table the tests use: 0 -> 101, 1 -> 102, 2 -> 103, 3 -> 50 %,
// 4 -> 100 %.
inline const std::vector<std::string> DynamicsRows = {"code101,101", "code102,102",
                                                      "code103,103", "half,50", "full,100"};

class EngineTest : public ::testing::Test {
public:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("orengine-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        Dir = dir_.string() + "/";
        WriteTextLines(Dir + "菌動態.txt", DynamicsRows);
        TDMOrManage::Options options;
        options.SettingsPath = Dir + "kevranot.ini";
        options.ProgramDir = Dir;
        options.CurrentYear = 2010;
        Manage = std::make_unique<TDMOrManage>(options);
        for (const char* sub : {"env", "exec", "inherit", "grow", "stump", "weather", "excel"})
            std::filesystem::create_directories(dir_ / sub);
        Manage->EnvDir = Dir + "env/";
        Manage->ExecDir = Dir + "exec/";
        Manage->InheritDir = Dir + "inherit/";
        Manage->GrowDir = Dir + "grow/";
        Manage->StumpDir = Dir + "stump/";
        Manage->WeatherDir = Dir + "weather/";
        Manage->ExcelDataDir = Dir + "excel/";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Dir;
    std::unique_ptr<TDMOrManage> Manage;

private:
    std::filesystem::path dir_;
};

inline double Date(int month, int day) { return EncodeDate(2010, month, day); }

}  // namespace enginetest
