#pragma once
// Sampled designs of sensitivity and uncertainty studies, on the unit hypercube (one
// column per input, values 0 to 1) and scaled to the inputs' bounds: Morris
// trajectories on a grid of levels, Saltelli's scheme on a Sobol low-discrepancy
// sequence, Latin hypercubes. Knows nothing of what the inputs mean: a study maps the
// rows of a design to outputs through whatever function it is given. The random
// numbers come from Boost.Random, so a seed gives the same design on every platform.
#include <cstdint>
#include <string>
#include <vector>

// One row per run, one column per input.
using TDesignMatrix = std::vector<std::vector<double>>;

enum class TStudyMethod { Morris, Sobol, Lhs };

// "morris", "sobol", "lhs"; ParseStudyMethod raises EWynError for another name.
std::string StudyMethodName(TStudyMethod method);
TStudyMethod ParseStudyMethod(const std::string& name);

// Morris (1991) with the random orientation of Campolongo et al. (2007): `trajectories`
// trajectories of k + 1 points on the grid of `levels` levels 0, 1/(levels-1), ..., 1;
// from one point to the next one input changes by +/- levels / (2 (levels - 1)), every
// input once per trajectory, in a random order. Rows: trajectory after trajectory.
// Needs k >= 1, trajectories >= 2, levels >= 2 and even (EWynError otherwise).
TDesignMatrix MorrisUnitDesign(int k, int trajectories, int levels, std::uint32_t seed);

// Saltelli et al. (2010): matrices A and B of n points each from one Sobol sequence of
// dimension 2k (Boost's, which starts after the origin; `skip` points skipped); per
// point j the rows A_j, AB_j^1 .. AB_j^k (A_j with column i from B_j), B_j:
// n (k + 2) rows. Needs k >= 1 and n >= 2.
TDesignMatrix SaltelliUnitDesign(int k, int n, std::uint32_t skip = 0);

// A Latin hypercube of n rows: every column takes one value in each of the n strata
// [i/n, (i+1)/n), uniformly within the stratum, the strata of the columns paired at
// random. Needs k >= 1 and n >= 2.
TDesignMatrix LatinHypercubeUnitDesign(int k, int n, std::uint32_t seed);

// Rows per design group: k + 1 for Morris (a trajectory), k + 2 for Sobol, 1 for LHS.
int StudyGroupSize(TStudyMethod method, int k);

// The unit design scaled to [low[i], high[i]] per column.
TDesignMatrix ScaleDesign(const TDesignMatrix& unit, const std::vector<double>& low,
                          const std::vector<double>& high);
// The design put back onto the unit cube of the bounds.
TDesignMatrix UnitDesign(const TDesignMatrix& design, const std::vector<double>& low,
                         const std::vector<double>& high);

// Checks that a design has the structure of the method (for designs made elsewhere):
// Morris: groups of k + 1 rows whose consecutive rows differ in one column each, every
// column once; Sobol: groups of k + 2 rows A, AB^1..AB^k, B. The message names the
// first row (from 1) that does not fit; empty when the design fits. LHS takes any
// design.
std::string DesignStructureProblem(TStudyMethod method, const TDesignMatrix& design);

// A design as comma text (UTF-8): a header of the column names, then one line per row.
struct TDesignTable {
    std::vector<std::string> Names;
    std::vector<std::vector<std::string>> Texts;  // the values as written
    TDesignMatrix Values;                         // the same as numbers
};

// Reads the text of a design file: the header names the columns, every further line
// that is not empty holds one number per column ("." as decimal point; a UTF-8 byte
// order mark and CR LF are taken). No column, a name given twice or empty, a line with
// another number of items, an item that is no finite number raise EWynError naming
// `path`, the line and the item.
TDesignTable ParseDesignCsv(const std::string& text, const std::string& path);
// The text of the table (LF line ends).
std::string DesignCsvText(const TDesignTable& table);
