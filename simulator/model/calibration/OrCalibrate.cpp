/*
 * Fits execution-condition values to field observations by running the model in memory. The
 * constructor parses each "--fit KEY=LOW:HIGH", resolves the keys through TMemoryRunBase, checks
 * the bounds, reads the observations and builds the objective: a closure that runs one parameter
 * vector and gives a simulated value per observation. Run hands that objective and the box of
 * bounds to MinimizeInBox and keeps the outcome in result_. WriteOutputs, PlotPanels, StartValues,
 * BestValues and SaveFitted all read result_, so Run must come first. PlotPanels reruns the shared
 * TMemoryRun, which afterwards holds the best values.
 */
#include "OrCalibrate.h"

#include "OrExecPa.h"
#include "OrFitObjective.h"
#include "OrFitRun.h"
#include "OrGaia.h"
#include "OrManage.h"
#include "OrMemoryRun.h"
#include "OrVary.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

// The key is everything before the first "=", so a key may carry its own colons:
// "lesions:R-A=0.1:0.5" gives Key "lesions:R-A", LowText "0.1", HighText "0.5".
TFitBound ParseFitBound(const std::string& text) {
    const std::size_t eq = text.find('=');
    // The colon is searched from the "=" on, so colons inside the key are never taken as the bound
    // separator.
    const std::size_t colon = eq == std::string::npos ? eq : text.find(':', eq);
    TFitBound b;
    if (eq == std::string::npos || colon == std::string::npos)
        throw EWynError("--fit は 項目=下限:上限 の形で指定します: " + text);
    b.Key = text.substr(0, eq);
    b.LowText = text.substr(eq + 1, colon - eq - 1);
    b.HighText = text.substr(colon + 1);
    // Empty pieces ("a=:2") and a third part ("a=1:2:3", whose HighText would be "2:3") are
    // refused with the same message.
    if (b.Key.empty() || b.LowText.empty() || b.HighText.empty() ||
        b.HighText.find(':') != std::string::npos)
        throw EWynError("--fit は 項目=下限:上限 の形で指定します: " + text);
    return b;
}

TCalibration::TCalibration(const TDMOrManage& manage, const TCalibrateRequest& request)
    : manage_(manage), request_(request) {
    if (request.Fits.empty())
        throw EWynError("合わせる項目を --fit 項目=下限:上限 で指定してください");
    std::vector<TFitBound> bounds;
    std::vector<std::string> keys;
    for (const std::string& f : request.Fits) {
        bounds.push_back(ParseFitBound(f));
        keys.push_back(bounds.back().Key);
    }
    // The settings come back in the order of `keys`, which is what lets settings[i] be paired with
    // bounds[i] below.
    base_ = std::make_unique<TMemoryRunBase>(manage, request.ExecTitle, keys);
    const std::vector<TVarySetting>& settings = base_->Settings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const TVarySetting& s = settings[i];
        const TVaryNumber number = VaryNumber(*s.Key);
        if (!number.Numeric)
            throw EWynError(Format("%s は数の項目ではないため --fit にできません", {s.Name}));
        // "days" is refused even though it is numeric, as its message says.
        if (s.Key->Key == "days")
            throw EWynError("days (計算日数) は観測日の範囲を変えるため --fit にできません");
        // Both bound texts are checked against the key's range and the decimals the file keeps
        // before they are turned into numbers.
        CheckVaryValue(manage, s, bounds[i].LowText);
        CheckVaryValue(manage, s, bounds[i].HighText);
        TFitKey k;
        k.Name = s.Name;
        k.Low = static_cast<double>(StrToFloat(bounds[i].LowText));
        k.High = static_cast<double>(StrToFloat(bounds[i].HighText));
        // The negated comparison also refuses equal bounds: "0.5:0.5" fails here.
        if (!(k.Low < k.High))
            throw EWynError(Format("%s の下限 %s が上限 %s より小さくありません",
                                   {s.Name, bounds[i].LowText, bounds[i].HighText}));
        k.Base =
            VaryBaseNumber(base_->Exec(), base_->Conditions().Env, base_->Conditions().Stump, s);
        // The base value moved into the box: base 0.8 with bounds 0.1:0.5 starts at 0.5; a base
        // inside the bounds is kept.
        k.Start = std::clamp(static_cast<double>(k.Base), k.Low, k.High);
        keys_.push_back(k);
    }

    const TObservedScope scope = ObservedScopeOf(manage, request.ExecTitle);
    lines_ = scope.Lines;
    observations_ = ReadFitObservations(request.ObservedPath, scope);
    CheckFitOutFolder(request.Job.OutFolder);
    // With --save-as the start values are planned as the named variant now, so a bad or already
    // existing title is refused before any run; the plan is thrown away and nothing is written.
    if (!request.Job.SaveAs.empty()) {
        std::vector<double> start;
        for (const TFitKey& k : keys_) start.push_back(k.Start);
        std::vector<std::string> sets;
        const std::vector<std::string> texts = ValueTexts(start);
        for (std::size_t i = 0; i < keys_.size(); ++i)
            sets.push_back(keys_[i].Name + "=" + texts[i]);
        PlanNamedVariant(manage, request.ExecTitle, sets, request.Job.SaveAs);
    }

    run_ = std::make_unique<TMemoryRun>(*base_, FitRowMode, 1);
    std::vector<long double> observed;
    for (const TObservation& o : observations_) observed.push_back(o.Value);
    // The closure captures this and returns one simulated value per entry of observations_, in
    // that order, so each lines up with the same index of `observed`. Each vector is first rounded
    // by ValueTexts, so the model always runs with values the files can keep.
    fit_ = std::make_unique<TObservedFit>(
        observed,
        [this](const std::vector<double>& x) {
            run_->Run(ValueTexts(x));
            const TFitTables tables = FitTablesOf(*run_);
            std::vector<long double> values;
            for (const TObservation& o : observations_)
                values.push_back(SimulatedValue(tables, o, lines_));
            return values;
        },
        request.Metric);
}

