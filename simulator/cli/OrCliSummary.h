#pragma once
// "summary": one table of finished runs (a row per run and line) as CP932 or UTF-8
// CSV, and with "--plot" the 5 mm cumulative curves of the runs in one picture.
#include <iosfwd>
#include <string>
#include <vector>

struct TCliEnvironment;

int CommandSummary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const TCliEnvironment& env);
