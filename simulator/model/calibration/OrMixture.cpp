/*
 * Searches leaf-area shares of chosen lines for the mixture that minimises one field output, with
 * a unit box as the search space. SharesOfPoint maps a point of [0,1]^(n-1) to n shares by
 * stick-breaking, each at least the minimum and together the total. PointOfShares maps shares back
 * to a start point. TMixtureSearch checks the request in its constructor, then Run drives
 * MinimizeInBox with in-memory runs and evaluates the base, equal and optimal mixtures in that
 * order. WriteOutputs, PlotPanels and SaveOptimum read those three outcomes, so they need Run
 * first.
 */
#include "OrMixture.h"

#include "OrFitRun.h"
#include "OrGaia.h"
#include "OrManage.h"
#include "OrMemoryRun.h"
#include "OrStumPa.h"
#include "OrSummary.h"
#include "OrVary.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to two decimals by formatting with "0.00" and reading the text back: 30.4 stays 30.4 and
// 1.234 gives 1.23.
long double Hundredths(long double v) { return StrToFloat(FormatFloat("0.00", v)); }

// True when rounding leaves the value unchanged: 1.5 passes, 1.234 fails.
bool HasAtMostTwoDecimals(long double v) { return Hundredths(v) == v; }

}  // namespace

std::optional<TMixtureTarget> ParseMixtureTarget(const std::string& name) {
    if (name == "final_5mm") return TMixtureTarget::Final5mm;
    if (name == "audpc_5mm") return TMixtureTarget::Audpc5mm;
    if (name == "peak_area_ratio") return TMixtureTarget::PeakAreaRatio;
    return std::nullopt;
}

std::string MixtureTargetName(TMixtureTarget target) {
    switch (target) {
        case TMixtureTarget::Final5mm:
            return "final_5mm";
        case TMixtureTarget::Audpc5mm:
            return "audpc_5mm";
        case TMixtureTarget::PeakAreaRatio:
            return "peak_area_ratio";
    }
    // Reached only for a value outside the enum; it returns the default target's name.
    return "audpc_5mm";
}

std::vector<long double> SharesOfPoint(const std::vector<double>& u, long double total,
                                       long double minShare) {
    const std::size_t n = u.size() + 1;
    // free is what remains to distribute once every line has its minimum.
    const long double free = total - minShare * static_cast<long double>(n);
    // Stick-breaking: piece i takes 1 - (1 - u)^(1 / pieces after it) of what is left.
    std::vector<long double> shares;
    long double left = 1, cumulative = 0, previous = 0;
    // Example with two lines, total 100, minShare 1 and u = {0.3}: free = 98, b = 0.3, cumulative
    // = 0.3, c = Hundredths(1 + 29.4) = 30.4, so the shares are 30.4 and 100 - 30.4 = 69.6.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const long double b =
            1 - std::pow(1 - std::clamp(static_cast<long double>(u[i]), 0.0L, 1.0L),
                         1.0L / static_cast<long double>(n - 1 - i));
        const long double w = left * b;
        left -= w;
        cumulative += w;
        // The running sum is rounded rather than each share, so the differences of rounded sums
        // add up exactly to the last rounded sum and no rounding drift builds up.
        const long double c =
            Hundredths(minShare * static_cast<long double>(i + 1) + free * cumulative);
        shares.push_back(c - previous);
        previous = c;
    }
    // The last share takes whatever is left, so the shares always add up to total.
    shares.push_back(total - previous);
    return shares;
}

std::vector<double> PointOfShares(const std::vector<long double>& shares, long double total,
                                  long double minShare) {
    const std::size_t n = shares.size();
    std::vector<long double> w;
    long double sum = 0;
    for (const long double s : shares) {
        // This is each share's excess over the minimum; a share below the minimum counts as zero
        // excess.
        w.push_back(std::max(s, minShare) - minShare);
        sum += w.back();
    }
    (void)total;
    std::vector<double> u;
    long double left = 1;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Excesses become fractions of the free part. When every share sits at the minimum, each
        // fraction is 1/n, which gives the even point.
        const long double wi = sum > 0 ? w[i] / sum : 1.0L / static_cast<long double>(n);
        const long double b = left > 0 ? std::clamp(wi / left, 0.0L, 1.0L) : 0;
        // This inverts SharesOfPoint's b. With shares 30.4 and 69.6 and minShare 1, the excesses
        // 29.4 and 68.6 give wi = 0.3, b = 0.3 and u = 0.3, the point that maps back to those
        // shares.
        u.push_back(static_cast<double>(1 - std::pow(1 - b, static_cast<long double>(n - 1 - i))));
        left -= wi;
    }
    return u;
}

