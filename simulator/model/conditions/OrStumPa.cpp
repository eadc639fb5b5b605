/*
 * Holds one hill set: 32 line positions, each with a name, an area ratio and a fungus-dynamics
 * kind, plus a list of race records whose per-line arrays use the same positions. LoadFromFile and
 * SaveToFile map these to a comma-text file made of fixed groups of 32 items. RaceValue and
 * LineValue look names up in a TInherit set that EnsureInherit loads on first use for InheritTitle
 * and replaces when that title changes. Accessors give 0 or an empty name for an invalid line or
 * race, and setters then do nothing.
 */
#include "OrStumPa.h"

#include "OrCondFile.h"
#include "OrManage.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {

// The minimum item count of the race header line, which is the only check made on that line.
constexpr std::size_t MinRaceHeaderItems = 132;
constexpr std::size_t MinLineDefItems = 65;   // title, 32 names, 32 ratios
constexpr std::size_t MinRaceRowItems = 227;  // name, date, leaf, seven groups of 32
// The index after the three race-level items and the seven groups written first: 3 + 7 × 32 = 227.
constexpr std::size_t OtherGroupStart = 227;

// "<label>(0),<label>(1),...,<label>(31),"
std::string LabelGroup(const char* label) {
    std::string out;
    // Each label ends with a comma, so groups can be appended one after another.
    for (int n = 0; n < StumpMaxLines; ++n) out += std::string(label) + "(" + IntToStr(n) + "),";
    return out;
}

template <typename T>
void MoveDown(std::array<T, StumpMaxLines>& values, int from, const T& freed) {
    // Closes the gap at position `from`. Example: with from = 1, a, b, c, ..., z becomes a, c,
    // ..., z, freed.
    for (int p = from + 1; p < StumpMaxLines; ++p) values[p - 1] = values[p];
    values[StumpMaxLines - 1] = freed;
}

}  // namespace

TRaceRec::TRaceRec() {
    // DeleteLine and ClearStumpLine use these same distribution defaults of 1.3 and 0.7, and
    // StumpDefaultRow shows them as text.
    DistributionSelf.fill(1.3L);
    DistributionOther.fill(0.7L);
}

TStumpParams::TStumpParams(const TDMOrManage& manage) : manage_(manage) {}

TStumpParams::~TStumpParams() = default;

// The loaded inheritance set is copied deeply, so the copy can drop or reload its set without
// affecting the original.
TStumpParams::TStumpParams(const TStumpParams& other)
    : Title(other.Title),
      FileName(other.FileName),
      InheritTitle(other.InheritTitle),
      manage_(other.manage_),
      Races(other.Races),
      LineNames(other.LineNames),
      AreaRatios(other.AreaRatios),
      DynamicsKinds(other.DynamicsKinds),
      Inherit_(other.Inherit_ ? std::make_unique<TInherit>(*other.Inherit_) : nullptr),
      InheritLoadedFor_(other.InheritLoadedFor_) {}

void TStumpParams::AddRace() { Races.emplace_back(); }

bool TStumpParams::DeleteRace(int race) {
    if (!ValidRace(race)) return false;
    Races.erase(Races.begin() + race);
    return true;
}

void TStumpParams::ClearRace(TRaceRec& rec) {
    rec = TRaceRec();
    // An InfectionLeaf of 0 marks the leaf as not given; SetInfectionLeaf refuses that value.
    rec.InfectionLeaf = 0;
}

void TStumpParams::ClearRaces() { Races.clear(); }

// Returns a copy; an invalid index gives a cleared record instead of raising.
TRaceRec TStumpParams::GetRace(int race) const {
    if (ValidRace(race)) return Races[race];
    TRaceRec rec;
    ClearRace(rec);
    return rec;
}

