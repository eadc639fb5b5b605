/*
 * Editor for one イネ株情報 set: a title, a chosen lines/races set (同質遺伝子系統), a grid with one row per
 * line, and one tab per race whose values fill the grid's per-race columns. The line and dynamics
 * cells are picked through two combo boxes laid over the current row; the other cells are typed
 * and checked on leaving. Changing tab first checks and stores the race on display (shownTab_)
 * into Params, and goes back to that tab if this fails; changingTab_ silences TabChange while tabs
 * are changed in code, and deletingRace_ skips storing a race just removed. Saving checks
 * everything, writes it into Params and saves; dirty_ and the baseline title and set text feed
 * CheckModified.
 */
#include "OrStumUp.h"

#include "IroBtn.h"
#include "OrEditField.h"
#include "OrGuiUtil.h"
#include "OrInheLS.h"
#include "OrInheUp.h"
#include "OrLeaveCheck.h"
#include "OrManage.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pixel height of each grid row, used as the vertical header's default section size.
constexpr int RowHeight = 22;
// Pixel width of the scLine column; each later column is as wide as its header text plus padding.
constexpr int LineColumnWidth = 130;

// Selects the text in the combo box; a name the lines/races set does not have (a set
// changed or missing since) is added, so that the set's own names stay shown.
void SelectName(QComboBox* combo, const QString& text) {
    // Index 0 is the empty item that LoadInheritLists puts first in both combo boxes.
    if (text.isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    int at = combo->findText(text);
    // findText gives -1 when the text is missing; the appended item is then the last one.
    if (at < 0) {
        combo->addItem(text);
        at = combo->count() - 1;
    }
    combo->setCurrentIndex(at);
}

}  // namespace

