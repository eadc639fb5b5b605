/*
 * Implements "summary": each positional argument, a result folder or a title, is summarized with
 * SummarizeRun under an optional --threshold. Each run is given the values a sweep assigned it,
 * taken from the variant lists in the folder above, and is checked for per-line rows. Notes and
 * SummaryWarnings go to err. The table lines are then checked for non-finite values and written to
 * --out or to out. With --plot, each run's cumulative curve becomes one series of a line chart
 * with dates on the x axis.
 */
#include "OrCliSummary.h"

#include "OrCli.h"
#include "OrCliCommon.h"
#include "OrCliPlot.h"
#include "OrEngineText.h"
#include "OrManage.h"
#include "OrSummary.h"
#include "OrVary.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <algorithm>
#include <map>
#include <ostream>

int CommandSummary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const TCliEnvironment& env) {
    const TCliArgs a = CliParseArgs(args, {"--threshold", "--out", "--plot"}, {"--utf8"});
    if (a.Positional.empty())
        CliUsageError(
            "結果フォルダ RESULT_FOLDER か実行条件データのタイトル TITLE を指定してください");
    std::optional<long double> threshold;
    if (a.Has("--threshold")) {
        long double t = 0;
        if (!TryStrToFloat(a.Value("--threshold"), t))
            CliUsageError("--threshold には数を指定します: " + a.Value("--threshold"));
        threshold = t;
    }
    const bool utf8 = a.Flag("--utf8");
    const std::string plot = a.Value("--plot");
    // Said before anything is read or written.
    if (a.Has("--plot")) CliCheckPlotFile(plot, env);
    if (a.Has("--out") && a.Value("--out").empty()) CliUsageError("--out にはファイル名が必要です");
    const auto manage = CliOpenManage(a, env);

    std::vector<TRunSummary> runs;
    std::vector<std::string> notes;
    // Variant lists are cached per parent folder, so runs from one sweep read them once.
    std::map<std::string, std::vector<TVariantRecord>> lists;  // by execution folder
    for (const std::string& arg : a.Positional) {
        const std::string folder = CliResultFolder(arg, *manage);
        TRunSummary run = SummarizeRun(folder, threshold);
        // The values a sweep gave the run, from the variant lists beside it.
        const std::string parent = ExtractFilePath(folder.substr(0, folder.size() - 1));
        if (!lists.count(parent)) lists[parent] = ReadVariantLists(parent);
        // When several records carry the run's title, the last one wins.
        for (const TVariantRecord& r : lists[parent])
            if (r.Title == run.Title) run.Varied = r.Values;
        // A run whose rows are all field rows gets a note suggesting run --rows 2.
        const bool lineRows =
            std::any_of(run.Rows.begin(), run.Rows.end(),
                        [](const TSummaryRow& r) { return r.Line != FieldRowName; });
        if (!lineRows)
            notes.push_back(run.Title +
                            ": 結果の表に系統ごとの行がありません（run --rows 2 "
                            "で実行すると系統ごとの合計も書き出されます）");
        runs.push_back(std::move(run));
    }
    // Notes come out after all folders have been read, ahead of the cross-run warnings.
    for (const std::string& n : notes) err << n << '\n';
    for (const std::string& w : SummaryWarnings(runs)) err << w << '\n';

    const std::vector<std::string> lines = SummaryTableLines(runs, threshold, utf8);
    // No table is written with a value that is no finite number (a corrupted result
    // table can give one).
    const std::string target = a.Has("--out") ? a.Value("--out") : std::string("標準出力");
    // Lines are numbered from 1 for CheckResultLine's message.
    for (std::size_t n = 0; n < lines.size(); ++n)
        OrEngineText::CheckResultLine(target, n + 1, lines[n]);
    if (a.Has("--out")) {
        // UTF-8 output is written as raw bytes with "\n" endings; otherwise WriteTextLines writes
        // the file.
        if (utf8) {
            std::string bytes;
            for (const std::string& l : lines) bytes += l + "\n";
            WriteFileBytesAtomic(a.Value("--out"), bytes);
        } else {
            WriteTextLines(a.Value("--out"), lines);
        }
        err << "要約: " << a.Value("--out") << '\n';
    } else {
        // On out, the default is CP932 with CRLF endings; --utf8 keeps UTF-8 with "\n".
        for (const std::string& l : lines) out << (utf8 ? l + "\n" : Utf8ToCp932(l) + "\r\n");
        out << std::flush;
    }

    if (a.Has("--plot")) {
        // the field's 5 mm cumulative curve of every run, dates on the x axis
        TChartSpec chart;
        chart.Type = TChartType::Line;
        chart.Title = "病斑数5mm累計（圃場全体）";
        chart.XTitle = "日付";
        chart.XScale = TChartScale::Date;
        chart.YTitle = "5mm病斑数（累計）";
        for (const TRunSummary& run : runs) {
            TChartSeries c;
            c.Name = CurveLabel(run);
            c.X = run.Curve.Dates;
            // Values are narrowed from long double to double for the chart.
            for (const long double v : run.Curve.Values) c.Y.push_back(static_cast<double>(v));
            chart.Series.push_back(std::move(c));
        }
        DrawChart(env, chart, plot);
        err << "グラフ: " << plot << '\n';
    }
    return CliExitOk;
}
