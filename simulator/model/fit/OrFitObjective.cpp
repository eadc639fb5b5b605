/*
 * Wraps a model and observations as a function of parameters: each call runs the model, checks its
 * count, scores it with FitMetricValue and stores the values under the exact parameter vector for
 * SimulatedAt.
 */
#include "OrFitObjective.h"

#include "WynError.h"

#include <utility>

TObservedFit::TObservedFit(std::vector<long double> observed, TFitModel model, TFitMetric metric)
    : observed_(std::move(observed)), model_(std::move(model)), metric_(metric) {}

double TObservedFit::operator()(const std::vector<double>& x) {
    std::vector<long double> values = model_(x);
    if (values.size() != observed_.size()) throw EWynError("計算値の数が観測値の数と合いません");
    const double metric = FitMetricValue(metric_, observed_, values);
    // Stored only once the metric succeeded; the same x again replaces the values. Lookup needs
    // bit-identical vectors, such as those in a TFitResult.
    simulated_[x] = std::move(values);
    return metric;
}

const std::vector<long double>* TObservedFit::SimulatedAt(const std::vector<double>& x) const {
    const auto it = simulated_.find(x);
    return it == simulated_.end() ? nullptr : &it->second;
}
