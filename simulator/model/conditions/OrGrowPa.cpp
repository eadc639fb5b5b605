/*
 * Holds, reads, writes and reports the growth conditions. The file's second line is one comma
 * list: the leaf age, the leaf count, fifteen intervals, fifteen areas, five coefficients and a
 * closing ":". Getters return 0 outside their index range. The interval and area setters run the
 * matching check first, so a refused value leaves the old one in place.
 */
#include "OrGrowPa.h"

#include "OrCondFile.h"
#include "OrCondRange.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {
constexpr std::size_t ValueItems = 38;  // 37 values and the closing ":"
bool InLeaves(int index) { return index >= 0 && index < TGrowParams::MaxLeaves; }
}  // namespace

long double TGrowParams::LeafInterval(int index) const {
    return InLeaves(index) ? LeafIntervals[index] : 0;
}

long double TGrowParams::LeafArea(int index) const {
    return InLeaves(index) ? LeafAreas[index] : 0;
}

std::uint16_t TGrowParams::GrowthCoefficient(int index) const {
    return index >= 0 && index < CoefficientCount ? GrowthCoefficients[index] : 0;
}

void TGrowParams::SetLeafInterval(int index, long double value) {
    if (!InLeaves(index)) return;
    CheckLeafInterval(value);
    LeafIntervals[index] = value;
}

void TGrowParams::SetLeafArea(int index, long double value) {
    if (!InLeaves(index)) return;
    CheckLeafArea(value);
    LeafAreas[index] = value;
}

void TGrowParams::SetGrowthCoefficient(int index, std::uint16_t value) {
    if (index >= 0 && index < CoefficientCount) GrowthCoefficients[index] = value;
}

void TGrowParams::CheckLeafInterval(long double value) const {
    // With LeafCount 0 every value passes, so the outcome depends on LeafCount being set first.
    if (LeafCount > 0 && value <= 0) {
        throw EWynError(Format("%s は 0 以上の値を入力してください", {"出葉間隔"}));
    }
}

void TGrowParams::CheckLeafArea(long double value) const {
    if (LeafCount > 0 && value <= 0) {
        throw EWynError(Format("%s は 0 以上の値を入力してください", {"葉面積"}));
    }
}

void TGrowParams::LoadFromFile(const std::string& path) {
    // FileName and Title change before reading, so they hold the new path even when the load
    // raises.
    FileName = path;
    Title = ExtractFileTitle(path);
    const std::vector<std::string> lines = ReadTextLines(path);
    if (lines.size() < 2) orcond::RaiseFormat(KindName);
    const std::vector<std::string> items = SplitCommaText(lines[1]);
    if (items.size() < ValueItems) orcond::RaiseFormat(KindName);
    StartLeafAge = orcond::ItemFloat(items[0], path);
    LeafCount = orcond::ItemInt(items[1], path);
    // The plant model turns both into leaf numbers: bounded where they are read.
    const std::string where = "生育条件 「" + Title + "」";
    // These checks run before the arrays are read, so an out-of-range age or count stops the load
    // before the 35 array items are converted. The two fields themselves are already overwritten
    // at that point.
    CheckRange(where, "計算開始葉令", StartLeafAge, orrange::StartLeafAge);
    CheckRange(where, "生育葉数", LeafCount, orrange::LeafCount);
    for (int i = 0; i < MaxLeaves; ++i) LeafIntervals[i] = orcond::ItemFloat(items[2 + i], path);
    for (int i = 0; i < MaxLeaves; ++i) LeafAreas[i] = orcond::ItemFloat(items[17 + i], path);
    for (int i = 0; i < CoefficientCount; ++i) {
        GrowthCoefficients[i] = static_cast<std::uint16_t>(orcond::ItemInt(items[32 + i], path));
    }
}

void TGrowParams::SaveToFile(const std::string& path) const {
    CheckTitle(ExtractFileTitle(path));
    // Leaf age and areas are written with one decimal and intervals with FloatToStr; FileName is
    // not changed. Each value ends with a comma and ":" follows the last, so splitting the line
    // yields the 38 items LoadFromFile expects.
    std::string values = FormatFloat("0.0", StartLeafAge) + ',' + IntToStr(LeafCount) + ',';
    for (long double v : LeafIntervals) values += FloatToStr(v) + ',';
    for (long double v : LeafAreas) values += FormatFloat("0.0", v) + ',';
    for (std::uint16_t v : GrowthCoefficients) values += IntToStr(v) + ',';
    values += ':';
    WriteTextLines(path, {HeaderLine, values});
}

void TGrowParams::Describe(std::vector<std::string>& lines) const {
    lines.emplace_back();
    lines.emplace_back("◆  生育条件  ◆");
    lines.emplace_back();
    lines.push_back(Format("        1.タイトル 【%s】", {Title}));
    // Leaf age and leaf count share one line, keeping the block at eleven lines.
    lines.push_back(Format("        2.計算開始葉令 %f 令", {StartLeafAge}) +
                    Format("        3.生育葉数 %d", {LeafCount}));
    // Nineteen blanks come first, then each leaf position in a six-wide column, the width the
    // interval, area and coefficient rows use per value.
    std::string heading(19, ' ');
    for (int n = 1; n <= MaxLeaves; ++n) heading += Format("%6d", {n});
    lines.push_back(heading);
    std::string intervals = "        4.出葉間隔 ";
    for (long double v : LeafIntervals) intervals += Format("%6f", {v});
    lines.push_back(intervals);
    std::string areas = "        5.葉面積   ";
    for (long double v : LeafAreas) areas += Format("%6.1f", {v});
    lines.push_back(areas);
    std::string coefficients = "        6.生育制御係数   ";
    for (std::uint16_t v : GrowthCoefficients) coefficients += Format("%6d", {static_cast<int>(v)});
    lines.push_back(coefficients);
    lines.emplace_back();
    lines.emplace_back();
}
