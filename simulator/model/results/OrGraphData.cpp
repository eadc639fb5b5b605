#include "OrGraphData.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

std::vector<TGraphSeries> BuildGraphSeries(const std::vector<std::string>& lines, const std::string& path)
{
    const auto heading = lines.empty() ? std::vector<std::string>() : SplitCommaText(lines[0]);
    const int h = static_cast<int>(heading.size());
    if (h < 4) throw EWynError(Format("%s はGraph 作成に使用できないデータです", {path}));
    std::vector<TGraphSeries> series;
    std::uint32_t color = 32768;
    for (int k = h - 1; k >= 3; --k) {
        TGraphSeries s;
        s.Title = heading[static_cast<std::size_t>(k)];
        s.Color = color;
        color += 7000;
        series.push_back(std::move(s));
    }
    const int count = static_cast<int>(series.size());
    for (std::size_t li = 2; li < lines.size(); ++li) {
        const auto fields = SplitCommaText(lines[li]);
        if (fields.empty() || fields[0] != "D") break;
        for (int i = 0; i < count; ++i) {
            const std::size_t f = static_cast<std::size_t>(count - i + 2);
            if (f >= fields.size() || fields.size() < 2)
                throw EWynError(Format("%s の %d 行目の項目が足りません", {path, static_cast<int>(li + 1)}));
            series[static_cast<std::size_t>(i)].Values.push_back(StrToFloat(fields[f]));
            series[static_cast<std::size_t>(i)].Labels.push_back(fields[1]);
        }
    }
    return series;
}
