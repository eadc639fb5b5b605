// Number and date texts (WynFormat): the examples of the platform notes and the
// boundaries around them.
#include "WynError.h"
#include "WynFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <ctime>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Holds one expected general-form text per value. The value is long double so that widened doubles
// and exact long double literals can sit side by side.
struct FloatCase {
    long double value;
    const char* expected;
};

// ---------------------------------------------------------------------------
// FloatToStr

TEST(WynFormatFloatToStr, GeneralForm) {
    // Plain notation runs from 0.00001 up to just below 1E15, and outside that the text becomes
    // mantissa, E and exponent, with no plus sign or padding. Trailing zeros and a lone point are
    // dropped, and negative zero prints as 0. A carry from rounding can move a value across either
    // limit, as 999999999999999.9 becoming 1E15.
    const std::vector<FloatCase> cases = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {static_cast<long double>(0.1 + 0.2), "0.3"},
        {static_cast<long double>(1.0 / 3.0), "0.333333333333333"},
        {1.0L / 3.0L, "0.333333333333333"},
        {static_cast<long double>(2.0 / 3.0), "0.666666666666667"},
        {2826.0L, "2826"},
        {-2826.0L, "-2826"},
        {1.5L, "1.5"},
        {static_cast<long double>(0.15), "0.15"},
        {0.15L, "0.15"},
        {static_cast<long double>(15.05), "15.05"},
        {100.0L, "100"},
        {123456789012345.0L, "123456789012345"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.9L, "1E15"},  // rounds to 16 digits before the point
        {1e15L, "1E15"},
        {static_cast<long double>(1e15), "1E15"},
        {1.5e20L, "1.5E20"},
        {static_cast<long double>(1.5e20), "1.5E20"},
        {-1.5e20L, "-1.5E20"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {1e-6L, "1E-6"},
        {static_cast<long double>(1e-6), "1E-6"},
        {-2.25e-7L, "-2.25E-7"},
        {static_cast<long double>(-2.25e-7), "-2.25E-7"},
        {0.00001L, "0.00001"},  // plain from 0.00001 on (platform notes)
        {static_cast<long double>(0.00001), "0.00001"},
        {0.0000123L, "0.0000123"},
        {0.0001L, "0.0001"},
        {0.00000999999L, "9.99999E-6"},
        {0.000009999999999999999L, "0.00001"},  // rounds up into the plain range
        {1e100L, "1E100"},
        {1e-100L, "1E-100"},
        {1.25e-300L, "1.25E-300"},
        {12.5L, "12.5"},
        {-0.5L, "-0.5"},
        {static_cast<long double>(3.14159265358979), "3.14159265358979"},
        {1234567.891L, "1234567.891"},
        {static_cast<long double>(0.1), "0.1"},
        {0.1L, "0.1"},
        {static_cast<long double>(1e14), "100000000000000"},
        {99999.99999999999L, "100000"},  // 99999.9999999999|9: the 16th digit carries through
        {99999.9999999999L, "99999.9999999999"},
        {static_cast<long double>(std::numeric_limits<double>::max()), "1.79769313486232E308"},
        {std::numeric_limits<long double>::max(), "1.18973149535723E4932"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.expected) << static_cast<double>(c.value);
}

// Infinities and NaN give upper-case words, and only negative infinity carries a sign.
TEST(WynFormatFloatToStr, Specials) {
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<long double>::infinity()), "-INF");
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

// Rounding to 15 significant digits looks at the 16th digit. A 5 there rounds away from zero for
// both signs, while a 4 followed by 99 does not round up. A carry through all nines adds a digit
// before the point, so 9.99999999999999500 gives 10.
TEST(WynFormatFloatToStr, RoundsHalfAwayAtFifteenDigits) {
    // Values read from text, so that their 18 digits are the ones written.
    EXPECT_EQ(FloatToStr(StrToFloat("1.00000000000000500")), "1.00000000000001");
    EXPECT_EQ(FloatToStr(StrToFloat("1.00000000000000499")), "1");
    EXPECT_EQ(FloatToStr(StrToFloat("1.00000000000000050")), "1");
    EXPECT_EQ(FloatToStr(StrToFloat("-1.00000000000000500")), "-1.00000000000001");
    EXPECT_EQ(FloatToStr(StrToFloat("9.99999999999999500")), "10");
}

// FloatToStr works out the digits of ordinary values (1e-40 to 1e15) with integer
// arithmetic; they must be the C library's digits, also where the 16th to 18th digits
// decide the rounding (near ...4995 and ...5, and where a carry moves the exponent).
TEST(WynFormatFloatToStr, OwnDigitsAreTheLibrarysDigits) {
    // A fixed seed keeps the generated values the same on every run, so a failure can be repeated.
    std::mt19937_64 random(20101);
    std::vector<long double> values;
    // For each decade from 1e-44 to 1e16, random values are spread over the decade. The power of
    // ten itself and its two neighbouring long doubles are added, because the leading digit and
    // the exponent change there.
    for (int e = -44; e <= 16; ++e) {
        const long double scale = std::pow(10.0L, static_cast<long double>(e));
        for (int i = 0; i < 4000; ++i) {
            const long double unit = static_cast<long double>(random() >> 11) / 9007199254740992.0L;
            values.push_back(scale * (1 + 9 * unit));
        }
        values.push_back(scale);
        values.push_back(std::nextafter(scale, 0.0L));
        values.push_back(std::nextafter(scale, std::numeric_limits<long double>::infinity()));
    }
    // Around the rounding boundary of the 15th digit: N.4995 and N.5 in units of it.
    for (int e = -40; e <= 14; ++e) {
        for (int i = 0; i < 300; ++i) {
            // n is a random 15-digit integer, so scaling n + f by 10^(e-14) puts f just after the
            // 15th digit, with the first digit at 10^e. The f of 0.4995 sits at the 18-digit
            // rounding edge, 0.5 is a half, 0.9995 can carry into the 15th digit, and 0.0 is an
            // exact cut.
            const long double n =
                100000000000000.0L + static_cast<long double>(random() % 900000000000000ULL);
            for (const long double f : {0.4995L, 0.5L, 0.9995L, 0.0L}) {
                const long double v = (n + f) * std::pow(10.0L, static_cast<long double>(e - 14));
                long double w = v;
                // Starting four steps below the value and taking eight consecutive long doubles
                // covers both sides of each boundary, whatever error pow adds.
                for (int step = 0; step < 4; ++step) w = std::nextafter(w, 0.0L);
                for (int step = 0; step < 8;
                     ++step, w = std::nextafter(w, std::numeric_limits<long double>::infinity()))
                    values.push_back(w);
            }
        }
    }
    // k = 3k + 1 gives integers of every length up to 15 digits, with varied digits: 1, 4, 13, 40
    // and so on.
    for (long double k = 1; k < 1e15L; k = k * 3 + 1) values.push_back(k);
    // These single values sit at the edges named above: 5e-41 is below the range of the own
    // digits, 1e-40 is its lower end, and 9.99999999999999e14 is just under the upper end.
    for (const long double v : {0.1L, 0.3L, 2.0L / 3.0L, 5e-41L, 1e-40L, 9.99999999999999e14L})
        values.push_back(v);
    std::size_t checked = 0;
    for (const long double v : values) {
        for (const long double signed_v : {v, -v}) {
            // GeneralTextByLibrary gives the expected 15-digit text. ASSERT stops at the first
            // mismatch instead of logging thousands, and the hex form shows the exact bits of the
            // failing value.
            ASSERT_EQ(FloatToStr(signed_v), GeneralTextByLibrary(signed_v, 15))
                << std::hexfloat << signed_v;
            ++checked;
        }
    }
    // checked counts each value with both signs. The lower bound catches value loops that silently
    // produce too few cases.
    EXPECT_GT(checked, 400000u);
}

