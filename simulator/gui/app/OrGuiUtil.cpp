#include "OrGuiUtil.h"

#include "WynBase.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

bool OrAskOkCancel(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void OrNotAvailable(QWidget* parent, const QString& what)
{
    WynShowMessage(parent, what + QStringLiteral(" はこのバージョンではまだ使用できません"));
}

void OrShowException(QWidget* parent, const std::exception& e)
{
    WynShowError(parent, QString::fromUtf8(e.what()));
}
