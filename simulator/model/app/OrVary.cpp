/*
 * Turns "--set" texts into checked settings of sweep keys, applies their values to the execution,
 * cultivation and rice-hill data sets, plans the cartesian product of the values as numbered
 * variants, writes them whole or not at all, and removes or lists earlier sweeps. The static table
 * of Rules() is the single source: VaryKeys() copies its keys, FindVaryKey returns pointers into
 * that copy, and RuleOf finds a key's rule again by its key text. Data flows from
 * ResolveSetting/ResolveSettings into Plan, whose TVaryPlan WriteVariants turns into files through
 * ApplyVaryValue. The plan is meant to be made first, so that every refusal comes before anything
 * is written.
 */
#include "OrVary.h"

#include "OrCondRange.h"
#include "OrDataList.h"
#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrManage.h"
#include "OrStumPa.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

namespace {

// The value a key writes; ApplyValue, StumpValue and VaryBaseNumber switch on it, so a new key
// needs a case in each of them that applies to it.
enum class TField {
    HDiff,
    VDiff,
    Fertilizer,
    InfectDays,  // cultivation
    Weather,
    Start,
    Days,  // execution
    InfectionDate,
    InfectionLeaf,  // race
    Lesions,
    SelfRate,
    OtherRate,
    Mutation,  // race and line
    InducedArea,
    InducedLength,
    InducedDays,
    Stabilizing,
    AreaRatio,  // line
};

// How CheckValue reads a value's text: Decimal and Integer as numbers checked against the rule's
// range, Date as month/day, WeatherTitle as a title whose weather file must exist. VaryNumber
// counts only Decimal and Integer as numeric.
enum class TValueKind { Decimal, Integer, Date, WeatherTitle };

// The default upper bound of a rule's range, so that a rule given no range takes any number from 0
// up; Date and WeatherTitle rules never look at their range.
constexpr long double NoLimit = std::numeric_limits<long double>::infinity();

// Ties a public key to the field it writes and to how its value is checked. Key.Range is only the
// text shown in messages and in the listing; the check itself uses Range, MinOpen and Decimals.
struct TRule {
    TVaryKey Key;
    TField Field;
    TValueKind Value;
    TValueRange Range{0, NoLimit};  // from the table of ranges (OrCondRange.h)
    bool MinOpen = false;           // the minimum itself is refused
    // Only Decimal values look at Decimals. With 1, "2.25" is refused because writing it with one
    // decimal and reading it back gives another number, while "2.5" passes.
    int Decimals = -1;              // decimals the file keeps; -1: the number as it is
};

// Builds the key as the table needs it: Labels are the other names FindVaryKey accepts besides
// Key, and Range and Meaning are the texts of the listing and of the error messages.
TVaryKey MakeKey(const char* key, std::vector<std::string> labels, TVaryTarget target,
                 TVarySelect select, const char* range, const char* meaning) {
    TVaryKey k;
    k.Key = key;
    k.Labels = std::move(labels);
    k.Target = target;
    k.Select = select;
    k.Range = range;
    k.Meaning = meaning;
    return k;
}

// Built on the first call and kept for the life of the program. The order of the entries is the
// order of VaryKeys and of the listing, and key names and labels must not repeat, because RuleOf
// and FindVaryKey take the first match.
const std::vector<TRule>& Rules() {
    using S = TVarySelect;
    using T = TVaryTarget;
    using V = TValueKind;
    // Entries give the range, MinOpen and Decimals in that order and leave off the trailing ones
    // they don't need. Only area-ratio refuses its minimum itself.
    static const std::vector<TRule> rules = {
        // Cultivation conditions: the file keeps the coefficients and the fertilizer
        // level with one decimal. The ranges are those the run and the editors take
        // (OrCondRange.h).
        {MakeKey("h-diff", {"水平拡散係数", "水平拡散係数(標準：2826)"}, T::Env, S::None,
                 "0 より大きく 100000 以下の数（小数第1位まで）", "栽培条件の水平拡散係数"),
         TField::HDiff, V::Decimal, orrange::HorizontalDiffusion, false, 1},
        {MakeKey("v-diff", {"垂直拡散係数", "垂直拡散係数(標準：3.0)"}, T::Env, S::None,
                 "0 より大きく 1000 以下の数（小数第1位まで）", "栽培条件の垂直拡散係数"),
         TField::VDiff, V::Decimal, orrange::VerticalDiffusion, false, 1},
        {MakeKey("fertilizer", {"施肥水準", "施肥水準(小数第一位)"}, T::Env, S::None,
                 "0 以上 100 以下の数（小数第1位まで）", "栽培条件の施肥水準"),
         TField::Fertilizer, V::Decimal, orrange::Fertilizer, false, 1},
        {MakeKey("infect-days", {"葉身の感染可能日数", "感染可能日数"}, T::Env, S::None,
                 "1 から 65535 までの整数", "栽培条件の葉身の感染可能日数"),
         TField::InfectDays, V::Integer, orrange::InfectableDays},
        // Execution conditions.
        {MakeKey("weather", {"気象", "気象データタイトル"}, T::Exec, S::None,
                 "気象データフォルダにある気象データのタイトル", "実行条件の気象データ"),
         TField::Weather, V::WeatherTitle},
        {MakeKey("start", {"計算開始日"}, T::Exec, S::None, "月/日 (mm/dd)",
                 "実行条件の計算開始日"),
         TField::Start, V::Date},
        {MakeKey("days", {"計算日数"}, T::Exec, S::None, "0 から 366 までの整数",
                 "実行条件の計算日数"),
         TField::Days,
         V::Integer,
         {0, ExecMaxDays}},
        // Rice-hill information, per race.
        {MakeKey("infection-date", {"感染日"}, T::Stump, S::Race, "月/日 (mm/dd)",
                 "株情報のレースの感染日"),
         TField::InfectionDate, V::Date},
        {MakeKey("infection-leaf", {"感染葉"}, T::Stump, S::Race, "1 から 255 までの整数",
                 "株情報のレースの感染葉"),
         TField::InfectionLeaf, V::Integer, orrange::InfectionLeaf},
        // Per race and line.
        {MakeKey("lesions", {"感染数", "病斑数"}, T::Stump, S::RaceLines, "0 以上 1000000 以下の数",
                 "株情報のレースの初期病斑数（感染数）"),
         TField::Lesions, V::Decimal, orrange::Lesions},
        {MakeKey("self-rate", {"分配率(自)", "分配率自"}, T::Stump, S::RaceLines,
                 "0 以上 100 以下の数", "株情報のレースの分配率（自株）"),
         TField::SelfRate, V::Decimal, orrange::Distribution},
        {MakeKey("other-rate", {"分配率(他)", "分配率他"}, T::Stump, S::RaceLines,
                 "0 以上 100 以下の数", "株情報のレースの分配率（他株）"),
         TField::OtherRate, V::Decimal, orrange::Distribution},
        {MakeKey("mutation", {"突然変異"}, T::Stump, S::RaceLines, "0 から 100 までの整数",
                 "株情報のレースの突然変異（べき数）"),
         TField::Mutation, V::Integer, orrange::Mutation},
        {MakeKey("induced-area", {"誘導面積"}, T::Stump, S::RaceLines, "0 以上 100 以下の数",
                 "株情報のレースの誘導面積"),
         TField::InducedArea, V::Decimal, orrange::InducedArea},
        {MakeKey("induced-length", {"誘導病斑長径", "誘導長径"}, T::Stump, S::RaceLines,
                 "0 以上 1000 以下の数", "株情報のレースの誘導病斑長径"),
         TField::InducedLength, V::Decimal, orrange::InducedLength},
        {MakeKey("induced-days", {"誘導持続日数", "誘導日数"}, T::Stump, S::RaceLines,
                 "0 から 100 までの整数", "株情報のレースの誘導持続日数"),
         TField::InducedDays, V::Integer, orrange::InducedDays},
        {MakeKey("stabilizing", {"安定化淘汰"}, T::Stump, S::RaceLines, "0 以上 1 以下の数",
                 "株情報のレースの安定化淘汰係数"),
         TField::Stabilizing, V::Decimal, orrange::Stabilizing},
        // Per line.
        {MakeKey("area-ratio", {"葉面積比率", "面積比率"}, T::Stump, S::Line,
                 "0 より大きく 100 以下の数", "株情報の系統の葉面積比率 (%)"),
         TField::AreaRatio, V::Decimal, orrange::AreaRatio, true},
    };
    return rules;
}

// Matches the key text, not the pointer, so a copy of a TVaryKey still finds its rule. A key with
// no rule raises EWynError.
const TRule& RuleOf(const TVaryKey* key) {
    for (const TRule& r : Rules())
        if (r.Key.Key == key->Key) return r;
    throw EWynError("不明な項目です: " + key->Key);
}

// Counts every byte up to the space (control characters included) as blank. The cast keeps the
// bytes of multibyte UTF-8 characters, which are 0x80 or more, from being trimmed. Blank text
// gives "".
std::string Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return std::string(text.substr(b, e - b));
}

