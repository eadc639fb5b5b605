// The long form of the dumps: the input as the plant, leaf and population file of one
// hill; every row one line of the output, its texts well-formed UTF-8.
#include "FuzzSupport.h"
#include "OrTidy.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* name : {"dump/0TOryzae.CSV", "dump/0TLeaf0.CSV", "dump/0-0TGerm0.CSV"})
        kevfuzz::WriteInput(name, data, size);
    kevfuzz::Expect([&] {
        std::string out;
        const std::size_t rows = AppendTidyDumps(out, "r", kevfuzz::ScratchDir() + "dump/");
        if (static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) != rows)
            kevfuzz::Fail("rows and lines differ in number");
        kevfuzz::CheckText(out, "tidy rows");
    });
    return 0;
}
