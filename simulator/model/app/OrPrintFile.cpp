/*
 * Derives printout paths from a result file's path: the result folder's parent holds 印刷, and the
 * folder's title is the data set's title.
 */
#include "OrPrintFile.h"

#include "WynFunc.h"

namespace {

// The path without its trailing separator.
std::string WithoutDelim(std::string path) {
    // Without this, ".../A.OXP/" would give the folder itself instead of its parent and an empty
    // title.
    if (!path.empty() && path.back() == PathDelim) path.pop_back();
    return path;
}

}  // namespace

std::string PrintFolderOf(const std::string& resultFile) {
    const std::string resultFolder = WithoutDelim(ExtractFilePath(resultFile));
    return ExtractFilePath(resultFolder) + PrintFolderTitle + PathDelim;
}

std::string DataSetTitleOf(const std::string& resultFile) {
    const std::string resultFolder = WithoutDelim(ExtractFilePath(resultFile));
    // A file without a folder gives an empty title.
    return resultFolder.empty() ? std::string() : ExtractFileTitle(resultFolder);
}

std::string PrintFileName(const std::string& folder, const std::string& title,
                          const std::string& what,
                          const std::function<bool(const std::string&)>& exists,
                          const std::string& extension) {
    // An empty title drops the underscore as well.
    return NumberedFileName(folder + (title.empty() ? what : title + "_" + what), extension,
                            exists);
}