// Keeps empty pieces: "a::b" gives {"a", "", "b"}, and "" gives {""}. The result is never empty,
// so callers may take [0] without a check.
std::vector<std::string> SplitAt(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t pos = text.find(sep, start);
        parts.push_back(std::string(text.substr(
            start, pos == std::string_view::npos ? std::string_view::npos : pos - start)));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

// A checked value of one field.
struct TValue {
    // Number holds Decimal and Integer values, Date holds Date values, and Text always keeps the
    // text as given; the weather title is applied from it.
    long double Number = 0;
    double Date = 0;
    std::string Text;
};

// Checks the shape only: one or two digits, a slash, then one or two digits. "4/15" and "04/1"
// pass; "/5", "123/4", "4/" and "4/1/2" fail. Whether the day exists is left to TryStrToDate.
bool IsMonthDay(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash > 2 || text.size() - slash - 1 < 1 ||
        text.size() - slash - 1 > 2)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != slash && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

// Parses and checks one value of a rule and raises EWynError naming the setting and the text on
// any refusal. The same function checks a value when it is resolved and again when it is applied,
// so both checks refuse the same values.
TValue CheckValue(const TRule& rule, const std::string& name, const std::string& text,
                  const TDMOrManage& manage) {
    TValue v;
    v.Text = text;
    const auto outOfRange = [&] {
        return EWynError(Format("%s の値 %s は範囲外です（%s）", {name, text, rule.Key.Range}));
    };
    switch (rule.Value) {
        case TValueKind::Decimal: {
            if (!TryStrToFloat(text, v.Number))
                throw EWynError(Format("%s の値 %s は数値ではありません", {name, text}));
            // The negated form also refuses NaN, since every comparison with NaN is false. With
            // MinOpen a value equal to the minimum is out of range too.
            if (!(v.Number >= rule.Range.Min) || (rule.MinOpen && v.Number == rule.Range.Min) ||
                v.Number > rule.Range.Max)
                throw outOfRange();
            if (rule.Decimals >= 0) {
                const std::string pattern =
                    rule.Decimals == 0
                        ? "0"
                        : "0." + std::string(static_cast<std::size_t>(rule.Decimals), '0');
                // The value written with the kept decimals and read back must give the same
                // number; otherwise the file would hold a value other than the one asked for.
                if (StrToFloat(FormatFloat(pattern, v.Number)) != v.Number)
                    throw EWynError(
                        Format("%s の値 %s はファイルに小数第%d位までしか保存できません",
                               {name, text, rule.Decimals}));
            }
            break;
        }
        case TValueKind::Integer: {
            int n = 0;
            // The text must parse as an int; the range is then checked on the long double copy.
            if (!TryStrToInt(text, n))
                throw EWynError(Format("%s の値 %s は整数ではありません", {name, text}));
            v.Number = n;
            if (v.Number < rule.Range.Min || v.Number > rule.Range.Max) throw outOfRange();
            break;
        }
        case TValueKind::Date:
            // Only a well-shaped month/day is passed on, prefixed with manage.YearPrefix so that
            // TryStrToDate reads a full date.
            if (!IsMonthDay(text) || !TryStrToDate(manage.YearPrefix + text, v.Date))
                throw EWynError(Format("%s の値 %s は日付 (月/日) ではありません", {name, text}));
            break;
        case TValueKind::WeatherTitle:
            // The title goes through CheckTitle first; then the weather file of that title must
            // exist in the weather folder.
            CheckTitle(text);
            if (!FileExists(manage.WeatherFileName(text)))
                throw EWynError(Format("%s の値 %s: 気象データ %s がありません",
                                       {name, text, manage.WeatherFileName(text)}));
            break;
    }
    return v;
}

// The value of a per-race, per-line field in a rice-hill set.
long double StumpValue(const TStumpParams& s, TField f, int line, int race) {
    switch (f) {
        case TField::Lesions:
            return s.LesionCount(line, race);
        case TField::SelfRate:
            return s.DistributionSelf(line, race);
        case TField::OtherRate:
            return s.DistributionOther(line, race);
        case TField::Mutation:
            return s.Mutation(line, race);
        case TField::InducedArea:
            return s.InducedArea(line, race);
        case TField::InducedLength:
            return s.InducedLesionLength(line, race);
        case TField::InducedDays:
            return s.InducedDays(line, race);
        case TField::Stabilizing:
            return s.Stabilizing(line, race);
        default:
            return 0;
    }
}

// Writes a checked value into the data sets. sets.Env and sets.Stump must not be null for keys of
// those targets; WriteAll provides them only when the plan changes them. The narrowing casts (to
// std::uint8_t, std::uint16_t, std::int32_t) rely on CheckValue's range check having passed first.
void ApplyValue(const TRule& rule, const TVarySetting& setting, const TValue& v,
                const TVaryTargets& sets) {
    const auto byte = [&] { return static_cast<std::uint8_t>(v.Number); };
    switch (rule.Field) {
        case TField::HDiff:
            sets.Env->SetHorizontalDiffusion(v.Number);
            break;
        case TField::VDiff:
            sets.Env->SetVerticalDiffusion(v.Number);
            break;
        case TField::Fertilizer:
            sets.Env->FertilizerLevel = v.Number;
            break;
        case TField::InfectDays:
            sets.Env->SetInfectableDays(static_cast<std::uint16_t>(v.Number));
            break;
        case TField::Weather:
            sets.Exec.WeatherTitle = v.Text;
            break;
        case TField::Start:
            sets.Exec.StartDate = v.Date;
            break;
        case TField::Days:
            sets.Exec.Days = static_cast<std::int32_t>(v.Number);
            break;
        case TField::InfectionDate:
            sets.Stump->SetInfectionDate(setting.Race, v.Date);
            break;
        case TField::InfectionLeaf:
            sets.Stump->SetInfectionLeaf(setting.Race, byte());
            break;
        case TField::AreaRatio:
            // The setting of a line key holds just the one line ResolveSetting found.
            for (int line : setting.Lines) sets.Stump->SetAreaRatio(line, v.Number);
            break;
        // The remaining fields are per race and line: the race's value is set in each line of the
        // setting, either the single line named or every line where the base set gave the race a
        // nonzero value.
        default:
            for (int line : setting.Lines) {
                TStumpParams& s = *sets.Stump;
                switch (rule.Field) {
                    case TField::Lesions:
                        s.SetLesionCount(line, setting.Race, v.Number);
                        break;
                    case TField::SelfRate:
                        s.SetDistributionSelf(line, setting.Race, v.Number);
                        break;
                    case TField::OtherRate:
                        s.SetDistributionOther(line, setting.Race, v.Number);
                        break;
                    case TField::Mutation:
                        s.SetMutation(line, setting.Race, byte());
                        break;
                    case TField::InducedArea:
                        s.SetInducedArea(line, setting.Race, v.Number);
                        break;
                    case TField::InducedLength:
                        s.SetInducedLesionLength(line, setting.Race, v.Number);
                        break;
                    case TField::InducedDays:
                        s.SetInducedDays(line, setting.Race, byte());
                        break;
                    case TField::Stabilizing:
                        s.SetStabilizing(line, setting.Race, v.Number);
                        break;
                    default:
                        break;
                }
            }
            break;
    }
}

// Race or line named by its name (exact) or by its number from 1.
int FindIndex(const std::string& text, int count, const std::function<std::string(int)>& nameOf) {
    for (int i = 0; i < count; ++i)
        if (nameOf(i) == text) return i;
    int n = 0;
    if (TryStrToInt(text, n) && n >= 1 && n <= count &&
        text.find_first_not_of("0123456789") == std::string::npos)
        return n - 1;
    return -1;
}

// An empty folder setting and a folder that does not exist give different messages.
void RequireFolder(const std::string& folder, const char* label) {
    if (folder.empty()) throw EWynError(Format("%s が設定されていません", {label}));
    if (!DirectoryExists(folder)) throw EWynError(Format("%s %s がありません", {label, folder}));
}

// The file's existence is checked by path first, so that a missing file is reported before
// LoadFromFile runs.
void LoadStump(TStumpParams& stump, const TDMOrManage& manage, const std::string& title) {
    const std::string path = manage.StumpFileName(title);
    CheckFileExists(path);
    stump.LoadFromFile(path);
}

// A "--set" text KEY=V1,V2,... or, without values, a bare key KEY[:RACE[:LINE]].
TVarySetting ResolveSetting(const std::string& arg, const TStumpParams* stump,
                            const TDMOrManage& manage, bool withValues) {
    const std::size_t eq = withValues ? arg.find('=') : arg.size();
    if (eq == std::string::npos)
        throw EWynError(Format("--set は 項目=値1,値2,… の形で指定します: %s", {arg}));
    const std::vector<std::string> parts = SplitAt(std::string_view(arg).substr(0, eq), ':');
    const TVaryKey* key = FindVaryKey(parts[0]);
    if (!key)
        throw EWynError(
            Format("不明な項目です: %s（kevranot-cli vary --list-keys で一覧を表示します）",
                   {Trim(parts[0])}));
    // A key can be found here only if its rule exists, since VaryKeys is built from Rules.
    const TRule& rule = RuleOf(key);

    TVarySetting s;
    s.Key = key;
    // The name is rebuilt from the found names, so "lesions:1" becomes "lesions:R-A" when the
    // first race is R-A; messages, the list header and the overlap check all use this form.
    s.Name = key->Key;
    std::vector<std::string> sel;
    for (std::size_t i = 1; i < parts.size(); ++i) sel.push_back(Trim(parts[i]));
    const std::size_t maxSel = key->Select == TVarySelect::None        ? 0
                               : key->Select == TVarySelect::RaceLines ? 2
                                                                       : 1;
    if (sel.size() > maxSel) {
        if (maxSel == 0)
            throw EWynError(
                Format("%s にはレースや系統を指定できません: %s", {key->Key, arg.substr(0, eq)}));
        throw EWynError(Format("%s の指定が多すぎます: %s", {key->Key, arg.substr(0, eq)}));
    }
    if (key->Select != TVarySelect::None) {
        const std::string stumpTitle = stump->Title;
        const bool lineKey = key->Select == TVarySelect::Line;
        // A missing or empty race or line is refused, with an example built from the first race or
        // line name of the set, or "1" when that name is empty.
        if (sel.empty() || sel[0].empty()) {
            const std::string example = lineKey ? stump->LineName(0) : stump->RaceName(0);
            throw EWynError(Format("%s には%sを指定してください（例: %s:%s）",
                                   {key->Key, lineKey ? "系統" : "レース", key->Key,
                                    example.empty() ? "1" : example}));
        }
        if (lineKey) {
            const int line =
                FindIndex(sel[0], stump->LineCount(), [&](int i) { return stump->LineName(i); });
            if (line < 0)
                throw EWynError(Format("株情報 %s に系統 %s はありません", {stumpTitle, sel[0]}));
            s.Lines = {line};
            s.Name += ":" + stump->LineName(line);
        } else {
            s.Race =
                FindIndex(sel[0], stump->RaceCount(), [&](int i) { return stump->RaceName(i); });
            if (s.Race < 0)
                throw EWynError(Format("株情報 %s にレース %s はありません", {stumpTitle, sel[0]}));
            s.Name += ":" + stump->RaceName(s.Race);
            // Only per-race, per-line keys take the optional second selection; per-race keys keep
            // Lines empty.
            if (key->Select == TVarySelect::RaceLines) {
                if (sel.size() == 2) {
                    const int line = FindIndex(sel[1], stump->LineCount(),
                                               [&](int i) { return stump->LineName(i); });
                    if (line < 0)
                        throw EWynError(
                            Format("株情報 %s に系統 %s はありません", {stumpTitle, sel[1]}));
                    s.Lines = {line};
                    s.Name += ":" + stump->LineName(line);
                } else {
                    // The race's value is changed where the base set gives it one.
                    for (int line = 0; line < stump->LineCount(); ++line)
                        if (StumpValue(*stump, rule.Field, line, s.Race) != 0)
                            s.Lines.push_back(line);
                    if (s.Lines.empty())
                        throw EWynError(
                            Format("株情報 %s のレース %s の %s はどの系統でも 0 "
                                   "です。系統を指定してください（例: %s:%s:%s）",
                                   {stumpTitle, stump->RaceName(s.Race), key->Key, key->Key,
                                    stump->RaceName(s.Race), stump->LineName(0)}));
                }
            }
        }
    }

    // Keys without values, as ResolveVaryKeys wants them, stop here with Values empty.
    if (!withValues) return s;
    const std::string list = arg.substr(eq + 1);
    std::set<std::string> seen;
    // Values are split at commas and trimmed. Empty values are refused, and so are repeats,
    // compared as trimmed text, so "1" and "1.0" are both taken. Each value is checked, and the
    // trimmed text, not the number, is kept.
    for (const std::string& raw : SplitAt(list, ',')) {
        const std::string value = Trim(raw);
        if (value.empty())
            throw EWynError(Format("%s の値に空のものがあります: %s", {s.Name, list}));
        if (!seen.insert(value).second)
            throw EWynError(Format("%s の値 %s が二度指定されています", {s.Name, value}));
        CheckValue(rule, s.Name, value, manage);
        s.Values.push_back(value);
    }
    return s;
}

// The fields a setting writes, to find two settings that change the same value.
std::vector<std::string> Targets(const TVarySetting& s) {
    const std::string field = s.Key->Key;
    if (s.Lines.empty()) return {field + "/" + std::to_string(s.Race)};
    std::vector<std::string> t;
    for (int line : s.Lines)
        t.push_back(field + "/" + std::to_string(s.Race) + "/" + std::to_string(line));
    return t;
}

// Every target other than Env and Stump is given the label of the execution folder.
std::string FolderLabel(TVaryTarget target) {
    switch (target) {
        case TVaryTarget::Env:
            return "栽培条件データフォルダ";
        case TVaryTarget::Stump:
            return "イネ株情報データフォルダ";
        default:
            return "実行条件データフォルダ";
    }
}

// The first pass loads the base rice-hill set once, only if some key targets it; unknown keys are
// skipped there and reported by ResolveSetting in the second pass. The second pass compares each
// new setting's targets with every earlier one and refuses the first pair that writes the same
// value, naming both.
std::vector<TVarySetting> ResolveSettings(const TDMOrManage& manage, const TExecParams& exec,
                                          const std::vector<std::string>& sets, bool withValues) {
    // The rice-hill set names the races and lines; it is read only when a key needs it.
    std::unique_ptr<TStumpParams> stump;
    for (const std::string& arg : sets) {
        const TVaryKey* key =
            FindVaryKey(SplitAt(std::string_view(arg).substr(0, arg.find('=')), ':')[0]);
        if (key && key->Target == TVaryTarget::Stump && !stump) {
            stump = std::make_unique<TStumpParams>(manage);
            LoadStump(*stump, manage, exec.StumpTitle);
        }
    }
    std::vector<TVarySetting> settings;
    for (const std::string& arg : sets) {
        TVarySetting s = ResolveSetting(arg, stump.get(), manage, withValues);
        for (const TVarySetting& earlier : settings)
            for (const std::string& t : Targets(s)) {
                const auto et = Targets(earlier);
                if (std::find(et.begin(), et.end(), t) != et.end())
                    throw EWynError(Format("%s と %s は同じ値を変えます", {earlier.Name, s.Name}));
            }
        settings.push_back(std::move(s));
    }
    return settings;
}

}  // namespace

