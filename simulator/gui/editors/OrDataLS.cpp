/*
 * Implements the list window shared by the condition kinds. It has a disabled field showing the
 * kind's folder, a folder button, a read-only grid of titles and creation dates, and menu commands
 * for new, update, delete and immediate delete. folder_ refers to the data module's own setting,
 * so choosing a folder here changes that setting. Derived kinds supply the file name, the
 * extension and the editor hooks. The grid is rebuilt by ListFiles after a command reports a
 * change, after an immediate delete and after a folder is chosen. Mode decides whether the update
 * command or a double click opens the editor or closes the window as a pick.
 */
#include "OrDataLS.h"

#include "BRFolder.h"
#include "IroBtn.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "WynFunc.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

TFormOrDataLS::TFormOrDataLS(TDMOrManage& manage, std::string& folder, const QString& caption,
                             const QString& folderLabel, const QColor& gridColor, QWidget* parent)
    : TFormWynBase(parent), manage_(manage), folder_(folder) {
    setWindowTitle(caption);
    SetClientSize(800, 520);

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    auto* panelDir = new QWidget(Client());  // disabled: the folder is shown, not edited
    auto* pd = new QHBoxLayout(panelDir);
    pd->setContentsMargins(0, 0, 0, 0);
    LabelDir = new QLabel(folderLabel, Client());
    EditDir = new QLineEdit(panelDir);
    pd->addWidget(EditDir, 1);
    panelDir->setEnabled(false);
    top->addWidget(LabelDir);
    top->addWidget(panelDir, 1);
    IroBtnFolder = new TIroBtn(QStringLiteral("ﾌｫﾙﾀﾞ参照"), Client(), IroColors::Yellow);
    IroBtnFolder->setFixedSize(100, 28);
    top->addWidget(IroBtnFolder);
    v->addLayout(top);

    StringGridTitle = new QTableWidget(1, 2, Client());
    StringGridTitle->setHorizontalHeaderLabels(
        {QStringLiteral("タイトル"), QStringLiteral("作成日")});
    StringGridTitle->setColumnWidth(0, 662);
    StringGridTitle->setColumnWidth(1, 110);
    StringGridTitle->verticalHeader()->hide();
    StringGridTitle->verticalHeader()->setDefaultSectionSize(18);
    StringGridTitle->verticalHeader()->setMinimumSectionSize(18);
    StringGridTitle->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridTitle->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is never edited; a double click is the update command.
    StringGridTitle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridTitle->setFont(WynGothicFont(14));
    QPalette pal = StringGridTitle->palette();
    pal.setColor(QPalette::Base, gridColor);
    StringGridTitle->setPalette(pal);
    v->addWidget(StringGridTitle, 1);

    // The management menu; the base's save item is hidden.
    MenuSave->setVisible(false);
    MenuExit->setText(QStringLiteral("終了(&X)"));
    MenuNew = new QAction(QStringLiteral("新規追加(&N)"), this);
    MenuUpdate = new QAction(QStringLiteral("修正(&U)"), this);
    MenuDelete = new QAction(QStringLiteral("内容を確認して削除(&D)"), this);
    MenuDeleteNow = new QAction(QStringLiteral("すぐに削除"), this);
    // The commands are inserted ahead of the hidden save item in the file menu.
    MenuFile->insertActions(MenuSave, {MenuNew, MenuUpdate, MenuDelete, MenuDeleteNow});

    connect(IroBtnFolder, &QAbstractButton::clicked, this, &TFormOrDataLS::IroBtnFolderClick);
    connect(MenuNew, &QAction::triggered, this, &TFormOrDataLS::MenuNewClick);
    connect(MenuUpdate, &QAction::triggered, this, &TFormOrDataLS::MenuUpdateClick);
    connect(MenuDelete, &QAction::triggered, this, &TFormOrDataLS::MenuDeleteClick);
    connect(MenuDeleteNow, &QAction::triggered, this, &TFormOrDataLS::MenuDeleteNowClick);
    // A double click goes to MenuUpdateClick, which in selection mode closes the window with OK.
    connect(StringGridTitle, &QTableWidget::cellDoubleClicked, this, [this] { MenuUpdateClick(); });

    WynFormCreate();
}

std::vector<TDataSetEntry> TFormOrDataLS::ListEntries() const {
    // Lists the files of the kind's extension in the current folder; derived kinds can override
    // this.
    return ListDataSets(folder_, Extension(), TDataListKind::Files);
}

