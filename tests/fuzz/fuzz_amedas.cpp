// AMeDAS station file, both layouts, as the import window and the batch command read
// it: the source (layout, preview, stations), the proposed columns and span of the
// first station, then the import over that span.
#include "FuzzManage.h"
#include "FuzzWeather.h"
#include "OrWeatImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.csv", data, size);
    TWeather weather(kevfuzz::Manage());
    kevfuzz::Expect([&] {
        const TAmedasSource source = LoadAmedasSource(path);
        for (int r = 0; r < static_cast<int>(source.Preview.Rows.size()); ++r)
            for (int c = 0; c < source.Preview.ColumnCount; ++c) source.Preview.Cell(r, c);
        const std::vector<int> c = ProposeAmedasColumns(source, 0);
        std::string first, last;
        ProposeAmedasSpan(source, c, first, last);
        std::string message;
        weather.ImportAmedas(path, first, last, c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1, c[4] - 1,
                             c[5] - 1, message, source.Format);
        kevfuzz::CheckText(message, "import message");
        kevfuzz::CheckText(weather.Title, "title");
        kevfuzz::CheckWeather(weather);
    });
    return 0;
}