// Resolves bare keys, with no values, against the execution data set; an empty list is refused.
std::vector<TVarySetting> ResolveVaryKeys(const TDMOrManage& manage, const TExecParams& exec,
                                          const std::vector<std::string>& keys) {
    if (keys.empty()) throw EWynError("変える項目を指定してください");
    return ResolveSettings(manage, exec, keys, false);
}

// Checks one value against the rule of a resolved setting, with no change to any data set.
void CheckVaryValue(const TDMOrManage& manage, const TVarySetting& setting,
                    const std::string& value) {
    CheckValue(RuleOf(setting.Key), setting.Name, value, manage);
}

// Checks the value again before it is written, so a value that did not come through ResolveSetting
// is still refused by the same rules.
void ApplyVaryValue(const TDMOrManage& manage, const TVarySetting& setting,
                    const std::string& value, const TVaryTargets& sets) {
    const TRule& rule = RuleOf(setting.Key);
    ApplyValue(rule, setting, CheckValue(rule, setting.Name, value, manage), sets);
}

// The numeric form of a key's rule. Dates and weather titles are not numeric; integer keys report
// 0 decimals, and decimal keys with no limit report -1.
TVaryNumber VaryNumber(const TVaryKey& key) {
    const TRule& rule = RuleOf(&key);
    TVaryNumber n;
    n.Numeric = rule.Value == TValueKind::Decimal || rule.Value == TValueKind::Integer;
    n.Integer = rule.Value == TValueKind::Integer;
    n.Min = rule.Range.Min;
    n.Max = rule.Range.Max;
    n.MinOpen = rule.MinOpen;
    n.Decimals = n.Integer ? 0 : rule.Decimals;
    return n;
}

