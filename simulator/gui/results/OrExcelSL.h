#pragma once
// The spreadsheet binding window: a workbook bound to each result table, and the data
// folder into which a run copies a table before opening its workbook. The execution
// editor owns it and shows it while its presentation is "Excel".
#include "WynBase.h"

#include <functional>

class QLineEdit;
class QTableWidget;
class TDMOrManage;
class TIroBtn;

class TFormOrExcelSL : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrExcelSL(TDMOrManage& manage, QWidget* parent = nullptr);
    ~TFormOrExcelSL() override;

    // Rows 0..14 stand for outputs 1..15; column 0 the name, column 1 the workbook.
    QTableWidget* StringGridExcel = nullptr;
    QLineEdit* EditPathExcelData = nullptr;
    TIroBtn* IroBtnSelectFolder = nullptr;  // "ﾌｫﾙﾀﾞ選択"

    // Double click on the row of output index: the file dialog; the chosen path goes
    // into the row.
    void StringGridExcelDblClick(int index);
    // "ﾌｫﾙﾀﾞ選択".
    void IroBtnSelectFolderClick();
    // Stores column 1 of every row as the bindings of the data module.
    void StoreBooks();

    // Replaces the file dialog (tests): title and current path in, chosen path out
    // (empty: cancelled).
    static std::function<QString(const QString& title, const QString& current)> FileChooser;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowDataDir();
    TDMOrManage& manage_;
};
