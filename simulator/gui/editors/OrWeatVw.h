#pragma once
// The weather hub: one weather set as a table of its days (50 columns), its title and
// period, and every operation on it: a new set made one of four ways, the day editor,
// dew times from a dew file, days merged in from another set, the printed list, and
// saving or deleting the set.
#include "WynBase.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QTableWidget;
class TDMOrManage;
class TFormOrWeatNw;
class TIroBtn;
class TWeather;

class TFormOrWeatVw : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrWeatVw(TDMOrManage& manage, QWidget* parent = nullptr);
    ~TFormOrWeatVw() override;

    std::unique_ptr<TWeather> Weather;
    int EditMode = 0;  // 0 new, 1 update, 2 delete
    QString FilePath;
    QString BaseCaption;
    QString SaveCaption;

    QWidget* PanelTitle = nullptr;
    QLineEdit* EditTitle = nullptr;     // "タイトル"
    QLabel* StaticTextKikan = nullptr;  // "データの期間"
    QTableWidget* StringGridWeather = nullptr;
    TIroBtn* IroBtnOrWeatUP = nullptr;  // "修正画面を表示"
    QAction* MenuMerge = nullptr;       // "別の気象データの一部分を合成する..."
    QAction* MenuDew = nullptr;         // "結露情報を設定する..."
    QAction* MenuSepMerge = nullptr;
    QAction* MenuPrint = nullptr;  // "気象データの印刷"

    // Entry points of the list windows; each true when the window closed with OK.
    bool ExecuteNew();
    bool ExecuteUpdate(const QString& title);
    bool ExecuteDelete(const QString& title);

    // Makes a fresh set the way `tag` of the new-set chooser says (lists and the
    // AMeDAS chooser are opened as needed). False when the user cancelled; raises
    // the messages of the imports. message: what the import had to say.
    bool MakeNewSet(int tag, const TFormOrWeatNw& chooser, std::string& message);

    // The period display, the title and every day.
    void ShowWeather();
    // Redraws the row of one day.
    void ShowDay(int index);
    void SelectDay(int index);
    int SelectedDay() const;
    // "mm/dd～mm/dd", or empty while either end is 0.
    QString PeriodText() const;

    void SaveData() override;
    void CheckModified() override;
    // The title check on leaving the title field; false when the title is taken.
    bool EditTitleExit();

    void MenuSaveClick();
    void IroBtnOrWeatUPClick();  // also the double click on the table
    void MenuDewClick();
    void MenuMergeClick();
    void MenuPrintClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpMode(int mode, const QString& suffix);
    // Takes the table's texts back into the days (only texts that were changed).
    void ReadTable();

    TDMOrManage& manage_;
    // Title of the set's own file (update, delete); empty for a new set.
    std::string ownTitle_;
    // What the last AMeDAS import said of its file and conversions (shown after the set).
    std::vector<std::string> notes_;
    // The texts each row showed when it was drawn.
    std::vector<std::vector<std::string>> shown_;
    bool titleCheckBusy_ = false;
};
