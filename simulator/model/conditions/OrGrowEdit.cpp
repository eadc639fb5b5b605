/*
 * Converts between growth data sets and the editor's texts: Of fills every field from a
 * TGrowParams, Apply parses them back into a copy, and Differs compares two forms. The
 * single-field functions use the same names, ranges and messages as Apply, so a field checked on
 * its own raises the same text as when saving.
 */
#include "OrGrowEdit.h"

#include "OrCondRange.h"
#include "OrEditField.h"
#include "WynFormat.h"

using oredit::FieldInRange;
using oredit::FieldInt;

TGrowForm TGrowForm::Of(const TGrowParams& p) {
    TGrowForm f;
    f.Title = p.Title;
    f.StartLeafAge = FormatFloat("0.0", p.StartLeafAge);
    f.LeafCount = IntToStr(p.LeafCount);
    // All fifteen positions are filled, whatever LeafCount says.
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i) {
        f.Intervals[i] = FormatFloat("0.0", p.LeafInterval(i));
        f.Areas[i] = FormatFloat("0.0", p.LeafArea(i));
    }
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        f.Coefficients[i] = IntToStr(p.GrowthCoefficient(i));
    return f;
}

long double TGrowForm::StartLeafAgeOf(const std::string& text) {
    return FieldInRange(text, "計算開始時の葉令", orrange::StartLeafAge);
}

long double TGrowForm::IntervalOf(int leaf, const std::string& text) {
    // The message counts leaves from 1, so leaf 0 is named "（1 枚目）".
    return FieldInRange(text, Format("出葉間隔（%d 枚目）", {leaf + 1}), orrange::LeafInterval);
}

long double TGrowForm::AreaOf(int leaf, const std::string& text) {
    return FieldInRange(text, Format("一枚当たり葉面積（%d 枚目）", {leaf + 1}), orrange::LeafArea);
}

std::uint16_t TGrowForm::CoefficientOf(int index, const std::string& text) {
    return static_cast<std::uint16_t>(
        FieldInt(text, Format("イネの生育制御係数（%d）", {index + 1}), 0, 65535));
}

TGrowParams TGrowForm::Apply(const TGrowParams& base) const {
    TGrowParams p = base;
    p.Title = Title;
    p.StartLeafAge = StartLeafAgeOf(StartLeafAge);
    // LeafCount is stored before the leaf loop because SetLeafInterval and SetLeafArea check
    // against it. Since it is at least 1 here, their checks always apply.
    p.LeafCount = static_cast<std::int32_t>(
        FieldInt(LeafCount, "あと何枚葉が出るか", 1, TGrowParams::MaxLeaves));
    for (int i = 0; i < p.LeafCount; ++i) {
        p.SetLeafInterval(i, IntervalOf(i, Intervals[i]));
        p.SetLeafArea(i, AreaOf(i, Areas[i]));
    }
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        p.SetGrowthCoefficient(i, CoefficientOf(i, Coefficients[i]));
    return p;
}

bool TGrowForm::Differs(const TGrowForm& o) const {
    using oredit::SameValueText;
    if (Title != o.Title || !SameValueText(StartLeafAge, o.StartLeafAge) ||
        !SameValueText(LeafCount, o.LeafCount))
        return true;
    // Every position is compared, including those past LeafCount.
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i)
        if (!SameValueText(Intervals[i], o.Intervals[i]) || !SameValueText(Areas[i], o.Areas[i]))
            return true;
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        if (!SameValueText(Coefficients[i], o.Coefficients[i])) return true;
    return false;
}
