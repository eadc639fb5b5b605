#pragma once
// The cultivation-conditions editor: leaf count, fertilizer level, infectable days,
// diffusion coefficients, the per-leaf susceptibility and field resistance (one of
// them chosen) and the fungicide sprays of one cultivation data set.
#include "OrCondUp.h"

#include "OrEnvEdit.h"

#include <memory>

class QButtonGroup;
class QGroupBox;
class QTableWidget;

class TFormOrEnvUp : public TFormOrCondUp {
    Q_OBJECT
public:
    explicit TFormOrEnvUp(TDMOrManage& manage, QWidget* parent = nullptr);
    ~TFormOrEnvUp() override;

    std::unique_ptr<TEnvParams> Params;

    QLineEdit* EditMaisu = nullptr;         // あと何枚葉が出るか
    QGroupBox* RadioGroupSensib = nullptr;  // 感受性・抵抗性の選択
    QButtonGroup* SensibButtons = nullptr;
    QTableWidget* StringGridSensib = nullptr;   // 葉位別感受性
    QTableWidget* StringGridPertial = nullptr;  // 圃場抵抗性
    QLineEdit* EditSehi = nullptr;              // 施肥水準(小数第一位)
    QLineEdit* EditInfectDays = nullptr;        // 葉身の感染可能日数
    QLineEdit* EditVartNum = nullptr;           // 垂直拡散係数
    QLineEdit* EditHoriNum = nullptr;           // 水平拡散係数
    QWidget* PanelDrag = nullptr;               // the fungicide panel (disabled)
    QLineEdit* EditDragCount = nullptr;         // 農薬散布回数(5回まで)
    QLineEdit* MaskEditDayDrag[TEnvParams::MaxSprays] = {};
    QLineEdit* EditHangen[TEnvParams::MaxSprays] = {};
    QLineEdit* EditPrev[TEnvParams::MaxSprays] = {};

    void LoadData() override;
    void SaveData() override;
    void CheckModified() override;
    void TakeBaseline() override;
    void EditMaisuExit();
    // Index 0 makes the susceptibility grid editable, 1 the field-resistance grid.
    int SensibIndex() const;
    void SetSensibIndex(int index);

    TEnvForm Form() const;
    void ShowForm(const TEnvForm& form);

protected:
    std::string DataFileName(const std::string& title) const override;
    std::string LoadedTitle() const override;
    void PrepareNew() override;
    void PrepareUpdate() override;

private:
    void RadioGroupSensibClick();
    void SetLeafColumns(int count);
    TEnvForm baseline_;
};
