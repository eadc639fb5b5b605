/*
 * Computes Morris, Sobol and uncertainty statistics from the outputs of a study design, with one
 * output per design row. MorrisIndices and SobolIndices walk the outputs in fixed-size groups and
 * skip any group with a non-finite output. They collect per-input samples, compute point
 * estimates, and get percentile intervals from BootstrapInterval, which redraws group indices with
 * a Mersenne Twister seeded from the caller's seed plus an offset per input. UncertaintyOf keeps
 * the finite rows and uses Quantile, and Ranks with Pearson, for its Spearman correlations.
 */
#include "OrStudyIndices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>

namespace {

// An undefined statistic is returned as NaN, not as zero or an exception.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double Mean(const std::vector<double>& v) {
    if (v.empty()) return NaN;
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double SampleSd(const std::vector<double>& v) {
    // The n - 1 denominator needs at least two values.
    if (v.size() < 2) return NaN;
    const double m = Mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / static_cast<double>(v.size() - 1));
}

// The bootstrap interval of a statistic over `groups` groups: the statistic of the
// groups drawn with replacement, its percentiles.
std::pair<double, double> BootstrapInterval(
    std::size_t groups, const TBootstrap& b,
    const std::function<double(const std::vector<std::size_t>&)>& statistic) {
    // With fewer than two groups or resamples, both ends of the interval are NaN.
    if (groups < 2 || b.Resamples < 2) return {NaN, NaN};
    // A fixed seed makes the same inputs give the same interval on every run.
    boost::random::mt19937 gen(b.Seed);
    boost::random::uniform_int_distribution<std::size_t> pick(0, groups - 1);
    std::vector<double> estimates;
    std::vector<std::size_t> drawn(groups);
    for (int r = 0; r < b.Resamples; ++r) {
        for (std::size_t& g : drawn) g = pick(gen);
        const double e = statistic(drawn);
        // A draw whose statistic is not finite, such as one with zero variance, is dropped. If
        // every draw is dropped, Quantile returns NaN.
        if (std::isfinite(e)) estimates.push_back(e);
    }
    // For example, a confidence of 0.95 gives a tail of 0.025, so the interval runs from the 2.5th
    // to the 97.5th percentile.
    const double tail = (1 - b.Confidence) / 2;
    return {Quantile(estimates, tail), Quantile(estimates, 1 - tail)};
}

std::vector<double> Ranks(const std::vector<double>& v) {
    std::vector<std::size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices by value makes equal values adjacent, so each tie forms one run.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> ranks(v.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        // A tie run from sorted positions i to j shares the mean of the 1-based ranks i+1 to j+1.
        // For {3, 1, 3}, the order is 1, 0, 2, so both 3s get (1 + 2) / 2 + 1 = 2.5.
        const double rank = (static_cast<double>(i + j) / 2) + 1;
        for (std::size_t m = i; m <= j; ++m) ranks[order[m]] = rank;
        i = j + 1;
    }
    return ranks;
}

double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const double mx = Mean(x), my = Mean(y);
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // The negated tests return NaN for zero spread and also for NaN sums.
    if (!(sxx > 0) || !(syy > 0)) return NaN;
    return sxy / std::sqrt(sxx * syy);
}

}  // namespace

double Quantile(std::vector<double> values, double p) {
    if (values.empty()) return NaN;
    std::sort(values.begin(), values.end());
    // For n = 5 and p = 0.3, h = 1.2, so the result is values[1] + 0.2 * (values[2] - values[1]).
    const double h = (static_cast<double>(values.size()) - 1) * p;
    const std::size_t lo = static_cast<std::size_t>(std::floor(h));
    // Clamping hi keeps p = 1 from reading past the end.
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (h - static_cast<double>(lo)) * (values[hi] - values[lo]);
}

double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return NaN;
    return Pearson(Ranks(x), Ranks(y));
}

std::vector<TMorrisIndex> MorrisIndices(const TDesignMatrix& unit, const std::vector<double>& y,
                                        const TBootstrap& bootstrap) {
    if (unit.empty()) return {};
    const std::size_t k = unit[0].size();
    const std::size_t group = k + 1;
    // effects[i][t]: the effect of input i in trajectory t (complete trajectories only)
    std::vector<std::vector<double>> effects(k);
    // Trajectories are k + 1 rows long, and a trailing partial trajectory is ignored.
    for (std::size_t g = 0; g + group <= unit.size() && g + group <= y.size(); g += group) {
        bool complete = true;
        for (std::size_t r = g; r < g + group; ++r) complete = complete && std::isfinite(y[r]);
        if (!complete) continue;
        for (std::size_t r = g + 1; r < g + group; ++r)
            for (std::size_t i = 0; i < k; ++i) {
                const double dx = unit[r][i] - unit[r - 1][i];
                // An input whose unit coordinate did not change between consecutive rows gets no
                // effect there, which also avoids dividing by zero.
                if (dx != 0) effects[i].push_back((y[r] - y[r - 1]) / dx);
            }
    }
    std::vector<TMorrisIndex> indices(k);
    for (std::size_t i = 0; i < k; ++i) {
        const std::vector<double>& e = effects[i];
        TMorrisIndex& m = indices[i];
        m.Effects = static_cast<int>(e.size());
        std::vector<double> absolute;
        for (double v : e) absolute.push_back(std::fabs(v));
        m.Mu = Mean(e);
        m.MuStar = Mean(absolute);
        m.Sigma = SampleSd(e);
        TBootstrap b = bootstrap;
        // Adding i gives each input its own random stream while staying reproducible from the one
        // seed.
        b.Seed = bootstrap.Seed + static_cast<std::uint32_t>(i);
        std::tie(m.MuStarLow, m.MuStarHigh) =
            BootstrapInterval(absolute.size(), b, [&](const std::vector<std::size_t>& drawn) {
                double s = 0;
                for (std::size_t t : drawn) s += absolute[t];
                return s / static_cast<double>(drawn.size());
            });
    }
    return indices;
}