// Writes a value with the decimals the file keeps: h-diff gives one decimal, integer keys none,
// and keys without a limit up to six decimals through the "0.######" pattern.
std::string VaryValueText(const TVaryKey& key, long double value) {
    const TVaryNumber n = VaryNumber(key);
    if (n.Decimals == 0) return FormatFloat("0", value);
    if (n.Decimals > 0)
        return FormatFloat("0." + std::string(static_cast<std::size_t>(n.Decimals), '0'), value);
    return FormatFloat("0.######", value);
}

// A copy of the rule table's keys, built once; the pointers FindVaryKey hands out point into it
// and stay valid for the life of the program.
const std::vector<TVaryKey>& VaryKeys() {
    static const std::vector<TVaryKey> keys = [] {
        std::vector<TVaryKey> k;
        for (const TRule& r : Rules()) k.push_back(r.Key);
        return k;
    }();
    return keys;
}

// Matches the trimmed name exactly against each key and its labels, in table order, and gives
// nullptr when nothing matches.
const TVaryKey* FindVaryKey(std::string_view name) {
    const std::string n = Trim(name);
    for (const TVaryKey& k : VaryKeys()) {
        if (k.Key == n) return &k;
        for (const std::string& label : k.Labels)
            if (label == n) return &k;
    }
    return nullptr;
}

