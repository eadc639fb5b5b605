#pragma once
// Calibration of an execution data set against field observations: vary's keys are
// fitted within bounds so that the simulated values on the observed dates and places
// come closest to the counts by a metric. The runs are made in memory; nothing is
// written until the search has ended, and everything the user gave is checked before
// the first run.
#include <memory>
#include <string>
#include <vector>

#include "OrFitDriver.h"
#include "OrFitMetric.h"
#include "OrFitOutput.h"
#include "OrObserved.h"

class TDMOrManage;
class TMemoryRunBase;
class TMemoryRun;
class TObservedFit;

// One "--fit KEY=LOW:HIGH".
struct TFitBound {
    std::string Key;  // as given, before "="
    std::string LowText, HighText;
};
// Splits the text; raises EWynError when it is not of that form.
TFitBound ParseFitBound(const std::string& text);

struct TCalibrateRequest {
    std::string ExecTitle;
    std::string ObservedPath;
    std::vector<std::string> Fits;  // "KEY=LOW:HIGH"
    TFitMetric Metric = TFitMetric::Rmse;
    TFitJob Job;
};

// A fitted key: its setting, bounds, the value of the base set and the start.
struct TFitKey {
    std::string Name;  // canonical setting name, e.g. "lesions:R-A"
    double Low = 0, High = 0;
    long double Base = 0;
    double Start = 0;  // the base value, moved into the bounds
};

class TCalibration {
public:
    // Loads the data set, resolves and checks the keys and bounds (numbers of the key's
    // range, LOW below HIGH, no key twice), reads the observations, checks the output
    // folder and the title of --save-as. Raises EWynError; writes nothing.
    TCalibration(const TDMOrManage& manage, const TCalibrateRequest& request);
    ~TCalibration();

    // The search. Raises what a run raises.
    void Run(const TFitProgress& progress = {});

    const std::vector<TFitKey>& Keys() const { return keys_; }
    const std::vector<TObservation>& Observations() const { return observations_; }
    const TFitResult& Result() const { return result_; }
    // The value texts a parameter vector is run with (rounded as the files keep them).
    std::vector<std::string> ValueTexts(const std::vector<double>& x) const;
    // Simulated values at the observations for the start and for the best.
    const std::vector<long double>& StartValues() const;
    const std::vector<long double>& BestValues() const;

    // Writes the output folder: result.json, fitted.csv, evaluations.csv,
    // observed_vs_simulated.csv; gives the files written. The plot is drawn by the
    // caller from PlotPanels into the job's PlotPath().
    std::vector<std::string> WriteOutputs();
    // One chart per observed place and quantity: the observations, the curve at the
    // start and the curve after fitting.
    std::vector<TFitPlotPanel> PlotPanels();

    // Saves the fitted values as a new execution data set (--save-as), with its own
    // cultivation and rice-hill sets as "vary" writes them; gives its title, empty
    // without --save-as.
    std::string SaveFitted();

private:
    const TDMOrManage& manage_;
    TCalibrateRequest request_;
    std::unique_ptr<TMemoryRunBase> base_;
    std::unique_ptr<TMemoryRun> run_;
    std::unique_ptr<TObservedFit> fit_;
    std::vector<TFitKey> keys_;
    std::vector<TObservation> observations_;
    std::vector<std::string> lines_;
    TFitResult result_;
    std::string folder_;
};
