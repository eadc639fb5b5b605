// Number and date texts as the original platform wrote and read them
// (see /work/shared/platform-notes.md and WynFormat.h).
#include "WynFormat.h"

#include "WynError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#if defined(__GLIBC__)
#include <locale.h>
#endif

namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a value: value = 0.D1D2D3... x 10^point (the platform's
// own convention). No digits means zero; trailing zeros are never kept.
struct Decimal {
    // Set from std::signbit, so a negative zero keeps this flag even though it has no digits;
    // FixedText and FormatFloat print a '-' only when digits remain.
    bool negative = false;
    std::string digits;
    // Position of the decimal point relative to the first digit: 123.45 is digits "12345" with
    // point 3, and 0.00123 is digits "123" with point -2.
    int point = 0;
    bool special = false;  // NaN or infinity; text already in `digits`
};

// Zero has one form, empty digits with point 0, which RoundKeep, IntegerDigits and GeneralTextOf
// test for through digits.empty().
void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// The value written to 18 significant digits, correctly rounded from the binary
// value (the x87 conversion).
Decimal ToDecimal18(long double value) {
    Decimal d;
    // The sign is read before the NaN test and then cleared for NaN, so a NaN never prints with a
    // sign while -INF does.
    d.negative = std::signbit(value);
    if (std::isnan(value)) {
        d.special = true;
        d.negative = false;
        d.digits = "NAN";
        return d;
    }
    if (std::isinf(value)) {
        d.special = true;
        d.digits = d.negative ? "-INF" : "INF";
        return d;
    }
    // Zero of either sign leaves digits empty; only `negative` tells -0 apart.
    if (value == 0) return d;
    char buf[64];
    // "%.17Le" gives one digit before the point and 17 after, 18 significant digits in all,
    // printed from the absolute value so the buffer holds no sign.
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
    // "d.ddddddddddddddddde[+-]x"; the point is the global locale's (a Qt program sets
    // the user's locale), so whatever stands between the first digit and the others is skipped.
    const char* p = buf;
    // For a nonzero finite value the leading digit of %Le is never '0', so digits starts with a
    // significant digit.
    d.digits.push_back(*p++);
    while (*p && !(*p >= '0' && *p <= '9') && *p != 'e' && *p != 'E') ++p;
    while (*p >= '0' && *p <= '9') d.digits.push_back(*p++);
    int exponent = 0;
    // std::atoi reads the exponent's sign, so "e-05" gives -5.
    if (*p == 'e' || *p == 'E') exponent = std::atoi(p + 1);
    // d.ddd x 10^x equals 0.dddd x 10^(x+1); for 123.45 the text ends "e+02" and point becomes 3.
    d.point = exponent + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the decimal digits.
void RoundKeep(Decimal& d, long keep) {
    if (d.special || d.digits.empty()) return;
    // When keep is at least the digit count, nothing is dropped and the digits stay as they are.
    if (keep >= static_cast<long>(d.digits.size())) return;
    // A negative keep puts the rounding place at least two places above the first digit, so the
    // value is below half a unit and becomes zero. keep == 0 takes the general path: 0.6 rounded
    // to 0 decimals has digits "6" and keep 0, rounds up, and becomes "1" with point 1.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    // Only the first dropped digit decides, so this is half away from zero on the magnitude. It
    // applies on top of the 18-digit rounding of ToDecimal18.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        long i = keep - 1;
        // The carry runs through trailing nines: "1996" with keep 3 becomes "199", then "200", and
        // StripTrailingZeros leaves "2" with the point unchanged.
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            // Every kept digit was a nine, so the value grows by one decimal place: 0.999 (point
            // 0) with keep 2 becomes "1" with point 1, that is 1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    StripTrailingZeros(d);
}

// Rounds to `decimals` digits after the decimal point.
void RoundDecimals(Decimal& d, int decimals) {
    if (d.special || d.digits.empty()) return;
    // The kept count is the integer digits plus `decimals`. For 123.456 (point 3) and 2 decimals
    // keep is 5, giving 123.46. For 0.004 (point -2) keep is 0 and the result is zero.
    RoundKeep(d, static_cast<long>(d.point) + decimals);
}

// Digits before the point ("" when the integer part is zero).
std::string IntegerDigits(const Decimal& d) {
    // A point of zero or less means the value is below 1.
    if (d.digits.empty() || d.point <= 0) return {};
    std::string s =
        d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(d.point)));
    // When the point lies past the stored digits, the integer part is padded with zeros: digits
    // "12" with point 4 give "1200".
    s.append(static_cast<size_t>(d.point) - s.size(), '0');
    return s;
}

// Exactly `count` digits after the point.
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    s.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Index into digits of the i-th place after the point. A negative index is a leading zero
        // of a value below 0.1, and an index past the end is a trailing zero.
        const long idx = static_cast<long>(d.point) + i;
        if (idx < 0 || idx >= static_cast<long>(d.digits.size()))
            s.push_back('0');
        else
            s.push_back(d.digits[static_cast<size_t>(idx)]);
    }
    return s;
}

// Groups the digits in threes from the right: "1234567" becomes "1,234,567", with a comma written
// after places 7 and 4.
void InsertThousands(std::string& integer) {
    std::string out;
    const size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        const size_t place = n - i;  // 1 = units
        if (place > 1 && (place - 1) % 3 == 0) out.push_back(',');
    }
    integer.swap(out);
}

// Fixed notation with `decimals` decimals (value already rounded there).
std::string FixedText(const Decimal& d, int decimals, bool thousands) {
    if (d.special) return d.digits;
    std::string integer = IntegerDigits(d);
    // Values below 1 show a single "0" before the point.
    if (integer.empty()) integer = "0";
    if (thousands) InsertThousands(integer);
    std::string s;
    // A value that rounded to zero loses its sign, so -0.001 with 2 decimals gives "0.00".
    if (d.negative && !d.digits.empty()) s.push_back('-');
    s += integer;
    if (decimals > 0) {
        s.push_back('.');
        s += FractionDigits(d, decimals);
    }
    return s;
}

// ---------------------------------------------------------------------------
// The 15 significant digits of FloatToStr without the C library, for the values of
// ordinary size (the result files write millions of them). What they must give is the
// digits of ToDecimal18 followed by RoundKeep(15): the value correctly rounded to 18
// digits, then rounded half up at the 16th. For 1e-40 <= |x| < 1e15 the value is
// x = m 2^q (m the 64-bit mantissa) and x 10^k = m 5^k 2^(q+k) with k >= 0, an exact
// integer product of at most 192 bits: the integer part N (15 digits) and the
// fraction F are exact. The 18-digit rounding rounds F at three decimals (ties to
// even), and the result is N + 1 exactly when that rounding reaches 0.500, that is
// when F >= 0.4995; a carry to 10^15 moves the exponent.

__extension__ typedef unsigned __int128 Uint128;

// Three 64-bit words, least significant first.
struct Wide {
    std::uint64_t w[3] = {0, 0, 0};
};

