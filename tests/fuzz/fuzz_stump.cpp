// Rice-hill information (OSP): loading and the conditions report.
#include "FuzzManage.h"
#include "OrStumPa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.OSP", data, size);
    // The params are built outside Expect, with the shared Manage() data module.
    TStumpParams params(kevfuzz::Manage());
    kevfuzz::Expect([&] {
        params.LoadFromFile(path);
        kevfuzz::CheckReport(params);
        // After the report, every race index from 0 up to RaceCount() - 1 is fetched, so RaceCount
        // must agree with what GetRace accepts.
        for (int r = 0; r < params.RaceCount(); ++r) params.GetRace(r);
    });
    return 0;
}
