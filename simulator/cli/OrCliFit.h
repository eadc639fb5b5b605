#pragma once
// "calibrate" and "optimize": fitting an execution data set to field observations, and
// the leaf-area ratios of lines that keep an output of the field lowest.
#include <iosfwd>
#include <string>
#include <vector>

struct TCliEnvironment;

int CommandCalibrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TCliEnvironment& env);
int CommandOptimize(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const TCliEnvironment& env);
