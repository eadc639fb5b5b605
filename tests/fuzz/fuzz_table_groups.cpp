// The summary's reading of a result table (groups, dates and totals) and the figures
// it derives from each group.
#include "FuzzSupport.h"
#include "OrSummary.h"
#include "WynText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = DecodeTextLines(kevfuzz::Bytes(data, size));
    kevfuzz::Expect([&] {
        for (const TTableGroup& group : ReadTableGroups(lines, "fuzz.CSV")) {
            if (group.Dates.size() != group.Totals.size())
                kevfuzz::Fail("dates and totals differ in number");
            GroupLine(group.Heading);
            PeakOf(group);
            FirstDateAbove(group, 10);
            SeasonSum(group);
            std::vector<long double> values;
            for (const auto& t : group.Totals) values.push_back(t.value_or(0));
            Audpc(group.Dates, values);
        }
    });
    return 0;
}
