/*
 * Turns editor field texts into values. Trimmed strips spaces and tabs, ReadFloat and ReadInt
 * decide whether a text is acceptable, and the Field* functions raise EWynError with the field
 * name and the shown text when it is not. The range-checked fields refuse empty text before
 * reading, because both readers take empty as 0. The weather-day checks map a table column to its
 * item name and rule. CheckSaveTitle orders the title checks that come before a save.
 */
#include "OrEditField.h"

#include <climits>
#include <cmath>

#include "OrWeath.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

namespace oredit {

namespace {

std::string Shown(std::string_view text) {
    // An empty text is named 未入力 in the message instead of being shown blank.
    return text.empty() ? std::string("未入力") : "入力: " + std::string(text);
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool ReadFloat(std::string_view text, long double& value) {
    const std::string_view t = Trimmed(text);
    if (t.empty()) {
        value = 0;
        return true;
    }
    long double v = 0;
    // Commas are removed after trimming, so "1,000" reads 1000; a text that reads as infinite or
    // NaN is refused.
    if (!TryStrToFloat(RemoveCommas(t), v) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ReadInt(std::string_view text, long long min, long long max, long long& value) {
    const std::string_view t = Trimmed(text);
    long long v = 0;
    if (!t.empty()) {
        int i = 0;
        // The text is read as an int and then widened to long long, so a number outside int fails
        // even when min..max is wider.
        if (!TryStrToInt(t, i)) return false;
        v = i;
    }
    // Empty text reaches this test as 0, so it is refused when 0 lies outside min..max, as with
    // 1..15.
    if (v < min || v > max) return false;
    value = v;
    return true;
}

long double FieldFloat(std::string_view text, std::string_view field) {
    long double v = 0;
    if (!ReadFloat(text, v))
        throw EWynError(Format("%s には数値を入力してください（%s）", {field, Shown(text)}));
    return v;
}

long long FieldInt(std::string_view text, std::string_view field, long long min, long long max) {
    long long v = 0;
    if (!ReadInt(text, min, max, v))
        throw EWynError(Format("%s には %d から %d の整数を入力してください（%s）",
                               {field, min, max, Shown(text)}));
    return v;
}

long double FieldInRange(std::string_view text, std::string_view field, TValueRange range) {
    long double v = 0;
    // ReadFloat would accept empty as 0, hence the separate empty test: "" against 0.1..1000 is
    // refused as 未入力, not as 0.
    if (Trimmed(text).empty() || !ReadFloat(text, v) || !(v >= range.Min && v <= range.Max))
        throw EWynError(Format("%s には %s の数値を入力してください（%s）",
                               {field, RangeText(range), Shown(Trimmed(text))}));
    return v;
}

long long FieldIntInRange(std::string_view text, std::string_view field, TValueRange range) {
    long long v = 0;
    // The range bounds are converted to long long, dropping any fraction.
    if (Trimmed(text).empty() ||
        !ReadInt(text, static_cast<long long>(range.Min), static_cast<long long>(range.Max), v))
        throw EWynError(Format("%s には %s の整数を入力してください（%s）",
                               {field, RangeText(range), Shown(Trimmed(text))}));
    return v;
}

bool SameValueText(std::string_view a, std::string_view b) {
    if (Trimmed(a) == Trimmed(b)) return true;
    long double x = 0, y = 0;
    // Falls back to comparing values, so "1.0" matches "1" and "" matches "0" (an empty text reads
    // 0); two unreadable texts match only when equal after trimming.
    return ReadFloat(a, x) && ReadFloat(b, y) && x == y;
}

int AdjustLeafCount(std::string_view text) {
    int n = 0;
    // "0" and "x" give 1, "20" gives 15, "7" gives 7.
    if (!TryStrToInt(text, n) || n < 1) return 1;
    return n > 15 ? 15 : n;
}

double FieldSeasonDate(std::string_view text, int year) {
    const std::string_view t = Trimmed(text);
    // "/" is what the blank mask leaves, and both it and empty mean no date. AddYear joins the
    // year to "mm/dd", and TextToDate returns its default 0 when the result is not a date.
    if (t.empty() || t == "/") return 0;
    return TextToDate(AddYear(t, year), 0);
}

namespace {

// "気温(15時)", the hour at which a period starts.
std::string PeriodName(const char* name, int period) {
    return Format("%s(%d時)", {name, (3 * period + 12) % 24});
}

}  // namespace

void CheckWeatherDayText(int column, std::string_view text, std::string_view dateText) {
    const std::string day = std::string(dateText) + " の";
    const auto measured = [&](const std::string& name, TValueRange range) {
        long double v = 0;
        // A nonempty text reading 999 is the missing mark and is accepted whatever the range. An
        // empty text also reads 0 but goes on to FieldInRange, which refuses it.
        if (ReadFloat(text, v) && v == 999 && !Trimmed(text).empty()) return;  // missing
        FieldInRange(text, day + name, range);
    };
    // The offsets from the first temperature column and the first dew column, taken modulo their
    // counts; each is used only in the branches below that name a period or a slot.
    const int period = (column - WeatherColTemperature) % WeatherPeriodCount;
    const int slot = (column - WeatherColDewOnset) % WeatherDewSlotCount;
    if (column == WeatherColPrecipitation) {
        measured("雨量", orrange::Precipitation);
    } else if (column == WeatherColSunshine) {
        measured("日照", orrange::Sunshine);
    } else if (column >= WeatherColTemperature && column < WeatherColWind) {
        measured(PeriodName("気温", period), orrange::Temperature);
    } else if (column >= WeatherColWind && column < WeatherColRain) {
        FieldInt(text, day + PeriodName("風力", period), 0, INT32_MAX);
    } else if (column >= WeatherColWetness && column < WeatherColDewOnset) {
        FieldInt(text, day + PeriodName("水滴", period), 0, 255);
    } else if (column >= WeatherColDewOnset && column < WeatherTableColumns) {
        // The dew columns split into three runs at WeatherColDewHeavy and WeatherColDewEnd; the
        // number shown is slot + 1.
        const char* kind = column < WeatherColDewHeavy ? "結露"
                           : column < WeatherColDewEnd ? "多量"
                                                       : "消失";
        FieldFloat(text, day + Format("%s(%d)", {kind, slot + 1}));
    }
}

void CheckWeatherDayTexts(const std::vector<std::string>& texts,
                          const std::vector<std::string>& shown) {
    const std::string date = texts.empty() ? std::string() : texts[WeatherColDate];
    // The loop starts at column 1, so column 0 is never checked here. Columns past the table and
    // unchanged texts are skipped, and a column missing from `shown` counts as changed.
    for (std::size_t c = 1; c < texts.size() && c < WeatherTableColumns; ++c)
        if (c >= shown.size() || texts[c] != shown[c])
            CheckWeatherDayText(static_cast<int>(c), texts[c], date);
}

void CheckSaveTitle(const std::string& title, const std::string& loadedTitle,
                    const std::string& path) {
    if (title.empty()) throw EWynError("タイトルが入力されていないと登録できません");
    CheckTitle(title);
    // Saving under the loaded title may overwrite its own file; only a changed title whose file
    // already exists is refused.
    if (title != loadedTitle && FileExists(path)) throw EWynError("同じ名前のタイトルが存在します");
}

}  // namespace oredit