TMixtureSearch::TMixtureSearch(const TDMOrManage& manage, const TMixtureRequest& request)
    : manage_(manage), request_(request) {
    const TObservedScope scope = ObservedScopeOf(manage, request.ExecTitle);
    std::vector<std::string> lines = request.Lines;
    // If Lines is empty, every line of the data set is chosen.
    if (lines.empty()) lines = scope.Lines;
    if (lines.size() < 2) throw EWynError("割合を探す系統を二つ以上指定してください");
    std::vector<std::string> keys;
    // Each chosen line gets one setting key. base_ resolves the keys, and the order of its
    // Settings is the order of every share vector below.
    for (const std::string& l : lines) keys.push_back("area-ratio:" + l);
    base_ = std::make_unique<TMemoryRunBase>(manage, request.ExecTitle, keys);
    const TStumpParams& stump = base_->Conditions().Stump;
    long double others = 0;
    // Lines that no setting picks keep their base ratio, so the chosen lines share only what the
    // others leave of 100.
    for (int l = 0; l < stump.LineCount(); ++l) {
        bool chosen = false;
        for (const TVarySetting& s : base_->Settings()) chosen = chosen || s.Lines.front() == l;
        if (!chosen) others += stump.AreaRatio(l);
    }
    for (const TVarySetting& s : base_->Settings()) {
        lineNames_.push_back(stump.LineName(s.Lines.front()));
        baseShares_.push_back(stump.AreaRatio(s.Lines.front()));
    }
    // Example: with three lines of ratios 20, 30 and 50 and the first two chosen, others = 50 and
    // total_ = 50.
    total_ = 100 - others;
    const long double n = static_cast<long double>(lines.size());
    // The negated comparison also refuses NaN.
    if (!(request.MinShare > 0) || !HasAtMostTwoDecimals(request.MinShare))
        throw EWynError(Format("--min-share は 0 より大きく小数第2位までの数です: %s",
                               {FloatToStr(request.MinShare)}));
    // The total must strictly exceed the sum of the minimums, so free in SharesOfPoint is
    // positive; with total 50 and two lines, any minimum below 25 is allowed.
    if (!(total_ > request.MinShare * n))
        throw EWynError(
            Format("選んだ系統の葉面積比率の合計 %s では、%s 系統それぞれに "
                   "%s %% 以上を割り当てて探す余地がありません",
                   {FloatToStr(total_), FloatToStr(n), FloatToStr(request.MinShare)}));
    // All of these checks come before run_ is created.
    CheckFitOutFolder(request.Job.OutFolder);
    run_ = std::make_unique<TMemoryRun>(*base_, 2, 1);
    // Planning the variant with the base shares brings out any error about the --save-as title
    // before the search. This plan is discarded, and SaveOptimum plans again with the optimum.
    if (!request.Job.SaveAs.empty()) {
        std::vector<std::string> sets;
        const std::vector<std::string> texts = ShareTexts(baseShares_);
        for (std::size_t i = 0; i < texts.size(); ++i)
            sets.push_back(base_->Settings()[i].Name + "=" + texts[i]);
        PlanNamedVariant(manage, request.ExecTitle, sets, request.Job.SaveAs);
    }
}

TMixtureSearch::~TMixtureSearch() = default;

std::vector<std::string> TMixtureSearch::ShareTexts(const std::vector<long double>& shares) const {
    std::vector<std::string> texts;
    // The texts follow the order of the settings, so the shares must come in that order too.
    for (std::size_t i = 0; i < shares.size(); ++i)
        texts.push_back(VaryValueText(*base_->Settings()[i].Key, shares[i]));
    return texts;
}

