// The result printout's reading of a result table: control lines and rows, two passes
// as the printout makes them, with and without decimals.
#include "FuzzSupport.h"
#include "OrReportRows.h"
#include "WynText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = DecodeTextLines(kevfuzz::Bytes(data, size));
    for (int decimals : {0, 3}) {
        kevfuzz::Expect([&] {
            TResultReportReader reader(lines, decimals, "fuzz.CSV");
            for (int pass = 0; pass < 2; ++pass) {
                TResultReportReader::TRow row;
                std::size_t rows = 0;
                while (reader.NextRow(row)) {
                    if (++rows > lines.size()) kevfuzz::Fail("more rows than lines");
                    for (const std::string& cell : row) kevfuzz::CheckText(cell, "cell");
                }
                kevfuzz::CheckText(reader.BlockTitle, "block title");
            }
        });
    }
    return 0;
}
