/*
 * Binds the list window to the cultivation condition kind. Its folder is EnvDir of the data module
 * and its files are named by EnvFileName. Each editor command opens a new TFormOrEnvUp modally and
 * returns whether that editor saved or deleted.
 */
#include "OrEnvLS.h"

#include "OrEnvUp.h"
#include "OrManage.h"

TFormOrEnvLS::TFormOrEnvLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.EnvDir, QStringLiteral("栽培条件データ一覧"),
                    QStringLiteral("栽培条件データフォルダ"), QColor(0xBF, 0xFF, 0xBF), parent) {}

std::string TFormOrEnvLS::DataFileName(const std::string& title) const {
    return manage_.EnvFileName(title);
}

bool TFormOrEnvLS::EditNew() {
    TFormOrEnvUp editor(manage_, this);
    return editor.ExecuteNew();
}

bool TFormOrEnvLS::EditUpdate(const QString& title) {
    TFormOrEnvUp editor(manage_, this);
    return editor.ExecuteUpdate(title);
}

bool TFormOrEnvLS::EditDelete(const QString& title) {
    TFormOrEnvUp editor(manage_, this);
    return editor.ExecuteDelete(title);
}
