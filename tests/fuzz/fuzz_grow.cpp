// Growth conditions (OGP): loading and the conditions report.
#include "FuzzManage.h"
#include "OrGrowPa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.OGP", data, size);
    TGrowParams params;
    kevfuzz::Expect([&] {
        params.LoadFromFile(path);
        kevfuzz::CheckReport(params);
    });
    return 0;
}
