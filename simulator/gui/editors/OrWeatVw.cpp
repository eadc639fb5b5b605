/*
 * Builds the hub's window and menu, then sends each entry point (new, update, delete) through
 * SetUpMode and ShowWeather before running the window modally. The table is filled row by row from
 * the set's days, and shown_ keeps the texts each row held when it was drawn, so ReadTable can
 * pass them to ReadWeatherDayTexts together with the texts the table holds now. Saving reads the
 * table back into the set, writes the file and records the title as the set's own, while delete
 * mode removes the file behind FilePath instead. The day editor works on the same TWeather; the
 * dew chooser and the merge window hand back a new set that replaces Weather and is redrawn in
 * full.
 */
#include "OrWeatVw.h"

#include "IroBtn.h"
#include "OrBltmLS.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrWeatAm.h"
#include "OrWeatLS.h"
#include "OrWeatMG.h"
#include "OrWeatNw.h"
#include "OrWeatPR.h"
#include "OrWeatUp.h"
#include "OrWeatWt.h"
#include "OrWeath.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

TFormOrWeatVw::TFormOrWeatVw(TDMOrManage& manage, QWidget* parent)
    : TFormWynBase(parent), Weather(std::make_unique<TWeather>(manage)), manage_(manage) {
    setWindowTitle(QStringLiteral("ｼﾐｭﾚｰｼｮﾝ気象データ設定"));
    SetClientSize(1180, 620);
    // Both captions are kept so SetUpMode can append a mode suffix to the plain title and give the
    // save menu its own text back outside delete mode.
    BaseCaption = windowTitle();
    SaveCaption = MenuSave->text();

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    PanelTitle = new QWidget(Client());
    auto* pt = new QHBoxLayout(PanelTitle);
    pt->setContentsMargins(0, 0, 0, 0);
    pt->addWidget(new QLabel(QStringLiteral("タイトル"), PanelTitle));
    EditTitle = new QLineEdit(PanelTitle);
    EditTitle->setMinimumWidth(520);
    pt->addWidget(EditTitle, 1);
    top->addWidget(PanelTitle, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("データの期間"), Client()));
    StaticTextKikan = new QLabel(Client());
    StaticTextKikan->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticTextKikan->setMinimumWidth(130);
    StaticTextKikan->setAlignment(Qt::AlignCenter);
    top->addWidget(StaticTextKikan);
    top->addSpacing(16);
    IroBtnOrWeatUP = new TIroBtn(QStringLiteral("修正画面を表示"), Client(), IroColors::Yellow);
    IroBtnOrWeatUP->setFixedSize(140, 28);
    top->addWidget(IroBtnOrWeatUP);
    v->addLayout(top);

    const std::vector<std::string> headings = WeatherTableHeadings();
    StringGridWeather = new QTableWidget(0, WeatherTableColumns, Client());
    QStringList labels;
    for (const std::string& h : headings) labels << Q(h);
    StringGridWeather->setHorizontalHeaderLabels(labels);
    StringGridWeather->verticalHeader()->hide();
    StringGridWeather->verticalHeader()->setDefaultSectionSize(20);
    StringGridWeather->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridWeather->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridWeather->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridWeather->setFont(WynGothicFont(13));
    StringGridWeather->horizontalHeader()->setFont(WynGothicFont(13));
    // Date gets 52, columns from WeatherColWind up to but not including WeatherColWetness get 36,
    // the rest 44; the listed columns get 14 more, so WeatherColWind ends at 36 + 14 = 50 and
    // WeatherColDate stays at 52.
    for (int c = 0; c < WeatherTableColumns; ++c) {
        int w = 44;
        if (c == WeatherColDate)
            w = 52;
        else if (c >= WeatherColWind && c < WeatherColWetness)
            w = 36;
        StringGridWeather->setColumnWidth(
            c, c == WeatherColTemperature || c == WeatherColWind || c == WeatherColRain ||
                       c == WeatherColWetness || c == WeatherColDewOnset ||
                       c == WeatherColDewHeavy || c == WeatherColDewEnd
                   ? w + 14
                   : w);
    }
    QPalette pal = StringGridWeather->palette();
    pal.setColor(QPalette::Base, QColor(0xB0, 0xFF, 0xFF));
    StringGridWeather->setPalette(pal);
    v->addWidget(StringGridWeather, 1);

    // Menu: the operations on the set before the base's save and exit.
    MenuMerge = new QAction(QStringLiteral("別の気象データの一部分を合成する..."), this);
    MenuDew = new QAction(QStringLiteral("結露情報を設定する..."), this);
    MenuSepMerge = new QAction(this);
    MenuSepMerge->setSeparator(true);
    MenuPrint = new QAction(QStringLiteral("気象データの印刷"), this);
    auto* sepPrint = new QAction(this);
    sepPrint->setSeparator(true);
    // Inserted ahead of MenuSave, so these actions come before the base's save and exit entries.
    MenuFile->insertActions(MenuSave, {MenuMerge, MenuDew, MenuSepMerge, MenuPrint, sepPrint});

    // Drops every connection from MenuSave to this form, so a triggered save runs MenuSaveClick
    // alone and not also any handler connected earlier.
    disconnect(MenuSave, nullptr, this, nullptr);
    connect(MenuSave, &QAction::triggered, this, &TFormOrWeatVw::MenuSaveClick);
    connect(MenuMerge, &QAction::triggered, this, &TFormOrWeatVw::MenuMergeClick);
    connect(MenuDew, &QAction::triggered, this, &TFormOrWeatVw::MenuDewClick);
    connect(MenuPrint, &QAction::triggered, this, &TFormOrWeatVw::MenuPrintClick);
    connect(IroBtnOrWeatUP, &QAbstractButton::clicked, this, &TFormOrWeatVw::IroBtnOrWeatUPClick);
    // The row and column of the click are ignored; the double click also makes that cell current,
    // and IroBtnOrWeatUPClick reads it from there.
    connect(StringGridWeather, &QTableWidget::cellDoubleClicked, this,
            [this] { IroBtnOrWeatUPClick(); });
    EditTitle->installEventFilter(this);

    WynFormCreate();
}