// Forms the 64 x 128-bit product from two 64 x 64 partial products. `mid` adds the high half of
// the low product to the low half of the high product, and its carry goes into w[2]. The high word
// cannot overflow because hi >> 64 is at most 2^64 - 2.
Wide MultiplyWide(std::uint64_t m, Uint128 p) {
    const Uint128 lo = static_cast<Uint128>(static_cast<std::uint64_t>(p)) * m;
    const Uint128 hi = static_cast<Uint128>(static_cast<std::uint64_t>(p >> 64)) * m;
    Wide r;
    r.w[0] = static_cast<std::uint64_t>(lo);
    const Uint128 mid = (lo >> 64) + static_cast<std::uint64_t>(hi);
    r.w[1] = static_cast<std::uint64_t>(mid);
    r.w[2] = static_cast<std::uint64_t>((mid >> 64) + (hi >> 64));
    return r;
}

// a >> s (s < 192), and the bits shifted out in `low` (a mod 2^s).
Wide ShiftRight(const Wide& a, int s, Wide& low) {
    Wide r;
    low = Wide{};
    // The shift splits into whole words and the bits left over within a word.
    const int words = s / 64;
    const int bits = s % 64;
    for (int i = 0; i < 3; ++i) {
        const int from = i + words;
        std::uint64_t v = 0;
        if (from < 3) v = a.w[from] >> bits;
        // The bits != 0 test avoids a 64-bit shift by 64, which C++ leaves undefined.
        if (bits != 0 && from + 1 < 3) v |= a.w[from + 1] << (64 - bits);
        r.w[i] = v;
    }
    // Words below `words` are shifted out whole; word `words` gives only its low `bits` bits.
    for (int i = 0; i < 3; ++i) {
        if (i < words)
            low.w[i] = a.w[i];
        else if (i == words)
            low.w[i] = bits == 0 ? 0 : a.w[i] & ((std::uint64_t{1} << bits) - 1);
    }
    return r;
}

// a * f for a small factor f; false on an overflow of the three words.
bool MultiplySmall(Wide& a, std::uint64_t f) {
    // Schoolbook multiplication by a 64-bit factor, word by word with a 128-bit carry. A carry
    // left after w[2] means the product needs more than 192 bits. `a` then holds only the
    // truncated product.
    Uint128 carry = 0;
    for (std::uint64_t& word : a.w) {
        const Uint128 v = static_cast<Uint128>(word) * f + carry;
        word = static_cast<std::uint64_t>(v);
        carry = v >> 64;
    }
    return carry == 0;
}

int CompareWide(const Wide& a, const Wide& b) {
    // Compares from the most significant word down and returns -1, 0 or 1.
    for (int i = 2; i >= 0; --i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

// 5^k for k = 0..55 (5^55 < 2^128).
Uint128 PowerOfFive(int k) {
    // The table is built once, on the first call. Callers must keep k within 0..55; FastGeneral15
    // returns before calling when k > 55.
    static const auto table = [] {
        std::array<Uint128, 56> t{};
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 5;
        return t;
    }();
    return table[static_cast<std::size_t>(k)];
}

// The general form of the significant digits D1 D2 ... Dcount (count >= 1, no
// trailing zeros) of the value 0.D1D2... x 10^point, written at out; gives the end.
// Plain notation is at most count + |point| + 3 characters, scientific count + 8.
char* WriteGeneralTextOf(char* out, const char* digits, int count, int point, bool negative,
                         int precision) {
    if (negative) *out++ = '-';
    // e is the exponent of the first digit. For precision 15, 0.00001 (e = -5) is written plainly
    // as "0.00001", while 0.000001 becomes "1E-6" and 1e15 becomes "1E15".
    const int e = point - 1;  // value = D1.D2D3... x 10^e
    if (e >= -5 && e < precision) {
        if (point > 0) {
            // Integer places beyond the stored digits are written as zeros, and the point appears
            // only when digits remain after the integer part.
            for (int i = 0; i < point; ++i) *out++ = i < count ? digits[i] : '0';
            if (count > point) {
                *out++ = '.';
                out = std::copy(digits + point, digits + count, out);
            }
        } else {
            *out++ = '0';
            *out++ = '.';
            // A value below 1 gets -point zeros after "0.": digits "123" with point -2 give
            // "0.00123".
            out = std::fill_n(out, -point, '0');
            out = std::copy(digits, digits + count, out);
        }
    } else {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + count, out);
        }
        *out++ = 'E';
        // The exponent has no '+' sign and no leading zeros, but to_chars writes '-' for a
        // negative one, as in "1.5E-7".
        out = std::to_chars(out, out + 8, e).ptr;
    }
    return out;
}

std::string GeneralTextOf(const char* digits, int count, int point, bool negative, int precision) {
    // The buffer is sized from the length bounds above with spare room, then cut to the length
    // actually written.
    std::string s(static_cast<std::size_t>(count + 12 + std::max(point, -point)), '\0');
    s.resize(static_cast<std::size_t>(
        WriteGeneralTextOf(s.data(), digits, count, point, negative, precision) - s.data()));
    return s;
}

// The general form of rounded digits.
std::string GeneralTextOf(const Decimal& d, int precision) {
    // Empty digits is zero and prints "0" whatever the sign flag says.
    if (d.digits.empty()) return "0";
    return GeneralTextOf(d.digits.data(), static_cast<int>(d.digits.size()), d.point, d.negative,
                         precision);
}

// fraction / 2^s >= threshold / scale, for the fraction of a product of 128 bits.
bool FractionAtLeast(Uint128 fraction, int s, std::uint64_t scale, std::uint64_t threshold) {
    // fraction / 2^s >= threshold / scale rearranged as fraction x scale >= threshold x 2^s. With
    // s <= 113 and scale 10000, both sides stay below 2^127.
    return fraction * scale >= (static_cast<Uint128>(threshold) << s);
}

// The same for a fraction of three words; false also when it cannot be decided here.
bool FractionAtLeast(const Wide& fraction, int s, std::uint64_t scale, std::uint64_t threshold,
                     bool& decided) {
    Wide lhs = fraction;
    Wide rhs;
    // The right side starts as 2^s, a single set bit; s < 178 keeps s / 64 within the three words.
    rhs.w[s / 64] = std::uint64_t{1} << (s % 64);
    // `decided` turns false when either product needs more than 192 bits; the comparison is then
    // not made and the caller falls back to the library.
    decided = MultiplySmall(lhs, scale) && MultiplySmall(rhs, threshold);
    return decided && CompareWide(lhs, rhs) >= 0;
}

// Two digits of every number below 100.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The `pairs` x 2 digits of v (v < 100^pairs) at out.
void WriteDigitPairs(char* out, std::uint32_t v, int pairs) {
    // Writes from the right two digits per step, leading zeros included: v = 5 with pairs 2 gives
    // "0005".
    for (int i = pairs - 1; i >= 0; --i) {
        const std::uint32_t pair = v % 100;
        v /= 100;
        out[2 * i] = DigitPairs[2 * pair];
        out[2 * i + 1] = DigitPairs[2 * pair + 1];
    }
}

