/*
 * Builds the execution-conditions window and takes one data set through it. ExecuteNew,
 * ExecuteUpdate or ExecuteDelete set EditMode, load Params where a file exists and show the window
 * modally; MenuSaveClick then saves or deletes. SaveData checks every typed value before writing,
 * and CheckModified compares the fields with Params, which holds what was last loaded or saved.
 * The run button takes the data set's TRunLock, saves and starts TOrSimuRun, whose signals step
 * the progress bar and, in RunFinished, release the lock and enable the window again.
 */
#include "OrExecUp.h"

#include "IroBtn.h"
#include "OrEnvLS.h"
#include "OrEnvUp.h"
#include "OrExcelSL.h"
#include "OrExecPR.h"
#include "OrExecPa.h"
#include "OrGrowLS.h"
#include "OrGrowUp.h"
#include "OrGuiPresenter.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrMsg.h"
#include "OrRunCheck.h"
#include "OrRunLock.h"
#include "OrSimuRun.h"
#include "OrStumLS.h"
#include "OrStumUp.h"
#include "OrWeatLS.h"
#include "OrWeatVw.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <limits>
#include <utility>

TFormOrExecUp::TFormOrExecUp(TDMOrManage& manage, QWidget* parent)
    : TFormWynBase(parent), Params(std::make_unique<TExecParams>(manage)), manage_(manage) {
    setWindowTitle(QStringLiteral("実行条件設定"));
    SetFixedClientSize(820, 420);
    // The save caption is taken here, before ExecuteDelete renames the menu, so that ExecuteNew
    // and ExecuteUpdate can put it back when the same window is reused.
    BaseCaption = windowTitle();
    SaveCaption = MenuSave->text();

    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    PanelBody = new QWidget(Client());
    outer->addWidget(PanelBody);
    auto* v = new QVBoxLayout(PanelBody);
    v->setContentsMargins(12, 8, 12, 8);

    auto* heading = new QLabel(QStringLiteral("シミュレーション実行条件設定"), PanelBody);
    QFont hf = WynGothicFont(20, true);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    v->addWidget(heading);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("タイトル"), PanelBody), row, 0);
    EditTitle = new QLineEdit(PanelBody);
    EditTitle->setFixedWidth(500);
    g->addWidget(EditTitle, row++, 1, 1, 3);

    g->addWidget(new QLabel(QStringLiteral("計算開始日"), PanelBody), row, 0);
    auto* dateRow = new QHBoxLayout;
    MaskEditDayCalcStart = new QLineEdit(PanelBody);
    MaskEditDayCalcStart->setInputMask(QStringLiteral("99/99; "));
    MaskEditDayCalcStart->setFixedWidth(70);
    dateRow->addWidget(MaskEditDayCalcStart);
    dateRow->addSpacing(20);
    dateRow->addWidget(new QLabel(QStringLiteral("計算日数"), PanelBody));
    EditCalcDays = new QLineEdit(QStringLiteral("0"), PanelBody);
    EditCalcDays->setFixedWidth(70);
    dateRow->addWidget(EditCalcDays);
    dateRow->addSpacing(20);
    LabelDays = new QLabel(PanelBody);
    LabelDays->setMinimumWidth(90);
    dateRow->addWidget(LabelDays);
    dateRow->addStretch();
    g->addLayout(dateRow, row++, 1, 1, 3);

    // The row order (weather, cultivation, growth, hills) is the index i used by IroBtnSelect,
    // IroBtnView, TitleField and the two click handlers; each lambda captures its own i.
    const char* labels[] = {"   気象", " 栽培条件", " 生育条件", "イネ株情報"};
    QLineEdit** fields[] = {&EditWeather, &EditEnv, &EditGrow, &EditStump};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(labels[i]), PanelBody), row, 0);
        *fields[i] = new QLineEdit(PanelBody);
        (*fields[i])->setFixedWidth(500);
        g->addWidget(*fields[i], row, 1);
        IroBtnSelect[i] = new TIroBtn(QStringLiteral("ﾌｧｲﾙ選択"), PanelBody, IroColors::Yellow);
        IroBtnSelect[i]->setFixedSize(90, 26);
        IroBtnView[i] = new TIroBtn(QStringLiteral("内容表示"), PanelBody, IroColors::Olive);
        IroBtnView[i]->setFixedSize(90, 26);
        g->addWidget(IroBtnSelect[i], row, 2);
        g->addWidget(IroBtnView[i], row, 3);
        connect(IroBtnSelect[i], &QAbstractButton::clicked, this,
                [this, i] { IroBtnSelectClick(i); });
        connect(IroBtnView[i], &QAbstractButton::clicked, this, [this, i] { IroBtnViewClick(i); });
        ++row;
    }
    v->addLayout(g);

    auto* bottom = new QHBoxLayout;
    RadioGroupPrint = new QGroupBox(QStringLiteral("印刷"), PanelBody);
    auto* rh = new QHBoxLayout(RadioGroupPrint);
    PrintButtons = new QButtonGroup(this);
    const char* items[] = {"なし", "ﾌﾟﾚﾋﾞｭｰ", "印刷", "Excel", "グラフ"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(items[i]), RadioGroupPrint);
        PrintButtons->addButton(r, i);
        rh->addWidget(r);
    }
    // "ﾌﾟﾚﾋﾞｭｰ" (id 1) is the starting choice, so the print-selection window appears when the
    // editor opens.
    PrintButtons->button(1)->setChecked(true);
    bottom->addWidget(RadioGroupPrint);
    // The tables also in long form, UTF-8, for R and pandas (tidy.csv in the result
    // folder); kept in the settings file.
    CheckBoxTidy = new QCheckBox(QStringLiteral("縦長の表 (UTF-8) も"), PanelBody);
    CheckBoxTidy->setToolTip(
        QStringLiteral("結果表を 1 行に 1 つの値の形でも結果フォルダの tidy.csv に書き出します"));
    CheckBoxTidy->setChecked(manage.RunTidy);
    // The toggle writes straight into manage.RunTidy, so the choice holds even when the window is
    // closed without saving.
    connect(CheckBoxTidy, &QCheckBox::toggled, this, [&manage](bool on) { manage.RunTidy = on; });
    bottom->addWidget(CheckBoxTidy);
    bottom->addStretch();
    IroBtnSimuExecute =
        new TIroBtn(QStringLiteral("シミュレーション実行"), PanelBody, IroColors::Fuchsia);
    IroBtnSimuExecute->setFixedSize(200, 40);
    bottom->addWidget(IroBtnSimuExecute);
    v->addLayout(bottom);

    ProgressBar1 = new QProgressBar(PanelBody);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setMaximum(100);
    ProgressBar1->setValue(0);
    v->addWidget(ProgressBar1);
    v->addStretch();

    // Focus changes of the fields reach eventFilter through the base window, which
    // sees the events of the whole application: entering the days and the three title
    // fields selects their text, leaving the title, the date or the days checks it.

    // The save menu is this editor's own (save, or delete in delete mode).
    disconnect(MenuSave, nullptr, this, nullptr);
    // The save menu is bound only to MenuSaveClick, which chooses between saving and deleting by
    // EditMode.
    connect(MenuSave, &QAction::triggered, this, &TFormOrExecUp::MenuSaveClick);
    connect(IroBtnSimuExecute, &QAbstractButton::clicked, this,
            &TFormOrExecUp::IroBtnSimuExecuteClick);
    // Any change of the radio choice shows or hides the side windows at once.
    connect(PrintButtons, &QButtonGroup::idClicked, this, [this] { ShowSideWindows(); });

    LabelDays->clear();
    // Both side windows are children of this editor and are only shown or hidden, never rebuilt,
    // while it lives.
    FormOrExecPR = new TFormOrExecPR(this);
    FormOrExcelSL = new TFormOrExcelSL(manage, this);
    presenter_ = std::make_unique<TOrGuiPresenter>(manage, this);
    run_ = std::make_unique<TOrSimuRun>(manage);
    // Each DayStarted adds one to the progress bar through OnProgress. Computed only hides the
    // run's message window; the end of the run is handled in RunFinished.
    connect(run_.get(), &TOrSimuRun::DayStarted, this, [this] { OnProgress(); });
    connect(run_.get(), &TOrSimuRun::Computed, this, [this] {
        if (runMsg_) runMsg_->hide();
    });
    connect(run_.get(), &TOrSimuRun::Finished, this, &TFormOrExecUp::RunFinished);

    WynFormCreate();
}

