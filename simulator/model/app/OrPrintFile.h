#pragma once
// Where the printouts go when the system has no printer: PDF files in the folder
// "印刷" beside the result folders, inside the execution folder. A run clears only its
// own result folder, so printouts stay until the user removes them; each file is named
// after the data set and what was printed, and an earlier file of the same name is
// never replaced.
#include <functional>
#include <string>

inline constexpr const char* PrintFolderTitle = "印刷";

// The printout folder for a file of a result folder (a result table, the conditions
// file): "<execution folder>/印刷/". A file without a folder gives "印刷/".
std::string PrintFolderOf(const std::string& resultFile);

// The data set's title from a file of its result folder: ".../A.OXP/x.CSV" gives "A".
std::string DataSetTitleOf(const std::string& resultFile);

// "<folder><title>_<what>.pdf" ("<folder><what>.pdf" without a title); when that file
// exists, the first of "...(2).pdf", "...(3).pdf" ... that does not. `exists` tells
// whether a path is taken (the file system when empty); `extension` replaces ".pdf"
// for other kinds of file (a graph saved as ".png").
std::string PrintFileName(const std::string& folder, const std::string& title,
                          const std::string& what,
                          const std::function<bool(const std::string&)>& exists = {},
                          const std::string& extension = ".pdf");
