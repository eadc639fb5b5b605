/*
 * Repeats a recorded run and checks that it gives the same results. CommandRerun reads the run
 * record of a result folder and checks each input copy. It builds a new data tree, either in the
 * empty --into folder or in a temporary one removed at the end, with one folder per data kind and
 * a settings file pointing to them. It then runs the recorded title with the recorded options and
 * compares each result file byte for byte with the original. It returns CliExitOk only when the
 * two sets of result files are identical.
 */
#include "OrCliRerun.h"

#include "OrCli.h"
#include "OrCliCommon.h"
#include "OrCliRun.h"
#include "OrManage.h"
#include "OrRunLock.h"
#include "OrRunRecord.h"
#include "OrVersion.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError(Format("%s を読み込めません", {path}));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The data folder of a kind in the folder of the rerun (the settings' keys).
struct TKindFolder {
    const char* Kind;
    const char* Key;
};
// Kind is the name used in the run record, and Key is both the folder name and the settings key; a
// kind with no input in the record leaves its folder empty.
const TKindFolder KindFolders[] = {
    {"weather", "気象"},         {"growth", "生育"},       {"cultivation", "栽培"},
    {"lines_races", "遺伝系統"}, {"rice_hills", "株情報"},
};

// The result files of a folder: every file but the record, the lock and the copies.
std::set<std::string> ResultFiles(const std::string& folder) {
    // Only regular files directly in the folder are listed; the record, the lock and save
    // temporaries are left out of the comparison.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name != RunRecordFileName && name != RunLockFileName &&
            !IsSaveTempName(name))
            names.insert(name);
    }
    return names;
}

// Removes a temporary folder of the rerun when the command ends.
struct TTempFolder {
    std::string Path;
    ~TTempFolder() {
        std::error_code ec;
        if (!Path.empty()) fs::remove_all(Path, ec);
    }
};

}  // namespace