TFormOrWeatVw::~TFormOrWeatVw() = default;

bool TFormOrWeatVw::eventFilter(QObject* watched, QEvent* event) {
    // The check is queued rather than run here, so the focus change finishes first;
    // titleCheckBusy_ is set while EditTitleExit shows its box and refocuses the field, so the
    // focus-out caused by that box queues no second check.
    if (event->type() == QEvent::FocusOut && watched == EditTitle && !titleCheckBusy_)
        QTimer::singleShot(0, this, [this] { EditTitleExit(); });
    return TFormWynBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------
// Entry points

void TFormOrWeatVw::SetUpMode(int mode, const QString& suffix) {
    EditMode = mode;
    setWindowTitle(BaseCaption + suffix);
    // In delete mode (2) only the save menu's text changes and merging, the editor button and the
    // title are shut off; the dew and print menus stay available.
    const bool deleting = mode == 2;
    MenuSave->setText(deleting ? QStringLiteral("削除して終了(&D)") : SaveCaption);
    MenuMerge->setVisible(!deleting);
    MenuSepMerge->setVisible(!deleting);
    IroBtnOrWeatUP->setEnabled(!deleting);
    PanelTitle->setEnabled(!deleting);
}

bool TFormOrWeatVw::ExecuteNew() {
    TFormOrWeatNw chooser(this);
    std::string message;
    // Until a set is made or the user gives up; a failure is shown and the chooser
    // comes back with the choices made.
    while (true) {
        const int tag = chooser.Execute();
        // Tag 0 is the chooser cancelled, and the whole entry point returns false.
        if (tag == 0) return false;
        bool made = false;
        // The loop ends only when no error was raised and a set was made; a cancelled list (made
        // false) or an error brings the chooser back.
        if (OrGuarded(this, [&] { made = MakeNewSet(tag, chooser, message); }) && made) break;
    }
    // A new set owns no file, so SaveData treats any existing file with the typed title as another
    // set's.
    ownTitle_.clear();
    SetUpMode(0, QStringLiteral(" (新規追加)"));
    ShowWeather();
    // The import's notes first, then its message, one box after the other.
    QString notes;
    // Notes are joined one per line, so {"a", "b"} becomes "a\nb".
    for (const std::string& n : notes_) notes += (notes.isEmpty() ? "" : "\n") + Q(n);
    if (!notes.isEmpty() || !message.empty())
        QTimer::singleShot(0, this, [this, notes, message] {
            if (!notes.isEmpty()) WynShowMessage(this, notes);
            if (!message.empty()) WynShowError(this, Q(message));
        });
    return ShowModal() == mrOk;
}

bool TFormOrWeatVw::MakeNewSet(int tag, const TFormOrWeatNw& chooser, std::string& message) {
    message.clear();
    notes_.clear();
    auto fresh = std::make_unique<TWeather>(manage_);
    switch (tag) {
        case 1: {
            TFormOrBltmLS list(manage_, this);
            if (!list.SelectTitle()) return false;
            CheckTitle(S(list.SelectedTitle));
            // An import that yields no days is refused with the file name in the message.
            fresh->ImportMorvican(manage_.MorvicanFileName(S(list.SelectedTitle)));
            if (fresh->DayCount() == 0)
                throw EWynError(Format("%s には気象データがありません",
                                       {manage_.MorvicanFileName(S(list.SelectedTitle))}));
            // The title is made from today's date and the title the source set had.
            fresh->Title = CreatedWeatherTitle(Today(), fresh->Title);
            break;
        }
        case 2: {
            TFormOrWeatLS list(manage_, this);
            if (!list.SelectTitle()) return false;
            CheckTitle(S(list.SelectedTitle));
            fresh->LoadFromFile(manage_.WeatherFileName(S(list.SelectedTitle)));
            fresh->Title = CreatedWeatherTitle(Today(), fresh->Title);
            break;
        }
        case 3:
            // A hand-made set is built from the chooser's start and end texts and keeps the title
            // it was generated with.
            fresh->GenerateByHand(S(chooser.StartText()), S(chooser.EndText()));
            break;
        case 4: {
            TFormOrWeatAm am(manage_, this);
            if (!am.Execute() || !am.Weather) return false;
            // The AMeDAS chooser's set replaces the fresh one, and its message and notes are taken
            // over for ExecuteNew to show.
            fresh = std::move(am.Weather);
            message = am.Message;
            notes_ = am.Notes;
            fresh->Title = CreatedWeatherTitle(Today(), fresh->Title);
            break;
        }
        default:
            return false;
    }
    // Weather is replaced only here, so a cancel or a raised error leaves the previous set in
    // place.
    Weather = std::move(fresh);
    return true;
}

bool TFormOrWeatVw::ExecuteUpdate(const QString& title) {
    // An empty title opens nothing and returns false.
    if (title.isEmpty()) return false;
    CheckTitle(S(title));
    FilePath = Q(manage_.WeatherFileName(S(title)));
    Weather = std::make_unique<TWeather>(manage_);
    Weather->LoadFromFile(S(FilePath));
    // The loaded set's title becomes its own title, so saving under that title overwrites this
    // file instead of being refused.
    ownTitle_ = Weather->Title;
    SetUpMode(1, QStringLiteral(" (修正)"));
    ShowWeather();
    return ShowModal() == mrOk;
}

bool TFormOrWeatVw::ExecuteDelete(const QString& title) {
    if (title.isEmpty()) return false;
    CheckTitle(S(title));
    FilePath = Q(manage_.WeatherFileName(S(title)));
    Weather = std::make_unique<TWeather>(manage_);
    Weather->LoadFromFile(S(FilePath));
    ownTitle_ = Weather->Title;
    SetUpMode(2, QStringLiteral(" (削除)"));
    ShowWeather();
    return ShowModal() == mrOk;
}

// ---------------------------------------------------------------------------------
// The table

QString TFormOrWeatVw::PeriodText() const {
    if (!Weather || Weather->StartDate == 0 || Weather->EndDate == 0) return QString();
    return Q(DateToMonthDay(Weather->StartDate)) + QStringLiteral("～") +
           Q(DateToMonthDay(Weather->EndDate));
}

void TFormOrWeatVw::ShowWeather() {
    if (!Weather) throw EWynError("Weather (気象データ)オブジェクトが設定されていません");
    // The current row is kept across the redraw.
    const int keep = SelectedDay();
    StaticTextKikan->setText(PeriodText());
    EditTitle->setText(Q(Weather->Title));
    // Repaints are held back while every row is rebuilt and released afterwards.
    StringGridWeather->setUpdatesEnabled(false);
    StringGridWeather->clearContents();
    StringGridWeather->setRowCount(Weather->DayCount());
    // One empty entry per day, so every row ShowDay draws has a slot in shown_.
    shown_.assign(static_cast<std::size_t>(Weather->DayCount()), {});
    for (int k = 0; k < Weather->DayCount(); ++k) ShowDay(k);
    StringGridWeather->setUpdatesEnabled(true);
    // With no current row (-1) the first day is selected; a kept row past the end is clamped, e.g.
    // 40 with 30 days selects row 29.
    SelectDay(keep < 0 ? 0 : std::min(keep, Weather->DayCount() - 1));
}

void TFormOrWeatVw::ShowDay(int index) {
    // Indexes outside the set or the table are ignored.
    if (!Weather || index < 0 || index >= Weather->DayCount() ||
        index >= StringGridWeather->rowCount())
        return;
    std::vector<std::string> texts = WeatherDayTexts(Weather->GetDay(index));
    for (int c = 0; c < WeatherTableColumns; ++c) {
        auto* item = new QTableWidgetItem(Q(texts[static_cast<std::size_t>(c)]));
        // Date and the columns from WeatherColRain up to WeatherColWetness are centred, every
        // other column right-aligned.
        const bool centred = c == WeatherColDate || (c >= WeatherColRain && c < WeatherColWetness);
        item->setTextAlignment(centred ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        StringGridWeather->setItem(index, c, item);
    }
    // Grows shown_ when a row is drawn past its end.
    if (static_cast<std::size_t>(index) >= shown_.size())
        shown_.resize(static_cast<std::size_t>(index) + 1);
    // The texts just drawn become the row's reference for ReadTable.
    shown_[static_cast<std::size_t>(index)] = std::move(texts);
}

void TFormOrWeatVw::SelectDay(int index) {
    if (index < 0 || index >= StringGridWeather->rowCount()) return;
    StringGridWeather->setCurrentCell(index, 0);
    StringGridWeather->scrollToItem(StringGridWeather->item(index, 0));
}

int TFormOrWeatVw::SelectedDay() const { return StringGridWeather->currentRow(); }

void TFormOrWeatVw::ReadTable() {
    // Bounded by both the day count and the row count.
    for (int k = 0; k < Weather->DayCount() && k < StringGridWeather->rowCount(); ++k) {
        std::vector<std::string> texts;
        texts.reserve(WeatherTableColumns);
        for (int c = 0; c < WeatherTableColumns; ++c) {
            const QTableWidgetItem* item = StringGridWeather->item(k, c);
            // A cell with no item is read as an empty text.
            texts.push_back(item ? S(item->text()) : std::string());
        }
        TWeatherDay day = Weather->GetDay(k);
        // shown_[k] holds the texts drawn for row k, which ShowWeather guarantees for every row it
        // made.
        ReadWeatherDayTexts(day, texts, shown_[static_cast<std::size_t>(k)]);
        Weather->SetDay(k, day);
    }
}

// ---------------------------------------------------------------------------------
// Saving and deleting

void TFormOrWeatVw::CheckModified() {
    // The hub always asks when it is closed other than by its save menu.
    Modified = true;
}

void TFormOrWeatVw::SaveData() {
    if (!Weather) throw EWynError("Weather (気象データ)オブジェクトが設定されていません");
    // The title comes from the field, not from the set.
    const std::string title = S(EditTitle->text());
    if (title.empty()) throw EWynError("タイトルが入力されていないと登録できません");
    CheckTitle(title);
    const std::string file = manage_.WeatherFileName(title);
    // A new set has no file of its own yet: any set of that title is another one.
    if (title != ownTitle_ && FileExists(file)) throw EWynError("同じ名前のタイトルが存在します");
    // The table is read back before writing, so the file holds what the table shows.
    ReadTable();
    Weather->SaveToFile(file);
    Weather->Title = title;
    // Once saved, the title is the set's own, and a later save under it passes the existence
    // check.
    ownTitle_ = title;
}

bool TFormOrWeatVw::EditTitleExit() {
    const std::string title = S(EditTitle->text());
    // Delete mode, an unchanged title and an empty title pass without a check; an empty title is
    // refused later by SaveData.
    if (EditMode == 2 || title == ownTitle_ || title.empty()) return true;
    QString message;
    try {
        CheckTitle(title);  // the title becomes a file name
        if (!FileExists(manage_.WeatherFileName(title))) return true;
        message = QStringLiteral("同じ名前のタイトルが存在します");
    } catch (const std::exception& e) {
        // The message CheckTitle raised is shown as it is.
        message = QString::fromUtf8(e.what());
    }
    titleCheckBusy_ = true;
    WynShowError(this, message);
    EditTitle->setFocus();
    titleCheckBusy_ = false;
    return false;
}

void TFormOrWeatVw::MenuSaveClick() {
    if (EditMode == 2) {
        // Delete mode: the file behind FilePath is removed after a confirmation.
        if (!OrAskOkCancel(this, QStringLiteral("削除して良いですか？"))) return;
        const std::string path = S(FilePath);
        std::remove(path.c_str());
        // The result of std::remove is not used; success is judged by the file being gone
        // afterwards.
        if (FileExists(path)) {
            WynShowError(this, Q(Format("%s を削除できませんでした", {path})));
            return;
        }
        // The window closes with OK only once the file no longer exists.
        SetModalResult(mrOk);
        return;
    }
    // OK only when SaveData raised nothing; otherwise the window stays open with the error shown.
    if (OrGuarded(this, [this] { SaveData(); })) SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------------
// The secondary windows

void TFormOrWeatVw::IroBtnOrWeatUPClick() {
    if (EditMode == 2 || !Weather || Weather->DayCount() == 0) return;
    // With no current row the editor starts on the first day.
    const int row = SelectedDay() < 0 ? 0 : SelectedDay();
    // Row k stands for StartDate + k, so row 3 of a set starting on day D opens D + 3.
    Weather->SetCurrentDate(Weather->StartDate + row);
    {
        // The editor lives in its own block and is destroyed before the row is redrawn.
        TFormOrWeatUp editor(manage_, *Weather, this);
        editor.ShowModal();
    }
    // However the editor was closed, it stored the day it showed last.
    ShowDay(Weather->CurrentIndex);
    // Only the editor's last day is redrawn and selected, not the whole table.
    SelectDay(Weather->CurrentIndex);
}

void TFormOrWeatVw::MenuDewClick() {
    if (!Weather) return;
    TFormOrWeatWt chooser(manage_, *Weather, this);
    // A cancel or no set returned leaves Weather unchanged.
    if (!chooser.Execute() || !chooser.Weather) return;
    Weather = std::move(chooser.Weather);
    // The returned set replaces Weather and every row is redrawn.
    OrGuarded(this, [this] { ShowWeather(); });
}

void TFormOrWeatVw::MenuMergeClick() {
    // Merging is refused in delete mode.
    if (EditMode == 2 || !Weather) return;
    TFormOrWeatMG merge(manage_, *Weather, this);
    if (!merge.Execute() || !merge.Merged) return;
    Weather = std::move(merge.Merged);
    OrGuarded(this, [this] { ShowWeather(); });
}

void TFormOrWeatVw::MenuPrintClick() {
    // An empty table is reported instead of opening the report.
    if (StringGridWeather->rowCount() == 0) {
        WynShowMessage(this, QStringLiteral("印刷する気象データがありません"));
        return;
    }
    TFormOrWeatPR report(this);
    report.OutputDir = Q(manage_.WeatherDir);
    // The report gets the title and period as shown and reads the table itself.
    report.SetData(EditTitle->text(), StaticTextKikan->text(), StringGridWeather);
    OrGuarded(this, [&] { report.PrintReport(this); });
}
