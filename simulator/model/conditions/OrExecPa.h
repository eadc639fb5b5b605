#pragma once
// Execution conditions (file extension OXP): the start date and length of one run and
// the titles of the weather, cultivation, growth and rice-hill data sets it combines.
// The file lies in the folder <ExecDir><Title>.OXP and bears the same name there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDMOrManage;

class TExecParams {
public:
    // The data module gives the season year into which loaded dates are placed.
    explicit TExecParams(const TDMOrManage& manage);

    std::string Title;      // file name without folder and extension
    double StartDate = 0;   // first simulated day (whole day, year = CurrentYear)
    std::int32_t Days = 0;  // number of simulated days
    std::string FileName;   // path of the file last loaded or saved
    std::string WeatherTitle;
    std::string EnvTitle;
    std::string GrowTitle;
    std::string StumpTitle;

    // Sets FileName and Title from the path and reads the file. The unset start date
    // (1899/12/30, the value 0) loads as 0, not moved into the season year. A file with
    // fewer than two lines or a value line with fewer than six items raises
    // "このファイルは ｼﾐｭﾚｰｼｮﾝ実行条件 の形式ではありません"; a date or number that does not
    // convert raises EConvertError naming the text and the file.
    void LoadFromFile(const std::string& path);
    // Sets FileName and writes the file (the folder must exist). The file title of the
    // path goes through CheckTitle first.
    void SaveToFile(const std::string& path);
    // Appends the block of the conditions report (eleven lines).
    void Describe(std::vector<std::string>& lines) const;

    // Kind name used in the format message.
    static constexpr const char* KindName = "ｼﾐｭﾚｰｼｮﾝ実行条件";
    static constexpr const char* HeaderLine =
        "計算開始日,計算日数,気象ファイル,生育条件ファイル,栽培条件ファイル,株情報ファイル";

private:
    const TDMOrManage& manage_;
};

// The start date as typed in the editor ("mm/dd", blanks of the mask allowed around
// the numbers) in the season year: 0 when nothing is typed; EWynError when the month
// and day are not a date of that year.
double ExecStartDateOf(std::string_view typed, int year);

// The number of days as typed: a whole number from 0 to ExecMaxDays; EWynError with a
// message naming the field otherwise.
std::int32_t ExecDaysOf(std::string_view typed);
inline constexpr std::int32_t ExecMaxDays = 366;

// What a run needs of the two: a start date, and a season that does not cross New
// Year (the weather of a data set is one year's). EWynError otherwise.
void CheckExecPeriod(double startDate, std::int32_t days);
