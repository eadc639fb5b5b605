// The designs' structure (Morris trajectories on the grid, Saltelli's groups, the
// strata of a Latin hypercube), their seeds, the check of designs made elsewhere and
// the reading of design files.
#include "OrStudyDesign.h"
#include "WynError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

// Each trajectory of k + 1 rows is checked separately: all values lie on the grid, and each step
// moves exactly one input.
TEST(StudyDesign, MorrisTrajectoriesStepOnTheGrid) {
    const int k = 5, r = 12, levels = 4;
    const TDesignMatrix d = MorrisUnitDesign(k, r, levels, 42);
    // With r = 12 trajectories and k = 5 inputs, that gives 12 * 6 = 72 rows.
    ASSERT_EQ(d.size(), static_cast<std::size_t>(r * (k + 1)));
    // The grid spacing is 1/3, so a step of 4/6 = 2/3 crosses two grid intervals, e.g. from 0 to
    // 2/3.
    const double delta = 4.0 / 6;
    for (std::size_t g = 0; g < d.size(); g += k + 1) {
        std::set<int> changed;
        for (std::size_t row = g; row < g + k + 1; ++row)
            for (double x : d[row]) {
                // on the grid 0, 1/3, 2/3, 1
                EXPECT_NEAR(x * 3, std::round(x * 3), 1e-12);
                EXPECT_GE(x, 0);
                EXPECT_LE(x, 1);
            }
        for (std::size_t row = g + 1; row < g + k + 1; ++row) {
            int moved = 0;
            for (int i = 0; i < k; ++i) {
                const double step =
                    d[row][static_cast<std::size_t>(i)] - d[row - 1][static_cast<std::size_t>(i)];
                // Inputs that did not move must compare exactly equal to the row above; any tiny
                // difference would count as a move.
                if (step == 0) continue;
                ++moved;
                EXPECT_NEAR(std::fabs(step), delta, 1e-12);
                changed.insert(i);
            }
            EXPECT_EQ(moved, 1);
        }
        // Each of the k inputs moves once per trajectory, so the set of moved indices holds all k.
        EXPECT_EQ(changed.size(), static_cast<std::size_t>(k));
    }
    EXPECT_EQ(DesignStructureProblem(TStudyMethod::Morris, d), "");
    // The same seed reproduces the design exactly, and a different seed changes it.
    EXPECT_EQ(MorrisUnitDesign(k, r, levels, 42), d);
    EXPECT_NE(MorrisUnitDesign(k, r, levels, 43), d);
}

TEST(StudyDesign, SaltelliGroupsFromOneSobolSequence) {
    const int k = 3, n = 64;
    const TDesignMatrix d = SaltelliUnitDesign(k, n);
    // Each group holds A at row g, AB^i at row g + i and B at row g + k + 1, so 64 groups of 5
    // rows give 320 rows.
    ASSERT_EQ(d.size(), static_cast<std::size_t>(n * (k + 2)));
    EXPECT_EQ(DesignStructureProblem(TStudyMethod::Sobol, d), "");
    // The first point after the origin of a Sobol sequence is 1/2 in every dimension,
    // the next ones fill the halves, quarters...: A's and B's columns spread evenly.
    for (double x : d[0]) EXPECT_DOUBLE_EQ(x, 0.5);
    for (std::size_t column = 0; column < 2 * k; ++column) {
        std::set<int> quarters;
        double sum = 0;
        for (std::size_t g = 0; g < d.size(); g += k + 2) {
            // Columns 0..k-1 come from A's row and columns k..2k-1 from B's row.
            const double x = column < k ? d[g][column] : d[g + k + 1][column - k];
            // Truncating x * 4 gives the quarter index 0..3, and all four quarters must appear.
            quarters.insert(static_cast<int>(x * 4));
            sum += x;
        }
        EXPECT_EQ(quarters.size(), 4u);
        EXPECT_NEAR(sum / n, 0.5, 1.0 / 64);
    }
    // Passing 5 as the third argument gives a different first row than the default call.
    EXPECT_NE(SaltelliUnitDesign(k, n, 5)[0], d[0]);
    TDesignMatrix broken = d;
    broken[7][1] += 0.01;  // group 2, AB^2 no longer A with B's second column
    // The row at index 7 is reported by its one-based number, 8.
    EXPECT_NE(DesignStructureProblem(TStudyMethod::Sobol, broken).find("8 行目"),
              std::string::npos);
}