TFormOrStumUp::TFormOrStumUp(TDMOrManage& manage, QWidget* parent)
    : TFormOrCondUp(manage, QStringLiteral("イネ株情報設定"), parent),
      Params(std::make_unique<TStumpParams>(manage)) {
    // Layout: title and set row on top, line/race buttons with the race panel, the grid, and the
    // race tab bar below it.
    SetClientSize(1080, 640);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    PanelBody = new QWidget(Client());
    outer->addWidget(PanelBody);
    auto* v = new QVBoxLayout(PanelBody);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(6);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("タイトル"), PanelBody), 0, 0);
    EditTitle = new QLineEdit(PanelBody);
    EditTitle->setFixedWidth(500);
    top->addWidget(EditTitle, 0, 1, 1, 3, Qt::AlignLeft);
    top->addWidget(new QLabel(QStringLiteral("同質遺伝子系統"), PanelBody), 1, 0);
    EditInherit = new QLineEdit(PanelBody);
    EditInherit->setFixedWidth(500);
    EditInherit->setReadOnly(true);  // chosen with "ﾌｧｲﾙ選択"
    top->addWidget(EditInherit, 1, 1);
    IroBtnSelectInherit = new TIroBtn(QStringLiteral("ﾌｧｲﾙ選択"), PanelBody, IroColors::Yellow);
    IroBtnViewInherit = new TIroBtn(QStringLiteral("内容表示"), PanelBody, IroColors::Olive);
    for (TIroBtn* b : {IroBtnSelectInherit, IroBtnViewInherit}) b->setFixedSize(90, 26);
    top->addWidget(IroBtnSelectInherit, 1, 2);
    top->addWidget(IroBtnViewInherit, 1, 3);
    top->setColumnStretch(4, 1);
    v->addLayout(top);

    auto* buttons = new QHBoxLayout;
    IroBtnInheritAdd = new TIroBtn(QStringLiteral("系統の追加"), PanelBody, IroColors::Aqua);
    IroBtnInheritDelete = new TIroBtn(QStringLiteral("系統の削除"), PanelBody, IroColors::Aqua);
    IroBtnRaceAdd = new TIroBtn(QStringLiteral("レースの追加"), PanelBody, IroColors::Lime);
    IroBtnRaceDelete = new TIroBtn(QStringLiteral("レースの削除"), PanelBody, IroColors::Lime);
    for (TIroBtn* b : {IroBtnInheritAdd, IroBtnInheritDelete, IroBtnRaceAdd, IroBtnRaceDelete}) {
        b->setFixedSize(120, 28);
        buttons->addWidget(b);
    }
    buttons->addSpacing(20);

    PanelRace = new QWidget(PanelBody);
    auto* race = new QHBoxLayout(PanelRace);
    race->setContentsMargins(0, 0, 0, 0);
    race->addWidget(new QLabel(QStringLiteral("いもち病菌レース"), PanelRace));
    ComboBoxGermRace = new QComboBox(PanelRace);
    ComboBoxGermRace->setMinimumWidth(160);
    race->addWidget(ComboBoxGermRace);
    race->addSpacing(10);
    race->addWidget(new QLabel(QStringLiteral("感染日"), PanelRace));
    MaskEditDay = new QLineEdit(PanelRace);
    // Month/day digits; the character after the semicolon makes unfilled positions show as spaces.
    MaskEditDay->setInputMask(QStringLiteral("99/99; "));
    MaskEditDay->setFixedWidth(64);
    race->addWidget(MaskEditDay);
    race->addSpacing(10);
    race->addWidget(new QLabel(QStringLiteral("感染葉"), PanelRace));
    // Starts at "0", which the leaving check below lets through without parsing.
    EditLeaf = new QLineEdit(QStringLiteral("0"), PanelRace);
    EditLeaf->setMaxLength(4);
    EditLeaf->setFixedWidth(50);
    race->addWidget(EditLeaf);
    buttons->addWidget(PanelRace);
    buttons->addStretch();
    v->addLayout(buttons);

    StringGridParams = new QTableWidget(0, StumpColumnCount, PanelBody);
    StringGridParams->setFont(WynGothicFont(14));
    StringGridParams->verticalHeader()->hide();
    StringGridParams->verticalHeader()->setDefaultSectionSize(RowHeight);
    StringGridParams->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGridParams->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridParams->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // A dynamic property on the grid, set to 1, for code that reads it by name.
    StringGridParams->setProperty("WynFixedCols", 1);
    QStringList headers;
    for (const char* h : StumpColumnHeaders) headers << QString::fromUtf8(h);
    StringGridParams->setHorizontalHeaderLabels(headers);
    const QFontMetrics fm(StringGridParams->horizontalHeader()->font());
    StringGridParams->setColumnWidth(scLine, LineColumnWidth);
    // Each column after scLine is sized to its header: for a header 60 pixels wide the column gets
    // 60 + 4 + 12 = 76.
    for (int c = 1; c < StumpColumnCount; ++c)
        StringGridParams->setColumnWidth(c, fm.horizontalAdvance(headers[c]) + 4 + 12);
    OrGridColours(StringGridParams);
    v->addWidget(StringGridParams, 1);

    // Children of the grid's viewport, so the viewport coordinates of visualRect in PlaceCombos
    // put them right over a cell; both stay hidden until PlaceCombos shows them.
    ComboBoxInherit = new QComboBox(StringGridParams->viewport());
    ComboBoxArea = new QComboBox(StringGridParams->viewport());
    ComboBoxInherit->hide();
    ComboBoxArea->hide();
    // Item k of ComboBoxArea is fungus dynamics k, so its current index is the DynamicsIndex kept
    // as UserRole data on the dynamics cell.
    for (int k = 0; k < manage_.FungusDynamicsCount(); ++k)
        ComboBoxArea->addItem(Q(manage_.FungusDynamicsName(k)));
    // Lets eventFilter see the line combo box losing focus, where an empty choice is handled.
    ComboBoxInherit->installEventFilter(this);

    TabSetRace = new QTabBar(PanelBody);
    TabSetRace->setShape(QTabBar::TriangularSouth);
    TabSetRace->setExpanding(false);
    TabSetRace->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 3px 12px; border: 1px solid #808080; "
                       "background: #c0c0c0; } QTabBar::tab:selected { background: yellow; }"));
    v->addWidget(TabSetRace, 0, Qt::AlignLeft);

    SelectAllOnEntry(EditLeaf);
    // The values the run takes are checked when their field is left.
    // (A leaf not given yet is named when the race is stored.)
    OrCheckOnLeaving(EditLeaf, [](const std::string& t) {
        // Empty text or "0" passes; any other text goes through StumpInfectionLeafOf, whose result
        // is dropped so that only its check counts.
        if (!QString::fromStdString(t).trimmed().isEmpty() && t != "0") StumpInfectionLeafOf(t);
    });
    OrCheckCellsOnLeaving(StringGridParams, [this](int row, int col, const std::string&) {
        const TStumpRaceForm form = RaceForm();
        // Only the typed cells between scLine and scDynamics are checked, and only for rows
        // RaceForm returns; it returns none while the grid holds only its empty placeholder row.
        if (col > scLine && col < scDynamics && static_cast<std::size_t>(row) < form.Rows.size())
            StumpCellValue(form, static_cast<std::size_t>(row), col);
    });
    connect(IroBtnSelectInherit, &QAbstractButton::clicked, this,
            &TFormOrStumUp::IroBtnSelectInheritClick);
    connect(IroBtnViewInherit, &QAbstractButton::clicked, this,
            &TFormOrStumUp::IroBtnViewInheritClick);
    connect(IroBtnInheritAdd, &QAbstractButton::clicked, this,
            &TFormOrStumUp::IroBtnInheritAddClick);
    connect(IroBtnInheritDelete, &QAbstractButton::clicked, this,
            &TFormOrStumUp::IroBtnInheritDeleteClick);
    connect(IroBtnRaceAdd, &QAbstractButton::clicked, this, &TFormOrStumUp::IroBtnRaceAddClick);
    connect(IroBtnRaceDelete, &QAbstractButton::clicked, this,
            &TFormOrStumUp::IroBtnRaceDeleteClick);
    // activated is emitted only for a choice made by the user, so SelectName and PlaceCombos
    // setting an index in code do not run these handlers.
    connect(ComboBoxGermRace, &QComboBox::activated, this, [this] { ComboBoxGermRaceChange(); });
    connect(ComboBoxInherit, &QComboBox::activated, this, [this] { ComboBoxInheritChange(); });
    connect(ComboBoxArea, &QComboBox::activated, this, [this] { ComboBoxAreaChange(); });
    connect(TabSetRace, &QTabBar::currentChanged, this, &TFormOrStumUp::TabChange);
    // The overlay combo boxes follow the current cell and both scroll bars.
    connect(StringGridParams, &QTableWidget::currentCellChanged, this, [this] { PlaceCombos(); });
    connect(StringGridParams->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { PlaceCombos(); });
    connect(StringGridParams->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { PlaceCombos(); });
    FinishCreate();

    // One unnamed row with default values stands for a set without lines; the race panel and grid
    // stay disabled until a race tab exists.
    StringGridParams->setRowCount(1);
    SetRow(0, StumpDefaultRow(manage_), true);
    PanelRace->setEnabled(false);
    StringGridParams->setEnabled(false);
    UpdateButtons();
}

