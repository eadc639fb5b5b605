/*
 * Converts between the hill editor's text rows and the values of TStumpParams, in both directions,
 * and checks the texts before they are stored. StumpRowOf fills the grid from a race.
 * CheckStumpRace and then StoreStumpRace write a race back, and StumpRaceDiffers compares the two
 * without raising. Column positions follow TStumpColumn. The area ratio and the fungus-dynamics
 * kind are held per line, so storing any race sets them for every race.
 */
#include "OrStumEdit.h"

#include "OrEditField.h"
#include "OrManage.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

// One header per TStumpColumn, in order; the blank first entry heads the line-name column.
const std::array<const char*, StumpColumnCount> StumpColumnHeaders = {
    "",         "面積比率", " 病斑数 ", "分配率自",   "分配率他",      "突然変異",
    "誘導面積", "誘導長径", "誘導日数", "安定化淘汰", "    菌動態    "};

namespace {

// A value in the grid's pattern, or in full where the pattern would round it: the grid
// shows every row of the race it stores again.
std::string Shown(const char* pattern, long double v) {
    const std::string text = FormatFloat(pattern, v);
    long double back = 0;
    // The formatted text is kept only when it reads back as the same value. Example: 0.123456 with
    // "0.00000" gives "0.12346", which reads back differently, so the full FloatToStr text is
    // shown instead.
    return TryStrToFloat(text, back) && back == v ? text : FloatToStr(v);
}
std::string Fixed5(long double v) { return Shown("0.00000", v); }

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// Name of a cell in the messages: "2 行目（L1）の面積比率".
std::string CellName(const TStumpRaceForm& form, std::size_t row, int col) {
    const std::string line = Trim(form.Rows[row].Cells[scLine]);
    return Format("%d 行目（%s）の%s",
                  {static_cast<int>(row + 1), line, Trim(StumpColumnHeaders[col])});
}

// The limit test of the race check: a number above the limit is refused with
// "<text> は <limit> 以上です", the limit with six decimals ("150 は 100.000000 以上です");
// texts that are no number get the range message later.
void CheckAboveLimit(const std::string& text, long double limit) {
    long double v = 0;
    // Blank and unreadable texts pass here, and so does a value equal to the limit; only a number
    // strictly above it raises.
    if (!Trim(text).empty() && oredit::ReadFloat(text, v) && v > limit)
        throw EWynError(Format("%s は %.6f 以上です", {text, limit}));
}

long double Number(const TStumpRaceForm& form, std::size_t row, int col, TValueRange range) {
    return oredit::FieldInRange(form.Rows[row].Cells[col], CellName(form, row, col), range);
}

int Whole(const TStumpRaceForm& form, std::size_t row, int col, TValueRange range) {
    return static_cast<int>(
        oredit::FieldIntInRange(form.Rows[row].Cells[col], CellName(form, row, col), range));
}

// The values of a row as stored (the texts are checked already; a text that is no
// number gives 0, as when the race is only compared).
struct TRowValues {
    long double Area = 0, Lesion = 0, Self = 0, Other = 0, InducedArea = 0, InducedLength = 0,
                Stabilizing = 0;
    long long Mutation = 0, InducedDays = 0;
    bool Valid = true;
};

TRowValues ValuesOf(const TStumpRow& row) {
    TRowValues v;
    auto num = [&](int col, long double& out) {
        // ReadFloat is called before Valid is tested, so every cell is still read after an earlier
        // one fails. With the operands swapped, && would skip the later reads and leave those
        // values at 0.
        v.Valid = oredit::ReadFloat(row.Cells[col], out) && v.Valid;
    };
    auto whole = [&](int col, long long& out) {
        // The range 0..255 keeps the integers within the uint8_t fields they are cast to when
        // stored.
        v.Valid = oredit::ReadInt(row.Cells[col], 0, 255, out) && v.Valid;
    };
    num(scArea, v.Area);
    num(scLesion, v.Lesion);
    num(scSelf, v.Self);
    num(scOther, v.Other);
    whole(scMutation, v.Mutation);
    num(scInducedArea, v.InducedArea);
    num(scInducedLength, v.InducedLength);
    whole(scInducedDays, v.InducedDays);
    num(scStabilizing, v.Stabilizing);
    return v;
}

int LeafOf(const std::string& text) {
    int leaf = 0;
    // A leaf that is not an integer gives 0, which SetInfectionLeaf refuses.
    return TryStrToInt(text, leaf) ? leaf : 0;
}

}  // namespace

TStumpRow StumpDefaultRow(const TDMOrManage& manage) {
    TStumpRow row;
    // The defaults as texts in column order; the distribution texts 1.3 and 0.7 match what a new
    // TRaceRec holds.
    row.Cells = {"",
                 "0",
                 "0.00000",
                 "1.30000",
                 "0.70000",
                 "0",
                 "0.00000",
                 "0.00000",
                 "0",
                 "0.00000",
                 manage.FungusDynamicsName(0)};
    row.DynamicsIndex = 0;
    return row;
}

