/*
 * TDMOrManage holds the program's settings: the folder for each data kind, the Morvic extension,
 * the workbook list, run options and the fungus dynamics table. The constructor takes the settings
 * path and program folder from Options or from the executable's folder. It then reads the
 * settings, sets the current year and loads the fungus dynamics file, in that order. One table of
 * folder keys drives both reading and writing, so the two stay matched. The name builders append a
 * title and a fixed extension to a folder that already ends in a delimiter.
 */
#include "OrManage.h"

#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynIni.h"
#include "WynText.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

// Keys of the settings file: folder keys of section "Path" and the field each fills.
struct FolderKey {
    const char* key;
    // Pointer to member, so one loop can read or write each folder field through this->*field.
    std::string TDMOrManage::*field;
};

const FolderKey kFolderKeys[] = {
    {"Morvic", &TDMOrManage::MorvicanDir}, {"栽培", &TDMOrManage::EnvDir},
    {"実行", &TDMOrManage::ExecDir},       {"遺伝系統", &TDMOrManage::InheritDir},
    {"生育", &TDMOrManage::GrowDir},       {"株情報", &TDMOrManage::StumpDir},
    {"気象", &TDMOrManage::WeatherDir},
};

std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

}  // namespace

// readlink does not end the buffer with a terminator, so the name is built from its returned
// length. On failure the current directory is used instead.
std::string ExecutableDir() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return AddBackslash(std::filesystem::current_path().string());
    return ExtractFilePath(std::string(buffer, static_cast<std::size_t>(n)));
}

TDMOrManage::TDMOrManage() : TDMOrManage(Options{}) {}

// With an empty SettingsPath, kevranot.ini is read beside the executable; a given ProgramDir gets
// a trailing delimiter like the default.
TDMOrManage::TDMOrManage(const Options& options)
    : settingsPath_(options.SettingsPath.empty() ? ExecutableDir() + "kevranot.ini"
                                                 : options.SettingsPath),
      programDir_(options.ProgramDir.empty() ? ExecutableDir() : AddBackslash(options.ProgramDir)) {
    ReadSettings();
    // A CurrentYear of 0 in Options means the year of today's date.
    SetCurrentYear(options.CurrentYear != 0 ? options.CurrentYear : YearOfDate(Today()));
    LoadFungusDynamics();
}

void TDMOrManage::SetCurrentYear(int year) {
    // YearPrefix is the year followed by a slash: year N gives "N/".
    CurrentYear = static_cast<std::uint16_t>(year);
    YearPrefix = IntToStr(CurrentYear) + "/";
}

void TDMOrManage::ReadSettings() {
    const TIniFile ini(settingsPath_);
    for (const auto& k : kFolderKeys)
        this->*k.field = AddBackslash(ini.ReadString("Path", k.key, ""));
    MorvicanExt = ini.ReadString("Ext", "Morvic", "SAV");
    AmedasPath = ini.ReadString("Path", "Amedas", "");
    MoistPath = ini.ReadString("Path", "Moist", "");
    ExcelBooks.clear();
    // A count beyond the outputs names no workbook the program could open; taken as
    // it stands it would read (and write back) millions of empty entries.
    const int count = std::min(ini.ReadInteger("Excel", "Count", 0), ExcelBookCount);
    for (int i = 0; i < count; ++i)
        ExcelBooks.push_back(ini.ReadString("Excel", "Sheet" + IntToStr(i), ""));
    ExcelDataDir = ini.ReadString("Path", "ExcelData", "");
    RunThreads = ini.ReadInteger("Run", "Threads", 0);
    // Negative thread counts are stored as 0.
    if (RunThreads < 0) RunThreads = 0;
    RunTidy = ini.ReadInteger("Run", "Tidy", 0) != 0;
}

