/*
 * Builds the progress strip: a frameless window that stays on top, with a silver background, a
 * bold red centred label and a hidden stop button. It is centred on the primary screen once, at
 * construction. ShowMsg forces new text onto the screen at once, and ShowCancel shows or hides the
 * button.
 */
#include "OrMsg.h"

#include "IroBtn.h"
#include "WynBase.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

TFormOrMsg::TFormOrMsg(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(588, 58);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    LabelMsg = new QLabel(this);
    QFont font = WynGothicFont(20);
    font.setBold(true);
    LabelMsg->setFont(font);
    QPalette lp = LabelMsg->palette();
    lp.setColor(QPalette::WindowText, Qt::red);
    LabelMsg->setPalette(lp);
    LabelMsg->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(LabelMsg, 1);
    IroBtnCancel = new TIroBtn(QString(), this, IroColors::Yellow);
    IroBtnCancel->setFixedSize(110, 30);
    // Stays hidden and, having no caption, does nothing until ShowCancel gives it one.
    IroBtnCancel->hide();
    layout->addWidget(IroBtnCancel);

    if (QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect area = scr->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFormOrMsg::ShowMsg(const QString& text) {
    LabelMsg->setText(text);
    show();
    raise();
    repaint();
    LabelMsg->repaint();
    // Pending paint events run now, so the text appears even while the caller keeps the thread
    // busy. User input is excluded, so clicks and keys cannot run commands in between.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormOrMsg::ShowCancel(const QString& caption) {
    IroBtnCancel->setText(caption);
    // An empty caption both hides and disables the button, so it cannot be pressed by keyboard
    // either.
    IroBtnCancel->setVisible(!caption.isEmpty());
    IroBtnCancel->setEnabled(!caption.isEmpty());
}