TStumpRow StumpRowOf(const TStumpParams& p, int line, int race, const TDMOrManage& manage) {
    TStumpRow row;
    row.Cells[scLine] = p.LineName(line);
    row.Cells[scArea] = Shown("0.0", p.AreaRatio(line));
    row.Cells[scLesion] = Fixed5(p.LesionCount(line, race));
    row.Cells[scSelf] = Fixed5(p.DistributionSelf(line, race));
    row.Cells[scOther] = Fixed5(p.DistributionOther(line, race));
    row.Cells[scMutation] = IntToStr(p.Mutation(line, race));
    row.Cells[scInducedArea] = Fixed5(p.InducedArea(line, race));
    row.Cells[scInducedLength] = Fixed5(p.InducedLesionLength(line, race));
    row.Cells[scInducedDays] = IntToStr(p.InducedDays(line, race));
    row.Cells[scStabilizing] = Fixed5(p.Stabilizing(line, race));
    row.DynamicsIndex = p.DynamicsKind(line);
    row.Cells[scDynamics] = manage.FungusDynamicsName(row.DynamicsIndex);
    return row;
}

// Unlike Shown, this has no full-text fallback: the value is always rounded to five decimals.
std::string StumpCoefficientText(long double value) { return FormatFloat("0.00000", value); }

double StumpDateOf(const std::string& text, int year) {
    return oredit::FieldSeasonDate(text, year);
}

TValueRange StumpColumnRange(int column) {
    switch (column) {
        case scArea:
            return orrange::AreaRatio;
        case scLesion:
            return orrange::Lesions;
        case scSelf:
        case scOther:
            return orrange::Distribution;
        case scMutation:
            return orrange::Mutation;
        case scInducedArea:
            return orrange::InducedArea;
        case scInducedLength:
            return orrange::InducedLength;
        case scInducedDays:
            return orrange::InducedDays;
        case scStabilizing:
            return orrange::Stabilizing;
        default:
            // The line and dynamics columns have no range.
            return {0, 0};
    }
}

long double StumpCellValue(const TStumpRaceForm& form, std::size_t row, int column) {
    // The two integer columns are checked as whole numbers and the rest as decimals. Either way, a
    // range error names the cell through CellName.
    if (column == scMutation || column == scInducedDays)
        return Whole(form, row, column, StumpColumnRange(column));
    return Number(form, row, column, StumpColumnRange(column));
}

int StumpInfectionLeafOf(const std::string& text) {
    const std::string leaf = Trim(text);
    long double leafValue = 0;
    // A blank leaf, or one that reads as 0 (such as "0.0"), gets the not-given message rather than
    // the range message.
    if (leaf.empty() || (oredit::ReadFloat(leaf, leafValue) && leafValue == 0))
        throw EWynError("感染葉が入力されていません");
    return static_cast<int>(oredit::FieldIntInRange(leaf, "感染葉", orrange::InfectionLeaf));
}

void CheckStumpRace(const TStumpRaceForm& form, int year) {
    // The race-level checks come first, then the cells one column group at a time. The first error
    // raised therefore follows column order: a bad stabilizing value in row 1 is reported only
    // after every row's area, mutation and induced-days cells pass.
    if (Trim(form.RaceName).empty()) throw EWynError("菌レースが選択されていません");
    if (StumpDateOf(form.DateText, year) == 0) throw EWynError("感染日が入力されていません");
    StumpInfectionLeafOf(form.LeafText);

    const std::size_t rows = form.Rows.size();
    for (std::size_t r = 0; r < rows; ++r) {
        CheckAboveLimit(form.Rows[r].Cells[scArea], orrange::AreaRatio.Max);
        // The limit test runs first, so a too-large area gets the limit message. A ratio of 0 is
        // refused here with its own message.
        if (StumpCellValue(form, r, scArea) == 0) throw EWynError("葉面積率 0 はエラーです");
    }
    for (int col : {scMutation, scInducedDays})
        for (std::size_t r = 0; r < rows; ++r) {
            CheckAboveLimit(form.Rows[r].Cells[col], StumpColumnRange(col).Max);
            StumpCellValue(form, r, col);
        }
    for (std::size_t r = 0; r < rows; ++r) {
        CheckAboveLimit(form.Rows[r].Cells[scStabilizing], orrange::Stabilizing.Max);
        StumpCellValue(form, r, scStabilizing);
    }
    // These columns get only the range check of StumpCellValue, with no limit test of their own.
    for (int col : {scLesion, scSelf, scOther, scInducedArea, scInducedLength})
        for (std::size_t r = 0; r < rows; ++r) StumpCellValue(form, r, col);
}