// FloatToStr's text of the value with 15 significant digits, as RoundKeep(ToDecimal18(
// value), 15) gives them, written at out (32 characters at least); gives the end, or
// nullptr when the value is outside the range this handles (the caller then takes the
// C library's conversion).
char* FastGeneral15(long double value, char* out) {
    // The bit reading below assumes the 80-bit extended format with an explicit leading mantissa
    // bit; any other long double fails to compile.
    static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended format");
    // The x87 format: the 64-bit mantissa with its leading bit, then the sign and the
    // biased exponent; all read off the bits (no x87 arithmetic).
    unsigned char bytes[sizeof(long double)];
    // The representation is copied to bytes to read its fields without aliasing the long double.
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t m;
    // On x86 the first eight bytes are the mantissa, with the leading bit at bit 63.
    std::memcpy(&m, bytes, sizeof m);
    // Byte 9 holds the sign in its top bit, and bytes 8 and 9 together hold the 15-bit exponent
    // biased by 16383. Subtracting 16382 instead gives the exponent for a mantissa read as m /
    // 2^64.
    const bool negative = (bytes[9] & 0x80) != 0;
    const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    const int e2 = biased - 16382;  // |value| = a = (m / 2^64) 2^e2
    // 0, denormals, infinities and NaNs, and values far outside 1e-40 to 1e15: the
    // library's (2^-134 < 1e-40 and 2^50 > 1e15)
    if ((m >> 63) == 0 || e2 < -134 || e2 > 50) return nullptr;
    const int q = e2 - 64;                                 // a = m 2^q
    constexpr std::uint64_t Low15 = 100000000000000ULL;    // 10^14
    constexpr std::uint64_t High15 = 1000000000000000ULL;  // 10^15
    // a lies in [2^(e2-1), 2^e2): the decimal exponent E of its first digit (a in
    // [10^E, 10^(E+1))) is g or g + 1 for g = floor((e2 - 1) log10 2) (78913 / 2^18 is
    // log10 2 to six digits, exact enough for these exponents). n = floor(a 10^(14 - g))
    // then has 15 digits (E = g) or 16 (E = g + 1), F is the fraction.
    const int g = ((e2 - 1) * 78913) >> 18;
    const int k = 14 - g;
    const int s = -(q + k);
    // k < 0 is a value too large for 15 integer digits; k > 55 is past the power table. s must
    // stay within 1..177 so that the shifts and the 2^s comparison stay inside three words.
    if (k < 0 || k > 55 || s <= 0 || s >= 178) return nullptr;
    // The 18-digit rounding (ties to even) rounds up at the 16th digit exactly when
    // F >= 0.4995 (15 digits: the 16th to 18th digits are F x 1000 rounded), or, with
    // 16 digits and r the last one, when r >= 5 or r = 4 and F >= 0.995.
    std::uint64_t n;
    bool upAt4995, upAt995;
    // k <= 27 keeps 5^k below 2^63, so m x 5^k fits 128 bits. s <= 113 keeps the fraction times
    // 10000 below 2^127 for the two-argument FractionAtLeast.
    if (k <= 27 && s <= 113) {
        // 5^k < 2^63: the product fits in 128 bits, and 10000 times the fraction too
        const Uint128 product =
            static_cast<Uint128>(m) * static_cast<std::uint64_t>(PowerOfFive(k));
        const Uint128 integer = product >> s;
        // An integer part wider than 64 bits cannot be held in n.
        if ((integer >> 64) != 0) return nullptr;
        n = static_cast<std::uint64_t>(integer);
        const Uint128 fraction = product & ((Uint128{1} << s) - 1);
        if (n < High15) {
            upAt4995 = FractionAtLeast(fraction, s, 10000, 4995);
            upAt995 = false;
        } else {
            upAt4995 = false;
            // With 16 digits, a last digit r >= 5 rounds up on its own, as checked below. Only r =
            // 4 needs the fraction, because 4 followed by F >= 0.995 rounds to 5.00 at 18 digits.
            upAt995 = n % 10 == 4 && FractionAtLeast(fraction, s, 1000, 995);
        }
    } else {
        const Wide product = MultiplyWide(m, PowerOfFive(k));  // a 10^k = product 2^(q+k)
        Wide fraction;
        const Wide integer = ShiftRight(product, s, fraction);
        // The integer part must fit in one word to be held in n.
        if (integer.w[1] != 0 || integer.w[2] != 0) return nullptr;
        n = integer.w[0];
        bool decided = true;
        // For a given n at most one of the two calls runs, so `decided` reflects that call. When
        // neither runs it stays true.
        upAt4995 = n < High15 && FractionAtLeast(fraction, s, 10000, 4995, decided);
        upAt995 = n >= High15 && n % 10 == 4 && FractionAtLeast(fraction, s, 1000, 995, decided);
        if (!decided) return nullptr;
    }
    int point;
    // An n outside 10^14..10^16 would mean g was misjudged; the library handles that value
    // instead.
    if (n < Low15 || n >= 10 * High15) return nullptr;  // (not for these exponents)
    if (n < High15) {
        // Fifteen digits: the value is 0.n x 10^(g+1). A 16-digit n has one more integer digit,
        // hence g + 2, and its last digit is rounded off.
        point = g + 1;
        if (upAt4995) ++n;
    } else {
        point = g + 2;
        const std::uint64_t last = n % 10;
        n /= 10;
        if (last >= 5 || upAt995) ++n;
    }
    // below 1e-40: the library's
    if (point - 1 < -40) return nullptr;
    // A carry out of all nines gives 10^15, which becomes 10^14 one place higher:
    // 0.9999999999999999 prints as "1".
    if (n == High15) {
        n = Low15;
        ++point;
    }
    // the 15 digits of n: 7 and 8 digits in 32-bit halves
    char digits[16];
    // n < 10^15 splits into a 7-digit high part and an 8-digit low part, both within 32 bits. The
    // high part gives its first digit directly and three digit pairs; the low part gives four
    // pairs.
    const auto high = static_cast<std::uint32_t>(n / 100000000);
    const auto low = static_cast<std::uint32_t>(n % 100000000);
    digits[0] = static_cast<char>('0' + high / 1000000);
    WriteDigitPairs(digits + 1, high % 1000000, 3);
    WriteDigitPairs(digits + 7, low, 4);
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') --count;
    return WriteGeneralTextOf(out, digits, count, point, negative, 15);
}

// General form with `precision` significant digits.
std::string GeneralText(long double value, int precision) {
    // Zero of either sign is "0"; the fast path would return nullptr for it.
    if (value == 0) return "0";
    // Only the 15-digit form has the fast path; any value it declines, and any other precision,
    // goes through ToDecimal18.
    if (precision == 15) {
        char text[FloatTextMax];
        if (char* end = FastGeneral15(value, text)) return std::string(text, end);
    }
    return GeneralTextByLibrary(value, precision);
}

}  // namespace

// Gives the same text as the fast path for every value: the 18-digit conversion, rounding half up
// to `precision` digits, then the general form.
std::string GeneralTextByLibrary(long double value, int precision) {
    Decimal d = ToDecimal18(value);
    // NaN and infinities return their text, "NAN", "INF" or "-INF", unchanged.
    if (d.special) return d.digits;
    RoundKeep(d, precision);
    return GeneralTextOf(d, precision);
}

namespace {

// ---------------------------------------------------------------------------
// FormatFloat patterns.

struct Token {
    // Zero and Hash are digit placeholders; Point and Comma print nothing themselves and act only
    // through the Section fields.
    enum Kind { Zero, Hash, Point, Comma, Literal, Exponent } kind;
    std::string text;         // Literal
    bool alwaysSign = false;  // Exponent: "E+" (true) or "E-" (false)
    int expDigits = 0;        // Exponent: minimum digits
    bool upper = true;        // Exponent: 'E' or 'e'
};

// Built by ScanSection from one ';'-separated part of a FormatFloat pattern and then read by
// RoundForSection and ApplySection.
struct Section {
    std::vector<Token> tokens;
    int digitCount = 0;      // placeholders
    int decimalIndex = -1;   // placeholders before the point
    int firstDigit = 32767;  // index of the first '0' placeholder
    int lastDigit = 0;       // index after the last '0' placeholder
    bool thousands = false;
    bool scientific = false;
};

// A ';' inside single or double quotes does not split. After the second split the rest of the
// pattern, including any further ';', becomes the third section: "0.00;(0.00);'zero'" gives three
// parts.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.push_back(pattern.substr(start, i - start));
            start = i + 1;
            if (out.size() == 2) break;  // at most three sections
        }
    }
    out.push_back(pattern.substr(start));
    return out;
}

