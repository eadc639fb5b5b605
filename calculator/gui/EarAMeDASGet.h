#pragma once
// The AMeDAS window: reads an hourly station file, shows its records, and computes
// the cooling degrees below 20 °C of the period after heading and the
// low-temperature coefficient c = 1 + k x.
#include <QString>
#include <vector>

#include <optional>

#include "EarAMeDAS.h"
#include "EarCooling.h"
#include "WynBase.h"

class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

class TFormEarAMeDASGet : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormEarAMeDASGet(QWidget* parent = nullptr);

    // Clears MemoHead, LoadSettings, LoadAMeDASFile, then shows the window modally;
    // true when it was closed with "係数を取りこむ". A file that cannot be read
    // keeps the window from opening (false).
    bool Execute();
    // Text of EditTeion as a number (EConvertError when it is not one).
    long double GetCoefficient() const;
    // Text of MaskEditSyussiYMD as a date (EConvertError when it is not one).
    double GetHeadingDate() const;

    void LoadSettings();
    // Reads the current file; false (after the message) when it could not be read
    // to its end.
    bool LoadAMeDASFile();
    // The file chosen with "AMeDASを取り込む" becomes the current file and is read.
    bool ImportFile(const QString& path);
    // "計算": the coefficient, or nothing (after the message) on a conversion error.
    // When the temperature column holds no temperatures, asks first whether to go on.
    void CalcCoefficient();
    void SaveSettings();
    void ButtonNextDayClick();
    void ButtonPrevDayClick();
    void ButtonImportClick();
    void UpDownNissuChanged();
    // "係数を取りこむ" is enabled only while the coefficient shown was computed from
    // the file, dates, period and factor shown (or read back with them).
    void UpdateTakeEnabled();
    TCoefficientBasis Basis() const;

    // The grid row shown at the top (1 = first record), and making a row the top row.
    int TopRow() const;
    void SetTopRow(int row);

    // The current state of the controls, as the model takes it.
    TAMeDASState State() const;
    const std::vector<TAMeDASRecord>& Records() const { return records_; }
    QString FileName() const { return fileName_; }

    QPlainTextEdit* MemoHead = nullptr;
    QTableWidget* StringGridAMeDAS = nullptr;
    QLineEdit* MaskEditSyussiYMD = nullptr;
    QLineEdit* MaskEditFromYMD = nullptr;
    QSpinBox* UpDownNissu = nullptr;  // the edit EditNissu with its spin buttons
    QLineEdit* EditKeisu = nullptr;
    QLineEdit* EditTeion = nullptr;
    // One line under the grid: why the grid is empty, or what is wrong with the file.
    QLabel* LabelStatus = nullptr;
    QFrame* PanelCalc = nullptr;
    QListWidget* ListBoxCalc = nullptr;
    TWynButton* ButtonPanelClose = nullptr;
    TWynButton* ButtonPrevDay = nullptr;
    TWynButton* ButtonNextDay = nullptr;
    TWynButton* ButtonImport = nullptr;
    TWynButton* ButtonCalc = nullptr;
    TWynButton* ButtonOK = nullptr;
    TWynButton* ButtonClose = nullptr;

protected:
    bool FormKeyPress(QWidget* target, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetState(const TAMeDASState& state);
    void ShowRecords();
    void ShowStatus(const QString& text);

    // What the coefficient in EditTeion was computed from; none: it may not be taken.
    std::optional<TCoefficientBasis> basis_;
    // The file, dates and period read from the settings file with its coefficient.
    std::optional<TCoefficientBasis> settingsBasis_;
    QString temperatureWarning_;
    QString fileName_;
    std::vector<TAMeDASRecord> records_;
    QPoint dragStart_;
    bool dragging_ = false;
};

// The text of a masked date edit as the original platform gives it: blanks as
// spaces ("    /  /  " when empty).
QString MaskEditText(const QLineEdit* edit);
