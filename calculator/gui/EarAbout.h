#pragma once
// The about window of HALVERIN.
#include "WynBase.h"

class QLabel;

class TFormEarAbout : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormEarAbout(QWidget* parent = nullptr);

    QLabel* LabelTitle = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelNote = nullptr;  // the paragraph; opens a mail to the contact address
    QLabel* LabelDates = nullptr;
    QLabel* LabelMaker = nullptr;
    TWynButton* ButtonClose = nullptr;

    // Sets the version label and shows the window modally.
    bool Execute();
    // The address the paragraph writes to (settings file, About/Mail); empty: none.
    QString MailAddress;
    // Opens the mail program with a new message to MailAddress; false without one.
    bool LabelNoteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
