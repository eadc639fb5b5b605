#pragma once
// How far simulated values lie from observed ones: root mean square error, root mean
// square error of log(1 + value) (counts that span orders of magnitude weigh alike) and
// mean absolute error.
#include <optional>
#include <string>
#include <vector>

enum class TFitMetric { Rmse, Rmsle, Mae };

// "rmse", "rmsle", "mae"; nothing for another text.
std::optional<TFitMetric> ParseFitMetric(const std::string& name);
std::string FitMetricName(TFitMetric metric);

// The metric over pairs of observed and simulated values (the same number of each, at
// least one). rmsle needs values above -1. Raises EWynError when the sizes differ or
// are 0.
double FitMetricValue(TFitMetric metric, const std::vector<long double>& observed,
                      const std::vector<long double>& simulated);