TFormOrStumUp::~TFormOrStumUp() = default;

std::string TFormOrStumUp::DataFileName(const std::string& title) const {
    return manage_.StumpFileName(title);
}

std::string TFormOrStumUp::LoadedTitle() const { return Params ? Params->Title : std::string(); }

int TFormOrStumUp::RaceTab() const { return TabSetRace->currentIndex(); }

// With a single fungus dynamics there is nothing to choose, and PlaceCombos keeps ComboBoxArea
// hidden.
bool TFormOrStumUp::InUse() const { return manage_.FungusDynamicsCount() > 1; }

// ---------------------------------------------------------------------------
// Rows

void TFormOrStumUp::SetRow(int row, const TStumpRow& values, bool withName) {
    // With withName false the scLine cell is left alone, so showing another race rewrites only the
    // per-race values and keeps the line names.
    for (int c = 0; c < StumpColumnCount; ++c) {
        if (c == scLine && !withName) continue;
        QTableWidgetItem* item = StringGridParams->item(row, c);
        // Items are made on first use; the line and dynamics cells get no ItemIsEditable flag and
        // change only through the combo boxes.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(c == scLine || c == scDynamics
                                       ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignRight | Qt::AlignVCenter);
            if (c == scLine || c == scDynamics)
                item->setFlags(Qt::ItemIsEnabled |
                               Qt::ItemIsSelectable);  // chosen in the combo boxes
            StringGridParams->setItem(row, c, item);
        }
        item->setText(Q(values.Cells[c]));
    }
    // The text of the dynamics cell is for display; the index kept here is what Row reads back and
    // PlaceCombos selects.
    StringGridParams->item(row, scDynamics)->setData(Qt::UserRole, values.DynamicsIndex);
}

