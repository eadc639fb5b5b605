#include "OrStumLS.h"

#include "OrManage.h"

TFormOrStumLS::TFormOrStumLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.StumpDir, QStringLiteral("イネ株情報データ一覧"), QStringLiteral("イネ株情報データフォルダ"), QColor(0xB5, 0xB5, 0xFF), parent)
{
}

std::string TFormOrStumLS::DataFileName(const std::string& title) const
{
    return manage_.StumpFileName(title);
}