// The same over the whole range the own digits cover and beyond it, with the values the
// result files write most (doubles widened, as the dumps hold them), random mantissas of
// every binary exponent, powers of two, exact halves (ties of the 18-digit rounding),
// and where the product has 16 digits: its last digit 4 with a fraction near 0.995.
TEST(WynFormatFloatToStr, OwnDigitsAreTheLibrarysDigitsOverEveryExponent) {
    // A different fixed seed from the test above gives another set of values that is still
    // repeatable.
    std::mt19937_64 random(30);
    std::vector<long double> values;
    // For each binary exponent e2 from -150 to 60, the power of two is added. So are random 64-bit
    // mantissas with the top bit set, which places each value in [2^(e2-1), 2^e2). Each one is
    // also added after narrowing to double and to float and widening back.
    for (int e2 = -150; e2 <= 60; ++e2) {
        values.push_back(std::ldexp(1.0L, e2));
        for (int i = 0; i < 1500; ++i) {
            const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
            const long double v = std::ldexp(static_cast<long double>(bits), e2 - 64);
            values.push_back(v);
            values.push_back(static_cast<long double>(static_cast<double>(v)));
            values.push_back(static_cast<long double>(static_cast<float>(v)));
        }
    }
    for (int e = -40; e <= 15; ++e) {
        for (int i = 0; i < 200; ++i) {
            const long double n =
                100000000000000.0L + static_cast<long double>(random() % 900000000000000ULL);
            // 16 digits: n x 10 + 4 + F, n x 10 + 5 (F near 0.995 and 0)
            for (const long double f : {4.995L, 4.9949999L, 5.0L, 4.0L, 9.995L}) {
                // The 16-digit integer n*10 + f is scaled by 10^(e-15), so its first digit lands
                // at 10^e and f sits at the 16th digit.
                const long double v =
                    (n * 10 + f) * std::pow(10.0L, static_cast<long double>(e - 15));
                long double w = v;
                // Three steps below and six steps upward take in the neighbours on both sides of
                // each product.
                for (int step = 0; step < 3; ++step) w = std::nextafter(w, 0.0L);
                for (int step = 0; step < 6;
                     ++step, w = std::nextafter(w, std::numeric_limits<long double>::infinity()))
                    values.push_back(w);
            }
        }
    }
    // Exact halves and quarters: the 16th digit is exactly 5 with nothing after it.
    for (int i = 0; i < 2000; ++i) {
        const long double n = static_cast<long double>(random() % 1000000000000000ULL);
        for (const long double f : {0.5L, 0.25L, 0.75L, 0.125L}) values.push_back(n + f);
    }
    // These are common doubles and the edges where the form switches, around 1e15 and 1e-5. They
    // also include the smallest subnormal, the smallest normal and the largest double.
    for (const double d : {0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, 1e15, 1e15 - 0.5, 999999999999999.5,
                           1125899906842623.0, 1e-5, 1e-5 * (1 - 1e-16), 9.9999999999999995e-6,
                           5e-324, 2.2250738585072014e-308, 1.7976931348623157e308})
        values.push_back(static_cast<long double>(d));
    // The long double extremes are compared as well, down to the smallest subnormal.
    values.push_back(std::numeric_limits<long double>::denorm_min());
    values.push_back(std::numeric_limits<long double>::min());
    values.push_back(std::numeric_limits<long double>::max());
    std::size_t checked = 0;
    for (const long double v : values) {
        for (const long double signed_v : {v, -v}) {
            const std::string expected = GeneralTextByLibrary(signed_v, 15);
            ASSERT_EQ(FloatToStr(signed_v), expected) << std::hexfloat << signed_v;
            // WriteFloatText writes into a caller buffer of FloatTextMax characters and returns
            // the length. Its text must match FloatToStr and the library for every value.
            char buffer[FloatTextMax];
            ASSERT_EQ(std::string(buffer, WriteFloatText(buffer, signed_v)), expected)
                << std::hexfloat << signed_v;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1500000u);
}

// AppendFloatToStr must keep the existing prefix and append exactly FloatToStr's text. This
// includes zero of both signs, the specials and the smallest subnormal.
TEST(WynFormatFloatToStr, AppendedTextIsTheSame) {
    for (const long double v :
         {0.0L, -0.0L, 1.0L, -0.0218122675696762L, 123456789012345.0L, 1e15L, 1e20L, 1e-50L, 5e-41L,
          std::numeric_limits<long double>::infinity(),
          std::numeric_limits<long double>::quiet_NaN(), static_cast<long double>(0.1),
          std::numeric_limits<long double>::denorm_min()}) {
        std::string text = "a,";
        AppendFloatToStr(text, v);
        EXPECT_EQ(text, "a," + FloatToStr(v)) << std::hexfloat << v;
    }
}

// ---------------------------------------------------------------------------
// FormatFloat

struct PatternCase {
    const char* pattern;
    long double value;
    const char* expected;
};

// A value is first cut to its 18 significant digits, and the pattern's last decimal then rounds
// half away from zero. A widened double that lies just under a half therefore rounds down, while
// the long double of the same literal rounds up. For example, the double 2.675 gives 2.67 and
// 2.675L gives 2.68. Integer parts past 18 digits print as zeros.
TEST(WynFormatFormatFloat, Patterns) {
    // '#' prints nothing for a leading zero, so "#.0" gives ".5" and "#.##" gives an empty text
    // for 0. ',' groups the integer part by three, and '%' and other unknown characters are
    // literal with no scaling. ';' splits positive, negative and zero sections. A negative value
    // that rounds to zero uses the zero section, and an empty negative section uses the first one
    // with a minus. A result of zero never carries a minus.
    const std::vector<PatternCase> cases = {
        // Rounding: 18 digits first, then half away from zero.
        {"0.0", static_cast<long double>(15.05), "15.1"},  // 15.050000000000000710
        {"0.0", 15.05L, "15.1"},
        {"0.0", static_cast<long double>(0.15), "0.1"},  // double lies below the half
        {"0.0", 0.15L, "0.2"},                           // long double: 0.150000000000000000
        {"0.0", static_cast<long double>(0.25), "0.3"},
        {"0.0", static_cast<long double>(-0.25), "-0.3"},
        {"0.0", static_cast<long double>(0.35), "0.3"},  // 0.34999999999999997780
        {"0.0", 0.35L, "0.4"},
        {"0", 2.5L, "3"},
        {"0", 3.5L, "4"},
        {"0", -2.5L, "-3"},
        {"0", 0.5L, "1"},
        {"0", 0.49L, "0"},
        {"0", -0.49L, "0"},
        {"0", 1e20L, "100000000000000000000"},
        {"0", static_cast<long double>(1e20), "100000000000000000000"},
        {"0", 1.5e20L, "150000000000000000000"},
        {"0", 123456789012345678901.0L, "123456789012345679000"},  // 18 digits, then zeros
        {"0", -7.0L, "-7"},
        {"0", 0.0L, "0"},
        {"0", -0.0L, "0"},
        // Zero results carry no minus sign.
        {"0.0", -0.04L, "0.0"},
        {"0.0", static_cast<long double>(-0.04), "0.0"},
        {"0.0", -0.05L, "-0.1"},
        {"0.00", -0.004L, "0.00"},
        {"#,0", -0.4L, "0"},
        // 0.0, #0.0
        {"0.0", 15.0L, "15.0"},
        {"0.0", -0.5L, "-0.5"},
        {"0.0", 0.0L, "0.0"},
        {"#0.0", 15.05L, "15.1"},
        {"#0.0", 0.5L, "0.5"},
        {"#0.0", -0.5L, "-0.5"},
        {"#0", 12.5L, "13"},
        {"#0", 0.2L, "0"},
        // Decimals.
        {"0.00", 1.005L, "1.01"},
        {"0.00", static_cast<long double>(1.005), "1.00"},  // 1.00499999999999989
        {"0.00", 2.675L, "2.68"},
        {"0.00", static_cast<long double>(2.675), "2.67"},
        {"0.000", static_cast<long double>(1.0 / 3.0), "0.333"},
        {"0.000", 0.0005L, "0.001"},
        {"0.00000", 0.000005L, "0.00001"},
        {"0.00000", 0.0000049L, "0.00000"},
        {"0.000000", static_cast<long double>(2.0 / 3.0), "0.666667"},
        {"0.000000", 1e-7L, "0.000000"},
        {"0.000000", 5e-7L, "0.000001"},
        {"0.00", 1e20L, "100000000000000000000.00"},
        {"0.00", 99.995L, "100.00"},
        {"0.0", 9.96L, "10.0"},
        // Thousands.
        {"#,0", 2.5L, "3"},
        {"#,0", 1234.5L, "1,235"},
        {"#,0", 999.5L, "1,000"},
        {"#,0", 999.0L, "999"},
        {"#,0", 0.0L, "0"},
        {"#,0", -1234567.0L, "-1,234,567"},
        {"#,0", 1234567890.0L, "1,234,567,890"},
        {"#,0", 1e20L, "100,000,000,000,000,000,000"},
        {"#,0", 1.5e20L, "150,000,000,000,000,000,000"},
        {"#,0", 123456789012345678.0L, "123,456,789,012,345,678"},
        {"#,0.", 1234.5L, "1,235"},
        {"#,0.0", 1234.56L, "1,234.6"},
        {"#,0.00", 1234.5L, "1,234.50"},
        {"#,0.00", -1234.5L, "-1,234.50"},
        {"#,0.00", 0.005L, "0.01"},
        {"#,0.000", 1234567.0005L, "1,234,567.001"},
        {"#,0.0000", 12.34565L, "12.3457"},
        {"#,0.00000", 1.0L, "1.00000"},
        {"#,0.000000", 1000.0L, "1,000.000000"},
        {"#,0.0000000", 0.12345675L, "0.1234568"},
        {"#,0.00000000", 1.0L / 3.0L, "0.33333333"},
        {"#,0.000000000", 1234.0L, "1,234.000000000"},
        {"#,0.000000000", -0.0000000004L, "0.000000000"},
        // #.0
        {"#.0", 0.5L, ".5"},
        {"#.0", 0.0L, ".0"},
        {"#.0", 5.5L, "5.5"},
        {"#.0", -0.5L, "-.5"},
        {"#.0", 0.04L, ".0"},
        {"#.0", -0.04L, ".0"},
        {"#.0", 12.34L, "12.3"},
        // Optional digits after the point; literal text.
        {"0.##", 5.0L, "5"},
        {"0.##", 5.1L, "5.1"},
        {"0.##", 5.126L, "5.13"},
        {"#.##", 0.0L, ""},
        {"000", 5.0L, "005"},
        {"000,000", 5.0L, "000,005"},
        {"0\"円\"", 1234.0L, "1234円"},
        {"0 mm", 12.0L, "12 mm"},
        {"'#'0", 3.0L, "#3"},
        {"0%", 42.0L, "42%"},
        // Sections.
        {"0.0;(0.0)", -1.25L, "(1.3)"},
        {"0.0;(0.0)", 1.25L, "1.3"},
        {"0.0;(0.0);\"zero\"", 0.0L, "zero"},
        {"0.0;(0.0);\"zero\"", -0.01L, "zero"},
        {"0;;-", 0.0L, "-"},
        {"0;;-", -3.0L, "-3"},
        // Scientific.
        {"0.00E+00", 12345.0L, "1.23E+04"},
        {"0.00E-00", 12345.0L, "1.23E04"},
        {"0.00E+00", 0.00012345L, "1.23E-04"},
        {"0.0E+0", -2.5e20L, "-2.5E+20"},
        // Empty pattern: general form.
        {"", 1.5e20L, "1.5E20"},
        {"", 0.1L, "0.1"},
    };
    // The pattern and value go into the failure message because the cases have no names.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected)
            << "pattern \"" << c.pattern << "\" value " << static_cast<double>(c.value);
}

// Specials ignore the pattern and give the same words as FloatToStr.
TEST(WynFormatFormatFloat, Specials) {
    EXPECT_EQ(FormatFloat("0.0", std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat("0.0", -std::numeric_limits<long double>::infinity()), "-INF");
    EXPECT_EQ(FormatFloat("0.0", std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

// Format's %.1f follows the same 18-digit rounding as FormatFloat. The argument's type, not the
// literal written, decides which way a half goes.
TEST(WynFormatFormatFloat, DoubleAgainstLongDoubleNearAHalf) {
    // The same decimal literal gives different one-decimal texts by type.
    const double d = 0.15;
    const long double e = 0.15L;
    EXPECT_EQ(FormatFloat("0.0", d), "0.1");
    EXPECT_EQ(FormatFloat("0.0", e), "0.2");
    EXPECT_EQ(Format("%.1f", {d}), "0.1");
    EXPECT_EQ(Format("%.1f", {e}), "0.2");
}

// The most negative long long is printed in full.
TEST(WynFormatIntToStr, Values) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    EXPECT_EQ(IntToStr(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

// ---------------------------------------------------------------------------
// Format

TEST(WynFormatFormat, Specifiers) {
    // Widths pad but never cut, and a precision on %d pads with zeros after the sign. %d shows an
    // unsigned 64-bit argument as its signed bit pattern, so the largest value reads -1, while %u
    // and %x show a negative int as 32 bits. %x is upper case, and %f with no precision gives two
    // decimals. %n adds thousands separators, type letters may be upper case, and extra arguments
    // are ignored.
    EXPECT_EQ(Format("%d", {42}), "42");
    EXPECT_EQ(Format("%5d", {42}), "   42");
    EXPECT_EQ(Format("%5d", {-42}), "  -42");
    EXPECT_EQ(Format("%5d", {1234567}), "1234567");  // not cut
    EXPECT_EQ(Format("%-5d|", {42}), "42   |");
    EXPECT_EQ(Format("%3d %3d %3d", {1, 22, 333}), "  1  22 333");
    EXPECT_EQ(Format("%.3d", {5}), "005");
    EXPECT_EQ(Format("%.3d", {-5}), "-005");
    EXPECT_EQ(Format("%d", {std::numeric_limits<long long>::min()}), "-9223372036854775808");
    EXPECT_EQ(Format("%d", {4000000000u}), "4000000000");
    EXPECT_EQ(Format("%d", {18446744073709551615ull}), "-1");
    EXPECT_EQ(Format("%u", {-1}), "4294967295");
    EXPECT_EQ(Format("%x", {255}), "FF");
    EXPECT_EQ(Format("%x", {-1}), "FFFFFFFF");
    EXPECT_EQ(Format("%s", {"abc"}), "abc");
    EXPECT_EQ(Format("%8s", {"abc"}), "     abc");
    EXPECT_EQ(Format("%10s", {std::string("abc")}), "       abc");
    EXPECT_EQ(Format("%-8s|", {"abc"}), "abc     |");
    EXPECT_EQ(Format("%2s", {"abcdef"}), "abcdef");
    EXPECT_EQ(Format("%.2s", {"abcdef"}), "ab");
    EXPECT_EQ(Format("%f", {1.0}), "1.00");
    EXPECT_EQ(Format("%f", {1.005L}), "1.01");
    EXPECT_EQ(Format("%6f", {3.14159}), "  3.14");
    EXPECT_EQ(Format("%6.1f", {3.14159}), "   3.1");
    EXPECT_EQ(Format("%6.1f", {-3.15L}), "  -3.2");
    EXPECT_EQ(Format("%6.1f", {12345.678}), "12345.7");
    EXPECT_EQ(Format("%9.5f", {1.0 / 3.0}), "  0.33333");
    EXPECT_EQ(Format("%9.5f", {-2.0 / 3.0}), " -0.66667");
    EXPECT_EQ(Format("%.2f", {2.675}), "2.67");
    EXPECT_EQ(Format("%.2f", {2.675L}), "2.68");
    EXPECT_EQ(Format("%.2f", {-0.001}), "0.00");
    EXPECT_EQ(Format("%.0f", {2.5}), "3");
    EXPECT_EQ(Format("%.1f", {15.05}), "15.1");
    EXPECT_EQ(Format("%.2f", {1e20}), "100000000000000000000.00");
    EXPECT_EQ(Format("%f", {7}), "7.00");  // an integer is accepted
    EXPECT_EQ(Format("%6.1f", {-3}), "  -3.0");
    EXPECT_EQ(Format("%n", {1234567.891}), "1,234,567.89");
    EXPECT_EQ(Format("%.0n", {-1234.5}), "-1,235");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_EQ(Format("%d%%", {50}), "50%");
    EXPECT_EQ(Format("%D and %S", {1, "x"}), "1 and x");
    EXPECT_EQ(Format("no specifiers", {}), "no specifiers");
    EXPECT_EQ(Format("%s=%d", {"a", 1, "extra"}), "a=1");  // extra arguments ignored
}

// An index N: takes argument N, and the next plain specifier continues from N+1. A * takes the
// width or precision from the next argument.
TEST(WynFormatFormat, IndexAndStar) {
    EXPECT_EQ(Format("%1:s %0:s", {"a", "b"}), "b a");
    EXPECT_EQ(Format("%0:s %s", {"a", "b"}), "a b");
    EXPECT_EQ(Format("%*d", {5, 42}), "   42");
    EXPECT_EQ(Format("%-*d|", {5, 42}), "42   |");
    EXPECT_EQ(Format("%.*f", {3, 1.0}), "1.000");
}

TEST(WynFormatFormat, JapaneseText) {
    EXPECT_EQ(Format("%s は %d 以上", {"温度", 0}), "温度 は 0 以上");
    // Widths count Shift-JIS columns: two for a kanji, one for half-width katakana.
    EXPECT_EQ(Format("%6s", {"温度"}), "  温度");
    EXPECT_EQ(Format("%-6s|", {"温度"}), "温度  |");
    EXPECT_EQ(Format("%4s", {"ｱｲ"}), "  ｱｲ");
    // A precision cuts at whole characters. A limit of three columns keeps one kanji, because the
    // second kanji would need columns three and four.
    EXPECT_EQ(Format("%.3s", {"温度計"}), "温");
    EXPECT_EQ(Format("%.4s", {"温度計"}), "温度");
}

// Each case must raise an EWynError that is not an EConvertError, with the pattern quoted in the
// message. The cases are a float or text for %d, text for %f, a number for %s, too few arguments,
// an unknown type letter, a trailing %, a width with no type, and text where * expects a number.
TEST(WynFormatFormat, Errors) {
    auto expectError = [](std::string_view pattern, std::initializer_list<FormatArg> args) {
        try {
            Format(pattern, args);
            ADD_FAILURE() << "no error for " << pattern;
        } catch (const EConvertError&) {
            ADD_FAILURE() << "EConvertError is not the Format error for " << pattern;
        } catch (const EWynError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(pattern)), std::string::npos)
                << e.what();
        }
    };
    expectError("%d", {1.5});
    expectError("%5d 件", {2.0L});
    expectError("%f", {"abc"});
    expectError("%d", {"abc"});
    expectError("%s", {1});
    expectError("%s", {1.5});
    expectError("%s と %s", {"a"});
    expectError("%d", {});
    expectError("%q", {1});
    expectError("abc %", {1});
    expectError("%5", {1});
    expectError("%*d", {"x", 1});
}

// The Japanese messages are compared word for word: one for a type mismatch and one for a missing
// argument, each quoting the whole pattern.
TEST(WynFormatFormat, ErrorMessages) {
    try {
        Format("%d", {1.5});
        FAIL();
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "書式 '%d' が無効または引数と互換性がありません");
    }
    try {
        Format("%s %s", {"a"});
        FAIL();
    } catch (const EWynError& e) {
        EXPECT_STREQ(e.what(), "書式 '%s %s' に対する引数がありません");
    }
}

// ---------------------------------------------------------------------------
// StrToFloat

struct ParseCase {
    const char* text;
    long double expected;
};

// Accepted texts have an optional sign, at least one digit on either side of the point, and an
// exponent of any length with at least one digit. Blanks and control characters around the number
// are trimmed. Underflow reads as zero, and the largest long double can be reached from text.
TEST(WynFormatStrToFloat, Accepted) {
    const std::vector<ParseCase> cases = {
        {"0", 0.0L},
        {"12", 12.0L},
        {"-12", -12.0L},
        {"+12", 12.0L},
        {"1.5", 1.5L},
        {".5", 0.5L},
        {"5.", 5.0L},
        {"-.5", -0.5L},
        {"+5.", 5.0L},
        {"1e3", 1000.0L},
        {"1E3", 1000.0L},
        {"1.5e+3", 1500.0L},
        {"1.5E-3", 0.0015L},
        {"-2.25E-7", -2.25e-7L},
        {".5e1", 5.0L},
        {"5.e1", 50.0L},
        {"  42  ", 42.0L},
        {"\t42\r\n", 42.0L},
        {"\x01"
         "42\x1f",
         42.0L},
        {"0000012.5000", 12.5L},
        {"0.15", 0.15L},
        {"1e0000000000000000000002", 100.0L},
        {"1e-5000", 0.0L},
        {"0e99999", 0.0L},
        {"1.18973149535723176502e4932", std::numeric_limits<long double>::max()},
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
    };
    for (const auto& c : cases) {
        // -999 must be overwritten on success, so a TryStrToFloat that returns true without
        // writing is caught.
        long double v = -999;
        EXPECT_TRUE(TryStrToFloat(c.text, v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
        EXPECT_EQ(StrToFloat(c.text), c.expected) << c.text;
    }
}

TEST(WynFormatStrToFloat, ReadsTheNearestLongDouble) {
    // 0.15 read as long double, not through double: its 18 digits are 0.15 exactly.
    EXPECT_EQ(StrToFloat("0.15"), 0.15L);
    EXPECT_NE(StrToFloat("0.15"), static_cast<long double>(0.15));
    EXPECT_EQ(FormatFloat("0.0", StrToFloat("0.15")), "0.2");
    // Round trip of the general form of a double.
    const double x = 0.1 + 0.2;
    // Fifteen digits drop the last bits of the sum 0.1 + 0.2, so the text reads back as the double
    // 0.3 and not as the sum itself.
    EXPECT_EQ(static_cast<double>(StrToFloat(FloatToStr(x))), 0.3);
    EXPECT_TRUE(std::signbit(StrToFloat("-0")));
    // A subnormal long double is read, not refused.
    long double tiny = 0;
    EXPECT_TRUE(TryStrToFloat("1e-4940", tiny));
    EXPECT_GT(tiny, 0.0L);
}

TEST(WynFormatStrToFloat, IndependentOfTheLocale) {
    // The windowed programs run with the user's locale set (Qt does so on start); a
    // decimal comma there must change nothing. Checked when such a locale is installed
    // (for example LOCPATH pointing at a folder made by localedef -i de_DE -f UTF-8).
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The locale is restored at the end. Only EXPECT checks come before it, so no failure can
    // return early and skip the restore.
    const std::string saved = old ? old : "C";
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
    bool set = false;
    for (const char* n : names)
        if (std::setlocale(LC_ALL, n)) {
            set = true;
            break;
        }
    if (set) {
        char buf[16];
        // This confirms the C library really switched to a decimal comma, so the checks below test
        // something under that locale.
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        EXPECT_STREQ(buf, "1,5") << "the locale set has a decimal comma";
    }
    EXPECT_EQ(StrToFloat("1.5"), 1.5L);
    EXPECT_EQ(StrToFloat("-2.25E-7"), -2.25e-7L);
    long double v;
    // A comma is refused even when the locale writes one.
    EXPECT_FALSE(TryStrToFloat("1,5", v));
    EXPECT_EQ(StrToFixed4("1.23455"), 12346);
    EXPECT_EQ(FloatToStr(1.5L), "1.5");
    EXPECT_EQ(FloatToStr(static_cast<long double>(1.0 / 3.0)), "0.333333333333333");
    EXPECT_EQ(FloatToStr(1.5e20L), "1.5E20");
    EXPECT_EQ(FormatFloat("#,0.00", 1234.5L), "1,234.50");
    EXPECT_EQ(FormatFloat("0.0", 0.15L), "0.2");
    EXPECT_EQ(FormatFloat("0.0", static_cast<long double>(0.15)), "0.1");
    EXPECT_EQ(Format("%.1f", {1.25L}), "1.3");
    EXPECT_EQ(Format("%6f", {3.14159}), "  3.14");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", StrToDate("2010/5/1 12:00")), "2010/05/01");
    std::setlocale(LC_ALL, saved.c_str());
    if (!set) GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in the current one";
}

// Refused texts include those with no digits, a second point or sign, an exponent with no digits,
// or inner blanks. Words such as inf and nan, hex, suffixes, full-width digits, separators and
// code 0 are refused too. Exponent overflow is refused even though underflow reads as zero.
TEST(WynFormatStrToFloat, Refused) {
    const char* cases[] = {"",
                           " ",
                           "abc",
                           "1,234.5",
                           "1.2.3",
                           "1e",
                           "1e+",
                           "e5",
                           ".",
                           "+",
                           "-",
                           "+-1",
                           "--1",
                           "1 2",
                           "1.5 x",
                           "inf",
                           "nan",
                           "INF",
                           "0x10",
                           "1e5000",
                           "-1e5000",
                           "1.5f",
                           "１２",
                           "1_000",
                           "\x00"
                           "1",
                           "1d2",
                           "12a"};
    for (const char* c : cases) {
        long double v = 7;
        EXPECT_FALSE(TryStrToFloat(c, v)) << c;
        EXPECT_EQ(v, 7) << "output untouched for " << c;
    }
    long double v;
    // The string_view keeps the code 0 inside the text, which a plain C string would end before.
    EXPECT_FALSE(TryStrToFloat(std::string_view("1\0", 2), v));  // code 0 is not a blank
}

TEST(WynFormatStrToFloat, Message) {
    try {
        StrToFloat("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' は正しい数値ではありません");
    }
    try {
        StrToFloat(" 1,5 ");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "' 1,5 ' は正しい数値ではありません");  // the text as given
    }
}

// ---------------------------------------------------------------------------
// StrToInt

TEST(WynFormatStrToInt, Values) {
    // ok says whether the text converts, and value is checked only when it does.
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Only decimal text is read, with an optional sign and surrounding blanks. The full int range
    // is accepted and one past either end is refused, as are points, exponents, $ and 0x prefixes
    // and trailing letters. 70000 fits in an int, and narrowing it to short keeps 70000 - 65536 =
    // 4464.
    const std::vector<Case> cases = {
        {"0", true, 0},
        {"42", true, 42},
        {"-42", true, -42},
        {"+42", true, 42},
        {"  42 ", true, 42},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"70000", true, 70000},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"1 2", false, 0},
        {"$FF", false, 0},
        {"0x10", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
    };
    for (const auto& c : cases) {
        // On failure TryStrToInt must leave -7 in v, StrToInt must throw EConvertError, and
        // StrToIntDef must return the default given.
        int v = -7;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
            EXPECT_EQ(StrToIntDef(c.text, -1), c.value) << c.text;
        } else {
            EXPECT_EQ(v, -7) << c.text;
            EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
            EXPECT_EQ(StrToIntDef(c.text, -1), -1) << c.text;
        }
    }
    // 16-bit fields keep the low bits of the value read.
    EXPECT_EQ(static_cast<short>(StrToInt("70000")), 4464);
}

TEST(WynFormatStrToInt, Message) {
    try {
        StrToInt("x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' は正しい整数値ではありません");
    }
}

// ---------------------------------------------------------------------------
// Fixed point with four decimals

TEST(WynFormatFixed4, Values) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t value;
    };
    // Text is read as an exact decimal scaled by 10^4 into int64, with no binary step, so 0.15
    // gives exactly 1500. A remainder of exactly half rounds to even and anything above half
    // rounds up, mirrored for negatives. For example, 1.23455 becomes 12345.5 and then 12346, and
    // 1.23445 becomes 12344.5 and then 12344. Results outside the int64 range after rounding are
    // refused, such as ...58075 or 1e15.
    const std::vector<Case> cases = {
        {"0", true, 0},
        {"1", true, 10000},
        {"-1", true, -10000},
        {"1.5", true, 15000},
        {".0001", true, 1},
        {"0.00005", true, 0},      // half: to even (0)
        {"0.00015", true, 2},      // half: to even (2)
        {"0.00025", true, 2},      // half: to even (2)
        {"0.000250001", true, 3},  // above half
        {"0.00024999", true, 2},
        {"-0.00015", true, -2},
        {"-0.00025", true, -2},
        {"-0.00005", true, 0},
        {"1.23456", true, 12346},
        {"1.23455", true, 12346},
        {"1.23445", true, 12344},
        {"0.15", true, 1500},  // exact, no binary rounding
        {"2.675", true, 26750},
        {"1.5e2", true, 1500000},
        {"1.5E-2", true, 150},
        {"12345e-8", true, 1},  // 0.00012345
        {"5e-5", true, 0},
        {"1e-100000", true, 0},
        {"  3.25  ", true, 32500},
        {"+3.", true, 30000},
        {"922337203685477.5807", true, INT64_MAX},
        {"-922337203685477.5808", true, INT64_MIN},
        {"922337203685477.5808", false, 0},
        {"922337203685477.58075", false, 0},  // rounds up past the range
        {"922337203685477.58074", true, INT64_MAX},
        {"1e15", false, 0},
        {"1e100", false, 0},
        {"00000000000000000000000001.5", true, 15000},
        {"abc", false, 0},
        {"1,5", false, 0},
        {"", false, 0},
        {"1e", false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t v = -7;
        EXPECT_EQ(TryStrToFixed4(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToFixed4(c.text), c.value) << c.text;
        } else {
            EXPECT_EQ(v, -7) << c.text;
            EXPECT_THROW(StrToFixed4(c.text), EConvertError) << c.text;
        }
    }
    try {
        StrToFixed4("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' は正しい数値ではありません");
    }
}

TEST(WynFormatFixed4, ToFloat) {
    // The result equals the long double literal, so 1500 gives 0.15L rather than the widened
    // double 0.15. INT64_MAX, which is 922337203685477.5807, prints as 15 rounded digits.
    EXPECT_EQ(Fixed4ToFloat(15000), 1.5L);
    EXPECT_EQ(Fixed4ToFloat(-1), -0.0001L);
    EXPECT_EQ(Fixed4ToFloat(1500), 0.15L);
    EXPECT_EQ(Fixed4ToFloat(0), 0.0L);
    EXPECT_EQ(FloatToStr(Fixed4ToFloat(12346)), "1.2346");
    EXPECT_EQ(FloatToStr(Fixed4ToFloat(INT64_MAX)), "922337203685478");
}

// ---------------------------------------------------------------------------
// Dates

struct DateCase {
    // A calendar day and its expected day number. The number is double because dates carry the
    // time of day as a fraction.
    int year, month, day;
    double value;
};

TEST(WynFormatDates, EncodeAndDecode) {
    // Day numbers count whole days from day 0, and earlier days are negative. The cases include
    // leap days, a century year that is not a leap year, a leap century, and both ends of years 1
    // to 9999.
    const std::vector<DateCase> cases = {
        {1899, 12, 30, 0},       {1899, 12, 31, 1},      {1900, 1, 1, 2},       {1900, 3, 1, 61},
        {1899, 12, 29, -1},      {2000, 1, 1, 36526},    {2000, 2, 29, 36585},  {2008, 8, 5, 39665},
        {2010, 5, 1, 40299},     {2011, 2, 28, 40602},   {2012, 2, 29, 40968},  {1, 1, 1, -693593},
        {9999, 12, 31, 2958465}, {1600, 2, 29, -109512}, {2024, 12, 31, 45657},
    };
    for (const auto& c : cases) {
        double d = -1e9;
        EXPECT_TRUE(TryEncodeDate(c.year, c.month, c.day, d))
            << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(d, c.value) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value);
        int y, m, dd;
        DecodeDate(c.value, y, m, dd);
        EXPECT_EQ(y, c.year) << c.value;
        EXPECT_EQ(m, c.month) << c.value;
        EXPECT_EQ(dd, c.day) << c.value;
        if (c.value >= 0) {  // with a time of day the date stays
            DecodeDate(c.value + 0.75, y, m, dd);
            EXPECT_EQ(dd, c.day) << c.value;
        }
    }
}

TEST(WynFormatDates, EveryDayRoundTrips) {
    // Every day of 1590..2420 (and the years around every century rule), and some
    // years spread over the whole range: consecutive days are consecutive numbers.
    std::vector<int> years;
    for (int y = 1; y <= 9999; y += 37) years.push_back(y);
    for (int y = 1590; y <= 2420; ++y) years.push_back(y);
    for (int y : {1, 2, 3, 4, 5, 99, 100, 101, 399, 400, 401, 9996, 9997, 9998, 9999})
        years.push_back(y);
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    // The same year or the next year in the list must continue the count by one. previousYear
    // starts at -10, so the first year and years after a gap are not compared.
    double previous = 0;
    int previousYear = -10;
    for (int y : years)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                double v;
                // Days that do not exist, such as day 31 in a short month, are skipped, which lets
                // every month loop to 31.
                if (!TryEncodeDate(y, m, d, v)) continue;
                if (y == previousYear || y == previousYear + 1) {
                    EXPECT_EQ(v, previous + 1) << y << "/" << m << "/" << d;
                }
                previousYear = y;
                previous = v;
                int yy, mm, dd;
                DecodeDate(v, yy, mm, dd);
                // Comparing year, month and day as one number gives a single readable failure.
                ASSERT_EQ(yy * 10000 + mm * 100 + dd, y * 10000 + m * 100 + d) << v;
            }
}

