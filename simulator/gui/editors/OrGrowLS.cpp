#include "OrGrowLS.h"

#include "OrManage.h"

TFormOrGrowLS::TFormOrGrowLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.GrowDir, QStringLiteral("生育条件データ一覧"), QStringLiteral("生育条件データフォルダ"), QColor(0xCE, 0xFF, 0xFF), parent)
{
}

std::string TFormOrGrowLS::DataFileName(const std::string& title) const
{
    return manage_.GrowFileName(title);
}
