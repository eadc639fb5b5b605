#pragma once
// The listing behind the data list windows: the data sets of one kind in their folder,
// with their dates, in the order the lists show them; and the removal of an
// execution data set's folder.
#include <string>
#include <string_view>
#include <vector>

struct TDataSetEntry {
    std::string Title;  // file (or folder) name without its extension
    double Date = 0;    // last-modified date and time
};

enum class TDataListKind {
    Files,        // files whose extension is exactly ext
    ExecFolders,  // plain folders whose extension is exactly ext (execution data sets)
};

// Lists the folder. Files: every regular file named <title>.<ext> (extension compared
// as written). ExecFolders: every folder named <title>.<ext> that is a plain folder:
// not a link, name not beginning with ".", writable by its owner (a read-only folder
// is not a plain one). The temporary files of saves are never listed. A missing or
// empty folder gives no entry. Sorted by title, case-insensitively (ASCII letters),
// ties in byte order.
std::vector<TDataSetEntry> ListDataSets(const std::string& folder, std::string_view ext,
                                        TDataListKind kind);

// True when a sorts before b in the order of the lists (case-insensitive).
bool DataTitleLess(std::string_view a, std::string_view b);

// Removes an execution data set: every file directly in the folder, then the folder
// itself; a folder that still holds sub-folders stays. Nothing outside the folder is
// touched: the folder must name a directory whose name ends in ".OXP", otherwise
// nothing happens. Returns true when the folder is gone afterwards.
bool RemoveExecFolder(const std::string& folder);
