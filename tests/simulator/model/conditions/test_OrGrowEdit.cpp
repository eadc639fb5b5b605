// The growth editor's fields: shown values, the save rules with their messages, and
// the comparison that decides whether closing asks to save.
#include "CondTestUtil.h"
#include "OrGrowEdit.h"

#include <functional>

namespace {

// All 15 leaves and every coefficient are filled, but only the first three leaves fall within the
// leaf count.
TGrowParams Sample() {
    TGrowParams p;
    p.Title = "g";
    p.StartLeafAge = 3.26L;
    p.LeafCount = 3;
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i) {
        // Interval 4 + 0.26·i, so index 1 is 4.26, and area 10 + i, so index 14 is 24.
        p.SetLeafInterval(i, 4 + i * 0.26L);
        p.SetLeafArea(i, 10 + i);
    }
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        p.SetGrowthCoefficient(i, static_cast<std::uint16_t>(i + 1));
    return p;
}

}  // namespace

TEST(GrowEdit, FieldsShowOneDecimalAndSavingStoresWhatTheyShow) {
    const TGrowParams p = Sample();
    // Of formats every field as text; Apply parses the text back and returns new parameters.
    const TGrowForm f = TGrowForm::Of(p);
    EXPECT_EQ(f.StartLeafAge, "3.3");
    EXPECT_EQ(f.LeafCount, "3");
    // 4.26 is shown with one decimal, 4.3, and saving stores that rounded value.
    EXPECT_EQ(f.Intervals[1], "4.3");  // 4.26
    EXPECT_EQ(f.Areas[14], "24.0");
    EXPECT_EQ(f.Coefficients[4], "5");

    // The form's fields are parsed onto a copy of p, so entries not read keep p's values.
    const TGrowParams saved = f.Apply(p);
    EXPECT_EQ(saved.StartLeafAge, 3.3L);
    EXPECT_EQ(saved.LeafInterval(1), 4.3L);
    EXPECT_EQ(saved.LeafArea(2), 12.0L);
    EXPECT_EQ(saved.GrowthCoefficient(4), 5);
    // Leaves beyond the leaf count are not shown in the grids and keep their values.
    EXPECT_EQ(saved.LeafInterval(5), p.LeafInterval(5));
    EXPECT_EQ(saved.LeafArea(14), p.LeafArea(14));
}

TEST(GrowEdit, SavingRefusesWithTheMessageOfTheFirstBadField) {
    struct Case {
        const char* what;
        std::function<void(TGrowForm&)> change;
        // A null message marks a case that must be accepted.
        const char* message;  // nullptr: accepted
    };
    // Each case changes one field of an otherwise valid form, so the message belongs to that
    // field.
    const Case cases[] = {
        {"empty third area", [](TGrowForm& f) { f.Areas[2] = ""; },
         "一枚当たり葉面積（3 枚目） には 0 から 10000 の数値を入力してください（未入力）"},
        {"interval 0", [](TGrowForm& f) { f.Intervals[1] = "0"; },
         "出葉間隔 は 0 以上の値を入力してください"},
        {"negative area", [](TGrowForm& f) { f.Areas[0] = "-1"; },
         "一枚当たり葉面積（1 枚目） には 0 から 10000 の数値を入力してください（入力: -1）"},
        {"interval not a number", [](TGrowForm& f) { f.Intervals[0] = "abc"; },
         "出葉間隔（1 枚目） には 0 から 366 の数値を入力してください（入力: abc）"},
        {"area not a number", [](TGrowForm& f) { f.Areas[2] = "1..2"; },
         "一枚当たり葉面積（3 枚目） には 0 から 10000 の数値を入力してください（入力: 1..2）"},
        {"leaf age not a number", [](TGrowForm& f) { f.StartLeafAge = "x"; },
         "計算開始時の葉令 には 0 から 100 の数値を入力してください（入力: x）"},
        // The file would hold a leaf age no load takes back.
        {"leaf age above 100", [](TGrowForm& f) { f.StartLeafAge = "2147483647"; },
         "計算開始時の葉令 には 0 から 100 の数値を入力してください（入力: 2147483647）"},
        {"negative leaf age", [](TGrowForm& f) { f.StartLeafAge = "-0.5"; },
         "計算開始時の葉令 には 0 から 100 の数値を入力してください（入力: -0.5）"},
        {"leaf age 100", [](TGrowForm& f) { f.StartLeafAge = "100"; }, nullptr},
        {"leaf count 0", [](TGrowForm& f) { f.LeafCount = "0"; },
         "あと何枚葉が出るか には 1 から 15 の整数を入力してください（入力: 0）"},
        {"leaf count 16", [](TGrowForm& f) { f.LeafCount = "16"; },
         "あと何枚葉が出るか には 1 から 15 の整数を入力してください（入力: 16）"},
        {"coefficient beyond 16 bits", [](TGrowForm& f) { f.Coefficients[4] = "70000"; },
         "イネの生育制御係数（5） には 0 から 65535 の整数を入力してください（入力: 70000）"},
        {"negative coefficient", [](TGrowForm& f) { f.Coefficients[0] = "-1"; },
         "イネの生育制御係数（1） には 0 から 65535 の整数を入力してください（入力: -1）"},
        {"bad cell beyond the leaf count is not read", [](TGrowForm& f) { f.Areas[5] = "abc"; },
         nullptr},
        {"empty coefficient is 0", [](TGrowForm& f) { f.Coefficients[2] = ""; }, nullptr},
    };
    // The message must equal the expected text exactly, including the field name, range and the
    // input or the empty-input note.
    const TGrowParams base = Sample();
    for (const Case& c : cases) {
        TGrowForm f = TGrowForm::Of(base);
        c.change(f);
        try {
            const TGrowParams saved = f.Apply(base);
            EXPECT_EQ(c.message, nullptr) << c.what << ": accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(c.message, nullptr) << c.what << ": " << e.what();
            if (c.message) {
                EXPECT_EQ(std::string(e.what()), c.message) << c.what;
            }
        }
    }
}

TEST(GrowEdit, ChangedFieldsAreFoundAndTheSameValueIsNoChange) {
    // Differs compares the values the fields hold, not their text.
    const TGrowForm shown = TGrowForm::Of(Sample());
    EXPECT_FALSE(shown.Differs(shown));
    const std::function<void(TGrowForm&)> same[] = {
        [](TGrowForm& f) { f.Intervals[0] = "4.00"; },
        [](TGrowForm& f) { f.Coefficients[0] = " 1"; },
    };
    // Neither change is a difference.
    for (const auto& change : same) {
        TGrowForm f = shown;
        change(f);
        EXPECT_FALSE(f.Differs(shown));
    }
    const std::function<void(TGrowForm&)> changes[] = {
        [](TGrowForm& f) { f.Title = "h"; },     [](TGrowForm& f) { f.StartLeafAge = "3.4"; },
        [](TGrowForm& f) { f.LeafCount = "4"; }, [](TGrowForm& f) { f.Intervals[14] = "1"; },
        [](TGrowForm& f) { f.Areas[0] = ""; },   [](TGrowForm& f) { f.Coefficients[4] = "abc"; },
    };
    for (const auto& change : changes) {
        TGrowForm f = shown;
        change(f);
        // Differs must give the same answer in both directions.
        EXPECT_TRUE(f.Differs(shown));
        EXPECT_TRUE(shown.Differs(f));
    }
}
