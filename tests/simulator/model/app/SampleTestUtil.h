#pragma once
// A test on a copy of the sample data set (samples/) in a folder of its own, with a
// settings file pointing at its folders, the fungus-dynamics table beside it and the
// season year 2010.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OrManage.h"
#include "WynText.h"

class SampleFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() /
               ("kev_app_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        Dir = root.string() + "/";
        for (const char* sub : {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行"})
            fs::copy(std::string(KEV_SAMPLES) + "/" + sub, Dir + sub, fs::copy_options::recursive);
        fs::copy_file(std::string(KEV_SAMPLES) + "/" + FungusDynamicsFileName,
                      Dir + FungusDynamicsFileName);
        std::vector<std::string> ini = {"[Path]"};
        for (const char* sub : {"栽培", "実行", "遺伝系統", "生育", "株情報", "気象"})
            ini.push_back(std::string(sub) + "=\"" + Dir + sub + "/\"");
        WriteTextLines(Dir + "kevranot.ini", ini);
        TDMOrManage::Options o;
        o.SettingsPath = Dir + "kevranot.ini";
        o.ProgramDir = Dir;
        o.CurrentYear = 2010;
        Manage = std::make_unique<TDMOrManage>(o);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::filesystem::path root;
    std::string Dir;
    std::unique_ptr<TDMOrManage> Manage;
};