Section ScanSection(std::string_view s) {
    Section sec;
    // Adjacent literal characters merge into one token.
    auto literal = [&](std::string_view text) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == Token::Literal)
            sec.tokens.back().text.append(text);
        else
            sec.tokens.push_back({Token::Literal, std::string(text)});
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
            case '"':
            case '\'': {
                // An unterminated quote runs to the end of the section; the quote characters
                // themselves are not output.
                const size_t end = s.find(c, i + 1);
                const size_t stop = end == std::string_view::npos ? s.size() : end;
                literal(s.substr(i + 1, stop - i - 1));
                i = stop;
                break;
            }
            case '0':
                // True only at the first '0', because digitCount only grows afterwards.
                if (sec.digitCount < sec.firstDigit) sec.firstDigit = sec.digitCount;
                ++sec.digitCount;
                sec.lastDigit = sec.digitCount;
                sec.tokens.push_back({Token::Zero, {}});
                break;
            case '#':
                ++sec.digitCount;
                sec.tokens.push_back({Token::Hash, {}});
                break;
            case '.':
                // Only the first '.' sets the decimal index; later points are tokens that print
                // nothing.
                if (sec.decimalIndex < 0) sec.decimalIndex = sec.digitCount;
                sec.tokens.push_back({Token::Point, {}});
                break;
            case ',':
                // A comma anywhere in the section turns on grouping of the whole integer part.
                sec.thousands = true;
                sec.tokens.push_back({Token::Comma, {}});
                break;
            case 'E':
            case 'e':
                // Only "E+" or "E-" make an exponent, and only the first one in a section. Any
                // other 'E' or 'e' is literal text. The zeros that follow give the minimum
                // exponent digits, so "0.00E+00" has two.
                if (!sec.scientific && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
                    Token t{Token::Exponent, {}};
                    t.alwaysSign = s[i + 1] == '+';
                    t.upper = c == 'E';
                    i += 2;
                    while (i < s.size() && s[i] == '0') {
                        ++t.expDigits;
                        ++i;
                    }
                    // Steps back one character, so the loop's ++i lands on the first character
                    // after the exponent zeros.
                    --i;
                    t.expDigits = std::min(t.expDigits, 4);
                    sec.scientific = true;
                    sec.tokens.push_back(t);
                } else {
                    literal(s.substr(i, 1));
                }
                break;
            default:
                literal(s.substr(i, 1));
                break;
        }
    }
    // Without a point, every placeholder is an integer place.
    if (sec.decimalIndex < 0) sec.decimalIndex = sec.digitCount;
    return sec;
}

// The rounded digits of `value` for a section (fixed or scientific).
Decimal RoundForSection(long double value, const Section& sec, int& exponent) {
    Decimal d = ToDecimal18(value);
    exponent = 0;
    if (d.special) return d;
    if (sec.scientific) {
        // Scientific form keeps as many significant digits as there are placeholders, at least
        // one. The exponent is then chosen so that decimalIndex digits stand before the point.
        // "0.00E+00" has 3 placeholders and decimalIndex 1, so 12345 becomes "123" with exponent
        // 4, printed "1.23E+04".
        RoundKeep(d, std::max(sec.digitCount, 1));
        // Zero keeps exponent 0.
        if (!d.digits.empty()) {
            exponent = d.point - sec.decimalIndex;
            d.point = sec.decimalIndex;
        }
    } else {
        // Fixed form rounds at the count of fractional placeholders: "#,##0.00" has 6 placeholders
        // and decimalIndex 4, so it rounds at 2 decimals.
        RoundDecimals(d, sec.digitCount - sec.decimalIndex);
    }
    return d;
}

