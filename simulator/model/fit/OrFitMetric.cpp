/*
 * Names the three distance metrics and computes them in one pass over the pairs: squared or
 * absolute differences are summed in long double, averaged, and for the root metrics the square
 * root is taken.
 */
#include "OrFitMetric.h"

#include "WynError.h"

#include <cmath>

std::optional<TFitMetric> ParseFitMetric(const std::string& name) {
    if (name == "rmse") return TFitMetric::Rmse;
    if (name == "rmsle") return TFitMetric::Rmsle;
    if (name == "mae") return TFitMetric::Mae;
    return std::nullopt;
}

// Gives the names ParseFitMetric accepts; the last return covers a value outside the enum.
std::string FitMetricName(TFitMetric metric) {
    switch (metric) {
        case TFitMetric::Rmse:
            return "rmse";
        case TFitMetric::Rmsle:
            return "rmsle";
        case TFitMetric::Mae:
            return "mae";
    }
    return "rmse";
}

double FitMetricValue(TFitMetric metric, const std::vector<long double>& observed,
                      const std::vector<long double>& simulated) {
    if (observed.empty() || observed.size() != simulated.size())
        throw EWynError("観測値と計算値の数が合いません");
    long double sum = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        long double d = simulated[i] - observed[i];
        // A zero observed value stays usable because log1p(0) is 0.
        if (metric == TFitMetric::Rmsle) d = std::log1p(simulated[i]) - std::log1p(observed[i]);
        sum += metric == TFitMetric::Mae ? std::fabs(d) : d * d;
    }
    const long double mean = sum / static_cast<long double>(observed.size());
    // Observed {1, 3} and simulated {2, 1} give differences 1 and -2: RMSE is sqrt(5 / 2) ≈ 1.58,
    // MAE is (1 + 2) / 2 = 1.5.
    return static_cast<double>(metric == TFitMetric::Mae ? mean : std::sqrt(mean));
}
