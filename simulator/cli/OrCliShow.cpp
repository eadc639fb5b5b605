/*
 * Implements "show": takes exactly one title and an optional --json flag, loads that title's
 * execution data set from its file and writes the conditions to out as JSON or as text, returning
 * CliExitOk.
 */
#include "OrCliShow.h"

#include "OrCli.h"
#include "OrCliCommon.h"
#include "OrExecPa.h"
#include "OrManage.h"
#include "OrShowConditions.h"
#include "WynFunc.h"

#include <ostream>

int CommandShow(const std::vector<std::string>& args, std::ostream& out,
                const TCliEnvironment& env) {
    const TCliArgs a = CliParseArgs(args, {}, {"--json"});
    // Giving no title is a usage error, and so is giving more than one, which names the first
    // extra argument.
    if (a.Positional.size() != 1)
        CliUsageError(a.Positional.empty() ? "実行条件データのタイトル EXEC を指定してください"
                                           : "余分な引数があります: " + a.Positional[1]);
    const auto manage = CliOpenManage(a, env);
    const std::string& title = a.Positional[0];
    CheckTitle(title);
    const std::string path = manage->ExecFileName(title);
    CheckFileExists(path);
    TExecParams params(*manage);
    params.LoadFromFile(path);
    out << (a.Flag("--json") ? ConditionsJson(*manage, params) : ConditionsText(*manage, params))
        << std::flush;
    return CliExitOk;
}