std::string ApplySection(const Section& sec, const Decimal& d, int exponent, bool minus) {
    std::string out;
    if (minus) out.push_back('-');
    const int intPlaces = sec.decimalIndex;
    const int fracPlaces = sec.digitCount - sec.decimalIndex;
    std::string integer = IntegerDigits(d);
    // The '0' placeholders from the first '0' up to the point force that many integer digits:
    // "#00.#" has firstDigit 1 and decimalIndex 3, so 5 prints as "05".
    const int minInt = sec.firstDigit < sec.decimalIndex ? sec.decimalIndex - sec.firstDigit : 0;
    if (static_cast<int>(integer.size()) < minInt)
        integer.insert(0, static_cast<size_t>(minInt) - integer.size(), '0');
    const std::string fraction = FractionDigits(d, fracPlaces);
    // Fractional digits are shown up to the last '0' placeholder, and further up to the last
    // nonzero digit covered by a '#'. With "0.0##", 1.5 shows one decimal ("1.5") and 1.25 shows
    // two ("1.25").
    int fracShown = std::max(sec.lastDigit - sec.decimalIndex, 0);
    for (int j = fracPlaces; j > fracShown; --j) {
        if (fraction[static_cast<size_t>(j - 1)] != '0') {
            fracShown = j;
            break;
        }
    }
    const int L = static_cast<int>(integer.size());
    // Writes the digit at `place` and, when grouping, a comma after places 4, 7 and so on.
    auto putInt = [&](int place) {  // place 1 = units
        out.push_back(integer[static_cast<size_t>(L - place)]);
        if (sec.thousands && place > 1 && (place - 1) % 3 == 0) out.push_back(',');
    };
    int placeholder = 0;
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
            case Token::Zero:
            case Token::Hash:
                // At the first placeholder, integer digits beyond the pattern's integer places are
                // written all at once, so a value wider than the pattern keeps all of its digits.
                if (placeholder == 0)
                    for (int p = L; p > intPlaces; --p) putInt(p);
                if (placeholder < intPlaces) {
                    const int place = intPlaces - placeholder;
                    // Places above the integer's length print nothing. Because `integer` was
                    // padded to minInt, the '0' places still print zeros.
                    if (place <= L) putInt(place);
                } else {
                    const int j = placeholder - intPlaces;
                    if (j < fracShown) {
                        // The point is written just before the first shown fractional digit, so no
                        // point appears when fracShown is 0.
                        if (j == 0) out.push_back('.');
                        out.push_back(fraction[static_cast<size_t>(j)]);
                    }
                }
                ++placeholder;
                break;
            case Token::Literal:
                out += t.text;
                break;
            case Token::Exponent: {
                out.push_back(t.upper ? 'E' : 'e');
                // A negative exponent always prints '-'; '+' appears only for "E+".
                if (exponent < 0)
                    out.push_back('-');
                else if (t.alwaysSign)
                    out.push_back('+');
                std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
                if (static_cast<int>(e.size()) < t.expDigits)
                    e.insert(0, static_cast<size_t>(t.expDigits) - e.size(), '0');
                out += e;
                break;
            }
            // Point and Comma act only through fracShown and putInt.
            case Token::Point:
            case Token::Comma:
                break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Text to number.

bool IsBlank(char c) {
    // Bytes 1 through 32, control characters and space, count as blank; NUL does not.
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits [. digits] [(E|e) [sign] digits], at least one mantissa digit.
struct ParsedNumber {
    bool negative = false;
    std::string digits;   // all mantissa digits, leading zeros removed
    long long exp10 = 0;  // value = digits x 10^exp10 (saturated)
};

// Accepts forms such as "12.", ".5" and "-3e+2", but not "." alone. An exponent must have digits.
// Any text left after the trimmed number fails, and there is no grouping separator.
bool ParseNumber(std::string_view text, ParsedNumber& out) {
    std::string_view s = Trim(text);
    size_t i = 0;
    out = ParsedNumber{};
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.negative = s[i++] == '-';
    std::string digits;
    long long fracLen = 0;
    bool any = false;
    while (i < s.size() && IsDigit(s[i])) {
        digits.push_back(s[i++]);
        any = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            digits.push_back(s[i++]);
            ++fracLen;
            any = true;
        }
    }
    if (!any) return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNeg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNeg = s[i++] == '-';
        if (i >= s.size() || !IsDigit(s[i])) return false;
        while (i < s.size() && IsDigit(s[i])) {
            // The exponent stops growing once it reaches 10^9, so a long exponent cannot overflow
            // long long. The magnitude checks in TryStrToFloat then treat it as out of range or
            // zero.
            if (exponent < 1000000000LL) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (expNeg) exponent = -exponent;
    }
    if (i != s.size()) return false;
    const size_t nz = digits.find_first_not_of('0');
    // A number of only zeros clears digits and exp10 but keeps the sign.
    if (nz == std::string::npos) {
        out.digits.clear();
        out.exp10 = 0;
    } else {
        out.digits = digits.substr(nz);
        // Mantissa digits keep their trailing zeros: "12.50e3" gives digits "1250", fracLen 2 and
        // exp10 = 3 - 2 = 1, that is 1250 x 10.
        out.exp10 = exponent - fracLen;
    }
    return true;
}

// Throws EConvertError whose message quotes the text.
[[noreturn]] void ThrowNotFloat(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' は正しい数値ではありません");
}

// ---------------------------------------------------------------------------
// Dates.

constexpr long long kDateDelta = 693594;  // days from 0001-01-01 (day 1) to 1899-12-30
constexpr long long kMSecsPerDay = 86400000;
constexpr long long kMaxDayNumber = 3652059;  // 9999-12-31

// Gregorian rule: every fourth year is a leap year, except century years not divisible by 400.
bool IsLeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; callers check it before calling.
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Day number (0001-01-01 = 1) and milliseconds of the day, as the platform's time stamp.
bool ToTimeStamp(double date, long long& day, long long& msec) {
    // Anything beyond 1e7 days is far past the last day this code accepts, and rejecting it keeps
    // the millisecond count within long long.
    if (!std::isfinite(date) || std::fabs(date) > 1e7) return false;
    const long double ms =
        std::nearbyint(static_cast<long double>(date) * static_cast<long double>(kMSecsPerDay));
    const auto total = static_cast<long long>(ms);
    // The division truncates toward zero and msec takes the magnitude. A negative date keeps the
    // day of its integer part, and its fraction is read as a time of day. For -1.25, total is
    // -108000000, day becomes kDateDelta - 1, and msec is 21600000, six hours.
    day = total / kMSecsPerDay + kDateDelta;
    msec = (total < 0 ? -total : total) % kMSecsPerDay;
    return true;
}

// Takes whole 400-, 100-, 4- and 1-year cycles off a zero-based day count (D4 = 1461, D100 =
// 36524, D400 = 146097), then walks the months. t = 366 leaves d = 0 with y = 2, the first day of
// year 2.
bool DayNumberToDate(long long t, int& year, int& month, int& day) {
    if (t <= 0 || t > kMaxDayNumber) return false;
    constexpr long long D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    long long y = 1;
    --t;
    while (t >= D400) {
        t -= D400;
        y += 400;
    }
    long long i = t / D100, d = t % D100;
    // i reaches 4 only on the last day of a 400-year cycle, a leap day 366 of the fourth century,
    // so it is kept in the third century's count.
    if (i == 4) {
        --i;
        d += D100;
    }
    y += i * 100;
    i = d / D4;
    d %= D4;
    y += i * 4;
    i = d / D1;
    d %= D1;
    // The same for the last day of a four-year cycle, which is day 366 of its leap year.
    if (i == 4) {
        --i;
        d += D1;
    }
    y += i;
    year = static_cast<int>(y);
    int m = 1;
    // d is the zero-based day of the year; it ends as the zero-based day of the month.
    for (;;) {
        const int dim = DaysInMonth(year, m);
        if (d < dim) break;
        d -= dim;
        ++m;
    }
    month = m;
    day = static_cast<int>(d) + 1;
    return true;
}

std::string Pad(long long value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

// Number of 1..maxLen digits at s[i]; false when there are none or too many.
bool ReadDigits(std::string_view s, size_t& i, int maxLen, int& value, int& len) {
    value = 0;
    len = 0;
    while (i < s.size() && IsDigit(s[i])) {
        if (++len > maxLen) return false;
        value = value * 10 + (s[i] - '0');
        ++i;
    }
    return len > 0;
}

// ---------------------------------------------------------------------------
// Format.

// Display width as the original's Shift-JIS text: one column for ASCII and half-width
// katakana, two for every other character.
size_t Cp932Width(std::string_view s, size_t maxColumns, size_t* bytesWithin = nullptr) {
    size_t columns = 0, i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = 1;
        char32_t cp = c;
        if (c >= 0xC0 && c < 0xE0) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c < 0xF8) {
            len = 4;
            cp = c & 0x07;
        }
        // A sequence cut off by the end of the text counts as one byte.
        if (i + len > s.size()) len = 1;
        for (size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        // Stray bytes, whether continuation bytes, 0xF8 and above, or a truncated sequence, count
        // as one column each.
        const size_t w = (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) || len == 1) ? 1 : 2;
        if (columns + w > maxColumns) break;
        columns += w;
        i += len;
    }
    if (bytesWithin) *bytesWithin = i;
    return columns;
}

// Thrown for a bad specifier, or for an argument of the wrong kind for its type letter.
[[noreturn]] void ThrowInvalidFormat(std::string_view pattern) {
    throw EWynError("書式 '" + std::string(pattern) + "' が無効または引数と互換性がありません");
}

// Thrown when a specifier or '*' needs an argument past the end of the list.
[[noreturn]] void ThrowArgumentMissing(std::string_view pattern) {
    throw EWynError("書式 '" + std::string(pattern) + "' に対する引数がありません");
}

}  // namespace

// ===========================================================================

std::string FloatToStr(long double value) { return GeneralText(value, 15); }

// Writes the FloatToStr text without building a string on the fast path. The buffer must hold the
// longest text the library path can give; AppendFloatToStr passes FloatTextMax bytes.
char* WriteFloatText(char* out, long double value) {
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    if (char* end = FastGeneral15(value, out)) return end;
    const std::string text = GeneralTextByLibrary(value, 15);
    return std::copy(text.begin(), text.end(), out);
}

// Appends the FloatToStr text through a stack buffer.
void AppendFloatToStr(std::string& text, long double value) {
    char buffer[FloatTextMax];
    text.append(buffer, WriteFloatText(buffer, value));
}

