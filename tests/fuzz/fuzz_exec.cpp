// Execution conditions (OXP): loading, the conditions report and the check a run
// makes of the period.
#include "FuzzManage.h"
#include "OrExecPa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.OXP", data, size);
    TExecParams params(kevfuzz::Manage());
    kevfuzz::Expect([&] {
        params.LoadFromFile(path);
        kevfuzz::CheckReport(params);
        CheckExecPeriod(params.StartDate, params.Days);
    });
    return 0;
}
