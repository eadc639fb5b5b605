// Import of MORVICAN saved weather files (values in tenths) into a weather set.
#include "OrWeath.h"

#include "OrWeatLine.h"
#include "WynError.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {

using orweather::TLineItems;

constexpr const char* MsgNotMorvicanFile = "指定されたファイルはMORVICAN気象ファイルではありません";
constexpr const char* MorvicanTitleSuffix = " MORVICANファイル";

}  // namespace

void TWeather::ImportMorvican(const std::string& path) {
    CheckFileExists(path);
    const std::vector<std::string> lines = ReadTextLines(path);
    // An empty file returns before FileName and Title are touched, so the set stays as it was.
    if (lines.empty()) return;
    FileName = path;
    Title = ExtractFileTitle(path) + MorvicanTitleSuffix;

    const TLineItems first(path, 1, SplitCommaText(lines[0]));
    // Fewer than 36 items on the first line refuses the file; FileName and Title are already
    // replaced by then, the days not yet.
    if (first.Count() < 36) throw EWynError(MsgNotMorvicanFile);
    const TLineItems last(path, static_cast<int>(lines.size()), SplitCommaText(lines.back()));
    // The span runs from the first line's date to the last line's; GenerateDays then makes blank
    // records, so days the file lacks stay blank.
    StartDate = first.Date(*this, 0);
    EndDate = last.Date(*this, 0);
    GenerateDays();

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const TLineItems line(path, static_cast<int>(n + 1), SplitCommaText(lines[n]));
        const double date = line.Date(*this, 0);
        const int index = IndexOfDate(date);
        if (index < 0) continue;
        line.Require(36);
        TWeatherDay day;
        day.Date = date;
        // Amounts are stored in tenths: item "125" becomes 12.5.
        day.Precipitation = line.Float(1) / 10;
        day.Sunshine = line.Float(2) / 10;
        for (int p = 0; p < WeatherPeriodCount; ++p) {
            const auto q = static_cast<std::size_t>(p);
            day.Temperature[q] = line.Float(3 + p) / 10;
            day.Wind[q] = line.Int(11 + p);
            day.Rain[q] = static_cast<std::uint8_t>(line.Int(19 + p));
        }
        // Items 27..35 fill dew slots 0..2 only; slots 3 and 4 stay 0.
        for (int k = 0; k < 3; ++k) {
            const auto q = static_cast<std::size_t>(k);
            day.DewOnset[q] = line.Float(27 + 3 * k) / 10;
            day.DewHeavy[q] = line.Float(28 + 3 * k) / 10;
            day.DewEnd[q] = line.Float(29 + 3 * k) / 10;
        }
        SetDay(index, day);
        // Run after SetDay, since it works on the record stored at index.
        ComputeWetness(index);
    }
}
