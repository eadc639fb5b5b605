#pragma once
// The print-selection window: which outputs a run presents (the conditions report and
// the fifteen result tables) and which total rows the tables hold. The execution
// editor owns it and shows it beside itself; the user cannot close it.
#include "WynBase.h"

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class TIroBtn;

class TFormOrExecPR : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrExecPR(QWidget* parent = nullptr);

    // Tag of each box minus 10 is its bit; CheckBox6..9 have tag 0.
    QCheckBox* CheckBox0 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBoxDay[10] = {};  // [6..9]
    QCheckBox* CheckBoxSum[10] = {};  // [6..9]
    QCheckBox* CheckBox11 = nullptr;
    TIroBtn* IroBtnAllOn = nullptr;   // "する"
    TIroBtn* IroBtnAllOff = nullptr;  // "しない"
    QGroupBox* RadioGroupPrintMode = nullptr;
    QButtonGroup* PrintModeButtons = nullptr;

    // The bits of every ticked and enabled box with a tag above 0.
    std::uint16_t GetOutputSet() const;
    // The item index of RadioGroupPrintMode (0..6).
    std::uint8_t GetRowMode() const;

    // On CheckBox6..9: enables or disables the box's "日別" and "累計" pair, and ticks
    // "日別" when the box is ticked and neither of the pair is.
    void CheckBoxNumClick(QCheckBox* box);
    // "する" (true) / "しない" (false): every box ticked or unticked.
    void CheckAll(bool on);
};
