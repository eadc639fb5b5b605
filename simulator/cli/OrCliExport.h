#pragma once
// The "export" command of kevranot-cli: the result tables (and with --dumps the plant,
// leaf and population dumps) of one or more runs in long form, UTF-8 CSV (OrTidy).
#include <iosfwd>
#include <string>
#include <vector>

struct TCliEnvironment;

int CommandExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const TCliEnvironment& env);
