/*
 * Declares the cultivation condition list window, which supplies the editor hooks and the file
 * naming, and lists files with the extension OEP.
 */
#pragma once
// 栽培条件データ一覧: the list window of its kind (see TFormOrDataLS).
#include "OrDataLS.h"

class TFormOrEnvLS : public TFormOrDataLS {
    Q_OBJECT
public:
    explicit TFormOrEnvLS(TDMOrManage& manage, QWidget* parent = nullptr);

protected:
    bool EditNew() override;
    bool EditUpdate(const QString& title) override;
    bool EditDelete(const QString& title) override;
    std::string DataFileName(const std::string& title) const override;
    // Given without the point, as the base class expects.
    std::string Extension() const override { return "OEP"; }
};
