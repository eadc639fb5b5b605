#pragma once
// The "rerun" command of kevranot-cli: runs the copies of the files a run read (the
// run record's folder "run-inputs") again, with the record's season year, rows and
// dumps, in a folder of its own, and compares every result file with the original.
#include <iosfwd>
#include <string>
#include <vector>

struct TCliEnvironment;

int CommandRerun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const TCliEnvironment& env);
