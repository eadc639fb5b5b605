/*
 * Compares two result folders item by item. CompareResultFolders pairs the regular files of both
 * folders by name and reports those on one side only. It hands each shared file to
 * CompareResultFile, which splits both texts into lines and each line into comma items. Items that
 * ParseNumberItem reads as numbers on both sides must lie within the relative tolerance; every
 * other item must match exactly. Every finding goes into one TFolderComparison through Problem, so
 * MaxProblems must be set before the first comparison.
 */
#include "BenchCompare.h"

#include "OrRunRecord.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

long double RelativeDifference(long double a, long double b) {
    // Scaling by the larger magnitude keeps the result in 0..2. For example, -2 against 2 gives 4
    // / 2 = 2, and 0 against any nonzero value gives 1. The equality test comes first because 0
    // against 0 would divide by zero.
    if (a == b) return 0;
    const long double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) / scale;
}

// The character filter runs before strtold so that forms strtold would also take, such as inf,
// nan, hex or leading blanks, count as text. strtold then checks the order of the characters:
// "1.2.3" fails because the end pointer stops short.
bool ParseNumberItem(const std::string& item, long double& value) {
    if (item.empty() || item.size() > 64) return false;
    // digits, one sign at the start or after E, a point, an exponent
    bool digit = false;
    for (std::size_t i = 0; i < item.size(); ++i) {
        const char ch = item[i];
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            digit = true;
        } else if (ch == '-' || ch == '+') {
            if (i != 0 && item[i - 1] != 'E' && item[i - 1] != 'e') return false;
        } else if (ch != '.' && ch != 'E' && ch != 'e') {
            return false;
        }
    }
    if (!digit) return false;
    char* end = nullptr;
    value = std::strtold(item.c_str(), &end);
    return end == item.c_str() + item.size();
}

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each separator makes a break, so n separators give n + 1 parts. An empty text gives one empty
// part, and a text ending in a newline gives a trailing empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The result files of a folder: not the run record, which tells of its run (its times,
// host and command), nor the copies of the files the run read (a folder of their own).
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    // The iteration does not descend into sub-folders, and the set keeps the names sorted, so
    // files are compared in name order.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != RunRecordFileName)
            names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

namespace {

void Problem(TFolderComparison& result, const std::string& text) {
    // Every problem counts, but only the first MaxProblems are kept as text; with MaxProblems 0
    // only the count remains.
    ++result.ProblemCount;
    if (result.Problems.size() < result.MaxProblems) result.Problems.push_back(text);
}

}  // namespace

void CompareResultFile(const std::string& expected, const std::string& actual,
                       const std::string& name, long double tolerance, TFolderComparison& result) {
    if (!fs::is_regular_file(expected) || !fs::is_regular_file(actual)) {
        Problem(result, name + ": missing");
        return;
    }
    // Files counts only pairs present on both sides; a missing pair is a problem instead.
    ++result.Files;
    const std::vector<std::string> a = Split(Bytes(expected), '\n');
    const std::vector<std::string> b = Split(Bytes(actual), '\n');
    // Lines are paired by position, so the counts must match first; a file of a different length
    // yields one problem and no per-line ones.
    if (a.size() != b.size()) {
        Problem(result, name + ": " + std::to_string(a.size()) + " lines against " +
                            std::to_string(b.size()));
        return;
    }
    for (std::size_t l = 0; l < a.size(); ++l) {
        if (a[l] == b[l]) {
            // identical text: its numbers agree exactly, count them all the same
            std::string line = a[l];
            // The CR is dropped so that the last item of a CRLF line still reads as a number.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            for (const std::string& item : Split(line, ',')) {
                long double v;
                if (ParseNumberItem(item, v)) ++result.Numbers;
            }
            continue;
        }
        const std::string where = name + ":" + std::to_string(l + 1);
        std::string left = a[l];
        std::string right = b[l];
        const bool crLeft = !left.empty() && left.back() == '\r';
        const bool crRight = !right.empty() && right.back() == '\r';
        // A CR on one side only is reported once for the line and its items are skipped, so a
        // changed item on that line goes unreported.
        if (crLeft != crRight) {
            Problem(result, where + ": line ends differ");
            continue;
        }
        if (crLeft) {
            left.pop_back();
            right.pop_back();
        }
        const std::vector<std::string> x = Split(left, ',');
        const std::vector<std::string> y = Split(right, ',');
        // Items are paired by position as well, so a different item count ends the checks of this
        // line.
        if (x.size() != y.size()) {
            Problem(result, where + ": " + std::to_string(x.size()) + " items against " +
                                std::to_string(y.size()));
            continue;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            long double u;
            long double v;
            const bool nu = ParseNumberItem(x[i], u);
            const bool nv = ParseNumberItem(y[i], v);
            const std::string at = where + ":" + std::to_string(i + 1);
            if (nu && nv) {
                ++result.Numbers;
                const long double rel = RelativeDifference(u, v);
                // MaxRelative tracks the largest difference even within tolerance, so an agreeing
                // run still shows how close it came to the limit.
                if (rel > result.MaxRelative) {
                    result.MaxRelative = rel;
                    result.MaxWhere = at;
                }
                // The negated test also reports a NaN difference, as when an item overflowing to
                // infinity meets a finite one (inf / inf).
                if (!(rel <= tolerance)) Problem(result, at + ": " + x[i] + " against " + y[i]);
            } else if (x[i] != y[i]) {
                Problem(result, at + ": '" + x[i] + "' against '" + y[i] + "'");
            }
        }
    }
}

TFolderComparison CompareResultFolders(const std::string& expected, const std::string& actual,
                                       long double tolerance, std::size_t maxProblems) {
    TFolderComparison result;
    result.MaxProblems = maxProblems;
    if (!fs::is_directory(expected) || !fs::is_directory(actual)) {
        // The message names actual only when expected exists, so with both folders missing it
        // names expected.
        Problem(result, "no folder: " + (fs::is_directory(expected) ? actual : expected));
        return result;
    }
    const std::set<std::string> left = FileNames(expected);
    const std::set<std::string> right = FileNames(actual);
    for (const std::string& name : left)
        if (!right.count(name)) Problem(result, name + ": missing in " + actual);
    for (const std::string& name : right)
        if (!left.count(name)) Problem(result, name + ": not in " + expected);
    for (const std::string& name : left)
        if (right.count(name))
            CompareResultFile((fs::path(expected) / name).string(),
                              (fs::path(actual) / name).string(), name, tolerance, result);
    // The summary goes past MaxProblems: with 20 listed of 25, it adds "... 5 more" as a 21st
    // entry, while ProblemCount stays 25.
    if (result.ProblemCount > result.Problems.size())
        result.Problems.push_back(
            "... " + std::to_string(result.ProblemCount - result.Problems.size()) + " more");
    return result;
}
