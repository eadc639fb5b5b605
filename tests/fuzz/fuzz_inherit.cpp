// Lines and races (OIH): loading, and the masks and cells the hills and the engine
// read of every line and race.
#include "FuzzSupport.h"
#include "OrInheri.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.OIH", data, size);
    TInherit inherit;
    kevfuzz::Expect([&] {
        inherit.LoadFromFile(path);
        if (inherit.RaceNames.size() != inherit.RaceRows.size())
            kevfuzz::Fail("race names and rows differ in number");
        for (const std::string& race : inherit.RaceNames) {
            inherit.RaceValue(race);
            for (const TInheritLine& line : inherit.Lines) {
                inherit.LineValue(line.Name);
                kevfuzz::Expect([&] { inherit.CellValue(line.Name, race); });
            }
        }
        inherit.RebuildRaceNames();
    });
    return 0;
}
