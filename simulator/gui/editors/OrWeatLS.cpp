/*
 * Lists the simulation weather data sets kept in the weather folder. Adding, changing or deleting
 * one goes through a TFormOrWeatVw hub.
 */
#include "OrWeatLS.h"

#include "OrManage.h"
#include "OrWeatVw.h"

#include <QMenu>
#include <QTableWidget>

TFormOrWeatLS::TFormOrWeatLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.WeatherDir, QStringLiteral("ｼﾐｭﾚｰｼｮﾝ気象データ一覧"),
                    QStringLiteral("気象データフォルダ"), QColor(0xB0, 0xFF, 0xFF), parent) {
    // The grid's pop-up menu does what the menu items do.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("新規追加(&N)"), this, &TFormOrDataLS::MenuNewClick);
    PopupMenu1->addAction(QStringLiteral("修正(&U)"), this, &TFormOrDataLS::MenuUpdateClick);
    PopupMenu1->addAction(QStringLiteral("削除(&D)"), this, &TFormOrDataLS::MenuDeleteClick);
    StringGridTitle->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGridTitle, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu1->popup(StringGridTitle->viewport()->mapToGlobal(pos));
    });
}

// The list's titles are turned into weather file paths by the manager.
std::string TFormOrWeatLS::DataFileName(const std::string& title) const {
    return manage_.WeatherFileName(title);
}

bool TFormOrWeatLS::EditNew() {
    // Each action builds a fresh hub on the stack and passes on the result of its Execute call.
    TFormOrWeatVw hub(manage_, this);
    return hub.ExecuteNew();
}

bool TFormOrWeatLS::EditUpdate(const QString& title) {
    TFormOrWeatVw hub(manage_, this);
    return hub.ExecuteUpdate(title);
}

bool TFormOrWeatLS::EditDelete(const QString& title) {
    TFormOrWeatVw hub(manage_, this);
    return hub.ExecuteDelete(title);
}
