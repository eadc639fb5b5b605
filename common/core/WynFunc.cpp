/*
 * Shared helpers: marks for booleans, date and number texts, file checks, copying and cleanup,
 * path splitting on PathDelim, checks on a data-set title, a single-precision normal distribution
 * function and a free numbered file name. The date helpers go through DecodeDate, EncodeDate and
 * FormatDateTime and treat a date that is not above zero as empty. File errors are raised as
 * EFileError and title errors as EWynError. No function keeps state between calls.
 */
#include "WynFunc.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

std::string BoolToMark(bool value) { return value ? "○" : "×"; }

// Only the exact mark "○" is true; "×", empty text and any other text give false.
bool MarkToBool(std::string_view text) { return text == "○"; }

std::string RemoveCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ',') out += c;
    return out;
}

std::string AddBackslash(std::string_view text) {
    std::string out(text);
    // UTF-8 never uses the separator's byte inside a multi-byte character, so the
    // last byte tells whether the last character is a separator.
    if (!out.empty() && out.back() != PathDelim) out += PathDelim;
    return out;
}

std::string DateToMonthDay(double date) {
    // Zero, negatives and NaN all fail date > 0, so each shows as empty text; an EWynError from
    // FormatDateTime shows as "Error".
    if (!(date > 0)) return "";
    try {
        return FormatDateTime("mm/dd", date);
    } catch (const EWynError&) {
        return "Error";
    }
}

std::string DateToText(double date) {
    if (!(date > 0)) return "";
    try {
        return FormatDateTime("yyyy/mm/dd", date);
    } catch (const EWynError&) {
        return "変換エラー";
    }
}

std::string AddYear(std::string_view text, int year) {
    return IntToStr(year) + "/" + std::string(text);
}

double TextToDate(std::string_view text, double def) {
    // Empty text or the blank mask "    /  /  " means no date and gives 0, not def; other text
    // that does not parse gives def.
    if (text.empty() || text == "    /  /  ") return 0;
    double out = 0;
    return TryStrToDate(text, out) ? out : def;
}

long double TextToFloatDef(std::string_view text, long double def) {
    long double out = 0;
    // Commas are dropped wherever they stand, so "1,234.5" and "1,2,3.5" read as 1234.5 and 123.5.
    return TryStrToFloat(RemoveCommas(text), out) ? out : def;
}

int YearOfDate(double date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return y;
}

double ReplaceYear(int year, double date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // Month and day are kept, so 29 February moved to 2023 makes EncodeDate raise EConvertError.
    return EncodeDate(year, m, d);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // File-system errors go into ec and count as "does not exist"; a directory is not a file here.
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

void CheckFileExists(const std::string& path) {
    if (!FileExists(path)) throw EFileError(Format("%s ファイルが見つかりません", {path}));
}

void CopyFileTo(const std::string& source, const std::string& target) {
    if (!FileExists(source)) throw EFileError(Format("コピー元の(%s)が見つかりません", {source}));
    std::ifstream in(source, std::ios::binary);
    if (!in) throw EFileError(Format("%s を開けません", {source}));
    std::ostringstream content;
    // The whole source is read into memory, and the target is written only after the read has
    // succeeded.
    content << in.rdbuf();
    if (in.bad()) throw EFileError(Format("%s を読めません", {source}));
    WriteFileBytesAtomic(target, content.str());
}

void DeleteFilesExcept(const std::string& folder, std::string_view ext, std::string_view keepName) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(fs::path(folder), ec)) return;
    // ext is given without its dot: "wyn" keeps "a.wyn". Only the last dot counts and the match is
    // case-sensitive, so "a.b.wyn" is kept, while "A.WYN" and a name with no dot are deleted.
    const std::string keep = "." + std::string(ext);
    // Paths are collected first and removed after the loop, so no removal happens while the
    // directory is still being iterated.
    std::vector<fs::path> doomed;
    for (const auto& entry : fs::directory_iterator(fs::path(folder), ec)) {
        std::error_code e2;
        // Subfolders are left alone; if the type check fails, the entry is treated as a file.
        if (entry.is_directory(e2)) continue;
        const std::string name = entry.path().filename().string();
        if (!keepName.empty() && name == keepName) continue;
        const auto dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
        if (extension != keep) doomed.push_back(entry.path());
    }
    for (const auto& p : doomed) {
        std::error_code e3;
        // remove gives false with no error when the file is already gone; a real error throws and
        // leaves the later files in place.
        if (!fs::remove(p, e3) && e3) throw EFileError(Format("%s を削除できません", {p.string()}));
    }
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