// Up to three sections: positive, negative and zero. The negative section prints no '-' of its
// own, so its literals must show the sign. The zero section is used when the rounded value is
// zero.
std::string FormatFloat(std::string_view pattern, long double value) {
    // An empty pattern gives the FloatToStr text.
    if (pattern.empty()) return FloatToStr(value);
    const auto sections = SplitSections(pattern);
    // A missing or empty section falls back to the first one.
    auto section = [&](size_t index) -> std::string_view {
        if (index < sections.size() && !sections[index].empty()) return sections[index];
        return sections[0];
    };
    auto usesOwn = [&](size_t index) {
        return index < sections.size() && !sections[index].empty();
    };

    // NaN and infinities skip the pattern entirely.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    Section sec = ScanSection(section(0));
    int exponent = 0;
    // The first section always rounds first, and that rounded value picks the section. With
    // "0.00;(0.00)", -0.001 rounds to zero, takes no negative section, and prints "0.00" without a
    // minus.
    Decimal d = RoundForSection(value, sec, exponent);
    bool minus = false;
    if (!d.digits.empty() && d.negative) {
        if (usesOwn(1)) {
            // The negative section rounds again at its own placeholders. If that gives zero, the
            // zero-section test below still applies.
            sec = ScanSection(section(1));
            d = RoundForSection(value, sec, exponent);
        } else {
            minus = true;
        }
    }
    if (d.digits.empty() && usesOwn(2)) {
        sec = ScanSection(section(2));
        // The zero section formats an exact zero with its own placeholders.
        d = RoundForSection(0.0L, sec, exponent);
        minus = false;
    }
    // No section ever prints "-0".
    if (d.digits.empty()) minus = false;
    return ApplySection(sec, d, exponent, minus);
}

std::string IntToStr(long long value) { return std::to_string(value); }

// Replaces control bytes with caret notation: byte 1 becomes "^A", NUL "^@" and DEL "^?". Output
// stops once it reaches ShownItemLimit bytes, so carets use up the limit twice as fast. A cut text
// gets a marker that contains text.size().
std::string ShownItem(std::string_view text) {
    std::string shown;
    std::size_t i = 0;
    for (; i < text.size() && shown.size() < ShownItemLimit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            shown += '^';
            shown += static_cast<char>(c == 0x7F ? '?' : c + '@');
        } else {
            shown += static_cast<char>(c);
        }
    }
    // The cut falls on the start of a character (not inside a UTF-8 sequence).
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        shown += text[i];
        ++i;
    }
    if (i < text.size()) shown += "…（全 " + std::to_string(text.size()) + " バイト）";
    return shown;
}

// Specifiers take the form %[index:][-][width][.prec]type, where the type letter D, U, X, F, N or
// S is case-insensitive. Arguments are used in order from `next`. An index moves `next`, and the
// arguments after it continue from there. A '*' takes a long long argument as width or precision.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    const FormatArg* argv = args.begin();
    const size_t argc = args.size();
    size_t next = 0;
    size_t i = 0;
    // A '*' needs an integer argument; a missing one and a non-integer one throw different errors.
    auto takeInt = [&]() -> long long {  // '*' width or precision
        if (next >= argc) ThrowArgumentMissing(pattern);
        const auto* v = std::get_if<long long>(&argv[next].value);
        if (!v) ThrowInvalidFormat(pattern);
        ++next;
        return *v;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        ++i;
        if (i >= pattern.size()) ThrowInvalidFormat(pattern);
        if (pattern[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." prec] type
        long long number = -1;
        bool haveNumber = false;
        auto readNumber = [&]() -> bool {
            if (i < pattern.size() && pattern[i] == '*') {
                ++i;
                number = takeInt();
                return true;
            }
            if (i < pattern.size() && IsDigit(pattern[i])) {
                number = 0;
                while (i < pattern.size() && IsDigit(pattern[i])) {
                    // Digits beyond about 10^5 stop adding, so a long width cannot overflow.
                    if (number < 100000) number = number * 10 + (pattern[i] - '0');
                    ++i;
                }
                return true;
            }
            return false;
        };
        haveNumber = readNumber();
        // A number followed by ':' is an argument index, not a width; a '*' index is also allowed,
        // but a negative one is rejected.
        if (haveNumber && i < pattern.size() && pattern[i] == ':') {
            if (number < 0) ThrowInvalidFormat(pattern);
            next = static_cast<size_t>(number);
            ++i;
            haveNumber = false;
        }
        bool left = false;
        // '-' is read only when no number has been read yet: in "%-5d" the '-' comes before the
        // width, while in "%1:-5d" it comes after the index.
        if (!haveNumber && i < pattern.size() && pattern[i] == '-') {
            left = true;
            ++i;
        }
        long long width = -1;
        if (!haveNumber) haveNumber = readNumber();
        if (haveNumber) width = number;
        // Written digits are never negative, so a negative width here is either a negative '*'
        // argument or -1 for no width; -1 becomes 0.
        if (width < 0) {  // a negative '*' width left-aligns, as in C
            if (haveNumber) left = true;
            width = haveNumber ? -width : 0;
        }
        long long precision = -1;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            // A '.' with no number after it means precision 0.
            if (readNumber())
                precision = number;
            else
                precision = 0;
        }
        if (i >= pattern.size()) ThrowInvalidFormat(pattern);
        // The type letter is upper-cased, so "%d" and "%D" are the same.
        const char type = static_cast<char>(pattern[i] >= 'a' && pattern[i] <= 'z' ? pattern[i] - 32
                                                                                   : pattern[i]);
        ++i;
        // The value argument comes after any arguments taken by '*'.
        if (next >= argc) ThrowArgumentMissing(pattern);
        const auto& value = argv[next++].value;
        std::string text;
        switch (type) {
            case 'D':
            case 'U':
            case 'X': {
                const auto* v = std::get_if<long long>(&value);
                if (!v) ThrowInvalidFormat(pattern);
                bool negative = false;
                std::string digits;
                if (type == 'D') {
                    negative = *v < 0;
                    // The magnitude is formed by unsigned negation, so the most negative long long
                    // still prints.
                    const unsigned long long mag = negative
                                                       ? 0ULL - static_cast<unsigned long long>(*v)
                                                       : static_cast<unsigned long long>(*v);
                    digits = std::to_string(mag);
                } else {
                    // Negative 32-bit values as the platform's unsigned 32-bit pattern.
                    unsigned long long u = static_cast<unsigned long long>(*v);
                    // Negative values within int range keep only their low 32 bits: -1 gives
                    // "FFFFFFFF" with %x and "4294967295" with %u. Values below that print their
                    // full 64-bit pattern.
                    if (*v < 0 && *v >= std::numeric_limits<int>::min()) u &= 0xFFFFFFFFULL;
                    char buf[32];
                    std::snprintf(buf, sizeof buf, type == 'U' ? "%llu" : "%llX", u);
                    digits = buf;
                }
                // For integers, precision is a minimum digit count, padded with zeros after the
                // '-'.
                if (precision > 0 && static_cast<long long>(digits.size()) < precision)
                    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                text = (negative ? "-" : "") + digits;
                break;
            }
            case 'F':
            case 'N': {
                long double x;
                // F and N also take integer arguments.
                if (const auto* f = std::get_if<long double>(&value))
                    x = *f;
                else if (const auto* n = std::get_if<long long>(&value))
                    x = static_cast<long double>(*n);
                else
                    ThrowInvalidFormat(pattern);
                // Two decimals by default, at most 18. Traced for "%.1n" with 1234.56: digits
                // "123456" with point 4 round at keep 5 to "12346", giving "1,234.6".
                const int decimals =
                    precision < 0 ? 2 : static_cast<int>(std::min<long long>(precision, 18));
                Decimal d = ToDecimal18(x);
                RoundDecimals(d, decimals);
                text = FixedText(d, decimals, type == 'N');
                break;
            }
            case 'S': {
                const auto* s = std::get_if<std::string>(&value);
                if (!s) ThrowInvalidFormat(pattern);
                // For S, precision limits the display columns, cut at a character boundary.
                if (precision >= 0) {
                    size_t bytes = 0;
                    Cp932Width(*s, static_cast<size_t>(precision), &bytes);
                    text = s->substr(0, bytes);
                } else {
                    text = *s;
                }
                break;
            }
            default:
                ThrowInvalidFormat(pattern);
        }
        // Width is counted in display columns, two for a wide character, and filled with spaces.
        const size_t columns = Cp932Width(text, std::numeric_limits<size_t>::max());
        const size_t pad =
            static_cast<size_t>(width) > columns ? static_cast<size_t>(width) - columns : 0;
        if (left) {
            out += text;
            out.append(pad, ' ');
        } else {
            out.append(pad, ' ');
            out += text;
        }
    }
    return out;
}

