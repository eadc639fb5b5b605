/*
 * Lists the result folders under the execution folder named in kevranot.ini, reads the lesion
 * count x from the table in a chosen folder, and turns x into the lesion index. ListResultFolders
 * supplies the folder and names that LesionFilePath and ReadLesionFile take. CalcLesionIndexText
 * and GetLesionIndex work on the texts of the edit fields. Failures reach the caller as
 * exceptions, except in ListResultFolders, which reports them through Reason.
 */
#include "EarLesion.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "EarConsts.h"
#include "EarFuncs.h"
#include "EarSettings.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace fs = std::filesystem;

namespace {

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

TResultFolders ListResultFolders(const std::string& programDir) {
    TResultFolders out;
    if (!KevranotIniExists(programDir)) {
        out.Reason = Format(EarMsgLesionNoKevranotIni, {KevranotIniPath(programDir)});
        return out;
    }
    std::string exec = ReadKevranotExecFolder(KevranotIniPath(programDir));
    if (exec.empty()) {
        out.Reason = Format(EarMsgLesionNoExecFolder, {KevranotIniPath(programDir)});
        return out;
    }
    // Available is set as soon as the execution folder is known, even if the listing below fails,
    // so the window can open with an empty list.
    out.Available = true;
    out.ExecFolder = AddBackslash(exec);

    const std::string ext = EarResultFolderExt;
    std::error_code ec;
    fs::directory_iterator it(fs::path(out.ExecFolder), ec);
    if (ec) return out;  // a folder that cannot be searched lists nothing
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        std::string name = p.filename().string();  // UTF-8 bytes as stored
        // The name must be longer than the extension, so a bare extension never yields an empty
        // name.
        if (name.size() <= ext.size() || !name.ends_with(ext)) continue;
        std::error_code dirEc;
        if (!it->is_directory(dirEc)) continue;  // the execution-conditions files themselves
        out.Names.push_back(name.substr(0, name.size() - ext.size()));
    }
    // The directory search of the original system returned names in order; keep the
    // list in that order whatever this file system returns.
    std::sort(out.Names.begin(), out.Names.end(), [](const std::string& a, const std::string& b) {
        std::string la = LowerAscii(a), lb = LowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    return out;
}

std::string LesionFilePath(const std::string& execFolder, const std::string& resultName) {
    return execFolder + resultName + EarResultFolderExt + PathDelim + EarLesionFileName;
}

TLesionCount ReadLesionFile(const std::string& execFolder, const std::string& resultName,
                            TLesionLeaves leaves) {
    const std::string path = LesionFilePath(execFolder, resultName);
    if (!FileExists(path)) throw EWynError(EarMsgLesionNoFile);
    const std::vector<std::string> lines = ReadTextLines(path);
    const std::vector<std::string> header =
        lines.empty() ? std::vector<std::string>{} : SplitCommaText(lines.front());
    const std::size_t h = header.size();
    const bool top = leaves == TLesionLeaves::TopThree;
    if (top && h < 5) throw EWynError(EarMsgLesionNoThreeLeaves);
    // The fourth field from the end names a leaf; a header too short to have one is
    // not a lesion table either.
    if (h < 4 || header[h - 4].find("葉") == std::string::npos)
        throw EWynError(EarMsgLesionUnknown);
    const std::vector<std::string> last = SplitCommaText(lines.back());
    const std::size_t l = last.size();
    // The last line must have as many fields as the header, so that the three summed fields line
    // up with the columns the header names.
    if (top && l != h) throw EWynError(EarMsgLesionLastLine);

    TLesionCount out;
    if (top) {
        // For the top three leaves, x is the sum of the three fields just before the last one.
        out.X = StrToFloat(last[l - 4]) + StrToFloat(last[l - 3]) + StrToFloat(last[l - 2]);
    } else {
        if (l < 1) throw EWynError(EarMsgLesionUnknown);  // an empty last line has no total
        // For all leaves, x is the last field of the last line.
        out.X = StrToFloat(last[l - 1]);
    }
    out.XText = FloatToStr(out.X);
    return out;
}

long double CalcLesionIndex(long double a, long double x, long double b) {
    // For x of 2 or less the logarithm is skipped and y equals x, which keeps ln away from zero
    // and negative counts. For example, a 10, b 1, x 10 gives 10 × 2.3026 + 1 = 24.03.
    return x > 2 ? a * std::log(x) + b : x;
}

std::string CalcLesionIndexText(std::string_view a, std::string_view x, std::string_view b) {
    const long double va = StrToFloat(a);
    const long double vx = StrToFloat(x);
    const long double vb = StrToFloat(b);
    return FloatToStr(CalcLesionIndex(va, vx, vb));
}

long double GetLesionIndex(std::string_view y) {
    const long double v = StrToFloat(y);
    // Only values above EarLesionMax are lowered. Smaller values, negatives included, pass
    // unchanged.
    return v > EarLesionMax ? EarLesionMax : v;
}
