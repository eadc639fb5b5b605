// kevranot-bench-gen: writes a working folder of synthetic data sets for timing the
// engine (BenchData.h describes them); scripts/bench runs it.
//
//   kevranot-bench-gen [--year YYYY] OUTPUT_FOLDER CASE...
#include "BenchData.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The usage goes to stdout for --help and to stderr after every usage error.
const char* const Usage =
    "usage: kevranot-bench-gen [--year YYYY] OUTPUT_FOLDER CASE...\n"
    "  CASE: LINESxRACESxDAYS (lines 1..32), e.g. 4x3x120 16x8x120 32x16x153\n"
    "  writes the data sets, kevranot.ini and the fungus-dynamics table into OUTPUT_FOLDER\n"
    "  and prints the title of each case's execution data set (bench-LINESxRACESxDAYS)\n"
    "  cases of the same lines and races share their lines/races and rice-hill sets\n"
    "  (bench-LINESxRACES), whose infection dates follow the days: such cases with\n"
    "  different days need folders of their own\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    int year = 2010;
    std::vector<std::string> positional;
    // Options may stand anywhere among the arguments, and a later --year replaces an earlier one.
    // --help exits at once with 0, unless an earlier --year was already rejected.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (args[i] == "--year") {
            const std::string value = i + 1 < args.size() ? args[i + 1] : "";
            // A missing value reads as empty and fails the length test. std::stoi runs only after
            // the digit test, so it cannot throw, and four digits from 1900 allow 1900..9999.
            if (value.size() != 4 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) < 1900) {
                std::cerr << "--year needs a year 1900..9999\n" << Usage;
                return 2;
            }
            year = std::stoi(value);
            ++i;
            continue;
        }
        positional.push_back(args[i]);
    }
    // The first positional argument is the folder, so at least one case must follow it.
    if (positional.size() < 2) {
        std::cerr << Usage;
        return 2;
    }
    std::vector<TBenchCase> cases;
    // Every case is parsed before anything is written, so one bad case leaves the folder as it
    // was.
    try {
        for (std::size_t i = 1; i < positional.size(); ++i)
            cases.push_back(ParseBenchCase(positional[i], year));
    } catch (const std::invalid_argument& e) {
        std::cerr << e.what() << "\n" << Usage;
        return 2;
    }
    // Cases with the same lines and races but different days would share one lines/races and one
    // rice-hill set while needing different infection dates. A case given twice with the same days
    // passes.
    for (std::size_t i = 0; i < cases.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (cases[i].SetTitle() == cases[j].SetTitle() && cases[i].Days != cases[j].Days) {
                std::cerr << "kevranot-bench-gen: " << cases[j].Name() << " and " << cases[i].Name()
                          << " would share the sets " << cases[i].SetTitle()
                          << ", whose infection dates follow the days: write them into different "
                             "folders\n";
                return 2;
            }
    try {
        WriteBenchFolder(positional[0], year, cases);
        // Titles print only after the whole folder is written, so a failure prints none and exits
        // 1.
        for (const TBenchCase& c : cases) std::cout << c.ExecTitle() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kevranot-bench-gen: " << e.what() << "\n";
        return 1;
    }
}