TFormOrExecUp::~TFormOrExecUp() {
    run_.reset();  // a run still in progress is stopped and waited for
}

int TFormOrExecUp::PrintIndex() const { return PrintButtons->checkedId(); }

// An index with no button leaves the choice unchanged, but the side windows are still brought in
// line with it.
void TFormOrExecUp::SetPrintIndex(int index) {
    if (QAbstractButton* b = PrintButtons->button(index)) b->setChecked(true);
    ShowSideWindows();
}

// Example: "なし" (0) hides both windows; "ﾌﾟﾚﾋﾞｭｰ" (1) shows only the print-selection window;
// "Excel" (3) shows both. A hidden editor shows neither.
void TFormOrExecUp::ShowSideWindows() {
    if (!isVisible() || running_)  // during a run the print selection stays hidden
        return;
    FormOrExecPR->setVisible(PrintIndex() > 0);
    FormOrExcelSL->setVisible(PrintIndex() == 3);
}

// Only the print-selection window is hidden; the Excel window keeps its state.
void TFormOrExecUp::HideSideWindows() { FormOrExecPR->hide(); }

void TFormOrExecUp::showEvent(QShowEvent* event) {
    TFormWynBase::showEvent(event);
    // The call is deferred because ShowSideWindows does nothing while isVisible() is still false,
    // which is the case during the show event itself.
    QTimer::singleShot(0, this, [this] { ShowSideWindows(); });
}

