// Cultivation conditions (OEP): loading and the conditions report.
#include "FuzzManage.h"
#include "OrEnvPa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.OEP", data, size);
    TEnvParams params(kevfuzz::Manage());
    kevfuzz::Expect([&] {
        params.LoadFromFile(path);
        kevfuzz::CheckReport(params);
    });
    return 0;
}
