/*
 * Tests the helpers behind the ear-blast input fields. These are key filters for parameter boxes,
 * two-decimal rounding of the lesion index, and text readers that fall back to a default, wrap
 * whole numbers into 16 bits or clamp to a range.
 */
#include <gtest/gtest.h>

#include "EarFuncs.h"

TEST(EarFuncs, ParamKeyFilter) {
    // Digits and control code 8 pass both filters whether or not a decimal point is allowed.
    for (char32_t k : {U'0', U'5', U'9', char32_t(8)}) {
        EXPECT_TRUE(IsParamKeyAccepted(k, false));
        EXPECT_TRUE(IsParamKeyAccepted(k, true));
    }
    EXPECT_TRUE(IsParamKeyAccepted(U'.', true));
    EXPECT_FALSE(IsParamKeyAccepted(U'.', false));
    for (char32_t k : {U'-', U'+', U',', U'e', U'a', char32_t(13), U' ', U'０', U'/'}) {
        EXPECT_FALSE(IsParamKeyAccepted(k, true)) << static_cast<unsigned>(k);
        EXPECT_FALSE(IsKeisuKeyAccepted(k)) << static_cast<unsigned>(k);
    }
    EXPECT_TRUE(IsKeisuKeyAccepted(U'.'));
}

TEST(EarFuncs, LesionIndexRounding) {
    struct Case {
        long double y;
        const char* text;
    };
    const Case cases[] = {{3.14159L, "3.14"},  {2.347L, "2.35"}, {15, "15.00"},
                          {-1.5007L, "-1.49"}, {0, "0.00"},      {7.463293448601037L, "7.46"}};
    for (const Case& c : cases) EXPECT_EQ(LesionIndexText(c.y), c.text) << static_cast<double>(c.y);
    EXPECT_NEAR(static_cast<double>(RoundLesionIndex(-1.5007L)), -1.49, 1e-15);
}

TEST(EarFuncs, Readers) {
    EXPECT_EQ(StrToFloatDefault("0.5", 9), 0.5L);
    EXPECT_EQ(StrToFloatDefault("", 9), 9);
    EXPECT_EQ(StrToFloatDefault("1,5", 9), 9);
    // 70000 wraps past 65535 to 70000 - 65536 = 4464, and -1 wraps to 65535.
    EXPECT_EQ(StrToWordDefault("70000", 1), 4464);
    EXPECT_EQ(StrToWordDefault("-1", 1), 65535);
    EXPECT_EQ(StrToWordDefault("3000000000", 1), 1);  // beyond 32 bits: not a whole number
    EXPECT_EQ(StrToWordDefault("1.0", 1), 1);
    // Out-of-range values clamp to the nearer bound, and unreadable text gives the upper bound,
    // 9999 here.
    EXPECT_EQ(ReadClamped("20", 15, 0), 15);
    EXPECT_EQ(ReadClamped("-1", 15, 0), 0);
    EXPECT_EQ(ReadClamped("x", 9999, 1), 9999);
    EXPECT_EQ(TrimBlanks("  a b \t"), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
}