bool TFormOrExecUp::eventFilter(QObject* watched, QEvent* event) {
    // Selecting all the text is posted for later so that it takes effect after the focus change
    // has been processed.
    if (event->type() == QEvent::FocusIn) {
        for (QLineEdit* edit : {EditCalcDays, EditEnv, EditGrow, EditStump})
            if (watched == edit) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut && !fieldCheckBusy_ && !fieldCheckPending_) {
        // Only a move to another control of this window is a leaving of the field; a
        // message box, a menu or another window taking the focus is not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        for (QLineEdit* edit : {EditTitle, MaskEditDayCalcStart, EditCalcDays}) {
            if (watched == edit && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                // The flag lets only one deferred check be queued when several focus-out events
                // come before it runs. It is cleared before FieldExit, so the check can itself
                // move the focus and queue again.
                fieldCheckPending_ = true;
                QTimer::singleShot(0, this, [this, edit] {
                    fieldCheckPending_ = false;
                    FieldExit(edit);
                });
            }
        }
    }
    return TFormWynBase::eventFilter(watched, event);
}

void TFormOrExecUp::FieldExit(QLineEdit* field) {
    // Nothing to check in delete mode, in a closing window, or while another window
    // (the message of a save) is up; nor when the focus has come back meanwhile.
    QWidget* modal = QApplication::activeModalWidget();
    // Delete mode gets no checks because the panel is disabled. field->hasFocus() catches a user
    // who has clicked back into the same field before the deferred check ran.
    if (EditMode == 2 || !isVisible() || (modal && modal != this) || field->hasFocus()) return;
    if (field == EditTitle)
        EditTitleExit();
    else if (field == MaskEditDayCalcStart)
        EditDayCalcStartExit();
    else if (field == EditCalcDays)
        EditCalcDaysExit();
}

