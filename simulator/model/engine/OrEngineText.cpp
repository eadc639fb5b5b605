#include "OrEngineText.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "WynFormat.h"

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

}  // namespace OrEngineText