TStumpRow TFormOrStumUp::Row(int row) const {
    TStumpRow r;
    // A row reads every column's text plus the dynamics index; without a dynamics item the index
    // keeps TStumpRow's default.
    for (int c = 0; c < StumpColumnCount; ++c) r.Cells[c] = S(OrCellText(StringGridParams, row, c));
    if (const QTableWidgetItem* item = StringGridParams->item(row, scDynamics))
        r.DynamicsIndex = item->data(Qt::UserRole).toInt();
    return r;
}

// One name per grid row, so the placeholder row gives one empty name.
std::vector<std::string> TFormOrStumUp::RowLines() const {
    std::vector<std::string> names;
    for (int r = 0; r < StringGridParams->rowCount(); ++r)
        names.push_back(S(OrCellText(StringGridParams, r, scLine)));
    return names;
}

TStumpRaceForm TFormOrStumUp::RaceForm() const {
    OrCommitEdit(StringGridParams);
    TStumpRaceForm f;
    f.RaceName = S(ComboBoxGermRace->currentText());
    f.DateText = S(MaskEditDay->text());
    f.LeafText = S(EditLeaf->text());
    const int rows = StringGridParams->rowCount();
    // A single row with an empty line name counts as no line: the form then has the race fields
    // but no Rows.
    if (rows == 1 && OrCellText(StringGridParams, 0, scLine).isEmpty()) return f;  // no line yet
    for (int r = 0; r < rows; ++r) f.Rows.push_back(Row(r));
    return f;
}

void TFormOrStumUp::PlaceCombos() {
    const int row = StringGridParams->currentRow();
    // Shown only with a current row, an enabled grid and at least one race tab.
    const bool show = row >= 0 && StringGridParams->isEnabled() && TabSetRace->count() > 0;
    if (!show) {
        ComboBoxInherit->hide();
        ComboBoxArea->hide();
        return;
    }
    auto place = [this, row](QComboBox* combo, int col) {
        const QRect cell = StringGridParams->visualRect(StringGridParams->model()->index(row, col));
        // Two pixels wider than the cell, over the full cell height.
        combo->setGeometry(cell.x(), cell.y(), cell.width() + 2, cell.height());
        combo->show();
        combo->raise();
    };
    place(ComboBoxInherit, scLine);
    // The row's line name is selected, or added to the list if the set no longer has it.
    SelectName(ComboBoxInherit, OrCellText(StringGridParams, row, scLine));
    if (InUse()) {
        place(ComboBoxArea, scDynamics);
        ComboBoxArea->setCurrentIndex(
            StringGridParams->item(row, scDynamics)->data(Qt::UserRole).toInt());
    } else {
        ComboBoxArea->hide();
    }
}

void TFormOrStumUp::UpdateButtons() {
    const bool races = TabSetRace->count() > 0;
    // A race needs a chosen set; adding lines, deleting races and the race panel and grid need a
    // race; deleting a line also needs row 0 to be named, so the placeholder row alone cannot be
    // deleted.
    IroBtnRaceAdd->setEnabled(!EditInherit->text().isEmpty());
    IroBtnRaceDelete->setEnabled(races);
    IroBtnInheritAdd->setEnabled(races);
    IroBtnInheritDelete->setEnabled(races && StringGridParams->rowCount() > 0 &&
                                    !OrCellText(StringGridParams, 0, scLine).isEmpty());
    PanelRace->setEnabled(races);
    StringGridParams->setEnabled(races);
}

// ---------------------------------------------------------------------------
// Loading and the lines/races set

void TFormOrStumUp::LoadInheritLists() {
    // Both lists are rebuilt with an empty first item; with no set chosen they hold only that
    // item. The race name shown before is selected again by text, and added if the new set lacks
    // it.
    inherit_ = TInherit();
    const QString keepRace = ComboBoxGermRace->currentText();
    ComboBoxInherit->clear();
    ComboBoxGermRace->clear();
    ComboBoxInherit->addItem(QString());
    ComboBoxGermRace->addItem(QString());
    const std::string title = S(EditInherit->text());
    if (!title.empty()) {
        CheckTitle(title);
        inherit_.LoadFromFile(manage_.InheritFileName(title));
    }
    for (const TInheritLine& line : inherit_.Lines) ComboBoxInherit->addItem(Q(line.Name));
    for (const std::string& race : inherit_.RaceNames) ComboBoxGermRace->addItem(Q(race));
    SelectName(ComboBoxGermRace, keepRace);
}

