// The observations file of "calibrate": read against the sample's lines, races and
// season; every observation it gives lies in that scope.
#include "FuzzSupport.h"
#include "OrObserved.h"
#include "WynFormat.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The scope is built once per process: a season from 10 June to 28 August 2010, four lines,
    // three races and three quantities.
    static const TObservedScope scope = [] {
        TObservedScope s;
        s.FirstDate = EncodeDate(2010, 6, 10);
        s.LastDate = EncodeDate(2010, 8, 28);
        s.Lines = {"L1-Pia", "L2-Pii", "L3-Pik", "L4-Pi+"};
        s.Races = {"R-A", "R-B", "R-C"};
        s.Quantities = {"lesions_5mm", "lesions_1mm", "lesion_area_ratio"};
        return s;
    }();
    kevfuzz::Expect([&] {
        for (const TObservation& o :
             ParseObservations(std::string(kevfuzz::Bytes(data, size)), "fuzz.csv", scope)) {
            // Every observation returned must fall inside the scope's season, with both end dates
            // included.
            if (o.Date < scope.FirstDate || o.Date > scope.LastDate) kevfuzz::Fail("date outside");
            // It is written as a negated comparison so that NaN, which fails every comparison, is
            // caught here too.
            if (!(o.Value >= 0)) kevfuzz::Fail("negative or not a number");
            const auto known = [](const std::vector<std::string>& v, const std::string& x) {
                // An empty name counts as known; any other line or race name must be one of those
                // listed in the scope.
                return x.empty() || std::find(v.begin(), v.end(), x) != v.end();
            };
            if (!known(scope.Lines, o.Line) || !known(scope.Races, o.Race))
                kevfuzz::Fail("unknown line or race");
        }
    });
    return 0;
}
