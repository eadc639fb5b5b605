#pragma once
// The distance of a model from observations as a function of its parameters: the
// model is a function that gives, for a parameter vector, its values at the observed
// points (in the order of the observations); the distance is a metric of the pairs.
// Every evaluation's simulated values are kept, so that the start and the best can be
// shown beside the observations without running the model again.
#include <functional>
#include <map>
#include <vector>

#include "OrFitMetric.h"

using TFitModel = std::function<std::vector<long double>(const std::vector<double>&)>;

class TObservedFit {
public:
    TObservedFit(std::vector<long double> observed, TFitModel model, TFitMetric metric);

    // The metric of the model's values for x against the observations. Raises EWynError
    // when the model gives another number of values.
    double operator()(const std::vector<double>& x);

    // The model's values of an evaluated x; nullptr for an x not evaluated.
    const std::vector<long double>* SimulatedAt(const std::vector<double>& x) const;

    const std::vector<long double>& Observed() const { return observed_; }
    TFitMetric Metric() const { return metric_; }

private:
    std::vector<long double> observed_;
    TFitModel model_;
    TFitMetric metric_;
    std::map<std::vector<double>, std::vector<long double>> simulated_;
};
