/*
 * The lines/races list window. Its constructor hands the base list the InheritDir folder, its
 * captions and a light violet colour. File names come from the manager's InheritFileName. New,
 * update and delete each build a TFormOrInheUp for that one call and return its Execute result.
 */
#include "OrInheLS.h"

#include "OrInheUp.h"
#include "OrManage.h"

TFormOrInheLS::TFormOrInheLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.InheritDir,
                    QStringLiteral("同質遺伝子系統といもち病菌レースのデータ一覧"),
                    QStringLiteral("同質遺伝子系統ﾃﾞｰﾀﾌｫﾙﾀﾞ"), QColor(0xCE, 0xCE, 0xFF), parent) {}

std::string TFormOrInheLS::DataFileName(const std::string& title) const {
    return manage_.InheritFileName(title);
}

bool TFormOrInheLS::EditNew() {
    TFormOrInheUp editor(manage_, this);
    return editor.ExecuteNew();
}

bool TFormOrInheLS::EditUpdate(const QString& title) {
    TFormOrInheUp editor(manage_, this);
    return editor.ExecuteUpdate(title);
}

bool TFormOrInheLS::EditDelete(const QString& title) {
    TFormOrInheUp editor(manage_, this);
    return editor.ExecuteDelete(title);
}