bool TStumpParams::DeleteLine(int line) {
    if (!ValidLine(line)) return false;
    // Positions after the line move up by one and the last position gets a new line's defaults,
    // which keeps every per-line array aligned with LineNames in every race.
    MoveDown(LineNames, line, std::string());
    MoveDown(AreaRatios, line, 0.0L);
    MoveDown(DynamicsKinds, line, std::uint8_t{0});
    for (TRaceRec& r : Races) {
        MoveDown(r.LesionCount, line, 0.0L);
        MoveDown(r.DistributionSelf, line, 1.3L);
        MoveDown(r.DistributionOther, line, 0.7L);
        MoveDown(r.Mutation, line, std::uint8_t{0});
        MoveDown(r.InducedArea, line, 0.0L);
        MoveDown(r.InducedLesionLength, line, 0.0L);
        MoveDown(r.InducedDays, line, std::uint8_t{0});
        MoveDown(r.Stabilizing, line, 0.0L);
    }
    return true;
}

int TStumpParams::LineCount() const {
    int n = 0;
    while (n < StumpMaxLines && !LineNames[n].empty()) ++n;
    return n;
}

std::string TStumpParams::RaceName(int race) const {
    return ValidRace(race) ? Races[race].RaceName : std::string();
}
double TStumpParams::InfectionDate(int race) const {
    return ValidRace(race) ? Races[race].InfectionDate : 0;
}
std::uint8_t TStumpParams::InfectionLeaf(int race) const {
    return ValidRace(race) ? Races[race].InfectionLeaf : 0;
}
std::string TStumpParams::LineName(int line) const {
    return ValidLine(line) ? LineNames[line] : std::string();
}
long double TStumpParams::AreaRatio(int line) const {
    return ValidLine(line) ? AreaRatios[line] : 0;
}
std::uint8_t TStumpParams::DynamicsKind(int line) const {
    return ValidLine(line) ? DynamicsKinds[line] : 0;
}

// Each expansion defines a getter and a setter for one per-line array of TRaceRec. Both need a
// valid line and race: otherwise the getter gives 0 and the setter does nothing.
#define STUMP_PER_LINE(Type, Field)                                              \
    Type TStumpParams::Field(int line, int race) const {                         \
        return ValidLine(line) && ValidRace(race) ? Races[race].Field[line] : 0; \
    }                                                                            \
    void TStumpParams::Set##Field(int line, int race, Type value) {              \
        if (ValidLine(line) && ValidRace(race)) Races[race].Field[line] = value; \
    }
STUMP_PER_LINE(long double, LesionCount)
STUMP_PER_LINE(long double, DistributionSelf)
STUMP_PER_LINE(long double, DistributionOther)
STUMP_PER_LINE(std::uint8_t, Mutation)
STUMP_PER_LINE(long double, InducedArea)
STUMP_PER_LINE(long double, InducedLesionLength)
STUMP_PER_LINE(std::uint8_t, InducedDays)
STUMP_PER_LINE(long double, Stabilizing)
#undef STUMP_PER_LINE

void TStumpParams::SetRaceName(int race, const std::string& value) {
    if (ValidRace(race)) Races[race].RaceName = value;
}

void TStumpParams::SetInfectionDate(int race, double value) {
    // The value is tested before the race index, so 0 raises even for an invalid race.
    if (value == 0) throw EWynError("日付が入力されていません");
    if (ValidRace(race)) Races[race].InfectionDate = value;
}

void TStumpParams::SetInfectionLeaf(int race, std::uint8_t value) {
    if (value == 0) throw EWynError("感染葉が入力されていません");
    if (ValidRace(race)) Races[race].InfectionLeaf = value;
}

void TStumpParams::SetLineName(int line, const std::string& value) {
    if (ValidLine(line)) LineNames[line] = value;
}
void TStumpParams::SetAreaRatio(int line, long double value) {
    if (ValidLine(line)) AreaRatios[line] = value;
}
void TStumpParams::SetDynamicsKind(int line, std::uint8_t value) {
    if (ValidLine(line)) DynamicsKinds[line] = value;
}

void TStumpParams::EnsureInherit() {
    // A set loaded for another title (the title was changed or another file loaded)
    // would give the masks of the wrong lines and races.
    if (Inherit_ && InheritLoadedFor_ != InheritTitle) Inherit_.reset();
    // Nothing is loaded while InheritTitle is empty, and RaceValue and LineValue then give 0.
    if (Inherit_ || InheritTitle.empty()) return;
    CheckTitle(InheritTitle);
    auto set = std::make_unique<TInherit>();
    set->LoadFromFile(manage_.InheritFileName(InheritTitle));
    // Inherit_ is set only after a successful load, so a load that raises leaves no set and the
    // next call tries again.
    Inherit_ = std::move(set);
    InheritLoadedFor_ = InheritTitle;
}