void TFormOrStumUp::LoadData() {
    if (!Params) throw EWynError("StumpParams (株情報)オブジェクトが設定されていません");
    Params->LoadFromFile(S(FilePath));
    EditTitle->setText(Q(Params->Title));
    EditInherit->setText(Q(Params->InheritTitle));
    // A lines/races set that cannot be read leaves the lists empty; another can be chosen.
    OrGuarded(this, [this] { LoadInheritLists(); });
    const int lines = Params->LineCount();
    // At least one row, so a set with no lines shows the placeholder row.
    StringGridParams->setRowCount(std::max(1, lines));
    // Row 0 gets defaults first for the case of no lines; with lines the loop overwrites it with
    // each line's name and values for race 0.
    SetRow(0, StumpDefaultRow(manage_), true);
    for (int l = 0; l < lines; ++l) SetRow(l, StumpRowOf(*Params, l, 0, manage_), true);
    // Without this, removing and adding tabs would run TabChange and store the form into a race
    // index that no longer matches.
    changingTab_ = true;
    while (TabSetRace->count() > 0) TabSetRace->removeTab(0);
    for (int r = 0; r < Params->RaceCount(); ++r) TabSetRace->addTab(Q(Params->RaceName(r)));
    changingTab_ = false;
    shownTab_ = -1;
    // The first added tab already became current while TabChange was silenced, so
    // setCurrentIndex(0) may emit nothing; shownTab_ and ShowRace are set here directly.
    if (Params->RaceCount() > 0) {
        TabSetRace->setCurrentIndex(0);
        shownTab_ = 0;
        ShowRace(0);
    }
    UpdateButtons();
    // What was just loaded counts as unchanged.
    dirty_ = false;
}

void TFormOrStumUp::PrepareNew() {
    // A new set gets a title made from today's date and no lines/races set.
    EditTitle->setText(Q(StumpNewTitle(Today())));
    EditInherit->clear();
    UpdateButtons();
}

void TFormOrStumUp::PrepareUpdate() {
    UpdateButtons();
    if (TabSetRace->count() > 0) {
        // Row 0 becomes current so the combo boxes appear over it.
        StringGridParams->setCurrentCell(0, scArea);
        PlaceCombos();
    }
}

void TFormOrStumUp::TakeBaseline() {
    // CheckModified compares the title and set text with these.
    baselineTitle_ = S(EditTitle->text());
    baselineInherit_ = S(EditInherit->text());
}

// ---------------------------------------------------------------------------
// Races

void TFormOrStumUp::ShowRace(int tab) {
    // A negative tab means no race is selected; the race fields and per-race columns get defaults.
    if (tab < 0) {
        ResetRace();
        return;
    }
    SelectName(ComboBoxGermRace, Q(Params->RaceName(tab)));
    const double date = Params->InfectionDate(tab);
    // A date of 0 means none stored: the field shows LastDateText, the last date that passed
    // CheckRace or was saved.
    MaskEditDay->setText(date != 0 ? Q(DateToMonthDay(date)) : LastDateText);
    EditLeaf->setText(QString::number(Params->InfectionLeaf(tab)));
    for (int r = 0; r < StringGridParams->rowCount(); ++r)
        SetRow(r, StumpRowOf(*Params, r, tab, manage_), false);
    PlaceCombos();
}

void TFormOrStumUp::ResetRace() {
    ComboBoxGermRace->setCurrentIndex(0);
    MaskEditDay->setText(LastDateText);
    EditLeaf->setText(QStringLiteral("0"));
    // Defaults for every row's per-race columns; line names stay.
    for (int r = 0; r < StringGridParams->rowCount(); ++r)
        SetRow(r, StumpDefaultRow(manage_), false);
}

void TFormOrStumUp::CheckRace() {
    const TStumpRaceForm form = RaceForm();
    // The form is checked against the manager's current year; on success its date becomes the one
    // new races start with.
    CheckStumpRace(form, manage_.CurrentYear);
    LastDateText = MaskEditDay->text();
}

