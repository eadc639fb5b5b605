#include "OrExecPa.h"

#include "OrCondFile.h"
#include "OrManage.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

TExecParams::TExecParams(const TDMOrManage& manage) : manage_(manage) {}

void TExecParams::LoadFromFile(const std::string& path) {
    FileName = path;
    Title = ExtractFileTitle(path);
    const std::vector<std::string> lines = ReadTextLines(path);
    if (lines.size() < 2) orcond::RaiseFormat(KindName);
    const std::vector<std::string> items = SplitCommaText(lines[1]);
    if (items.size() < 6) orcond::RaiseFormat(KindName);
    StartDate = orcond::ItemSeasonDate(items[0], manage_.CurrentYear, path);
    Days = orcond::ItemInt(items[1], path);
    EnvTitle = items[2];
    GrowTitle = items[3];
    StumpTitle = items[4];
    WeatherTitle = items[5];
}

void TExecParams::SaveToFile(const std::string& path) {
    CheckTitle(ExtractFileTitle(path));
    std::string values = orcond::DateItem(StartDate);
    values += ',';
    values += IntToStr(Days);
    for (const std::string* title : {&EnvTitle, &GrowTitle, &StumpTitle, &WeatherTitle}) {
        values += ',';
        values += QuoteItem(*title);
    }
    WriteTextLines(path, {HeaderLine, values});
    FileName = path;
}

void TExecParams::Describe(std::vector<std::string>& lines) const {
    lines.emplace_back();
    lines.emplace_back("◆  実行条件  ◆");
    lines.emplace_back();
    lines.push_back(Format("        1.タイトル 【%s】", {Title}));
    lines.push_back("        2.計算開始日" + DateToText(StartDate) +
                    Format("        3.計算日数 %d 日", {Days}));
    lines.push_back(Format("        4.気象データタイトル %s", {WeatherTitle}));
    lines.push_back(Format("        5.栽培条件タイトル   %s", {EnvTitle}));
    lines.push_back(Format("        6.生育条件タイトル   %s", {GrowTitle}));
    lines.push_back(Format("        7.株情報タイトル     %s", {StumpTitle}));
    lines.emplace_back();
    lines.emplace_back();
}