bool TFormOrExecUp::RefuseField(QLineEdit* field, const QString& message) {
    // While the error box is up, focus moves between windows would reach eventFilter. The flag
    // makes them schedule no further check until the focus is back in the field.
    fieldCheckBusy_ = true;
    WynShowError(this, message);
    // Back into the field, with its text selected for typing over.
    activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    fieldCheckBusy_ = false;
    return false;
}

bool TFormOrExecUp::EditTitleExit() {
    const std::string title = S(EditTitle->text());
    // Unchanged and empty titles pass here. An update keeps its own name without a clash, and
    // SaveData reports an empty title.
    if (EditMode == 2 || title == Params->Title || title.empty()) return true;
    try {
        CheckTitle(title);  // the title becomes the name of the data set's folder
    } catch (const std::exception& e) {
        return RefuseField(EditTitle, QString::fromUtf8(e.what()));
    }
    // A title passes only if no data-set file of that name exists under ExecFileName.
    if (!FileExists(manage_.ExecFileName(title))) return true;
    return RefuseField(EditTitle, QStringLiteral("同じ名前のタイトルが存在します"));
}

bool TFormOrExecUp::EditDayCalcStartExit() {
    try {
        ExecStartDateOf(S(MaskEditDayCalcStart->text()), manage_.CurrentYear);
    } catch (const std::exception& e) {
        return RefuseField(MaskEditDayCalcStart, QString::fromUtf8(e.what()));
    }
    return true;
}

bool TFormOrExecUp::EditCalcDaysExit() {
    try {
        const std::int32_t days = ExecDaysOf(S(EditCalcDays->text()));
        // With a start date set, the days must end within its year.
        double start = 0;
        try {
            start = ExecStartDateOf(S(MaskEditDayCalcStart->text()), manage_.CurrentYear);
        } catch (const std::exception&) {
            start = 0;  // the date field reports its own fault
        }
        if (start > 0) CheckExecPeriod(start, days);
    } catch (const std::exception& e) {
        return RefuseField(EditCalcDays, QString::fromUtf8(e.what()));
    }
    return true;
}

bool TFormOrExecUp::ExecuteNew() {
    EditMode = 0;
    setWindowTitle(BaseCaption + QStringLiteral(" (新規追加)"));
    PanelBody->setEnabled(true);
    MenuSave->setText(SaveCaption);
    const int result = ShowModal();
    // A window closed without saving still counts as a change when a run succeeded during it
    // (Ran).
    return result == mrOk || Ran;
}

bool TFormOrExecUp::ExecuteUpdate(const QString& title) {
    if (title.isEmpty()) return false;
    // CheckTitle throws before FilePath or EditMode are touched, so a bad title reaches the caller
    // as an exception and the window is never shown.
    CheckTitle(S(title));
    FilePath = Q(manage_.ExecFileName(S(title)));
    EditMode = 1;
    setWindowTitle(BaseCaption + QStringLiteral(" (修正)"));
    PanelBody->setEnabled(true);
    MenuSave->setText(SaveCaption);
    LoadData();
    return ShowModal() == mrOk;
}

bool TFormOrExecUp::ExecuteDelete(const QString& title) {
    if (title.isEmpty()) return false;
    CheckTitle(S(title));
    FilePath = Q(manage_.ExecFileName(S(title)));
    EditMode = 2;
    setWindowTitle(BaseCaption + QStringLiteral(" (削除)"));
    // In delete mode nothing can be edited or run; the save menu becomes the delete command.
    PanelBody->setEnabled(false);
    IroBtnSimuExecute->hide();
    MenuSave->setText(QStringLiteral("削除して終了(&D)"));
    LoadData();
    return ShowModal() == mrOk;
}