std::int32_t TStumpParams::RaceValue(int race) {
    if (!ValidRace(race)) return 0;
    EnsureInherit();
    // The mask is looked up by race name in the set, so a race whose name is not there gives 0.
    return Inherit_ ? Inherit_->RaceValue(Races[race].RaceName) : 0;
}

std::int32_t TStumpParams::LineValue(int line) {
    if (!ValidLine(line)) return 0;
    EnsureInherit();
    return Inherit_ ? Inherit_->LineValue(LineNames[line]) : 0;
}

void TStumpParams::LoadFromFile(const std::string& path) {
    FileName = path;
    ClearRaces();
    // Dropping the set makes the next mask lookup load it for the InheritTitle of the new file.
    Inherit_.reset();
    Title = ExtractFileTitle(path);
    const std::vector<std::string> text = ReadTextLines(path);
    if (text.size() < 3 || SplitCommaText(text[2]).size() < MinRaceHeaderItems) {
        orcond::RaiseFormat(KindName);
    }

    const std::vector<std::string> defs = SplitCommaText(text[1]);
    if (defs.size() < MinLineDefItems) orcond::RaiseFormat(KindName);
    InheritTitle = defs[0];
    // Items of defs: 0 is the inheritance title, 1..32 the names, 33..64 the area ratios and
    // 65..96 the dynamics kinds.
    for (int k = 0; k < StumpMaxLines; ++k) LineNames[k] = defs[1 + k];
    for (int k = 0; k < StumpMaxLines; ++k) AreaRatios[k] = orcond::ItemFloat(defs[33 + k], path);
    for (int k = 0; k < StumpMaxLines; ++k) {
        // A kind is read only when another item follows it. Example: a file without kinds has 65
        // items plus the marker, so at i = 65 the test 66 < 66 fails and every kind is 0.
        const std::size_t i = 65 + static_cast<std::size_t>(k);
        // Files without the kinds group end right after the ratios; the last item of
        // the line is its closing marker.
        DynamicsKinds[k] =
            i + 1 < defs.size() ? static_cast<std::uint8_t>(orcond::ItemInt(defs[i], path)) : 0;
    }

    const int year = manage_.CurrentYear;
    for (std::size_t row = 3; row < text.size(); ++row) {
        const std::vector<std::string> items = SplitCommaText(text[row]);
        if (items.size() < MinRaceRowItems) orcond::RaiseFormat(KindName);
        TRaceRec& r = Races.emplace_back();
        // Zeroing first means a file without the DistributionOther group loads those values as 0,
        // not as the 0.7 default.
        r.DistributionSelf.fill(0);
        r.DistributionOther.fill(0);
        r.InfectionLeaf = 0;
        auto num = [&](std::size_t i) { return orcond::ItemFloat(items[i], path); };
        r.RaceName = items[0];
        // Dates are read in the manager's current year.
        r.InfectionDate = orcond::ItemSeasonDate(items[1], year, path);
        r.InfectionLeaf = static_cast<std::uint8_t>(orcond::ItemInt(items[2], path));
        // Group offsets, each covering 32 lines: lesions at 3, self distribution at 35, mutation
        // at 67, induced area at 99, induced length at 131, induced days at 163 and stabilizing at
        // 195.
        for (int k = 0; k < StumpMaxLines; ++k) {
            r.LesionCount[k] = num(3 + k);
            r.DistributionSelf[k] = num(35 + k);
            r.Mutation[k] = static_cast<std::uint8_t>(orcond::ItemInt(items[67 + k], path));
            r.InducedArea[k] = num(99 + k);
            r.InducedLesionLength[k] = num(131 + k);
            // Induced days alone use StrToIntDef, so an unreadable item gives 0 instead of
            // raising.
            r.InducedDays[k] = static_cast<std::uint8_t>(StrToIntDef(items[163 + k], 0));
            r.Stabilizing[k] = num(195 + k);
        }
        // Older files have no DistributionOther group.
        if (items.size() > OtherGroupStart + StumpMaxLines - 1) {
            // Reached only when the row has more than 258 items, so all 32 items of the group are
            // present.
            for (int k = 0; k < StumpMaxLines; ++k) {
                r.DistributionOther[k] = num(OtherGroupStart + k);
            }
        }
    }
}

