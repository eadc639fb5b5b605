#pragma once
// The sample data set copied for a test: its data folders and the fungus-dynamics table
// into a folder of the test's own, with a settings file that points at them.
#include <filesystem>
#include <string>
#include <vector>

#include "WynText.h"

namespace kevtest {

// Copies the sample (`samples`: the repository's samples/) into `dir` (an existing
// folder, with its trailing separator) and writes "kevranot.ini" there; gives its path.
inline std::string CopySample(const std::string& samples, const std::string& dir) {
    namespace fs = std::filesystem;
    for (const char* sub : {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行"})
        fs::copy(samples + "/" + sub, dir + sub, fs::copy_options::recursive);
    fs::copy_file(samples + "/菌動態.txt", dir + "菌動態.txt");
    std::vector<std::string> ini = {"[Path]"};
    for (const char* sub : {"栽培", "実行", "遺伝系統", "生育", "株情報", "気象"})
        ini.push_back(std::string(sub) + "=\"" + dir + sub + "/\"");
    WriteTextLines(dir + "kevranot.ini", ini);
    return dir + "kevranot.ini";
}

}  // namespace kevtest
