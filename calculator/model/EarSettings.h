#pragma once
// The calculator's settings file (named after the program file, ".ini", beside it)
// and what it reads of KEVRANOT's "kevranot.ini". Each function opens the file,
// reads or writes, and is done with it; a missing key leaves the value passed in.
#include <string>

#include "EarAMeDAS.h"
#include "EarDamage.h"

// programPath: the program file -> its settings file.
std::string EarIniPath(const std::string& programPath);
// programDir: the program's folder -> path of "kevranot.ini" in it.
std::string KevranotIniPath(const std::string& programDir);
bool KevranotIniExists(const std::string& programDir);  // enables "KEVRANOT連動"
// Path/"実行" of kevranot.ini (empty when missing).
std::string ReadKevranotExecFolder(const std::string& kevranotIni);

// Main window at start: Params/K, a, b, EIL, Day_Max, Day_Interval, z, f, h, j, m,
// title, each with the current text as default. The check box is not touched.
void LoadParamTexts(const std::string& iniPath, TBlastParamTexts& texts);
// After each calculation: Params/title only.
void SaveTitle(const std::string& iniPath, const std::string& title);

// AMeDAS window: Files/AMeDAS, Params/出穂日, 計算開始日, 低温計算期間 (integer,
// kept within 10 .. 40 like the spin buttons), 低温係数.
void LoadAMeDASSettings(const std::string& iniPath, TAMeDASState& state);
void SaveAMeDASSettings(const std::string& iniPath, const TAMeDASState& state);

// Lesion window: Files/5mm (result folder name) and 5mm/index (0 or 1; other values 0).
struct TLesionSettings {
    std::string ResultName;
    int Index = 0;
};
void LoadLesionSettings(const std::string& iniPath, TLesionSettings& s);
void SaveLesionSettings(const std::string& iniPath, const TLesionSettings& s);

// About window: About/Mail, the contact address (empty by default; then the
// paragraph does nothing when clicked).
std::string ReadAboutMail(const std::string& iniPath);
