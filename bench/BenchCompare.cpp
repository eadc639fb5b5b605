#include "BenchCompare.h"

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
    if (a == b) return 0;
    const long double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) / scale;
}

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

std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TFolderComparison CompareResultFolders(const std::string& expected, const std::string& actual,
                                       long double tolerance, std::size_t maxProblems) {
    TFolderComparison result;
    std::size_t problems = 0;
    auto problem = [&](const std::string& text) {
        ++problems;
        if (result.Problems.size() < maxProblems) result.Problems.push_back(text);
    };
    if (!fs::is_directory(expected) || !fs::is_directory(actual)) {
        problem("フォルダがありません: " + (fs::is_directory(expected) ? actual : expected));
        return result;
    }
    const std::set<std::string> left = FileNames(expected);
    const std::set<std::string> right = FileNames(actual);
    for (const std::string& name : left)
        if (!right.count(name)) problem(name + ": missing in " + actual);
    for (const std::string& name : right)
        if (!left.count(name)) problem(name + ": not in " + expected);
    for (const std::string& name : left) {
        if (!right.count(name)) continue;
        ++result.Files;
        const std::vector<std::string> a = Split(Bytes(fs::path(expected) / name), '\n');
        const std::vector<std::string> b = Split(Bytes(fs::path(actual) / name), '\n');
        if (a.size() != b.size()) {
            problem(name + ": " + std::to_string(a.size()) + " lines against " +
                    std::to_string(b.size()));
            continue;
        }
        for (std::size_t l = 0; l < a.size(); ++l) {
            if (a[l] == b[l]) {
                // identical text: its numbers agree exactly, count them all the same
                for (const std::string& item : Split(a[l], ',')) {
                    long double v;
                    if (ParseNumberItem(item, v)) ++result.Numbers;
                }
                continue;
            }
            const std::vector<std::string> x = Split(a[l], ',');
            const std::vector<std::string> y = Split(b[l], ',');
            const std::string where = name + ":" + std::to_string(l + 1);
            if (x.size() != y.size()) {
                problem(where + ": " + std::to_string(x.size()) + " items against " +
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
                    if (rel > result.MaxRelative) {
                        result.MaxRelative = rel;
                        result.MaxWhere = at;
                    }
                    if (!(rel <= tolerance)) problem(at + ": " + x[i] + " against " + y[i]);
                } else if (x[i] != y[i]) {
                    problem(at + ": '" + x[i] + "' against '" + y[i] + "'");
                }
            }
        }
    }
    if (problems > result.Problems.size())
        result.Problems.push_back("... " + std::to_string(problems - result.Problems.size()) +
                                  " more");
    return result;
}
