#pragma once
// 同質遺伝子系統といもち病菌レースのデータ一覧: the list window of its kind (see TFormOrDataLS).
#include "OrDataLS.h"

class TFormOrInheLS : public TFormOrDataLS {
    Q_OBJECT
public:
    explicit TFormOrInheLS(TDMOrManage& manage, QWidget* parent = nullptr);

protected:
    std::string DataFileName(const std::string& title) const override;
    std::string Extension() const override { return "OIH"; }
    QString EditorName() const override { return QStringLiteral("同質遺伝子系統といもち病菌レースの編集画面"); }
};
