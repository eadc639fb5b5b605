// The run record of a result folder, as rerun and summary read it: a record that reads
// writes itself back to a record that reads the same.
#include "FuzzSupport.h"
#include "OrRunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kevfuzz::WriteInput(std::string("record/") + RunRecordFileName, data, size);
    const std::string folder = kevfuzz::ScratchDir() + "record/";
    kevfuzz::Expect([&] {
        const TRunRecord record = ReadRunRecord(folder);
        const std::string json = record.ToJson();
        kevfuzz::CheckText(json, "record");
        kevfuzz::WriteInput(std::string("again/") + RunRecordFileName,
                            reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
        if (ReadRunRecord(kevfuzz::ScratchDir() + "again/").ToJson() != json)
            kevfuzz::Fail("the record written back reads otherwise");
    });
    return 0;
}