void TDMOrManage::WriteSettings() const {
    TIniFile ini(settingsPath_);
    for (const auto& k : kFolderKeys) ini.WriteString("Path", k.key, Quoted(this->*k.field));
    ini.WriteString("Ext", "Morvic", MorvicanExt);
    ini.WriteString("Path", "Amedas", Quoted(AmedasPath));
    ini.WriteString("Path", "Moist", Quoted(MoistPath));
    // SetExcelBook can grow the list beyond ExcelBookCount; those extra entries are written here
    // but dropped by the cap on the next ReadSettings.
    ini.WriteInteger("Excel", "Count", static_cast<int>(ExcelBooks.size()));
    for (std::size_t i = 0; i < ExcelBooks.size(); ++i)
        ini.WriteString("Excel", "Sheet" + IntToStr(static_cast<long long>(i)),
                        Quoted(ExcelBooks[i]));
    ini.WriteString("Path", "ExcelData", Quoted(ExcelDataDir));
    // Written once it is on, so that a settings file of a user who never ticked it
    // stays as it was.
    if (RunTidy || ini.ValueExists("Run", "Tidy")) ini.WriteInteger("Run", "Tidy", RunTidy ? 1 : 0);
    ini.UpdateFile();
}

void TDMOrManage::LoadFungusDynamics() {
    // Clearing first makes a second load replace the table instead of appending to it.
    FungusDynamics.clear();
    const std::string path = programDir_ + FungusDynamicsFileName;
    // A missing file leaves the table empty without an error.
    if (!FileExists(path)) return;
    const std::vector<std::string> lines = ReadTextLines(path);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.empty() || line[0] == ';') continue;
        const std::vector<std::string> items = SplitCommaText(line);
        // Lines with fewer than two items are skipped silently; only a bad number in the second
        // item is an error.
        if (items.size() < 2) continue;
        TFungusDynamicsRow row;
        row.Name = items[0];
        if (!TryStrToFixed4(items[1], row.Value))
            throw EWynError(Format("%s の %d 行目の '%s' は正しい数値ではありません",
                                   {path, static_cast<long long>(n + 1), items[1]}));
        FungusDynamics.push_back(std::move(row));
    }
}

std::string TDMOrManage::MorvicanFileName(std::string_view title) const {
    return MorvicanDir + std::string(title) + "." + MorvicanExt;
}
std::string TDMOrManage::EnvFileName(std::string_view title) const {
    return EnvDir + std::string(title) + ".OEP";
}
std::string TDMOrManage::GrowFileName(std::string_view title) const {
    return GrowDir + std::string(title) + ".OGP";
}
std::string TDMOrManage::InheritFileName(std::string_view title) const {
    return InheritDir + std::string(title) + ".OIH";
}
std::string TDMOrManage::StumpFileName(std::string_view title) const {
    return StumpDir + std::string(title) + ".OSP";
}
std::string TDMOrManage::WeatherFileName(std::string_view title) const {
    return WeatherDir + std::string(title) + ".OWE";
}
std::string TDMOrManage::ResultFolderName(std::string_view title) const {
    return ExecDir + std::string(title) + ".OXP";
}
std::string TDMOrManage::ExecFileName(std::string_view title) const {
    // The execution file has the same name as its folder and sits inside it: title T gives ExecDir
    // + "T.OXP" + delimiter + "T.OXP".
    return ResultFolderName(title) + PathDelim + std::string(title) + ".OXP";
}

std::string TDMOrManage::FungusDynamicsName(int index) const {
    if (index < 0 || index >= FungusDynamicsCount()) return "";
    return FungusDynamics[static_cast<std::size_t>(index)].Name;
}

std::int64_t TDMOrManage::FungusDynamicsValue(int index) const {
    // Out-of-range indexes give -10000, which FungusDynamicsNumber converts like any other value.
    if (index < 0 || index >= FungusDynamicsCount()) return -10000;
    return FungusDynamics[static_cast<std::size_t>(index)].Value;
}

long double TDMOrManage::FungusDynamicsNumber(int index) const {
    return Fixed4ToFloat(FungusDynamicsValue(index));
}

std::string TDMOrManage::ExcelBook(int index) const {
    if (index < 0 || index >= static_cast<int>(ExcelBooks.size())) return "";
    return ExcelBooks[static_cast<std::size_t>(index)];
}

void TDMOrManage::SetExcelBook(int index, std::string_view path) {
    if (index < 0) return;
    while (static_cast<int>(ExcelBooks.size()) <= index) ExcelBooks.emplace_back();
    ExcelBooks[static_cast<std::size_t>(index)] = std::string(path);
}
