#pragma once
// Number and date texts as the files of this system have always written them.
//
// Rounding: a value is first written to 18 significant decimal digits (correctly
// rounded from its binary value), and that decimal is then rounded half away from
// zero at the digit asked for. Pass Extended values as long double and others as
// double widened to long double (exact), so that the 18 digits are those of the
// value's own type.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// General form: at most 15 significant digits, trailing zeros dropped; plain notation
// for 1e-5 <= |v| < 1e15, otherwise "1.5E20", "1E-6". Zero is "0".
std::string FloatToStr(long double value);
// FloatToStr(value) appended to text.
void AppendFloatToStr(std::string& text, long double value);
// FloatToStr(value) written at out, which has room for FloatTextMax characters; gives
// the end of the text (no terminating zero).
inline constexpr int FloatTextMax = 32;
char* WriteFloatText(char* out, long double value);
// FloatToStr's text with `precision` significant digits, always through the C library's
// conversion (to 18 digits, then rounded half up). FloatToStr works out the usual values
// itself, exactly, and must give the same text.
std::string GeneralTextByLibrary(long double value, int precision);

// Fixed patterns: '0' required digit, '#' optional digit, '.' decimal point, ','
// before the point asks for thousands separators ("0.0", "#0.0", "#.0", "#,0",
// "#,0.00", "0.000000"). A result that rounds to zero has no minus sign. Large values
// print all their digits (the 18 significant ones, then zeros). As the original, also:
// text in quotes and other characters copied, sections "pos;neg;zero", "E+00"/"E-00"
// scientific; an empty pattern is FloatToStr; NaN and infinities are "NAN", "INF", "-INF".
std::string FormatFloat(std::string_view pattern, long double value);

std::string IntToStr(long long value);

// One argument of Format.
struct FormatArg {
    std::variant<long long, long double, std::string> value;
    FormatArg(int v) : value(static_cast<long long>(v)) {}
    FormatArg(unsigned v) : value(static_cast<long long>(v)) {}
    FormatArg(long v) : value(static_cast<long long>(v)) {}
    FormatArg(long long v) : value(v) {}
    FormatArg(unsigned long v) : value(static_cast<long long>(v)) {}
    FormatArg(unsigned long long v) : value(static_cast<long long>(v)) {}
    FormatArg(double v) : value(static_cast<long double>(v)) {}
    FormatArg(long double v) : value(v) {}
    FormatArg(const char* v) : value(std::string(v)) {}
    FormatArg(std::string v) : value(std::move(v)) {}
    FormatArg(std::string_view v) : value(std::string(v)) {}
};

// Format("%s は %d 以上", {name, 0}): %d, %s, %f with optional width and precision
// (%5d, %8s, %6.1f, %9.5f); %f without precision has 2 decimals; widths pad on the
// left; "%%" is a percent sign. A value wider than the width is not cut. A missing
// or mismatched argument raises EWynError naming the pattern (%d or %s of a floating
// value, %f or %d of a text; %f of an integer is accepted).
// Also as the original: "-" left-aligns ("%-6s"), "*" takes width or precision from
// the arguments, "%1:s" picks an argument by index, "%.3d" pads digits with zeros,
// "%.3s" cuts the text, %u and %x (negative 32-bit values as unsigned 32-bit), %n is
// %f with thousands separators. Widths count columns as the Shift-JIS text of the
// original did: one for ASCII and half-width katakana, two for other characters.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

// An item of a file as a message shows it: control characters (a NUL byte included,
// which would end the message) as "^@", "^A", ..., and an item longer than
// ShownItemLimit bytes cut there (at a character's start) with "…（全 N バイト）".
inline constexpr std::size_t ShownItemLimit = 80;
std::string ShownItem(std::string_view text);

// Text to number: '.' is the decimal point whatever the locale, optional sign and
// exponent, blanks around ignored, nothing else. Failure raises EConvertError with
// the message "'abc' は正しい数値ではありません" (StrToInt: "... 正しい整数値ではありません").
long double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, long double& out);
int StrToInt(std::string_view text);  // 32-bit signed range
bool TryStrToInt(std::string_view text, int& out);
int StrToIntDef(std::string_view text, int def);

// Fixed point with four decimals held as a 64-bit count of ten-thousandths.
// More decimals round half to even at the fourth.
std::int64_t StrToFixed4(std::string_view text);  // EConvertError as StrToFloat
bool TryStrToFixed4(std::string_view text, std::int64_t& out);
long double Fixed4ToFloat(std::int64_t value);

// Dates: days since 1899-12-30 as a double; the fraction is the time of day.
bool TryEncodeDate(int year, int month, int day, double& out);
double EncodeDate(int year, int month, int day);  // EConvertError "日付の指定が正しくありません"
// As the original: the whole milliseconds of the value are rounded first, the day is
// that count truncated toward zero and the time its absolute remainder. A value
// outside years 1..9999 decodes as 0/0/0 (DecodeTime 0:00:00 when not finite).
void DecodeDate(double date, int& year, int& month, int& day);
void DecodeTime(double date, int& hour, int& minute, int& second);
// Hours 0..23, minutes and seconds 0..59; otherwise EConvertError
// "時刻の指定が正しくありません (hh:mm:ss)".
double EncodeTime(int hour, int minute, int second);
// "yyyy/mm/dd" (one or two digits for month and day; a year of one or two digits is
// 2000 + y) with an optional " hh:mm[:ss]". Anything else (month 13, 31 April,
// 29 February of a common year, trailing text) fails.
bool TryStrToDate(std::string_view text, double& out);
double StrToDate(std::string_view text);  // EConvertError "'x' は正しい日付ではありません"
// Patterns (letters in either case): yyyy, yy or y (two digits), mm/m, dd/d, hh/h,
// nn/n, ss/s, zzz/z (milliseconds); text in double or single quotes is copied without
// the quotes; other characters are copied. As the original, "m"/"mm" right after an
// "h"/"hh" (literals between allowed) means minutes; "mmm" is "8月", "ddd" "火",
// "dddd" "火曜日", "ddddd" "yyyy/mm/dd". A date outside years 1..9999 raises EConvertError.
std::string FormatDateTime(std::string_view pattern, double date);
// Today's date (whole day) from the system clock.
double Today();
