#pragma once
// What the commands in their own units share with the command dispatcher (OrCli.cpp):
// the argument parser, the usage error and the data module of the command line.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TDMOrManage;
struct TCliEnvironment;

struct TCliArgs {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Values;  // options with a value
    std::set<std::string> Flags;                // options without a value

    bool Has(const std::string& name) const { return Values.count(name) != 0; }
    bool Flag(const std::string& name) const { return Flags.count(name) != 0; }
    std::string Value(const std::string& name) const {
        const auto it = Values.find(name);
        return it == Values.end() ? std::string() : it->second;
    }
};

// Splits the arguments as every command does ("--name value", "--name=value", "--"
// ends the options; --ini and --year are accepted everywhere). An unknown option, a
// missing value or an option given twice is a usage error.
TCliArgs CliParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valued,
                      const std::set<std::string>& flags);

// Takes every "NAME VALUE" and "NAME=VALUE" of an option that may be given many times
// out of the arguments (up to "--"); the others go to `rest` in their order. A NAME
// without its value is a usage error ("NAME には <form> が必要です").
std::vector<std::string> CliTakeRepeated(const std::vector<std::string>& args,
                                         const std::string& name, const std::string& form,
                                         std::vector<std::string>& rest);

// The file of a "--plot": ".png" or ".svg" (any case), else a usage error; without the
// chart helper says so (EWynError) before anything is read or written.
void CliCheckPlotFile(const std::string& path, const TCliEnvironment& env);

// Ends the command with exit status 2, the message and the usage.
[[noreturn]] void CliUsageError(const std::string& message);

// The data module of --ini and --year (or the settings beside the executable).
std::unique_ptr<TDMOrManage> CliOpenManage(const TCliArgs& args, const TCliEnvironment& env);

// The result folder an argument names, with its trailing separator: an existing folder
// as it is, otherwise the folder of the execution data set of that title (a title that
// cannot be one, or whose folder is missing, raises EWynError).
std::string CliResultFolder(const std::string& arg, const TDMOrManage& manage);

// The title of the run of a result folder: the folder's name without ".OXP".
std::string CliRunTitle(const std::string& folder);
