/*
 * Builds the input designs of sensitivity and uncertainty studies and moves them between the unit
 * cube, the inputs' bounds and comma text. The Morris and Latin hypercube generators draw from a
 * Boost mt19937 seeded by the caller; the Saltelli generator reads a Boost Sobol sequence,
 * optionally skipped ahead. ScaleDesign and UnitDesign map columns between the unit cube and the
 * bounds in either direction. DesignStructureProblem uses StudyGroupSize to cut a design into
 * groups and checks each group against its method's layout. ParseDesignCsv keeps each item both as
 * read and as a number, and DesignCsvText writes the items as read.
 */
#include "OrStudyDesign.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/sobol.hpp>
#include <boost/random/uniform_01.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

namespace {

// The message is built by the caller before the test, so any Format call runs even when the check
// passes.
void Require(bool ok, const std::string& message) {
    if (!ok) throw EWynError(message);
}

// A random permutation of 0..n-1 (Fisher-Yates on Boost's generator, which gives the
// same sequence everywhere, unlike std::shuffle).
std::vector<int> Permutation(int n, boost::random::mt19937& gen) {
    // For n of 0 or 1 the loop draws nothing and the identity permutation is returned.
    std::vector<int> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) p[static_cast<std::size_t>(i)] = i;
    for (int i = n - 1; i > 0; --i) {
        // The pick range 0..i includes i itself, so an element may stay where it is; this keeps
        // each permutation equally likely.
        boost::random::uniform_int_distribution<int> pick(0, i);
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(pick(gen))]);
    }
    return p;
}

// Exact comparison of every column but `except`; the length of `a` sets how many columns are
// compared.
bool SameRow(const std::vector<double>& a, const std::vector<double>& b, int except) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (static_cast<int>(i) != except && a[i] != b[i]) return false;
    return true;
}

}  // namespace

std::string StudyMethodName(TStudyMethod method) {
    switch (method) {
        case TStudyMethod::Morris:
            return "morris";
        case TStudyMethod::Sobol:
            return "sobol";
        case TStudyMethod::Lhs:
            return "lhs";
    }
    // Only reached for a value outside the three enumerators.
    return "";
}

TStudyMethod ParseStudyMethod(const std::string& name) {
    for (TStudyMethod m : {TStudyMethod::Morris, TStudyMethod::Sobol, TStudyMethod::Lhs})
        if (StudyMethodName(m) == name) return m;
    throw EWynError("方法は morris, sobol, lhs のどれかです: " + name);
}

TDesignMatrix MorrisUnitDesign(int k, int trajectories, int levels, std::uint32_t seed) {
    Require(k >= 1, "項目が一つもありません");
    Require(trajectories >= 2,
            Format("Morris 法の軌跡の数 %d は 2 以上にしてください", {trajectories}));
    Require(levels >= 2 && levels % 2 == 0,
            Format("Morris 法の水準の数 %d は 2 以上の偶数にしてください", {levels}));
    // Example with levels 4: step 1/3, delta 2/3, starts 2, so a base is 0 or 1/3. A rising input
    // goes from its base to base + 2/3, ending at 2/3 or 1; a falling one starts at base + 2/3 and
    // ends at its base. Every point therefore stays on the grid within [0, 1].
    const double step = 1.0 / (levels - 1);
    const double delta = levels / (2.0 * (levels - 1));
    // The grid points from which a step of delta stays on the grid.
    const int starts = levels / 2;
    boost::random::mt19937 gen(seed);
    boost::random::uniform_int_distribution<int> start(0, starts - 1);
    boost::random::uniform_int_distribution<int> sign(0, 1);
    TDesignMatrix rows;
    // Per trajectory the draws come in a fixed order: a start and a sign for each input, then the
    // permutation. Reordering them changes the design a seed gives.
    for (int t = 0; t < trajectories; ++t) {
        std::vector<double> x(static_cast<std::size_t>(k));
        std::vector<int> direction(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) {
            const double base = start(gen) * step;
            direction[static_cast<std::size_t>(i)] = sign(gen) ? 1 : -1;
            x[static_cast<std::size_t>(i)] =
                direction[static_cast<std::size_t>(i)] > 0 ? base : base + delta;
        }
        const std::vector<int> order = Permutation(k, gen);
        // The starting point is stored before any move, and each of the k moves stores one more
        // row, giving k + 1 rows per trajectory.
        rows.push_back(x);
        for (int m = 0; m < k; ++m) {
            const std::size_t i = static_cast<std::size_t>(order[static_cast<std::size_t>(m)]);
            x[i] += direction[i] * delta;
            // back onto the grid exactly (the sums of steps are not exact in binary)
            x[i] = std::round(x[i] / step) * step;
            rows.push_back(x);
        }
    }
    return rows;
}

