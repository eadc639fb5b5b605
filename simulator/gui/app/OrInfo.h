/*
 * Declares the about window; its widget pointers stay null until the constructor creates them
 * inside the client area.
 */
#pragma once
// The about window of KEVRANOT.
#include "WynBase.h"

class QLabel;
class TIroBtn;

class TFormOrInfo : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrInfo(QWidget* parent = nullptr);

    QLabel* LabelName = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelNote = nullptr;
    QLabel* LabelThanks = nullptr;
    TIroBtn* IroBtnClose = nullptr;  // "閉じる"
};
