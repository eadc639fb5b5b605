/*
 * Runs the kevranot-cli command line. KevranotCli answers --help and --version first. It then
 * takes the common --ini and --year options that come before the command word and moves them into
 * the command's own arguments, so that each command's ParseArgs sees them. Commands split their
 * arguments with ParseArgs, open the data folders through OpenManage, then import or merge weather
 * sets, list data sets, or run simulations, either in this process or as a batch of child
 * processes. EUsage makes the command line print its message and the usage text and return
 * CliExitUsage; any other std::exception returns CliExitFailed. Signal handling and the argument
 * helpers are also exported for commands in other units.
 */
#include "OrCli.h"

#include "OrCliCommon.h"
#include "OrCliExport.h"
#include "OrCliFit.h"
#include "OrCliJobs.h"
#include "OrCliPlot.h"
#include "OrCliRerun.h"
#include "OrCliRun.h"
#include "OrCliShow.h"
#include "OrCliStudy.h"
#include "OrCliSummary.h"
#include "OrCliVary.h"
#include "OrDataList.h"
#include "OrManage.h"
#include "OrVersion.h"
#include "OrWeatImport.h"
#include "OrWeath.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>

namespace {

// A usage error: exit status 2, the text and then the usage on the error stream.
class EUsage : public std::runtime_error {
public:
    explicit EUsage(const std::string& message) : std::runtime_error(message) {}
};

// ---- Arguments -------------------------------------------------------------------

struct TParsedArgs {
    // Arguments that are not options, in the order given. This includes every argument after "--"
    // and a lone "-".
    std::vector<std::string> Positional;
    // Each valued option appears at most once, because ParseArgs refuses repeats; an empty value
    // is still stored.
    std::map<std::string, std::string> Values;  // options with a value
    // A flag given twice is stored once.
    std::set<std::string> Flags;                // options without a value

    // True for an empty value too, such as "--ini="; callers that need a value check it
    // themselves.
    bool Has(const std::string& name) const { return Values.count(name) != 0; }
    std::string Value(const std::string& name) const {
        const auto it = Values.find(name);
        return it == Values.end() ? std::string() : it->second;
    }
};

// Options every command accepts.
const std::set<std::string> CommonValued = {"--ini", "--year"};
// Every command's parser accepts the help flags, although KevranotCli already answers them before
// any command parses.
const std::set<std::string> CommonFlags = {"--help", "-h"};

// Splits the arguments into positional ones and the options of the command. Options
// may stand anywhere; "--name value" and "--name=value" are both accepted; "--" ends
// the options.
TParsedArgs ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valued,
                      const std::set<std::string>& flags) {
    TParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A word of one character, or one not starting with '-', is positional. The value after a
        // valued option is taken by index below, so "--utc-offset -5" works even though "-5" alone
        // would be an unknown option.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            parsed.Positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = a;
        std::optional<std::string> inlineValue;
        // Only "--" options are split at '='. A form like "-h=x" keeps its whole text as the name
        // and is refused as unknown.
        if (const auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
        }
        if (valued.count(name) || CommonValued.count(name)) {
            if (parsed.Values.count(name)) throw EUsage(name + " が二度指定されています");
            if (inlineValue) {
                parsed.Values[name] = *inlineValue;
            } else {
                // A valued option at the end of the arguments has nothing to take.
                if (i + 1 >= args.size()) throw EUsage(name + " には値が必要です");
                parsed.Values[name] = args[++i];
            }
        } else if (flags.count(name) || CommonFlags.count(name)) {
            if (inlineValue) throw EUsage(name + " は値を取りません");
            parsed.Flags.insert(name);
        } else {
            throw EUsage("不明なオプションです: " + a);
        }
    }
    return parsed;
}

// Accepts digits only: no sign, no spaces. At most 9 digits keeps std::stoi within int range.
// "007" gives 7, and "0" is allowed here; callers check ranges.
bool ParseWholeNumber(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return true;
}