void TFormOrExecUp::LoadData() {
    // Params keeps the loaded values. They are the baseline for CheckModified and for the
    // own-title case in EditTitleExit and SaveData.
    Params->LoadFromFile(S(FilePath));
    EditTitle->setText(Q(Params->Title));
    MaskEditDayCalcStart->setText(Q(DateToMonthDay(Params->StartDate)));
    EditCalcDays->setText(Q(IntToStr(Params->Days)));
    EditWeather->setText(Q(Params->WeatherTitle));
    EditEnv->setText(Q(Params->EnvTitle));
    EditGrow->setText(Q(Params->GrowTitle));
    EditStump->setText(Q(Params->StumpTitle));
}

double TFormOrExecUp::TypedStartDate() const {
    try {
        return ExecStartDateOf(S(MaskEditDayCalcStart->text()), manage_.CurrentYear);
    } catch (const std::exception&) {
        return -1;  // no date: differs from every stored one
    }
}

std::int64_t TFormOrExecUp::TypedDays() const {
    try {
        return ExecDaysOf(S(EditCalcDays->text()));
    } catch (const std::exception&) {
        // ExecDaysOf gives a std::int32_t, so the 64-bit minimum lies outside anything it returns
        // and always counts as a change.
        return std::numeric_limits<std::int64_t>::min();  // no number of days
    }
}

// The order matters: title, date, days and period are checked first, then the four condition
// titles, then the file name length. Only after that are the folder made, the duplicate checked
// and Params overwritten, so a refused save leaves Params as it was.
void TFormOrExecUp::SaveData() {
    const std::string title = S(EditTitle->text());
    if (title.empty()) throw EWynError("タイトルが入力されていないと登録できません");
    CheckTitle(title);
    // The date and the days as typed: a value that is not one stops the save before
    // anything is written.
    const double startDate = ExecStartDateOf(S(MaskEditDayCalcStart->text()), manage_.CurrentYear);
    const std::int32_t days = ExecDaysOf(S(EditCalcDays->text()));
    if (startDate > 0) CheckExecPeriod(startDate, days);
    // The four titles become file names when the data set runs.
    const std::pair<const char*, QLineEdit*> named[] = {{"気象データ", EditWeather},
                                                        {"栽培条件", EditEnv},
                                                        {"生育条件", EditGrow},
                                                        {"株情報", EditStump}};
    for (const auto& [kind, field] : named) {
        // An empty condition title is allowed here. Only a filled one must be a valid title; an
        // error names which of the four rows failed.
        if (field->text().isEmpty()) continue;
        try {
            CheckTitle(S(field->text()));
        } catch (const std::exception& e) {
            throw EWynError(std::string(kind) + ": " + e.what());
        }
    }
    const std::string folder = manage_.ResultFolderName(title);
    const std::string file = manage_.ExecFileName(title);
    CheckFileNameLength(file);  // the folder bears the same name
    if (!DirectoryExists(folder)) {
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);  // a failure shows when the file is written
    }
    // An update saving under its own unchanged title skips this clash check. A renamed or new
    // title must not match an existing file.
    if (title != Params->Title && FileExists(file))
        throw EWynError("同じ名前のタイトルが存在します");
    Params->Title = title;
    Params->StartDate = startDate;
    Params->Days = days;
    Params->WeatherTitle = S(EditWeather->text());
    Params->EnvTitle = S(EditEnv->text());
    Params->GrowTitle = S(EditGrow->text());
    Params->StumpTitle = S(EditStump->text());
    Params->SaveToFile(file);
    // Modified is cleared only after SaveToFile returns; a failed write keeps the window marked as
    // changed.
    Modified = false;
}

void TFormOrExecUp::CheckModified() {
    // The text fields are compared as strings. The date and days are compared after the same
    // parsing SaveData does, so text that does not parse always counts as modified.
    Modified = S(EditTitle->text()) != Params->Title || TypedStartDate() != Params->StartDate ||
               TypedDays() != Params->Days || S(EditWeather->text()) != Params->WeatherTitle ||
               S(EditEnv->text()) != Params->EnvTitle || S(EditGrow->text()) != Params->GrowTitle ||
               S(EditStump->text()) != Params->StumpTitle;
}

