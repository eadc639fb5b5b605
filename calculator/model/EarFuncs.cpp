/*
 * Small text-to-number conversions, key filters and path helpers, each standing alone and keeping
 * no state.
 */
#include "EarFuncs.h"

#include <cmath>

#include "WynFormat.h"

long double StrToFloatDefault(std::string_view s, long double def) {
    long double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

std::uint16_t StrToWordDefault(std::string_view s, std::uint16_t def) {
    int v = 0;
    if (!TryStrToInt(s, v)) return def;
    // Casting through unsigned keeps the low 16 bits for negative numbers as well, so -1 gives
    // 65535.
    return static_cast<std::uint16_t>(static_cast<unsigned>(v) & 0xFFFFu);
}

long double ClampValue(long double v, long double lo, long double hi) {
    if (v > hi) return hi;
    if (v < lo) return lo;
    return v;
}

long double ReadClamped(std::string_view text, long double hi, long double lo) {
    // The argument order is hi before lo. An unreadable text falls back to hi, so it yields the
    // upper bound.
    return ClampValue(StrToFloatDefault(text, hi), lo, hi);
}

bool IsParamKeyAccepted(char32_t key, bool decimals) {
    if (key == 8) return true;
    if (key >= U'0' && key <= U'9') return true;
    return decimals && key == U'.';
}

bool IsKeisuKeyAccepted(char32_t key) { return IsParamKeyAccepted(key, true); }

long double RoundLesionIndex(long double y) { return std::trunc(y * 100 + 0.5L) / 100; }

std::string LesionIndexText(long double y) { return FormatFloat("0.00", RoundLesionIndex(y)); }

std::string TrimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(b, e - b));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    std::size_t sep = path.find_last_of("/\\");
    std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
    // A dot before the last separator belongs to a folder name. In "/a.b/c" the dot is at 2,
    // before nameStart 5, so ext is appended to the whole path.
    std::size_t dot = path.rfind('.');
    std::string result;
    if (dot != std::string_view::npos && dot >= nameStart)
        result = std::string(path.substr(0, dot));
    else
        result = std::string(path);
    result += ext;
    return result;
}