// "--columns a,b,c": as many entries as items, each a column number from 1 or empty
// (an empty entry keeps the proposal).
std::vector<int> ParseColumns(const std::string& text, std::size_t count, const std::string& form) {
    // Splits on every comma, so empty entries survive. For example, "3,,5" gives {3,0,5}, "4,"
    // gives {4,0}, and "" gives {0}.
    std::vector<int> columns;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const std::string entry =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        if (entry.empty()) {
            columns.push_back(0);
        } else if (ParseWholeNumber(entry, value) && value >= 1) {
            columns.push_back(value);
        } else {
            throw EUsage("--columns の列番号は 1 以上の整数です: " + entry);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The entry count must match exactly: with count 4, "1,2,3" fails even though each entry is
    // valid.
    if (columns.size() != count)
        throw EUsage("--columns には " + form + " の " + std::to_string(count) +
                     " 個の列番号を指定します");
    return columns;
}

// Exactly `count` positional arguments. With count 0 only extra arguments can fail, so `what` is
// never shown.
void RequirePositional(const TParsedArgs& a, std::size_t count, const std::string& what) {
    if (a.Positional.size() < count) throw EUsage(what + " を指定してください");
    if (a.Positional.size() > count) throw EUsage("余分な引数があります: " + a.Positional[count]);
}

void RequireValue(const TParsedArgs& a, const std::string& name) {
    if (!a.Has(name)) throw EUsage(name + " を指定してください");
}

// ---- Data module ---------------------------------------------------------------------

std::unique_ptr<TDMOrManage> OpenManage(const TParsedArgs& a, const TCliEnvironment& env) {
    // The season year is --year when given, within 1900..9999; otherwise it is the year of
    // env.Now.
    TDMOrManage::Options options;
    if (a.Has("--year")) {
        int year = 0;
        if (!ParseWholeNumber(a.Value("--year"), year) || year < 1900 || year > 9999)
            throw EUsage("--year には 1900 から 9999 までの年を指定します: " + a.Value("--year"));
        options.CurrentYear = year;
    } else {
        options.CurrentYear = YearOfDate(env.Now);
    }
    if (a.Has("--ini")) {
        const std::string ini = a.Value("--ini");
        if (ini.empty()) throw EUsage("--ini には設定ファイルのパスが必要です");
        // A settings file named on the command line must exist: a mistyped path would
        // otherwise run silently on empty folders.
        CheckFileExists(ini);
        options.SettingsPath = ini;
        // The data program folder is the settings file's folder. A bare file name such as "my.ini"
        // has none, so "." plus the delimiter is used.
        const std::string dir = ExtractFilePath(ini);
        options.ProgramDir = dir.empty() ? std::string(".") + PathDelim : dir;
    } else {
        // Without --ini the settings file and program folder are taken from the executable's
        // folder, by appending the file name to ExecutableDir.
        options.SettingsPath = env.ExecutableDir + "kevranot.ini";
        options.ProgramDir = env.ExecutableDir;
    }
    return std::make_unique<TDMOrManage>(options);
}

// ---- Saving weather sets ---------------------------------------------------------

// The hub's save step: an empty title and a title of another existing set are refused;
// the set being updated (its own title) is written over.
void SaveWeather(TWeather& weather, const TDMOrManage& manage, const std::string& title) {
    // The overwrite check compares against weather.Title, so the title being saved to may only
    // exist on disk when it is the set's own.
    if (title.empty()) throw EWynError("タイトルが入力されていないと登録できません");
    if (title != weather.Title && FileExists(manage.WeatherFileName(title)))
        throw EWynError("同じ名前のタイトルが存在します");
    weather.SaveAsTitle(manage, title);
}

// "mm/dd～mm/dd" of a weather set's days.
std::string SpanText(const TWeather& weather) {
    return DateToMonthDay(weather.StartDate) + "～" + DateToMonthDay(weather.EndDate);
}

// Column entries: the chooser's proposal, overridden by the entries given.
std::vector<int> ChooseColumns(std::vector<int> columns, const std::vector<std::string>& names,
                               const std::vector<int>& given) {
    // Pads the proposal with 0 up to the item count. Given entries above 0 override it, and any
    // item still below 1 stops the import. For example, proposal {1,0,3} with given {0,2} gives
    // {1,2,3}.
    columns.resize(names.size(), 0);
    for (std::size_t i = 0; i < given.size() && i < names.size(); ++i)
        if (given[i] > 0) columns[i] = given[i];
    for (std::size_t i = 0; i < names.size(); ++i)
        if (columns[i] < 1)
            throw EWynError(
                Format("%s の項目位置が見つかりません (--columns で指定してください)", {names[i]}));
    return columns;
}

// ---- Commands ------------------------------------------------------------------------

// The station names joined for a message.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// Index of the station the import takes from a downloaded file: --station, or the
// only station of the file.
int ChooseStation(const TAmedasSource& source, const TParsedArgs& a) {
    // Only the download format can hold several stations; other formats always use index 0 and
    // refuse --station.
    if (source.Format != TAmedasFormat::Download) {
        if (a.Has("--station"))
            throw EWynError(
                "--station はダウンロード形式（1 "
                "行目が「ダウンロードした時刻」）のファイルにだけ指定できます");
        return 0;
    }
    const std::vector<std::string> names = source.StationNames();
    if (a.Has("--station")) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == a.Value("--station")) return static_cast<int>(i);
        throw EWynError(Format("地点 %s はこのファイルにありません（ファイルの地点: %s）",
                               {a.Value("--station"), JoinNames(names)}));
    }
    if (names.size() > 1)
        throw EWynError(
            Format("このファイルには複数の地点があります（%s）。--station で地点を指定してください",
                   {JoinNames(names)}));
    return 0;
}

int CommandWeatherAmedas(const std::vector<std::string>& args, std::ostream& out,
                         const TCliEnvironment& env) {
    // Valued options take a value; --dew-from-humidity is the only flag.
    const TParsedArgs a = ParseArgs(
        args, {"--title", "--from", "--to", "--columns", "--format", "--station", "--utc-offset"},
        {"--dew-from-humidity"});
    RequirePositional(a, 1, "アメダスファイル FILE");
    RequireValue(a, "--title");
    // The columns of the six items, and the relative humidity as a seventh.
    std::vector<int> given;
    if (a.Has("--columns")) {
        const std::string text = a.Value("--columns");
        // The entry count is taken from the comma count. As many commas as there are item names
        // means one entry more than the items, the last one being the humidity column.
        const bool humidity = static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) ==
                              AmedasItemNames.size();
        given = ParseColumns(text, AmedasItemNames.size() + (humidity ? 1 : 0),
                             humidity ? "D,H,P,W,T,S,R" : "D,H,P,W,T,S");
    }
    TAmedasFormat format = TAmedasFormat::Auto;
    if (a.Has("--format")) {
        const std::string& f = a.Value("--format");
        if (f == "table")
            format = TAmedasFormat::Table;
        else if (f == "download")
            format = TAmedasFormat::Download;
        else if (f == "generic")
            format = TAmedasFormat::Generic;
        else if (f == "power")
            format = TAmedasFormat::Power;
        else
            throw EUsage("--format には table, download, generic, power のどれかを指定します: " +
                         f);
    }
    TAmedasOptions options;
    if (a.Has("--utc-offset")) {
        std::string text = a.Value("--utc-offset");
        const bool negative = !text.empty() && text[0] == '-';
        // The sign is removed before the digits are checked. "+8" gives 8, "-5" gives -5, and a
        // lone "-" leaves an empty text that fails.
        if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.erase(0, 1);
        int offset = 0;
        if (!ParseWholeNumber(text, offset))
            throw EUsage("--utc-offset には UTC との時差を整数の時間で指定します（例 +8, -5）: " +
                         a.Value("--utc-offset"));
        options.UtcOffset = negative ? -offset : offset;
    }
    options.DewFromHumidity = a.Flags.count("--dew-from-humidity") != 0;
    const auto manage = OpenManage(a, env);
    const std::string& file = a.Positional[0];
    CheckFileExists(file);
    // The source is loaded with the offset, so time shifts are applied as the rows are read.
    const TAmedasSource source = LoadAmedasSource(file, format, options.UtcOffset);
    const int station = ChooseStation(source, a);
    std::vector<int> proposed = ProposeAmedasColumns(source, station);
    // Given columns override the proposal before CheckHourlyEntries, so the hourly check sees the
    // columns that will actually be imported; ChooseColumns then refuses any that are still
    // unknown.
    for (std::size_t i = 0; i < proposed.size() && i < given.size(); ++i)
        if (given[i] > 0) proposed[i] = given[i];
    CheckHourlyEntries(source, proposed);
    const std::vector<int> c = ChooseColumns(proposed, AmedasItemNames, given);
    std::string first, last;
    ProposeAmedasSpan(source, c, first, last);
    // --from and --to replace the proposed period only when given, so either bound can keep its
    // proposal.
    if (a.Has("--from")) first = a.Value("--from");
    if (a.Has("--to")) last = a.Value("--to");
    options.Format = source.Format;
    // A seventh given entry above 0 wins; otherwise the proposed column is used. The minus 1 turns
    // it into an index from 0, like the c[i] - 1 arguments below.
    options.HumidityColumn = (given.size() > AmedasItemNames.size() && given.back() > 0
                                  ? given.back()
                                  : ProposeHumidityColumn(source)) -
                             1;

    TWeather weather(*manage);
    std::string message;
    weather.ImportAmedas(file, first, last, c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1, c[4] - 1,
                         c[5] - 1, message, options);
    weather.Title = CreatedWeatherTitle(env.Now, weather.Title);
    // Saving happens before the messages are printed, so a refused title leaves no output on
    // `out`.
    SaveWeather(weather, *manage, a.Value("--title"));
    // Which year of the file was read (the hourly layouts say it among their notes).
    if (source.Format == TAmedasFormat::Table || source.Format == TAmedasFormat::Download)
        out << Format("%s の %d 年の観測値を読み込みました", {file, weather.SourceYear}) << "\n";
    // Notes are collected in options by the import.
    for (const std::string& note : options.Notes) out << note << "\n";
    if (!message.empty()) out << message << "\n";
    return CliExitOk;
}

