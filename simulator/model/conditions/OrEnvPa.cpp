/*
 * Keeps one cultivation-conditions data set: scalar values, per-leaf susceptibility and field
 * resistance, and spray tables. These are read from and written to a two-line text file whose
 * second line holds comma-separated items. Index accessors return 0, and setters do nothing, for
 * indices outside the arrays. The setters for infectable days, the diffusion coefficients and
 * counted half-lives check the value before storing it, so a refused value leaves the old one in
 * place. Loading converts items without range checks and moves dates into the current year;
 * Describe appends a text summary that marks the factor in use.
 */
#include "OrEnvPa.h"

#include "OrCondFile.h"
#include "OrManage.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {

// Items 0..56 carry the values; saved files add the closing ":" as item 57.
constexpr std::size_t ValueItems = 57;

bool InLeaves(int index) { return index >= 0 && index < TEnvParams::MaxLeaves; }
bool InSprays(int index) { return index >= 0 && index < TEnvParams::MaxSprays; }

// Also raised for zero, as with a vertical coefficient of 0.
[[noreturn]] void RaiseBelowZero(const char* name) {
    throw EWynError(Format("%s は 0 以上の値を入力してください", {name}));
}

}  // namespace

TEnvParams::TEnvParams(const TDMOrManage& manage) : manage_(manage) {}

void TEnvParams::SetInfectableDays(std::uint16_t value) {
    // The check comes before the store, so a refused value leaves the field as it was.
    CheckInfectableDays(value);
    InfectableDays_ = value;
}

void TEnvParams::SetVerticalDiffusion(long double value) {
    CheckVerticalDiffusion(value);
    VerticalDiffusion_ = value;
}

void TEnvParams::SetHorizontalDiffusion(long double value) {
    CheckHorizontalDiffusion(value);
    HorizontalDiffusion_ = value;
}

long double TEnvParams::SusceptibilityAt(int index) const {
    return InLeaves(index) ? Susceptibility[index] : 0;
}

long double TEnvParams::FieldResistanceAt(int index) const {
    return InLeaves(index) ? FieldResistance[index] : 0;
}

long double TEnvParams::LeafPositionFactor(int index) const {
    if (!InLeaves(index)) return 0;
    // UseFieldResistance 0 reads Susceptibility; any other value reads FieldResistance.
    return UseFieldResistance != 0 ? FieldResistance[index] : Susceptibility[index];
}

double TEnvParams::SprayDate(int index) const { return InSprays(index) ? SprayDates[index] : 0; }

double TEnvParams::AdhesionDate(int index) const {
    return InSprays(index) ? AdhesionDates[index] : 0;
}

std::uint16_t TEnvParams::HalfLife(int index) const {
    return InSprays(index) ? HalfLives[index] : 0;
}

std::int32_t TEnvParams::MaxControlValue(int index) const {
    return InSprays(index) ? MaxControlValues[index] : 0;
}

void TEnvParams::SetSusceptibility(int index, long double value) {
    if (InLeaves(index)) Susceptibility[index] = value;
}

void TEnvParams::SetFieldResistance(int index, long double value) {
    if (InLeaves(index)) FieldResistance[index] = value;
}

void TEnvParams::SetSprayDate(int index, double value) {
    if (InSprays(index)) SprayDates[index] = value;
}

void TEnvParams::SetAdhesionDate(int index, double value) {
    if (InSprays(index)) AdhesionDates[index] = value;
}

void TEnvParams::SetMaxControlValue(int index, std::int32_t value) {
    if (InSprays(index)) MaxControlValues[index] = value;
}

void TEnvParams::SetHalfLife(int index, std::uint16_t value) {
    if (!InSprays(index)) return;
    // Entries beyond the spray count are kept without effect (a set with one spray holds
    // four empty ones), so only the sprays counted need a half-life.
    if (index < SprayCount) CheckHalfLife(value);
    HalfLives[index] = value;
}

void TEnvParams::CheckInfectableDays(std::uint16_t value) const {
    if (value == 0) RaiseBelowZero("感染可能日数");
}

void TEnvParams::CheckVerticalDiffusion(long double value) const {
    if (value <= 0) RaiseBelowZero("垂直拡散係数");
}

void TEnvParams::CheckHorizontalDiffusion(long double value) const {
    if (value <= 0) RaiseBelowZero("水平拡散係数");
}

void TEnvParams::CheckHalfLife(std::uint16_t value) const {
    // Reached from SetHalfLife only when index < SprayCount, which already implies a nonzero
    // SprayCount.
    if (SprayCount != 0 && value == 0) RaiseBelowZero("半減期");
}

