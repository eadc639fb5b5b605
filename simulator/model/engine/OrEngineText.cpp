#include "OrEngineText.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

#include <string_view>

namespace OrEngineText {

std::string DateText(double date) { return FormatDateTime("yyyy/mm/dd", date); }

std::string Num(long double value) { return FloatToStr(value); }

std::string IntText(long long value) { return IntToStr(value); }

void WriteResultLines(const std::string& path, const std::vector<std::string>& lines) {
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (line.find("INF") == std::string_view::npos && line.find("NAN") == std::string_view::npos) continue;
        // The items as written (a quoted name stays quoted here).
        std::size_t start = 0;
        while (start <= line.size()) {
            const std::size_t comma = line.find(',', start);
            const std::string_view item =
                line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            if (item == "INF" || item == "-INF" || item == "NAN")
                throw EWynError(Format("計算結果に数値でない値 %s が出たため計算を中止しました（%s の %d 行目）",
                                       {std::string(item), path, static_cast<long long>(n + 1)}));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    WriteTextLines(path, lines);
}

}  // namespace OrEngineText
