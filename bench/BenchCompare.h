#pragma once
// Comparison of two result folders of the same run, file by file and item by item:
// numbers may differ by a relative amount up to a tolerance, every other item (dates,
// names, headings, the line ends) must be identical. Used to check that a faster engine
// still writes the files of the plain one.
#include <cstddef>
#include <string>
#include <vector>

struct TFolderComparison {
    std::size_t Files = 0;              // files compared
    std::size_t Numbers = 0;            // numeric items compared
    long double MaxRelative = 0;        // largest relative difference of two numbers
    std::string MaxWhere;               // "<file>:<line>:<item>" of that difference
    std::vector<std::string> Problems;  // files missing on one side, texts that differ, ...
    std::size_t ProblemCount = 0;       // all problems, also those not listed
    std::size_t MaxProblems = 20;
    bool Agrees() const { return ProblemCount == 0; }
};

// Relative difference of two numbers: |a - b| / max(|a|, |b|), 0 when they are equal.
long double RelativeDifference(long double a, long double b);

// Reads an item as a number in the result files' forms (general and E notation);
// false for any other text.
bool ParseNumberItem(const std::string& item, long double& value);

// Compares one file with another and adds what it finds to result (name is how the
// problems refer to the file).
void CompareResultFile(const std::string& expected, const std::string& actual,
                       const std::string& name, long double tolerance, TFolderComparison& result);

// Compares the regular files of the two folders (by name). A file present on one side
// only is a problem. Numbers farther apart than tolerance are problems (at most
// maxProblems are listed, the count goes on).
TFolderComparison CompareResultFolders(const std::string& expected, const std::string& actual,
                                       long double tolerance, std::size_t maxProblems = 20);