TEST(StudyDesign, LatinHypercubeOneValuePerStratum) {
    const TDesignMatrix d = LatinHypercubeUnitDesign(3, 50, 9);
    ASSERT_EQ(d.size(), 50u);
    for (int i = 0; i < 3; ++i) {
        std::set<int> strata;
        for (const auto& row : d)
            strata.insert(static_cast<int>(row[static_cast<std::size_t>(i)] * 50));
        EXPECT_EQ(strata.size(), 50u);
    }
    EXPECT_EQ(LatinHypercubeUnitDesign(3, 50, 9), d);
}

TEST(StudyDesign, RefusedSizesAndStructures) {
    // Each of these sizes is rejected with EWynError, for example r = 1, an odd level count of 3,
    // or k = 0.
    EXPECT_THROW(MorrisUnitDesign(3, 1, 4, 1), EWynError);
    EXPECT_THROW(MorrisUnitDesign(3, 4, 3, 1), EWynError);
    EXPECT_THROW(MorrisUnitDesign(0, 4, 4, 1), EWynError);
    EXPECT_THROW(SaltelliUnitDesign(2, 1), EWynError);
    EXPECT_THROW(LatinHypercubeUnitDesign(2, 1, 1), EWynError);
    // Morris: a step that moves two inputs, a row count that is no multiple of k + 1.
    const TDesignMatrix twoMoves = {{0, 0}, {1, 1}, {1, 0}};
    // The second row changes both inputs relative to the first, and the message names row 2.
    EXPECT_NE(DesignStructureProblem(TStudyMethod::Morris, twoMoves).find("2 行目"),
              std::string::npos);
    // Two rows for k = 2 are not a multiple of 3.
    EXPECT_NE(DesignStructureProblem(TStudyMethod::Morris, {{0, 0}, {1, 0}}), "");
    EXPECT_EQ(DesignStructureProblem(TStudyMethod::Lhs, {{0, 0}}), "");
    // Each value maps to low + u * (high - low): 0.25 on [-1, 1] gives -0.5.
    EXPECT_EQ(ScaleDesign({{0, 0.5}, {1, 0.25}}, {10, -1}, {20, 1}),
              (TDesignMatrix{{10, 0}, {20, -0.5}}));
}

TEST(StudyDesignCsv, ReadsWhatOtherToolsWrite) {
    const TDesignTable t = ParseDesignCsv(
        "\xEF\xBB\xBFh-diff,\"lesions:R-A\"\r\n1500.5,3\r\n\r\n2e3, 0.25\r\n", "d.csv");
    EXPECT_EQ(t.Names, (std::vector<std::string>{"h-diff", "lesions:R-A"}));
    EXPECT_EQ(t.Values, (TDesignMatrix{{1500.5, 3}, {2000, 0.25}}));
    EXPECT_EQ(t.Texts[1][0], "2e3");
    // Writing the table back with DesignCsvText and parsing it again gives the same values.
    EXPECT_EQ(ParseDesignCsv(DesignCsvText(t), "again.csv").Values, t.Values);

    struct Case {
        const char* Text;
        const char* Message;
    };
    // Row numbers in the messages count the heading as row 1.
    for (const Case& c :
         {Case{"", "d.csv: 見出しの行がありません"}, Case{"a,b\n", "d.csv: 計画に行がありません"},
          Case{"a,a\n1,2\n", "d.csv (1 行目): 列名 a が二度あります"},
          Case{"a,b\n1,2\n3\n", "d.csv (3 行目): 項目の数 1 が見出しの列の数 2 と違います"},
          Case{"a,b\n1,x\n", "d.csv (2 行目): b の値 x は数値ではありません"},
          Case{"a,b\n1,1,5\n", "d.csv (2 行目): 項目の数 3"},
          Case{"a,b\n1,nan\n", "d.csv (2 行目): b の値 nan は数値ではありません"}}) {
        try {
            ParseDesignCsv(c.Text, "d.csv");
            // This line is reached only when parsing accepted text it should have rejected.
            ADD_FAILURE() << c.Text;
        } catch (const EWynError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos)
                << c.Text << " -> " << e.what();
        }
    }
}
