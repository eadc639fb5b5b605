#pragma once
// Minimises a function of a few bounded parameters with NLopt's derivative-free
// algorithms: CRS2 and ISRES search the whole box, BOBYQA and Nelder-Mead refine from
// a start. The function is given; what it computes is not known here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class TFitAlgorithm { Bobyqa, NelderMead, Crs2, Isres };

// "bobyqa", "neldermead", "crs2", "isres"; nothing for another text.
std::optional<TFitAlgorithm> ParseFitAlgorithm(const std::string& name);
std::string FitAlgorithmName(TFitAlgorithm algorithm);

struct TFitOptions {
    TFitAlgorithm Algorithm = TFitAlgorithm::Bobyqa;
    // Evaluations of the function at most, the start included (at least 2).
    int MaxRuns = 200;
    // Seed of NLopt's random numbers (the global algorithms): the same seed, the same
    // evaluations.
    unsigned long Seed = 1;
    // Stops a local algorithm when a step changes every parameter by less than this
    // share of its range.
    double StepTolerance = 1e-4;
    // After a global search (CRS2, ISRES), which then spends four fifths of the runs,
    // BOBYQA refines its best with the rest.
    bool Refine = true;
};

struct TFitEvaluation {
    int Run = 0;  // from 1, in the order of evaluation
    std::vector<double> X;
    double Value = 0;
};

struct TFitResult {
    std::vector<double> Start;
    double StartValue = 0;
    std::vector<double> Best;
    double BestValue = 0;
    int Runs = 0;
    std::vector<TFitEvaluation> Evaluations;
    std::string Stop;  // why the search ended, in words
};

// The function: a value for the parameters (finite; raise to stop the search).
using TFitFunction = std::function<double(const std::vector<double>&)>;
// Told after every evaluation: the evaluation and the best value so far.
using TFitProgress = std::function<void(const TFitEvaluation&, double best)>;

// Minimises `objective` over the box [low, high] from `start` (in the box; evaluated
// first, so that the result can compare with it). The parameters are searched scaled
// to [0, 1], so that ranges of different size weigh alike. Raises EWynError for a box
// with low >= high, a start outside it, fewer than 2 runs; an exception of the
// objective stops the search and passes on.
TFitResult MinimizeInBox(const TFitFunction& objective, const std::vector<double>& low,
                         const std::vector<double>& high, const std::vector<double>& start,
                         const TFitOptions& options, const TFitProgress& progress = {});