TEST(WynFormatDates, Invalid) {
    // Days that do not exist, a month or day out of range, and years outside 1 to 9999 are
    // refused. On refusal TryEncodeDate leaves 123 in the output.
    const int cases[][3] = {{2011, 2, 29}, {1900, 2, 29}, {2010, 4, 31}, {2010, 13, 1},
                            {2010, 0, 1},  {2010, 1, 0},  {2010, 1, 32}, {0, 1, 1},
                            {10000, 1, 1}, {-1, 1, 1}};
    for (const auto& c : cases) {
        double d = 123;
        EXPECT_FALSE(TryEncodeDate(c[0], c[1], c[2], d)) << c[0] << "/" << c[1] << "/" << c[2];
        EXPECT_EQ(d, 123);
        EXPECT_THROW(EncodeDate(c[0], c[1], c[2]), EConvertError);
    }
    try {
        EncodeDate(2011, 2, 29);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "日付の指定が正しくありません (2011/02/29)");
    }
    // DecodeDate does not throw for a day before year 1 or for NaN. It sets year, month and day to
    // zero.
    int y = 1, m = 1, d = 1;
    DecodeDate(-693594, y, m, d);  // before year 1
    EXPECT_EQ(y * 10000 + m * 100 + d, 0);
    DecodeDate(std::nan(""), y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 0);
}

