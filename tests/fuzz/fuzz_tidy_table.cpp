// The long form of a result table: every row it gives is one line of the output, with
// the ten items of the header, and its texts well-formed UTF-8.
#include "FuzzSupport.h"
#include "OrTidy.h"
#include "WynText.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = DecodeTextLines(kevfuzz::Bytes(data, size));
    for (const int kind : {10, 15}) {
        kevfuzz::Expect([&] {
            std::string out;
            const std::size_t rows = AppendTidyTable(out, "r", kind, lines, "fuzz.CSV");
            if (static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) != rows)
                kevfuzz::Fail("rows and lines differ in number");
            kevfuzz::CheckText(out, "tidy rows");
        });
    }
    return 0;
}