int CommandWeatherMorvican(const std::vector<std::string>& args, const TCliEnvironment& env) {
    const TParsedArgs a = ParseArgs(args, {"--title"}, {});
    RequirePositional(a, 1, "MORVICAN ファイル FILE");
    RequireValue(a, "--title");
    const auto manage = OpenManage(a, env);
    TWeather weather(*manage);
    weather.ImportMorvican(a.Positional[0]);
    // An import that read no days is refused instead of saving an empty set.
    if (weather.DayCount() == 0)
        throw EWynError(Format("%s には気象データがありません", {a.Positional[0]}));
    weather.Title = CreatedWeatherTitle(env.Now, weather.Title);
    SaveWeather(weather, *manage, a.Value("--title"));
    return CliExitOk;
}

int CommandWeatherDew(const std::vector<std::string>& args, const TCliEnvironment& env) {
    const TParsedArgs a = ParseArgs(args, {"--columns"}, {"--clear"});
    RequirePositional(a, 2, "気象データのタイトル TITLE と結露ファイル FILE");
    // Parsed here only to report a malformed --columns as a usage error before any file is opened;
    // the result is discarded and parsed again below.
    if (a.Has("--columns")) ParseColumns(a.Value("--columns"), DewItemNames.size(), "D,O,H,E");
    const auto manage = OpenManage(a, env);
    const std::string& title = a.Positional[0];
    const std::string& file = a.Positional[1];
    CheckTitle(title);
    TWeather weather(*manage);
    weather.LoadFromFile(manage->WeatherFileName(title));
    CheckFileExists(file);
    const TImportPreview preview = LoadImportPreview(file);
    const std::vector<int> c = ChooseColumns(
        ProposeColumns(preview, DewItemNames), DewItemNames,
        a.Has("--columns") ? ParseColumns(a.Value("--columns"), DewItemNames.size(), "D,O,H,E")
                           : std::vector<int>{});
    const bool clear = a.Flags.count("--clear") != 0;
    // When nothing matched the set's days, the command fails rather than resave an unchanged set.
    // With --clear, a zero count still changes the set, because existing dew data is cleared.
    if (weather.ImportDew(file, c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1, clear) == 0 && !clear)
        throw EWynError(Format(
            "結露ファイル %s には気象データ 「%s」 （%s） の日の結露情報がないため何も変わりません",
            {file, title, SpanText(weather)}));
    SaveWeather(weather, *manage, title);
    return CliExitOk;
}

int CommandWeatherMerge(const std::vector<std::string>& args, const TCliEnvironment& env) {
    const TParsedArgs a = ParseArgs(args, {"--at", "--from", "--to"}, {"--morvican"});
    RequirePositional(a, 2, "気象データのタイトル TITLE とコピー元 SOURCE");
    RequireValue(a, "--at");
    RequireValue(a, "--from");
    RequireValue(a, "--to");
    const auto manage = OpenManage(a, env);
    const std::string& title = a.Positional[0];
    const std::string& sourceTitle = a.Positional[1];
    CheckTitle(title);
    CheckTitle(sourceTitle);

    TWeather target(*manage);
    target.LoadFromFile(manage->WeatherFileName(title));
    TWeather source(*manage);
    const bool morvican = a.Flags.count("--morvican") != 0;
    const std::string sourcePath =
        morvican ? manage->MorvicanFileName(sourceTitle) : manage->WeatherFileName(sourceTitle);
    if (morvican)
        source.ImportMorvican(sourcePath);
    else
        source.LoadFromFile(sourcePath);
    if (source.DayCount() == 0)
        throw EWynError(Format("%s には気象データがありません", {sourcePath}));

    // The mm/dd values are read in the season year by prefixing manage->YearPrefix.
    const double at = StrToDate(manage->YearPrefix + a.Value("--at"));
    double first = StrToDate(manage->YearPrefix + a.Value("--from"));
    double last = StrToDate(manage->YearPrefix + a.Value("--to"));
    // A merge that would copy nothing says so instead of saving the set unchanged.
    if (first > last)
        throw EWynError(Format("コピー開始日 %s がコピー終了日 %s より後のため何もコピーされません",
                               {DateToMonthDay(first), DateToMonthDay(last)}));
    // Ranges outside the source's days fail. For example, a source covering 05/01..08/31 with
    // --from 09/01 fails here.
    if (last < source.StartDate || first > source.EndDate)
        throw EWynError(Format(
            "コピー元の気象データ 「%s」 （%s） には %s～%s の日がないため何もコピーされません",
            {sourceTitle, SpanText(source), DateToMonthDay(first), DateToMonthDay(last)}));
    // As the merge window does when its range fields are left: the range is kept
    // inside the source's span.
    if (first < source.StartDate) first = source.StartDate;
    if (last > source.EndDate) last = source.EndDate;
    target.MergeFrom(source, at, first, last);
    SaveWeather(target, *manage, title);
    return CliExitOk;
}