// A time is the fraction of a day, so 0.5 is noon and 0.75 is 18:00, while the whole part only
// picks the day.
TEST(WynFormatDates, Time) {
    int h, n, s;
    DecodeTime(0.5, h, n, s);
    EXPECT_EQ(h * 10000 + n * 100 + s, 120000);
    DecodeTime(40299.75, h, n, s);
    EXPECT_EQ(h * 10000 + n * 100 + s, 180000);
    DecodeTime(EncodeTime(23, 59, 59), h, n, s);
    EXPECT_EQ(h * 10000 + n * 100 + s, 235959);
    DecodeTime(40299 + EncodeTime(3, 4, 5), h, n, s);
    EXPECT_EQ(h * 10000 + n * 100 + s, 30405);
    // Milliseconds are rounded before the split: just below midnight is the next day.
    DecodeTime(1.9999999999, h, n, s);
    EXPECT_EQ(h * 10000 + n * 100 + s, 0);
    int y, m, d;
    DecodeDate(1.9999999999, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19000101);
    // Negative dates: day toward zero, time from the fraction's absolute value.
    DecodeDate(-1.25, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    DecodeTime(-1.25, h, n, s);
    EXPECT_EQ(h * 10000 + n * 100 + s, 60000);
    // EncodeTime returns that fraction and throws EConvertError for hour 24, minute 60, second 60
    // or a negative part.
    EXPECT_EQ(EncodeTime(0, 0, 0), 0.0);
    EXPECT_EQ(EncodeTime(12, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0), 0.25);
    EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 60), EConvertError);
    EXPECT_THROW(EncodeTime(-1, 0, 0), EConvertError);
}

