/*
 * Shows the conditions a run would use, as JSON or as indented tab-separated text. Document loads
 * the run's conditions through the manager and builds one ordered JSON object. It holds the
 * execution set, then sets for growth, cultivation, lines and races, rice hills and weather. Each
 * set has a label, title, file, labelled items with units, and tables of columns and rows.
 * ConditionsJson dumps that object and ConditionsText walks it in insertion order. Each call
 * rebuilds the document and so reloads the conditions.
 */
#include "OrShowConditions.h"

#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrGaia.h"
#include "OrGrowPa.h"
#include "OrManage.h"
#include "OrStumPa.h"
#include "OrWeath.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

json Date(double date) {
    // A zero or negative date means no date and becomes JSON null, which the text output prints as
    // empty.
    if (date <= 0) return nullptr;
    return FormatDateTime("yyyy-mm-dd", date);
}

// long double values are narrowed to double for JSON.
json Number(long double v) { return static_cast<double>(v); }

// A data set's object with its kind, title and file.
json Set(const char* label, const std::string& title, const std::string& file) {
    json s;
    s["label"] = label;
    s["title"] = title;
    s["file"] = file;
    s["items"] = json::object();
    s["tables"] = json::object();
    return s;
}

void Item(json& set, const char* key, const char* label, const char* unit, json value) {
    // Items are keyed within "items", so a second Item with the same key replaces the first.
    set["items"][key] = {{"label", label}, {"unit", unit}, {"value", std::move(value)}};
}

struct TColumn {
    const char* Key;
    const char* Label;
    const char* Unit;
};

// The rows of a new table of the set; a table added later moves them, so they are
// filled before the next table of the set is added.
json& Table(json& set, const char* key, const char* label, std::initializer_list<TColumn> columns) {
    json t;
    t["label"] = label;
    t["columns"] = json::array();
    for (const TColumn& c : columns)
        t["columns"].push_back({{"key", c.Key}, {"label", c.Label}, {"unit", c.Unit}});
    t["rows"] = json::array();
    set["tables"][key] = std::move(t);
    // The reference is looked up after the move, so it points at the rows stored in set and not at
    // the local t.
    return set["tables"][key]["rows"];
}

// Indexed by period k in the weather table, where k runs up to WeatherPeriodCount, so this list
// must have at least that many entries.
constexpr const char* PeriodLabels[] = {"12", "15", "18", "21", "24", "3", "6", "9"};