void TFormOrStumUp::StoreRace() {
    if (!Params) throw EWynError("StumpParams (株情報)オブジェクトが設定されていません");
    // The race is stored into shownTab_, the race whose values the form holds, not into a tab just
    // selected.
    const int tab = shownTab_;
    const TStumpRaceForm form = RaceForm();
    // dirty_ is raised only when the form really differs from what Params holds for that race.
    if (StumpRaceDiffers(form, manage_.CurrentYear, *Params, tab)) dirty_ = true;
    StoreStumpRace(form, manage_.CurrentYear, *Params, tab);
}

void TFormOrStumUp::TabChange(int tab) {
    if (changingTab_) return;
    // Storing happens only when leaving a race that still exists in Params for a different tab;
    // after a delete, deletingRace_ skips it because the shown race is gone.
    if (!deletingRace_ && shownTab_ >= 0 && shownTab_ < Params->RaceCount() && shownTab_ != tab) {
        const bool stored = OrGuarded(this, [this] {
            CheckRace();
            StoreRace();
        });
        if (!stored) {
            // The old tab stays selected with its values.
            changingTab_ = true;
            TabSetRace->setCurrentIndex(shownTab_);
            changingTab_ = false;
            return;
        }
    }
    // The grid and fields now show the new tab, and later stores go to it.
    shownTab_ = tab;
    ShowRace(tab);
}

void TFormOrStumUp::ComboBoxGermRaceChange() {
    const int tab = RaceTab();
    if (tab < 0) return;
    const QString race = ComboBoxGermRace->currentText();
    // The tab caption follows the chosen race, or 新レース while none is chosen.
    TabSetRace->setTabText(tab, race.isEmpty() ? QStringLiteral("新レース") : race);
    if (race.isEmpty()) return;
    // A chosen race refills each row's stabilizing coefficient from the set's cell for that row's
    // line and race.
    for (int r = 0; r < StringGridParams->rowCount(); ++r) FillStabilizing(r);
}

void TFormOrStumUp::FillStabilizing(int row) {
    const std::string line = S(OrCellText(StringGridParams, row, scLine));
    const std::string race = S(ComboBoxGermRace->currentText());
    // Rows without a line and an unset race are skipped; a failed lookup is reported by OrGuarded
    // and the cell keeps its text.
    if (line.empty() || race.empty()) return;
    OrGuarded(this, [&] {
        OrSetCellText(StringGridParams, row, scStabilizing,
                      Q(StumpCoefficientText(inherit_.CellValue(line, race))));
    });
}

void TFormOrStumUp::IroBtnRaceAddClick() {
    // The race on display must pass its check before another is added; with no tabs there is
    // nothing to check.
    if (TabSetRace->count() > 0 && !OrGuarded(this, [this] { CheckRace(); })) return;
    // The race is appended to Params first, so the new tab's index is RaceCount() - 1.
    Params->AddRace();
    dirty_ = true;
    const int tab = TabSetRace->addTab(QStringLiteral("新レース"));
    TabSetRace->setCurrentIndex(tab);  // the tab change stores the race before
    // TabChange sets the old tab back when its race cannot be stored.
    if (RaceTab() != tab) {
        // The race before could not be stored: the new race is taken back.
        changingTab_ = true;
        TabSetRace->removeTab(tab);
        changingTab_ = false;
        Params->DeleteRace(Params->RaceCount() - 1);
        return;
    }
    // ShowRace then reads the new race from Params; its date is 0, so the field shows
    // LastDateText.
    ResetRace();
    UpdateButtons();
    ShowRace(tab);
}

void TFormOrStumUp::IroBtnRaceDeleteClick() {
    const int tab = RaceTab();
    if (tab < 0) return;
    // The confirmation names the race by its tab caption.
    if (!OrAskOkCancel(this, TabSetRace->tabText(tab) + QStringLiteral(" を削除します"))) return;
    deletingRace_ = true;
    Params->DeleteRace(tab);
    dirty_ = true;
    // With no race left, the grid returns to the single placeholder row and both combo boxes are
    // hidden.
    if (Params->RaceCount() == 0) {
        StringGridParams->setRowCount(1);
        SetRow(0, StumpDefaultRow(manage_), true);
        ComboBoxInherit->hide();
        ComboBoxArea->hide();
    }
    changingTab_ = true;
    TabSetRace->removeTab(tab);
    changingTab_ = false;
    // The tab at the same place, or the last one: deleting tab 2 of 3 leaves 2 tabs and shows tab
    // 1; deleting the only tab gives -1.
    const int next = std::min(tab, TabSetRace->count() - 1);
    shownTab_ = next;
    if (next >= 0) {
        TabSetRace->setCurrentIndex(next);
        ShowRace(next);
    } else {
        ResetRace();
    }
    deletingRace_ = false;
    UpdateButtons();
}