TCalibration::~TCalibration() = default;

// Stops at the shorter of x and the settings; each number is rounded by VaryValueText to the
// decimals its key's file keeps.
std::vector<std::string> TCalibration::ValueTexts(const std::vector<double>& x) const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < x.size() && i < base_->Settings().size(); ++i)
        texts.push_back(VaryValueText(*base_->Settings()[i].Key, x[i]));
    return texts;
}

// The box and the start point are built in the order of keys_, the same order ValueTexts maps back
// to settings.
void TCalibration::Run(const TFitProgress& progress) {
    std::vector<double> low, high, start;
    for (const TFitKey& k : keys_) {
        low.push_back(k.Low);
        high.push_back(k.High);
        start.push_back(k.Start);
    }
    result_ = MinimizeInBox([this](const std::vector<double>& x) { return (*fit_)(x); }, low, high,
                            start, request_.Job.Options, progress);
}

// Reads the values fit_ holds for result_.Start, which Run sets.
const std::vector<long double>& TCalibration::StartValues() const {
    return *fit_->SimulatedAt(result_.Start);
}

const std::vector<long double>& TCalibration::BestValues() const {
    return *fit_->SimulatedAt(result_.Best);
}

// The output folder is made only here; the constructor merely checked it.
std::vector<std::string> TCalibration::WriteOutputs() {
    folder_ = MakeFitOutFolder(request_.Job.OutFolder);
    const std::string metric = FitMetricName(request_.Metric);
    const std::vector<std::string> startTexts = ValueTexts(result_.Start);
    const std::vector<std::string> bestTexts = ValueTexts(result_.Best);

    nlohmann::ordered_json j;
    j["command"] = "calibrate";
    j["exec"] = request_.ExecTitle;
    j["observed"] = request_.ObservedPath;
    j["observations"] = observations_.size();
    j["metric"] = metric;
    AddSearchJson(j, request_.Job.Options, result_);
    j["metric_start"] = result_.StartValue;
    j["metric_fitted"] = result_.BestValue;
    j["parameters"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        nlohmann::ordered_json p;
        p["key"] = keys_[i].Name;
        p["low"] = keys_[i].Low;
        p["high"] = keys_[i].High;
        p["base"] = static_cast<double>(keys_[i].Base);
        // Start and fitted go out as value texts, the rounded form the runs used, while low, high
        // and base stay plain numbers.
        p["start"] = startTexts[i];
        p["fitted"] = bestTexts[i];
        j["parameters"].push_back(p);
    }
    if (!request_.Job.SaveAs.empty()) j["saved_as"] = request_.Job.SaveAs;
    std::vector<std::string> written;
    const auto write = [&](const std::string& name, const std::vector<std::string>& lines) {
        WriteUtf8Lines(folder_ + name, lines);
        written.push_back(folder_ + name);
    };
    write("result.json", {j.dump(2)});

    std::vector<std::string> fitted = {"key,low,high,base,start,fitted"};
    for (std::size_t i = 0; i < keys_.size(); ++i)
        fitted.push_back(CsvItem(keys_[i].Name) + "," + CsvNumber(keys_[i].Low) + "," +
                         CsvNumber(keys_[i].High) + "," + CsvNumber(keys_[i].Base) + "," +
                         startTexts[i] + "," + bestTexts[i]);
    // The closing row puts the metric name in the key column and leaves low, high and base empty,
    // so the metric at the start and the fitted metric fall under the start and fitted columns.
    fitted.push_back(CsvItem(metric) + ",,,," + CsvNumber(result_.StartValue) + "," +
                     CsvNumber(result_.BestValue));
    write("fitted.csv", fitted);

    std::vector<std::string> names;
    std::vector<std::vector<std::string>> texts;
    for (const TFitKey& k : keys_) names.push_back(k.Name);
    for (const TFitEvaluation& e : result_.Evaluations) texts.push_back(ValueTexts(e.X));
    write("evaluations.csv", EvaluationLines(result_, names, texts, metric));

    // Differences are simulated minus observed; s0 and s1 are indexed like observations_ because
    // the fit's values follow that order.
    std::vector<std::string> pairs = {
        "date,line,race,quantity,observed,simulated_start,simulated_fitted,difference_start,"
        "difference_fitted"};
    const std::vector<long double>& s0 = StartValues();
    const std::vector<long double>& s1 = BestValues();
    for (std::size_t i = 0; i < observations_.size(); ++i) {
        const TObservation& o = observations_[i];
        pairs.push_back(IsoDate(o.Date) + "," + CsvItem(o.Line) + "," + CsvItem(o.Race) + "," +
                        o.Quantity + "," + CsvNumber(o.Value) + "," + CsvNumber(s0[i]) + "," +
                        CsvNumber(s1[i]) + "," + CsvNumber(s0[i] - o.Value) + "," +
                        CsvNumber(s1[i] - o.Value));
    }
    write("observed_vs_simulated.csv", pairs);
    return written;
}