namespace {

// The plan of PlanVariants; with `title`, the one variant gets that title instead of a
// numbered one; with `replace`, data sets of its titles that exist already are no refusal.
TVaryPlan Plan(const TDMOrManage& manage, const std::string& execTitle,
               const std::vector<std::string>& sets, const std::string& prefix, int limit,
               const std::string* title, bool replace) {
    // The cheap checks come first: settings, limit, titles, the execution folder and the length of
    // the list file's name, all before any data set is read.
    if (sets.empty()) throw EWynError("変える項目を --set 項目=値1,値2,… で指定してください");
    if (limit < 1) throw EWynError("組み合わせの上限は 1 以上です");
    CheckTitle(execTitle);
    CheckTitle(prefix);
    RequireFolder(manage.ExecDir, "実行条件データフォルダ");
    CheckFileNameLength(VariantListFileName(manage, prefix));

    TVaryPlan plan;
    plan.BaseTitle = execTitle;
    plan.Prefix = prefix;

    TExecParams exec(manage);
    const std::string execPath = manage.ExecFileName(execTitle);
    CheckFileExists(execPath);
    exec.LoadFromFile(execPath);

    // Every setting is resolved with its values here, so that unknown keys, bad values and
    // overlaps stop the plan.
    plan.Settings = ResolveSettings(manage, exec, sets, true);
    for (const TVarySetting& s : plan.Settings) {
        if (s.Key->Target == TVaryTarget::Env) plan.ChangesEnv = true;
        if (s.Key->Target == TVaryTarget::Stump) plan.ChangesStump = true;
    }

    // The product is taken in long double so that many long value lists cannot overflow before the
    // comparison; once it is at most `limit`, an int, it fits a long long.
    long double combinations = 1;
    for (const TVarySetting& s : plan.Settings)
        combinations *= static_cast<long double>(s.Values.size());
    if (combinations > limit)
        throw EWynError(
            Format("組み合わせの数 %s が上限 %d を超えています（--limit N で上限を変えられます）",
                   {FloatToStr(combinations), limit}));
    const long long count = static_cast<long long>(combinations);

    if (plan.ChangesEnv) {
        RequireFolder(manage.EnvDir, FolderLabel(TVaryTarget::Env).c_str());
        CheckFileExists(manage.EnvFileName(exec.EnvTitle));
        // Read once here, so that a broken base set stops the sweep before it writes.
        TEnvParams env(manage);
        env.LoadFromFile(manage.EnvFileName(exec.EnvTitle));
    }
    // Only the folder is needed here; the base rice-hill set has already been read by
    // ResolveSettings.
    if (plan.ChangesStump) RequireFolder(manage.StumpDir, FolderLabel(TVaryTarget::Stump).c_str());

    // Numbers are zero-padded to the digits of the count: 12 variants are named prefix-01 to
    // prefix-12, and a single one prefix-1.
    const int width = static_cast<int>(std::to_string(count).size());
    std::vector<std::size_t> index(plan.Settings.size(), 0);
    for (long long n = 1; n <= count; ++n) {
        TVariant v;
        std::string number = std::to_string(n);
        v.Title = title ? *title
                        : prefix + "-" +
                              std::string(static_cast<std::size_t>(width) - number.size(), '0') +
                              number;
        CheckTitle(v.Title);
        // `index` counts like an odometer with the last setting fastest. With A = {a1, a2} and B =
        // {b1, b2, b3}, variants 1 to 4 get (a1, b1), (a1, b2), (a1, b3), (a2, b1); after the last
        // variant every index wraps back to 0.
        for (std::size_t i = 0; i < plan.Settings.size(); ++i)
            v.Values.push_back(plan.Settings[i].Values[index[i]]);
        for (std::size_t i = plan.Settings.size(); i-- > 0;) {
            if (++index[i] < plan.Settings[i].Values.size()) break;
            index[i] = 0;
        }
        // With `replace`, result folders and data sets that already exist under a variant's title
        // are not refused.
        const auto exists = [&](const std::string& path) {
            if (!replace && (FileExists(path) || DirectoryExists(path)))
                throw EWynError(Format("同じ名前のタイトルが存在します: %s", {path}));
        };
        exists(manage.ResultFolderName(v.Title));
        if (plan.ChangesEnv) exists(manage.EnvFileName(v.Title));
        if (plan.ChangesStump) exists(manage.StumpFileName(v.Title));
        // Names the file system cannot hold are refused before the first file is written.
        CheckFileNameLength(manage.ExecFileName(v.Title));
        if (plan.ChangesEnv) CheckFileNameLength(manage.EnvFileName(v.Title));
        if (plan.ChangesStump) CheckFileNameLength(manage.StumpFileName(v.Title));
        plan.Variants.push_back(std::move(v));
    }
    return plan;
}

}  // namespace

