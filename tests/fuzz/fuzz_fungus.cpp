// The fungus-dynamics table "菌動態.txt", read at start-up beside the program.
#include "FuzzManage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is written under the table's own file name into the scratch folder's fungus/
    // subfolder.
    kevfuzz::WriteInput(std::string("fungus/") + FungusDynamicsFileName, data, size);
    kevfuzz::Expect([&] {
        TDMOrManage::Options options = kevfuzz::ManageOptions();
        // Construction reads the table from this folder, the one the input was just written into.
        options.ProgramDir = kevfuzz::ScratchDir() + "fungus";
        const TDMOrManage manage(options);
        // The index runs from -1 to Count inclusive, so each accessor also gets one index below
        // and one past the listed entries.
        for (int i = -1; i <= manage.FungusDynamicsCount(); ++i) {
            kevfuzz::CheckText(manage.FungusDynamicsName(i), "name");
            manage.FungusDynamicsValue(i);
            manage.FungusDynamicsNumber(i);
        }
    });
    return 0;
}
