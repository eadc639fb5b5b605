#pragma once
// ｼﾐｭﾚｰｼｮﾝ気象データ一覧: the list window of its kind (see TFormOrDataLS).
#include "OrDataLS.h"

class TFormOrWeatLS : public TFormOrDataLS {
    Q_OBJECT
public:
    explicit TFormOrWeatLS(TDMOrManage& manage, QWidget* parent = nullptr);

    QMenu* PopupMenu1 = nullptr;  // on the grid: new, update, delete

protected:
    // The weather hub for a new, an updated or a deleted set.
    bool EditNew() override;
    bool EditUpdate(const QString& title) override;
    bool EditDelete(const QString& title) override;
    std::string DataFileName(const std::string& title) const override;
    std::string Extension() const override { return "OWE"; }
};
