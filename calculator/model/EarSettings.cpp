/*
 * Reads and writes the calculator's own settings file, and reads the execution folder from
 * kevranot.ini; each function opens its own TIniFile. Load functions pass the current values as
 * defaults, so a missing key leaves them. Save functions write their keys and then call
 * UpdateFile.
 */
#include "EarSettings.h"

#include <algorithm>

#include "EarConsts.h"
#include "EarFuncs.h"
#include "WynFunc.h"
#include "WynIni.h"

std::string EarIniPath(const std::string& programPath) {
    return ChangeFileExt(programPath, EarIniExt);
}

std::string KevranotIniPath(const std::string& programDir) {
    return AddBackslash(programDir) + EarKevranotIniName;
}

bool KevranotIniExists(const std::string& programDir) {
    return FileExists(KevranotIniPath(programDir));
}

std::string ReadKevranotExecFolder(const std::string& kevranotIni) {
    TIniFile ini(kevranotIni);
    return ini.ReadString(EarKevSecPath, EarKevKeyExec, "");
}

void LoadParamTexts(const std::string& iniPath, TBlastParamTexts& t) {
    TIniFile ini(iniPath);
    auto read = [&](const char* key, std::string& field) {
        // Each key defaults to the field's current text, so a missing key keeps what the field
        // held instead of clearing it.
        field = ini.ReadString(EarSecParams, key, field);
    };
    read(EarKeyK, t.K);
    read(EarKeya, t.a);
    read(EarKeyb, t.b);
    read(EarKeyEIL, t.EIL);
    read(EarKeyDayMax, t.DayMax);
    read(EarKeyDayInterval, t.DayInterval);
    read(EarKeyz, t.z);
    read(EarKeyf, t.f);
    read(EarKeyh, t.h);
    read(EarKeyj, t.j);
    read(EarKeym, t.m);
    read(EarKeyTitle, t.Title);
}

void SaveTitle(const std::string& iniPath, const std::string& title) {
    TIniFile ini(iniPath);
    ini.WriteString(EarSecParams, EarKeyTitle, title);
    ini.UpdateFile();
}

void LoadAMeDASSettings(const std::string& iniPath, TAMeDASState& s) {
    TIniFile ini(iniPath);
    // Unlike the other fields, the AMeDAS file name becomes empty when its key is missing.
    s.FileName = ini.ReadString(EarSecFiles, EarKeyAMeDAS, "");
    s.HeadingDate = ini.ReadString(EarSecParams, EarKeyHeadingDate, s.HeadingDate);
    s.FromDate = ini.ReadString(EarSecParams, EarKeyFromDate, s.FromDate);
    // The period is clamped even when read from the file, so a stored 100 becomes EarPeriodMax.
    s.Period = std::clamp(ini.ReadInteger(EarSecParams, EarKeyPeriod, s.Period), EarPeriodMin,
                          EarPeriodMax);
    s.Coefficient = ini.ReadString(EarSecParams, EarKeyCoefficient, s.Coefficient);
}

void SaveAMeDASSettings(const std::string& iniPath, const TAMeDASState& s) {
    TIniFile ini(iniPath);
    ini.WriteString(EarSecFiles, EarKeyAMeDAS, s.FileName);
    ini.WriteString(EarSecParams, EarKeyHeadingDate, s.HeadingDate);
    ini.WriteString(EarSecParams, EarKeyFromDate, s.FromDate);
    ini.WriteInteger(EarSecParams, EarKeyPeriod, s.Period);
    ini.WriteString(EarSecParams, EarKeyCoefficient, s.Coefficient);
    ini.UpdateFile();
}

void LoadLesionSettings(const std::string& iniPath, TLesionSettings& s) {
    TIniFile ini(iniPath);
    s.ResultName = ini.ReadString(EarSecFiles, EarKey5mm, "");
    const int index = ini.ReadInteger(EarSec5mm, EarKeyIndex, 0);
    // Any stored index other than 1, such as 5 or -1, maps to 0.
    s.Index = index == 1 ? 1 : 0;
}

void SaveLesionSettings(const std::string& iniPath, const TLesionSettings& s) {
    TIniFile ini(iniPath);
    ini.WriteString(EarSecFiles, EarKey5mm, s.ResultName);
    ini.WriteInteger(EarSec5mm, EarKeyIndex, s.Index);
    ini.UpdateFile();
}

std::string ReadAboutMail(const std::string& iniPath) {
    TIniFile ini(iniPath);
    return ini.ReadString(EarSecAbout, EarKeyMail, "");
}
