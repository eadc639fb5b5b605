#pragma once
// Shared routines of the simulator and the calculator: marks, date texts, file
// checks, the title check, and the normal distribution function of the epidemic model.
#include <functional>
#include <string>
#include <string_view>

// The native folder separator ("\" on Windows, "/" here).
constexpr char PathDelim = '/';

std::string BoolToMark(bool value);      // "○" / "×"
bool MarkToBool(std::string_view text);  // exactly "○"
std::string RemoveCommas(std::string_view text);
// Empty stays empty; otherwise the separator is appended unless the last character is one.
std::string AddBackslash(std::string_view text);

std::string DateToMonthDay(double date);  // "mm/dd"; failure "Error"; date <= 0 empty
std::string DateToText(double date);  // "yyyy/mm/dd"; failure "変換エラー"; date <= 0 empty
std::string AddYear(std::string_view text, int year);  // "2010/" + text
// Empty text or the blank mask "    /  /  " gives 0; a text that is not a date gives def.
double TextToDate(std::string_view text, double def);
long double TextToFloatDef(std::string_view text, long double def);
int YearOfDate(double date);
// The same month and day in the given year, time dropped; 29 February into a common
// year raises EConvertError.
double ReplaceYear(int year, double date);

// Raises EFileError "%s ファイルが見つかりません" when the file does not exist.
void CheckFileExists(const std::string& path);
bool FileExists(const std::string& path);
// "<stem><extension>", or when that is taken the first of "<stem>(2)<extension>",
// "<stem>(3)<extension>" ... that is not: a new file never replaces an earlier one.
// `exists` tells whether a path is taken (the file system when empty).
std::string NumberedFileName(const std::string& stem, const std::string& extension,
                             const std::function<bool(const std::string&)>& exists = {});
// Raises EFileError "コピー元の(%s)が見つかりません" when the source is missing;
// otherwise the target is created or replaced with the whole content of the source.
void CopyFileTo(const std::string& source, const std::string& target);
// Deletes every file (not folder) directly in the folder whose extension, compared
// byte for byte, differs from "." + ext, except the file named `keepName` when one is
// given. A missing folder deletes nothing.
void DeleteFilesExcept(const std::string& folder, std::string_view ext,
                       std::string_view keepName = {});
bool DirectoryExists(const std::string& path);
// File name of a path without folder; and without its extension.
std::string ExtractFileName(std::string_view path);
std::string ExtractFileTitle(std::string_view path);
// Folder of a path with its trailing separator ("" when the path has no folder).
std::string ExtractFilePath(std::string_view path);
// Last-modified date of a file or folder as a date value; 0 when it does not exist.
double FileDate(const std::string& path);

// Refuses a text that cannot be a data-set title, because the title becomes a file
// name: empty, a path separator ("/" or "\"), "..", a control character, or a
// character CP932 cannot hold. Raises EWynError with a message naming the problem.
void CheckTitle(std::string_view title);

// The standard normal distribution function, computed in single precision by its
// series (see the definition in WynFunc.cpp).
float NormalCdf(float eps, float z);
