// The cultivation editor's fields: shown values, the save rules with their messages,
// the fungicide fields and the comparison that decides whether closing asks to save.
#include "CondTestUtil.h"
#include "OrEnvEdit.h"
#include "WynFormat.h"

#include <functional>

using condtest::CondTest;

namespace {

class EnvEditTest : public CondTest {
protected:
    // Values chosen to exercise the form's rounding: a fertilizer level of 1.25 and
    // susceptibilities of 1 - i*0.05, which gives 0.8 at index 4. Of the adhesion dates, only the
    // second is set.
    TEnvParams Sample() const {
        TEnvParams p(*Manage);
        p.Title = "e";
        p.LeafCount = 8;
        p.FertilizerLevel = 1.25L;
        p.SetInfectableDays(30);
        p.SetVerticalDiffusion(3);
        p.SetHorizontalDiffusion(2826);
        for (int i = 0; i < TEnvParams::MaxLeaves; ++i) {
            p.SetSusceptibility(i, 1 - i * 0.05L);
            p.SetFieldResistance(i, 0.6L);
        }
        p.SetAdhesionDate(1, EncodeDate(2010, 6, 1));
        return p;
    }
    // Applies the form with the year 2010 and returns the message Apply throws, or an empty string
    // when the form is accepted.
    static std::string Refusal(const TEnvForm& f, const TEnvParams& base) {
        try {
            f.Apply(base, 2010);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

// TEnvForm::Of shows the fertilizer and diffusion coefficients with one decimal and
// susceptibilities with three. A round trip is therefore not lossless: 1.25 is shown as "1.3" and
// saved back as 1.3.
TEST_F(EnvEditTest, FieldsAndSavedValues) {
    const TEnvParams p = Sample();
    TEnvForm f = TEnvForm::Of(p);
    EXPECT_EQ(f.Fertilizer, "1.3");
    EXPECT_EQ(f.Vertical, "3.0");
    EXPECT_EQ(f.Horizontal, "2826.0");
    EXPECT_EQ(f.InfectableDays, "30");
    EXPECT_EQ(f.Susceptibility[4], "0.800");
    EXPECT_EQ(f.SprayDates[0], "");  // unset
    EXPECT_EQ(f.SprayCount, "0");

    // The choice of the array does not stop the other from being saved.
    f.UseFieldResistance = 1;
    f.Susceptibility[0] = "0.5";
    f.FieldResistance[14] = "0.25";
    f.SprayDates[2] = "06/10";
    // The spray date "06/10" takes its year from the 2026 argument, while the adhesion date below
    // keeps its 2010 year from the base set.
    const TEnvParams saved = f.Apply(p, 2026);
    EXPECT_EQ(saved.UseFieldResistance, 1);
    EXPECT_EQ(saved.SusceptibilityAt(0), 0.5L);
    EXPECT_EQ(saved.FieldResistanceAt(14), 0.25L);
    EXPECT_EQ(saved.LeafPositionFactor(14), 0.25L);
    EXPECT_EQ(saved.FertilizerLevel, 1.3L);
    EXPECT_EQ(saved.SprayDate(2), EncodeDate(2026, 6, 10));
    EXPECT_EQ(saved.SprayDate(0), 0);
    // The initial-adhesion dates have no field and are kept.
    EXPECT_EQ(saved.AdhesionDate(1), EncodeDate(2010, 6, 1));
}

TEST_F(EnvEditTest, ANewDataSetWithoutSpraysIsAccepted) {
    TEnvForm f;  // as a new data set shows it, the fungicide panel untouched
    f.Title = "新";
    f.LeafCount = "8";
    f.Fertilizer = "0";
    f.InfectableDays = "30";
    f.Vertical = "3.0";
    f.Horizontal = "2826";
    f.SprayCount = "0";
    for (int i = 0; i < 8; ++i) f.Susceptibility[i] = "1.0";  // the leaves that grow
    const TEnvParams blank(*Manage);
    const TEnvParams saved = f.Apply(blank, 2026);
    EXPECT_EQ(saved.SprayCount, 0);
    for (int i = 0; i < TEnvParams::MaxSprays; ++i) {
        EXPECT_EQ(saved.SprayDate(i), 0);
        EXPECT_EQ(saved.HalfLife(i), 0);
    }
    EXPECT_EQ(saved.HorizontalDiffusion(), 2826);
}

// A set with one spray (the panel closed to input) saves as loaded: the four sprays
// beyond the count keep their empty entries.
TEST_F(EnvEditTest, ASetWithOneSprayIsSavedAsLoaded) {
    TEnvParams p(*Manage);
    p.LeafCount = 3;
    p.SetInfectableDays(30);
    p.SetVerticalDiffusion(3);
    p.SetHorizontalDiffusion(300);
    p.SprayCount = 1;
    p.SetHalfLife(0, 7);
    p.SetMaxControlValue(0, 60);
    p.SetSprayDate(0, EncodeDate(2026, 7, 10));
    // Of followed by Apply on an unchanged form must give back the counts, half-lives and dates of
    // the loaded set.
    const TEnvForm f = TEnvForm::Of(p);
    const TEnvParams saved = f.Apply(p, 2026);
    EXPECT_EQ(saved.SprayCount, 1);
    EXPECT_EQ(saved.HalfLife(0), 7);
    EXPECT_EQ(saved.SprayDate(0), EncodeDate(2026, 7, 10));
    for (int i = 1; i < TEnvParams::MaxSprays; ++i) EXPECT_EQ(saved.HalfLife(i), 0);
    // The counted spray still needs its half-life.
    TEnvForm g = f;
    g.HalfLives[0] = "0";
    EXPECT_RAISES_MESSAGE(g.Apply(p, 2026), "半減期 は 0 以上の値を入力してください");
}

// Each case starts from the sample form, breaks one field and expects its exact message. The
// message names the field's own range: infectable days 1 to 65535, vertical 0.1 to 1000,
// horizontal 0.1 to 100000, fertilizer 0 to 100. "1e308" reads as a number but gets the
// out-of-range message. Raising the spray count to 2 while the sample's half-lives are still 0
// gives the half-life message, which names no spray.
TEST_F(EnvEditTest, SavingRefusesWithTheMessageOfTheFirstBadField) {
    struct Case {
        const char* what;
        std::function<void(TEnvForm&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"infectable days 0", [](TEnvForm& f) { f.InfectableDays = "0"; },
         "葉身の感染可能日数 には 1 から 65535 の整数を入力してください（入力: 0）"},
        {"infectable days empty", [](TEnvForm& f) { f.InfectableDays = ""; },
         "葉身の感染可能日数 には 1 から 65535 の整数を入力してください（未入力）"},
        {"infectable days beyond 16 bits", [](TEnvForm& f) { f.InfectableDays = "70000"; },
         "葉身の感染可能日数 には 1 から 65535 の整数を入力してください（入力: 70000）"},
        {"vertical 0", [](TEnvForm& f) { f.Vertical = "0"; },
         "垂直拡散係数 には 0.1 から 1000 の数値を入力してください（入力: 0）"},
        {"horizontal negative", [](TEnvForm& f) { f.Horizontal = "-1"; },
         "水平拡散係数 には 0.1 から 100000 の数値を入力してください（入力: -1）"},
        {"horizontal not a number", [](TEnvForm& f) { f.Horizontal = "2826x"; },
         "水平拡散係数 には 0.1 から 100000 の数値を入力してください（入力: 2826x）"},
        {"fertilizer not a number", [](TEnvForm& f) { f.Fertilizer = "多"; },
         "施肥水準 には 0 から 100 の数値を入力してください（入力: 多）"},
        {"fertilizer empty", [](TEnvForm& f) { f.Fertilizer = ""; },
         "施肥水準 には 0 から 100 の数値を入力してください（未入力）"},
        {"fertilizer 1e308", [](TEnvForm& f) { f.Fertilizer = "1e308"; },
         "施肥水準 には 0 から 100 の数値を入力してください（入力: 1e308）"},
        {"leaf count empty", [](TEnvForm& f) { f.LeafCount = ""; },
         "あと何枚葉が出るか には 1 から 15 の整数を入力してください（未入力）"},
        {"susceptibility not a number", [](TEnvForm& f) { f.Susceptibility[14] = "x"; },
         "葉位別感受性（15 枚目） には数値を入力してください（入力: x）"},
        {"resistance not a number", [](TEnvForm& f) { f.FieldResistance[0] = "."; },
         "圃場抵抗性（1 枚目） には数値を入力してください（入力: .）"},
        {"half-life 0 with sprays", [](TEnvForm& f) { f.SprayCount = "2"; },
         "半減期 は 0 以上の値を入力してください"},
        {"half-life beyond 16 bits", [](TEnvForm& f) { f.HalfLives[3] = "65536"; },
         "半減期（第四回） には 0 から 65535 の整数を入力してください（入力: 65536）"},
        {"control value not a number", [](TEnvForm& f) { f.MaxControlValues[4] = "80%"; },
         "最大防除価（第五回） には -2147483648 から 2147483647 の整数を入力してください（入力: "
         "80%）"},
        {"spray count beyond 16 bits", [](TEnvForm& f) { f.SprayCount = "-1"; },
         "農薬散布回数 には 0 から 65535 の整数を入力してください（入力: -1）"},
    };
    const TEnvParams base = Sample();
    for (const Case& c : cases) {
        TEnvForm f = TEnvForm::Of(base);
        c.change(f);
        EXPECT_EQ(Refusal(f, base), c.message) << c.what;
    }
    // With sprays, every half-life is needed.
    TEnvForm f = TEnvForm::Of(base);
    f.SprayCount = "1";
    for (auto& h : f.HalfLives) h = "7";
    EXPECT_EQ(Refusal(f, base), "");
}

// Differs decides whether closing asks to save. An unchanged form never differs from itself, and
// each change below, one field at a time, must be found.
TEST_F(EnvEditTest, ChangedFieldsAreFound) {
    const TEnvForm shown = TEnvForm::Of(Sample());
    EXPECT_FALSE(shown.Differs(shown));
    const std::function<void(TEnvForm&)> changes[] = {
        [](TEnvForm& f) { f.Title = "x"; },
        [](TEnvForm& f) { f.UseFieldResistance = 1; },
        [](TEnvForm& f) { f.Horizontal = "2827"; },
        [](TEnvForm& f) { f.FieldResistance[14] = "0.7"; },
        [](TEnvForm& f) { f.SprayDates[4] = "07/01"; },
        [](TEnvForm& f) { f.MaxControlValues[0] = "1"; },
    };
    for (const auto& change : changes) {
        TEnvForm f = shown;
        change(f);
        EXPECT_TRUE(f.Differs(shown));
    }
    // "3" against the shown "3.0", and "1" against the shown "1.000", are the same values written
    // differently, so they must not count as changes.
    TEnvForm same = shown;
    same.Vertical = "3";
    same.Susceptibility[0] = "1";
    EXPECT_FALSE(same.Differs(shown));
}
