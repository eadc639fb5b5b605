#pragma once
// "vary": execution data sets for every combination of condition values, made from
// one execution data set; "vary --list-keys": the keys that can be varied.
#include <iosfwd>
#include <string>
#include <vector>

struct TCliEnvironment;

int CommandVary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const TCliEnvironment& env);
