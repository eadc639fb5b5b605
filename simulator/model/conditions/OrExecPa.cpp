/*
 * Reads, writes and reports the execution conditions, and turns the editor's typed start date and
 * day count into checked values. LoadFromFile and SaveToFile use the same item order: start date,
 * days, then the cultivation, growth, rice-hill and weather titles. A saved file therefore loads
 * back into the same fields. ExecStartDateOf and ExecDaysOf check single typed fields, and
 * CheckExecPeriod checks the pair together before a run.
 */
#include "OrExecPa.h"

#include "OrCondFile.h"
#include "OrManage.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <cmath>

TExecParams::TExecParams(const TDMOrManage& manage) : manage_(manage) {}

// FileName and Title change before the file is read, so they hold the new path even when reading
// or converting raises.
void TExecParams::LoadFromFile(const std::string& path) {
    FileName = path;
    Title = ExtractFileTitle(path);
    const std::vector<std::string> lines = ReadTextLines(path);
    if (lines.size() < 2) orcond::RaiseFormat(KindName);
    const std::vector<std::string> items = SplitCommaText(lines[1]);
    if (items.size() < 6) orcond::RaiseFormat(KindName);
    // A data set saved without a start date holds the date of the value 0; it stays
    // unset instead of becoming 30 December of the season.
    double stored = 0;
    // Only the whole-day part is compared, so a stored 0 with a time of day also loads as unset.
    if (TryStrToDate(items[0], stored) && std::trunc(stored) == 0)
        StartDate = 0;
    else
        StartDate = orcond::ItemSeasonDate(items[0], manage_.CurrentYear, path);
    Days = orcond::ItemInt(items[1], path);
    EnvTitle = items[2];
    GrowTitle = items[3];
    StumpTitle = items[4];
    WeatherTitle = items[5];
}

// Title is not changed here. FileName is set only after WriteTextLines returns, so a failing title
// check or write leaves the previous path.
void TExecParams::SaveToFile(const std::string& path) {
    CheckTitle(ExtractFileTitle(path));
    std::string values = orcond::DateItem(StartDate);
    values += ',';
    values += IntToStr(Days);
    // Each title goes through QuoteItem, in the order LoadFromFile reads items 2 to 5.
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
    // The start date and the day count share one report line, which keeps the block at eleven
    // lines.
    lines.push_back("        2.計算開始日" + DateToText(StartDate) +
                    Format("        3.計算日数 %d 日", {Days}));
    lines.push_back(Format("        4.気象データタイトル %s", {WeatherTitle}));
    lines.push_back(Format("        5.栽培条件タイトル   %s", {EnvTitle}));
    lines.push_back(Format("        6.生育条件タイトル   %s", {GrowTitle}));
    lines.push_back(Format("        7.株情報タイトル     %s", {StumpTitle}));
    lines.emplace_back();
    lines.emplace_back();
}

namespace {

// The text without the blanks around it.
std::string_view Stripped(std::string_view text) {
    // Only the space character counts as a blank and tabs stay; an all-blank text gives an empty
    // view.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One or two digits (blanks around them allowed); -1 otherwise.
int SmallNumber(std::string_view text) {
    text = Stripped(text);
    // Example: " 7 " strips to "7" and gives 7, while "123", "" and "-1" each give -1.
    if (text.empty() || text.size() > 2) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

double ExecStartDateOf(std::string_view typed, int year) {
    // A text of only blanks and slashes, such as "  /  ", counts as nothing typed.
    if (typed.find_first_not_of(" /") == std::string_view::npos) return 0;  // nothing typed
    const std::string text(typed);
    const auto slash = typed.find('/');
    // Only the first slash splits the text: "7/15/3" leaves "15/3" as the day, which is not a
    // small number and raises. With no slash both parts are -1, so "715" raises too.
    const int month = slash == std::string_view::npos ? -1 : SmallNumber(typed.substr(0, slash));
    const int day = slash == std::string_view::npos ? -1 : SmallNumber(typed.substr(slash + 1));
    double date = 0;
    // Example: "07/15" with year 2021 becomes month 7, day 15. A pair such as "13/01" passes
    // SmallNumber and is then left to TryEncodeDate, and the message shows the stripped text and
    // the year.
    if (month < 0 || day < 0 || !TryEncodeDate(year, month, day, date))
        throw EWynError(Format(
            "計算開始日 %s は %d 年の日付ではありません\n月/日 (例 07/15) で入力してください",
            {std::string(Stripped(typed)), year}));
    return date;
}

std::int32_t ExecDaysOf(std::string_view typed) {
    const std::string_view text = Stripped(typed);
    if (text.empty()) throw EWynError("計算日数を入力してください");
    // A leading sign is allowed. "-0" or "-00" passes as 0, while any other negative raises the
    // range message.
    const bool negative = text.front() == '-';
    const std::string_view digits = negative || text.front() == '+' ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        throw EWynError(Format("計算日数 %s は整数ではありません", {std::string(text)}));
    if (negative && digits.find_first_not_of('0') != std::string_view::npos)
        throw EWynError(Format("計算日数 %s は 0 から %d の整数で入力してください",
                               {std::string(text), ExecMaxDays}));
    long long value = 0;
    // The bound is tested after each digit, so a long run of digits raises before value can grow
    // large. "367" raises at its third digit, while "000366" gives 366.
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > ExecMaxDays)
            throw EWynError(Format("計算日数 %s は大きすぎます（%d 日まで）",
                                   {std::string(text), ExecMaxDays}));
    }
    return static_cast<std::int32_t>(value);
}

void CheckExecPeriod(double startDate, std::int32_t days) {
    // 0 is the unset date that LoadFromFile and ExecStartDateOf produce.
    if (startDate <= 0) throw EWynError("計算開始日が設定されていないため計算できません");
    if (days < 0)
        throw EWynError(Format("%s は 0 以上の値を入力してください", {std::string("計算日数")}));
    int year = 0, month = 0, day = 0;
    DecodeDate(startDate, year, month, day);
    // left counts the days from the start date through 31 December, both included. Starting 15
    // July in a non-leap year gives 365 - 196 + 1 = 170, so 170 days pass and 171 raise; a start
    // on 31 December allows 1.
    const int left = static_cast<int>(EncodeDate(year, 12, 31) - std::trunc(startDate)) + 1;
    if (days > left)
        throw EWynError(
            Format("計算開始日 %s から %d 日間の計算は年を越えます（12/31 までは %d 日です）",
                   {DateToMonthDay(startDate), days, left}));
}
