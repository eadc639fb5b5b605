/*
 * Runs the calibrate and optimize commands. Each command parses its own options plus the shared
 * search options into a request whose Job comes from JobOf, opens the data manager, builds its
 * search object and hands it to RunJob. RunJob drives the search with a terminal progress line. It
 * then has the search write its output files, draws the search's plot panels through the chart
 * helper, and calls the command's own save member to create the --save-as data. Finally each
 * command prints its result table to out, while progress, plot and folder notes go to err.
 */
#include "OrCliFit.h"

#include "OrCalibrate.h"
#include "OrCli.h"
#include "OrCliCommon.h"
#include "OrCliPlot.h"
#include "OrManage.h"
#include "OrMixture.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <algorithm>
#include <ostream>
#include <set>

namespace {

// The progress line on a terminal: runs done of the most, the best value so far.
class TFitProgressLine {
public:
    // Writes only when terminal is true, so redirected error output gets no carriage-return lines;
    // maxRuns is only the denominator shown after the run count.
    TFitProgressLine(std::ostream& err, bool terminal, std::string what, int maxRuns)
        : err_(err), terminal_(terminal), what_(std::move(what)), max_(maxRuns) {}
    // Ends the rewritten line with a newline only if something was drawn, so later messages start
    // on a fresh line and nothing is added when not on a terminal.
    ~TFitProgressLine() {
        if (shown_) err_ << '\n' << std::flush;
    }
    // Copying is deleted because the callback captures this; the object must stay alive for as
    // long as the search may call it.
    TFitProgressLine(const TFitProgressLine&) = delete;
    TFitProgressLine& operator=(const TFitProgressLine&) = delete;

