// The field texts of the condition editors: numbers, integers in their ranges, the
// leaf-count correction, season dates and the title rules of saving.
#include "CondTestUtil.h"
#include "OrEditField.h"
#include "WynFormat.h"

using condtest::CondTest;

namespace {

// Runs the call and returns the message of any std::exception it throws, or an empty string when
// it returns normally. An empty result therefore means the text was accepted, and each case can
// compare whole messages with EXPECT_EQ without a try block of its own.
std::string Refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// Blank and all-space texts read as 0, spaces around a number are dropped, and a comma in "1,000"
// is taken as a thousands separator. "3,5a", "1.2.3" and the overflowing "1e99999" get the same
// refusal as plain words, which quotes the text as typed.
TEST(EditField, NumbersEmptyIsZeroAndTheRestMustBeANumber) {
    struct Case {
        const char* text;
        bool ok;
        long double value;
    };
    const Case cases[] = {
        {"", true, 0},         {"  ", true, 0},       {"3.5", true, 3.5L}, {" 2 ", true, 2},
        {"1,000", true, 1000}, {"-0.5", true, -0.5L}, {"abc", false, 0},   {"1.2.3", false, 0},
        {"3,5a", false, 0},    {"1e99999", false, 0},
    };
    for (const Case& c : cases) {
        if (c.ok) {
            EXPECT_EQ(oredit::FieldFloat(c.text, "施肥水準"), c.value) << c.text;
        } else {
            EXPECT_EQ(Refusal([&] { oredit::FieldFloat(c.text, "施肥水準"); }),
                      std::string("施肥水準 には数値を入力してください（入力: ") + c.text + "）");
        }
    }
}

// An empty text is accepted as 0 when 0 lies in the range, but with a range of 1 to 15 it is
// refused and the message ends with the not-entered form instead of quoting the input. The
// INT32_MIN case shows that a bound itself is accepted, even at the edge of 32 bits.
TEST(EditField, IntegersOutsideTheirRangeNameTheFieldAndTheRange) {
    struct Case {
        const char* text;
        long long min, max;
        const char* refusal;  // nullptr: accepted
        long long value;
    };
    const Case cases[] = {
        {"", 0, 65535, nullptr, 0},
        {"65535", 0, 65535, nullptr, 65535},
        {" 7 ", 0, 65535, nullptr, 7},
        {"65536", 0, 65535, "半減期 には 0 から 65535 の整数を入力してください（入力: 65536）", 0},
        {"-1", 0, 255, "半減期 には 0 から 255 の整数を入力してください（入力: -1）", 0},
        {"2.5", 0, 65535, "半減期 には 0 から 65535 の整数を入力してください（入力: 2.5）", 0},
        {"abc", 0, 65535, "半減期 には 0 から 65535 の整数を入力してください（入力: abc）", 0},
        {"99999999999", 0, 65535,
         "半減期 には 0 から 65535 の整数を入力してください（入力: 99999999999）", 0},
        {"", 1, 15, "半減期 には 1 から 15 の整数を入力してください（未入力）", 0},
        {"-2147483648", INT32_MIN, INT32_MAX, nullptr, INT32_MIN},
    };
    for (const Case& c : cases) {
        if (c.refusal) {
            EXPECT_EQ(Refusal([&] { oredit::FieldInt(c.text, "半減期", c.min, c.max); }),
                      c.refusal);
        } else {
            EXPECT_EQ(oredit::FieldInt(c.text, "半減期", c.min, c.max), c.value) << c.text;
        }
    }
}

// Out-of-range or unreadable counts are clamped, never refused: 20 becomes 15, and 0, -3, "a" and
// "" all become 1.
TEST(EditField, LeafCountIsCorrectedIntoOneToFifteen) {
    const std::pair<const char*, int> cases[] = {{"20", 15}, {"15", 15}, {"7", 7}, {"1", 1},
                                                 {"0", 1},   {"-3", 1},  {"a", 1}, {"", 1}};
    for (const auto& [text, count] : cases) EXPECT_EQ(oredit::AdjustLeafCount(text), count) << text;
}

// Any text that is not a valid month and day in the given year gives 0. The year decides February
// 29: 2028 is a leap year, so "02/29" encodes, while in 2026 it gives 0.
TEST(EditField, SeasonDatesOfMonthAndDay) {
    const struct {
        const char* text;
        int year;
        double date;
    } cases[] = {
        {"07/15", 2026, EncodeDate(2026, 7, 15)},
        {"02/29", 2028, EncodeDate(2028, 2, 29)},
        {"02/29", 2026, 0},  // not in that year
        {"13/40", 2026, 0},
        {"  /  ", 2026, 0},  // the blank mask
        {"/", 2026, 0},      // the blank mask as the window's text
        {"", 2026, 0},
        {"07/", 2026, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oredit::FieldSeasonDate(c.text, c.year), c.date) << c.text;
}

// Texts that both read as numbers are compared as values, so "4.3" equals "4.30" and "" equals
// "0". Otherwise the texts are compared exactly, and a number never equals a non-number.
TEST(EditField, SameValueComparesNumbersAsNumbers) {
    EXPECT_TRUE(oredit::SameValueText("4.3", "4.30"));
    EXPECT_TRUE(oredit::SameValueText("", "0"));
    EXPECT_TRUE(oredit::SameValueText("abc", "abc"));
    EXPECT_FALSE(oredit::SameValueText("abc", "abd"));
    EXPECT_FALSE(oredit::SameValueText("4.26", "4.3"));
    EXPECT_FALSE(oredit::SameValueText("1", "x"));
}

// A.OGP is written first so that the path a exists while b does not. A title whose file exists is
// refused unless it is the title already loaded.
TEST_F(CondTest, SaveTitleRules) {
    Write("A.OGP", {"x"});
    const std::string a = Path("A.OGP"), b = Path("B.OGP");
    EXPECT_EQ(Refusal([&] { oredit::CheckSaveTitle("", "", b); }),
              "タイトルが入力されていないと登録できません");
    EXPECT_NE(Refusal([&] { oredit::CheckSaveTitle("../B", "", b); }), "");
    EXPECT_NE(Refusal([&] { oredit::CheckSaveTitle("a/b", "", b); }), "");
    EXPECT_EQ(Refusal([&] { oredit::CheckSaveTitle("A", "", a); }),
              "同じ名前のタイトルが存在します");
    EXPECT_EQ(Refusal([&] { oredit::CheckSaveTitle("A", "B", a); }),
              "同じ名前のタイトルが存在します");
    EXPECT_EQ(Refusal([&] { oredit::CheckSaveTitle("A", "A", a); }),
              "");  // saving the loaded set again
    EXPECT_EQ(Refusal([&] { oredit::CheckSaveTitle("B", "A", b); }), "");  // a new title
}