void TFormOrDataLS::ListFiles() {
    // The grid is reset to a single empty row first. An empty folder or a cancelled chooser
    // therefore leaves one blank row, and CurrentTitle reads it as empty.
    StringGridTitle->clearContents();
    StringGridTitle->setRowCount(1);
    // An empty folder setting opens the chooser. Cancelling it stops here, without listing and
    // without updating the folder field.
    if (folder_.empty() && !ChooseFolder()) return;
    const auto entries = ListEntries();
    // No entries still leaves one row. Example: three files give rows 0 to 2.
    StringGridTitle->setRowCount(entries.empty() ? 1 : static_cast<int>(entries.size()));
    int row = 0;
    for (const auto& e : entries) {
        StringGridTitle->setItem(row, 0, new QTableWidgetItem(Q(e.Title)));
        StringGridTitle->setItem(row, 1, new QTableWidgetItem(Q(DateToText(e.Date))));
        ++row;
    }
    // Row 0 becomes current, so a command given right after listing acts on the first title.
    StringGridTitle->setCurrentCell(0, 0);
    EditDir->setText(Q(folder_));
}

bool TFormOrDataLS::ChooseFolder() {
    TBrowseFolder chooser;
    chooser.InitialDir = Q(folder_);
    if (!chooser.Execute()) return false;
    // AddBackslash gives the folder a trailing separator. Writing through the reference updates
    // the data module's setting.
    folder_ = AddBackslash(S(chooser.Folder));
    return true;
}

QString TFormOrDataLS::CurrentTitle() const {
    // With no current row, row 0 is used.
    const int row = StringGridTitle->currentRow() < 0 ? 0 : StringGridTitle->currentRow();
    const QTableWidgetItem* item = StringGridTitle->item(row, 0);
    return item ? item->text() : QString();
}

QStringList TFormOrDataLS::Titles() const {
    QStringList titles;
    for (int r = 0; r < StringGridTitle->rowCount(); ++r) {
        const QTableWidgetItem* item = StringGridTitle->item(r, 0);
        titles << (item ? item->text() : QString());
    }
    return titles;
}

bool TFormOrDataLS::Execute() {
    Mode = ModeManage;
    ListFiles();
    return ShowModal() == mrOk;
}

bool TFormOrDataLS::SelectTitle() {
    Mode = ModeSelect;
    ListFiles();
    // The earlier pick is matched without regard to case, and the first match becomes current.
    // With no match, the row 0 set by ListFiles stays current.
    for (int r = 0; r < StringGridTitle->rowCount(); ++r) {
        const QTableWidgetItem* item = StringGridTitle->item(r, 0);
        if (item && !SelectedTitle.isEmpty() &&
            item->text().compare(SelectedTitle, Qt::CaseInsensitive) == 0) {
            StringGridTitle->setCurrentCell(r, 0);
            break;
        }
    }
    if (ShowModal() != mrOk) return false;
    const QString title = CurrentTitle();
    // OK on the blank row returns false and leaves SelectedTitle unchanged.
    if (title.isEmpty()) return false;
    SelectedTitle = title;
    return true;
}

void TFormOrDataLS::IroBtnFolderClick() {
    if (ChooseFolder()) ListFiles();
    StringGridTitle->setFocus();
}

void TFormOrDataLS::MenuNewClick() {
    bool changed = false;
    // OrGuarded catches an exception from the editor, for example a bad title. changed then stays
    // false and the grid is not relisted.
    OrGuarded(this, [&] { changed = EditNew(); });
    if (changed) ListFiles();
}

void TFormOrDataLS::MenuUpdateClick() {
    if (Mode == ModeSelect) {
        // In selection mode the update command is the pick itself: close with OK and let
        // SelectTitle read the current row.
        SetModalResult(mrOk);
        return;
    }
    bool changed = false;
    OrGuarded(this, [&] { changed = EditUpdate(CurrentTitle()); });
    if (changed) ListFiles();
}

void TFormOrDataLS::MenuDeleteClick() {
    bool changed = false;
    OrGuarded(this, [&] { changed = EditDelete(CurrentTitle()); });
    if (changed) ListFiles();
}

void TFormOrDataLS::MenuDeleteNowClick() {
    const QString title = CurrentTitle();
    if (title.isEmpty()) return;
    if (!OrAskOkCancel(this, title + QStringLiteral(" を削除して良いですか？"))) return;
    OrGuarded(this, [&] { DeleteNow(title); });
    // The grid is relisted even when the removal failed or threw, so it shows the folder as it now
    // is.
    ListFiles();
}

// A kind without an editor (the MORVICAN files, picked only) saves nothing.
bool TFormOrDataLS::EditNew() { return false; }

bool TFormOrDataLS::EditUpdate(const QString&) { return false; }

bool TFormOrDataLS::EditDelete(const QString&) { return false; }

void TFormOrDataLS::DeleteNow(const QString& title) {
    // Only the data set's own file; a file that cannot be removed stays, silently.
    const std::string t = S(title);
    // CheckTitle throws for an unusable title before any path is built; MenuDeleteNowClick wraps
    // this call in OrGuarded.
    CheckTitle(t);
    std::remove(DataFileName(t).c_str());
}