TDesignMatrix SaltelliUnitDesign(int k, int n, std::uint32_t skip) {
    Require(k >= 1, "項目が一つもありません");
    Require(n >= 2, Format("Sobol 法の基本標本数 %d は 2 以上にしてください", {n}));
    const unsigned dimension = static_cast<unsigned>(2 * k);
    // Each point has 2k coordinates: the first k form row A_j and the last k form row B_j.
    boost::random::sobol sequence(dimension);
    // Skipping `skip` points means discarding `skip` whole points, each of `dimension`
    // coordinates.
    sequence.discard(static_cast<std::uintmax_t>(dimension) * skip);
    boost::random::uniform_01<double> unit;
    TDesignMatrix rows;
    rows.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(k + 2));
    for (int j = 0; j < n; ++j) {
        std::vector<double> point(dimension);
        // uniform_01 turns each integer of the sequence into a value in [0, 1).
        for (double& v : point) v = unit(sequence);
        const std::vector<double> a(point.begin(), point.begin() + k);
        const std::vector<double> b(point.begin() + k, point.end());
        rows.push_back(a);
        for (int i = 0; i < k; ++i) {
            std::vector<double> ab = a;
            ab[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)];
            rows.push_back(std::move(ab));
        }
        rows.push_back(b);
    }
    return rows;
}

TDesignMatrix LatinHypercubeUnitDesign(int k, int n, std::uint32_t seed) {
    Require(k >= 1, "項目が一つもありません");
    Require(n >= 2, Format("ラテン超方格の標本数 %d は 2 以上にしてください", {n}));
    boost::random::mt19937 gen(seed);
    boost::random::uniform_01<double> unit;
    TDesignMatrix rows(static_cast<std::size_t>(n),
                       std::vector<double>(static_cast<std::size_t>(k)));
    // Each column gets its own permutation, so the columns' strata are paired at random. Example
    // with n 4: stratum 2 and an offset of 0.3 give (2 + 0.3) / 4 = 0.575.
    for (int i = 0; i < k; ++i) {
        const std::vector<int> strata = Permutation(n, gen);
        for (int r = 0; r < n; ++r)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)] =
                (strata[static_cast<std::size_t>(r)] + unit(gen)) / n;
    }
    return rows;
}

int StudyGroupSize(TStudyMethod method, int k) {
    switch (method) {
        case TStudyMethod::Morris:
            // These counts match the rows per trajectory or point that the generators above
            // produce.
            return k + 1;
        case TStudyMethod::Sobol:
            return k + 2;
        case TStudyMethod::Lhs:
            return 1;
    }
    return 1;
}

TDesignMatrix ScaleDesign(const TDesignMatrix& unit, const std::vector<double>& low,
                          const std::vector<double>& high) {
    TDesignMatrix rows = unit;
    // Only the columns that have a lower bound are mapped; any further column is left as it is.
    for (auto& row : rows)
        for (std::size_t i = 0; i < row.size() && i < low.size(); ++i)
            row[i] = low[i] + row[i] * (high[i] - low[i]);
    return rows;
}

TDesignMatrix UnitDesign(const TDesignMatrix& design, const std::vector<double>& low,
                         const std::vector<double>& high) {
    TDesignMatrix rows = design;
    for (auto& row : rows)
        for (std::size_t i = 0; i < row.size() && i < low.size(); ++i)
            row[i] = high[i] > low[i] ? (row[i] - low[i]) / (high[i] - low[i]) : 0;
    return rows;
}