TEST(WynFormatDates, StrToDate) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Most cases share this one day number.
    const double d20100501 = 40299;
    // A one- or two-digit year such as 0, 8 or 10 reads as a year of the 2000s. Three or four
    // digits are the year itself, and month and day take at most two digits. A time needs a blank
    // before it and takes h:n or h:n:s with at most two digits each. Before day 0 the time counts
    // backward, giving -1.25. A sign, other separators, missing fields or trailing text are
    // refused, but trailing blanks are allowed.
    const std::vector<Case> cases = {
        {"2010/05/01", true, d20100501},
        {"2010/5/1", true, d20100501},
        {"2010/05/1", true, d20100501},
        {"10/5/1", true, d20100501},
        {"10/05/01", true, d20100501},
        {"0/1/1", true, 36526},  // 2000
        {"8/8/5", true, 39665},
        {"08/8/5", true, 39665},
        {"1899/12/30", true, 0},
        {"1899/12/31", true, 1},
        {"0001/01/01", true, -693593},
        {"001/01/01", true, -693593},
        {"9999/12/31", true, 2958465},
        {"  2010/05/01  ", true, d20100501},
        {"\t2010/05/01\r\n", true, d20100501},
        {"2010/05/01 12:00", true, d20100501 + 0.5},
        {"2010/05/01 06:00:00", true, d20100501 + 0.25},
        {"2010/05/01   18:00 ", true, d20100501 + 0.75},
        {"2010/05/01 3:04:05", true, d20100501 + EncodeTime(3, 4, 5)},
        {"2010/05/01 23:59:59", true, d20100501 + EncodeTime(23, 59, 59)},
        {"2010/05/01 0:0", true, d20100501},
        {"1899/12/29 06:00", true, -1.25},  // before day 0 the time counts backward
        {"2012/02/29", true, 40968},
        {"2011/02/29", false, 0},
        {"1900/02/29", false, 0},
        {"2010/04/31", false, 0},
        {"2010/13/01", false, 0},
        {"2010/00/01", false, 0},
        {"2010/01/00", false, 0},
        {"2010/1/32", false, 0},
        {"0000/01/01", false, 0},
        {"10000/01/01", false, 0},
        {"2010/001/01", false, 0},
        {"2010/01/001", false, 0},
        {"2010-05-01", false, 0},
        {"2010.05.01", false, 0},
        {"05/01", false, 0},
        {"2010/05", false, 0},
        {"2010/05/", false, 0},
        {"/05/01", false, 0},
        {"2010//01", false, 0},
        {"2010/05/01x", false, 0},
        {"2010/05/01 x", false, 0},
        {"2010/05/01 ", true, d20100501},
        {"2010/05/0112:00", false, 0},
        {"2010/05/01 12", false, 0},
        {"2010/05/01 12:", false, 0},
        {"2010/05/01 24:00", false, 0},
        {"2010/05/01 12:60", false, 0},
        {"2010/05/01 12:00:60", false, 0},
        {"2010/05/01 12:00:00:00", false, 0},
        {"2010/05/01 123:00", false, 0},
        {"2010/05/01 12:00 x", false, 0},
        {"+2010/05/01", false, 0},
        {" / / ", false, 0},
        {"    /  /  ", false, 0},
        {"", false, 0},
        {"abc", false, 0},
    };
    for (const auto& c : cases) {
        double v = -12345;
        EXPECT_EQ(TryStrToDate(c.text, v), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToDate(c.text), c.value) << c.text;
        } else {
            EXPECT_EQ(v, -12345) << c.text;
            EXPECT_THROW(StrToDate(c.text), EConvertError) << c.text;
        }
    }
    try {
        StrToDate("2010/13/01");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'2010/13/01' は正しい日付ではありません");
    }
}

