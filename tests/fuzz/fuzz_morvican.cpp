// MORVICAN saved weather file: the import, the day table and the day cursor.
#include "FuzzManage.h"
#include "FuzzWeather.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.SAV", data, size);
    TWeather weather(kevfuzz::Manage());
    kevfuzz::Expect([&] {
        weather.ImportMorvican(path);
        kevfuzz::CheckWeather(weather);
    });
    return 0;
}