int CommandWeatherNew(const std::vector<std::string>& args, const TCliEnvironment& env) {
    const TParsedArgs a = ParseArgs(args, {"--from", "--to", "--title"}, {});
    RequirePositional(a, 0, "");
    RequireValue(a, "--from");
    RequireValue(a, "--to");
    RequireValue(a, "--title");
    const auto manage = OpenManage(a, env);
    TWeather weather(*manage);
    weather.GenerateByHand(a.Value("--from"), a.Value("--to"), env.Now);
    SaveWeather(weather, *manage, a.Value("--title"));
    return CliExitOk;
}

int CommandWeather(const std::vector<std::string>& args, std::ostream& out,
                   const TCliEnvironment& env) {
    if (args.empty())
        throw EUsage("weather の後に amedas, morvican, dew, merge, new のどれかを指定してください");
    // The first argument names the sub-command; the remaining arguments go to it, including the
    // common options inserted by KevranotCli.
    const std::string& sub = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (sub == "amedas") return CommandWeatherAmedas(rest, out, env);
    if (sub == "morvican") return CommandWeatherMorvican(rest, env);
    if (sub == "dew") return CommandWeatherDew(rest, env);
    if (sub == "merge") return CommandWeatherMerge(rest, env);
    if (sub == "new") return CommandWeatherNew(rest, env);
    throw EUsage("不明な weather のコマンドです: " + sub);
}

// Folder is a pointer to the TDMOrManage member that holds the kind's folder, read through ->*
// once the settings are open.
struct TListKind {
    const char* Name;
    const char* FolderLabel;
    std::string TDMOrManage::*Folder;
    TDataListKind Kind;
};

// The order only matters for display; lookup is by Name.
const TListKind ListKinds[] = {
    {"weather", "気象データフォルダ", &TDMOrManage::WeatherDir, TDataListKind::Files},
    {"growth", "生育条件データフォルダ", &TDMOrManage::GrowDir, TDataListKind::Files},
    {"cultivation", "栽培条件データフォルダ", &TDMOrManage::EnvDir, TDataListKind::Files},
    {"lines", "同質遺伝子系統ﾃﾞｰﾀﾌｫﾙﾀﾞ", &TDMOrManage::InheritDir, TDataListKind::Files},
    {"hills", "イネ株情報データフォルダ", &TDMOrManage::StumpDir, TDataListKind::Files},
    {"exec", "実行条件データフォルダ", &TDMOrManage::ExecDir, TDataListKind::ExecFolders},
    {"morvican", "MORVICAN気象データフォルダ", &TDMOrManage::MorvicanDir, TDataListKind::Files},
};

// Fixed extensions for each kind except morvican, which falls through to the extension set in
// manage.
std::string ListExtension(const std::string& kind, const TDMOrManage& manage) {
    if (kind == "weather") return "OWE";
    if (kind == "growth") return "OGP";
    if (kind == "cultivation") return "OEP";
    if (kind == "lines") return "OIH";
    if (kind == "hills") return "OSP";
    if (kind == "exec") return "OXP";
    return manage.MorvicanExt;
}

int CommandList(const std::vector<std::string>& args, std::ostream& out,
                const TCliEnvironment& env) {
    const TParsedArgs a = ParseArgs(args, {}, {});
    RequirePositional(a, 1,
                      "種類 KIND (weather, growth, cultivation, lines, hills, exec, morvican)");
    const std::string& kindName = a.Positional[0];
    const TListKind* kind = nullptr;
    // Linear search over ListKinds.
    for (const auto& k : ListKinds)
        if (kindName == k.Name) kind = &k;
    if (!kind) throw EUsage("不明な種類です: " + kindName);
    const auto manage = OpenManage(a, env);
    const std::string& folder = (*manage).*(kind->Folder);
    // The list window would open the folder chooser here; the command cannot.
    if (folder.empty()) throw EWynError(Format("%s が設定されていません", {kind->FolderLabel}));
    // Tab-separated output: a header line, then one title and date per data set.
    out << "タイトル\t作成日\n";
    for (const TDataSetEntry& e :
         ListDataSets(folder, ListExtension(kindName, *manage), kind->Kind))
        out << e.Title << '\t' << DateToText(e.Date) << '\n';
    return CliExitOk;
}

// A run of a batch ("run --jobs" started it, with --progress-fd) ends with the batch:
// when the batch's process ends, however, the run is asked to stop (SIGTERM, which
// stops it at the start of its next day). The batch names itself in the environment,
// so that a batch that ended before this line is noticed as well.
void EndWithTheBatch() {
    // The batch's process id is read from an environment variable; without it the run is not a
    // batch child and nothing changes.
    const char* parent = std::getenv(BatchParentVariable);
    if (parent == nullptr) return;
    // The progress pipe of a batch that ended must not end the run before it says that
    // it stopped: a line that cannot be written is lost (EPIPE), nothing more.
    std::signal(SIGPIPE, SIG_IGN);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    int pid = 0;
    // If the parent is no longer the batch (it ended before prctl took effect), SIGTERM is raised
    // at once, as the death signal would have done.
    if (TryStrToInt(parent, pid) && ::getppid() != pid) ::raise(SIGTERM);
}

int CommandRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const TCliEnvironment& env) {
    const TParsedArgs a = ParseArgs(args, {"--rows", "--jobs", "--progress-fd", "--threads"},
                                    {"--no-dumps", "--tidy"});
    // Several titles are allowed; each one is run.
    if (a.Positional.empty()) throw EUsage("実行条件データのタイトル TITLE を指定してください");
    int rows = 0;
    // --rows accepts 0 to 6; without it row mode is 0.
    if (a.Has("--rows") && (!ParseWholeNumber(a.Value("--rows"), rows) || rows > 6))
        throw EUsage("--rows には 0 から 6 までの数を指定します: " + a.Value("--rows"));
    int jobs = 1;
    if (a.Has("--jobs") &&
        (!ParseWholeNumber(a.Value("--jobs"), jobs) || jobs < 1 || jobs > MaxCliJobs))
        throw EUsage("--jobs には 1 から " + std::to_string(MaxCliJobs) +
                     " までの数を指定します: " + a.Value("--jobs"));
    int progressFd = -1;
    if (a.Has("--progress-fd") &&
        (!ParseWholeNumber(a.Value("--progress-fd"), progressFd) || progressFd < 3))
        throw EUsage("--progress-fd には 3 以上のファイル記述子を指定します: " +
                     a.Value("--progress-fd"));
    int threads = 0;
    if (a.Has("--threads") && (!ParseWholeNumber(a.Value("--threads"), threads) || threads < 1 ||
                               threads > MaxCliThreads))
        throw EUsage("--threads には 1 から " + std::to_string(MaxCliThreads) +
                     " までの数を指定します: " + a.Value("--threads"));
    // A progress descriptor marks this process as a batch child, so it is tied to the batch before
    // any work starts.
    if (progressFd >= 0) EndWithTheBatch();
    const auto manage = OpenManage(a, env);
    TCliRunOptions options;
    options.Stop = env.Stop;
    options.Threads = threads;
    options.RowMode = static_cast<std::uint8_t>(rows);
    options.WriteDumps = a.Flags.count("--no-dumps") == 0;
    options.WriteTidy = a.Flags.count("--tidy") != 0;
    options.CommandLine = env.CommandLine;
    options.ProgressTerminal = env.ProgressTerminal;
    options.ProgressFd = progressFd;
    // Batch mode needs both --jobs above 1 and more than one title; a single title runs in this
    // process whatever --jobs says.
    if (jobs > 1 && a.Positional.size() > 1) {
        // Two runs of one title at the same time would write into the same folder.
        for (std::size_t i = 0; i < a.Positional.size(); ++i)
            for (std::size_t k = 0; k < i; ++k)
                if (a.Positional[k] == a.Positional[i])
                    throw EUsage("--jobs では同じタイトルを二度指定できません: " + a.Positional[i]);
        // The batch options copy env.Stop, so a stop signal reaches the batch as well.
        TCliJobsOptions batch;
        batch.Stop = env.Stop;
        batch.Jobs = jobs;
        batch.Executable = env.ExecutablePath;
        batch.ProgressTerminal = env.ProgressTerminal;
        // Every run gets the settings file and season year of this one, so that all of
        // them work on the same folders in the same year (without --ini each finds the
        // settings beside the executable, as this one did).
        if (a.Has("--ini")) batch.RunArgs = {"--ini", a.Value("--ini")};
        // --year is always passed explicitly, with this process's resolved year, so no child falls
        // back to its own default.
        batch.RunArgs.insert(batch.RunArgs.end(), {"--year", std::to_string(manage->CurrentYear),
                                                   "run", "--rows", std::to_string(rows)});
        if (!options.WriteDumps) batch.RunArgs.push_back("--no-dumps");
        if (options.WriteTidy) batch.RunArgs.push_back("--tidy");
        // The runs share the processors: without --threads each takes its part of the
        // threads a single run would take.
        const int perRun =
            threads > 0 ? threads : std::max(1, RunThreadCount(manage->RunThreads) / jobs);
        batch.RunArgs.insert(batch.RunArgs.end(), {"--threads", std::to_string(perRun)});
        return RunJobs(*manage, a.Positional, batch, out, err);
    }
    // Titles run one after another. A failed run does not stop the rest, but any failure makes the
    // exit status CliExitFailed.
    bool allOk = true;
    for (const std::string& title : a.Positional)
        if (!RunExecDataSet(*manage, title, options, out, err)) allOk = false;
    return allOk ? CliExitOk : CliExitFailed;
}

}  // namespace

