#pragma once
// Sweeps over condition values. A sweep starts from one execution data set and varies
// fields of its conditions (cultivation, rice hills, the execution conditions
// themselves) over lists of values; every combination becomes an ordinary execution
// data set with the condition data sets it needs under its own title. Everything is
// checked before the first file is written, and the variants of a sweep are listed in
// a file beside the execution data sets, which the summary of the results reads.
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TDMOrManage;
class TEnvParams;
class TExecParams;
class TStumpParams;

// The data set a key changes.
enum class TVaryTarget { Exec, Env, Stump };

// What follows the key after a colon: nothing; a race; a race and, optionally, a line
// (without a line: every line on which the race's value is not 0 in the base set);
// a line.
enum class TVarySelect { None, Race, RaceLines, Line };

struct TVaryKey {
    std::string Key;                  // short key, e.g. "h-diff"
    std::vector<std::string> Labels;  // the editors' labels that name the same field
    TVaryTarget Target = TVaryTarget::Exec;
    TVarySelect Select = TVarySelect::None;
    std::string Range;    // accepted values, in words
    std::string Meaning;  // the field, in words
};

// Every key a sweep can vary, in the order the listing shows them.
const std::vector<TVaryKey>& VaryKeys();
// The key named by its short key or one of its labels (blanks around ignored);
// nullptr when there is none.
const TVaryKey* FindVaryKey(std::string_view name);

// One "--set" of a sweep, resolved against the base data sets.
struct TVarySetting {
    std::string Name;  // canonical: key[:race[:line]] or key:line
    const TVaryKey* Key = nullptr;
    int Race = -1;                    // race index in the base rice-hill set
    std::vector<int> Lines;           // line indexes whose value is set
    std::vector<std::string> Values;  // as given
};

struct TVariant {
    std::string Title;
    std::vector<std::string> Values;  // one per setting, in the order of the settings
};

struct TVaryPlan {
    std::string BaseTitle;  // the execution data set the sweep starts from
    std::string Prefix;
    std::vector<TVarySetting> Settings;
    std::vector<TVariant> Variants;  // the last setting changes fastest
    bool ChangesEnv = false;         // a cultivation set is written per variant
    bool ChangesStump = false;       // a rice-hill set is written per variant
};

inline constexpr int DefaultVariantLimit = 100;

// Plans the sweep of the execution data set `execTitle`: `sets` are the texts
// "KEY=V1,V2,..." of the command line. Checks the keys, their races and lines, every
// value against the range of its field, the number of combinations against `limit`,
// the new titles and that none of the data sets to be written exists yet. Raises
// EWynError with the message for the user; writes nothing.
// With `replace`, data sets of the sweep's titles that exist already are no refusal
// (RemoveSweep removes them before the plan is written).
TVaryPlan PlanVariants(const TDMOrManage& manage, const std::string& execTitle,
                       const std::vector<std::string>& sets, const std::string& prefix,
                       int limit = DefaultVariantLimit, bool replace = false);

// Writes the data sets of the plan: per variant the changed cultivation and rice-hill
// sets and the execution data set (folder and file), all under the variant's title,
// then the list of the variants. The plan must come from PlanVariants on the same
// folders. A sweep is written whole or not at all: when a write fails, or `stop` is set
// (a signal asked the command to end), what was written is removed again and the
// failure (or "中止しました") raised.
void WriteVariants(const TDMOrManage& manage, const TVaryPlan& plan,
                   const std::atomic<bool>* stop = nullptr);

// Removes a sweep of the prefix, also one a killed process left half-written: the
// execution data sets "<prefix>-<number>" (folders with their results), the cultivation
// and rice-hill sets of those titles and the list of the variants. Returns the titles
// whose data sets it removed, in order. A folder that is a link is left alone.
std::vector<std::string> RemoveSweep(const TDMOrManage& manage, const std::string& prefix);

// The plan of one variant under the given title (its list "<title>_変化条件.CSV"),
// every text "KEY=VALUE" with one value: the data sets a fit or an optimisation keeps.
// Checked as PlanVariants checks; writes nothing.
TVaryPlan PlanNamedVariant(const TDMOrManage& manage, const std::string& execTitle,
                           const std::vector<std::string>& sets, const std::string& title);

// ---- The same keys and values for runs made in memory (studies, calibration) ----

// Bare keys "KEY[:RACE[:LINE]]" resolved against the execution data set's rice hills
// as "--set" resolves its keys (unknown keys, races and lines and two keys that change
// the same value are refused with the same messages); Values stay empty.
std::vector<TVarySetting> ResolveVaryKeys(const TDMOrManage& manage, const TExecParams& exec,
                                          const std::vector<std::string>& keys);

// Checks one value of the setting as "--set" checks it (range, decimals the file keeps,
// dates, weather titles); raises EWynError naming the setting and the value.
void CheckVaryValue(const TDMOrManage& manage, const TVarySetting& setting,
                    const std::string& value);

// The data sets a value is written into: Env and Stump may be null when no setting
// changes them.
struct TVaryTargets {
    TExecParams& Exec;
    TEnvParams* Env;
    TStumpParams* Stump;
};

// Checks the value and writes it into the data sets, as a variant's sets get it.
void ApplyVaryValue(const TDMOrManage& manage, const TVarySetting& setting,
                    const std::string& value, const TVaryTargets& sets);

// The numbers a key takes: Numeric false for dates and weather titles. Min is refused
// itself when MinOpen; Max may be infinite. Decimals: those the file keeps (0 for
// integers), -1 when the number is kept as it is.
struct TVaryNumber {
    bool Numeric = false;
    bool Integer = false;
    long double Min = 0;
    long double Max = 0;
    bool MinOpen = false;
    int Decimals = -1;
};
TVaryNumber VaryNumber(const TVaryKey& key);

// A number as the key's value text: rounded to the decimals the file keeps (six
// decimals where it keeps the number as it is).
std::string VaryValueText(const TVaryKey& key, long double value);

// The setting's number in the loaded data sets (that of its first line where it sets
// several lines); 0 for keys that are no numbers (VaryNumber(...).Numeric false).
long double VaryBaseNumber(const TExecParams& exec, const TEnvParams& env,
                           const TStumpParams& stump, const TVarySetting& setting);

// The list of a sweep's variants: "<prefix>_変化条件.CSV" in the execution folder.
inline constexpr const char* VariantListSuffix = "_変化条件.CSV";
std::string VariantListFileName(const TDMOrManage& manage, const std::string& prefix);

// One line of a variant list: the variant's title, the data set it was made from and
// the values it was given, by canonical setting name.
struct TVariantRecord {
    std::string Title;
    std::string BaseTitle;
    std::vector<std::pair<std::string, std::string>> Values;
};

// The lines of every variant list in the folder (file order, files by name); a list
// that cannot be read is skipped. A missing folder gives none.
std::vector<TVariantRecord> ReadVariantLists(const std::string& execDir);

// The text of "--list-keys": every key with its labels, range and meaning; with a
// rice-hill set given, also its races and lines as the selectors name them.
std::vector<std::string> VaryKeyListing();
std::vector<std::string> VaryKeyListing(const TDMOrManage& manage, const std::string& execTitle);