void TEnvParams::LoadFromFile(const std::string& path) {
    FileName = path;
    Title = ExtractFileTitle(path);
    const std::vector<std::string> lines = ReadTextLines(path);
    if (lines.size() < 2) orcond::RaiseFormat(KindName);
    const std::vector<std::string> items = SplitCommaText(lines[1]);
    // More than 57 items are accepted, and the closing ":" item that SaveToFile writes is never
    // read.
    if (items.size() < ValueItems) orcond::RaiseFormat(KindName);
    // Every date item is moved into manage_'s CurrentYear, so a 29 February in a common year makes
    // the load fail.
    const int year = manage_.CurrentYear;
    auto num = [&](std::size_t i) { return orcond::ItemFloat(items[i], path); };
    auto integer = [&](std::size_t i) { return orcond::ItemInt(items[i], path); };
    auto date = [&](std::size_t i) { return orcond::ItemSeasonDate(items[i], year, path); };

    // Item layout: 0..6 are the scalars, 7..21 the susceptibilities, 22..41 four blocks of spray
    // values, and 42..56 the field resistances. 42 plus 15 leaves ends at 56, matching ValueItems;
    // no value is range-checked here.
    LeafCount = integer(0);
    FertilizerLevel = num(1);
    InfectableDays_ = static_cast<std::uint16_t>(integer(2));
    VerticalDiffusion_ = num(3);
    HorizontalDiffusion_ = num(4);
    SprayCount = static_cast<std::uint16_t>(integer(5));
    UseFieldResistance = integer(6);
    for (int i = 0; i < MaxLeaves; ++i) Susceptibility[i] = num(7 + i);
    for (int i = 0; i < MaxSprays; ++i) SprayDates[i] = date(22 + i);
    for (int i = 0; i < MaxSprays; ++i) AdhesionDates[i] = date(27 + i);
    for (int i = 0; i < MaxSprays; ++i) HalfLives[i] = static_cast<std::uint16_t>(integer(32 + i));
    for (int i = 0; i < MaxSprays; ++i) MaxControlValues[i] = integer(37 + i);
    for (int i = 0; i < MaxLeaves; ++i) FieldResistance[i] = num(42 + i);
}

void TEnvParams::SaveToFile(const std::string& path) const {
    // The title is checked before anything is built, so a refused title writes nothing.
    CheckTitle(ExtractFileTitle(path));
    std::string v;
    // Each item is followed by a comma, so the ':' appended after the last comma becomes item 57
    // when the line is split.
    auto add = [&v](const std::string& item) {
        v += item;
        v += ',';
    };
    add(IntToStr(LeafCount));
    add(FormatFloat("0.0", FertilizerLevel));
    add(IntToStr(InfectableDays_));
    add(FormatFloat("0.0", VerticalDiffusion_));
    add(FormatFloat("0.0", HorizontalDiffusion_));
    add(IntToStr(SprayCount));
    add(IntToStr(UseFieldResistance));
    // Susceptibilities are written with a leading space before their three-decimal value.
    for (long double s : Susceptibility) add(" " + FormatFloat("0.000", s));
    // DateItem writes the full year, which LoadFromFile replaces with the current year.
    for (double d : SprayDates) add(orcond::DateItem(d));
    for (double d : AdhesionDates) add(orcond::DateItem(d));
    for (std::uint16_t h : HalfLives) add(IntToStr(h));
    for (std::int32_t m : MaxControlValues) add(IntToStr(m));
    for (long double r : FieldResistance) add(FormatFloat("0.000", r));
    v += ':';
    WriteTextLines(path, {HeaderLine, v});
}

void TEnvParams::Describe(std::vector<std::string>& lines) const {
    // m1 and m2 put "=>" on the row of the factor in use and two spaces on the other, so both rows
    // stay the same width.
    const char* m1 = UseFieldResistance == 0 ? "=>" : "  ";
    const char* m2 = UseFieldResistance == 0 ? "  " : "=>";
    lines.emplace_back();
    lines.emplace_back("◆  実行条件  ◆");
    lines.emplace_back();
    lines.push_back(Format("        1.タイトル 【%s】", {Title}));
    lines.push_back(Format("        2.生育葉数 %d 葉", {LeafCount}) +
                    Format("        3.施肥水準 %f", {FertilizerLevel}) +
                    Format("        4.感染可能日数 %d", {static_cast<int>(InfectableDays_)}));
    lines.push_back(Format("        5.垂直拡散係数 %f", {VerticalDiffusion_}) +
                    Format("        6.水平拡散係数 %f", {HorizontalDiffusion_}));
    // Leaf numbers are printed six wide to sit above the %6.3f values of rows 7 and 8.
    std::string heading(26, ' ');
    for (int n = 1; n <= MaxLeaves; ++n) heading += Format("%6d", {n});
    lines.push_back(heading);
    std::string sus = std::string("        7.葉位別感受性 ") + m1 + " ";
    for (long double s : Susceptibility) sus += Format("%6.3f", {s});
    lines.push_back(sus);
    std::string res = std::string("        8.圃場抵抗性   ") + m2 + " ";
    for (long double r : FieldResistance) res += Format("%6.3f", {r});
    lines.push_back(res);
    lines.emplace_back();
    lines.emplace_back();
}
