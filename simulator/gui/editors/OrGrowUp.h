#pragma once
// The growth-conditions editor: leaf age at the start, the leaves still to emerge,
// emergence interval and area of each leaf position and the growth-control
// coefficients of one growth data set.
#include "OrCondUp.h"

#include "OrGrowEdit.h"

#include <memory>

class QTableWidget;

class TFormOrGrowUp : public TFormOrCondUp {
    Q_OBJECT
public:
    explicit TFormOrGrowUp(TDMOrManage& manage, QWidget* parent = nullptr);
    ~TFormOrGrowUp() override;

    std::unique_ptr<TGrowParams> Params;

    QLineEdit* EditYorei = nullptr;  // 計算開始時の葉令
    QLineEdit* EditMaisu = nullptr;  // あと何枚葉が出るか
    QTableWidget* StringGridInterval = nullptr;
    QTableWidget* StringGridArea = nullptr;
    QTableWidget* StringGridControl = nullptr;

    void LoadData() override;
    void SaveData() override;
    void CheckModified() override;
    void TakeBaseline() override;
    // The leaf count corrected into 1..15 (shown corrected) and the grids sized to it.
    void EditMaisuExit();

    // The fields as texts.
    TGrowForm Form() const;
    void ShowForm(const TGrowForm& form);

protected:
    std::string DataFileName(const std::string& title) const override;
    std::string LoadedTitle() const override;

private:
    void SetLeafColumns(int count);
    TGrowForm baseline_;
};