TVaryPlan PlanVariants(const TDMOrManage& manage, const std::string& execTitle,
                       const std::vector<std::string>& sets, const std::string& prefix, int limit,
                       bool replace) {
    return Plan(manage, execTitle, sets, prefix, limit, nullptr, replace);
}

// Each setting must give a single value, so the product is 1 and the limit of 1 always holds. The
// title also stands as the prefix, so it is checked as one and names the list file.
TVaryPlan PlanNamedVariant(const TDMOrManage& manage, const std::string& execTitle,
                           const std::vector<std::string>& sets, const std::string& title) {
    for (const std::string& set : sets)
        if (set.find(',') != std::string::npos)
            throw EWynError(Format("値は一つだけ指定します: %s", {set}));
    return Plan(manage, execTitle, sets, title, 1, &title, false);
}

long double VaryBaseNumber(const TExecParams& exec, const TEnvParams& env,
                           const TStumpParams& stump, const TVarySetting& setting) {
    const TRule& rule = RuleOf(setting.Key);
    const int line = setting.Lines.empty() ? 0 : setting.Lines.front();
    switch (rule.Field) {
        case TField::HDiff:
            return env.HorizontalDiffusion();
        case TField::VDiff:
            return env.VerticalDiffusion();
        case TField::Fertilizer:
            return env.FertilizerLevel;
        case TField::InfectDays:
            return env.InfectableDays();
        case TField::Days:
            return exec.Days;
        case TField::InfectionLeaf:
            return stump.InfectionLeaf(setting.Race);
        case TField::AreaRatio:
            return stump.AreaRatio(line);
        case TField::Weather:
        case TField::Start:
        case TField::InfectionDate:
            return 0;
        default:
            return StumpValue(stump, rule.Field, line, setting.Race);
    }
}

