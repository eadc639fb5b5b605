/*
 * Declares the lines/races list window, which overrides the base list's three edit actions, its
 * file naming and the extension "OIH"; everything else it inherits.
 */
#pragma once
// 同質遺伝子系統といもち病菌レースのデータ一覧: the list window of its kind (see TFormOrDataLS).
#include "OrDataLS.h"

class TFormOrInheLS : public TFormOrDataLS {
    Q_OBJECT
public:
    explicit TFormOrInheLS(TDMOrManage& manage, QWidget* parent = nullptr);

protected:
    bool EditNew() override;
    bool EditUpdate(const QString& title) override;
    bool EditDelete(const QString& title) override;
    std::string DataFileName(const std::string& title) const override;
    std::string Extension() const override { return "OIH"; }
};
