// The run driver of the data module: clears the result folder, runs the field model,
// writes the fifteen result tables and hands the selected ones to the presenter.
#include <exception>
#include <memory>

#include "OrEngineText.h"
#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrGaia.h"
#include "OrGrowPa.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "OrRunCheck.h"
#include "OrRunLock.h"
#include "OrStumPa.h"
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

TResultPresenter& TDMOrManage::presenter() const {
    return Presenter ? *Presenter : static_cast<TResultPresenter&>(nullPresenter);
}

void TDMOrManage::RunSimulation(const TExecParams& params, int mode, std::uint16_t set,
                                std::uint8_t rows) {
    TResultPresenter& view = presenter();
    RowMode = rows;
    OutputSet = set;
    view.ProcessMessages();
    view.SetBusyCursor(true);
    ExecParams = &params;
    try {
        // Conditions the run could not compute with are refused before anything of
        // the earlier run is deleted: titles that are no file names, a run longer than
        // a year, another run of the same data set in progress (whose lock is held
        // until this run ends).
        CheckRunTitles(*this, params);
        CheckRunDays(params);
        const std::string folder = ResultFolderName(params.Title);
        const std::shared_ptr<TRunLock> lock = TRunLock::Take(folder, params.Title);
        TOrGaia(*this).CheckConditions(params);
        DeleteFilesExcept(folder, "OXP", RunLockFileName);
        TOrGaia field(*this);
        field.OnProgress = OnProgress;
        field.Run(ExecParams);
        view.SetBusyCursor(false);
        if (mode < 1) OutputSet = 0;
        OutputResults(field, mode);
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

void TDMOrManage::OutputResults(TOrGaia& field, int mode) {
    TProgressGuard progress(presenter());
    if (OutputSet & 1u) PrintConditions(mode);
    for (int index = 1; index <= 15; ++index)
        OutputResult(field, index, ((OutputSet >> index) & 1u) != 0, mode);
}

void TDMOrManage::OutputResult(TOrGaia& field, int index, bool show, int mode) {
    TResultPresenter& view = presenter();
    const std::string name = OutputNames[static_cast<std::size_t>(index)];
    const int decimals = OutputDecimals[static_cast<std::size_t>(index)];
    const std::string path = ExtractFilePath(ExecParams->FileName) + name + ".CSV";
    view.ShowProgress(name + " 作成中");
    std::vector<std::string> lines;
    field.MakeResultTable(lines, RowMode, index);
    OrEngineText::WriteResultLines(path, lines);
    if (!show) return;
    switch (mode) {
        case omTable:
            view.HideProgress();
            view.ShowTable(path, ExecParams->Title, decimals);
            break;
        case omPrint:
            view.PrintTable(name, ExecParams->Title, path, decimals);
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

void TDMOrManage::PrintConditions(int mode) {
    TResultPresenter& view = presenter();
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