std::string CliUsage() {
    return "使い方: kevranot-cli [--ini PATH] [--year YYYY] COMMAND [引数...]\n"
           "\n"
           "  run [--rows N] [--no-dumps] [--tidy] [--threads N] [--jobs N] TITLE...\n"
           "      実行条件データ TITLE を順にシミュレーションします（「なし」での\n"
           "      シミュレーション実行と同じ: "
           "結果フォルダを消去し、結果ファイルをすべて書き出す）。\n"
           "      --rows N     結果表の行 0..6（既定 0: 総合計）\n"
           "      --no-dumps   葉と菌集団のダンプファイルを書かない\n"
           "      --tidy       結果表を縦長の形 (UTF-8) でも結果フォルダの tidy.csv に書く\n"
           "      結果フォルダには実行記録 run-record.json と、読んだ条件ファイルの写し\n"
           "      run-inputs/ も書きます。\n"
           "      --threads N  計算に使うスレッドの数（既定: 設定ファイルの [Run] Threads、\n"
           "                   0 か無ければプロセッサの数。結果はスレッドの数によらず同じ）\n"
           "      --jobs N     N 件ずつ別々のプロセスで同時に実行する（結果は 1 "
           "件ずつの実行と同じ）\n"
           "      --progress-fd N  日ごとに始めた日数を 1 行ずつファイル記述子 N へ書く（--jobs "
           "が使う）\n"
           "  weather amedas FILE --title TITLE [--from yyyy/mm/dd] [--to yyyy/mm/dd]\n"
           "                 [--columns D,H,P,W,T,S[,R]] [--format table|download|generic|power]\n"
           "                 [--station NAME] [--utc-offset H] [--dew-from-humidity]\n"
           "      アメダスファイルを読み込み、気象データ TITLE として保存します。\n"
           "      列は 1 から数えます（年月日,時,降水量,風速,気温,日照時間）。空欄の列と\n"
           "      省略時は見出しからの推定、期間の既定は最初と最後のデータ行の日付です。\n"
           "      1 行目が「ダウンロードした時刻」のファイル（観測データのダウンロード\n"
           "      サイトから入手した形式）はその形式で読みます。--format で形式を指定できます\n"
           "      （table: 見出し行と時別の行, download: ダウンロード形式）。ダウンロード形式では\n"
           "      年月日と時はどちらも 1 列目（年月日時）、0 時はその前の日の 24 時、品質情報が\n"
           "      5 未満か空欄の値は欠測です。複数の地点があるファイルは --station "
           "で地点を選びます。\n"
           "      見出し行に timestamp（ISO 8601 の日時）の列がある時別値の CSV（generic）と\n"
           "      NASA POWER の時別値の CSV（power）も読みます。年月日と時はどちらも時刻の列\n"
           "      （POWER では YEAR と HR の列）、R は相対湿度の列です。POWER の日照時間は\n"
           "      直達日射量 ALLSKY_SFC_SW_DNI が 120 W/m2 以上の時間です。時刻が UTC の\n"
           "      ファイルは --utc-offset で時差（時間）を指定します。--dew-from-humidity:\n"
           "      相対湿度 90 % 以上の時間を結露、95 % 以上を多量として結露情報を作ります。\n"
           "  weather morvican FILE --title TITLE\n"
           "      MORVICAN 気象ファイルを読み込み、気象データ TITLE として保存します。\n"
           "  weather dew TITLE FILE [--columns D,O,H,E] [--clear]\n"
           "      結露ファイルの結露情報を気象データ TITLE に加えて保存します\n"
           "      （列: 年月日,結露,多量,消失。--clear: 既存の結露情報をクリアーする）。\n"
           "  weather merge TITLE SOURCE --at mm/dd --from mm/dd --to mm/dd [--morvican]\n"
           "      気象データ SOURCE（--morvican: MORVICAN ファイル SOURCE）の --from..--to の\n"
           "      日を、気象データ TITLE の --at 以降に合成して保存します。\n"
           "  weather new --from mm/dd --to mm/dd --title TITLE\n"
           "      空の気象データを作成して保存します。\n"
           "  vary EXEC --set KEY=V1,V2,... [--set ...] --prefix NAME [--limit N] [--replace]\n"
           "      実行条件データ EXEC の条件を変えた実行条件データを、値の組み合わせごとに\n"
           "      NAME-1, NAME-2, ... として作成します（変えた栽培条件・株情報も同じタイトルで\n"
           "      作成）。組み合わせの数の上限は既定 100（--limit N）。--replace は同じ NAME\n"
           "      の以前の変化条件を削除してから作成します。\n"
           "  vary --remove NAME\n"
           "      NAME-番号 の実行条件データ（結果フォルダ）と同じタイトルの栽培条件・株情報、\n"
           "      変化条件の一覧を削除します（途中で止まった作成の残りも）。\n"
           "  vary --list-keys [EXEC]\n"
           "      変えられる項目（KEY）を表示します。EXEC "
           "を付けるとそのレースと系統も表示します。\n"
           "  summary [--threshold X] [--utf8] [--out FILE] [--plot FILE.png|FILE.svg]\n"
           "          RESULT_FOLDER...|TITLE...\n"
           "      実行結果を実行・系統ごとに 1 行にまとめます（最終日の病斑数、5mm病斑数累計の\n"
           "      AUDPC、最大病斑面積率とその日、5mm病斑数累計が X を超えた最初の日、別系統由来の\n"
           "      胞子の割合）。既定は CP932 の CSV、--utf8 は UTF-8。--plot は各実行の\n"
           "      5mm病斑数累計（圃場全体）のグラフを描きます。\n"
           "  calibrate EXEC --observed FILE --fit KEY=LOW:HIGH [--fit ...] [--metric "
           "rmse|rmsle|mae]\n"
           "            [--algorithm bobyqa|neldermead|crs2|isres] [--max-runs N] [--seed S]\n"
           "            [--out FOLDER] [--save-as TITLE] [--plot-format png|svg]\n"
           "      観測値のファイル（日付・系統・レースごとの病斑数など）に計算値が最も近づく\n"
           "      ように、KEY（vary の項目）の値を LOW..HIGH の中で探します（既定: rmse, bobyqa,\n"
           "      200 回）。結果は FOLDER（既定 calibrate-EXEC）に書き出し、--save-as は合わせた\n"
           "      値の実行条件データ TITLE を作成します。\n"
           "  optimize EXEC --minimize final_5mm|audpc_5mm|peak_area_ratio --over area-ratio\n"
           "           [--lines L1,L2,...] [--min-share X] [--algorithm ...] [--max-runs N] "
           "[--seed S]\n"
           "           [--out FOLDER] [--save-as TITLE] [--plot-format png|svg]\n"
           "      選んだ系統（既定: すべて）の葉面積比率を、圃場全体の出力が最も小さくなる\n"
           "      ように探し、元の割合・等しい割合と比べます。選んだ系統の比率の合計は元の\n"
           "      まま（すべての系統なら 100）、各系統 X 以上（既定 1）。結果は FOLDER\n"
           "      （既定 optimize-EXEC）に書き出します。\n"
           "  study init EXEC --method morris|sobol|lhs --param KEY=LOW:HIGH [--param ...]\n"
           "             [--n N] [--levels L] [--seed S] [--design FILE.csv] STUDY_FOLDER\n"
           "      実行条件データ EXEC の感度分析・不確実性分析の計画を STUDY_FOLDER に作ります\n"
           "      （KEY は vary の項目。N: Morris は軌跡の数（既定 10）、Sobol は基本標本数（既定\n"
           "      256、N×(項目数+2) 行）、LHS は行数（既定 100）。--design は外で作った計画）。\n"
           "  study run STUDY_FOLDER [--part K/N] [--jobs J] [--threads T]\n"
           "      計画の行をメモリ上で計算し、出力を調査フォルダに書きます。--part K/N は\n"
           "      K 行目から N 行ごとに計算します。中断した部分は続きから計算します。\n"
           "  study analyse STUDY_FOLDER [--output NAME|all] [--out FILE] [--plot "
           "FILE.png|FILE.svg]\n"
           "      部分の出力を集め、指数（Morris: mu, mu*, sigma; Sobol: S1, ST と 95% 信頼区間;\n"
           "      LHS: 平均、分位点、順位相関）を indices.csv（--out）に書きます。\n"
           "  export [--tables all|STEM,...] [--dumps] [--out FILE|FOLDER]\n"
           "         RESULT_FOLDER...|TITLE...\n"
           "      実行結果の表を縦長の形（1 行に 1 つの値、UTF-8 の CSV）で書き出します\n"
           "      （列: run,table,table_key,line,race,leaf,period,date,copied,value）。\n"
           "      --tables は結果表の名前か英語名をカンマで区切って（既定 all）。--dumps "
           "は株・葉・\n"
           "      菌集団のダンプも別のファイルに（--out FILE なら FILE-dumps、--out FOLDER なら\n"
           "      FOLDER/tables.csv と FOLDER/dumps.csv）。--out が無ければ標準出力へ。\n"
           "  rerun RESULT_FOLDER [--into FOLDER]\n"
           "      結果フォルダの実行記録と条件ファイルの写しで同じ実行をもう一度行い、結果\n"
           "      ファイルがすべて同じか（違えばそのファイル）を表示します。--into FOLDER は\n"
           "      再実行を FOLDER（空か無いフォルダ）に残します。違いがあれば終了コード 1。\n"
           "  show EXEC [--json]\n"
           "      実行条件データ EXEC "
           "の実行が使う条件（実行・生育・栽培・同質遺伝子系統・株情報・\n"
           "      気象）を、入力画面の項目名と単位とともに表示します（--json: JSON）。\n"
           "  list KIND\n"
           "      データのタイトルと作成日を一覧表示します。KIND: weather, growth,\n"
           "      cultivation, lines, hills, exec, morvican\n"
           "\n"
           "  --ini PATH   設定ファイル（既定: 実行ファイルと同じフォルダの kevranot.ini）。\n"
           "               指定したときは 菌動態.txt もそのファイルと同じフォルダから読みます。\n"
           "               設定ファイルは読むだけで、書き換えません。\n"
           "  --year YYYY  シーズンの年（既定: 今年）\n"
           "  --help       この説明を表示します\n"
           "  --version    版と、ビルドしたソースのリビジョンを表示します\n"
           "\n"
           "終了コード: 0 成功, 1 失敗（メッセージは標準エラー出力）, 2 使い方の誤り\n";
}

