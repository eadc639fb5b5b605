/*
 * Loads one execution data set once into TMemoryRunBase, which checks it as a run does and
 * resolves the sweep keys. Each TMemoryRun copies the base's execution parameters and field
 * conditions, applies one run's values to those copies and runs the field without writing files.
 * The result tables and their parsed groups are built only on request after a successful run, and
 * kept until the next Run clears them.
 */
#include "OrMemoryRun.h"

#include "OrExecPa.h"
#include "OrGaia.h"
#include "OrManage.h"
#include "OrResultTables.h"
#include "OrRunCheck.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

// The order matters: the title is checked before it becomes a path, the file must exist before
// loading, and the run titles can only be checked once the file is loaded. The keys are resolved
// last, against the loaded conditions; any failure throws out of the constructor.
TMemoryRunBase::TMemoryRunBase(const TDMOrManage& manage, const std::string& execTitle,
                               const std::vector<std::string>& keys)
    : manage_(manage), title_(execTitle), exec_(std::make_unique<TExecParams>(manage)) {
    CheckTitle(execTitle);
    const std::string path = manage.ExecFileName(execTitle);
    CheckFileExists(path);
    exec_->LoadFromFile(path);
    CheckRunTitles(manage, *exec_);
    CheckRunDays(*exec_);
    conditions_ = manage.LoadRunConditions(*exec_);
    TOrGaia::CheckConditions(*exec_, *conditions_);
    settings_ = ResolveVaryKeys(manage, *exec_, keys);
}

TMemoryRunBase::~TMemoryRunBase() = default;

void TMemoryRunBase::CheckValues(const std::vector<std::string>& values) const {
    // The counts must match exactly: two keys with three values raise the message with 3 and 2.
    if (values.size() != settings_.size())
        throw EWynError(
            Format("値の数 %d が項目の数 %d と合いません",
                   {static_cast<int>(values.size()), static_cast<int>(settings_.size())}));
    for (std::size_t i = 0; i < values.size(); ++i)
        CheckVaryValue(manage_, settings_[i], values[i]);
}

// The copies are private to this run, so changing them never touches the shared base; field_ is
// created once and reused by every Run.
TMemoryRun::TMemoryRun(const TMemoryRunBase& base, int rowMode, int threads)
    : base_(base),
      rowMode_(rowMode),
      threads_(threads),
      exec_(std::make_unique<TExecParams>(base.Exec())),
      conditions_(std::make_unique<TFieldConditions>(base.Conditions())),
      field_(std::make_unique<TOrGaia>()) {}

TMemoryRun::~TMemoryRun() = default;

void TMemoryRun::Run(const std::vector<std::string>& values) {
    // The state is cleared before anything can throw, so after a failed run Tables refuses instead
    // of handing out the earlier results.
    ran_ = false;
    tables_.reset();
    for (auto& g : groups_) g.reset();
    values_.clear();
    const std::vector<TVarySetting>& settings = base_.Settings();
    if (values.size() != settings.size())
        throw EWynError(
            Format("値の数 %d が項目の数 %d と合いません",
                   {static_cast<int>(values.size()), static_cast<int>(settings.size())}));
    // Every run writes every setting's fields, so the copies hold the base with this
    // run's values whatever the runs before gave them.
    const TVaryTargets targets{*exec_, &conditions_->Env, &conditions_->Stump};
    for (std::size_t i = 0; i < settings.size(); ++i)
        ApplyVaryValue(base_.Manage(), settings[i], values[i], targets);
    // The weather is reloaded only when the applied values name a weather data set other than the
    // one loaded into the copy.
    if (exec_->WeatherTitle != conditions_->Weather.Title) {
        CheckTitle(exec_->WeatherTitle);
        conditions_->Weather.LoadFromFile(base_.Manage().WeatherFileName(exec_->WeatherTitle));
    }
    // The run days are checked again because the applied values change the execution conditions.
    CheckRunDays(*exec_);
    TRunOptions options;
    options.WriteDumps = false;
    options.WriteFiles = false;
    options.Threads = threads_;
    field_->Run(exec_.get(), *conditions_, options);
    // The values are stored only after a successful run, so Summary reports the values of the last
    // completed run.
    values_ = values;
    ran_ = true;
}

TResultTables& TMemoryRun::Tables() {
    if (!ran_) throw EWynError("メモリ上の計算がまだ行われていません");
    if (!tables_) tables_ = std::make_unique<TResultTables>(*field_, rowMode_);
    return *tables_;
}

std::vector<std::string> TMemoryRun::TableLines(int kind) {
    if (kind < 1 || kind > TableKindCount)
        throw EWynError(
            Format("結果の表の番号 %d は 1 から %d の範囲ではありません", {kind, TableKindCount}));
    return Tables().Make(kind);
}

const std::vector<TTableGroup>& TMemoryRun::Table(int kind) {
    std::optional<std::vector<TTableGroup>>& groups =
        groups_[static_cast<std::size_t>(kind >= 1 && kind <= TableKindCount ? kind : 0)];
    if (!groups) {
        const std::vector<std::string> lines = TableLines(kind);
        groups = ReadTableGroups(lines, base_.Title() + " (メモリ上) " +
                                            TableKinds[static_cast<std::size_t>(kind)].Stem);
    }
    return *groups;
}

const TTableGroup* TMemoryRun::Group(int kind, const std::string& line) {
    for (const TTableGroup& g : Table(kind)) {
        const std::optional<std::string> name = GroupLine(g.Heading);
        if (name && *name == line) return &g;
    }
    return nullptr;
}

TRunSummary TMemoryRun::Summary(std::optional<long double> threshold) {
    TRunSummary run = SummarizeTables(
        [&](int index) -> const std::vector<TTableGroup>& { return Table(index); }, threshold);
    run.Title = base_.Title();
    const std::vector<TVarySetting>& settings = base_.Settings();
    // Before any successful run values_ is empty, so Varied stays empty.
    for (std::size_t i = 0; i < settings.size() && i < values_.size(); ++i)
        run.Varied.emplace_back(settings[i].Name, values_[i]);
    return run;
}
