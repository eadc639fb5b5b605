#pragma once
// The list of MORVICAN's saved weather files, for picking one (selection only).
// Its top panel also shows and changes the extension of those files.
#include "OrDataLS.h"

class TFormOrBltmLS : public TFormOrDataLS {
    Q_OBJECT
public:
    explicit TFormOrBltmLS(TDMOrManage& manage, QWidget* parent = nullptr);

    QLabel* LabelExt = nullptr;
    QLineEdit* EditExt = nullptr;
    TIroBtn* IroBtnExt = nullptr;  // "拡張子の変更"

    // "拡張子の変更": asks for the extension, then ChangeExtension.
    void IroBtnExtClick();
    // Stores the extension (as typed) as MorvicanExt, shows it and lists again.
    void ChangeExtension(const QString& ext);

protected:
    std::string DataFileName(const std::string& title) const override;
    std::string Extension() const override;
};
