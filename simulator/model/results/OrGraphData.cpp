/*
 * Prepares a result table for a graph: BuildGraphSeries makes one series per value column, and the
 * other functions choose the date labels, how many labels fit, the tick step and its decimals, and
 * the value axis title with its unit.
 */
#include "OrGraphData.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

std::vector<TGraphSeries> BuildGraphSeries(const std::vector<std::string>& lines,
                                           const std::string& path) {
    // The heading needs at least four items; the columns from the fourth on become series, last
    // column first. A heading of 6 items yields series for columns 5, 4 and 3 (from 0).
    const auto heading = lines.empty() ? std::vector<std::string>() : SplitCommaText(lines[0]);
    const int h = static_cast<int>(heading.size());
    if (h < 4) throw EWynError(Format("%s はGraph 作成に使用できないデータです", {path}));
    std::vector<TGraphSeries> series;
    // Each series' colour is 7000 above the one before.
    std::uint32_t color = 32768;
    for (int k = h - 1; k >= 3; --k) {
        TGraphSeries s;
        s.Title = heading[static_cast<std::size_t>(k)];
        s.Color = color;
        color += 7000;
        series.push_back(std::move(s));
    }
    const int count = static_cast<int>(series.size());
    // Data begins at the third line and ends at the first row whose first item is not "D".
    for (std::size_t li = 2; li < lines.size(); ++li) {
        const auto fields = SplitCommaText(lines[li]);
        if (fields.empty() || fields[0] != "D") break;
        for (int i = 0; i < count; ++i) {
            // Series i reads column count - i + 2, the column its title came from: with count 3,
            // series 0 reads column 5. Every series takes its label from item 1.
            const std::size_t f = static_cast<std::size_t>(count - i + 2);
            if (f >= fields.size() || fields.size() < 2)
                throw EWynError(
                    Format("%s の %d 行目の項目が足りません", {path, static_cast<int>(li + 1)}));
            series[static_cast<std::size_t>(i)].Values.push_back(StrToFloat(fields[f]));
            series[static_cast<std::size_t>(i)].Labels.push_back(fields[1]);
        }
    }
    return series;
}

std::string GraphDateLabel(const std::string& dateText) {
    double date = 0;
    if (!TryStrToDate(dateText, date)) return dateText;
    return FormatDateTime("mm/dd", date);
}

// Picks the smallest step in the list for which ceil(points / step) labels fit. With 100 points,
// axis 400 and label 30: step 5 needs 600, step 10 needs 300, so 10. If none fits, 365.
int GraphLabelStep(int points, double axisWidth, double labelWidth) {
    static constexpr int steps[] = {1, 2, 3, 5, 10, 15, 20, 30, 60, 90, 120, 180, 365};
    if (points <= 1 || labelWidth <= 0) return 1;
    for (int step : steps) {
        const int labels = (points + step - 1) / step;
        if (labels * labelWidth <= axisWidth) return step;
    }
    return steps[std::size(steps) - 1];
}

// Rounds span / intervals up to 1, 2, 2.5 or 5 times a power of ten; the tolerance lets a value
// already on the grid pass despite rounding. Span 37 over 5 intervals gives 7.4: no factor of 1
// fits, so the next power gives 10.
double GraphTickStep(double span, int intervals) {
    if (!(span > 0) || intervals < 1) return 1;
    const double raw = span / intervals;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (int round = 0; round < 2; ++round, power *= 10)
        for (double factor : {1.0, 2.0, 2.5, 5.0})
            if (factor * power >= raw * (1 - 1e-12)) return factor * power;
    return 10 * power;
}

// Multiplies by 10 until the step is whole, at most 9 times: 2.5 gives 1 decimal, 0.25 gives 2.
int GraphTickDecimals(double step) {
    int decimals = 0;
    double scaled = std::fabs(step);
    while (decimals < 9 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
        scaled *= 10;
        ++decimals;
    }
    return decimals;
}

std::string GraphValueTitle(const std::string& tableName) {
    struct TUnit {
        const char* Name;
        const char* Unit;
    };
    // Spores and lesions are counted; the lesion-area rate is lesion area over leaf
    // area; the penetration ratio has no unit.
    static constexpr TUnit units[] = {
        {"分生胞子数", "個"},      {"離脱胞子数", "個"},      {"付着胞子数", "個"},
        {"侵入定着数", "個"},      {"別系統侵入", "個"},      {"病斑面積率", "病斑面積/葉面積"},
        {"病斑数1mm日別", "個"},   {"病斑数1mm累計", "個"},   {"病斑数5mm日別", "個"},
        {"病斑数5mm累計", "個"},   {"突然変異1mm日別", "個"}, {"突然変異1mm累計", "個"},
        {"突然変異5mm日別", "個"}, {"突然変異5mm累計", "個"}, {"侵入率比", "比"},
    };
    // A table name not in the list is returned without a unit.
    for (const TUnit& u : units)
        if (tableName == u.Name) return tableName + " (" + u.Unit + ")";
    return tableName;
}