bool TryStrToFloat(std::string_view text, long double& out) {
    ParsedNumber p;
    if (!ParseNumber(text, p)) return false;
    // An all-zero number keeps its sign: "-0" gives -0.0.
    if (p.digits.empty()) {
        out = p.negative ? -0.0L : 0.0L;
        return true;
    }
    // Magnitude: value lies in [10^(m-1), 10^m).
    const long long magnitude = static_cast<long long>(p.digits.size()) + p.exp10;
    // Past this magnitude the value surely overflows the extended range; values just under it are
    // checked after conversion.
    if (magnitude > 4934) return false;  // beyond the extended range
    // Far below the smallest denormal, such values become a signed zero without calling the
    // library.
    if (magnitude < -4960) {
        out = p.negative ? -0.0L : 0.0L;
        return true;
    }
    // Rebuilt as bare digits and an exponent, so the library sees no sign, no point and no
    // locale-dependent character.
    const std::string clean = p.digits + "e" + std::to_string(p.exp10);
    long double v = 0;
#if defined(__GLIBC__)
    // A "C" locale is created once, so the global locale set by the program cannot change how the
    // number is read.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    errno = 0;
    v = strtold_l(clean.c_str(), &end, cLocale);
    if (end != clean.c_str() + clean.size()) return false;
    // ERANGE with an infinite result is overflow and fails; ERANGE on underflow keeps the tiny or
    // zero result.
    if (errno == ERANGE && std::isinf(v)) return false;
#else
    const auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (r.ptr != clean.data() + clean.size()) return false;
    // On out of range, a positive magnitude is taken as overflow and fails; otherwise it is
    // underflow and gives 0.
    if (r.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) return false;
        v = 0;
    } else if (r.ec != std::errc()) {
        return false;
    }
#endif
    if (std::isinf(v)) return false;
    // The sign is applied after conversion, since `clean` carries none.
    out = p.negative ? -v : v;
    return true;
}

long double StrToFloat(std::string_view text) {
    long double v;
    if (!TryStrToFloat(text, v)) ThrowNotFloat(text);
    return v;
}

// Trimmed text, an optional sign, then decimal digits only. Accumulation stops past 2147483648, so
// the long long never overflows and "-2147483648" is still accepted.
bool TryStrToInt(std::string_view text, int& out) {
    const std::string_view s = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view text) {
    int v;
    if (!TryStrToInt(text, v))
        throw EConvertError("'" + std::string(text) + "' は正しい整数値ではありません");
    return v;
}

// Gives `def` for any text TryStrToInt rejects.
int StrToIntDef(std::string_view text, int def) {
    int v;
    return TryStrToInt(text, v) ? v : def;
}

// Gives the value in ten-thousandths as an int64, rounded half to even on the decimal digits
// without floating point. "1.23456" has shift -1: kept "12345" and rest "6" round up to 12346.
// "0.00015" keeps "1", and its rest "5" rounds the odd digit up to 2. "0.00005" has no kept digits
// and gives 0.
bool TryStrToFixed4(std::string_view text, std::int64_t& out) {
    ParsedNumber p;
    if (!ParseNumber(text, p)) return false;
    if (p.digits.empty()) {
        out = 0;
        return true;
    }
    // ten-thousandths = digits x 10^(exp10 + 4)
    const long long shift = p.exp10 + 4;
    std::string kept;
    bool up = false;
    if (shift >= 0) {
        // More than 19 digits cannot fit in the 64-bit magnitude.
        if (static_cast<long long>(p.digits.size()) + shift > 19) return false;
        kept = p.digits + std::string(static_cast<size_t>(shift), '0');
    } else {
        const long long drop = -shift;
        const long long size = static_cast<long long>(p.digits.size());
        if (drop > size) {
            kept.clear();  // below half of the last unit: the first dropped digit is 0
        } else {
            kept = p.digits.substr(0, static_cast<size_t>(size - drop));
            const std::string rest = p.digits.substr(static_cast<size_t>(size - drop));
            if (rest[0] > '5') {
                up = true;
            } else if (rest[0] == '5') {
                // A tie is exact only when every later dropped digit is zero; anything beyond
                // rounds up.
                const bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
                const bool odd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
                up = beyond || odd;
            }
        }
        if (kept.size() > 19) return false;
    }
    unsigned long long mag = 0;
    for (char c : kept) {
        const unsigned long long digit = static_cast<unsigned long long>(c - '0');
        // Checked before each digit, so the unsigned magnitude never wraps.
        if (mag > (std::numeric_limits<unsigned long long>::max() - digit) / 10) return false;
        mag = mag * 10 + digit;
    }
    if (up) ++mag;
    // A negative value may reach 2^63, one more than the positive limit.
    const unsigned long long limit = p.negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (mag > limit) return false;
    // Unsigned negation gives the two's-complement pattern, so a magnitude of 2^63 becomes the
    // int64 minimum.
    out = p.negative ? static_cast<std::int64_t>(0ULL - mag) : static_cast<std::int64_t>(mag);
    return true;
}

std::int64_t StrToFixed4(std::string_view text) {
    std::int64_t v;
    if (!TryStrToFixed4(text, v)) ThrowNotFloat(text);
    return v;
}

// Divides in extended precision.
long double Fixed4ToFloat(std::int64_t value) { return static_cast<long double>(value) / 10000.0L; }

// Day count with kDateDelta as 0, whole days only. Each earlier month of the year adds its length,
// and the leap rule counts the earlier years.
bool TryEncodeDate(int year, int month, int day, double& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    long long days = day;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    const long long i = year - 1;
    // Days in the year - 1 full years before `year`, by the Gregorian leap rule.
    days += i * 365 + i / 4 - i / 100 + i / 400 - kDateDelta;
    out = static_cast<double>(days);
    return true;
}

