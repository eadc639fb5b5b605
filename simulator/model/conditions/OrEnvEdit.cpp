/*
 * Moves cultivation conditions between TEnvParams and the editor's text fields. Of formats every
 * stored value, and Apply copies a base data set and fills it from the texts. The *Of helpers hold
 * the single-field checks that Apply and the editor share. Apply checks fields in order and throws
 * on the first refused text, working on its copy so the caller's data set is untouched. Differs
 * compares two forms by shown value rather than by exact text.
 */
#include "OrEnvEdit.h"

#include <cstdint>

#include "OrCondRange.h"
#include "OrEditField.h"
#include "WynFormat.h"
#include "WynFunc.h"

using oredit::FieldFloat;
using oredit::FieldInRange;
using oredit::FieldInt;
using oredit::FieldIntInRange;

namespace {

// Indexed by spray from 0; the callers in this file only pass 0..MaxSprays-1.
const char* const SprayNames[TEnvParams::MaxSprays] = {"第一回", "第二回", "第三回", "第四回",
                                                       "第五回"};

}  // namespace

TEnvForm TEnvForm::Of(const TEnvParams& p) {
    TEnvForm f;
    f.Title = p.Title;
    f.LeafCount = IntToStr(p.LeafCount);
    f.Fertilizer = FormatFloat("0.0", p.FertilizerLevel);
    f.InfectableDays = IntToStr(p.InfectableDays());
    f.Vertical = FormatFloat("0.0", p.VerticalDiffusion());
    f.Horizontal = FormatFloat("0.0", p.HorizontalDiffusion());
    f.UseFieldResistance = p.UseFieldResistance != 0 ? 1 : 0;
    f.SprayCount = IntToStr(p.SprayCount);
    for (int i = 0; i < TEnvParams::MaxLeaves; ++i) {
        // Both per-leaf arrays are filled for every leaf, not only the leaves that grow, and
        // whichever factor the radio selects.
        f.Susceptibility[i] = FormatFloat("0.000", p.SusceptibilityAt(i));
        f.FieldResistance[i] = FormatFloat("0.000", p.FieldResistanceAt(i));
    }
    for (int i = 0; i < TEnvParams::MaxSprays; ++i) {
        // DateToMonthDay shows only month and day; Apply adds the year back.
        f.SprayDates[i] = DateToMonthDay(p.SprayDate(i));
        f.HalfLives[i] = IntToStr(p.HalfLife(i));
        f.MaxControlValues[i] = IntToStr(p.MaxControlValue(i));
    }
    return f;
}

long double TEnvForm::FertilizerOf(const std::string& text) {
    return FieldInRange(text, "施肥水準", orrange::Fertilizer);
}

std::uint16_t TEnvForm::InfectableDaysOf(const std::string& text) {
    // The range 1..65535 fits uint16, so the cast loses nothing.
    return static_cast<std::uint16_t>(
        FieldIntInRange(text, "葉身の感染可能日数", orrange::InfectableDays));
}

long double TEnvForm::VerticalOf(const std::string& text) {
    return FieldInRange(text, "垂直拡散係数", orrange::VerticalDiffusion);
}

long double TEnvForm::HorizontalOf(const std::string& text) {
    return FieldInRange(text, "水平拡散係数", orrange::HorizontalDiffusion);
}

long double TEnvForm::LeafFactorOf(bool fieldResistance, int leaf, const std::string& text) {
    const char* name = fieldResistance ? "圃場抵抗性" : "葉位別感受性";
    return FieldInRange(text, Format("%s（%d 枚目）", {name, leaf + 1}), orrange::LeafFactor);
}

std::int32_t TEnvForm::MaxControlOf(int spray, const std::string& text) {
    // The name comes from SprayNames by index: spray 0 gives "最大防除価（第一回）".
    return static_cast<std::int32_t>(FieldIntInRange(
        text, std::string("最大防除価（") + SprayNames[spray] + "）", orrange::MaxControl));
}

