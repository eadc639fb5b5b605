#pragma once
// イネ株情報データ一覧: the list window of its kind (see TFormOrDataLS).
#include "OrDataLS.h"

class TFormOrStumLS : public TFormOrDataLS {
    Q_OBJECT
public:
    explicit TFormOrStumLS(TDMOrManage& manage, QWidget* parent = nullptr);

protected:
    std::string DataFileName(const std::string& title) const override;
    std::string Extension() const override { return "OSP"; }
    QString EditorName() const override { return QStringLiteral("イネ株情報の編集画面"); }
};