void TFormOrExecUp::MenuSaveClick() {
    if (EditMode == 2) {
        if (OrAskOkCancel(this, QStringLiteral("削除して良いですか？")))
            OrGuarded(this, [this] { DeleteDataSet(manage_, EditTitle->text()); });
    } else if (!OrGuarded(this, [this] { SaveData(); })) {
        return;
    }
    SetModalResult(mrOk);
}

void TFormOrExecUp::DeleteDataSet(TDMOrManage& manage, const QString& title) {
    const std::string t = S(title);
    CheckTitle(t);  // a title that could reach outside the execution folder is refused
    // Not while a run of the data set (in another process) writes into the folder.
    const std::shared_ptr<TRunLock> lock = TRunLock::Take(manage.ResultFolderName(t), t);
    RemoveExecFolder(manage.ResultFolderName(t));
}

// Any row above 2 gives the hills field, matching the default branch of IroBtnSelectClick.
QLineEdit* TFormOrExecUp::TitleField(int row) const {
    switch (row) {
        case 0:
            return EditWeather;
        case 1:
            return EditEnv;
        case 2:
            return EditGrow;
        default:
            return EditStump;
    }
}

void TFormOrExecUp::IroBtnSelectClick(int row) {
    HideSideWindows();
    QLineEdit* field = TitleField(row);
    std::unique_ptr<TFormOrDataLS> list;
    switch (row) {
        case 0:
            list = std::make_unique<TFormOrWeatLS>(manage_, this);
            break;
        case 1:
            list = std::make_unique<TFormOrEnvLS>(manage_, this);
            break;
        case 2:
            list = std::make_unique<TFormOrGrowLS>(manage_, this);
            break;
        default:
            list = std::make_unique<TFormOrStumLS>(manage_, this);
            break;
    }
    // The cultivation list opens with no title chosen in advance; the other three lists start on
    // the current field text. The field changes only when SelectTitle returns true.
    if (row != 1) list->SelectedTitle = field->text();
    if (list->SelectTitle()) field->setText(list->SelectedTitle);
    // The list window is destroyed before the side windows are shown again.
    list.reset();
    ShowSideWindows();
}

void TFormOrExecUp::IroBtnViewClick(int row) {
    const QString title = TitleField(row)->text();
    // An empty title opens nothing, and the side windows are left as they are.
    if (title.isEmpty()) return;
    HideSideWindows();
    switch (row) {
        case 0:
            // Each viewer or editor is a temporary that lives for one ExecuteUpdate inside
            // OrGuarded; the side windows come back afterwards in every case.
            OrGuarded(this, [&] { TFormOrWeatVw(manage_, this).ExecuteUpdate(title); });
            break;
        case 1:
            OrGuarded(this, [&] { TFormOrEnvUp(manage_, this).ExecuteUpdate(title); });
            break;
        case 2:
            OrGuarded(this, [&] { TFormOrGrowUp(manage_, this).ExecuteUpdate(title); });
            break;
        case 3:
            OrGuarded(this, [&] { TFormOrStumUp(manage_, this).ExecuteUpdate(title); });
            break;
        default:
            break;
    }
    ShowSideWindows();
}

