#include "OrCliVary.h"

#include "OrCli.h"
#include "OrCliCommon.h"
#include "OrManage.h"
#include "OrVary.h"
#include "WynFormat.h"

#include <ostream>

int CommandVary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const TCliEnvironment& env) {
    // "--set" may be given many times: taken out before the other options are parsed.
    std::vector<std::string> rest;
    const std::vector<std::string> sets = CliTakeRepeated(args, "--set", "項目=値1,値2,…", rest);
    const TCliArgs a =
        CliParseArgs(rest, {"--prefix", "--limit", "--remove"}, {"--list-keys", "--replace"});

    // A sweep removed, also one a killed command left half-written.
    if (a.Has("--remove")) {
        if (!a.Positional.empty() || !sets.empty() || a.Has("--prefix"))
            CliUsageError("--remove PREFIX はほかの引数と一緒には指定できません");
        const auto manage = CliOpenManage(a, env);
        const std::vector<std::string> removed = RemoveSweep(*manage, a.Value("--remove"));
        for (const std::string& t : removed) out << t << '\n';
        err << removed.size() << " 件の実行条件データを削除しました（" << a.Value("--remove")
            << "-番号）\n";
        return CliExitOk;
    }

    if (a.Flag("--list-keys")) {
        if (a.Positional.size() > 1) CliUsageError("余分な引数があります: " + a.Positional[1]);
        std::vector<std::string> lines;
        if (a.Positional.empty()) {
            lines = VaryKeyListing();
        } else {
            const auto manage = CliOpenManage(a, env);
            lines = VaryKeyListing(*manage, a.Positional[0]);
        }
        for (const std::string& l : lines) out << l << '\n';
        return CliExitOk;
    }

    if (a.Positional.empty())
        CliUsageError("元にする実行条件データのタイトル EXEC を指定してください");
    if (a.Positional.size() > 1) CliUsageError("余分な引数があります: " + a.Positional[1]);
    if (sets.empty()) CliUsageError("変える項目を --set 項目=値1,値2,… で指定してください");
    if (!a.Has("--prefix")) CliUsageError("--prefix を指定してください");
    int limit = DefaultVariantLimit;
    if (a.Has("--limit") && (!TryStrToInt(a.Value("--limit"), limit) || limit < 1))
        CliUsageError("--limit には 1 以上の整数を指定します: " + a.Value("--limit"));

    const auto manage = CliOpenManage(a, env);
    const bool replace = a.Flag("--replace");
    const TVaryPlan plan =
        PlanVariants(*manage, a.Positional[0], sets, a.Value("--prefix"), limit, replace);
    // --replace: the earlier sweep of the prefix goes first (once the new one is planned).
    if (replace) RemoveSweep(*manage, plan.Prefix);
    WriteVariants(*manage, plan, env.Stop ? &env.Stop->Requested : nullptr);
    // One line per variant: its title, then its values (the title first, so that
    // "cut -f1" gives the titles for "run").
    for (const TVariant& v : plan.Variants) {
        out << v.Title;
        for (std::size_t i = 0; i < plan.Settings.size(); ++i)
            out << '\t' << plan.Settings[i].Name << '=' << v.Values[i];
        out << '\n';
    }
    err << plan.Variants.size()
        << " 件の実行条件データを作成しました（一覧: " << VariantListFileName(*manage, plan.Prefix)
        << "）\n";
    return CliExitOk;
}