void StoreStumpRace(const TStumpRaceForm& form, int year, TStumpParams& p, int race) {
    if (Trim(form.RaceName).empty()) throw EWynError("菌レースが設定されていません");
    // The name is stored before the date and the leaf, whose setters raise on 0.
    p.SetRaceName(race, Trim(form.RaceName));
    p.SetInfectionDate(race, StumpDateOf(form.DateText, year));
    p.SetInfectionLeaf(race, static_cast<std::uint8_t>(LeafOf(form.LeafText)));
    for (std::size_t r = 0; r < form.Rows.size(); ++r) {
        // Grid row r is line position r; positions beyond the grid's rows keep their values.
        const int line = static_cast<int>(r);
        const TRowValues v = ValuesOf(form.Rows[r]);
        // Area ratio and dynamics kind belong to the line, not the race, so storing them here
        // changes them for every race.
        p.SetAreaRatio(line, v.Area);
        p.SetLesionCount(line, race, v.Lesion);
        p.SetDistributionSelf(line, race, v.Self);
        p.SetDistributionOther(line, race, v.Other);
        p.SetMutation(line, race, static_cast<std::uint8_t>(v.Mutation));
        p.SetInducedArea(line, race, v.InducedArea);
        p.SetInducedLesionLength(line, race, v.InducedLength);
        p.SetInducedDays(line, race, static_cast<std::uint8_t>(v.InducedDays));
        p.SetStabilizing(line, race, v.Stabilizing);
        p.SetDynamicsKind(line, static_cast<std::uint8_t>(form.Rows[r].DynamicsIndex));
    }
}

bool StumpRaceDiffers(const TStumpRaceForm& form, int year, const TStumpParams& p, int race) {
    if (Trim(form.RaceName) != p.RaceName(race) ||
        StumpDateOf(form.DateText, year) != p.InfectionDate(race) ||
        LeafOf(form.LeafText) != p.InfectionLeaf(race))
        return true;
    for (std::size_t r = 0; r < form.Rows.size(); ++r) {
        const int l = static_cast<int>(r);
        const TRowValues v = ValuesOf(form.Rows[r]);
        // Values are compared exactly, and any unreadable cell counts as a change.
        if (!v.Valid || v.Area != p.AreaRatio(l) || v.Lesion != p.LesionCount(l, race) ||
            v.Self != p.DistributionSelf(l, race) || v.Other != p.DistributionOther(l, race) ||
            v.Mutation != p.Mutation(l, race) || v.InducedArea != p.InducedArea(l, race) ||
            v.InducedLength != p.InducedLesionLength(l, race) ||
            v.InducedDays != p.InducedDays(l, race) || v.Stabilizing != p.Stabilizing(l, race) ||
            form.Rows[r].DynamicsIndex != p.DynamicsKind(l))
            return true;
    }
    return false;
}

void ClearStumpLine(TStumpParams& p, int line) {
    // Element 0 of each array of a default-constructed TRaceRec supplies the defaults, so the
    // distributions get 1.3 and 0.7 as in a new race. The race name, date and leaf are not
    // touched.
    const TRaceRec fresh;
    p.SetAreaRatio(line, 0);
    p.SetDynamicsKind(line, 0);
    for (int r = 0; r < p.RaceCount(); ++r) {
        p.SetLesionCount(line, r, fresh.LesionCount[0]);
        p.SetDistributionSelf(line, r, fresh.DistributionSelf[0]);
        p.SetDistributionOther(line, r, fresh.DistributionOther[0]);
        p.SetMutation(line, r, fresh.Mutation[0]);
        p.SetInducedArea(line, r, fresh.InducedArea[0]);
        p.SetInducedLesionLength(line, r, fresh.InducedLesionLength[0]);
        p.SetInducedDays(line, r, fresh.InducedDays[0]);
        p.SetStabilizing(line, r, fresh.Stabilizing[0]);
    }
}

void CheckStumpLines(const std::vector<std::string>& names) {
    // A lone blank row means no lines. An empty list also passes every check below.
    if (names.size() == 1 && Trim(names[0]).empty()) return;
    // The count is checked before the names, so too many rows raise even when some of them are
    // blank.
    if (static_cast<int>(names.size()) > StumpMaxLines)
        throw EWynError("これ以上遺伝情報を追加することはできません");
    for (std::size_t r = 0; r < names.size(); ++r)
        if (Trim(names[r]).empty())
            throw EWynError(
                Format("%d 行目の同質遺伝子系統が選択されていません", {static_cast<int>(r + 1)}));
}

void StoreStumpLines(const std::vector<std::string>& names, TStumpParams& p) {
    for (int l = 0; l < StumpMaxLines; ++l) {
        const std::size_t i = static_cast<std::size_t>(l);
        // LineCount stops at the first empty name, and CheckStumpLines refuses blank rows between
        // named ones, so the stored names are contiguous from position 0.
        if (i < names.size() && !Trim(names[i]).empty()) {
            p.SetLineName(l, Trim(names[i]));
        } else {
            p.SetLineName(l, "");
            // Unused positions get only their name and ratio reset; their per-race values stay
            // until ClearStumpLine or DeleteLine.
            p.SetAreaRatio(l, 0);
        }
    }
}

std::string StumpNewTitle(double date) { return FormatDateTime("yyyy_mm_dd", date) + "作成株情報"; }
