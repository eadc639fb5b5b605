#pragma once
// The version of this build: the version text of the program and the source revision
// it was built from (the commit, followed by "-dirty" when the tree held changes not
// committed; "unknown" when the build had no revision control at hand). Both are
// fixed when the program is built.
#include <string>

std::string KevranotVersion();
std::string KevranotRevision();
// "<program> <version> (revision <revision>)", as --version prints it.
std::string KevranotVersionLine(const std::string& program);
