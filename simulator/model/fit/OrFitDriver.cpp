/*
 * Minimises a caller's function over a box by driving NLopt in coordinates scaled to [0, 1].
 * MinimizeInBox checks its input, evaluates the start itself, then runs one or two phases that
 * share one TSearch, whose static Call is NLopt's objective. TSearch numbers the evaluations,
 * keeps the best point and the history, and turns the run limit or an exception of the function
 * into a forced stop. After a global algorithm with Refine set, a BOBYQA phase goes on from the
 * best point with the runs left. Each phase's reason for stopping is put into words.
 */
#include "OrFitDriver.h"

#include "WynError.h"
#include "WynFormat.h"

#include <nlopt.hpp>

#include <cmath>
#include <exception>

// Names match exactly and are case-sensitive: "Bobyqa" gives nothing.
std::optional<TFitAlgorithm> ParseFitAlgorithm(const std::string& name) {
    if (name == "bobyqa") return TFitAlgorithm::Bobyqa;
    if (name == "neldermead") return TFitAlgorithm::NelderMead;
    if (name == "crs2") return TFitAlgorithm::Crs2;
    if (name == "isres") return TFitAlgorithm::Isres;
    return std::nullopt;
}

// Gives the names ParseFitAlgorithm accepts, so a name read back yields the same algorithm; the
// last return covers a value outside the enum.
std::string FitAlgorithmName(TFitAlgorithm algorithm) {
    switch (algorithm) {
        case TFitAlgorithm::Bobyqa:
            return "bobyqa";
        case TFitAlgorithm::NelderMead:
            return "neldermead";
        case TFitAlgorithm::Crs2:
            return "crs2";
        case TFitAlgorithm::Isres:
            return "isres";
    }
    return "bobyqa";
}

namespace {

// LN_ algorithms search locally from the start, GN_ ones search the whole box.
nlopt::algorithm NloptAlgorithm(TFitAlgorithm a) {
    switch (a) {
        case TFitAlgorithm::Bobyqa:
            return nlopt::LN_BOBYQA;
        case TFitAlgorithm::NelderMead:
            return nlopt::LN_NELDERMEAD;
        case TFitAlgorithm::Crs2:
            return nlopt::GN_CRS2_LM;
        case TFitAlgorithm::Isres:
            return nlopt::GN_ISRES;
    }
    return nlopt::LN_BOBYQA;
}

// Decides both whether StepTolerance applies and whether a refining phase may follow.
bool IsGlobal(TFitAlgorithm a) { return a == TFitAlgorithm::Crs2 || a == TFitAlgorithm::Isres; }

std::string StopText(nlopt::result r) {
    switch (r) {
        case nlopt::MAXEVAL_REACHED:
            return "計算回数の上限に達しました";
        case nlopt::XTOL_REACHED:
            return "値の変化が許容幅より小さくなりました";
        case nlopt::FTOL_REACHED:
            return "評価値の変化が許容幅より小さくなりました";
        case nlopt::STOPVAL_REACHED:
            return "評価値が目標に達しました";
        case nlopt::SUCCESS:
            return "探索が収束しました";
        default:
            return "探索が終わりました";
    }
}

// State shared by MinimizeInBox's phases and the NLopt callback. The pointers borrow
// MinimizeInBox's arguments and are used only during that call; Opt is set only while a phase's
// optimize runs.
struct TSearch {
    const TFitFunction* Objective;
    const std::vector<double>* Low;
    const std::vector<double>* High;
    const TFitProgress* Progress;
    int MaxRuns = 0;
    // A point evaluated already (the start of a phase) and its value.
    std::vector<double> Known;
    double KnownValue = 0;
    TFitResult Result;
    std::exception_ptr Failure;
    bool LimitReached = false;
    nlopt::opt* Opt = nullptr;

    // Maps a scaled point back: low + u * (high - low). With low 2, high 6 and u 0.25 the
    // parameter is 3.
    std::vector<double> Unscale(const std::vector<double>& u) const {
        std::vector<double> x(u.size());
        for (std::size_t i = 0; i < u.size(); ++i) {
            const double v = (*Low)[i] + u[i] * ((*High)[i] - (*Low)[i]);
            // The clamp keeps rounding from putting a parameter just outside its range.
            x[i] = std::min((*High)[i], std::max((*Low)[i], v));
        }
        return x;
    }

    // Result.Runs counts every evaluation across phases, the start included. The first run always
    // sets the best, since BestValue starts at 0; later ones replace it only when strictly lower,
    // so a tie keeps the earlier point.
    double Evaluate(const std::vector<double>& x) {
        const double value = (*Objective)(x);
        // Raised inside Call, this is caught there and ends the search like any other exception of
        // the function.
        if (!std::isfinite(value)) throw EWynError("評価値が有限の数になりませんでした");
        TFitEvaluation e;
        e.Run = ++Result.Runs;
        e.X = x;
        e.Value = value;
        if (e.Run == 1 || value < Result.BestValue) {
            Result.BestValue = value;
            Result.Best = x;
        }
        Result.Evaluations.push_back(e);
        if (*Progress) (*Progress)(e, Result.BestValue);
        return value;
    }

    // The gradient argument is never filled; every algorithm used here is derivative-free.
    static double Call(const std::vector<double>& u, std::vector<double>&, void* data) {
        auto& s = *static_cast<TSearch*>(data);
        // The start of the phase has been evaluated already.
        if (u == s.Known) return s.KnownValue;
        // Past the limit no evaluation is made: NLopt is stopped and given the best value so far.
        // LimitReached is set only when no exception is pending, so the stop text can tell the two
        // apart.
        if (s.Failure || s.Result.Runs >= s.MaxRuns) {
            s.LimitReached = !s.Failure;
            s.Opt->force_stop();
            return s.Result.BestValue;
        }
        try {
            return s.Evaluate(s.Unscale(u));
        } catch (...) {
            s.Failure = std::current_exception();
            s.Opt->force_stop();
            return s.Result.BestValue;
        }
    }
};

}  // namespace

