#pragma once
// The dew-file chooser: the dew file, its columns "年月日", "結露", "多量", "消失" and
// the choice to clear the dew times already in the set. The dew times are added to a
// copy of the set on a thread of its own; the hub takes the copy when all went well.
#include "OrWeatAm.h"

class QCheckBox;

class TFormOrWeatWt : public TFormOrWeatFileChoice {
    Q_OBJECT
public:
    // target: the set the dew times are added to (not changed by this window).
    TFormOrWeatWt(TDMOrManage& manage, const TWeather& target, QWidget* parent = nullptr);
    ~TFormOrWeatWt() override;

    QLabel* LabelNote = nullptr;
    QCheckBox* CheckBoxClear = nullptr;  // "気象データに既に設定されている結露情報をクリアーする"

    // After Execute returned true: the set with the dew times.
    std::unique_ptr<TWeather> Weather;

protected:
    void MakePreview(const std::string& path) override;
    void ProposeEntries() override;
    std::function<void()> MakeWork() override;
    void ReadDone(bool ok) override;
    void SetInputsEnabled(bool enabled) override;

private:
    const TWeather& target_;
    std::unique_ptr<TWeather> pending_;
};
