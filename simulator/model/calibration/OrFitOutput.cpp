/*
 * Holds what both search commands share around a search: checking and then creating the output
 * folder, writing text files as LF-ended lines through WriteFileBytesAtomic, quoting CSV items,
 * building the evaluations table and turning command-line texts into TFitOptions.
 * CheckFitOutFolder creates nothing, so it can run before any computing, while MakeFitOutFolder
 * creates the folder when results are written. EvaluationLines and AddSearchJson both read the
 * TFitResult that the search returned.
 */
#include "OrFitOutput.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <filesystem>
#include <system_error>

std::string TFitJob::PlotPath() const {
    return AddBackslash(OutFolder) + (PlotSvg ? "plot.svg" : "plot.png");
}

void AddSearchJson(nlohmann::ordered_json& json, const TFitOptions& options,
                   const TFitResult& result) {
    json["algorithm"] = FitAlgorithmName(options.Algorithm);
    json["seed"] = options.Seed;
    json["max_runs"] = options.MaxRuns;
    json["runs"] = result.Runs;
    json["stop"] = result.Stop;
}

void CheckFitOutFolder(const std::string& folder) {
    if (folder.empty()) throw EWynError("出力フォルダが指定されていません");
    std::error_code ec;
    const std::filesystem::path path(folder);
    // An existing path passes only as an empty folder; it needs no creating, so nothing more is
    // checked for it.
    if (std::filesystem::exists(path, ec)) {
        if (!std::filesystem::is_directory(path, ec))
            throw EWynError(Format("出力フォルダ %s はファイルです", {folder}));
        if (!std::filesystem::is_empty(path, ec))
            throw EWynError(
                Format("出力フォルダ %s は空ではありません（前の結果を残すため、"
                       "別のフォルダを --out で指定してください）",
                       {folder}));
        return;
    }
    // The nearest existing folder must be a folder.
    std::filesystem::path parent = path.parent_path();
    while (!parent.empty() && !std::filesystem::exists(parent, ec)) parent = parent.parent_path();
    // The loop climbs until some parent exists. For a relative path such as out/run1 where neither
    // part exists, parent ends empty and no parent is checked.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
        throw EWynError(Format("出力フォルダ %s を作成できません（%s はファイルです）",
                               {folder, parent.string()}));
    CheckFileNameLength(folder);
}

std::string MakeFitOutFolder(const std::string& folder) {
    std::error_code ec;
    // create_directories also makes missing parents. An error comes back through ec and becomes
    // EFileError carrying the system message.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw EFileError(Format("出力フォルダ %s を作成できません: %s", {folder, ec.message()}));
    return AddBackslash(folder);
}

void WriteUtf8Lines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    // Every line, the last included, gets its LF, so the lines "a" and "b" give "a\nb\n"; an empty
    // list gives no bytes.
    for (const std::string& l : lines) bytes += l + "\n";
    WriteFileBytesAtomic(path, bytes);
}

std::string CsvItem(const std::string& text) {
    // For example, a,b becomes "a,b" in quotes, and say "hi" becomes "say ""hi""" with each inner
    // quote doubled; an empty text stays empty and unquoted.
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string q = "\"";
    for (const char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string CsvNumber(long double value) { return FloatToStr(value); }

std::string IsoDate(double date) { return FormatDateTime("yyyy-mm-dd", date); }

std::vector<std::string> EvaluationLines(const TFitResult& result,
                                         const std::vector<std::string>& names,
                                         const std::vector<std::vector<std::string>>& texts,
                                         const std::string& valueName) {
    std::string header = "run";
    for (const std::string& n : names) header += "," + CsvItem(n);
    header += "," + CsvItem(valueName);
    std::vector<std::string> lines = {header};
    // There is one line per evaluation, in order. texts is matched by position, and a row or
    // column it lacks leaves an empty cell, so every line keeps the header's column count.
    for (std::size_t i = 0; i < result.Evaluations.size(); ++i) {
        const TFitEvaluation& e = result.Evaluations[i];
        std::string line = std::to_string(e.Run);
        for (std::size_t k = 0; k < names.size(); ++k)
            line += "," + (i < texts.size() && k < texts[i].size() ? CsvItem(texts[i][k])
                                                                   : std::string());
        line += "," + CsvNumber(e.Value);
        lines.push_back(line);
    }
    return lines;
}

TFitOptions ParseFitOptions(const std::string& algorithm, const std::string& maxRuns,
                            const std::string& seed, TFitAlgorithm defaultAlgorithm) {
    TFitOptions o;
    o.Algorithm = defaultAlgorithm;
    // Empty texts keep the defaults: defaultAlgorithm, and whatever TFitOptions holds for runs and
    // seed.
    if (!algorithm.empty()) {
        const auto a = ParseFitAlgorithm(algorithm);
        if (!a)
            throw EWynError("--algorithm は bobyqa, neldermead, crs2, isres のどれかです: " +
                            algorithm);
        o.Algorithm = *a;
    }
    if (!maxRuns.empty()) {
        int n = 0;
        // The range is inclusive: 2 and 1000000 pass, while 1 or a non-integer text is refused.
        if (!TryStrToInt(maxRuns, n) || n < 2 || n > 1000000)
            throw EWynError("--max-runs には 2 から 1000000 までの整数を指定します: " + maxRuns);
        o.MaxRuns = n;
    }
    if (!seed.empty()) {
        int n = 0;
        if (!TryStrToInt(seed, n) || n < 0)
            throw EWynError("--seed には 0 以上の整数を指定します: " + seed);
        // n is checked non-negative before the cast, so the conversion to unsigned long keeps its
        // value.
        o.Seed = static_cast<unsigned long>(n);
    }
    return o;
}