void TStumpParams::SaveToFile(const std::string& path) const {
    // Unlike LoadFromFile, saving changes neither FileName nor Title.
    CheckTitle(ExtractFileTitle(path));
    std::vector<std::string> text;
    text.reserve(Races.size() + 3);
    text.push_back("遺伝情報," + LabelGroup("遺伝系統") + LabelGroup("葉面積比率"));

    std::string defs = QuoteItem(InheritTitle) + ',';
    for (const std::string& name : LineNames) defs += QuoteItem(name) + ',';
    for (long double ratio : AreaRatios) defs += FloatToStr(ratio) + ',';
    // The kinds follow the ratios from item 65, where LoadFromFile reads them, and the closing
    // marker comes after them.
    for (std::uint8_t kind : DynamicsKinds) defs += IntToStr(kind) + ',';
    defs += ":\"";
    text.push_back(defs);

    std::string header = "菌レース名,感染日,感染葉,";
    for (const char* label : {"感染数", "分配率", "突然変異", "誘導面積", "誘導病斑長径",
                              "誘導持続日数", "安定化淘汰"}) {
        header += LabelGroup(label);
    }
    text.push_back(header);

    for (const TRaceRec& r : Races) {
        std::string row = QuoteItem(r.RaceName) + ',' + orcond::DateItem(r.InfectionDate) + ',' +
                          IntToStr(r.InfectionLeaf) + ',';
        auto floats = [&row](const std::array<long double, StumpMaxLines>& values) {
            for (long double v : values) row += FloatToStr(v) + ',';
        };
        auto bytes = [&row](const std::array<std::uint8_t, StumpMaxLines>& values) {
            for (std::uint8_t v : values) row += IntToStr(v) + ',';
        };
        floats(r.LesionCount);
        floats(r.DistributionSelf);
        bytes(r.Mutation);
        floats(r.InducedArea);
        floats(r.InducedLesionLength);
        bytes(r.InducedDays);
        floats(r.Stabilizing);
        // DistributionOther is written last, from item 227, after the seven groups that the header
        // names.
        floats(r.DistributionOther);
        row += "\":\"";
        text.push_back(row);
    }
    WriteTextLines(path, text);
}

// Appends to `lines`; each race lists only the first LineCount positions.
void TStumpParams::Describe(std::vector<std::string>& lines) const {
    lines.emplace_back();
    lines.emplace_back("◆  株条件  ◆");
    lines.emplace_back();
    lines.push_back(Format("        1.タイトル 【%s】", {Title}));
    lines.push_back(Format("        2.遺伝系統タイトル %s", {InheritTitle}));
    lines.emplace_back();
    lines.emplace_back("        3.遺伝系統とレース");
    const int used = LineCount();
    for (const TRaceRec& r : Races) {
        lines.emplace_back();
        lines.push_back(Format("            菌レース [%s]   感染日: ", {r.RaceName}) +
                        DateToText(r.InfectionDate) +
                        Format(" 感染葉: %d", {static_cast<int>(r.InfectionLeaf)}));
        lines.emplace_back(
            "            遺伝系統名  葉面積比率    病斑数 分配率(自) 分配率(他) 突然変異 誘導面積 "
            "誘導長径 誘導日数 安定化淘汰 菌動態");
        for (int k = 0; k < used; ++k) {
            lines.push_back(Format(
                "            %10s       %5.1f  %8.3f %9.5f  %9.5f  %8d %8.5f %8.5f %8d %8.5f %8s",
                {LineNames[k], AreaRatios[k], r.LesionCount[k], r.DistributionSelf[k],
                 r.DistributionOther[k], static_cast<int>(r.Mutation[k]), r.InducedArea[k],
                 r.InducedLesionLength[k], static_cast<int>(r.InducedDays[k]), r.Stabilizing[k],
                 manage_.FungusDynamicsName(DynamicsKinds[k])}));
        }
    }
    lines.emplace_back();
    lines.emplace_back();
}
