// The graph window's reading of a result table: the series, their date labels and the
// value axis fitted to them as the window fits it.
#include <algorithm>
#include <cmath>

#include "FuzzSupport.h"
#include "OrGraphData.h"
#include "WynText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = DecodeTextLines(kevfuzz::Bytes(data, size));
    kevfuzz::Expect([&] {
        const std::vector<TGraphSeries> series = BuildGraphSeries(lines, "fuzz.CSV");
        double lo = 0, hi = 0;
        bool any = false;
        for (const TGraphSeries& s : series) {
            if (s.Labels.size() != s.Values.size())
                kevfuzz::Fail("labels and values differ in number");
            for (const std::string& label : s.Labels)
                kevfuzz::CheckText(GraphDateLabel(label), "label");
            for (long double v : s.Values) {
                const double d = static_cast<double>(v);
                lo = any ? std::min(lo, d) : d;
                hi = any ? std::max(hi, d) : d;
                any = true;
            }
        }
        lo = std::min(0.0, lo);
        if (hi <= lo) hi = lo + 1;
        GraphTickDecimals(GraphTickStep(hi - lo, 5));
        if (!series.empty())
            GraphLabelStep(static_cast<int>(series.front().Labels.size()), 800, 40);
    });
    return 0;
}
