/*
 * Helpers the windows share: the program's path and folder, the settings path derived from the
 * program file, the error box for exceptions, and builders for bevelled caption rows and plain
 * edits, with palette setters for their colours.
 */
#include "EarGui.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "EarSettings.h"
#include "WynBase.h"

QString EarProgramFile() { return QCoreApplication::applicationFilePath(); }

QString EarProgramDir() { return QCoreApplication::applicationDirPath(); }

// The settings path is derived by EarIniPath from the program file's full path, converted from
// QString with S.
std::string EarSettingsPath() { return EarIniPath(S(EarProgramFile())); }

void EarShowException(QWidget* parent, const std::exception& e) {
    WynShowError(parent, QString::fromUtf8(e.what()));
}

QFrame* EarMakeRow(QWidget* parent, int x, int y, int w, int h, const QString& caption,
                   QLabel** label) {
    auto* row = new QFrame(parent);
    row->setFrameStyle(QFrame::Panel | QFrame::Raised);
    row->setLineWidth(1);
    row->setGeometry(x, y, w, h);
    auto* text = new QLabel(caption, row);
    // Only as wide as its text, so that the fields of the row lie beside it.
    text->setGeometry(2, 1, text->sizeHint().width(), h - 2);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label out-parameter is optional. Either way the caption label is a child of the row.
    if (label) *label = text;
    return row;
}

void EarSetEditColor(QLineEdit* edit, const QColor& color) {
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, color);
    edit->setPalette(pal);
}

void EarSetTextColor(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    widget->setPalette(pal);
}

QLineEdit* EarMakeEdit(QWidget* parent, int x, int y, int w, int h, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setGeometry(x, y, w, h);
    // With the input method off, typed characters arrive as key events. The main window's key
    // filter checks those events character by character.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return edit;
}

void EarSetEditText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}
