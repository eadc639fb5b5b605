/*
 * Converts single comma-separated items of a condition file into numbers and season dates. Any
 * conversion failure raises EConvertError, whose message carries the offending text (through
 * ShownItem) and the file path. A file without the expected shape raises EWynError with the fixed
 * format message of its kind. DateItem writes a date value back as "yyyy/mm/dd".
 */
#include "OrCondFile.h"

#include <cmath>

#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

namespace orcond {

namespace {

[[noreturn]] void RaiseConvert(const std::string& reason, const std::string& path) {
    throw EConvertError(Format("%s (ファイル %s)", {reason, path}));
}

}  // namespace

std::string FormatMessageOf(std::string_view kind) {
    return Format("このファイルは %s の形式ではありません", {kind});
}

void RaiseFormat(std::string_view kind) { throw EWynError(FormatMessageOf(kind)); }

long double ItemFloat(const std::string& text, const std::string& path) {
    long double value = 0;
    if (!TryStrToFloat(text, value)) {
        RaiseConvert(Format("'%s' は正しい数値ではありません", {ShownItem(text)}), path);
    }
    return value;
}

int ItemInt(const std::string& text, const std::string& path) {
    int value = 0;
    if (!TryStrToInt(text, value)) {
        RaiseConvert(Format("'%s' は正しい整数値ではありません", {ShownItem(text)}), path);
    }
    return value;
}

double ItemSeasonDate(const std::string& text, int year, const std::string& path) {
    double date = 0;
    if (!TryStrToDate(text, date)) {
        RaiseConvert(Format("'%s' は正しい日付ではありません", {ShownItem(text)}), path);
    }
    int y = 0, m = 0, d = 0;
    // The time of day is dropped with trunc before decoding, and the year that was read is
    // discarded: "2019/05/10" loaded with year 2024 yields the date value of 2024/05/10.
    DecodeDate(std::trunc(date), y, m, d);
    double moved = 0;
    if (!TryEncodeDate(year, m, d, moved)) {
        RaiseConvert(Format("'%s' の月日は %d 年にありません", {ShownItem(text), year}), path);
    }
    return moved;
}

std::string DateItem(double date) { return FormatDateTime("yyyy/mm/dd", date); }

}  // namespace orcond
