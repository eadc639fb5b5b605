#pragma once
// The data module the condition and weather readers are given: no settings file, no
// fungus-dynamics table, season year 2010 (the year the samples are stored in).
#include "FuzzSupport.h"
#include "OrManage.h"

namespace kevfuzz {

inline TDMOrManage::Options ManageOptions() {
    TDMOrManage::Options options;
    options.SettingsPath = ScratchDir() + "none.ini";
    options.ProgramDir = ScratchDir() + "program";
    options.CurrentYear = 2010;
    return options;
}

inline const TDMOrManage& Manage() {
    static const TDMOrManage manage(ManageOptions());
    return manage;
}

}  // namespace kevfuzz