TMixtureOutcome TMixtureSearch::Evaluate(const std::string& name,
                                         const std::vector<long double>& shares) {
    run_->Run(ShareTexts(shares));
    const TRunSummary summary = run_->Summary();
    TMixtureOutcome o;
    o.Name = name;
    o.Shares = shares;
    for (const TSummaryRow& r : summary.Rows)
        if (r.Line == FieldRowName) {
            o.Final5mm = r.Final5mm.value_or(0);
            o.Audpc5mm = r.Audpc5mm;
            o.PeakAreaRatio = r.PeakAreaRatio ? r.PeakAreaRatio->Value : 0;
        }
    o.Dates = summary.Curve.Dates;
    for (const long double v : summary.Curve.Values) o.Curve.push_back(static_cast<double>(v));
    return o;
}

// Returns the value being minimised; Audpc5mm falls through to the AUDPC return.
long double TMixtureSearch::TargetOf(const TMixtureOutcome& o) const {
    switch (request_.Target) {
        case TMixtureTarget::Final5mm:
            return o.Final5mm;
        case TMixtureTarget::PeakAreaRatio:
            return o.PeakAreaRatio;
        case TMixtureTarget::Audpc5mm:
            break;
    }
    return o.Audpc5mm;
}

void TMixtureSearch::Run(const TFitProgress& progress) {
    // The box has one dimension fewer than there are lines, because the last share is whatever
    // remains.
    const std::size_t dims = lineNames_.size() - 1;
    // The search starts at the base mixture mapped into the box.
    const std::vector<double> start = PointOfShares(baseShares_, total_, request_.MinShare);
    result_ = MinimizeInBox(
        [this](const std::vector<double>& u) {
            // Each evaluation is one model run in memory. SharesOfPoint rounds the shares, so
            // nearby points can give identical runs.
            return static_cast<double>(
                TargetOf(Evaluate("", SharesOfPoint(u, total_, request_.MinShare))));
        },
        std::vector<double>(dims, 0.0), std::vector<double>(dims, 1.0), start, request_.Job.Options,
        progress);
    std::vector<long double> equal;
    {
        std::vector<double> u;
        // This builds the even point. For three lines u = (1 - (2/3)^2, 1 - 1/2) = (5/9, 1/2),
        // which SharesOfPoint turns into b = 1/3 and then 1/2, a third of the free part each; with
        // total 90 and minShare 1 that gives 30, 30 and 30.
        for (std::size_t i = 0; i < dims; ++i)
            u.push_back(
                static_cast<double>(1 - std::pow(1 - 1.0L / static_cast<long double>(dims + 1 - i),
                                                 static_cast<long double>(dims - i))));
        equal = SharesOfPoint(u, total_, request_.MinShare);
    }
    // The order matters: WriteOutputs takes [0] as the base, [1] as equal and the last as the
    // optimum, and PlotPanels labels them by position.
    outcomes_ = {Evaluate("base", baseShares_), Evaluate("equal", equal),
                 Evaluate("optimum", SharesOfPoint(result_.Best, total_, request_.MinShare))};
}

