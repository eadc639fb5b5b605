// Import of dew files: the dew times of the five slots into the days of a weather set.
#include "OrWeath.h"

#include <algorithm>
#include <limits>

#include "OrWeatLine.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {

using orweather::TLineItems;

}  // namespace

// Returns the number of file lines applied. Columns are 0-based (the messages show them plus one),
// and each of the five slots of an item is read three columns after the one before.
int TWeather::ImportDew(const std::string& path, int dateColumn, int onsetColumn, int heavyColumn,
                        int endColumn, bool clear) {
    int applied = 0;
    CheckFileExists(path);
    const std::pair<const char*, int> columns[] = {
        {"年月日", dateColumn}, {"結露", onsetColumn}, {"多量", heavyColumn}, {"消失", endColumn}};
    // The five slots of an item stand three columns apart from its column on.
    constexpr int slotSpan = 3 * (WeatherDewSlotCount - 1);
    for (const auto& [name, column] : columns) {
        if (column < 0) throw EWynError(Format("%s の項目位置が指定されていません", {name}));
        // Rejects a column whose last slot would pass the int range, so the sums below cannot
        // overflow; the column is widened before adding one for the message.
        if (column > std::numeric_limits<int>::max() - slotSpan - 1)
            throw EWynError(Format("%s の項目位置 %d は大きすぎます",
                                   {name, static_cast<long long>(column) + 1}));
    }
    // The file is read before FileName or any day changes, so a failed read leaves the set
    // untouched.
    const std::vector<std::string> lines = ReadTextLines(path);
    FileName = path;

    // Zeroes the dew times of every day, including days the file never reaches.
    if (clear) {
        for (TWeatherDay& d : Days) {
            d.DewOnset.fill(0);
            d.DewHeavy.fill(0);
            d.DewEnd.fill(0);
        }
    }

    // Example: onset 3, heavy 4, end 5 give a span of 12 and a last column of 17, so a used line
    // needs 18 items.
    const int lastColumn = std::max({onsetColumn, heavyColumn, endColumn}) + slotSpan;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const TLineItems line(path, static_cast<int>(n + 1), SplitCommaText(lines[n]));
        // Short lines and lines whose onset text is not a number of zero or more are skipped
        // silently, as are dates outside the set.
        if (line.Count() < 16) continue;
        if (TextToFloatDef(line.Text(onsetColumn), -1) < 0) continue;
        const int index = IndexOfDate(line.Date(*this, dateColumn));
        if (index < 0) continue;
        // Only a line that would be applied is required to reach the last slot.
        line.Require(lastColumn + 1);
        TWeatherDay& d = Days[static_cast<std::size_t>(index)];
        for (int k = 0; k < WeatherDewSlotCount; ++k) {
            const auto q = static_cast<std::size_t>(k);
            d.DewOnset[q] = TextToFloatDef(line.Text(onsetColumn + 3 * k), 0);
            d.DewHeavy[q] = TextToFloatDef(line.Text(heavyColumn + 3 * k), 0);
            d.DewEnd[q] = TextToFloatDef(line.Text(endColumn + 3 * k), 0);
        }
        // Wetness is recomputed per applied line. A date given twice is counted twice and its last
        // line wins.
        ComputeWetness(index);
        ++applied;
    }
    return applied;
}
