#pragma once
// The execution-conditions editor: title, start date, number of days and the four
// condition titles of one execution data set; and the start of a simulation with the
// presentation chosen in "印刷" and the selection of the print-selection window.
#include "WynBase.h"

#include <cstdint>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TDMOrManage;
class TExecParams;
class TFormOrExcelSL;
class TFormOrExecPR;
class TFormOrMsg;
class TIroBtn;
class TOrGuiPresenter;
class TOrSimuRun;
class TRunLock;

class TFormOrExecUp : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrExecUp(TDMOrManage& manage, QWidget* parent = nullptr);
    ~TFormOrExecUp() override;

    std::unique_ptr<TExecParams> Params;
    int EditMode = 0;  // 0 new, 1 update, 2 delete
    QString FilePath;
    QString BaseCaption;
    QString SaveCaption;
    bool Ran = false;

    QWidget* PanelBody = nullptr;
    QLineEdit* EditTitle = nullptr;
    QLineEdit* MaskEditDayCalcStart = nullptr;
    QLineEdit* EditCalcDays = nullptr;
    QLabel* LabelDays = nullptr;
    QLineEdit* EditWeather = nullptr;
    QLineEdit* EditEnv = nullptr;
    QLineEdit* EditGrow = nullptr;
    QLineEdit* EditStump = nullptr;
    TIroBtn* IroBtnSelect[4] = {};  // "ﾌｧｲﾙ選択": weather, cultivation, growth, hills
    TIroBtn* IroBtnView[4] = {};    // "内容表示"
    QGroupBox* RadioGroupPrint = nullptr;
    QButtonGroup* PrintButtons = nullptr;
    TIroBtn* IroBtnSimuExecute = nullptr;
    QCheckBox* CheckBoxTidy = nullptr;  // the tables in long form too (the settings' Tidy)
    QProgressBar* ProgressBar1 = nullptr;

    TFormOrExecPR* FormOrExecPR = nullptr;
    TFormOrExcelSL* FormOrExcelSL = nullptr;

    bool ExecuteNew();
    bool ExecuteUpdate(const QString& title);
    bool ExecuteDelete(const QString& title);

    void SaveData() override;
    void CheckModified() override;
    void LoadData();
    // Removes the data set's folder with everything directly in it.
    static void DeleteDataSet(TDMOrManage& manage, const QString& title);

    // Index of "印刷" (the presentation mode of the run).
    int PrintIndex() const;
    void SetPrintIndex(int index);
    // Shows or hides the side windows by the radio group.
    void ShowSideWindows();
    void HideSideWindows();

    void MenuSaveClick();
    // Saves and starts the run off the window thread; the window stays responsive,
    // with everything that would change the data set or start another run disabled
    // until the run ends. A click while a run is in progress does nothing.
    void IroBtnSimuExecuteClick();
    bool Running() const;
    // The run's own progress window, with its stop button (while the days are computed).
    TFormOrMsg* RunProgress() const { return runMsg_.get(); }
    // The run's stop button: the run ends at the start of its next day.
    void RunCancelClick();
    // "ﾌｧｲﾙ選択" / "内容表示" of row 0 weather, 1 cultivation, 2 growth, 3 hills.
    void IroBtnSelectClick(int row);
    void IroBtnViewClick(int row);
    // The run started its next day: the progress bar steps and "N日目" is shown.
    void OnProgress();
    // The title check on leaving the title field; false when the title is taken (the
    // message shown and the focus back in the field).
    bool EditTitleExit();
    // The same for the start date (a date of the season or nothing) and the days (a
    // whole number from 0 that ends the run within the year of the start date).
    bool EditDayCalcStartExit();
    bool EditCalcDaysExit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The start date and days as typed, turned into values as saving does; a text
    // that is no value gives one that differs from every stored value.
    double TypedStartDate() const;
    std::int64_t TypedDays() const;
    // The check of a field the focus left (run once the focus has moved on).
    void FieldExit(QLineEdit* field);
    // Shows the message and returns the focus to the field; false.
    bool RefuseField(QLineEdit* field, const QString& message);
    QLineEdit* TitleField(int row) const;
    void SetRunning(bool running);
    void RunFinished(int outcome, const QString& message);

    TDMOrManage& manage_;
    std::unique_ptr<TOrGuiPresenter> presenter_;
    bool fieldCheckBusy_ = false;     // a field's message is up
    bool fieldCheckPending_ = false;  // a field's check waits for the focus to settle
    bool running_ = false;
    std::unique_ptr<TFormOrMsg> runMsg_;
    std::shared_ptr<TRunLock> runLock_;  // the result folder's, while the run lasts
    std::unique_ptr<TOrSimuRun> run_;    // after presenter_ and runLock_: goes first
};