    TFitProgress Callback() {
        // Each evaluation overwrites the same line with '\r', and the trailing spaces blank out
        // what is left of a longer earlier value.
        return [this](const TFitEvaluation& e, double best) {
            if (!terminal_) return;
            err_ << '\r' << what_ << ": " << e.Run << "/" << max_ << " 回  最良 "
                 << FloatToStr(best) << "   " << std::flush;
            shown_ = true;
        };
    }

private:
    std::ostream& err_;
    bool terminal_;
    std::string what_;
    int max_;
    bool shown_ = false;
};

// Exactly one positional argument is required; zero or more than one is a usage error, and JobOf
// later relies on Positional[0] existing.
void RequireOne(const TCliArgs& a, const std::string& what) {
    if (a.Positional.empty()) CliUsageError(what + " を指定してください");
    if (a.Positional.size() > 1) CliUsageError("余分な引数があります: " + a.Positional[1]);
}

// The plot, when the chart helper is there; the files are written either way. One
// picture: the charts two in a row under the title, dates on their x axes.
void DrawPlot(const TCliEnvironment& env, const std::vector<TFitPlotPanel>& panels,
              const std::string& title, const std::string& path, std::ostream& err) {
    // Without a helper only a note is written and the function returns; the output files were
    // already written by the caller, so the command still succeeds.
    if (env.ChartHelper.empty()) {
        err << "グラフは描きません（この kevranot-cli はグラフを描けません。グラフを描く "
            << ChartHelperName
            << " はウィンドウと一緒に -DKEV_GUI=ON でビルドすると kevranot-cli と同じフォルダに"
               "作られます）\n";
        return;
    }
    TChartSpec page;
    page.Title = title;
    for (const TFitPlotPanel& p : panels) {
        TChartSpec chart;
        chart.Type = TChartType::Line;
        chart.Title = p.Title;
        chart.XTitle = "日付";
        chart.XScale = TChartScale::Date;
        chart.YTitle = p.ValueLabel;
        for (const TFitPlotSeries& s : p.Series) {
            TChartSeries c;
            c.Name = s.Label;
            c.X = s.Dates;
            c.Y = s.Values;
            c.Points = s.Points;
            // The chart pairs X and Y values one to one, so both are cut to the shorter length: 10
            // dates with 8 values give 8 points.
            const std::size_t n = std::min(c.X.size(), c.Y.size());
            c.X.resize(n);
            c.Y.resize(n);
            chart.Series.push_back(std::move(c));
        }
        page.Panels.push_back(std::move(chart));
    }
    DrawChart(env, page, path);
    err << "グラフ: " << path << '\n';
}

// The options both commands take: the search, the output folder (default
// "<command>-EXEC"), the plot's format, --save-as.
TFitJob JobOf(const TCliArgs& a, const std::string& command) {
    TFitJob job;
    // The algorithm defaults to BOBYQA; an error from parsing the option texts becomes a usage
    // error, so it is reported like any other bad option.
    try {
        job.Options = ParseFitOptions(a.Value("--algorithm"), a.Value("--max-runs"),
                                      a.Value("--seed"), TFitAlgorithm::Bobyqa);
    } catch (const EWynError& e) {
        CliUsageError(e.what());
    }
    const std::string format = a.Has("--plot-format") ? a.Value("--plot-format") : "png";
    if (format != "png" && format != "svg")
        CliUsageError("--plot-format は png か svg です: " + format);
    job.PlotSvg = format == "svg";
    // An --out given with an empty value is refused rather than falling back to the default, which
    // is the command plus the title, e.g. "optimize-Plot1".
    if (a.Has("--out") && a.Value("--out").empty()) CliUsageError("--out にはフォルダが必要です");
    job.OutFolder = a.Has("--out") ? a.Value("--out") : command + "-" + a.Positional[0];
    job.SaveAs = a.Value("--save-as");
    // An absent --save-as leaves SaveAs empty; only an empty value actually given is an error.
    if (a.Has("--save-as") && job.SaveAs.empty()) CliUsageError("--save-as にはタイトルが必要です");
    return job;
}

// The options of a command with those of both.
std::set<std::string> WithJobOptions(std::set<std::string> own) {
    // Adds the shared options so CliParseArgs accepts them for both commands.
    own.insert({"--algorithm", "--max-runs", "--seed", "--out", "--save-as", "--plot-format"});
    return own;
}

// The search with its progress line, its folder, its plot and --save-as.
template <typename TSearch>
void RunJob(TSearch& search, const TFitJob& job, const std::string& what,
            const std::string& plotTitle, const TCliEnvironment& env, std::ostream& err,
            std::string (TSearch::*save)()) {
    {
        // The line lives in its own scope so its destructor finishes the progress line before the
        // output, plot and result messages are written.
        TFitProgressLine line(err, env.ProgressTerminal, what, job.Options.MaxRuns);
        search.Run(line.Callback());
    }
    search.WriteOutputs();
    DrawPlot(env, search.PlotPanels(), plotTitle, job.PlotPath(), err);
    // Called through the member pointer, so calibrate saves the fitted data and optimize the
    // optimum; an empty return means nothing was created and no message is printed.
    const std::string saved = (search.*save)();
    err << "結果: " << AddBackslash(job.OutFolder) << '\n';
    if (!saved.empty()) err << "実行条件データ " << saved << " を作成しました\n";
}

}  // namespace

int CommandCalibrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TCliEnvironment& env) {
    std::vector<std::string> rest;
    // --fit may be repeated, so its values are taken out first and only the remaining arguments go
    // to CliParseArgs.
    const std::vector<std::string> fits = CliTakeRepeated(args, "--fit", "項目=下限:上限", rest);
    const TCliArgs a = CliParseArgs(rest, WithJobOptions({"--observed", "--metric"}), {});
    RequireOne(a, "実行条件データのタイトル EXEC");
    // An --observed that is present but empty is treated like a missing one.
    if (!a.Has("--observed") || a.Value("--observed").empty())
        CliUsageError("観測値のファイルを --observed FILE で指定してください");
    if (fits.empty()) CliUsageError("合わせる項目を --fit 項目=下限:上限 で指定してください");
    TCalibrateRequest request;
    request.ExecTitle = a.Positional[0];
    request.ObservedPath = a.Value("--observed");
    request.Fits = fits;
    // Without --metric the request keeps its default metric.
    if (a.Has("--metric")) {
        const auto m = ParseFitMetric(a.Value("--metric"));
        if (!m) CliUsageError("--metric は rmse, rmsle, mae のどれかです: " + a.Value("--metric"));
        request.Metric = *m;
    }
    request.Job = JobOf(a, "calibrate");

    // The manager is opened only after every option check, so usage errors never reach the data
    // folders.
    const auto manage = CliOpenManage(a, env);
    TCalibration calibration(*manage, request);
    RunJob(calibration, request.Job, "較正 (" + FitMetricName(request.Metric) + ")",
           "観測値と計算値: " + request.ExecTitle, env, err, &TCalibration::SaveFitted);
    const TFitResult& r = calibration.Result();
    const std::vector<std::string> start = calibration.ValueTexts(r.Start);
    const std::vector<std::string> best = calibration.ValueTexts(r.Best);
    // One line per fitted key, with the best value and the starting value; best and start are
    // indexed by the key's position in Keys.
    for (std::size_t i = 0; i < calibration.Keys().size(); ++i)
        out << calibration.Keys()[i].Name << '=' << best[i] << "\t(開始 " << start[i] << ")\n";
    // Summary line: the metric at the start and at the best point, then the number of runs and the
    // stop reason.
    out << FitMetricName(request.Metric) << ": " << FloatToStr(r.StartValue) << " -> "
        << FloatToStr(r.BestValue) << "\t(" << r.Runs << " 回, " << r.Stop << ")\n";
    return CliExitOk;
}

