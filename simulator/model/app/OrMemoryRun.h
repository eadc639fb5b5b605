#pragma once
// Runs of one execution data set made in memory, for studies and calibration: the
// execution conditions, the data sets they name and the weather are loaded once; each
// run applies values of sweep keys (the keys, ranges and checks of OrVary) to copies of
// them, runs the field without writing a file and keeps the result tables and the
// summary outputs in memory. The loaded base is shared and read only; every thread
// makes its runs through a TMemoryRun of its own, which keeps its working memory from
// one run to the next.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrSummary.h"
#include "OrVary.h"

class TDMOrManage;
class TExecParams;
class TOrGaia;
class TResultTables;
struct TFieldConditions;

// The base of the runs: loaded once, never changed afterwards (safe to share between
// threads).
class TMemoryRunBase {
public:
    // Loads the execution data set `execTitle` and the data sets it names as a run
    // loads them, and resolves `keys` ("h-diff", "lesions:R-A", "area-ratio:2", the
    // editors' labels, as "vary --set" names them, without values). The data sets are
    // checked as a run checks them. Raises EWynError with the message for the user.
    TMemoryRunBase(const TDMOrManage& manage, const std::string& execTitle,
                   const std::vector<std::string>& keys);
    ~TMemoryRunBase();
    TMemoryRunBase(const TMemoryRunBase&) = delete;
    TMemoryRunBase& operator=(const TMemoryRunBase&) = delete;

    const TDMOrManage& Manage() const { return manage_; }
    const std::string& Title() const { return title_; }
    // One setting per key, in the order of the keys (canonical names in Name).
    const std::vector<TVarySetting>& Settings() const { return settings_; }
    // Checks one value per setting as "vary" checks them; raises EWynError naming the
    // setting and the value.
    void CheckValues(const std::vector<std::string>& values) const;

    const TExecParams& Exec() const { return *exec_; }
    const TFieldConditions& Conditions() const { return *conditions_; }

private:
    const TDMOrManage& manage_;
    std::string title_;
    std::unique_ptr<TExecParams> exec_;
    std::unique_ptr<TFieldConditions> conditions_;
    std::vector<TVarySetting> settings_;
};

// One thread's runs. Not to be shared between threads; any number of them may run on
// one base at the same time.
class TMemoryRun {
public:
    // rowMode: the groups of the tables, as "run --rows" (2: every line and the field).
    // threads: threads of each run (1: one run per thread, the fastest for many runs).
    explicit TMemoryRun(const TMemoryRunBase& base, int rowMode = 2, int threads = 1);
    ~TMemoryRun();
    TMemoryRun(const TMemoryRun&) = delete;
    TMemoryRun& operator=(const TMemoryRun&) = delete;

    // Runs the base with values[i] applied for Settings()[i] (texts as "vary" takes
    // them). The tables of the previous run are dropped. Raises EWynError for a value
    // that is refused and for whatever the run refuses.
    void Run(const std::vector<std::string>& values);

    // The groups of table `kind` (1..15, as TableKinds: 10 is "病斑数5mm累計") of the
    // last run, exactly as they would be read from its file: heading, dates, totals.
    // Built on first request and kept until the next run.
    const std::vector<TTableGroup>& Table(int kind);
    // The group of a line (its name) or of the field (FieldRowName) in table `kind`;
    // nullptr when the table has none (a line group needs a row mode with lines).
    const TTableGroup* Group(int kind, const std::string& line);
    // The text lines of table `kind`, as the run would write its file.
    std::vector<std::string> TableLines(int kind);
    // The summary outputs of the last run, as "summary" computes them from the files:
    // one row per line and the field (Title is the base's title, Varied the values).
    TRunSummary Summary(std::optional<long double> threshold = std::nullopt);

private:
    TResultTables& Tables();

    const TMemoryRunBase& base_;
    int rowMode_;
    int threads_;
    std::unique_ptr<TExecParams> exec_;
    std::unique_ptr<TFieldConditions> conditions_;
    std::unique_ptr<TOrGaia> field_;
    std::unique_ptr<TResultTables> tables_;
    std::array<std::optional<std::vector<TTableGroup>>, 16> groups_;
    std::vector<std::string> values_;
    bool ran_ = false;  // the last Run ended well
};
