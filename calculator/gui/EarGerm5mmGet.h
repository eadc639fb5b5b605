#pragma once
// The lesion-count window: takes the cumulative count of 5 mm lesions from a
// KEVRANOT result folder and turns it into the lesion count y = a ln(x) + b.
#include <QString>

#include "WynBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class TFormEarGerm5mmGet : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormEarGerm5mmGet(QWidget* parent = nullptr);

    // ListResultFolders, LoadSettings, then shows the window modally; true when it
    // was closed with "病斑数をセット". Without KEVRANOT's settings file or its
    // execution folder the window does not open and a message says why; an error
    // while reading the remembered folder is shown and the window does not open.
    bool Execute();
    // Text of Edity as a number, lowered to 15 (EConvertError when not a number).
    long double GetLesionIndex() const;

    // False when the linkage is not available; Unavailable then says why.
    bool ListResultFolders();
    bool LoadSettings();
    // Reads x of the selected folder; false (after the message) on an error.
    bool ReadLesionFile();
    void CalcLesionIndex();
    void SaveSettings();

    QString ExecFolder;   // with trailing separator
    QString ResultName;   // without ".OXP"
    QString Unavailable;  // why the window cannot open (ListResultFolders)

    QListWidget* ListBoxFiles = nullptr;
    QComboBox* ComboBoxYousu = nullptr;
    QLabel* LabelRelation = nullptr;
    QLineEdit* Edita = nullptr;
    QLineEdit* Editx = nullptr;
    QLineEdit* Editb = nullptr;
    QLineEdit* Edity = nullptr;
    TWynButton* ButtonOK = nullptr;
    TWynButton* ButtonClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checking_ = false;      // a message of CalcLesionIndex is being shown
    bool checkPending_ = false;  // a field was left; CalcLesionIndex is to run
};
