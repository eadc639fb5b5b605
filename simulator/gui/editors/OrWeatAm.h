#pragma once
// The AMeDAS chooser, and the design it shares with the dew-file chooser: a file field
// remembered in the settings, a file dialog, the needed items with their proposed
// column ("項目位置", 1-based, editable) and the value of the selected preview row,
// and a view of the file. "決定(&S)" reads the file on a thread of its own and closes
// the window when that went well; the window cannot start a second reading meanwhile.
#include "WynBase.h"

#include "OrWeatImport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;
class QVBoxLayout;
class TDMOrManage;
class TIroBtn;
class TOrPreviewModel;
class TOrWeatTask;
class TWeather;

class TFormOrWeatFileChoice : public TFormWynBase {
    Q_OBJECT
public:
    // pathSetting: the setting the file field comes from and goes back to on closing.
    TFormOrWeatFileChoice(TDMOrManage& manage, std::string& pathSetting, const QString& caption,
                          const QString& dialogTitle, const QString& closeQuestion,
                          const std::vector<std::string>& itemNames, QWidget* parent = nullptr);
    ~TFormOrWeatFileChoice() override;

    QLineEdit* EditFileName = nullptr;       // read-only
    TIroBtn* IroBtnFile = nullptr;           // "ファイル選択"
    QTableWidget* StringGridItem = nullptr;  // "必要項目", "項目位置", "値"
    QTableView* StringGridPreview = nullptr;
    QWidget* PanelOptions = nullptr;  // the controls of the kind of file
    QLabel* LabelBusy = nullptr;
    TIroBtn* IroBtnOk = nullptr;      // "決定(&S)"
    TIroBtn* IroBtnCancel = nullptr;  // "キャンセル(&X)"

    // Shows the window (with the preview of the remembered file); true when it closed
    // after a successful reading.
    bool Execute();
    // The file field and its preview.
    void SetFileName(const QString& path);
    QString FileName() const;
    void LoadPreview();
    const TImportPreview& Preview() const { return preview_; }

    // Entries of "項目位置" as typed, and as 0-based columns (-1: not a column).
    QStringList EntryTexts() const;
    std::vector<int> Columns() const;
    void SetEntries(const std::vector<int>& entries);
    // Selects a preview row and shows its values.
    void SelectPreviewRow(int row);
    int SelectedPreviewRow() const { return selectedRow_; }
    void ShowValues();
    // True while the file is read.
    bool Busy() const;

    void IroBtnFileClick();
    void IroBtnOkClick();

    void done(int result) override;

protected:
    // Builds preview_ (and what the kind keeps of the file) from the file; may raise.
    virtual void MakePreview(const std::string& path) = 0;
    // Proposes the entries after a new preview.
    virtual void ProposeEntries() = 0;
    // An entry was typed (item index).
    virtual void EntryChanged(int /*item*/) {}
    // The reading to run off the window thread (it may only use copies and what the
    // window does not touch until ReadDone).
    virtual std::function<void()> MakeWork() = 0;
    // After the reading: success keeps the result, failure drops it.
    virtual void ReadDone(bool ok) = 0;
    // Controls of the kind enabled or not while reading.
    virtual void SetInputsEnabled(bool enabled);

    void closeEvent(QCloseEvent* event) override;
    // Waits for a reading still running (destructors of the kinds, before their results go).
    void WaitReading();

    QVBoxLayout* OptionsLayout = nullptr;
    TDMOrManage& manage_;
    TImportPreview preview_;

private:
    void StartReading();
    void Finished(const QString& error);

    std::string& pathSetting_;
    QString dialogTitle_;
    QString closeQuestion_;
    std::vector<std::string> itemNames_;
    TOrPreviewModel* previewModel_ = nullptr;
    TOrWeatTask* task_ = nullptr;
    int selectedRow_ = -1;
    bool filling_ = false;
};

class TFormOrWeatAm : public TFormOrWeatFileChoice {
    Q_OBJECT
public:
    explicit TFormOrWeatAm(TDMOrManage& manage, QWidget* parent = nullptr);
    ~TFormOrWeatAm() override;

    QLabel* LabelFormat = nullptr;         // layout of the file
    QComboBox* ComboBoxStation = nullptr;  // "地点" of a downloaded file
    QLineEdit* EditFrom = nullptr;         // span "期間" (yyyy/mm/dd)
    QLineEdit* EditTo = nullptr;
    // Hourly files (plain hourly CSV, NASA POWER): the UTC offset of a file in UTC
    // (hours, empty: the file's times are local), the relative-humidity column and
    // whether the dew is derived from it.
    QLineEdit* EditUtcOffset = nullptr;
    QLineEdit* EditHumidity = nullptr;
    QCheckBox* CheckBoxDew = nullptr;

    const TAmedasSource& Source() const { return source_; }

    // After Execute returned true: the imported set, the import's message and its
    // notes on the file and the conversions.
    std::unique_ptr<TWeather> Weather;
    std::string Message;
    std::vector<std::string> Notes;

    void ComboBoxStationChange();
    // The offset typed (empty: none); raises EWynError when it is not a whole number.
    std::optional<int> UtcOffset() const;

protected:
    void MakePreview(const std::string& path) override;
    void ProposeEntries() override;
    void EntryChanged(int item) override;
    std::function<void()> MakeWork() override;
    void ReadDone(bool ok) override;
    void SetInputsEnabled(bool enabled) override;

private:
    void ProposeSpan();
    void SetHourlyControls(bool enabled);

    TAmedasSource source_;
    std::unique_ptr<TWeather> pending_;
    std::string pendingMessage_;
    TAmedasOptions pendingOptions_;
};
