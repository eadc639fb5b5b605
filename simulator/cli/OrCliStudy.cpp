/*
 * Runs the three "study" subcommands, which CommandStudy picks by the first argument. StudyInit
 * checks the options, fills a TStudyInit and has InitStudy create the study folder from a base
 * execution data set, then lists the study's parameters. StudyRun loads that folder and computes
 * one part K/N of its rows with RunStudyPart, showing rows per second and time left on a terminal.
 * It fails when any row fails. StudyAnalyse gathers the rows computed so far, writes the index
 * table to a file and to out, and with --plot draws a chart through StudyChart.
 */
#include "OrCliStudy.h"

#include "OrCli.h"
#include "OrCliCommon.h"
#include "OrCliJobs.h"
#include "OrCliPlot.h"
#include "OrCliRun.h"
#include "OrManage.h"
#include "OrStudy.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <ostream>

namespace {

// Reads the option as an integer in 1..max or stops with a usage error naming the option and the
// text given; "0" and "abc" both fail.
int PositiveInt(const TCliArgs& a, const std::string& name, int max) {
    int n = 0;
    if (!TryStrToInt(a.Value(name), n) || n < 1 || n > max)
        CliUsageError(name + " には 1 から " + std::to_string(max) +
                      " までの整数を指定します: " + a.Value(name));
    return n;
}

// Infinities and NaN become 0, so a missing index still gives a bar or point at zero.
double Finite(double v) { return std::isfinite(v) ? v : 0; }

// An interval as drawn: one that is not known shrinks to its value.
void AddInterval(double value, double low, double high, std::vector<double>& lows,
                 std::vector<double>& highs) {
    // Only a pair of finite bounds counts as an interval; otherwise both ends equal the value and
    // no whisker is drawn.
    const bool known = std::isfinite(low) && std::isfinite(high);
    lows.push_back(known ? low : Finite(value));
    highs.push_back(known ? high : Finite(value));
}

// Sobol: bars of S1 and ST per key with their 95 % intervals; Morris: mu* against sigma,
// one labelled point per key with the interval of mu*; LHS: bars of the rank
// correlations.
TChartSpec StudyChart(const TStudyPlotData& data) {
    TChartSpec chart;
    const std::size_t k = data.Bars.size();
    chart.Title = data.Method == TStudyMethod::Sobol
                      ? "Sobol 指数（" + data.Output + "、95% 信頼区間）"
                  : data.Method == TStudyMethod::Morris ? "Morris 法 μ* と σ（" + data.Output + "）"
                                                        : "順位相関（" + data.Output + "）";
    // Width grows by 160 per key above a floor of 1200: 3 keys give max(1200, 880) = 1200, and 10
    // keys give 2000.
    chart.Width = std::max(1200, 160 * static_cast<int>(k) + 400);
    chart.Height = 800;
    if (data.Method == TStudyMethod::Morris) {
        chart.Type = TChartType::Line;
        chart.XTitle = "μ*（絶対値の平均）";
        chart.YTitle = "σ（標準偏差）";
        double right = 0, top = 0;
        // Each key becomes its own one-point series, so every point carries its label.
        for (const TStudyPlotBar& b : data.Bars) {
            TChartSeries point;
            point.Name = point.Label = b.Label;
            point.Points = true;
            point.X = {Finite(b.A)};
            point.Y = {Finite(b.B)};
            AddInterval(b.A, b.ALow, b.AHigh, point.XLow, point.XHigh);
            right = std::max({right, point.X[0], point.XHigh[0]});
            top = std::max(top, point.Y[0]);
            chart.Series.push_back(std::move(point));
        }
        chart.XMin = 0;
        // Leaves 10 % room on the right and 15 % on top; an all-zero plot falls back to 0..1.
        chart.XMax = right > 0 ? right * 1.1 : 1;
        chart.YMin = 0;
        chart.YMax = top > 0 ? top * 1.15 : 1;
        return chart;
    }
    const bool sobol = data.Method == TStudyMethod::Sobol;
    chart.Type = TChartType::Bar;
    chart.YTitle = sobol ? "指数" : "順位相関係数";
    TChartSeries first, second;
    first.Name = sobol ? "S1（一次）" : "Spearman";
    second.Name = "ST（全効果）";
    double top = 0, bottom = 0;
    for (const TStudyPlotBar& b : data.Bars) {
        chart.Categories.push_back(b.Label);
        first.Y.push_back(Finite(b.A));
        second.Y.push_back(Finite(b.B));
        if (sobol) {
            AddInterval(b.A, b.ALow, b.AHigh, first.YLow, first.YHigh);
            AddInterval(b.B, b.BLow, b.BHigh, second.YLow, second.YHigh);
        }
        // The axis range covers the values and both interval ends of both indices; Finite keeps
        // NaN bounds out of max and min.
        for (double v : {b.A, b.ALow, b.AHigh, b.B, b.BLow, b.BHigh}) {
            top = std::max(top, Finite(v));
            bottom = std::min(bottom, Finite(v));
        }
    }
    // Sobol keeps at least 0..1 and widens for negative or above-one estimates; rank correlations
    // use the fixed range -1..1.
    chart.YMin = sobol ? std::min(0.0, bottom) : -1;
    chart.YMax = sobol ? std::max(1.0, top) : 1;
    chart.Series.push_back(std::move(first));
    // Only Sobol draws the ST series; LHS shows its Spearman bars alone.
    if (sobol) chart.Series.push_back(std::move(second));
    return chart;
}

std::string OneFolder(const TCliArgs& a) {
    if (a.Positional.empty()) CliUsageError("調査フォルダ STUDY_FOLDER を指定してください");
    if (a.Positional.size() > 1) CliUsageError("余分な引数があります: " + a.Positional[1]);
    return a.Positional[0];
}

int StudyInit(const std::vector<std::string>& args, std::ostream& out, const TCliEnvironment& env) {
    std::vector<std::string> rest;
    // --param may repeat, so it is taken out before CliParseArgs sees the other options.
    const std::vector<std::string> params =
        CliTakeRepeated(args, "--param", "項目=下限:上限", rest);
    const TCliArgs a =
        CliParseArgs(rest, {"--method", "--n", "--levels", "--seed", "--design"}, {});
    if (a.Positional.size() < 2)
        CliUsageError(
            "元にする実行条件データのタイトル EXEC と調査フォルダ STUDY_FOLDER を指定してください");
    if (a.Positional.size() > 2) CliUsageError("余分な引数があります: " + a.Positional[2]);
    TStudyInit init;
    init.Base = a.Positional[0];
    init.Params = params;
    init.DesignFile = a.Value("--design");
    if (a.Has("--method")) {
        try {
            // A method name that ParseStudyMethod rejects is reported as a usage error.
            init.Method = ParseStudyMethod(a.Value("--method"));
        } catch (const EWynError& e) {
            CliUsageError(e.what());
        }
    }
    if (!init.Method && init.DesignFile.empty())
        CliUsageError("--method morris|sobol|lhs を指定してください");
    if (!init.DesignFile.empty() && (a.Has("--n") || a.Has("--levels")))
        CliUsageError("--design の計画には --n も --levels も付けられません");
    if (a.Has("--n")) init.N = PositiveInt(a, "--n", 1000000);
    if (a.Has("--levels")) init.Levels = PositiveInt(a, "--levels", 1000);
    if (a.Has("--seed")) {
        long double seed = 0;
        // Parsed as a long double so that the range and whole-number tests happen before the cast:
        // "7" gives 7, while "-1", "2.5" and "4294967296" are refused.
        if (!TryStrToFloat(a.Value("--seed"), seed) || seed < 0 || seed > 4294967295.0L ||
            seed != std::floor(seed))
            CliUsageError("--seed には 0 から 4294967295 までの整数を指定します: " +
                          a.Value("--seed"));
        init.Seed = static_cast<std::uint32_t>(seed);
    }
    const auto manage = CliOpenManage(a, env);
    const TStudy study = InitStudy(*manage, init, a.Positional[1]);
    out << "調査 " << study.Folder << ": " << StudyMethodName(study.Method) << ", "
        << study.Params.size() << " 項目, " << study.Design.Values.size() << " 行（識別子 "
        << study.Id << "）\n";
    for (const TStudyParam& p : study.Params)
        out << "  " << p.Name << " (" << p.Label << ")\t" << FloatToStr(p.Low) << " - "
            << FloatToStr(p.High) << '\n';
    return CliExitOk;
}

std::string Clock(double seconds) {
    // Rounds to whole seconds and clamps at zero: 3725.4 gives 3725, printed as "1:02:05".
    const long long s = std::llround(std::max(0.0, seconds));
    return Format("%d:%.2d:%.2d", {static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                                   static_cast<int>(s % 60)});
}

int StudyRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const TCliEnvironment& env) {
    const TCliArgs a = CliParseArgs(args, {"--part", "--jobs", "--threads"}, {});
    const std::string folder = OneFolder(a);
    int part = 1, parts = 1;
    if (a.Has("--part")) {
        const std::string text = a.Value("--part");
        const std::size_t slash = text.find('/');
        // K/N picks part K of N: "2/4" gives part 2 of 4, while "0/4", "5/4", "2/0" and a text
        // without a slash are refused.
        if (slash == std::string::npos || !TryStrToInt(text.substr(0, slash), part) ||
            !TryStrToInt(text.substr(slash + 1), parts) || parts < 1 || part < 1 || part > parts)
            CliUsageError("--part には K/N (1 <= K <= N) を指定します: " + text);
    }
    // Jobs default to RunThreadCount(0) and threads per run to 1; each is capped by its own
    // maximum.
    const int jobs = a.Has("--jobs") ? PositiveInt(a, "--jobs", MaxCliJobs) : RunThreadCount(0);
    const int threads = a.Has("--threads") ? PositiveInt(a, "--threads", MaxCliThreads) : 1;
    const auto manage = CliOpenManage(a, env);
    const TStudy study = LoadStudy(folder);

    using Clocked = std::chrono::steady_clock;
    const auto start = Clocked::now();
    // The first callback's Resumed count is kept so that the rate counts only rows made by this
    // call: with 100 resumed and Done 160 after 30 s, the rate is 2.0 rows/s, and 240 of 400 rows
    // left show "0:02:00".
    int first = -1;
    std::function<void(const TStudyProgress&)> draw = [&](const TStudyProgress& p) {
        if (first < 0) first = p.Resumed;
        const double seconds = std::chrono::duration<double>(Clocked::now() - start).count();
        const int made = p.Done - first;
        const double rate = seconds > 0 ? made / seconds : 0;
        err << '\r' << "調査 " << part << '/' << parts << ": " << p.Done << '/' << p.Total
            << " 行  " << FormatFloat("0.0", rate) << " 行/秒  残り "
            << (rate > 0 ? Clock((p.Total - p.Done) / rate) : std::string("-")) << "   "
            << std::flush;
    };
    const TStudyRunResult r = RunStudyPart(*manage, study, part, parts, jobs, threads,
                                           env.ProgressTerminal ? draw : nullptr);
    // Ends the carriage-return progress line, but only when rows were computed in this call.
    if (env.ProgressTerminal && r.Progress.Done > r.Progress.Resumed) err << '\n';
    const double seconds = std::chrono::duration<double>(Clocked::now() - start).count();
    const int made = r.Progress.Done - r.Progress.Resumed;
    out << "調査 " << study.Folder << " の部分 " << part << '/' << parts << ": " << made
        << " 行を計算しました";
    if (made > 0)
        out << "（" << FormatFloat("0.0", seconds) << " 秒、" << FormatFloat("0.0", made / seconds)
            << " 行/秒）";
    if (r.Progress.Resumed > 0) out << "、" << r.Progress.Resumed << " 行は計算済みでした";
    out << "\n出力: " << StudyPartFileName(study, part, parts) << '\n';
    // Each failure is listed, and any failure makes the command return CliExitFailed.
    for (const std::string& f : r.Failures) err << f << '\n';
    if (!r.Failures.empty()) {
        err << r.Failures.size()
            << " 行を計算できませんでした（もう一度実行すると計算し直します）\n";
        return CliExitFailed;
    }
    return CliExitOk;
}