std::vector<std::string> TMixtureSearch::WriteOutputs() {
    // The folder is created only now, after the search; the constructor checked that it was empty.
    const std::string folder = MakeFitOutFolder(request_.Job.OutFolder);
    const std::string target = MixtureTargetName(request_.Target);
    std::vector<std::string> written;
    const auto write = [&](const std::string& name, const std::vector<std::string>& lines) {
        WriteUtf8Lines(folder + name, lines);
        written.push_back(folder + name);
    };
    const auto sharesJson = [&](const std::vector<long double>& shares) {
        nlohmann::ordered_json s;
        const std::vector<std::string> texts = ShareTexts(shares);
        for (std::size_t i = 0; i < lineNames_.size(); ++i) s[lineNames_[i]] = texts[i];
        return s;
    };
    const TMixtureOutcome& optimum = outcomes_.back();
    nlohmann::ordered_json j;
    j["command"] = "optimize";
    j["exec"] = request_.ExecTitle;
    j["minimize"] = target;
    j["over"] = "area-ratio";
    j["lines"] = lineNames_;
    j["total_share"] = static_cast<double>(total_);
    j["min_share"] = static_cast<double>(request_.MinShare);
    AddSearchJson(j, request_.Job.Options, result_);
    j["value_start"] = result_.StartValue;
    j["value_optimum"] = result_.BestValue;
    j["optimum"] = sharesJson(optimum.Shares);
    j["base"] = sharesJson(outcomes_[0].Shares);
    j["equal"] = sharesJson(outcomes_[1].Shares);
    if (!request_.Job.SaveAs.empty()) j["saved_as"] = request_.Job.SaveAs;
    write("result.json", {j.dump(2)});

    std::string header = "mixture";
    for (const std::string& l : lineNames_) header += "," + CsvItem(l);
    header += ",final_5mm,audpc_5mm,peak_area_ratio," + target + "_vs_base";
    std::vector<std::string> table = {header};
    // The last column is each mixture's target divided by the base's, so a base of 200 and an
    // optimum of 150 give 0.75. A base value of 0 or below leaves the cell empty.
    const long double baseValue = TargetOf(outcomes_[0]);
    for (const TMixtureOutcome& o : outcomes_) {
        std::string line = o.Name;
        for (const std::string& t : ShareTexts(o.Shares)) line += "," + t;
        line += "," + CsvNumber(o.Final5mm) + "," + CsvNumber(o.Audpc5mm) + "," +
                CsvNumber(o.PeakAreaRatio) + "," +
                (baseValue > 0 ? CsvNumber(TargetOf(o) / baseValue) : std::string());
        table.push_back(line);
    }
    write("shares.csv", table);

    std::vector<std::vector<std::string>> texts;
    // Each evaluated point goes through SharesOfPoint again, so each row shows the rounded shares
    // that were actually run.
    for (const TFitEvaluation& e : result_.Evaluations)
        texts.push_back(ShareTexts(SharesOfPoint(e.X, total_, request_.MinShare)));
    write("evaluations.csv", EvaluationLines(result_, lineNames_, texts, target));
    return written;
}

std::vector<TFitPlotPanel> TMixtureSearch::PlotPanels() const {
    TFitPlotPanel panel;
    panel.Title = "病斑数5mm累計（圃場全体）";
    panel.ValueLabel = "5mm病斑数（累計）";
    // There are three labels, one per outcome, in Run's order: base, equal, optimum.
    const char* labels[] = {"元の割合", "等しい割合", "最適な割合"};
    for (std::size_t k = 0; k < outcomes_.size(); ++k) {
        const TMixtureOutcome& o = outcomes_[k];
        TFitPlotSeries s;
        std::string shares;
        // The shares are joined with colons, one per line, in lineNames_ order.
        for (const std::string& t : ShareTexts(o.Shares)) shares += (shares.empty() ? "" : ":") + t;
        s.Label = std::string(labels[k]) + " " + shares + " (" +
                  MixtureTargetName(request_.Target) + " " + GeneralTextByLibrary(TargetOf(o), 6) +
                  ")";
        s.Dates = o.Dates;
        s.Values = o.Curve;
        panel.Series.push_back(s);
    }
    return {panel};
}

std::string TMixtureSearch::SaveOptimum() {
    // Without --save-as, nothing is written and an empty title is returned.
    if (request_.Job.SaveAs.empty()) return {};
    std::vector<std::string> sets;
    // Settings and lineNames_ were built in the same order in the constructor, so setting names
    // and share texts pair by index.
    const std::vector<std::string> texts = ShareTexts(outcomes_.back().Shares);
    for (std::size_t i = 0; i < lineNames_.size(); ++i)
        sets.push_back(base_->Settings()[i].Name + "=" + texts[i]);
    WriteVariants(manage_,
                  PlanNamedVariant(manage_, request_.ExecTitle, sets, request_.Job.SaveAs));
    return request_.Job.SaveAs;
}
