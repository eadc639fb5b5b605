#pragma once
// The mixture that keeps the epidemic lowest: the leaf-area ratios of chosen lines of an
// execution data set, which share what the base set gives them together (100 when all
// lines are chosen), each at least a minimum share, searched so that an output of the
// whole field (final 5 mm count, its AUDPC or the peak lesion-area ratio) is smallest.
// The runs are made in memory; the result is compared with the base set and with equal
// shares.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrFitDriver.h"
#include "OrFitOutput.h"

class TDMOrManage;
class TMemoryRunBase;
class TMemoryRun;

enum class TMixtureTarget { Final5mm, Audpc5mm, PeakAreaRatio };
// "final_5mm", "audpc_5mm", "peak_area_ratio"; nothing for another text.
std::optional<TMixtureTarget> ParseMixtureTarget(const std::string& name);
std::string MixtureTargetName(TMixtureTarget target);

// The shares of n lines (n = u.size() + 1) from a point of the unit box: each at least
// `minShare`, together exactly `total`, rounded to hundredths (the rounding is made on
// the running sums, so that the shares keep both). The map covers every such mixture;
// it is even where u is (1 - (1 - 1/n)^(n-1), ...), for two lines u = share of the first.
std::vector<long double> SharesOfPoint(const std::vector<double>& u, long double total,
                                       long double minShare);
// The point whose shares come nearest the ones given (shares below the minimum count as
// the minimum).
std::vector<double> PointOfShares(const std::vector<long double>& shares, long double total,
                                  long double minShare);

struct TMixtureRequest {
    std::string ExecTitle;
    TMixtureTarget Target = TMixtureTarget::Audpc5mm;
    std::vector<std::string> Lines;  // names or numbers from 1; empty: every line
    long double MinShare = 1;
    TFitJob Job;
};

// One mixture with its field outputs.
struct TMixtureOutcome {
    std::string Name;  // "base", "equal", "optimum"
    std::vector<long double> Shares;
    long double Final5mm = 0, Audpc5mm = 0, PeakAreaRatio = 0;
    std::vector<double> Dates;
    std::vector<double> Curve;  // the field's 5 mm cumulative count per day
};

class TMixtureSearch {
public:
    // Resolves the lines (at least two, none twice), their total and the minimum share
    // (above 0, at most two decimals, the lines' total holding every line's minimum),
    // checks the output folder and the title of --save-as. Raises EWynError; writes
    // nothing.
    TMixtureSearch(const TDMOrManage& manage, const TMixtureRequest& request);
    ~TMixtureSearch();

    // The search, then the runs of the base set and of equal shares for the comparison.
    void Run(const TFitProgress& progress = {});

    const std::vector<std::string>& LineNames() const { return lineNames_; }
    long double Total() const { return total_; }
    const TFitResult& Result() const { return result_; }
    const std::vector<TMixtureOutcome>& Outcomes() const { return outcomes_; }

    // result.json, shares.csv (the comparison), evaluations.csv; the files written.
    std::vector<std::string> WriteOutputs();
    // The field's 5 mm cumulative curve of the base, equal shares and the optimum.
    std::vector<TFitPlotPanel> PlotPanels() const;
    // Saves the optimum as a new execution data set (--save-as); its title or empty.
    std::string SaveOptimum();

private:
    std::vector<std::string> ShareTexts(const std::vector<long double>& shares) const;
    TMixtureOutcome Evaluate(const std::string& name, const std::vector<long double>& shares);
    long double TargetOf(const TMixtureOutcome& o) const;

    const TDMOrManage& manage_;
    TMixtureRequest request_;
    std::unique_ptr<TMemoryRunBase> base_;
    std::unique_ptr<TMemoryRun> run_;
    std::vector<std::string> lineNames_;
    std::vector<long double> baseShares_;
    long double total_ = 0;
    TFitResult result_;
    std::vector<TMixtureOutcome> outcomes_;
};
