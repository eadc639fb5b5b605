// Station files as the weather service's download site gives them (WynStation), read
// with and without the download line required, and every value taken as a number.
#include "FuzzSupport.h"
#include "WynStation.h"
#include "WynText.h"

namespace {

void Read(const std::vector<std::string>& lines, bool requireMark) {
    kevfuzz::Expect([&] {
        // requireMark is passed straight to the parse, which the entry point runs once with it
        // true and once with it false on the same lines.
        const TStationFile file = TStationFile::Parse(lines, "fuzz.csv", requireMark);
        // ColumnCount must equal the number of headings kept, one heading per column.
        if (static_cast<int>(file.ColumnHeadings.size()) != file.ColumnCount)
            kevfuzz::Fail("column headings and columns differ in number");
        for (const std::string& heading : file.ColumnHeadings)
            kevfuzz::CheckText(heading, "heading");
        for (const TStationItem& item : file.Items) {
            // An item's column must lie between 1 and ColumnCount - 1; column 0 is never accepted
            // for an item.
            if (item.Column <= 0 || item.Column >= file.ColumnCount)
                kevfuzz::Fail("item outside the columns");
            // Both lookups must find what the item itself names: its own column and its own
            // station.
            if (file.ItemOfColumn(item.Column) < 0) kevfuzz::Fail("item not found by its column");
            if (file.StationIndex(item.Station) < 0) kevfuzz::Fail("station of an item not listed");
            file.FindItem(item.Station, item.Name);
        }
        for (const TStationRecord& record : file.Records) {
            // Each record holds one value per item, in item order, so index i below names the same
            // item in Items and in Values.
            if (record.Values.size() != file.Items.size())
                kevfuzz::Fail("record with a value per item missing");
            for (int i = 0; i < static_cast<int>(file.Items.size()); ++i)
                if (!record.Values[static_cast<std::size_t>(i)].Missing)
                    kevfuzz::Expect([&] { file.Number(record, i); });
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = DecodeTextLines(kevfuzz::Bytes(data, size));
    Read(lines, true);
    Read(lines, false);
    return 0;
}