namespace {

// Writes the data sets of the plan; `made` collects every file and folder it created.
void WriteAll(const TDMOrManage& manage, const TVaryPlan& plan, std::vector<std::string>& made,
              const std::atomic<bool>* stop) {
    // The base execution set gives the titles of its cultivation and rice-hill sets. The
    // cultivation set is read once and copied for each variant, while the execution and rice-hill
    // sets are read again for each variant, so that no change carries over from one variant to the
    // next.
    TExecParams base(manage);
    base.LoadFromFile(manage.ExecFileName(plan.BaseTitle));
    std::optional<TEnvParams> baseEnv;
    if (plan.ChangesEnv) {
        baseEnv.emplace(manage);
        baseEnv->LoadFromFile(manage.EnvFileName(base.EnvTitle));
    }

    std::vector<std::string> list;
    std::string header = QuoteItem("タイトル") + "," + QuoteItem("元の実行条件");
    for (const TVarySetting& s : plan.Settings) header += "," + QuoteItem(s.Name);
    list.push_back(header);

    for (const TVariant& variant : plan.Variants) {
        // The stop flag is looked at before each variant. list.size() - 1 is the number of
        // variants written so far, and the raised error lets WriteVariants remove them.
        if (stop != nullptr && stop->load())
            throw EWynError(
                Format("実行条件データ 「%s」 の変化条件の作成を中止しました"
                       "（作成した %d 件は削除しました）",
                       {plan.Prefix, static_cast<int>(list.size() - 1)}));
        TExecParams exec(manage);
        exec.LoadFromFile(manage.ExecFileName(plan.BaseTitle));
        std::optional<TEnvParams> env;
        if (baseEnv) env.emplace(*baseEnv);
        std::unique_ptr<TStumpParams> stump;
        if (plan.ChangesStump) {
            stump = std::make_unique<TStumpParams>(manage);
            LoadStump(*stump, manage, base.StumpTitle);
        }
        // Env and Stump stay null when the plan does not change those sets; ApplyVaryValue touches
        // only the targets of the plan's keys.
        const TVaryTargets sets{exec, env ? &*env : nullptr, stump.get()};
        for (std::size_t i = 0; i < plan.Settings.size(); ++i)
            ApplyVaryValue(manage, plan.Settings[i], variant.Values[i], sets);
        // The changed sets are saved under the variant's title, and the variant's execution set is
        // pointed at them in place of the base titles.
        if (env) {
            env->Title = variant.Title;
            env->SaveToFile(manage.EnvFileName(variant.Title));
            made.push_back(manage.EnvFileName(variant.Title));
            exec.EnvTitle = variant.Title;
        }
        if (stump) {
            stump->Title = variant.Title;
            stump->SaveToFile(manage.StumpFileName(variant.Title));
            made.push_back(manage.StumpFileName(variant.Title));
            exec.StumpTitle = variant.Title;
        }
        const std::string folder = manage.ResultFolderName(variant.Title);
        std::error_code ec;
        // create_directory gives false with no error code when the folder already exists, so that
        // case gets its own reason in the message.
        if (!std::filesystem::create_directory(folder, ec) || ec)
            throw EFileError(Format("フォルダ %s を作成できません: %s",
                                    {folder, ec ? ec.message() : std::string("既にあります")}));
        made.push_back(folder);
        exec.Title = variant.Title;
        exec.SaveToFile(manage.ExecFileName(variant.Title));

        // One row per variant: its title, the base title, then its values in the order of the
        // header's setting names.
        std::string row = QuoteItem(variant.Title) + "," + QuoteItem(plan.BaseTitle);
        for (const std::string& value : variant.Values) row += "," + CommaItem(value);
        list.push_back(row);
    }
    // The list of an earlier sweep of the prefix is replaced; a failed write keeps it.
    WriteTextLines(VariantListFileName(manage, plan.Prefix), list);
}

}  // namespace

// `made` is removed newest first, with errors ignored through the error code, and the original
// exception is raised again.
void WriteVariants(const TDMOrManage& manage, const TVaryPlan& plan,
                   const std::atomic<bool>* stop) {
    // A sweep is written whole or not at all: what was made before a failing write is
    // removed again.
    std::vector<std::string> made;
    try {
        WriteAll(manage, plan, made, stop);
    } catch (...) {
        std::error_code ec;
        for (auto it = made.rbegin(); it != made.rend(); ++it) std::filesystem::remove_all(*it, ec);
        throw;
    }
}

namespace {

// True when the title is "<prefix>-<number>", as a sweep of the prefix names its variants.
bool SweepTitle(const std::string& title, const std::string& prefix) {
    // For the prefix "run", "run-007" matches; "run-", "run-1a", "run-2-3" and "runx-1" do not.
    if (title.size() <= prefix.size() + 1 || title.compare(0, prefix.size(), prefix) != 0 ||
        title[prefix.size()] != '-')
        return false;
    return title.find_first_not_of("0123456789", prefix.size() + 1) == std::string::npos;
}

}  // namespace

