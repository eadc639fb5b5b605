/*
 * Runs the checks made before a run starts and builds the warning about simulated days the weather
 * set lacks. CheckRunTitles, CheckResultFolder and CheckRunDays return silently or throw EWynError
 * with a message naming the data set or file. The manager overload of WeatherSpanWarning returns
 * an empty string when the period is refused or the set cannot be read. Otherwise it loads the set
 * and hands it to the loaded-set overload, which does the counting.
 */
#include "OrRunCheck.h"

#include "OrExecPa.h"
#include "OrManage.h"
#include "OrWeath.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

void CheckRunTitles(const TDMOrManage& manage, const TExecParams& params) {
    CheckTitle(params.Title);
    // Pairs each of the four data-set titles with the kind word the error message puts before
    // CheckTitle's own text; the pointers refer to the members of params.
    const std::pair<const char*, const std::string*> named[] = {
        {"気象データ", &params.WeatherTitle},
        {"栽培条件", &params.EnvTitle},
        {"生育条件", &params.GrowTitle},
        {"株情報", &params.StumpTitle},
    };
    for (const auto& [kind, title] : named) {
        if (title->empty()) continue;
        try {
            CheckTitle(*title);
        } catch (const EWynError& e) {
            // Rethrown with the execution title and the kind prefixed, so the message says which
            // of the four references is bad.
            throw EWynError(
                Format("実行条件 「%s」 の%s: %s", {params.Title, kind, std::string(e.what())}));
        }
    }
    const std::string own = manage.ExecFileName(params.Title);
    // The file must be exactly the string the manager derives from the title, so a path to the
    // same file spelled differently is refused too.
    if (params.FileName != own)
        throw EWynError(
            Format("実行条件ファイル %s は実行条件データ 「%s」 のファイル (%s) "
                   "ではないため実行できません",
                   {params.FileName, params.Title, own}));
}

void CheckResultFolder(const TDMOrManage& manage, const TExecParams& params) {
    namespace fs = std::filesystem;
    const std::string folder = manage.ResultFolderName(params.Title);
    std::error_code ec;
    // symlink_status does not follow a link, so a link at the folder's name is seen as a link and
    // not as its target.
    const fs::file_status status = fs::symlink_status(fs::path(folder), ec);
    if (ec || status.type() == fs::file_type::not_found) return;  // the loader reports it
    const auto refuse = [&](const std::string& why) {
        throw EWynError(
            Format("実行条件データ 「%s」 の結果フォルダ %s は%sため、"
                   "結果を削除・作成できません（実行しませんでした）",
                   {params.Title, folder, why}));
    };
    if (status.type() == fs::file_type::symlink) refuse("シンボリックリンクの");
    if (status.type() != fs::file_type::directory) refuse("フォルダではない");
    // canonical resolves every link on the path; if it fails, the check ends without refusing.
    const fs::path real = fs::canonical(fs::path(folder), ec);
    if (ec) return;
    const fs::path execDir = fs::canonical(fs::path(manage.ExecDir), ec);
    // The folder's resolved parent must equal the resolved execution folder, so a folder nested
    // deeper or reached through a linked ancestor is refused. Failing to resolve ExecDir also
    // refuses.
    if (ec || real.parent_path() != execDir)
        refuse("実行フォルダ (" + manage.ExecDir + ") の外にある");
}

void CheckRunDays(const TExecParams& params) {
    // A value equal to ExecMaxDays passes; only larger ones are refused, and zero or negative
    // values are not checked here.
    if (params.Days > ExecMaxDays)
        throw EWynError(Format("%s の計算日数 %d は大きすぎます（%d 日まで）",
                               {params.FileName, params.Days, ExecMaxDays}));
}

std::string WeatherSpanWarning(const TDMOrManage& manage, const TExecParams& params) {
    // The same guards as the loaded-set overload, applied before the weather file is read, so
    // these periods never cost a load.
    if (params.Days <= 0 || params.Days > ExecMaxDays || params.StartDate <= 0) return "";
    // A period the run refuses (one running past New Year) is refused first, alone.
    try {
        CheckExecPeriod(params.StartDate, params.Days);
    } catch (const EWynError&) {
        return "";
    }
    TWeather weather(manage);
    try {
        // CheckTitle runs before the title becomes a file path; its error and any load failure
        // both give an empty warning.
        CheckTitle(params.WeatherTitle);
        weather.LoadFromFile(manage.WeatherFileName(params.WeatherTitle));
    } catch (const std::exception&) {
        return "";
    }
    return WeatherSpanWarning(weather, params);
}

std::string WeatherSpanWarning(const TWeather& weather, const TExecParams& params) {
    if (params.Days <= 0 || params.Days > ExecMaxDays || params.StartDate <= 0) return "";
    // Runs of consecutive days the set does not hold.
    std::vector<std::pair<double, double>> spans;
    int missing = 0;
    // Example: StartDate 100 and Days 5, with 101, 102 and 104 absent, gives spans (101,102) and
    // (104,104) and missing 3.
    for (int d = 0; d < params.Days; ++d) {
        const double date = params.StartDate + d;
        if (weather.IndexOfDate(date) >= 0) continue;
        ++missing;
        // A missing day extends the last span only when it directly follows that span's last day.
        if (!spans.empty() && spans.back().second == date - 1)
            spans.back().second = date;
        else
            spans.emplace_back(date, date);
    }
    if (missing == 0) return "";
    std::string days;
    for (const auto& [first, last] : spans) {
        if (!days.empty()) days += "、";
        days += DateToMonthDay(first);
        if (last != first) days += "～" + DateToMonthDay(last);
    }
    // The set's own first and last day, or a fixed wording when it holds no days.
    const std::string held = weather.DayCount() > 0 ? DateToMonthDay(weather.StartDate) + "～" +
                                                          DateToMonthDay(weather.EndDate)
                                                    : std::string("日なし");
    // The last simulated day, inclusive: a start of 100 for 5 days ends at 104.
    const double end = params.StartDate + params.Days - 1;
    return Format(
        "計算期間 %s～%s のうち %s（%d 日）は気象データ 「%s」（%s）にないため、"
        "気温 0 ℃で雨・風・日照・結露のない日として計算されます",
        {DateToMonthDay(params.StartDate), DateToMonthDay(end), days, missing, params.WeatherTitle,
         held});
}
