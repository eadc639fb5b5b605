#pragma once
// Small conversions shared by HALVERIN's windows.
#include <cstdint>
#include <string>
#include <string_view>

// The text as a number ('.' as decimal point); on any conversion failure def.
long double StrToFloatDefault(std::string_view s, long double def);

// A whole number held in 16 bits: the text as a 32-bit integer (def when it is not
// one), of which the low 16 bits are kept ("70000" gives 4464).
std::uint16_t StrToWordDefault(std::string_view s, std::uint16_t def);

// hi when v > hi, else lo when v < lo, else v.
long double ClampValue(long double v, long double lo, long double hi);

// StrToFloatDefault(text, hi) clamped to lo .. hi.
long double ReadClamped(std::string_view text, long double hi, long double lo);

// Key filter of the parameter fields: Backspace (8) and the digits pass; '.' passes
// only when the field takes decimals; everything else (Enter and '-' included) is
// discarded.
bool IsParamKeyAccepted(char32_t key, bool decimals);

// Key filter of the AMeDAS window's factor field: Backspace, digits and '.'.
bool IsKeisuKeyAccepted(char32_t key);

// Lesion count handed from the lesion window to the main window:
// Trunc(y * 100 + 0.5) / 100, and its text with "0.00" (3.14159 -> "3.14",
// -1.5007 -> "-1.49").
long double RoundLesionIndex(long double y);
std::string LesionIndexText(long double y);

// Text without leading and trailing blanks (character codes 0..32).
std::string TrimBlanks(std::string_view s);

// The path with the extension of its file name replaced by ext (added when the
// name has none): "/x/halverin" -> "/x/halverin.ini", "/x/HALVERIN.exe" -> "/x/HALVERIN.ini".
std::string ChangeFileExt(std::string_view path, std::string_view ext);