int CommandRerun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const TCliEnvironment& env) {
    const TCliArgs a = CliParseArgs(args, {"--into"}, {});
    if (a.Positional.size() != 1)
        CliUsageError(a.Positional.empty() ? "結果フォルダ RESULT_FOLDER を指定してください"
                                           : "余分な引数があります: " + a.Positional[1]);
    if (a.Has("--into") && a.Value("--into").empty())
        CliUsageError("--into にはフォルダ名が必要です");
    const auto manage = CliOpenManage(a, env);
    const std::string folder = CliResultFolder(a.Positional[0], *manage);
    const TRunRecord record = ReadRunRecord(folder);
    // The recorded title is checked before it is used in folder and file names below.
    CheckTitle(record.Title);
    // The season year is the record's; a different one given is a mistake.
    if (a.Has("--year") && a.Value("--year") != std::to_string(record.SeasonYear))
        throw EWynError(
            Format("rerun は実行記録のシーズンの年 %d で実行します（--year %s とは違います）",
                   {record.SeasonYear, a.Value("--year")}));

    // The copies, each checked against the record: a copy changed since is run as it
    // is now, and said.
    for (const TRunInput& input : record.Inputs) {
        const std::string copy = folder + input.Copy;
        // A copy name must start with the inputs folder name and contain no "..", so it cannot
        // point outside the result folder.
        if (input.Copy.find("..") != std::string::npos ||
            input.Copy.rfind(RunInputsFolderName, 0) != 0)
            throw EWynError(Format("実行記録 %s の写しの名前が違います: %s",
                                   {folder + RunRecordFileName, input.Copy}));
        if (!FileExists(copy)) throw EWynError(Format("実行記録の写し %s がありません", {copy}));
        // A changed copy only draws a warning; the rerun goes on with the current contents.
        if (Sha256Hex(ReadBytes(copy)) != input.Sha256)
            err << "警告: " << copy
                << " は実行記録の SHA-256 と違います（実行の後で変更されています）\n";
    }

    TTempFolder temp;
    std::string root;
    if (a.Has("--into")) {
        root = AddBackslash(a.Value("--into"));
        std::error_code ec;
        // --into must be missing or empty so the comparison sees no stray files; unlike the
        // temporary folder, it is kept afterwards.
        if (fs::exists(root, ec) && !fs::is_empty(root, ec))
            throw EWynError(Format("再実行のフォルダ %s は空ではありません", {root}));
    } else {
        // mkdtemp replaces the X's and creates the folder; temp then owns it and removes it when
        // the command ends.
        std::string pattern = (fs::temp_directory_path() / "kevranot-rerun-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw EFileError("再実行の一時フォルダを作成できません");
        temp.Path = pattern;
        root = AddBackslash(pattern);
    }
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) throw EFileError(Format("フォルダ %s を作成できません", {root}));

    // The data folders of the rerun, each with its copy, and their settings file.
    std::vector<std::string> ini = {"[Path]"};
    for (const TKindFolder& k : KindFolders) {
        const std::string dir = root + k.Key + PathDelim;
        fs::create_directories(dir);
        ini.push_back(std::string(k.Key) + "=\"" + dir + "\"");
        if (const TRunInput* input = record.Input(k.Kind))
            CopyFileTo(folder + input->Copy, dir + ExtractFileName(input->Copy));
    }
    const std::string execDir = root + "実行" + PathDelim;
    ini.push_back("実行=\"" + execDir + "\"");
    const TRunInput* exec = record.Input("execution");
    if (!exec)
        throw EWynError(Format("実行記録 %s に実行条件がありません", {folder + RunRecordFileName}));
    // The execution file goes into a result folder named after the title, where the run also
    // writes the results compared below.
    const std::string resultDir = execDir + record.Title + ".OXP" + PathDelim;
    fs::create_directories(resultDir);
    CopyFileTo(folder + exec->Copy, resultDir + record.Title + ".OXP");
    if (const TRunInput* table = record.Input("fungus_dynamics"))
        CopyFileTo(folder + table->Copy, root + FungusDynamicsFileName);
    WriteTextLines(root + "kevranot.ini", ini);

    // CurrentYear is the record's season year, so the rerun uses the same season.
    TDMOrManage::Options options;
    options.SettingsPath = root + "kevranot.ini";
    options.ProgramDir = root;
    options.CurrentYear = record.SeasonYear;
    TDMOrManage again(options);
    TCliRunOptions run;
    run.RowMode = static_cast<std::uint8_t>(record.RowMode);
    run.WriteDumps = record.Dumps;
    run.WriteTidy = record.Tidy;
    run.Threads = record.Threads;
    run.ProgressTerminal = env.ProgressTerminal;
    run.CommandLine = env.CommandLine;
    // The run's standard output is collected here and never written to out, so out holds only the
    // comparison.
    std::ostringstream runOut;
    // A failed run ends the command before any comparison.
    if (!RunExecDataSet(again, record.Title, run, runOut, err)) return CliExitFailed;

    // Every result file of the original against the one of the rerun.
    const std::set<std::string> before = ResultFiles(folder), after = ResultFiles(resultDir);
    // The union of both name sets: with before {a,b} and after {b,c}, a is only in the original, c
    // is only in the rerun, and b is compared byte for byte.
    std::set<std::string> names = before;
    names.insert(after.begin(), after.end());
    std::vector<std::string> differ;
    for (const std::string& name : names) {
        if (!before.count(name))
            differ.push_back(name + "（再実行にだけあります）");
        else if (!after.count(name))
            differ.push_back(name + "（元の結果にだけあります）");
        else if (ReadBytes(folder + name) != ReadBytes(resultDir + name))
            differ.push_back(name);
    }
    out << "再実行: " << folder << " (" << record.Program << " " << record.Version << ", revision "
        << record.Revision << ", " << record.SeasonYear << " 年)\n";
    // A version difference is only noted; it does not change the outcome.
    if (record.Version != KevranotVersion() || record.Revision != KevranotRevision())
        out << "注意: この kevranot-cli は " << KevranotVersion() << " (revision "
            << KevranotRevision() << ") で、記録の版と違います\n";
    if (a.Has("--into")) out << "再実行の結果フォルダ: " << resultDir << '\n';
    if (differ.empty()) {
        out << "同一: " << names.size() << " 個の結果ファイルがすべて同じです\n";
        return CliExitOk;
    }
    for (const std::string& d : differ) out << "異なるファイル: " << d << '\n';
    out << names.size() << " 個の結果ファイルのうち " << differ.size() << " 個が違います\n";
    return CliExitFailed;
}