// Collects the titles of the prefix from the execution folders and from the cultivation and
// rice-hill files; the set drops repeats and sorts them. A result folder that is a symbolic link
// is not passed to RemoveExecFolder. The first failure raises EFileError and leaves the titles
// before it removed. The list file is removed last, ignoring errors, and the removed titles come
// back in sorted order.
std::vector<std::string> RemoveSweep(const TDMOrManage& manage, const std::string& prefix) {
    CheckTitle(prefix);
    std::set<std::string> titles;
    for (const TDataSetEntry& e : ListDataSets(manage.ExecDir, "OXP", TDataListKind::ExecFolders))
        if (SweepTitle(e.Title, prefix)) titles.insert(e.Title);
    const std::pair<const std::string*, const char*> sets[] = {{&manage.EnvDir, "OEP"},
                                                               {&manage.StumpDir, "OSP"}};
    for (const auto& [folder, ext] : sets)
        for (const TDataSetEntry& e : ListDataSets(*folder, ext, TDataListKind::Files))
            if (SweepTitle(e.Title, prefix)) titles.insert(e.Title);
    std::vector<std::string> removed;
    for (const std::string& title : titles) {
        std::error_code ec;
        const std::string folder = manage.ResultFolderName(title);
        if (std::filesystem::symlink_status(folder, ec).type() !=
                std::filesystem::file_type::symlink &&
            !RemoveExecFolder(folder))
            throw EFileError(
                Format("実行条件データ 「%s」 のフォルダ %s を削除できません", {title, folder}));
        // A cultivation or rice-hill file of the title is removed only if it exists, so titles
        // that changed only one kind of set pass.
        for (const std::string& path : {manage.EnvFileName(title), manage.StumpFileName(title)})
            if (FileExists(path) && !std::filesystem::remove(path, ec))
                throw EFileError(Format("%s を削除できません", {path}));
        removed.push_back(title);
    }
    std::error_code ec;
    std::filesystem::remove(VariantListFileName(manage, prefix), ec);
    return removed;
}

// The list of a sweep is named after its prefix in the execution folder.
std::string VariantListFileName(const TDMOrManage& manage, const std::string& prefix) {
    return manage.ExecDir + prefix + VariantListSuffix;
}

// A missing or empty folder gives no records. List files are read in sorted path order, unreadable
// ones are skipped, and rows with fewer than two items are dropped. The values of a row are paired
// with the names of the first line; items beyond the header are left out.
std::vector<TVariantRecord> ReadVariantLists(const std::string& execDir) {
    std::vector<TVariantRecord> records;
    std::error_code ec;
    if (execDir.empty() || !std::filesystem::is_directory(execDir, ec)) return records;
    std::vector<std::string> files;
    const std::string suffix = VariantListSuffix;
    for (const auto& e : std::filesystem::directory_iterator(execDir, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::vector<std::string> lines;
        try {
            lines = ReadTextLines(file);
        } catch (const EWynError&) {
            continue;
        }
        if (lines.empty()) continue;
        const std::vector<std::string> names = SplitCommaText(lines[0]);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> items = SplitCommaText(lines[i]);
            if (items.size() < 2) continue;
            TVariantRecord r;
            r.Title = items[0];
            r.BaseTitle = items[1];
            for (std::size_t k = 2; k < items.size() && k < names.size(); ++k)
                r.Values.emplace_back(names[k], items[k]);
            records.push_back(std::move(r));
        }
    }
    return records;
}

// Lists each key with its selection, meaning, other names and value range, in table order,
// followed by how races and lines are named.
std::vector<std::string> VaryKeyListing() {
    std::vector<std::string> lines;
    lines.push_back("項目（--set 項目=値1,値2,…）");
    for (const TVaryKey& k : VaryKeys()) {
        std::string name = k.Key;
        switch (k.Select) {
            case TVarySelect::Race:
                name += ":レース";
                break;
            case TVarySelect::RaceLines:
                name += ":レース[:系統]";
                break;
            case TVarySelect::Line:
                name += ":系統";
                break;
            case TVarySelect::None:
                break;
        }
        std::string labels;
        for (const std::string& l : k.Labels) labels += (labels.empty() ? "" : ", ") + l;
        lines.push_back("  " + name);
        lines.push_back("      " + k.Meaning + "（別名: " + labels + "）");
        lines.push_back("      値: " + k.Range);
    }
    lines.push_back("");
    lines.push_back(
        "レースと系統は名前か 1 から数えた番号で指定します。:レース[:系統] の項目で系統を");
    lines.push_back("省くと、元の株情報でそのレースの値が 0 でない系統すべての値を変えます。");
    return lines;
}

// Adds the races and lines of the execution data set's rice-hill set, numbered from 1, in the same
// way FindIndex takes numbers.
std::vector<std::string> VaryKeyListing(const TDMOrManage& manage, const std::string& execTitle) {
    std::vector<std::string> lines = VaryKeyListing();
    TExecParams exec(manage);
    CheckTitle(execTitle);
    const std::string path = manage.ExecFileName(execTitle);
    CheckFileExists(path);
    exec.LoadFromFile(path);
    TStumpParams stump(manage);
    LoadStump(stump, manage, exec.StumpTitle);
    lines.push_back("");
    lines.push_back("株情報 " + exec.StumpTitle + " のレース:");
    for (int r = 0; r < stump.RaceCount(); ++r)
        lines.push_back("  " + IntToStr(r + 1) + "  " + stump.RaceName(r));
    lines.push_back("株情報 " + exec.StumpTitle + " の系統:");
    for (int l = 0; l < stump.LineCount(); ++l)
        lines.push_back("  " + IntToStr(l + 1) + "  " + stump.LineName(l));
    return lines;
}
