/*
 * Checks and converts chart specifications between TChartSpec and the chart helper's JSON text.
 * ChartFromJson parses the text and passes it to ReadChart, which reads each item through one
 * TReader. The TReader carries the source name, so every failure raises EWynError naming the
 * source and the item's path, such as "panels[1].y.min". ChartToJson goes the other way through
 * ChartJson, which refuses non-finite values because JSON cannot hold them. ChartWidth and
 * ChartHeight supply a picture size when the spec leaves Width or Height at 0.
 */
#include "OrChartSpec.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "WynError.h"
#include "WynFormat.h"

using nlohmann::json;

namespace {

// Bounds for an explicit width or height in pixels. ReadSize enforces them; a spec built in code
// and passed straight to ChartToJson is not checked against them.
constexpr int MinSide = 100;
constexpr int MaxSide = 10000;

// Copies the values into a JSON array and throws on NaN or infinity, naming the series in `what`.
// nlohmann would otherwise write such values as null.
json Numbers(const std::vector<double>& values, const std::string& what) {
    json a = json::array();
    for (const double v : values) {
        if (!std::isfinite(v)) throw EWynError("グラフの値が数ではありません: " + what);
        a.push_back(v);
    }
    return a;
}

// Reads the items of one JSON object, naming the item in the messages.
class TReader {
public:
    // The source is only used to name the chart text in failure messages.
    explicit TReader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& item, const std::string& what) const {
        throw EWynError(Format("グラフの指定 %s の %s %s", {source_, item, what}));
    }
    // Treats an explicit JSON null like an absent key, so {"title": null} reads the same as
    // leaving the title out. The returned pointer points into `object` and is valid only while
    // `object` is.
    const json* Find(const json& object, const std::string& key) const {
        const auto it = object.find(key);
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }
    // An absent optional text gives "", so callers cannot tell it apart from an empty string; the
    // x.scale check relies on this to treat both as "number".
    std::string Text(const json& object, const std::string& key, const std::string& item,
                     bool required = false) const {
        const json* v = Find(object, key);
        if (v == nullptr) {
            if (required) Fail(item, "がありません");
            return {};
        }
        if (!v->is_string()) Fail(item, "は文字列ではありません");
        return v->get<std::string>();
    }
    // Integers and floating-point JSON numbers are both accepted and returned as double; strings
    // like "5" fail.
    std::optional<double> Number(const json& object, const std::string& key,
                                 const std::string& item) const {
        const json* v = Find(object, key);
        if (v == nullptr) return std::nullopt;
        if (!v->is_number()) Fail(item, "は数ではありません");
        return v->get<double>();
    }
    // The key is required here; optional arrays go through the lambda in ReadChart, which checks
    // for presence first.
    std::vector<double> Numbers(const json& object, const std::string& key,
                                const std::string& item) const {
        const json* v = Find(object, key);
        if (v == nullptr) Fail(item, "がありません");
        if (!v->is_array()) Fail(item, "は数の並びではありません");
        std::vector<double> values;
        values.reserve(v->size());
        for (const json& e : *v) {
            if (!e.is_number()) Fail(item, "に数でない値があります");
            values.push_back(e.get<double>());
        }
        return values;
    }
    // When the key is absent this returns a shared static empty object. Later Text and Number
    // calls on it then simply find nothing, so "x" and "y" may be left out entirely.
    const json& Object(const json& object, const std::string& key, const std::string& item) const {
        static const json empty = json::object();
        const json* v = Find(object, key);
        if (v == nullptr) return empty;
        if (!v->is_object()) Fail(item, "はオブジェクトではありません");
        return *v;
    }

private:
    std::string source_;
};

}  // namespace

// An explicit width wins. Otherwise a page of two or more panels is 1600 wide, a single panel
// 1100, and a plain chart 1500.
int ChartWidth(const TChartSpec& chartSpec) {
    if (chartSpec.Width > 0) return chartSpec.Width;
    if (!chartSpec.Panels.empty()) return chartSpec.Panels.size() > 1 ? 1600 : 1100;
    return 1500;
}

