#pragma once
// Reading helpers shared by the condition data sets: conversions whose failure names
// the offending text and the file, season dates, and the format message of a kind.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orcond {

// "このファイルは <kind> の形式ではありません"
std::string FormatMessageOf(std::string_view kind);
[[noreturn]] void RaiseFormat(std::string_view kind);

// Conversions of one item of the file at `path`; failure raises EConvertError whose
// message carries the text and the path.
long double ItemFloat(const std::string& text, const std::string& path);
int ItemInt(const std::string& text, const std::string& path);
// A date "yyyy/mm/dd" (optional time), truncated to the day and moved into `year`.
// A 29 February into a common year raises EConvertError naming text, year and file.
double ItemSeasonDate(const std::string& text, int year, const std::string& path);

// "yyyy/mm/dd" of a date value (day 0 is 1899/12/30).
std::string DateItem(double date);

}  // namespace orcond