TFitResult MinimizeInBox(const TFitFunction& objective, const std::vector<double>& low,
                         const std::vector<double>& high, const std::vector<double>& start,
                         const TFitOptions& options, const TFitProgress& progress) {
    const std::size_t n = low.size();
    // An empty parameter list is refused as well.
    if (n == 0 || high.size() != n || start.size() != n)
        throw EWynError("探索する値と範囲の数が合いません");
    for (std::size_t i = 0; i < n; ++i) {
        // Written as a negation so that NaN bounds fail too.
        if (!(std::isfinite(low[i]) && std::isfinite(high[i]) && low[i] < high[i]))
            throw EWynError(Format("範囲 %s～%s は下限が上限より小さくありません",
                                   {FloatToStr(low[i]), FloatToStr(high[i])}));
        if (!(start[i] >= low[i] && start[i] <= high[i]))
            throw EWynError(
                Format("開始値 %s が範囲 %s～%s の外です",
                       {FloatToStr(start[i]), FloatToStr(low[i]), FloatToStr(high[i])}));
    }
    // The start takes one run, so fewer than 2 leaves none for the search.
    if (options.MaxRuns < 2) throw EWynError("計算回数の上限は 2 以上です");

    TSearch s;
    s.Objective = &objective;
    s.Low = &low;
    s.High = &high;
    s.Progress = &progress;
    s.Result.Start = start;
    // The start is run 1 and becomes the first best, so every phase starts from a point already
    // evaluated.
    s.Result.StartValue = s.Evaluate(start);
    // The inverse of Unscale; points here are in the box, so no clamp is needed.
    const auto scaled = [&](const std::vector<double>& x) {
        std::vector<double> u;
        for (std::size_t i = 0; i < n; ++i) u.push_back((x[i] - low[i]) / (high[i] - low[i]));
        return u;
    };

    // A global search spends most of the runs, then a local one refines its best.
    const bool global = IsGlobal(options.Algorithm);
    // MaxRuns limits the running total, start included. With CRS2, Refine and 200 runs the global
    // phase stops at 160 and BOBYQA may add up to 40; with 2 runs, 2 * 4 / 5 is 1 and max raises
    // it to 2.
    const int globalRuns =
        global && options.Refine ? std::max(2, options.MaxRuns * 4 / 5) : options.MaxRuns;
    std::string stop;
    // Each phase starts from the current best, scaled, and passes its known value so that NLopt's
    // first call costs no run.
    const auto phase = [&](nlopt::algorithm algorithm, int runs, bool local) {
        s.MaxRuns = runs;
        s.LimitReached = false;
        s.Known = scaled(s.Result.Best);
        s.KnownValue = s.Result.BestValue;
        // Seeding before each phase makes the random choices of the global algorithms repeat for
        // the same seed.
        nlopt::srand(options.Seed);
        nlopt::opt opt(algorithm, static_cast<unsigned>(n));
        s.Opt = &opt;
        opt.set_lower_bounds(std::vector<double>(n, 0.0));
        opt.set_upper_bounds(std::vector<double>(n, 1.0));
        opt.set_min_objective(&TSearch::Call, &s);
        // NLopt counts the known start again; the evaluations themselves are limited by Call.
        opt.set_maxeval(runs + 1);
        // Scaled coordinates make StepTolerance a share of each range; the global phase gets no
        // such stop.
        if (local) opt.set_xtol_abs(options.StepTolerance);
        std::vector<double> u = s.Known;
        double value = 0;
        nlopt::result r = nlopt::FAILURE;
        try {
            r = opt.optimize(u, value);
        } catch (const nlopt::forced_stop&) {
            r = nlopt::FORCED_STOP;
        } catch (const nlopt::roundoff_limited&) {
            r = nlopt::ROUNDOFF_LIMITED;
        } catch (const std::invalid_argument& e) {
            throw EWynError(std::string("NLopt が探索を始められません: ") + e.what());
        } catch (const std::runtime_error& e) {
            // When the function raised, its own exception is passed on instead of NLopt's.
            if (s.Failure) std::rethrow_exception(s.Failure);
            throw EWynError(std::string("NLopt の探索が失敗しました: ") + e.what());
        }
        // opt lives only in this lambda, so the pointer must not outlive it.
        s.Opt = nullptr;
        if (s.Failure) std::rethrow_exception(s.Failure);
        // Any ending at the run limit reads the same, whether NLopt counted it or Call forced the
        // stop.
        if (s.LimitReached || s.Result.Runs >= s.MaxRuns || r == nlopt::MAXEVAL_REACHED)
            stop = StopText(nlopt::MAXEVAL_REACHED);
        else if (r == nlopt::ROUNDOFF_LIMITED)
            stop = "丸め誤差のためこれ以上改善できません";
        else
            stop = StopText(r);
    };
    phase(NloptAlgorithm(options.Algorithm), globalRuns, !global);
    // Refines only if the global phase left runs, e.g. when it converged before its share was
    // spent.
    if (global && options.Refine && s.Result.Runs < options.MaxRuns) {
        const std::string globalStop = stop;
        phase(nlopt::LN_BOBYQA, options.MaxRuns, true);
        // The text names both phases' reasons, the global one first.
        stop = globalStop + "。続けて BOBYQA で絞り込み、" + stop;
    }
    s.Result.Stop = stop;
    return s.Result;
}
