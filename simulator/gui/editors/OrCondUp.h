#pragma once
// What the editors of the growth, cultivation, lines/races and hill data sets share:
// the three entry points (new, update, delete) with their captions and save menu, the
// save menu's action (save, or delete after the question), the title check when the
// title field is left, and the one-row value grids with their cell texts.
#include "WynBase.h"

#include <string>

class QAbstractItemView;
class QLineEdit;
class QTableWidget;
class TDMOrManage;

class TFormOrCondUp : public TFormWynBase {
    Q_OBJECT
public:
    TFormOrCondUp(TDMOrManage& manage, const QString& caption, QWidget* parent = nullptr);

    int EditMode = 0;  // 0 new, 1 update, 2 delete
    QString FilePath;
    QString BaseCaption;
    QString SaveCaption;
    // The editable part of the window (disabled in delete mode) and the title field;
    // made by the derived window.
    QWidget* PanelBody = nullptr;
    QLineEdit* EditTitle = nullptr;

    // Each returns true when the window was closed with OK (saved or deleted). An empty
    // title gives false without showing the window.
    bool ExecuteNew();
    bool ExecuteUpdate(const QString& title);
    bool ExecuteDelete(const QString& title);

    // Reads the data set of FilePath into the fields.
    virtual void LoadData() = 0;
    // "保存して終了(&S)": SaveData and close with OK (a failure keeps the window open
    // with its message); "削除して終了(&D)": the question, then the file deleted.
    void MenuSaveClick();
    // The title check on leaving the title field; false when the title is taken.
    bool EditTitleExit();
    // The fields as they are now count as unchanged (after loading and saving): closing
    // asks to save only when a field shows another value than then.
    virtual void TakeBaseline() = 0;

protected:
    // Path of the data set's file of a title, and the title of the loaded data set.
    virtual std::string DataFileName(const std::string& title) const = 0;
    virtual std::string LoadedTitle() const = 0;
    // What each mode sets beyond caption, panel and save menu, before the window shows.
    virtual void PrepareNew() {}
    virtual void PrepareUpdate() {}
    virtual void PrepareDelete() {}

    // The creation step; derived windows call it at the end of their constructor.
    void FinishCreate();
    // Entering the field selects its whole text.
    void SelectAllOnEntry(QLineEdit* edit);

    bool eventFilter(QObject* watched, QEvent* event) override;

    TDMOrManage& manage_;

private:
    bool titleCheckBusy_ = false;
};

// A grid of `rows` rows of `cols` editable cells of at most `maxChars` characters;
// the columns are headed 1, 2, ... when `numbered`.
QTableWidget* OrValueGrid(QWidget* parent, int rows, int cols, int maxChars, int colWidth,
                          bool numbered);
// Sizes a value grid to show exactly its visible columns and rows.
void OrFitGrid(QTableWidget* grid);
// The grid's white face when enabled, silver when disabled.
void OrGridColours(QTableWidget* grid);
QString OrCellText(const QTableWidget* grid, int row, int col);
void OrSetCellText(QTableWidget* grid, int row, int col, const QString& text);
// Commits the text of a cell being typed in, as leaving the cell would.
void OrCommitEdit(QAbstractItemView* view);
// Commits the cells being typed in of every grid of the window.
void OrCommitEdits(QWidget* window);
