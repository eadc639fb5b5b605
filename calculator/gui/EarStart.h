#pragma once
// The start window of HALVERIN: heading, version, the issuing organisation and
// "開始", which opens the main window in its place.
#include "WynBase.h"

class QLabel;

class TFormEarStart : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormEarStart(QWidget* parent = nullptr);

    QLabel* LabelTitle = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelMaker = nullptr;
    TWynButton* ButtonStart = nullptr;

    // "開始": hides this window, shows the main window modally, then closes.
    void ButtonStartClick();
};