json Document(const TDMOrManage& manage, const TExecParams& p) {
    // The conditions are loaded once and owned by c for the whole build; every set after the
    // execution one reads from them.
    const std::unique_ptr<TFieldConditions> c = manage.LoadRunConditions(p);
    json doc;

    json exec = Set("シミュレーション実行条件", p.Title, p.FileName);
    // Execution items come from params directly, not from the loaded conditions, so they show what
    // the execution data names.
    Item(exec, "start", "計算開始日", "", Date(p.StartDate));
    Item(exec, "days", "計算日数", "日", p.Days);
    Item(exec, "weather", "気象データ", "", p.WeatherTitle);
    Item(exec, "cultivation", "栽培条件", "", p.EnvTitle);
    Item(exec, "growth", "生育条件", "", p.GrowTitle);
    Item(exec, "rice_hills", "イネ株情報", "", p.StumpTitle);
    Item(exec, "season_year", "シーズンの年", "年", manage.CurrentYear);
    doc["execution"] = std::move(exec);

    const TGrowParams& g = c->Grow;
    json grow = Set(TGrowParams::KindName, g.Title, g.FileName);
    Item(grow, "start_leaf_age", "計算開始時の葉令", "葉齢", Number(g.StartLeafAge));
    Item(grow, "leaf_count", "あと何枚葉が出るか", "枚", g.LeafCount);
    json& leaves = Table(grow, "leaves", "葉位ごと",
                         {{"leaf", "葉位", ""},
                          {"interval", "出葉間隔", "日"},
                          {"area", "一枚当たり葉面積", "cm2"}});
    // All MaxLeaves positions are listed, whatever LeafCount says.
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i)
        leaves.push_back({i + 1, Number(g.LeafInterval(i)), Number(g.LeafArea(i))});
    json coefficients = json::array();
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        coefficients.push_back(g.GrowthCoefficient(i));
    Item(grow, "growth_coefficients", "イネの生育制御係数", "", coefficients);
    doc["growth"] = std::move(grow);

    const TEnvParams& e = c->Env;
    json env = Set(TEnvParams::KindName, e.Title, e.FileName);
    Item(env, "leaf_count", "生育葉数", "枚", e.LeafCount);
    Item(env, "fertilizer", "施肥水準", "", Number(e.FertilizerLevel));
    Item(env, "infectable_days", "葉身の感染可能日数", "日", e.InfectableDays());
    Item(env, "v_diff", "垂直拡散係数", "", Number(e.VerticalDiffusion()));
    Item(env, "h_diff", "水平拡散係数", "", Number(e.HorizontalDiffusion()));
    Item(env, "uses", "感受性・抵抗性の選択", "",
         e.UseFieldResistance != 0 ? "圃場抵抗性を使用" : "葉位別感受性を使用");
    json& positions = Table(env, "leaf_positions", "葉位ごと",
                            {{"leaf", "葉位", ""},
                             {"susceptibility", "葉位別感受性", ""},
                             {"field_resistance", "圃場抵抗性", ""}});
    for (int i = 0; i < TEnvParams::MaxLeaves; ++i)
        positions.push_back({i + 1, Number(e.SusceptibilityAt(i)), Number(e.FieldResistanceAt(i))});
    Item(env, "sprays", "農薬散布回数", "回", e.SprayCount);
    json& sprays = Table(env, "sprays", "農薬散布",
                         {{"spray", "回", ""},
                          {"date", "日付", ""},
                          {"adhesion", "初期付着", ""},
                          {"half_life", "半減期", "日"},
                          {"max_control", "最大防除価", ""}});
    // Both bounds apply: a SprayCount above MaxSprays lists MaxSprays rows, and a zero or negative
    // count lists none.
    for (int i = 0; i < e.SprayCount && i < TEnvParams::MaxSprays; ++i)
        sprays.push_back({i + 1, Date(e.SprayDate(i)), Date(e.AdhesionDate(i)), e.HalfLife(i),
                          e.MaxControlValue(i)});
    doc["cultivation"] = std::move(env);

    const TStumpParams& s = c->Stump;
    // Inherit may be null; the set then keeps the title named by the rice-hills data, an empty
    // file and no cells table.
    const TInherit* inherit = s.Inherit();
    json lines = Set("同質遺伝子系統", inherit ? inherit->Title : s.InheritTitle,
                     inherit ? inherit->FileName : std::string());
    if (inherit) {
        json& cells =
            Table(lines, "cells", "系統とレース（0: 抵抗性, 0 より大: 罹病性で安定化淘汰係数）",
                  {{"race", "いもち病菌レース", ""},
                   {"line", "同質遺伝子系統", ""},
                   {"value", "値", ""}});
        // Rows go race by race, each race across every line: 2 races and 3 lines give 6 rows.
        for (const std::string& race : inherit->RaceNames)
            for (const TInheritLine& line : inherit->Lines)
                cells.push_back({race, line.Name, Number(inherit->CellValue(line.Name, race))});
    }
    doc["lines_races"] = std::move(lines);

    json hills = Set(TStumpParams::KindName, s.Title, s.FileName);
    Item(hills, "lines_races", "同質遺伝子系統", "", s.InheritTitle);
    json& hillLines = Table(hills, "lines", "同質遺伝子系統",
                            {{"line", "同質遺伝子系統", ""},
                             {"area_ratio", "面積比率", "%"},
                             {"dynamics", "菌動態", ""}});
    // Each line's dynamics kind is shown by the name the manager gives it.
    for (int l = 0; l < s.LineCount(); ++l)
        hillLines.push_back(
            {s.LineName(l), Number(s.AreaRatio(l)), manage.FungusDynamicsName(s.DynamicsKind(l))});
    json& races = Table(hills, "races", "いもち病菌レース",
                        {{"race", "いもち病菌レース", ""},
                         {"infection_date", "感染日", ""},
                         {"infection_leaf", "感染葉", "葉位"}});
    for (int r = 0; r < s.RaceCount(); ++r)
        races.push_back({s.RaceName(r), Date(s.InfectionDate(r)), s.InfectionLeaf(r)});
    json& perLine = Table(hills, "race_lines", "レースと系統ごと",
                          {{"race", "いもち病菌レース", ""},
                           {"line", "同質遺伝子系統", ""},
                           {"lesions", "病斑数", "個"},
                           {"self_rate", "分配率自", ""},
                           {"other_rate", "分配率他", ""},
                           {"mutation", "突然変異", ""},
                           {"induced_area", "誘導面積", ""},
                           {"induced_length", "誘導長径", "mm"},
                           {"induced_days", "誘導日数", "日"},
                           {"stabilizing", "安定化淘汰", ""}});
    // Races outer, lines inner, while the accessors take (line, race): 3 races and 4 lines give 12
    // rows.
    for (int r = 0; r < s.RaceCount(); ++r)
        for (int l = 0; l < s.LineCount(); ++l)
            perLine.push_back({s.RaceName(r), s.LineName(l), Number(s.LesionCount(l, r)),
                               Number(s.DistributionSelf(l, r)), Number(s.DistributionOther(l, r)),
                               s.Mutation(l, r), Number(s.InducedArea(l, r)),
                               Number(s.InducedLesionLength(l, r)), s.InducedDays(l, r),
                               Number(s.Stabilizing(l, r))});
    doc["rice_hills"] = std::move(hills);

    const TWeather& w = c->Weather;
    json weather = Set("気象データ", w.Title, w.FileName);
    Item(weather, "first_day", "最初の日", "", Date(w.StartDate));
    Item(weather, "last_day", "最後の日", "", Date(w.EndDate));
    Item(weather, "days", "日数", "日", w.DayCount());
    json& days = Table(weather, "days", "日ごと（時刻は 3 時間ごとの時間帯の始まり）",
                       {{"date", "日付", ""},
                        {"precipitation", "雨量", "mm"},
                        {"sunshine", "日照", "時間"},
                        {"period", "時刻", "時"},
                        {"temperature", "気温", "℃"},
                        {"wind", "風力", "階級"},
                        {"rain", "降雨の有無", ""},
                        {"wetness", "水滴", ""},
                        {"copied", "合成", ""}});
    // Each day yields WeatherPeriodCount rows, repeating its date, precipitation, sunshine and
    // copied flag beside one period's values: 10 days give ten times WeatherPeriodCount rows.
    for (const TWeatherDay& d : w.Days)
        for (int k = 0; k < WeatherPeriodCount; ++k)
            days.push_back({Date(d.Date), Number(d.Precipitation), Number(d.Sunshine),
                            PeriodLabels[k], Number(d.Temperature[static_cast<std::size_t>(k)]),
                            d.Wind[static_cast<std::size_t>(k)],
                            d.Rain[static_cast<std::size_t>(k)],
                            d.Wetness[static_cast<std::size_t>(k)], d.Copied});
    doc["weather"] = std::move(weather);
    return doc;
}

