#include "OrEngineText.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

namespace OrEngineText {

std::string DateText(double date) {
    // The files write the same few hundred dates again and again: each thread keeps
    // the texts it has formed.
    struct TEntry {
        double Date = 0;
        bool Known = false;
        std::string Text;
    };
    thread_local std::array<TEntry, 1024> texts;
    std::uint64_t bits;
    std::memcpy(&bits, &date, sizeof bits);
    TEntry& entry = texts[(bits * 0x9E3779B97F4A7C15ULL) >> 54];
    if (!entry.Known || std::memcmp(&entry.Date, &date, sizeof date) != 0) {
        entry.Text = FormatDateTime("yyyy/mm/dd", date);
        entry.Date = date;
        entry.Known = true;
    }
    return entry.Text;
}

std::string Num(long double value) { return FloatToStr(value); }

std::string IntText(long long value) { return IntToStr(value); }

void CheckResultLine(const std::string& path, std::size_t number, std::string_view line) {
    // (both texts hold an N: most lines are passed by one search)
    if (line.find('N') == std::string_view::npos) return;
    if (line.find("INF") == std::string_view::npos && line.find("NAN") == std::string_view::npos)
        return;
    // The items as written (a quoted name stays quoted here).
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t comma = line.find(',', start);
        const std::string_view item = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (item == "INF" || item == "-INF" || item == "NAN")
            throw EWynError(
                Format("計算結果に数値でない値 %s が出たため計算を中止しました（%s の %d 行目）",
                       {std::string(item), path, static_cast<long long>(number)}));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

void AddResultLine(std::string& bytes, const std::string& path, std::size_t number,
                   std::string_view line) {
    CheckResultLine(path, number, line);
    AppendTextLine(bytes, line);
}

void WriteResultLines(const std::string& path, const std::vector<std::string>& lines) {
    for (std::size_t n = 0; n < lines.size(); ++n) CheckResultLine(path, n + 1, lines[n]);
    WriteTextLinesBuffered(path, lines);
}

}  // namespace OrEngineText