TEnvParams TEnvForm::Apply(const TEnvParams& base, int year) const {
    TEnvParams p(base);
    p.Title = Title;
    // Set first because the leaf loop below reads p.LeafCount to decide which leaves take the
    // range check.
    p.LeafCount = static_cast<std::int32_t>(
        FieldInt(LeafCount, "あと何枚葉が出るか", 1, TEnvParams::MaxLeaves));
    p.FertilizerLevel = FertilizerOf(Fertilizer);
    // The setters also run TEnvParams' own checks; any refusal throws before later fields are
    // read.
    p.SetInfectableDays(InfectableDaysOf(InfectableDays));
    p.SetVerticalDiffusion(VerticalOf(Vertical));
    p.SetHorizontalDiffusion(HorizontalOf(Horizontal));
    p.UseFieldResistance = UseFieldResistance;
    // Stored before the spray loop, because SetHalfLife checks a half-life only for index <
    // SprayCount and the maximum-control choice reads it.
    p.SprayCount = static_cast<std::uint16_t>(FieldInt(SprayCount, "農薬散布回数", 0, 65535));
    // The leaves that grow hold values the run takes in the array chosen; the other
    // cells keep what they held.
    for (int i = 0; i < TEnvParams::MaxLeaves; ++i) {
        const std::string leaf = Format("（%d 枚目）", {i + 1});
        const bool grows = i < p.LeafCount;
        // A leaf that grows under the chosen factor must lie in LeafFactor's range; every other
        // cell need only be a number. With 10 leaves and susceptibility chosen, leaf 11's
        // susceptibility text "500" is accepted.
        p.SetSusceptibility(i, grows && UseFieldResistance == 0
                                   ? LeafFactorOf(false, i, Susceptibility[i])
                                   : FieldFloat(Susceptibility[i], "葉位別感受性" + leaf));
        p.SetFieldResistance(i, grows && UseFieldResistance != 0
                                    ? LeafFactorOf(true, i, FieldResistance[i])
                                    : FieldFloat(FieldResistance[i], "圃場抵抗性" + leaf));
    }
    for (int i = 0; i < TEnvParams::MaxSprays; ++i) {
        const std::string spray = std::string("（") + SprayNames[i] + "）";
        // The adhesion dates are not in the form, so the values copied from base stay.
        p.SetSprayDate(i, oredit::FieldSeasonDate(SprayDates[i], year));
        // SetHalfLife has already refused a counted spray with half-life 0, so every counted spray
        // takes the 0..100 check below, while uncounted ones accept any int32.
        p.SetHalfLife(
            i, static_cast<std::uint16_t>(FieldInt(HalfLives[i], "半減期" + spray, 0, 65535)));
        // The maximum control value of a spray in effect is a percentage the run takes.
        p.SetMaxControlValue(
            i, i < p.SprayCount && p.HalfLife(i) > 0
                   ? MaxControlOf(i, MaxControlValues[i])
                   : static_cast<std::int32_t>(FieldInt(MaxControlValues[i], "最大防除価" + spray,
                                                        INT32_MIN, INT32_MAX)));
    }
    return p;
}

bool TEnvForm::Differs(const TEnvForm& o) const {
    using oredit::SameValueText;
    if (Title != o.Title || UseFieldResistance != o.UseFieldResistance) return true;
    // These number fields compare by value, so "5" against "5.0" or "" against "0" is no change.
    for (auto [a, b] : {std::pair{&LeafCount, &o.LeafCount},
                        {&Fertilizer, &o.Fertilizer},
                        {&InfectableDays, &o.InfectableDays},
                        {&Vertical, &o.Vertical},
                        {&Horizontal, &o.Horizontal},
                        {&SprayCount, &o.SprayCount}})
        if (!SameValueText(*a, *b)) return true;
    for (int i = 0; i < TEnvParams::MaxLeaves; ++i)
        if (!SameValueText(Susceptibility[i], o.Susceptibility[i]) ||
            !SameValueText(FieldResistance[i], o.FieldResistance[i]))
            return true;
    // Spray dates compare as exact text; half-lives and control values compare by value.
    for (int i = 0; i < TEnvParams::MaxSprays; ++i)
        if (SprayDates[i] != o.SprayDates[i] || !SameValueText(HalfLives[i], o.HalfLives[i]) ||
            !SameValueText(MaxControlValues[i], o.MaxControlValues[i]))
            return true;
    return false;
}