// ---------------------------------------------------------------------------
// Lines

void TFormOrStumUp::IroBtnInheritAddClick() {
    const int rows = StringGridParams->rowCount();
    // The placeholder row is used for the first line instead of adding a row; only real additions
    // count against StumpMaxLines.
    const bool reuse = rows == 1 && OrCellText(StringGridParams, 0, scLine).isEmpty();
    if (!reuse && rows >= StumpMaxLines) {
        WynShowError(this, QStringLiteral("これ以上遺伝情報を追加することはできません"));
        return;
    }
    const int row = reuse ? 0 : rows;
    if (!reuse) StringGridParams->setRowCount(rows + 1);
    // The Params line at this row starts cleared, matching the default row shown.
    ClearStumpLine(*Params, row);
    SetRow(row, StumpDefaultRow(manage_), true);
    StringGridParams->scrollToItem(StringGridParams->item(row, scLine));
    StringGridParams->setCurrentCell(row, scLine);
    PlaceCombos();
    // The empty item is selected and the combo box focused, so that leaving it without a choice
    // goes through ComboBoxInheritExit.
    ComboBoxInherit->setCurrentIndex(0);
    ComboBoxInherit->setFocus();
}

void TFormOrStumUp::IroBtnInheritDeleteClick() {
    const int row = StringGridParams->currentRow();
    if (row < 0) return;
    const QString name = OrCellText(StringGridParams, row, scLine);
    // A row without a line name is deleted without asking.
    if (!name.isEmpty() && !OrAskOkCancel(this, name + QStringLiteral(" 行を削除します"))) return;
    DeleteRow(row);
}

void TFormOrStumUp::DeleteRow(int row) {
    Params->DeleteLine(row);
    dirty_ = true;
    // The last row is reset to the placeholder instead of removed, so the grid always keeps one
    // row.
    if (StringGridParams->rowCount() == 1) {
        SetRow(0, StumpDefaultRow(manage_), true);
    } else {
        StringGridParams->removeRow(row);  // the current cell stays where the user put it
        // When no row is current after the removal, the row now at the same index, or the last
        // row, becomes current.
        if (StringGridParams->currentRow() < 0)
            StringGridParams->setCurrentCell(std::min(row, StringGridParams->rowCount() - 1),
                                             scArea);
    }
    PlaceCombos();
    UpdateButtons();
}

void TFormOrStumUp::ComboBoxInheritChange() {
    const int row = StringGridParams->currentRow();
    // Choosing the empty item does not clear the cell; the row's old name stays.
    if (row < 0 || ComboBoxInherit->currentText().isEmpty()) return;
    OrSetCellText(StringGridParams, row, scLine, ComboBoxInherit->currentText());
    UpdateButtons();
}

void TFormOrStumUp::ComboBoxInheritExit(int row, const QString& chosen) {
    // The exit runs later than the focus change, so the row may be gone or the window hidden by
    // then.
    if (row < 0 || row >= StringGridParams->rowCount() || !isVisible()) return;
    if (!chosen.isEmpty()) {
        FillStabilizing(row);
        return;
    }
    if (QApplication::focusWidget() == IroBtnInheritDelete)
        return;  // the button deletes the row itself
    const QString name = OrCellText(StringGridParams, row, scLine);
    // The placeholder row stays, as a set without lines must keep one row.
    if (name.isEmpty() && StringGridParams->rowCount() == 1)
        return;  // the one empty row of a set without lines
    if (!name.isEmpty() && !OrAskOkCancel(this, name + QStringLiteral(" 行を削除します"))) {
        PlaceCombos();  // the combo box shows the row's line again
        return;
    }
    // Leaving the combo box with no line chosen deletes the row, after confirmation for a named
    // row.
    DeleteRow(row);
}

void TFormOrStumUp::ComboBoxAreaChange() {
    const int row = StringGridParams->currentRow();
    if (row < 0) return;
    OrSetCellText(StringGridParams, row, scDynamics, ComboBoxArea->currentText());
    StringGridParams->item(row, scDynamics)->setData(Qt::UserRole, ComboBoxArea->currentIndex());
}

