/*
 * Implements the editor base shared by the condition data sets, and the helpers for their one-row
 * value grids. An editor is opened through ExecuteNew, ExecuteUpdate or ExecuteDelete. Each sets
 * EditMode, the caption, the panel state and the save text, calls the derived load and prepare
 * hooks, takes the baseline and runs the window modally. MenuSaveClick then either saves through
 * SaveData or removes the file. An event filter selects the text of marked fields on entry and
 * runs a deferred title check when the title field loses focus. The grid helpers build, size,
 * colour and read cells, and commit a cell still being typed in.
 */
#include "OrCondUp.h"

#include "OrGuiUtil.h"
#include "OrManage.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaObject>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

namespace {

// Cell editors of at most a number of characters.
class TCellDelegate : public QStyledItemDelegate {
public:
    // Caps typing in each cell by giving the line editor it creates a maximum length.
    TCellDelegate(int maxChars, QObject* parent)
        : QStyledItemDelegate(parent), maxChars_(maxChars) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        // Editors that are not a QLineEdit are returned unchanged, without a limit.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setMaxLength(maxChars_);
        return w;
    }

private:
    int maxChars_;
};

}  // namespace

TFormOrCondUp::TFormOrCondUp(TDMOrManage& manage, const QString& caption, QWidget* parent)
    : TFormWynBase(parent), manage_(manage) {
    setWindowTitle(caption);
    BaseCaption = caption;
    // The save item's text is kept so new and update modes can restore it after delete mode has
    // replaced it.
    SaveCaption = MenuSave->text();
}

void TFormOrCondUp::FinishCreate() {
    // The title field, when the derived window made one, is watched so that losing focus triggers
    // EditTitleExit.
    if (EditTitle) EditTitle->installEventFilter(this);
    // The save menu is the editor's own (save, or delete in delete mode).
    disconnect(MenuSave, nullptr, this, nullptr);
    connect(MenuSave, &QAction::triggered, this, &TFormOrCondUp::MenuSaveClick);
    WynFormCreate();
}

void TFormOrCondUp::SelectAllOnEntry(QLineEdit* edit) {
    edit->installEventFilter(this);
    // The property marks the field for the select-all branch of eventFilter; the title field is
    // watched without it.
    edit->setProperty("OrSelectAll", true);
}

bool TFormOrCondUp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched->property("OrSelectAll").toBool()) {
        // selectAll is queued to run after the focus change has been handled, rather than during
        // it.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut && watched == EditTitle && !titleCheckBusy_) {
        // The check is deferred so the focus change completes before any message box appears.
        QTimer::singleShot(0, this, [this] { EditTitleExit(); });
    }
    // Events are never consumed here; the base filter still receives every one.
    return TFormWynBase::eventFilter(watched, event);
}

