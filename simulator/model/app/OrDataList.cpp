/*
 * Lists data sets for the data list windows and removes execution folders. ListDataSets scans one
 * folder for entries named title.ext and splits each name at its last point. Files need a regular
 * file; ExecFolders need a real, writable, non-hidden directory. Each entry gets its title and
 * FileDate, and the list is sorted with DataTitleLess. RemoveExecFolder deletes only a directory
 * whose path ends in ".OXP".
 */
#include "OrDataList.h"

#include "WynFunc.h"
#include "WynText.h"

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Only ASCII letters fold, so multibyte characters compare byte by byte.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits "name.ext" at its last point; false when there is none.
bool SplitExt(const std::string& name, std::string& stem, std::string& ext) {
    // Splitting at the last point gives "a.b.OXP" the stem "a.b" and the extension "OXP".
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    stem = name.substr(0, dot);
    ext = name.substr(dot + 1);
    return true;
}

}  // namespace

bool DataTitleLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(Lower(a[i]));
        const auto cb = static_cast<unsigned char>(Lower(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names equal when case is ignored fall back to byte order, so "Abc" sorts before "abc".
    return a < b;
}

std::vector<TDataSetEntry> ListDataSets(const std::string& folder, std::string_view ext,
                                        TDataListKind kind) {
    std::vector<TDataSetEntry> result;
    std::error_code ec;
    // An empty folder string means the current directory.
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    if (!fs::is_directory(dir, ec)) return result;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        std::string stem, e;
        if (!SplitExt(name, stem, e) || e != ext || IsSaveTempName(name)) continue;
        std::error_code e2;
        // symlink_status sees a link itself, so a link to a folder never counts as an execution
        // folder. Files test status, which follows links, so a link to a regular file is listed.
        const auto status = entry.symlink_status(e2);
        if (e2) continue;
        if (kind == TDataListKind::Files) {
            if (!fs::is_regular_file(entry.status(e2))) continue;
        } else {
            if (status.type() != fs::file_type::directory) continue;
            if (name.front() == '.') continue;
            if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) continue;
        }
        result.push_back({stem, FileDate(entry.path().string())});
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const TDataSetEntry& a, const TDataSetEntry& b) {
                         return DataTitleLess(a.Title, b.Title);
                     });
    return result;
}

bool RemoveExecFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == PathDelim) path.pop_back();
    std::error_code ec;
    const fs::path dir(path);
    // The suffix test is case-sensitive and needs at least one character before ".OXP".
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".OXP") != 0) return false;
    // A link or a non-directory is left alone, and the result is true only when nothing exists at
    // the path.
    if (fs::symlink_status(dir, ec).type() != fs::file_type::directory) return !fs::exists(dir, ec);
    DeleteFilesExcept(path, ".non");
    fs::remove(dir, ec);  // fails, without a message, while sub-folders remain
    return !fs::exists(dir, ec);
}
