// The run driver of the data module: clears the result folder, loads the data sets and
// runs the field model, writes the fifteen result tables and hands the selected ones
// to the presenter.
#include <exception>
#include <memory>

#include "OrCondRange.h"
#include "OrEngineText.h"
#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrGaia.h"
#include "OrGrowPa.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "OrResultTables.h"
#include "OrRunCheck.h"
#include "OrRunLock.h"
#include "OrRunRecord.h"
#include "OrStumPa.h"
#include "OrTidy.h"
#include "WynFunc.h"
#include "WynText.h"

namespace {
TNullPresenter nullPresenter;

// Frees the progress window also when an output fails.
struct TProgressGuard {
    TResultPresenter& presenter;
    explicit TProgressGuard(TResultPresenter& p) : presenter(p) { presenter.CreateProgress(); }
    ~TProgressGuard() { presenter.FreeProgress(); }
    TProgressGuard(const TProgressGuard&) = delete;
    TProgressGuard& operator=(const TProgressGuard&) = delete;
};

}  // namespace

// In the order the field model reads them.
std::unique_ptr<TFieldConditions> TDMOrManage::LoadRunConditions(const TExecParams& p) const {
    auto conditions = std::make_unique<TFieldConditions>(*this);
    conditions->Weather.LoadFromFile(WeatherFileName(p.WeatherTitle));
    conditions->Env.LoadFromFile(EnvFileName(p.EnvTitle));
    conditions->Grow.LoadFromFile(GrowFileName(p.GrowTitle));
    conditions->Stump.LoadFromFile(StumpFileName(p.StumpTitle));
    conditions->Stump.EnsureInherit();
    for (const TFungusDynamicsRow& row : FungusDynamics)
        conditions->FungusDynamics.push_back(row.Value);
    return conditions;
}

void TDMOrManage::RunSimulation(const TExecParams& params, int mode, std::uint16_t set,
                                std::uint8_t rows, const TRunOptions& runOptions) {
    TResultPresenter& view = runOptions.Presenter ? *runOptions.Presenter : nullPresenter;
    TRunOptions options = runOptions;
    if (options.Threads <= 0) options.Threads = RunThreads;
    RowMode = rows;
    OutputSet = set;
    view.ProcessMessages();
    view.SetBusyCursor(true);
    ExecParams = &params;
    try {
        // Conditions the run could not compute with are refused before anything of
        // the earlier run is deleted: titles that are no file names, a result folder
        // that is a link or lies outside the execution folder, a run longer than a
        // year, another run of the same data set in progress (whose lock is held until
        // this run ends), values no field has, races the hills cannot carry. A data set
        // that cannot be loaded otherwise is reported by its loader after the deletion,
        // as the run loads it.
        CheckRunTitles(*this, params);
        CheckResultFolder(*this, params);
        CheckRunDays(params);
        const std::string folder = ResultFolderName(params.Title);
        const std::shared_ptr<TRunLock> lock = TRunLock::Take(folder, params.Title);
        std::unique_ptr<TFieldConditions> conditions;
        try {
            conditions = LoadRunConditions(params);
        } catch (const EValueRange&) {
            throw;
        } catch (const std::exception&) {
            conditions.reset();
        }
        TOrGaia field;
        if (conditions) field.Prepare(ExecParams, *conditions, options);
        DeleteFilesExcept(folder, "OXP", RunLockFileName);
        ClearRunInputs(folder);
        if (!conditions) conditions = LoadRunConditions(params);
        if (options.OnWeather) options.OnWeather(conditions->Weather);
        // The run record: the copies of the files just read, and at the end the record.
        const std::string resultDir = ExtractFilePath(params.FileName);
        TRunRecorder record(*this, params, options);
        record.Inputs(conditions->Stump.InheritTitle);
        field.Run(ExecParams, *conditions, options);
        view.SetBusyCursor(false);
        if (mode < 1) OutputSet = 0;
        OutputResults(field, mode, view);
        if (options.WriteTidy) WriteTidyFile(resultDir, params.Title);
        record.Finish(resultDir);
        // The result files are written without waiting for the disk: here they all are.
        SyncFolder(ExtractFilePath(params.FileName));
        view.ShowMessage("シミュレーション終了");
    } catch (const ERunCancelled&) {
        view.SetBusyCursor(false);
        throw;
    } catch (...) {
        view.SetBusyCursor(false);
        view.ShowMessage("シミュレーション異常終了");
        throw;
    }
    view.SetBusyCursor(false);
}

void TDMOrManage::OutputResults(TOrGaia& field, int mode, TResultPresenter& view) {
    TProgressGuard progress(view);
    if (OutputSet & 1u) PrintConditions(mode, view);
    TResultTables tables(field, RowMode);
    for (int index = 1; index <= TableKindCount; ++index)
        OutputResult(tables, index, ((OutputSet >> index) & 1u) != 0, mode, view);
}

void TDMOrManage::OutputResult(TResultTables& tables, int index, bool show, int mode,
                               TResultPresenter& view) {
    const TTableKind& kind = TableKinds[static_cast<std::size_t>(index)];
    const std::string name = kind.Stem;
    const std::string path = ExtractFilePath(ExecParams->FileName) + name + ".CSV";
    view.ShowProgress(name + " 作成中");
    OrEngineText::WriteResultLines(path, tables.Make(index));
    if (!show) return;
    switch (mode) {
        case omTable:
            view.HideProgress();
            view.ShowTable(path, ExecParams->Title, kind.Decimals);
            break;
        case omPrint:
            view.PrintTable(name, ExecParams->Title, path, kind.Decimals);
            break;
        case omExcel: {
            CopyFileTo(path, ExcelDataDir + ExtractFileName(path));
            const std::string book = ExcelBook(index);
            if (!book.empty() && FileExists(book)) view.OpenDocument(book);
            break;
        }
        case omGraph:
            view.HideProgress();
            view.ShowGraph(path);
            break;
        default:
            break;
    }
}

void TDMOrManage::PrintConditions(int mode, TResultPresenter& view) {
    view.ShowProgress(std::string("シミュレーション条件") + " 印刷中");
    std::vector<std::string> lines;
    ExecParams->Describe(lines);
    TGrowParams grow;
    grow.LoadFromFile(GrowFileName(ExecParams->GrowTitle));
    grow.Describe(lines);
    TEnvParams env(*this);
    env.LoadFromFile(EnvFileName(ExecParams->EnvTitle));
    env.Describe(lines);
    TStumpParams stump(*this);
    stump.LoadFromFile(StumpFileName(ExecParams->StumpTitle));
    stump.Describe(lines);
    if (mode == omPrint) {
        view.HideProgress();
        view.PrintConditions(lines, "シミュレーション条件");
    }
}
