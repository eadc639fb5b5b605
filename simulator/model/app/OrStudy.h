#pragma once
// Studies: a sampled design over sweep keys of one execution data set, its rows run in
// memory (OrMemoryRun) in parts that may be spread over machines, and the indices of
// its outputs. A study lives in a folder of its own: "study.json" (the definition),
// "design.csv" (one row per run, one column per key) and one output file per part,
// "outputs-<id>-<K>-of-<N>.csv" (the row, then the outputs), all UTF-8. The id is a
// digest of the definition and the design, so that parts of another study are known.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "OrStudyDesign.h"

class TDMOrManage;

// The version of the study files this program writes and reads.
inline constexpr int StudyFormatVersion = 1;
inline constexpr const char* StudyFileName = "study.json";
inline constexpr const char* StudyDesignFileName = "design.csv";

struct TStudyParam {
    std::string Name;   // canonical setting name ("lesions:R-A")
    std::string Label;  // the editor's label, with the race or line
    double Low = 0, High = 0;
};

struct TStudy {
    std::string Folder;  // with its trailing separator
    std::string Id;
    std::string ProgramVersion;
    std::string Base;  // execution data set
    TStudyMethod Method = TStudyMethod::Lhs;
    int N = 0;  // Morris: trajectories; Sobol: base points; LHS: runs
    int Levels = 0;
    std::uint32_t Seed = 0;
    std::string DesignSource;  // the file of a design made elsewhere, or empty
    std::vector<TStudyParam> Params;
    std::vector<std::string> Lines;    // the lines of the base, in their order
    std::vector<std::string> Outputs;  // output columns ("audpc_5mm", "audpc_5mm:L1")
    TDesignTable Design;               // columns: the params' names
};

// What "study init" is given.
struct TStudyInit {
    std::string Base;
    std::optional<TStudyMethod> Method;  // none: LHS for a given design
    std::vector<std::string> Params;     // "KEY=LOW:HIGH"
    std::optional<int> N;
    std::optional<int> Levels;
    std::uint32_t Seed = 1;
    std::string DesignFile;  // empty: a design of the method
};

// Default and smallest N of a method.
int DefaultStudyN(TStudyMethod method);
int MinimumStudyN(TStudyMethod method);

// The output quantities per line and for the field, as "summary" gives them; the column
// of a line's is "<name>:<line>", of the field's "<name>".
const std::vector<std::string>& StudyQuantities();
inline constexpr const char* DefaultStudyOutput = "audpc_5mm";

// Checks everything (keys as "vary" takes them, numeric keys only, bounds inside the
// keys' ranges and LOW < HIGH, N and levels for the method, every value of the design
// as "vary" checks it, the structure of a design made elsewhere), then writes the
// folder's "study.json" and "design.csv". The folder is created; an existing folder
// must hold no study. Raises EWynError and writes nothing on any refusal.
TStudy InitStudy(const TDMOrManage& manage, const TStudyInit& init, const std::string& folder);

// Reads a study folder; a missing or broken "study.json", one of another format version
// or a design that does not match the definition raise EWynError naming the file.
TStudy LoadStudy(const std::string& folder);

// The output file of part K of N.
std::string StudyPartFileName(const TStudy& study, int part, int parts);

// Runs the rows of part K of N (rows K-1, K-1+N, ... counted from 0; K from 1), those
// not yet in the part's file, on `jobs` threads of `threads` threads each, appending
// each finished row to the file. A part killed before resumes where it stopped (a row
// cut in the middle is written again). The program version must be the study's.
struct TStudyProgress {
    int Done = 0;     // rows of the part finished, those of earlier runs included
    int Total = 0;    // rows of the part
    int Resumed = 0;  // rows found finished at the start
};
struct TStudyRunResult {
    TStudyProgress Progress;
    std::vector<std::string> Failures;  // "row N: message"
};
TStudyRunResult RunStudyPart(const TDMOrManage& manage, const TStudy& study, int part, int parts,
                             int jobs, int threads,
                             const std::function<void(const TStudyProgress&)>& onRow = {},
                             const std::atomic<bool>* cancel = nullptr);

// The outputs gathered from every part file of the folder: per output column one value
// per design row (NaN where missing), and the rows no part holds. A part file of
// another study id or with other columns raises EWynError naming it.
struct TStudyOutputs {
    std::map<std::string, std::vector<double>> Values;
    std::vector<int> MissingRows;  // from 0
    std::vector<std::string> Files;
};
TStudyOutputs GatherStudyOutputs(const TStudy& study);

// "1-3, 7, 9-12" of rows counted from 0, shown from 1.
std::string RowRangesText(const std::vector<int>& rows);

// The indices of the outputs (one column name, or all of them) as UTF-8 CSV lines.
// Morris: output,key,label,mu,mu_star,sigma,mu_star_low,mu_star_high,effects; Sobol:
// output,key,label,S1,S1_low,S1_high,ST,ST_low,ST_high; LHS: output,statistic,key,label,value
// (mean, sd, q05 ... q95 with the key empty, then spearman per key). An unknown output
// name raises EWynError listing the names.
std::vector<std::string> StudyIndexLines(const TStudy& study, const TStudyOutputs& outputs,
                                         const std::string& output);

// What the plot shows of one output: per key its label and, for Sobol, S1 and ST with
// their intervals; for Morris mu* and sigma; for LHS the rank correlations.
struct TStudyPlotBar {
    std::string Label;
    double A = 0, ALow = 0, AHigh = 0;  // S1 / mu* / spearman
    double B = 0, BLow = 0, BHigh = 0;  // ST / sigma
};
struct TStudyPlotData {
    TStudyMethod Method = TStudyMethod::Lhs;
    std::string Output;
    std::vector<TStudyPlotBar> Bars;
};
TStudyPlotData StudyPlotData(const TStudy& study, const TStudyOutputs& outputs,
                             const std::string& output);

// The program version recorded in a study.
std::string StudyProgramVersion();
