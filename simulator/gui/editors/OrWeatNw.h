#pragma once
// The new-set chooser: the four ways of making a weather set. Execute returns the tag
// of the way chosen (1 a MORVICAN file, 2 another weather set, 3 a span to type in by
// hand, 4 a station file), or 0 when cancelled.
#include "WynBase.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class TIroBtn;

class TFormOrWeatNw : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrWeatNw(QWidget* parent = nullptr);

    QRadioButton* RadioButtonMorvican = nullptr;  // tag 1
    QRadioButton* RadioButtonWeather = nullptr;   // tag 2
    QRadioButton* RadioButtonHand = nullptr;      // tag 3
    QRadioButton* RadioButtonAmedas = nullptr;    // tag 4, checked at start
    QButtonGroup* RadioGroup = nullptr;
    QLineEdit* MaskEditStart = nullptr;  // "mm/dd", enabled with tag 3
    QLineEdit* MaskEditEnd = nullptr;
    TIroBtn* IroBtnExecute = nullptr;  // "実行"
    TIroBtn* IroBtnCancel = nullptr;   // "ｷｬﾝｾﾙ"

    int Execute();
    // Tag of the checked way.
    int Tag() const;
    void SetTag(int tag);
    QString StartText() const;
    QString EndText() const;

private:
    void RadioClick();
};
