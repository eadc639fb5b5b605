#pragma once
// Reading the lines of the weather files: the items of one line with the file and the
// line number in every message, and the whole-day distance between two dates. Shared
// by the own weather file and the imports; not part of the weather set's interface.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OrWeath.h"
#include "WynError.h"
#include "WynFormat.h"

namespace orweather {

// Whole-day offset between two dates; nullopt when either is not a usable date.
inline std::optional<long long> DayOffset(double date, double base) {
    const double diff = std::trunc(date) - std::trunc(base);
    if (!std::isfinite(diff) || std::fabs(diff) > 1e9) return std::nullopt;
    return static_cast<long long>(diff);
}

// Items of one line of a file, with the file and line number in every message.
class TLineItems {
public:
    TLineItems(const std::string& path, int lineNo, std::vector<std::string> items)
        : path_(path), lineNo_(lineNo), items_(std::move(items)) {}

    int Count() const { return static_cast<int>(items_.size()); }
    int LineNo() const { return lineNo_; }
    const std::vector<std::string>& Items() const { return items_; }

    // Raises the clear message when the line has fewer than `count` items.
    void Require(int count) const {
        if (Count() < count)
            throw EWynError(Format("%s の %d 行目は項目が足りません（%d 個必要ですが %d 個です）",
                                   {path_, lineNo_, count, Count()}));
    }

    const std::string& Text(int index) const {
        if (index < 0) Fail("項目位置が正しくありません");
        Require(index + 1);
        return items_[static_cast<std::size_t>(index)];
    }

    long double Float(int index) const {
        const std::string& text = Text(index);
        long double v = 0;
        if (!TryStrToFloat(text, v)) Fail("'" + ShownItem(text) + "' は正しい数値ではありません");
        return v;
    }

    int Int(int index) const {
        const std::string& text = Text(index);
        int v = 0;
        if (!TryStrToInt(text, v)) Fail("'" + ShownItem(text) + "' は正しい整数値ではありません");
        return v;
    }

    std::int64_t Fixed4(int index) const {
        const std::string& text = Text(index);
        std::int64_t v = 0;
        if (!TryStrToFixed4(text, v)) Fail("'" + ShownItem(text) + "' は正しい数値ではありません");
        return v;
    }

    double Date(const TWeather& weather, int index) const {
        const std::string& text = Text(index);
        try {
            return weather.ParseDate(text);
        } catch (const EConvertError& e) {
            Fail(e.what());
        }
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw EConvertError(Format("%s の %d 行目: %s", {path_, lineNo_, what}));
    }

private:
    const std::string& path_;
    int lineNo_;
    std::vector<std::string> items_;
};

}  // namespace orweather
