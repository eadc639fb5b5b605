// Dew file: the chooser's preview and column proposal, then the import into a weather
// set over the whole season year.
#include "FuzzManage.h"
#include "FuzzWeather.h"
#include "OrWeatImport.h"
#include "WynFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.csv", data, size);
    static const TWeather blank = [] {
        TWeather year(kevfuzz::Manage());
        year.SetStartDate(EncodeDate(2010, 1, 1));
        year.SetEndDate(EncodeDate(2010, 12, 31));
        year.GenerateDays();
        return year;
    }();
    // Copied into the set of the run before, whose records stay allocated: a new year's
    // records each run would cost most of the time.
    static TWeather weather = blank;
    weather = blank;
    kevfuzz::Expect([&] {
        const TImportPreview preview = LoadImportPreview(path);
        for (int r = 0; r < static_cast<int>(preview.Rows.size()); ++r)
            for (int c = 0; c < preview.ColumnCount; ++c) preview.Cell(r, c);
        const std::vector<int> c = ProposeColumns(preview, DewItemNames);
        // The window proposes 0 for an item it finds no column for; such a column is refused.
        weather.ImportDew(path, c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1, size % 2 == 1);
        // Of the blank year only the days that took dew times are shown.
        kevfuzz::CheckWeather(weather, [](const TWeatherDay& day) {
            return day.DewOnset != TWeatherDay{}.DewOnset ||
                   day.DewHeavy != TWeatherDay{}.DewHeavy || day.DewEnd != TWeatherDay{}.DewEnd;
        });
    });
    return 0;
}
