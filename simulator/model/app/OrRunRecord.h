#pragma once
// The run record: a small UTF-8 JSON file that every run writes into its result folder
// so that the folder says how it was made (the program's version and source revision,
// the command line or "windows", the season year, threads, rows, dumps, start and end,
// the host, and for every data set it read its title, file and SHA-256), and the folder
// "run-inputs" beside it with copies of those files as the run read them, from which
// "kevranot-cli rerun" runs it again.
#include <string>
#include <string_view>
#include <vector>

class TDMOrManage;
class TExecParams;
struct TRunOptions;

inline constexpr const char* RunRecordFileName = "run-record.json";
inline constexpr const char* RunInputsFolderName = "run-inputs";

// The SHA-256 of the bytes as lower-case hex, as sha256sum prints it.
std::string Sha256Hex(std::string_view bytes);

// One file a run read: one of the six data sets, or the fungus-dynamics table.
struct TRunInput {
    std::string Kind;   // "execution", "weather", "growth", "cultivation", "lines_races",
                        // "rice_hills" or "fungus_dynamics"
    std::string Title;  // empty for the fungus-dynamics table
    std::string Path;   // as the run read it
    std::string Sha256;
    std::string Copy;  // the copy, relative to the result folder ("run-inputs/…")
};

struct TRunRecord {
    std::string Program = "KEVRANOT";
    std::string Version;
    std::string Revision;
    std::vector<std::string> Arguments;  // the command line; empty: a run from the windows
    std::string Title;
    int SeasonYear = 0;
    int Threads = 0;
    int RowMode = 0;
    bool Dumps = true;
    bool Tidy = false;
    std::string Start, End;  // local time, ISO 8601 with the offset from UTC
    std::string Host;
    std::vector<TRunInput> Inputs;  // the six data sets in the order above, then the table

    // "windows", or the command line with the arguments quoted as a shell needs them.
    std::string Command() const;
    std::string ToJson() const;
    const TRunInput* Input(std::string_view kind) const;
};

// Reads the record of a result folder (with its trailing separator). A folder without
// one (a run of a version before the records, or a folder that is no result folder)
// and a record that cannot be read raise EWynError saying so and naming the file.
TRunRecord ReadRunRecord(const std::string& folder);

// Removes the copies of an earlier run from a result folder, as the run driver clears
// its files (a folder without them is left as it is).
void ClearRunInputs(const std::string& folder);

// The record of one run, kept by the run driver: created when the run starts, Inputs
// once the data sets are loaded and the folder cleared (the files are read then), Finish after the
// last result file (the copies and the record are written then; a run that fails leaves neither).
class TRunRecorder {
public:
    TRunRecorder(const TDMOrManage& manage, const TExecParams& params, const TRunOptions& options);
    void Inputs(const std::string& inheritTitle);
    void Finish(const std::string& folder);
    const TRunRecord& Record() const { return record_; }

private:
    const TDMOrManage& manage_;
    const TExecParams& params_;
    TRunRecord record_;
    std::vector<std::string> bytes_;  // per input: the file as it was read
};

// The current local time as ISO 8601 with the offset ("2026-12-17T23:10:04+09:00").
std::string LocalTimeIso();
