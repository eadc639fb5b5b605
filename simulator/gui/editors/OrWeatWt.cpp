/*
 * Loads a dew file into a copy of a weather set, with a note and an option to clear the dew times
 * already in it. MakeWork copies target_ into pending_ and returns a task that captures the file
 * name, the first four chosen columns and the clear flag. ReadDone moves the copy into Weather
 * only when the task succeeded, and drops it otherwise, so target_ itself is never written.
 */
#include "OrWeatWt.h"

#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrWeath.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

TFormOrWeatWt::TFormOrWeatWt(TDMOrManage& manage, const TWeather& target, QWidget* parent)
    : TFormOrWeatFileChoice(manage, manage.MoistPath, QStringLiteral("結露データ読み込み"),
                            QStringLiteral("結露データ選択"),
                            QStringLiteral("表示の結露データを選択しますか？"), DewItemNames,
                            parent),
      target_(target) {
    LabelNote = new QLabel(
        QStringLiteral("＊ 結露情報は既に入力されている気象情報に付加されます。"), PanelOptions);
    OptionsLayout->addWidget(LabelNote);
    CheckBoxClear = new QCheckBox(
        QStringLiteral("気象データに既に設定されている結露情報をクリアーする"), PanelOptions);
    OptionsLayout->addWidget(CheckBoxClear);
    OptionsLayout->addStretch();
}

// The task from MakeWork holds a raw pointer into pending_, so WaitReading is called before that
// member is destroyed.
TFormOrWeatWt::~TFormOrWeatWt() { WaitReading(); }

void TFormOrWeatWt::MakePreview(const std::string& path) { preview_ = LoadImportPreview(path); }

void TFormOrWeatWt::ProposeEntries() {
    std::vector<int> previous;
    // Columns are passed one-based: a current choice of 0 goes in as 1.
    for (int c : Columns()) previous.push_back(c + 1);
    SetEntries(ProposeColumns(preview_, DewItemNames, previous));
}

std::function<void()> TFormOrWeatWt::MakeWork() {
    // The import works on a copy, so a failed read leaves target_ as it was.
    pending_ = std::make_unique<TWeather>(target_);
    TWeather* weather = pending_.get();
    const std::string path = S(FileName());
    const std::vector<int> c = Columns();
    const bool clear = CheckBoxClear->isChecked();
    // Columns() must hold at least four entries; they are taken in the order date, dew, heavy,
    // vanish.
    return [=] { weather->ImportDew(path, c[0], c[1], c[2], c[3], clear); };
}

void TFormOrWeatWt::ReadDone(bool ok) {
    if (ok) Weather = std::move(pending_);
    pending_.reset();
}

void TFormOrWeatWt::SetInputsEnabled(bool enabled) {
    TFormOrWeatFileChoice::SetInputsEnabled(enabled);
    CheckBoxClear->setEnabled(enabled);
}