int StudyAnalyse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const TCliEnvironment& env) {
    const TCliArgs a = CliParseArgs(args, {"--output", "--out", "--plot"}, {});
    const std::string folder = OneFolder(a);
    const std::string plot = a.Value("--plot");
    // The plot file is checked before the study is loaded, so a bad --plot fails before any work
    // is done.
    if (a.Has("--plot")) CliCheckPlotFile(plot, env);
    const TStudy study = LoadStudy(folder);
    const std::string output = a.Has("--output") ? a.Value("--output") : DefaultStudyOutput;
    const TStudyOutputs outputs = GatherStudyOutputs(study);
    if (outputs.Files.empty())
        throw EWynError(Format("%s に出力がありません（study run で計算します）", {study.Folder}));
    // Missing rows do not stop the analysis; they are listed as ranges, and the groups that
    // contain them are left out.
    if (!outputs.MissingRows.empty())
        err << "欠けている行 (" << outputs.MissingRows.size()
            << " 行): " << RowRangesText(outputs.MissingRows)
            << "\n（欠けた行を含む組は指数の計算から除きます）\n";
    const std::vector<std::string> lines = StudyIndexLines(study, outputs, output);
    // Without --out, the table goes to indices.csv in the study folder.
    const std::string path = a.Has("--out") ? a.Value("--out") : study.Folder + "indices.csv";
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\n";
    // The same bytes are written atomically to the file and echoed to out, each line ending in
    // "\n".
    WriteFileBytesAtomic(path, bytes);
    out << bytes;
    err << "指数: " << path << '\n';
    if (a.Has("--plot")) {
        DrawChart(env,
                  StudyChart(
                      StudyPlotData(study, outputs, output == "all" ? DefaultStudyOutput : output)),
                  plot);
        err << "グラフ: " << plot << '\n';
    }
    return CliExitOk;
}

}  // namespace

int CommandStudy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const TCliEnvironment& env) {
    if (args.empty()) CliUsageError("study の後に init, run, analyse のどれかを指定してください");
    // The subcommand gets only the arguments after its name; "analyze" is accepted as well as
    // "analyse".
    const std::string sub = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (sub == "init") return StudyInit(rest, out, env);
    if (sub == "run") return StudyRun(rest, out, err, env);
    if (sub == "analyse" || sub == "analyze") return StudyAnalyse(rest, out, err, env);
    CliUsageError("不明な study のコマンドです: " + sub);
}
