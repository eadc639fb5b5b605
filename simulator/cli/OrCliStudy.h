#pragma once
// "study init|run|analyse": sensitivity and uncertainty studies of one execution data
// set, their rows run in memory, in parts, and their indices.
#include <iosfwd>
#include <string>
#include <vector>

struct TCliEnvironment;

int CommandStudy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const TCliEnvironment& env);
