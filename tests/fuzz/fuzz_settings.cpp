// Settings files (INI): read as KEVRANOT's "kevranot.ini" (the data module's settings,
// the path builders and workbook bindings) and as HALVERIN's own settings file (the
// parameter texts and what the calculation makes of them, the AMeDAS and lesion
// windows' settings) and its reading of "kevranot.ini".
#include "EarDamage.h"
#include "EarSettings.h"
#include "FuzzManage.h"
#include "WynIni.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("settings/kevranot.ini", data, size);
    kevfuzz::Expect([&] {
        TDMOrManage::Options options = kevfuzz::ManageOptions();
        options.SettingsPath = path;
        const TDMOrManage manage(options);
        for (const std::string& title : {std::string("t"), std::string()}) {
            manage.ExecFileName(title);
            manage.MorvicanFileName(title);
            manage.WeatherFileName(title);
        }
        for (int i = -1; i <= static_cast<int>(manage.ExcelBooks.size()); ++i) manage.ExcelBook(i);
    });
    kevfuzz::Expect([&] {
        TIniFile ini(path);
        ini.ReadString("Path", "実行", "");
        ini.ReadInteger("Excel", "Count", 0);
        ini.SectionExists("Path");
        ini.ValueExists("Ext", "Morvic");
        ini.WriteString("Path", "実行", "\"x\"");
        ini.WriteString("新", "k", "v");
        ini.WriteInteger("Excel", "Count", 3);
    });
    kevfuzz::Expect([&] {
        TBlastParamTexts texts;
        LoadParamTexts(path, texts);
        ReadBlastParams(texts);
        for (const std::string& note : BlastParamNotes(texts)) kevfuzz::CheckText(note, "note");
        TAMeDASState state;
        LoadAMeDASSettings(path, state);
        TLesionSettings lesion;
        LoadLesionSettings(path, lesion);
        ReadAboutMail(path);
        ReadKevranotExecFolder(path);
    });
    return 0;
}
