// Cultivation conditions (OEP): loading and the conditions report.
#include "FuzzManage.h"
#include "OrEnvPa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = kevfuzz::WriteInput("fuzz.OEP", data, size);
    TEnvParams params(kevfuzz::Manage());
    kevfuzz::Expect([&] {
        params.LoadFromFile(path);
        std::vector<std::string> lines;
        params.Describe(lines);
        for (const std::string& line : lines) kevfuzz::CheckText(line, "report line");
    });
    return 0;
}