// Throws EConvertError whose message shows the year and the zero-padded month and day.
double EncodeDate(int year, int month, int day) {
    double d;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError("日付の指定が正しくありません (" + std::to_string(year) + "/" +
                            Pad(month, 2) + "/" + Pad(day, 2) + ")");
    return d;
}

// The time of day is ignored. All three outputs are 0 for a non-finite date or one outside the day
// range.
void DecodeDate(double date, int& year, int& month, int& day) {
    long long t, ms;
    year = month = day = 0;
    if (!ToTimeStamp(date, t, ms)) return;
    if (!DayNumberToDate(t, year, month, day)) year = month = day = 0;
}

// Uses the magnitude of the fraction, so a negative date gives the same time as its positive
// fraction. Milliseconds are dropped, not rounded into seconds.
void DecodeTime(double date, int& hour, int& minute, int& second) {
    long long t, ms;
    hour = minute = second = 0;
    if (!ToTimeStamp(date, t, ms)) return;
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
}

// The result is a fraction of a day: 12:00:00 gives 0.5. Values out of range throw.
double EncodeTime(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw EConvertError("時刻の指定が正しくありません (" + Pad(hour, 2) + ":" + Pad(minute, 2) +
                            ":" + Pad(second, 2) + ")");
    const long long ms = hour * 3600000LL + minute * 60000LL + second * 1000LL;
    return static_cast<double>(static_cast<long double>(ms) /
                               static_cast<long double>(kMSecsPerDay));
}

// Accepts "Y/M/D" with an optional " H:M" or " H:M:S". A year of one or two digits gets 2000
// added, so yy becomes 20yy; three or four digits are taken as written.
bool TryStrToDate(std::string_view text, double& out) {
    const std::string_view s = Trim(text);
    size_t i = 0;
    int year, month, day, len;
    if (!ReadDigits(s, i, 4, year, len)) return false;
    if (len <= 2) year += 2000;
    if (i >= s.size() || s[i] != '/') return false;
    ++i;
    if (!ReadDigits(s, i, 2, month, len)) return false;
    if (i >= s.size() || s[i] != '/') return false;
    ++i;
    if (!ReadDigits(s, i, 2, day, len)) return false;
    double date;
    if (!TryEncodeDate(year, month, day, date)) return false;
    if (i == s.size()) {
        out = date;
        return true;
    }
    // At least one blank must separate the date from the time; a run of blanks is allowed.
    if (!IsBlank(s[i])) return false;
    while (i < s.size() && IsBlank(s[i])) ++i;
    // Seconds are optional and default to 0.
    int hour, minute, second = 0;
    if (!ReadDigits(s, i, 2, hour, len)) return false;
    if (i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!ReadDigits(s, i, 2, minute, len)) return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!ReadDigits(s, i, 2, second, len)) return false;
    }
    if (i != s.size()) return false;
    // Checked here, so EncodeTime never throws on this path.
    if (hour > 23 || minute > 59 || second > 59) return false;
    const double time = EncodeTime(hour, minute, second);
    // Added in extended precision and then stored, as the original did.
    const long double whole = static_cast<long double>(date), part = static_cast<long double>(time);
    // For a negative date the time is subtracted, so ToTimeStamp reads it back as the same time of
    // day.
    out = static_cast<double>(date >= 0 ? whole + part : whole - part);
    return true;
}

// Throws EConvertError whose message quotes the text.
double StrToDate(std::string_view text) {
    double d;
    if (!TryStrToDate(text, d))
        throw EConvertError("'" + std::string(text) + "' は正しい日付ではありません");
    return d;
}

// Reads the pattern as runs of one letter, ignoring case, and expands each run from the decoded
// date. Characters that are not pattern letters are copied. Quoted text is copied without its
// quotes.
std::string FormatDateTime(std::string_view pattern, double date) {
    long long t, ms;
    int year, month, day;
    if (!ToTimeStamp(date, t, ms) || !DayNumberToDate(t, year, month, day))
        throw EConvertError("日付の値が正しくありません (" + FloatToStr(date) + ")");
    const int hour = static_cast<int>(ms / 3600000);
    const int minute = static_cast<int>(ms / 60000 % 60);
    const int second = static_cast<int>(ms / 1000 % 60);
    const int msec = static_cast<int>(ms % 1000);
    static const char* const dayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};
    // t > 0 holds here, so the remainder is never negative. Day 1 gives index 1, so index 0 falls
    // on the day before a Monday.
    const int dow = static_cast<int>(t % 7);  // day 1 (0001-01-01) was a Monday

    std::string out;
    // Only Y, M, D, N, S and Z reset this. Literal characters and quoted text leave it set, so the
    // "mm" in "hh:mm" prints minutes.
    bool afterHour = false;  // "m" right after "h" means minutes, as in the original
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        size_t run = 1;
        // The run counts the following characters equal to this one, ignoring case: "yyYY" is one
        // run of 4.
        while (i + run < pattern.size() &&
               static_cast<char>(pattern[i + run] >= 'a' && pattern[i + run] <= 'z'
                                     ? pattern[i + run] - 32
                                     : pattern[i + run]) == u)
            ++run;
        switch (u) {
            case 'Y':
                // One or two Y give the year modulo 100 in two digits; three or more give four
                // digits.
                out += run <= 2 ? Pad(year % 100, 2) : Pad(year, 4);
                afterHour = false;
                break;
            case 'M':
                if (afterHour && run <= 2) {
                    out += run == 1 ? std::to_string(minute) : Pad(minute, 2);
                } else if (run <= 2) {
                    out += run == 1 ? std::to_string(month) : Pad(month, 2);
                } else {
                    // Three or more M always give the month number followed by a fixed suffix,
                    // even right after an hour.
                    out += std::to_string(month) + "月";
                }
                afterHour = false;
                break;
            case 'D':
                if (run <= 2)
                    out += run == 1 ? std::to_string(day) : Pad(day, 2);
                else if (run == 3)
                    out += dayNames[dow];
                else if (run == 4)
                    out += std::string(dayNames[dow]) + "曜日";
                else
                    out += Pad(year, 4) + "/" + Pad(month, 2) + "/" + Pad(day, 2);
                afterHour = false;
                break;
            case 'H':
                out += run == 1 ? std::to_string(hour) : Pad(hour, 2);
                afterHour = true;
                break;
            case 'N':
                out += run == 1 ? std::to_string(minute) : Pad(minute, 2);
                afterHour = false;
                break;
            case 'S':
                out += run == 1 ? std::to_string(second) : Pad(second, 2);
                afterHour = false;
                break;
            case 'Z':
                // Fewer than three Z give the milliseconds unpadded; three or more pad them to
                // three digits.
                out += run < 3 ? std::to_string(msec) : Pad(msec, 3);
                afterHour = false;
                break;
            case '"':
            case '\'': {
                const size_t end = pattern.find(c, i + 1);
                const size_t stop = end == std::string_view::npos ? pattern.size() : end;
                out.append(pattern.substr(i + 1, stop - i - 1));
                // The run covers through the closing quote, or to the end of the pattern when it
                // is unterminated.
                run = (stop == pattern.size() ? stop : stop + 1) - i;
                break;
            }
            default:
                // Other characters are copied a whole run at a time.
                out.append(pattern.substr(i, run));
                break;
        }
        i += run;
    }
    return out;
}

// The local calendar date at midnight, with no time part. If encoding fails the result stays 0.
double Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    double d = 0;
    TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, d);
    return d;
}