std::string DesignStructureProblem(TStudyMethod method, const TDesignMatrix& design) {
    // This check applies to every method, LHS included; k is taken from the first row.
    if (design.empty()) return "計画に行がありません";
    const int k = static_cast<int>(design[0].size());
    const std::size_t group = static_cast<std::size_t>(StudyGroupSize(method, k));
    if (method == TStudyMethod::Lhs) return "";
    const std::string name = method == TStudyMethod::Morris ? "Morris 法" : "Sobol 法";
    // The message gives group - k, which is 1 for Morris and 2 for Sobol.
    if (design.size() % group != 0)
        return Format("%sの計画の行数 %d は %d (項目の数 + %d) の倍数ではありません",
                      {name, static_cast<int>(design.size()), static_cast<int>(group),
                       static_cast<int>(group) - k});
    for (std::size_t g = 0; g < design.size(); g += group) {
        if (method == TStudyMethod::Morris) {
            std::set<int> changed;
            // Each row is compared only with the row before it in its own group, never with the
            // last row of the previous group. A set of changed columns rejects a column that
            // changes twice.
            for (std::size_t r = g + 1; r < g + group; ++r) {
                int column = -1, count = 0;
                for (int i = 0; i < k; ++i)
                    if (design[r][static_cast<std::size_t>(i)] !=
                        design[r - 1][static_cast<std::size_t>(i)]) {
                        column = i;
                        ++count;
                    }
                if (count != 1 || !changed.insert(column).second)
                    return Format(
                        "%d 行目: Morris 法の軌跡では一つ前の行と一つの項目だけが異なり、"
                        "軌跡の中で各項目は一度だけ変わります",
                        {static_cast<int>(r + 1)});
            }
        } else {
            const std::vector<double>& a = design[g];
            const std::vector<double>& b = design[g + group - 1];
            // Row AB^i must equal A in every other column and must take column i from B. All of
            // these comparisons are exact, so values read from text must match to the last bit.
            for (int i = 0; i < k; ++i) {
                const std::vector<double>& ab = design[g + 1 + static_cast<std::size_t>(i)];
                if (!SameRow(ab, a, i) ||
                    ab[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)])
                    return Format(
                        "%d 行目: Sobol 法の計画では各組が A, AB1..ABk, B の行からなり、"
                        "ABi は A の i 番目の項目を B のものにした行です",
                        {static_cast<int>(g + 2 + static_cast<std::size_t>(i))});
            }
        }
    }
    return "";
}

TDesignTable ParseDesignCsv(const std::string& text, const std::string& path) {
    std::vector<std::string> lines;
    // A leading UTF-8 byte order mark is skipped, so it never reaches the first column name.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // A final line end leaves start at the text's size, so it adds no empty last line.
        start = end + 1;
    }
    const auto fail = [&](std::size_t n, const std::string& what) {
        return EWynError(Format("%s (%d 行目): %s", {path, static_cast<int>(n + 1), what}));
    };
    TDesignTable table;
    std::size_t n = 0;
    while (n < lines.size() && lines[n].find_first_not_of(" \t") == std::string::npos) ++n;
    if (n == lines.size()) throw EWynError(Format("%s: 見出しの行がありません", {path}));
    table.Names = SplitCommaText(lines[n]);
    if (table.Names.empty()) throw fail(n, "見出しに列がありません");
    std::set<std::string> seen;
    for (const std::string& name : table.Names) {
        if (name.empty()) throw fail(n, "見出しに空の列名があります");
        if (!seen.insert(name).second) throw fail(n, "列名 " + name + " が二度あります");
    }
    for (++n; n < lines.size(); ++n) {
        // Blank lines among the data are skipped, but the line numbers in the messages still count
        // them.
        if (lines[n].find_first_not_of(" \t") == std::string::npos) continue;
        const std::vector<std::string> items = SplitCommaText(lines[n]);
        if (items.size() != table.Names.size())
            throw fail(
                n, Format("項目の数 %d が見出しの列の数 %d と違います",
                          {static_cast<int>(items.size()), static_cast<int>(table.Names.size())}));
        std::vector<double> values;
        for (std::size_t i = 0; i < items.size(); ++i) {
            long double v = 0;
            // The item is read as a long double, and the finiteness test runs on its double value.
            if (!TryStrToFloat(items[i], v) || !std::isfinite(static_cast<double>(v)))
                throw fail(n,
                           Format("%s の値 %s は数値ではありません", {table.Names[i], items[i]}));
            values.push_back(static_cast<double>(v));
        }
        // Texts keep the items exactly as written, so DesignCsvText reproduces them without
        // reformatting the numbers.
        table.Texts.push_back(items);
        table.Values.push_back(std::move(values));
    }
    if (table.Values.empty()) throw EWynError(Format("%s: 計画に行がありません", {path}));
    return table;
}

std::string DesignCsvText(const TDesignTable& table) {
    std::string text;
    for (std::size_t i = 0; i < table.Names.size(); ++i)
        text += (i ? "," : "") + CommaItem(table.Names[i]);
    text += '\n';
    for (const auto& row : table.Texts) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + row[i];
        text += '\n';
    }
    return text;
}