TEST(WynFormatDates, FormatDateTime) {
    struct Case {
        const char* pattern;
        double date;
        const char* expected;
    };
    const double d = 39665;  // 2008/08/05, a Tuesday
    const double t = d + EncodeTime(9, 7, 3);
    // Letters are case-insensitive. y and yy give two year digits and yyyy gives four. Single m,
    // d, h, n and s print without padding, and doubled ones use two digits, with m right after h
    // meaning minutes. Quoted text passes through unchanged. ddd and dddd give weekday names, mmm
    // gives the month name, ddddd gives the short date and zzz gives milliseconds. A fraction just
    // under the next day keeps the date.
    const std::vector<Case> cases = {
        {"yyyy/mm/dd", d, "2008/08/05"},
        {"mm/dd", d, "08/05"},
        {"yyyy-mm-dd", d, "2008-08-05"},
        {"yyyy-mm-dd(hh-nn-ss)", t, "2008-08-05(09-07-03)"},
        {"yyyy-mm-dd(hh-nn-ss)", d, "2008-08-05(00-00-00)"},
        {"yyyy_mm_dd", d, "2008_08_05"},
        {"y/m/d", d, "08/8/5"},
        {"yy/m/d", d, "08/8/5"},
        {"hh:nn", t, "09:07"},
        {"h:n:s", t, "9:7:3"},
        {"hh:nn", d + 0.75, "18:00"},
        {"yyyy/mm/dd", 0, "1899/12/30"},
        {"yyyy/mm/dd", 1, "1899/12/31"},
        {"yyyy/mm/dd", 40299.999, "2010/05/01"},
        {"yyyy/mm/dd", -693593, "0001/01/01"},
        {"yyyy/mm/dd", 2958465, "9999/12/31"},
        {"yyyy/mm/dd", 2958465.5, "9999/12/31"},
        {"y", 36526, "00"},
        {"YYYY/MM/DD", d, "2008/08/05"},
        {"dd.mm.yyyy", d, "05.08.2008"},
        {"yyyy年m月d日", d, "2008年8月5日"},
        {"\"mm\" mm", d, "mm 08"},
        {"'d' d", d, "d 5"},
        {"ddd", d, "火"},
        {"dddd", d, "火曜日"},
        {"mmm", d, "8月"},
        {"ddddd", d, "2008/08/05"},
        {"hh:mm", t, "09:07"},  // m after h: minutes, as the original
        {"zzz", d + 0.5 + 0.123 / 86400, "123"},
        {"", d, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, c.date), c.expected) << c.pattern << " " << c.date;
    // Day numbers outside years 1 to 9999, NaN and infinity throw EConvertError instead of
    // printing.
    EXPECT_THROW(FormatDateTime("yyyy/mm/dd", -693594), EConvertError);
    EXPECT_THROW(FormatDateTime("yyyy/mm/dd", 2958466), EConvertError);
    EXPECT_THROW(FormatDateTime("yyyy/mm/dd", 1e300), EConvertError);
    EXPECT_THROW(FormatDateTime("yyyy/mm/dd", std::nan("")), EConvertError);
    EXPECT_THROW(FormatDateTime("yyyy/mm/dd", std::numeric_limits<double>::infinity()),
                 EConvertError);
}

// For each of these day numbers, the yyyy/mm/dd text reads back with StrToDate to the same number,
// including both range ends.
TEST(WynFormatDates, RoundTripText) {
    for (double v : {0.0, 1.0, 36526.0, 39665.0, 40299.0, 45657.0, 2958465.0, -693593.0}) {
        const std::string text = FormatDateTime("yyyy/mm/dd", v);
        EXPECT_EQ(StrToDate(text), v) << text;
    }
}

TEST(WynFormatDates, Today) {
    const double today = Today();
    // Today has no time part.
    EXPECT_EQ(today, std::floor(today));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int y, m, d;
    DecodeDate(today, y, m, d);
    // Allow for midnight passing between the two clock readings.
    const double expected = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    EXPECT_LE(std::fabs(today - expected), 1.0);
    // A year after 2000 catches a result of zero or of day 0.
    EXPECT_GT(y, 2000);
}

}  // namespace
