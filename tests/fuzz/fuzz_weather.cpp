// Weather file (OWE): loading, the day table of the editor and the day cursor.
#include "FuzzManage.h"
#include "FuzzWeather.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.OWE", data, size);
    TWeather weather(kevfuzz::Manage());
    kevfuzz::Expect([&] {
        weather.LoadFromFile(path);
        kevfuzz::CheckWeather(weather);
    });
    return 0;
}
