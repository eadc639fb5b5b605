#pragma once
// Synthetic but valid data sets for timing the engine. A case "LxRxD" is L isogenic
// lines, R races and D simulated days; its data sets are a lines/races set and a
// rice-hill set of those lines in equal shares (both titled bench-LxR) and an
// execution set (bench-LxRxD). All cases of a folder share one weather set over the
// season (1 March to 31 December), one growth and one cultivation set. The values
// depend on the case alone, so two folders generated for the same case hold the same
// files.
#include <string>
#include <vector>

inline constexpr const char* BenchWeatherTitle = "bench-weather";
inline constexpr const char* BenchGrowTitle = "bench-growth";
inline constexpr const char* BenchEnvTitle = "bench-cultivation";

struct TBenchCase {
    int Lines = 0, Races = 0, Days = 0;

    std::string Name() const;       // "16x8x120"
    std::string ExecTitle() const;  // "bench-16x8x120"
    std::string SetTitle() const;   // "bench-16x8": lines/races and rice-hill sets
};

// "LINESxRACESxDAYS" with 1..32 lines, 1..999 races and as many days as fit in the
// weather set of the year; anything else raises std::invalid_argument.
TBenchCase ParseBenchCase(const std::string& text, int year);

// First simulated day of a case: the run ends on 30 September, or later when it is too
// long for that, and starts no earlier than ten days into the weather set (the
// sunshine means look nine days back).
double BenchRunStart(const TBenchCase& c, int year);

// The cells of the case's lines/races set, per race and line: "0" where the line
// resists the race, otherwise "1" or a stabilizing-selection coefficient below 1.
std::vector<std::vector<std::string>> BenchCompatibility(const TBenchCase& c);

// Writes the data sets of the cases into the folder (created when missing) with its
// sub-folders, the fungus-dynamics table and a kevranot.ini naming the sub-folders, so
// that "kevranot-cli --ini FOLDER/kevranot.ini --year YEAR run bench-LxRxD" runs a case.
void WriteBenchFolder(const std::string& folder, int year, const std::vector<TBenchCase>& cases);