bool TFormOrStumUp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBoxInherit && event->type() == QEvent::FocusOut) {
        // The reason tells apart the combo box opening its own list and the window losing
        // activation; both are ignored below.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The row the combo box stood over; a click elsewhere may change the current row
        // before the exit is handled.
        const int row = StringGridParams->currentRow();
        const QString chosen = ComboBoxInherit->currentText();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            ComboBoxInherit->isVisible())
            QTimer::singleShot(0, this, [this, row, chosen] { ComboBoxInheritExit(row, chosen); });
    }
    // The event always goes on to the base filter.
    return TFormOrCondUp::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The lines/races set

void TFormOrStumUp::IroBtnSelectInheritClick() {
    TFormOrInheLS list(manage_, this);
    // The list opens on the current set; a cancelled choice changes nothing.
    list.SelectedTitle = EditInherit->text();
    if (!list.SelectTitle()) return;
    EditInherit->setText(list.SelectedTitle);
    OrGuarded(this, [this] { LoadInheritLists(); });
    UpdateButtons();
}

void TFormOrStumUp::IroBtnViewInheritClick() {
    if (EditInherit->text().isEmpty()) return;
    OrGuarded(this, [this] {
        TFormOrInheUp editor(manage_, this);
        editor.ExecuteUpdate(EditInherit->text());
    });
    // The set may have been changed there.
    OrGuarded(this, [this] { LoadInheritLists(); });
    // The race is selected again by the tab caption, unless the caption is the 新レース of a race
    // without a name.
    if (RaceTab() >= 0 && TabSetRace->tabText(RaceTab()) != QStringLiteral("新レース"))
        SelectName(ComboBoxGermRace, TabSetRace->tabText(RaceTab()));
}

// ---------------------------------------------------------------------------
// Saving

void TFormOrStumUp::SaveData() {
    if (!Params) throw EWynError("StumpParams (株情報)オブジェクトが設定されていません");
    // Every check runs before Params is touched: the title and its file, the line names, a shown
    // race and its form.
    const std::string title = S(EditTitle->text());
    const std::string file = manage_.StumpFileName(title);
    oredit::CheckSaveTitle(title, Params->Title, file);
    const std::vector<std::string> lines = RowLines();
    CheckStumpLines(lines);
    const TStumpRaceForm form = RaceForm();
    if (shownTab_ < 0) throw EWynError("菌レースが選択されていません");
    CheckStumpRace(form, manage_.CurrentYear);

    const std::string oldTitle = Params->Title, oldInherit = Params->InheritTitle;
    Params->Title = title;
    Params->InheritTitle = S(EditInherit->text());
    StoreStumpLines(lines, *Params);
    StoreStumpRace(form, manage_.CurrentYear, *Params, shownTab_);
    try {
        // If the write throws, the title and set are put back, while the lines and race stay
        // stored in Params; dirty_ keeps the window counted as modified.
        Params->SaveToFile(file);
    } catch (...) {
        Params->Title = oldTitle;
        Params->InheritTitle = oldInherit;
        dirty_ = true;
        throw;
    }
    // After a save the current fields become the baseline and nothing counts as changed.
    Params->FileName = file;
    LastDateText = MaskEditDay->text();
    dirty_ = false;
    TakeBaseline();
    Modified = false;
}

void TFormOrStumUp::CheckModified() {
    bool changed = dirty_ || S(EditTitle->text()) != baselineTitle_ ||
                   S(EditInherit->text()) != baselineInherit_;
    const std::vector<std::string> lines = RowLines();
    // Each of the StumpMaxLines slots is compared; slots past the grid's rows count as empty
    // names, so a removed line differs from a name still in Params.
    for (int l = 0; l < StumpMaxLines && !changed; ++l) {
        const std::size_t i = static_cast<std::size_t>(l);
        changed = (i < lines.size() ? lines[i] : std::string()) != Params->LineName(l);
    }
    // The shown race is compared only when the lines and title match, using the form as it stands.
    if (!changed && shownTab_ >= 0)
        changed = StumpRaceDiffers(RaceForm(), manage_.CurrentYear, *Params, shownTab_);
    Modified = changed;
}