namespace {

// Shared between StopHandler, which writes it, and the commands, which read it through the pointer
// StopOnSignals returns.
TCliStop processStop;

// Stores the signal number before setting Requested, so a reader that sees Requested also finds
// which signal arrived.
extern "C" void StopHandler(int signal) {
    processStop.Signal.store(signal);
    processStop.Requested.store(true);
}

}  // namespace

// Installs StopHandler for SIGTERM and SIGINT and gives back the shared stop state; signals
// arriving before this call keep their default action.
const TCliStop* StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = StopHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a batch waiting in poll wakes up
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return &processStop;
}

TCliEnvironment CurrentCliEnvironment() {
    TCliEnvironment env;
    env.ExecutableDir = ExecutableDir();
    env.ProgressTerminal = isatty(STDERR_FILENO) != 0;
    env.Now = NowDateTime();
    char buffer[PATH_MAX];
    // readlink adds no terminating NUL, so n is used as the length. On failure ExecutablePath
    // stays empty.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) env.ExecutablePath.assign(buffer, static_cast<std::size_t>(n));
    env.ChartHelper = FindChartHelper(env.ExecutableDir);
    return env;
}

int KevranotCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const TCliEnvironment& given) {
    TCliEnvironment env = given;
    // The recorded command line starts with the program name followed by the arguments as given.
    env.CommandLine = {"kevranot-cli"};
    env.CommandLine.insert(env.CommandLine.end(), args.begin(), args.end());
    // --help anywhere prints the usage, --version the version and revision (unless
    // they follow "--").
    for (const std::string& a : args) {
        // "--help", "-h" and "--version" after "--" are left for the command as plain arguments.
        if (a == "--") break;
        if (a == "--version") {
            out << KevranotVersionLine("kevranot-cli") << '\n';
            return CliExitOk;
        }
        if (a == "--help" || a == "-h") {
            out << CliUsage();
            return CliExitOk;
        }
    }
    try {
        // The command is the first argument that is neither a common option nor its value.
        std::size_t i = 0;
        std::vector<std::string> common;
        // Takes leading --ini/--year options in both forms. The "--ini=path" form is kept as one
        // item; the separate form also takes the next argument as its value.
        while (i < args.size() && (CommonValued.count(args[i]) || args[i].rfind("--ini=", 0) == 0 ||
                                   args[i].rfind("--year=", 0) == 0)) {
            common.push_back(args[i]);
            if (CommonValued.count(args[i])) {
                if (i + 1 >= args.size()) throw EUsage(args[i] + " には値が必要です");
                common.push_back(args[++i]);
            }
            ++i;
        }
        if (i >= args.size()) throw EUsage("コマンドを指定してください");
        const std::string& command = args[i];
        std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      args.end());
        // The common options before the command count as if given after it.
        if (command == "weather") {
            if (rest.empty())
                throw EUsage(
                    "weather の後に amedas, morvican, dew, merge, new のどれかを指定してください");
            // Weather and study read their sub-command from rest[0], so the common options go
            // after it. For example, "--year 2020 weather amedas f.csv" passes "amedas --year 2020
            // f.csv".
            rest.insert(rest.begin() + 1, common.begin(), common.end());
            return CommandWeather(rest, out, env);
        }
        if (command == "study") {
            if (rest.empty())
                throw EUsage("study の後に init, run, analyse のどれかを指定してください");
            rest.insert(rest.begin() + 1, common.begin(), common.end());
            return CommandStudy(rest, out, err, env);
        }
        // Other commands get the common options first; their ParseArgs accepts options anywhere.
        rest.insert(rest.begin(), common.begin(), common.end());
        if (command == "run") return CommandRun(rest, out, err, env);
        if (command == "list") return CommandList(rest, out, env);
        if (command == "vary") return CommandVary(rest, out, err, env);
        if (command == "summary") return CommandSummary(rest, out, err, env);
        if (command == "calibrate") return CommandCalibrate(rest, out, err, env);
        if (command == "optimize") return CommandOptimize(rest, out, err, env);
        if (command == "export") return CommandExport(rest, out, err, env);
        if (command == "rerun") return CommandRerun(rest, out, err, env);
        if (command == "show") return CommandShow(rest, out, env);
        throw EUsage("不明なコマンドです: " + command);
    } catch (const EUsage& e) {
        err << "kevranot-cli: " << e.what() << "\n\n" << CliUsage();
        return CliExitUsage;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return CliExitFailed;
    }
}