// A panel page has two charts per row. For example, 3 panels give (3+1)/2 = 2 rows, so 60 + 560*2
// = 1180. A plain chart adds 24 pixels per legend line over 120 but never goes below 700: 30
// series give 840, 10 give 700.
int ChartHeight(const TChartSpec& chartSpec) {
    if (chartSpec.Height > 0) return chartSpec.Height;
    if (!chartSpec.Panels.empty())
        return 60 + 560 * static_cast<int>((chartSpec.Panels.size() + 1) / 2);
    return std::max(700, 120 + 24 * static_cast<int>(chartSpec.Series.size()));
}

namespace {

// Converts recursively for panel pages. The nesting depth is not checked here; only ReadChart
// limits panels to the top level.
json ChartJson(const TChartSpec& chartSpec) {
    if (!chartSpec.Panels.empty()) {
        json panels = json::array();
        for (const TChartSpec& p : chartSpec.Panels) panels.push_back(ChartJson(p));
        json page = {{"type", "panels"}, {"title", chartSpec.Title}, {"panels", std::move(panels)}};
        if (chartSpec.Width > 0) page["width"] = chartSpec.Width;
        if (chartSpec.Height > 0) page["height"] = chartSpec.Height;
        return page;
    }
    json x = {{"title", chartSpec.XTitle}};
    // A bar chart's x axis carries its category names and no scale; a line chart's carries "date"
    // or "number".
    if (chartSpec.Type == TChartType::Bar)
        x["categories"] = chartSpec.Categories;
    else
        x["scale"] = chartSpec.XScale == TChartScale::Date ? "date" : "number";
    if (chartSpec.XMin) x["min"] = *chartSpec.XMin;
    if (chartSpec.XMax) x["max"] = *chartSpec.XMax;
    json y = {{"title", chartSpec.YTitle}};
    if (chartSpec.YMin) y["min"] = *chartSpec.YMin;
    if (chartSpec.YMax) y["max"] = *chartSpec.YMax;
    json series = json::array();
    for (const TChartSeries& s : chartSpec.Series) {
        json item = {{"name", s.Name}, {"y", Numbers(s.Y, s.Name)}};
        // Only line charts write x values, so a bar series' X is dropped even when filled.
        if (chartSpec.Type == TChartType::Line) item["x"] = Numbers(s.X, s.Name);
        if (s.Points) item["points"] = true;
        if (!s.Label.empty()) item["label"] = s.Label;
        if (!s.YLow.empty()) item["ylow"] = Numbers(s.YLow, s.Name);
        if (!s.YHigh.empty()) item["yhigh"] = Numbers(s.YHigh, s.Name);
        if (!s.XLow.empty()) item["xlow"] = Numbers(s.XLow, s.Name);
        if (!s.XHigh.empty()) item["xhigh"] = Numbers(s.XHigh, s.Name);
        series.push_back(std::move(item));
    }
    json chart = {{"type", chartSpec.Type == TChartType::Bar ? "bar" : "line"},
                  {"title", chartSpec.Title},
                  {"x", std::move(x)},
                  {"y", std::move(y)},
                  {"series", std::move(series)}};
    if (chartSpec.Width > 0) chart["width"] = chartSpec.Width;
    if (chartSpec.Height > 0) chart["height"] = chartSpec.Height;
    return chart;
}

// Reads "width" and "height" in turn. For example, 1500 is stored as 1500, while 1500.5 or 99
// fails with the 100..10000 range. An absent or null side leaves the field at 0.
void ReadSize(const TReader& r, const json& chart, TChartSpec& chartSpec, const std::string& at) {
    for (const char* side : {"width", "height"}) {
        const std::optional<double> v = r.Number(chart, side, at + side);
        if (!v) continue;
        if (*v != std::trunc(*v) || *v < MinSide || *v > MaxSide)
            r.Fail(at + side, Format("は %d から %d の整数です", {MinSide, MaxSide}));
        (std::string(side) == "width" ? chartSpec.Width : chartSpec.Height) = static_cast<int>(*v);
    }
}

// One chart (`at`: its place in the text, "" or "panels[i].").
TChartSpec ReadChart(const TReader& r, const json& chart, const std::string& at, bool top) {
    // The top-level text is named by a fixed label when `at` is empty.
    if (!chart.is_object()) r.Fail(at.empty() ? "全体" : at, "はオブジェクトではありません");
    TChartSpec chartSpec;
    const std::string type = r.Text(chart, "type", at + "type", true);
    chartSpec.Title = r.Text(chart, "title", at + "title");
    // "panels" is accepted only when top is true. A nested panel gets top = false, so a "panels"
    // type there falls through to the line/bar check and fails.
    if (type == "panels" && top) {
        const json* panels = r.Find(chart, "panels");
        // The item name is plain "panels" because this branch only runs at the top level, where
        // `at` is empty.
        if (panels == nullptr || !panels->is_array() || panels->empty())
            r.Fail("panels", "（グラフの並び）がありません");
        // Each panel gets its own prefix, such as "panels[0].", so a failure deep in panel 0 reads
        // like "panels[0].series[2].y".
        for (std::size_t i = 0; i < panels->size(); ++i)
            chartSpec.Panels.push_back(ReadChart(
                r, (*panels)[i], Format("panels[%d].", {static_cast<long long>(i)}), false));
        ReadSize(r, chart, chartSpec, at);
        return chartSpec;
    }
    if (type == "line")
        chartSpec.Type = TChartType::Line;
    else if (type == "bar")
        chartSpec.Type = TChartType::Bar;
    else
        r.Fail(at + "type",
               (top ? "は line か bar か panels です: " : "は line か bar です: ") + type);
    const json& x = r.Object(chart, "x", at + "x");
    const json& y = r.Object(chart, "y", at + "y");
    chartSpec.XTitle = r.Text(x, "title", at + "x.title");
    chartSpec.YTitle = r.Text(y, "title", at + "y.title");
    chartSpec.YMin = r.Number(y, "min", at + "y.min");
    chartSpec.YMax = r.Number(y, "max", at + "y.max");
    // Equal bounds are refused as well: min 5 with max 5 fails. Only one bound may be given on its
    // own.
    if (chartSpec.YMin && chartSpec.YMax && !(*chartSpec.YMin < *chartSpec.YMax))
        r.Fail(at + "y.min", "が y.max 以上です");
    if (chartSpec.Type == TChartType::Line) {
        const std::string scale = r.Text(x, "scale", at + "x.scale");
        // An absent or empty scale means "number"; any other word fails.
        if (scale == "date")
            chartSpec.XScale = TChartScale::Date;
        else if (scale.empty() || scale == "number")
            chartSpec.XScale = TChartScale::Number;
        else
            r.Fail(at + "x.scale", "は number か date です: " + scale);
        chartSpec.XMin = r.Number(x, "min", at + "x.min");
        chartSpec.XMax = r.Number(x, "max", at + "x.max");
        if (chartSpec.XMin && chartSpec.XMax && !(*chartSpec.XMin < *chartSpec.XMax))
            r.Fail(at + "x.min", "が x.max 以上です");
    } else {
        const json* categories = r.Find(x, "categories");
        // A bar chart needs at least one category, and every category must be a string.
        if (categories == nullptr || !categories->is_array() || categories->empty())
            r.Fail(at + "x.categories", "（棒グラフの項目名の並び）がありません");
        for (const json& c : *categories) {
            if (!c.is_string()) r.Fail(at + "x.categories", "に文字列でない値があります");
            chartSpec.Categories.push_back(c.get<std::string>());
        }
    }
    ReadSize(r, chart, chartSpec, at);
    const json* series = r.Find(chart, "series");
    // An empty series array is accepted and gives a chart with no series.
    if (series == nullptr || !series->is_array())
        r.Fail(at + "series", "（系列の並び）がありません");
    for (std::size_t i = 0; i < series->size(); ++i) {
        const json& item = (*series)[i];
        const std::string name = at + Format("series[%d]", {static_cast<long long>(i)});
        if (!item.is_object()) r.Fail(name, "はオブジェクトではありません");
        TChartSeries s;
        s.Name = r.Text(item, "name", name + ".name");
        s.Y = r.Numbers(item, "y", name + ".y");
        // Line series need as many x values as y values. Bar series need one y value per category:
        // with 4 categories, y of length 3 fails, naming both counts.
        if (chartSpec.Type == TChartType::Line) {
            s.X = r.Numbers(item, "x", name + ".x");
            if (s.X.size() != s.Y.size())
                r.Fail(name, Format("の x (%d 個) と y (%d 個) の数が違います",
                                    {static_cast<long long>(s.X.size()),
                                     static_cast<long long>(s.Y.size())}));
        } else if (s.Y.size() != chartSpec.Categories.size()) {
            r.Fail(name, Format("の y は項目ごとに 1 個 (%d 個) です: %d 個あります",
                                {static_cast<long long>(chartSpec.Categories.size()),
                                 static_cast<long long>(s.Y.size())}));
        }
        const json* points = r.Find(item, "points");
        if (points != nullptr && !points->is_boolean())
            r.Fail(name + ".points", "は true か false です");
        // A null "points" passes the check above because Find treats it as absent, and it then
        // gives false.
        s.Points = points != nullptr && points->get<bool>();
        s.Label = r.Text(item, "label", name + ".label");
        // An absent interval array gives an empty vector; a present one must be an array of
        // numbers.
        const auto optional = [&](const char* key) {
            return r.Find(item, key) == nullptr ? std::vector<double>()
                                                : r.Numbers(item, key, name + "." + key);
        };
        s.YLow = optional("ylow");
        s.YHigh = optional("yhigh");
        s.XLow = optional("xlow");
        s.XHigh = optional("xhigh");
        // Each interval array given must be as long as y. For example, with 5 y values, a ylow of
        // 4 fails.
        for (const auto& [key, values] :
             {std::pair<const char*, const std::vector<double>*>{"ylow", &s.YLow},
              {"yhigh", &s.YHigh},
              {"xlow", &s.XLow},
              {"xhigh", &s.XHigh}}) {
            const std::size_t n = values->size();
            if (n != 0 && n != s.Y.size())
                r.Fail(name + "." + key,
                       Format("は値ごとに 1 個 (%d 個) です: %d 個あります",
                              {static_cast<long long>(s.Y.size()), static_cast<long long>(n)}));
        }
        // Lows and highs must come in pairs, so giving only yhigh (5 values against an empty ylow)
        // fails here.
        if (s.YLow.size() != s.YHigh.size() || s.XLow.size() != s.XHigh.size())
            r.Fail(name, "の区間は下端と上端が対です");
        chartSpec.Series.push_back(std::move(s));
    }
    return chartSpec;
}

}  // namespace

// The text is compact, single-line JSON.
std::string ChartToJson(const TChartSpec& chartSpec) { return ChartJson(chartSpec).dump(); }

TChartSpec ChartFromJson(const std::string& text, const std::string& source) {
    json chart;
    try {
        // The parser works on bytes, so e.byte in the message is a byte offset into the text, not
        // a character position.
        chart = json::parse(text);
    } catch (const json::parse_error& e) {
        throw EWynError(Format("グラフの指定 %s を JSON として読めません（%d バイト目）",
                               {source, static_cast<long long>(e.byte)}));
    }
    const TReader r(source);
    // Parsing starts at the top with an empty path, where a "panels" type is allowed.
    return ReadChart(r, chart, "", true);
}