void TFormOrExecUp::IroBtnSimuExecuteClick() {
    if (Running()) return;
    // The data set's lock is taken before it is saved (another run of it, also in
    // another program, stops this one here) and held until the run has ended.
    std::shared_ptr<TRunLock> lock;
    if (!OrGuarded(this, [&] {
            const std::string typed = S(EditTitle->text());
            if (!typed.empty()) {
                CheckTitle(typed);
                // Taking the lock under the typed title before SaveData means a data set already
                // running is refused before its file is overwritten.
                lock = TRunLock::Take(manage_.ResultFolderName(typed), typed);
            }
            SaveData();
            if (!lock)
                lock = TRunLock::Take(manage_.ResultFolderName(Params->Title), Params->Title);
        }))
        return;
    // Days the weather set does not hold run as days of 0 degrees without rain: asked
    // before the run starts.
    const std::string warning = WeatherSpanWarning(manage_, *Params);
    if (!warning.empty() &&
        !WynAskYesNo(this, Q(warning) + QStringLiteral("\n\nこのまま計算しますか？")))
        return;
    HideSideWindows();
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(Params->Days > 0 ? Params->Days : 1);  // 0..0 would be a busy bar
    LabelDays->clear();
    // Start returns false when another simulation is running. The local lock is then dropped on
    // return, and the window stays usable.
    if (!run_->Start(*Params, PrintIndex(), FormOrExecPR->GetOutputSet(),
                     FormOrExecPR->GetRowMode(), *presenter_)) {
        WynShowMessage(this, QStringLiteral("別のシミュレーションを実行中です"));
        ShowSideWindows();
        return;
    }
    // The lock moves into runLock_ and is released only in RunFinished.
    runLock_ = std::move(lock);
    SetRunning(true);
}

bool TFormOrExecUp::Running() const { return run_ && run_->Running(); }

void TFormOrExecUp::RunCancelClick() {
    if (!Running()) return;
    run_->Cancel();
    if (runMsg_) {
        runMsg_->ShowMsg(QStringLiteral("シミュレーション中止中"));
        runMsg_->IroBtnCancel->setEnabled(false);
    }
}

void TFormOrExecUp::SetRunning(bool running) {
    running_ = running;
    // Nothing that would change the data set, its conditions or the outputs, or start
    // another run, while the run lasts; the progress bar and its label stay as they are.
    for (QWidget* w : std::initializer_list<QWidget*>{
             EditTitle, MaskEditDayCalcStart, EditCalcDays, EditWeather, EditEnv, EditGrow,
             EditStump, RadioGroupPrint, IroBtnSimuExecute, CheckBoxTidy})
        w->setEnabled(!running);
    for (int i = 0; i < 4; ++i) {
        IroBtnSelect[i]->setEnabled(!running);
        IroBtnView[i]->setEnabled(!running);
    }
    MainMenu1->setEnabled(!running);
    MenuSave->setEnabled(!running);
    MenuExit->setEnabled(!running);
    if (running) {
        FormOrExecPR->hide();
        FormOrExcelSL->hide();
        // The message window is made on the first run and reused; its cancel button is connected
        // once.
        if (!runMsg_) {
            runMsg_ =
                std::make_unique<TFormOrMsg>(this);  // a window of the editor: not blocked by it
            runMsg_->ShowCancel(QStringLiteral("計算中止"));
            connect(runMsg_->IroBtnCancel, &QAbstractButton::clicked, this,
                    &TFormOrExecUp::RunCancelClick);
        }
        // The button is enabled again because RunCancelClick disables it after a stop request in
        // an earlier run.
        runMsg_->IroBtnCancel->setEnabled(true);
        runMsg_->ShowMsg(QStringLiteral("シミュレーション計算中"));
    } else if (runMsg_) {
        runMsg_->hide();
    }
}

void TFormOrExecUp::RunFinished(int outcome, const QString& message) {
    // ClosingAfterRun is read first; when it is set, no stop message is shown and the side windows
    // stay hidden.
    const bool closing = run_->ClosingAfterRun();
    runLock_.reset();
    SetRunning(false);
    if (outcome == TOrSimuRun::Succeeded)
        Ran = true;
    else if (outcome == TOrSimuRun::Failed)
        WynShowError(this, message);  // after the run's "シミュレーション異常終了"
    else if (!closing)
        WynShowMessage(
            this,
            ProgressBar1->value() > 0
                ? message + QStringLiteral("（%1 日目まで計算しました）").arg(ProgressBar1->value())
                : message);
    if (!closing) ShowSideWindows();
}

void TFormOrExecUp::OnProgress() {
    // Example: the fourth DayStarted sets the bar to 4 and the label to "4日目".
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    LabelDays->setText(QString::number(ProgressBar1->value()) + QStringLiteral("日目"));
}
