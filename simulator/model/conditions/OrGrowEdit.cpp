#include "OrGrowEdit.h"

#include <cstdint>

#include "OrCondRange.h"
#include "OrEditField.h"
#include "WynError.h"
#include "WynFormat.h"

using oredit::FieldFloat;
using oredit::FieldInt;

TGrowForm TGrowForm::Of(const TGrowParams& p) {
    TGrowForm f;
    f.Title = p.Title;
    f.StartLeafAge = FormatFloat("0.0", p.StartLeafAge);
    f.LeafCount = IntToStr(p.LeafCount);
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i) {
        f.Intervals[i] = FormatFloat("0.0", p.LeafInterval(i));
        f.Areas[i] = FormatFloat("0.0", p.LeafArea(i));
    }
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        f.Coefficients[i] = IntToStr(p.GrowthCoefficient(i));
    return f;
}

TGrowParams TGrowForm::Apply(const TGrowParams& base) const {
    TGrowParams p = base;
    p.Title = Title;
    p.StartLeafAge = FieldFloat(StartLeafAge, "計算開始時の葉令");
    // The loader bounds the leaf age: a value it would refuse is not saved.
    if (!(p.StartLeafAge >= orrange::StartLeafAge.Min &&
          p.StartLeafAge <= orrange::StartLeafAge.Max))
        throw EWynError(
            Format("%s には %s の数値を入力してください（入力: %s）",
                   {"計算開始時の葉令", RangeText(orrange::StartLeafAge), StartLeafAge}));
    p.LeafCount = static_cast<std::int32_t>(
        FieldInt(LeafCount, "あと何枚葉が出るか", 1, TGrowParams::MaxLeaves));
    for (int i = 0; i < p.LeafCount; ++i) {
        const std::string leaf = Format("（%d 枚目）", {i + 1});
        p.SetLeafInterval(i, FieldFloat(Intervals[i], "出葉間隔" + leaf));
        p.SetLeafArea(i, FieldFloat(Areas[i], "一枚当たり葉面積" + leaf));
    }
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i) {
        const std::string name = Format("イネの生育制御係数（%d）", {i + 1});
        p.SetGrowthCoefficient(
            i, static_cast<std::uint16_t>(FieldInt(Coefficients[i], name, 0, 65535)));
    }
    return p;
}

bool TGrowForm::Differs(const TGrowForm& o) const {
    using oredit::SameValueText;
    if (Title != o.Title || !SameValueText(StartLeafAge, o.StartLeafAge) ||
        !SameValueText(LeafCount, o.LeafCount))
        return true;
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i)
        if (!SameValueText(Intervals[i], o.Intervals[i]) || !SameValueText(Areas[i], o.Areas[i]))
            return true;
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        if (!SameValueText(Coefficients[i], o.Coefficients[i])) return true;
    return false;
}
