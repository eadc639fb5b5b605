/*
 * Exports the result tables of one or more runs, each named by result folder or execution data set
 * title, as one CSV text under a single header, and optionally their dumps. CommandExport checks
 * the options, resolves each argument to a folder and run title, and appends every run's rows in
 * argument order. It then prints the tables on the output stream or, with --out, writes the files
 * ExportFiles derives and reports their row counts on the error stream.
 */
#include "OrCliExport.h"

#include "OrCli.h"
#include "OrCliCommon.h"
#include "OrManage.h"
#include "OrTidy.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <map>
#include <ostream>

namespace {

// The files --out names: a folder (existing, or ending with the separator) holds
// "tables.csv" and "dumps.csv"; a file gets the tables and, beside it, the dumps under
// its name with "-dumps" before the extension.
struct TExportFiles {
    std::string Tables;
    std::string Dumps;
};

// Needs a non-empty out, which CommandExport checks first, because out.back() is read. Examples:
// "res/a.csv" gives tables "res/a.csv" and dumps "res/a-dumps.csv"; "res/a" gives "res/a-dumps";
// ".csv" has its dot at 0, so it counts as having no extension and gives ".csv-dumps".
TExportFiles ExportFiles(const std::string& out) {
    if (DirectoryExists(out) || out.back() == PathDelim) {
        const std::string folder = AddBackslash(out);
        if (!DirectoryExists(folder)) throw EWynError(Format("フォルダ %s がありません", {folder}));
        return {folder + "tables.csv", folder + "dumps.csv"};
    }
    const std::string name = ExtractFileName(out);
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0
                                 ? out
                                 : out.substr(0, out.size() - (name.size() - dot));
    const std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    return {out, stem + "-dumps" + ext};
}

}  // namespace

int CommandExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const TCliEnvironment& env) {
    const TCliArgs a = CliParseArgs(args, {"--tables", "--out"}, {"--dumps"});
    if (a.Positional.empty())
        CliUsageError(
            "結果フォルダ RESULT_FOLDER か実行条件データのタイトル TITLE を指定してください");
    if (a.Has("--out") && a.Value("--out").empty()) CliUsageError("--out にはファイル名が必要です");
    const bool dumps = a.Flag("--dumps");
    if (dumps && !a.Has("--out"))
        CliUsageError(
            "--dumps には --out FILE か --out FOLDER が必要です（ダンプは別のファイルに書きます）");
    std::vector<int> kinds;
    try {
        // A bad --tables list ends as a usage error with exit status 2, not as a failed operation.
        kinds = TidyTableKindsOf(a.Has("--tables") ? a.Value("--tables") : "all");
    } catch (const EWynError& e) {
        CliUsageError(e.what());
    }
    const auto manage = CliOpenManage(a, env);

    // One name per run: the rows of two runs of the same name could not be told apart.
    std::vector<std::pair<std::string, std::string>> runs;  // title, folder
    std::map<std::string, std::string> seen;
    for (const std::string& arg : a.Positional) {
        const std::string folder = CliResultFolder(arg, *manage);
        const std::string title = CliRunTitle(folder);
        // Duplicates are found before any table is read, and the message names both folders.
        if (seen.count(title))
            throw EWynError(
                Format("実行 %s が二度あります（%s と %s）: 出力の run の列で区別できません",
                       {title, seen[title], folder}));
        seen[title] = folder;
        runs.emplace_back(title, folder);
    }

    // Every run's rows are built in memory before any file is written, so a failure on a later run
    // leaves no partial output.
    std::string tables = TidyTableHeader() + "\n";
    std::size_t tableRows = 0;
    for (const auto& [title, folder] : runs)
        tableRows += AppendTidyTables(tables, title, folder, kinds);
    std::string dumpText;
    std::size_t dumpRows = 0;
    if (dumps) {
        dumpText = TidyDumpHeader() + "\n";
        for (const auto& [title, folder] : runs)
            dumpRows += AppendTidyDumps(dumpText, title, folder);
    }
    // Dumps cannot reach this branch, because --dumps without --out was already refused.
    if (!a.Has("--out")) {
        out << tables << std::flush;
        return CliExitOk;
    }
    const TExportFiles files = ExportFiles(a.Value("--out"));
    WriteFileBytesAtomic(files.Tables, tables);
    err << "結果表: " << files.Tables << " (" << tableRows << " 行)\n";
    if (dumps) {
        WriteFileBytesAtomic(files.Dumps, dumpText);
        err << "ダンプ: " << files.Dumps << " (" << dumpRows << " 行)\n";
    }
    return CliExitOk;
}
