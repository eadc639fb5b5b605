#pragma once
// The family of data list windows: the data sets of one condition kind as a table of
// titles and dates, the kind's folder with its chooser, and either management (new,
// update, delete through the kind's editor) or the pick of one title by another window.
#include "WynBase.h"

#include "OrDataList.h"

#include <QColor>
#include <string>

class QLabel;
class QLineEdit;
class QTableWidget;
class TDMOrManage;
class TIroBtn;

class TFormOrDataLS : public TFormWynBase {
    Q_OBJECT
public:
    enum : int { ModeManage = 3, ModeSelect = 4 };

    // folder: the kind's folder setting in the data module; ext: the extension listed.
    TFormOrDataLS(TDMOrManage& manage, std::string& folder, const QString& caption,
                  const QString& folderLabel, const QColor& gridColor, QWidget* parent = nullptr);

    int Mode = ModeManage;
    QString SelectedTitle;

    QLabel* LabelDir = nullptr;
    QLineEdit* EditDir = nullptr;
    TIroBtn* IroBtnFolder = nullptr;  // "ﾌｫﾙﾀﾞ参照"
    QTableWidget* StringGridTitle = nullptr;
    QAction* MenuNew = nullptr;        // "新規追加(&N)"
    QAction* MenuUpdate = nullptr;     // "修正(&U)"
    QAction* MenuDelete = nullptr;     // "内容を確認して削除(&D)"
    QAction* MenuDeleteNow = nullptr;  // "すぐに削除"

    // Management: lists and shows the window modally; true when closed with OK.
    bool Execute();
    // Selection: lists, highlights SelectedTitle, shows modally; when closed with OK
    // SelectedTitle takes the current row's title; true when that is not empty.
    bool SelectTitle();
    // Fills the grid from the folder (asks for the folder when the setting is empty).
    void ListFiles();
    // The folder chooser, started at the current folder; true when one was chosen.
    bool ChooseFolder();
    // Title in column 0 of the current row (empty on the empty row).
    QString CurrentTitle() const;
    // Titles in the grid, in order (tests and callers).
    QStringList Titles() const;

    // Commands.
    void IroBtnFolderClick();
    void MenuNewClick();
    void MenuUpdateClick();  // also the grid's double click
    void MenuDeleteClick();
    void MenuDeleteNowClick();

protected:
    // The listing of the kind.
    virtual std::vector<TDataSetEntry> ListEntries() const;
    // Editor entry points of the kind; each returns true when it saved or deleted.
    virtual bool EditNew();
    virtual bool EditUpdate(const QString& title);
    virtual bool EditDelete(const QString& title);
    // Removes the data set of the title at once (after the question).
    virtual void DeleteNow(const QString& title);
    // Path of the data set's file.
    virtual std::string DataFileName(const std::string& title) const = 0;
    // Extension listed (without point).
    virtual std::string Extension() const = 0;

    TDMOrManage& manage_;
    std::string& folder_;
};