// "I" lines start a new group named by their second item. "D" lines update the date and total of
// the latest group, so each group ends up with its last day. "D" lines before any "I" are skipped.
std::vector<TResultGroupLast> LastDayOfGroups(const std::string& path) {
    std::vector<TResultGroupLast> groups;
    for (const std::string& line : ReadTextLines(path)) {
        const std::vector<std::string> items = SplitCommaText(line);
        if (items.empty()) continue;
        if (items[0] == "I" && items.size() >= 2) {
            groups.push_back({items[1], "", ""});
        } else if (items[0] == "D" && items.size() >= 2 && !groups.empty()) {
            groups.back().Date = items[1];
            // The total is the last item; a line without it ends with the comma after
            // its last value, which gives no item, so a row of kind 6 without areas has
            // no total to show.
            groups.back().Total = items.size() >= 4 ? items.back() : std::string();
        }
    }
    return groups;
}

// ---- For the commands in their own units -------------------------------------------

TCliArgs CliParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valued,
                      const std::set<std::string>& flags) {
    // Moves the parsed parts into the exported TCliArgs type, so other units share the same option
    // rules and usage errors.
    TParsedArgs p = ParseArgs(args, valued, flags);
    TCliArgs a;
    a.Positional = std::move(p.Positional);
    a.Values = std::move(p.Values);
    a.Flags = std::move(p.Flags);
    return a;
}

// Lets other units raise a usage error without seeing EUsage, so KevranotCli still prints the
// usage and returns CliExitUsage.
void CliUsageError(const std::string& message) { throw EUsage(message); }

// Pulls every occurrence of a repeatable option out of args, in both forms. For example,
// {"--set","a=1","x","--set=b=2"} gives {"a=1","b=2"} with rest {"x"}. The "--" and everything
// after it go to rest unchanged.
std::vector<std::string> CliTakeRepeated(const std::vector<std::string>& args,
                                         const std::string& name, const std::string& form,
                                         std::vector<std::string>& rest) {
    std::vector<std::string> values;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a == "--") optionsEnded = true;
        if (!optionsEnded && a == name) {
            if (i + 1 >= args.size()) throw EUsage(name + " には " + form + " が必要です");
            values.push_back(args[++i]);
        } else if (!optionsEnded && a.rfind(name + "=", 0) == 0) {
            values.push_back(a.substr(name.size() + 1));
        } else {
            rest.push_back(a);
        }
    }
    return values;
}

void CliCheckPlotFile(const std::string& path, const TCliEnvironment& env) {
    // The file name is checked before the chart helper, so a bad name is reported as a usage error
    // even when charts cannot be drawn.
    if (!IsChartFileName(path))
        throw EUsage("--plot のファイル名は .png か .svg で終わります: " + path);
    CheckCanDrawCharts(env);
}

std::unique_ptr<TDMOrManage> CliOpenManage(const TCliArgs& args, const TCliEnvironment& env) {
    // Only the valued options are carried over, because OpenManage reads nothing but --ini and
    // --year.
    TParsedArgs p;
    p.Values = args.Values;
    return OpenManage(p, env);
}

std::string CliResultFolder(const std::string& arg, const TDMOrManage& manage) {
    // An existing folder is taken as it is; otherwise the argument is taken as a run title and its
    // result folder must exist. Either way the result ends with a delimiter.
    if (DirectoryExists(arg)) return AddBackslash(arg);
    CheckTitle(arg);
    const std::string folder = manage.ResultFolderName(arg);
    if (!DirectoryExists(folder)) throw EWynError(Format("結果フォルダ %s がありません", {folder}));
    return AddBackslash(folder);
}

std::string CliRunTitle(const std::string& folder) {
    // Expects a folder ending in a delimiter, as CliResultFolder returns. That last character is
    // dropped before the name is taken, and a ".OXP" ending is removed, so "…/abc.OXP/" gives
    // "abc".
    std::string name = ExtractFileName(folder.substr(0, folder.size() - 1));
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".OXP") == 0)
        name.resize(name.size() - 4);
    return name;
}
