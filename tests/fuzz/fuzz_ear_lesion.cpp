// The calculator's reading of the lesion count from a result table
// ("病斑数5mm累計.CSV" of a result folder), for the top three leaves and for all.
#include "EarConsts.h"
#include "EarLesion.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kevfuzz::WriteInput(std::string("result.OXP/") + EarLesionFileName, data, size);
    for (TLesionLeaves leaves : {TLesionLeaves::TopThree, TLesionLeaves::All}) {
        kevfuzz::Expect([&] {
            const TLesionCount count = ReadLesionFile(kevfuzz::ScratchDir(), "result", leaves);
            CalcLesionIndexText("6.62", count.XText, "-10.5");
        });
    }
    return 0;
}
