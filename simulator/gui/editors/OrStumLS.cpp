/*
 * The list window for イネ株情報 data: it hands the manager, its stump folder, captions and a colour to
 * TFormOrDataLS, maps titles to file names through the manager, and runs each new, update or
 * delete request in a fresh TFormOrStumUp.
 */
#include "OrStumLS.h"

#include "OrManage.h"
#include "OrStumUp.h"

TFormOrStumLS::TFormOrStumLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.StumpDir, QStringLiteral("イネ株情報データ一覧"),
                    QStringLiteral("イネ株情報データフォルダ"), QColor(0xB5, 0xB5, 0xFF), parent) {}

std::string TFormOrStumLS::DataFileName(const std::string& title) const {
    return manage_.StumpFileName(title);
}

bool TFormOrStumLS::EditNew() {
    TFormOrStumUp editor(manage_, this);
    return editor.ExecuteNew();
}

bool TFormOrStumLS::EditUpdate(const QString& title) {
    TFormOrStumUp editor(manage_, this);
    return editor.ExecuteUpdate(title);
}

bool TFormOrStumLS::EditDelete(const QString& title) {
    TFormOrStumUp editor(manage_, this);
    return editor.ExecuteDelete(title);
}