// Reruns run_ at the start and at the best vectors, so run_ is left holding the best run. The
// place pointers point into observations_, which nothing here changes.
std::vector<TFitPlotPanel> TCalibration::PlotPanels() {
    // The places in the order the file names them first.
    std::vector<const TObservation*> places;
    std::set<std::string> seen;
    for (const TObservation& o : observations_)
        if (seen.insert(ObservedSeriesName(o)).second) places.push_back(&o);
    const auto curves = [&](const std::vector<double>& x) {
        run_->Run(ValueTexts(x));
        return FitTablesOf(*run_);
    };
    const TFitTables start = curves(result_.Start);
    const TFitTables best = curves(result_.Best);
    std::vector<TFitPlotPanel> panels;
    for (const TObservation* place : places) {
        TFitPlotPanel panel;
        panel.Title = ObservedSeriesName(*place);
        // Every quantity other than lesion_area_ratio and lesions_1mm gets the 5mm label.
        panel.ValueLabel = place->Quantity == "lesion_area_ratio" ? "病斑面積率"
                           : place->Quantity == "lesions_1mm"     ? "1mm病斑数（累計）"
                                                                  : "5mm病斑数（累計）";
        TFitPlotSeries points;
        points.Label = "観測値";
        points.Points = true;
        // The observed points of a panel are all observations whose series name matches the
        // panel's title, in file order.
        for (const TObservation& o : observations_)
            if (ObservedSeriesName(o) == panel.Title) {
                points.Dates.push_back(o.Date);
                points.Values.push_back(static_cast<double>(o.Value));
            }
        panel.Series.push_back(points);
        const auto add = [&](const TFitTables& t, const std::string& label) {
            const TSummaryCurve c = PlaceCurve(t, *place, lines_);
            TFitPlotSeries s;
            s.Label = label;
            s.Dates = c.Dates;
            for (const long double v : c.Values) s.Values.push_back(static_cast<double>(v));
            panel.Series.push_back(s);
        };
        // The legend text lists each key with its value text, then the metric name and its value.
        const auto values = [&](const std::vector<double>& x, double metric) {
            std::string text;
            const std::vector<std::string> texts = ValueTexts(x);
            for (std::size_t k = 0; k < keys_.size(); ++k)
                text += (k ? ", " : "") + keys_[k].Name + "=" + texts[k];
            return text + "; " + FitMetricName(request_.Metric) + " " +
                   GeneralTextByLibrary(metric, 4);
        };
        add(start, "開始値 (" + values(result_.Start, result_.StartValue) + ")");
        add(best, "合わせた値 (" + values(result_.Best, result_.BestValue) + ")");
        panels.push_back(panel);
    }
    return panels;
}

// Plans the named variant again from the best values, which WriteVariants then writes whole or not
// at all. It gives an empty title and writes nothing without --save-as.
std::string TCalibration::SaveFitted() {
    if (request_.Job.SaveAs.empty()) return {};
    std::vector<std::string> sets;
    const std::vector<std::string> texts = ValueTexts(result_.Best);
    for (std::size_t i = 0; i < keys_.size(); ++i) sets.push_back(keys_[i].Name + "=" + texts[i]);
    WriteVariants(manage_,
                  PlanNamedVariant(manage_, request_.ExecTitle, sets, request_.Job.SaveAs));
    return request_.Job.SaveAs;
}
