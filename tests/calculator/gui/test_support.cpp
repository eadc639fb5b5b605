/*
 * Implements the shared helpers of the window tests: locating and clearing the program folder,
 * writing fixture text files, choosing a file in a QFileDialog as a user would, and answering
 * message boxes through a ModalWatch.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "EarGui.h"
#include "WynText.h"

QString ProgramDir() { return QCoreApplication::applicationDirPath(); }

std::string SettingsPath() { return EarSettingsPath(); }

void ClearProgramDir() {
    QDir dir(ProgramDir());
    // Only ini and pdf files are removed; other files in the program folder stay.
    for (const QString& name :
         dir.entryList({QStringLiteral("*.ini"), QStringLiteral("*.pdf")}, QDir::Files))
        dir.remove(name);
}

void WriteLines(const QString& path, const std::vector<std::string>& lines) {
    WriteTextLines(S(path), lines);
}

void ChooseFile(QFileDialog* dialog, const QString& path) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(path);
    // Confirms that the typed path is what the dialog will return before accepting.
    QCOMPARE(dialog->selectedFiles(), QStringList{path});
    QMetaObject::invokeMethod(dialog, "accept");  // the dialog's own accept
}

MessageWatch::MessageWatch(bool every) {
    auto answer = [this](QMessageBox* box) {
        text = box->text();
        ++seen;
        // Closing with Ok ends the box's modal loop, so the code that raised it carries on.
        box->done(QMessageBox::Ok);
    };
    watch = every ? ModalWatch::Every<QMessageBox>(answer) : ModalWatch::On<QMessageBox>(answer);
}
