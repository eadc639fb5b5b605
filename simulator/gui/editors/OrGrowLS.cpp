/*
 * The growth-conditions list window. Its constructor gives the base list the GrowDir folder, its
 * two captions and a light cyan colour. Data file names come from the manager's GrowFileName. New,
 * update and delete each build a TFormOrGrowUp that lives for that one call, and return what its
 * Execute method returns.
 */
#include "OrGrowLS.h"

#include "OrGrowUp.h"
#include "OrManage.h"

TFormOrGrowLS::TFormOrGrowLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.GrowDir, QStringLiteral("生育条件データ一覧"),
                    QStringLiteral("生育条件データフォルダ"), QColor(0xCE, 0xFF, 0xFF), parent) {}

std::string TFormOrGrowLS::DataFileName(const std::string& title) const {
    return manage_.GrowFileName(title);
}

bool TFormOrGrowLS::EditNew() {
    TFormOrGrowUp editor(manage_, this);
    return editor.ExecuteNew();
}

bool TFormOrGrowLS::EditUpdate(const QString& title) {
    TFormOrGrowUp editor(manage_, this);
    return editor.ExecuteUpdate(title);
}

bool TFormOrGrowLS::EditDelete(const QString& title) {
    TFormOrGrowUp editor(manage_, this);
    return editor.ExecuteDelete(title);
}
