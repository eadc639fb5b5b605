#pragma once
// The hill editor: the lines of one rice-hill information set (a row each, with the
// line's area ratio and fungus-dynamics kind) and its races on tabs below the grid,
// each with its infection date and leaf and its eight values on every line.
#include "OrCondUp.h"

#include "OrInheri.h"
#include "OrStumEdit.h"
#include "OrStumPa.h"

#include <memory>

class QComboBox;
class QTabBar;
class QTableWidget;
class TIroBtn;

class TFormOrStumUp : public TFormOrCondUp {
    Q_OBJECT
public:
    explicit TFormOrStumUp(TDMOrManage& manage, QWidget* parent = nullptr);
    ~TFormOrStumUp() override;

    std::unique_ptr<TStumpParams> Params;

    QLineEdit* EditInherit = nullptr;        // 同質遺伝子系統
    TIroBtn* IroBtnSelectInherit = nullptr;  // ﾌｧｲﾙ選択
    TIroBtn* IroBtnViewInherit = nullptr;    // 内容表示
    TIroBtn* IroBtnInheritAdd = nullptr;     // 系統の追加
    TIroBtn* IroBtnInheritDelete = nullptr;  // 系統の削除
    TIroBtn* IroBtnRaceAdd = nullptr;        // レースの追加
    TIroBtn* IroBtnRaceDelete = nullptr;     // レースの削除
    QWidget* PanelRace = nullptr;
    QComboBox* ComboBoxGermRace = nullptr;  // いもち病菌レース
    QLineEdit* MaskEditDay = nullptr;       // 感染日
    QLineEdit* EditLeaf = nullptr;          // 感染葉
    QTableWidget* StringGridParams = nullptr;
    QComboBox* ComboBoxInherit = nullptr;  // the line of the current row
    QComboBox* ComboBoxArea = nullptr;     // the fungus-dynamics kind of the current row
    QTabBar* TabSetRace = nullptr;
    QString LastDateText = QStringLiteral("  /  ");

    void LoadData() override;
    void SaveData() override;
    void CheckModified() override;
    void TakeBaseline() override;

    // Loads the lines/races set named in EditInherit into the two combo boxes.
    void LoadInheritLists();
    void ShowRace(int tab);
    void ResetRace();
    // The race checks and the store of the selected tab's race (raise their messages).
    void CheckRace();
    void StoreRace();

    void IroBtnSelectInheritClick();
    void IroBtnViewInheritClick();
    void IroBtnInheritAddClick();
    void IroBtnInheritDeleteClick();
    void IroBtnRaceAddClick();
    void IroBtnRaceDeleteClick();
    // A race chosen in the race combo; a line chosen in the line combo (row `row`); a
    // fungus-dynamics kind chosen.
    void ComboBoxGermRaceChange();
    void ComboBoxInheritChange();
    void ComboBoxAreaChange();
    // Leaving the line combo box of row `row`: with a line, its stabilizing coefficient is
    // filled in; without one, the row goes (after the question when it had a line).
    void ComboBoxInheritExit(int row, const QString& chosen);

    // The fields of the selected race as texts (the grid's rows; a single row without a
    // line counts as none).
    TStumpRaceForm RaceForm() const;
    // Line names of the grid's rows.
    std::vector<std::string> RowLines() const;
    int RaceTab() const;
    // The lines/races set of the combo boxes.
    const TInherit& InheritLists() const { return inherit_; }

protected:
    std::string DataFileName(const std::string& title) const override;
    std::string LoadedTitle() const override;
    void PrepareNew() override;
    void PrepareUpdate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TabChange(int tab);
    void SetRow(int row, const TStumpRow& values, bool withName);
    TStumpRow Row(int row) const;
    void PlaceCombos();
    void DeleteRow(int row);
    void FillStabilizing(int row);
    void UpdateButtons();
    bool InUse() const;  // the dynamics combo: only for a table of more than one row

    TInherit inherit_;
    bool dirty_ = false;  // a race, line or tab change stored into Params since the last save
    bool deletingRace_ = false;
    bool changingTab_ = false;
    int shownTab_ = -1;
    std::string baselineTitle_;
    std::string baselineInherit_;
};
