#pragma once
// The "show" command of kevranot-cli: everything a run of an execution data set uses,
// with the editors' labels and units, as text or JSON (OrShowConditions).
#include <iosfwd>
#include <string>
#include <vector>

struct TCliEnvironment;

int CommandShow(const std::vector<std::string>& args, std::ostream& out,
                const TCliEnvironment& env);