bool TFormOrCondUp::EditTitleExit() {
    const std::string title = S(EditTitle->text());
    // The check is skipped in delete mode, while hidden, for an empty title, and for the loaded
    // data set's own title. The last case keeps an update in place from reporting its own file as
    // taken.
    if (EditMode == 2 || !isVisible() || title.empty() || title == LoadedTitle()) return true;
    QString message;
    try {
        // A throw from CheckTitle reaches the catch below, and its text becomes the message.
        // Example: a new title whose file already exists gives the duplicate message and returns
        // false.
        CheckTitle(title);  // the title becomes a file name
        if (!FileExists(DataFileName(title))) return true;
        message = QStringLiteral("同じ名前のタイトルが存在します");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    titleCheckBusy_ = true;
    WynShowError(this, message);
    // Focus goes back to the title field so the entry is corrected before moving on.
    EditTitle->setFocus();
    titleCheckBusy_ = false;
    return false;
}

bool TFormOrCondUp::ExecuteNew() {
    EditMode = 0;
    setWindowTitle(BaseCaption + QStringLiteral(" (新規追加)"));
    PanelBody->setEnabled(true);
    MenuSave->setText(SaveCaption);
    PrepareNew();
    // The baseline is taken after PrepareNew, so defaults set there do not count as changes.
    TakeBaseline();
    return ShowModal() == mrOk;
}

bool TFormOrCondUp::ExecuteUpdate(const QString& title) {
    if (title.isEmpty()) return false;
    // CheckTitle throws before any path is built. The exception goes to the caller; from the list
    // window that caller is inside OrGuarded.
    CheckTitle(S(title));  // a title that would lead out of the kind's folder
    FilePath = Q(DataFileName(S(title)));
    EditMode = 1;
    setWindowTitle(BaseCaption + QStringLiteral(" (修正)"));
    PanelBody->setEnabled(true);
    MenuSave->setText(SaveCaption);
    // LoadData comes before PrepareUpdate and TakeBaseline, so the baseline equals the values read
    // from the file.
    LoadData();
    PrepareUpdate();
    TakeBaseline();
    return ShowModal() == mrOk;
}

bool TFormOrCondUp::ExecuteDelete(const QString& title) {
    if (title.isEmpty()) return false;
    CheckTitle(S(title));  // a title that would lead out of the kind's folder
    FilePath = Q(DataFileName(S(title)));
    EditMode = 2;
    setWindowTitle(BaseCaption + QStringLiteral(" (削除)"));
    // The body is disabled so the loaded values are only shown, and the save item becomes the
    // delete command.
    PanelBody->setEnabled(false);
    MenuSave->setText(QStringLiteral("削除して終了(&D)"));
    LoadData();
    PrepareDelete();
    TakeBaseline();
    return ShowModal() == mrOk;
}

void TFormOrCondUp::MenuSaveClick() {
    if (EditMode == 2) {
        if (!OrAskOkCancel(this, QStringLiteral("削除して良いですか？"))) return;
        const std::string path = S(FilePath);
        // A nonzero result means the file was not removed. The window stays open, showing the path
        // in the message.
        if (std::remove(path.c_str()) != 0) {
            WynShowError(this, Q(Format("%s を削除できませんでした", {path})));
            return;
        }
    } else if (!OrGuarded(this, [this] { SaveData(); })) {
        return;
    }
    // Closing with OK is what makes the Execute functions return true, and the list window relists
    // on that.
    SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------
// Value grids

QTableWidget* OrValueGrid(QWidget* parent, int rows, int cols, int maxChars, int colWidth,
                          bool numbered) {
    auto* grid = new QTableWidget(rows, cols, parent);
    // The delegate is parented to the grid, so it is destroyed with the grid.
    grid->setItemDelegate(new TCellDelegate(maxChars, grid));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setDefaultSectionSize(colWidth);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setVisible(numbered);
    if (numbered) {
        QStringList labels;
        // Example: cols 3 gives the headings 1, 2 and 3.
        for (int c = 1; c <= cols; ++c) labels << QString::number(c);
        grid->setHorizontalHeaderLabels(labels);
    }
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger starts editing, so typing into the current cell edits it at once.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setFont(WynGothicFont(14));
    grid->setProperty("WynFixedCols", 0);
    // Every cell gets an item up front, right-aligned for numbers, so the cell helpers find an
    // item in each cell.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    OrGridColours(grid);
    OrFitGrid(grid);
    return grid;
}

void OrFitGrid(QTableWidget* grid) {
    // The width is the frame on both sides plus each visible column. Example: a frame of 1 and
    // three visible 50-pixel columns give 152. Hiding leaf columns therefore narrows the grid.
    int w = 2 * grid->frameWidth();
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) w += grid->columnWidth(c);
    int h = 2 * grid->frameWidth();
    // The header counts only when it is shown. Scroll bars are off, so every row has to fit in the
    // height.
    if (!grid->horizontalHeader()->isHidden()) h += grid->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < grid->rowCount(); ++r) h += grid->rowHeight(r);
    grid->setFixedSize(w, h);
}

void OrGridColours(QTableWidget* grid) {
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Active, QPalette::Base, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
    // The values of a disabled grid stay legible.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    grid->setPalette(pal);
}

QString OrCellText(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    // A cell without an item reads as an empty string.
    return item ? item->text() : QString();
}

void OrSetCellText(QTableWidget* grid, int row, int col, const QString& text) {
    // The item is created when missing, so setting text works on any cell inside the grid.
    if (QTableWidgetItem* item = grid->item(row, col))
        item->setText(text);
    else
        grid->setItem(row, col, new QTableWidgetItem(text));
}

void OrCommitEdit(QAbstractItemView* view) {
    // Only a cell with an open editor is committed. commitData is a protected slot of the view, so
    // it is called through the meta-object system.
    if (QWidget* editor = view->indexWidget(view->currentIndex()))
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection,
                                  Q_ARG(QWidget*, editor));
}

void OrCommitEdits(QWidget* window) {
    // Every item view below the window is included, nested ones too, so text typed but not yet
    // confirmed is seen by whatever reads the cells next.
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) OrCommitEdit(view);
}