// Null becomes empty, strings lose their JSON quotes, floats go through FloatToStr and arrays are
// joined with commas; integers and booleans fall to dump, printing e.g. 12 or true.
std::string ValueText(const json& v) {
    if (v.is_null()) return "";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_float()) return FloatToStr(static_cast<long double>(v.get<double>()));
    if (v.is_array()) {
        std::string text;
        for (const json& e : v) text += (text.empty() ? "" : ", ") + ValueText(e);
        return text;
    }
    return v.dump();
}

// The label with its unit in parentheses, or the label alone when the unit is empty: 出葉間隔 (日).
std::string WithUnit(const json& labelled) {
    const std::string unit = labelled["unit"].get<std::string>();
    return labelled["label"].get<std::string>() + (unit.empty() ? "" : " (" + unit + ")");
}

}  // namespace

std::string ConditionsJson(const TDMOrManage& manage, const TExecParams& params) {
    // The same dump settings as the run record: two-space indent, invalid UTF-8 replaced, trailing
    // newline.
    return Document(manage, params).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string ConditionsText(const TDMOrManage& manage, const TExecParams& params) {
    const json doc = Document(manage, params);
    std::string text;
    // ordered_json keeps insertion order, so sets, items, tables and columns print in the order
    // Document added them.
    for (const auto& [kind, set] : doc.items()) {
        // Each set prints a heading of label, title and file. Then come one line per item with its
        // unit after the value, and each table as a tab-separated column heading plus one line per
        // row. A blank line ends the set.
        text += "■ " + set["label"].get<std::string>() + " 「" + set["title"].get<std::string>() +
                "」 " + set["file"].get<std::string>() + "\n";
        for (const auto& [key, item] : set["items"].items()) {
            const std::string unit = item["unit"].get<std::string>();
            text += "  " + item["label"].get<std::string>() + ": " + ValueText(item["value"]) +
                    (unit.empty() ? "" : " " + unit) + "\n";
        }
        for (const auto& [key, table] : set["tables"].items()) {
            text += "  " + table["label"].get<std::string>() + ":\n    ";
            std::string heading;
            for (const json& c : table["columns"])
                heading += (heading.empty() ? "" : "\t") + WithUnit(c);
            text += heading + "\n";
            for (const json& row : table["rows"]) {
                std::string line;
                // Cells print in column order, since each row was pushed in the same order as its
                // table's columns.
                for (const json& v : row) line += (line.empty() ? "" : "\t") + ValueText(v);
                text += "    " + line + "\n";
            }
        }
        text += "\n";
    }
    return text;
}
