#pragma once
// The data module of KEVRANOT: settings, data folders, the title-to-path rule, the
// season year and the fungus-dynamics table. The program creates one instance at
// start-up and hands it by reference to whatever needs it; tests create their own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "WynError.h"

#include "OrRunOptions.h"

class TExecParams;
class TOrGaia;
class TResultTables;
struct TFieldConditions;
class TResultPresenter;

struct TFungusDynamicsRow {
    std::string Name;
    std::int64_t Value = 0;  // ten-thousandths (four decimals)
};

class TDMOrManage {
public:
    struct Options {
        // Settings file; empty: "kevranot.ini" beside the executable.
        std::string SettingsPath;
        // Folder of "菌動態.txt"; empty: the executable's folder.
        std::string ProgramDir;
        // Season year; 0: the year of today's date.
        int CurrentYear = 0;
    };

    // Creation: settings read, season year fixed, fungus-dynamics table loaded.
    // A malformed "菌動態.txt" raises EWynError naming the file, line and text.
    TDMOrManage();
    explicit TDMOrManage(const Options& options);

    // Settings file of this instance (read at creation, written by WriteSettings).
    const std::string& SettingsPath() const { return settingsPath_; }
    const std::string& ProgramDir() const { return programDir_; }

    void ReadSettings();
    // Called once at program exit.
    void WriteSettings() const;
    void LoadFungusDynamics();

    // Path builders; none checks that the file exists.
    std::string MorvicanFileName(std::string_view title) const;
    std::string EnvFileName(std::string_view title) const;
    std::string GrowFileName(std::string_view title) const;
    std::string InheritFileName(std::string_view title) const;
    std::string StumpFileName(std::string_view title) const;
    std::string WeatherFileName(std::string_view title) const;
    std::string ResultFolderName(std::string_view title) const;
    std::string ExecFileName(std::string_view title) const;

    int FungusDynamicsCount() const { return static_cast<int>(FungusDynamics.size()); }
    std::string FungusDynamicsName(int index) const;  // empty outside 0..Count-1
    // Ten-thousandths; outside 0..Count-1 the value -1, that is -10000.
    std::int64_t FungusDynamicsValue(int index) const;
    // The value as a number (-1 outside the table).
    long double FungusDynamicsNumber(int index) const;

    std::string ExcelBook(int index) const;
    void SetExcelBook(int index, std::string_view path);

    // Settings (folders end with the separator unless empty).
    std::string MorvicanExt = "SAV";
    std::string MorvicanDir;
    std::string EnvDir;
    std::string ExecDir;
    std::string InheritDir;
    std::string GrowDir;
    std::string StumpDir;
    std::string WeatherDir;
    std::string AmedasPath;
    std::string MoistPath;
    std::string ExcelDataDir;
    // One workbook per result output 0..15; the settings file's "Count" is read up to
    // ExcelBookCount entries, whatever it says.
    std::vector<std::string> ExcelBooks;
    static constexpr int ExcelBookCount = 16;

    std::uint16_t CurrentYear = 0;
    std::string YearPrefix;  // "2010/"

    std::vector<TFungusDynamicsRow> FungusDynamics;

    // Sets the season year and its prefix.
    void SetCurrentYear(int year);

    // ---- Run driver (OrRun.cpp) ----
    // Runs the simulation of the saved execution conditions and writes every result
    // file into their folder; mode 0 presents nothing, 1..4 present the tables selected
    // in `set` (bit 0: the conditions report, bit i: table i) through the options'
    // presenter. Any failure is reported as "シミュレーション異常終了" and passed on; a run
    // cancelled through the options' flag (ERunCancelled) is passed on without the
    // message. Threads 0 in the options: RunThreads of the settings.
    void RunSimulation(const TExecParams& params, int mode, std::uint16_t set, std::uint8_t rows,
                       const TRunOptions& options = {});
    // The data sets the execution conditions name, loaded as a run loads them (the
    // lines/races set of the rice hills with them); the loaders' messages pass on.
    std::unique_ptr<TFieldConditions> LoadRunConditions(const TExecParams& params) const;
    const TExecParams* ExecParams = nullptr;  // conditions of the last run (not owned)
    std::uint16_t OutputSet = 0;
    std::uint8_t RowMode = 0;
    // Threads of a run: key "Threads" of section "Run", read only (a user who wants
    // another number than the processors writes the key; WriteSettings leaves it as
    // it is). 0 or missing: as many as the processors.
    int RunThreads = 0;
    // The windows' runs also write the tables in long form (tidy.csv): key "Tidy" of
    // section "Run", 0 or 1, set in the execution editor and written with the settings
    // (not at all while it is off and the file has no such key).
    bool RunTidy = false;

private:
    void OutputResults(TOrGaia& field, int mode, TResultPresenter& view);
    void OutputResult(TResultTables& tables, int index, bool show, int mode,
                      TResultPresenter& view);
    void PrintConditions(int mode, TResultPresenter& view);

    std::string settingsPath_;
    std::string programDir_;
};

// The folder of the running executable, with its trailing separator.
std::string ExecutableDir();

// Name of the fungus-dynamics table file beside the program.
inline constexpr const char* FungusDynamicsFileName = "菌動態.txt";