TSobolResult SobolIndices(int k, const std::vector<double>& y, const TBootstrap& bootstrap) {
    TSobolResult result;
    const std::size_t kk = static_cast<std::size_t>(std::max(k, 0));
    // Each group holds A, then AB^1..AB^k, then B, which makes k + 2 rows.
    const std::size_t group = kk + 2;
    // The complete groups: yA, yB and yAB[i] of each.
    std::vector<double> ya, yb;
    std::vector<std::vector<double>> yab(kk);
    for (std::size_t g = 0; g + group <= y.size(); g += group) {
        bool complete = true;
        for (std::size_t r = g; r < g + group; ++r) complete = complete && std::isfinite(y[r]);
        if (!complete) continue;
        ya.push_back(y[g]);
        yb.push_back(y[g + group - 1]);
        for (std::size_t i = 0; i < kk; ++i) yab[i].push_back(y[g + 1 + i]);
    }
    const std::size_t n = ya.size();
    result.Groups = static_cast<int>(n);
    result.Indices.resize(kk);
    // The variance pools the yA and yB values of the drawn groups and divides by 2m. S1 averages
    // yB(yAB_i - yA) and ST averages (yA - yAB_i)^2 / 2, each divided by that variance; a variance
    // that is not positive gives NaN.
    const auto estimate = [&](const std::vector<std::size_t>& drawn, std::size_t i, bool total) {
        double sum = 0, sumSq = 0, s = 0;
        for (std::size_t j : drawn) {
            sum += ya[j] + yb[j];
            sumSq += ya[j] * ya[j] + yb[j] * yb[j];
            s +=
                total ? (ya[j] - yab[i][j]) * (ya[j] - yab[i][j]) / 2 : yb[j] * (yab[i][j] - ya[j]);
        }
        const double m = static_cast<double>(drawn.size());
        const double variance = sumSq / (2 * m) - (sum / (2 * m)) * (sum / (2 * m));
        if (!(variance > 0)) return NaN;
        return s / m / variance;
    };
    std::vector<std::size_t> all(n);
    std::iota(all.begin(), all.end(), 0);
    if (n > 0) {
        std::vector<double> both = ya;
        both.insert(both.end(), yb.begin(), yb.end());
        const double m = Mean(both);
        double v = 0;
        for (double x : both) v += (x - m) * (x - m);
        // The variance uses the same population form (dividing by 2n) as the estimator.
        result.Variance = v / static_cast<double>(both.size());
    }
    for (std::size_t i = 0; i < kk; ++i) {
        TSobolIndex& s = result.Indices[i];
        s.S1 = n ? estimate(all, i, false) : NaN;
        s.ST = n ? estimate(all, i, true) : NaN;
        TBootstrap b = bootstrap;
        // Offsets 2i and 2i+1 keep the S1 and ST resampling streams apart.
        b.Seed = bootstrap.Seed + static_cast<std::uint32_t>(2 * i);
        std::tie(s.S1Low, s.S1High) = BootstrapInterval(
            n, b, [&](const std::vector<std::size_t>& d) { return estimate(d, i, false); });
        b.Seed = bootstrap.Seed + static_cast<std::uint32_t>(2 * i + 1);
        std::tie(s.STLow, s.STHigh) = BootstrapInterval(
            n, b, [&](const std::vector<std::size_t>& d) { return estimate(d, i, true); });
    }
    return result;
}

TUncertainty UncertaintyOf(const TDesignMatrix& design, const std::vector<double>& y) {
    TUncertainty u;
    std::vector<double> values;
    std::vector<std::size_t> rows;
    // Only rows present in both design and y are read. The rows list records which design rows
    // kept a finite output, so each input column stays aligned with its values.
    for (std::size_t r = 0; r < y.size() && r < design.size(); ++r)
        if (std::isfinite(y[r])) {
            values.push_back(y[r]);
            rows.push_back(r);
        }
    u.Runs = static_cast<int>(values.size());
    u.Mean = Mean(values);
    u.Sd = SampleSd(values);
    for (double p : QuantileLevels) u.Quantiles.push_back(Quantile(values, p));
    // The number of inputs is taken from the width of the first design row.
    const std::size_t k = design.empty() ? 0 : design[0].size();
    for (std::size_t i = 0; i < k; ++i) {
        std::vector<double> x;
        for (std::size_t r : rows) x.push_back(design[r][i]);
        u.RankCorrelations.push_back(RankCorrelation(x, values));
    }
    return u;
}
