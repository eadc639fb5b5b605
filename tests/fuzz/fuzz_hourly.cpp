// The hourly files of any station or grid cell (WynHourly), read in both layouts,
// without and with an offset from UTC, and every cell taken as the import takes it.
#include "FuzzSupport.h"
#include "WynHourly.h"
#include "WynText.h"

namespace {

void Read(const std::vector<std::string>& lines, THourlyLayout layout, std::optional<int> offset) {
    kevfuzz::Expect([&] {
        const THourlyFile file = THourlyFile::Parse(lines, "fuzz.csv", layout, offset);
        for (const std::string& heading : file.Headings) kevfuzz::CheckText(heading, "heading");
        kevfuzz::CheckText(file.Description(), "description");
        for (const THourlyRecord& record : file.Records) {
            if (record.Hour < 1 || record.Hour > 24) kevfuzz::Fail("hour outside 1..24");
            for (int c = 0; c < static_cast<int>(record.Cells.size()); ++c)
                file.IsMissing(file.Cell(record, c));
        }
        file.Years();
        for (THourlyQuantity q :
             {THourlyQuantity::Temperature, THourlyQuantity::Precipitation, THourlyQuantity::Wind,
              THourlyQuantity::Sunshine, THourlyQuantity::Dni, THourlyQuantity::Humidity})
            file.FindColumn(q);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = DecodeTextLines(kevfuzz::Bytes(data, size));
    IsPowerHourlyFile(lines);
    IsGenericHourlyFile(lines);
    for (THourlyLayout layout : {THourlyLayout::Generic, THourlyLayout::Power}) {
        Read(lines, layout, std::nullopt);
        Read(lines, layout, -5);
    }
    return 0;
}