int CommandOptimize(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const TCliEnvironment& env) {
    const TCliArgs a =
        CliParseArgs(args, WithJobOptions({"--minimize", "--over", "--lines", "--min-share"}), {});
    RequireOne(a, "実行条件データのタイトル EXEC");
    // --minimize is required; its value is checked separately, so a missing option and a wrong
    // value get different messages.
    if (!a.Has("--minimize"))
        CliUsageError("--minimize final_5mm|audpc_5mm|peak_area_ratio を指定してください");
    TMixtureRequest request;
    request.ExecTitle = a.Positional[0];
    const auto target = ParseMixtureTarget(a.Value("--minimize"));
    if (!target)
        CliUsageError("--minimize は final_5mm, audpc_5mm, peak_area_ratio のどれかです: " +
                      a.Value("--minimize"));
    request.Target = *target;
    // Only the literal "area-ratio" is accepted, since leaf-area ratios are the only search space.
    if (a.Value("--over") != "area-ratio")
        CliUsageError("--over area-ratio を指定してください（探せるのは系統の葉面積比率です）");
    if (a.Has("--lines")) {
        const std::string list = a.Value("--lines");
        // Splits on commas, taking the last piece with npos as its length; each piece must be
        // non-empty, so "a,b" gives a and b, while "a,,b" or a trailing comma is a usage error.
        std::size_t begin = 0;
        while (true) {
            const std::size_t comma = list.find(',', begin);
            const std::string name =
                list.substr(begin, comma == std::string::npos ? comma : comma - begin);
            if (name.empty()) CliUsageError("--lines に空の系統があります: " + list);
            request.Lines.push_back(name);
            if (comma == std::string::npos) break;
            begin = comma + 1;
        }
    }
    // MinShare keeps its default unless --min-share is given; a value that is not a number is a
    // usage error.
    if (a.Has("--min-share") && !TryStrToFloat(a.Value("--min-share"), request.MinShare))
        CliUsageError("--min-share には数を指定します: " + a.Value("--min-share"));
    request.Job = JobOf(a, "optimize");

    const auto manage = CliOpenManage(a, env);
    TMixtureSearch search(*manage, request);
    RunJob(search, request.Job, "最適化 (" + MixtureTargetName(request.Target) + ")",
           "葉面積比率の最適化: " + request.ExecTitle, env, err, &TMixtureSearch::SaveOptimum);
    // Tab-separated table: a header of line names and the target name, then for each outcome its
    // shares and the target's value.
    out << "割合";
    for (const std::string& l : search.LineNames()) out << '\t' << l;
    out << '\t' << MixtureTargetName(request.Target) << '\n';
    for (const TMixtureOutcome& o : search.Outcomes()) {
        out << o.Name;
        for (const long double s : o.Shares) out << '\t' << FloatToStr(s);
        // The printed field follows the target: Final5mm and PeakAreaRatio pick their own fields,
        // and any other target picks Audpc5mm.
        const long double v = request.Target == TMixtureTarget::Final5mm        ? o.Final5mm
                              : request.Target == TMixtureTarget::PeakAreaRatio ? o.PeakAreaRatio
                                                                                : o.Audpc5mm;
        out << '\t' << FloatToStr(v) << '\n';
    }
    out << "(" << search.Result().Runs << " 回, " << search.Result().Stop << ")\n";
    return CliExitOk;
}