std::string ExtractFileName(std::string_view path) {
    const auto slash = path.rfind(PathDelim);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFileTitle(std::string_view path) {
    std::string name = ExtractFileName(path);
    const auto dot = name.rfind('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".cfg" gives empty text.
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string ExtractFilePath(std::string_view path) {
    const auto slash = path.rfind(PathDelim);
    // The trailing separator is kept, so ExtractFilePath(p) + ExtractFileName(p) equals p.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

double FileDate(const std::string& path) {
    struct stat st {};
    // A failed stat gives 0, which the date helpers show as empty.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
    const std::time_t t = st.st_mtime;
    std::tm local{};
    localtime_r(&t, &local);
    double date = 0;
    if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date)) return 0;
    // Local modification time to the whole second; a day TryEncodeDate rejects gives 0.
    return date + EncodeTime(local.tm_hour, local.tm_min, local.tm_sec);
}

void CheckTitle(std::string_view title) {
    if (title.empty()) throw EWynError("タイトルを入力してください");
    for (unsigned char c : title) {
        // Checking byte by byte works because every byte of a UTF-8 multi-byte character is 0x80
        // or above.
        if (c < 0x20 || c == 0x7F) throw EWynError("タイトルに制御文字は使えません");
        if (c == '/' || c == '\\')
            throw EWynError(Format("タイトル「%s」には「/」や「\\」は使えません", {title}));
    }
    if (title.find("..") != std::string_view::npos)
        throw EWynError(Format("タイトル「%s」には「..」は使えません", {title}));
    // A file beginning with "." is hidden: no list would show the data set.
    if (title.front() == '.')
        throw EWynError(Format("タイトル「%s」は「.」で始められません", {title}));
    std::string bad;
    if (!CanEncodeCp932(title, &bad))
        throw EWynError(
            Format("タイトルの文字「%s」はシフトJISで保存できないため使えません", {bad}));
}

// Phi(z) by the series of the error function, every stored value a float:
// erf(x) = 2/sqrt(pi) * sum (-1)^n x^(2n+1) / ((2n+1) n!), x = |z|/sqrt(2),
// summed until a term is smaller than eps (at most 100 terms).
float NormalCdf(float eps, float z) {
    // The stored values (x, the sum, the factorial, each term, the error function and
    // the result) are singles; every expression is evaluated in extended precision and
    // rounded only where it is stored.
    if (z < -3.5f) return 0.0f;
    // Outside ±3.5 the result is exactly 0 or 1.
    if (z > 3.5f) return 1.0f;
    const float x = static_cast<float>(std::fabs(static_cast<long double>(z)) / std::sqrt(2.0L));
    float sum = x;
    float fact = 1.0f;
    for (int n = 1; n <= 100; ++n) {
        fact = static_cast<float>(static_cast<long double>(n) * fact);
        const long double sign = (n % 2 == 0) ? 1.0L : -1.0L;
        const float term =
            static_cast<float>(sign * std::pow(static_cast<long double>(x), 2 * n + 1) /
                               (static_cast<long double>(2 * n + 1) * fact));
        sum = static_cast<float>(static_cast<long double>(sum) + term);
        // The term is added before the test, so the first term below eps is still part of the sum.
        if (std::fabs(term) < eps) break;
    }
    const float e = static_cast<float>(static_cast<long double>(sum) * 2.0L /
                                       std::sqrt(3.14159265358979323846L));
    // Phi = (1 + erf) / 2 for positive z; for z = 1, x ≈ 0.7071 and erf ≈ 0.6827, giving about
    // 0.8413. Negative z uses (1 − erf) / 2.
    if (z > 0) return static_cast<float>((std::fabs(static_cast<long double>(e)) + 1.0L) * 0.5L);
    if (z == 0) return 0.5f;
    return static_cast<float>((1.0L - std::fabs(static_cast<long double>(e))) * 0.5L);
}

std::string NumberedFileName(const std::string& stem, const std::string& extension,
                             const std::function<bool(const std::string&)>& exists) {
    const auto taken = [&exists](const std::string& path) {
        // With no exists function given, the real file system is asked through FileExists.
        return exists ? exists(path) : FileExists(path);
    };
    std::string path = stem + extension;
    // Tries "stem.ext", then "stem(2).ext", "stem(3).ext" and so on, and returns the first name
    // not taken.
    for (int n = 2; taken(path); ++n) path = stem + "(" + std::to_string(n) + ")" + extension;
    return path;
}
