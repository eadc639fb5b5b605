#pragma once
// 生育条件データ一覧: the list window of its kind (see TFormOrDataLS).
#include "OrDataLS.h"

class TFormOrGrowLS : public TFormOrDataLS {
    Q_OBJECT
public:
    explicit TFormOrGrowLS(TDMOrManage& manage, QWidget* parent = nullptr);

protected:
    std::string DataFileName(const std::string& title) const override;
    std::string Extension() const override { return "OGP"; }
    QString EditorName() const override { return QStringLiteral("生育条件の編集画面"); }
};
