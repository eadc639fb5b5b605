// KEVRANOT: the leaf-blast multiline simulator.
#include "OrGuiUtil.h"
#include "OrMain.h"
#include "OrManage.h"
#include "VerDisp.h"
#include "WynBase.h"

#include <QApplication>

#include <exception>
#include <memory>

#ifndef KEVRANOT_VERSION
#define KEVRANOT_VERSION "1.0.0.0"
#endif
WYN_VERSION_RESOURCE(KEVRANOT_VERSION)

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("いもち病マルチラインシミュレーション"));
    QApplication::setFont(WynGothicFont(16));
    // Qt's own dialogs and buttons (file chooser, OK/Cancel, context menus) in Japanese.
    WynInstallQtTranslations();

    std::unique_ptr<TDMOrManage> manage;
    try {
        manage = std::make_unique<TDMOrManage>();
    } catch (const std::exception& e) {
        OrShowException(nullptr, e);
        return 1;
    }

    int rc = 0;
    {
        TFormOrMain main(*manage);
        if (main.ShowStart()) {
            // Closing the main window (its exit item or the close box) ends the program.
            QObject::connect(&main, &QDialog::finished, &app, &QApplication::quit);
            main.show();
            rc = QApplication::exec();
        }
    }
    // The settings are written once, at exit (also when the start window was cancelled).
    try {
        manage->WriteSettings();
    } catch (const std::exception& e) {
        OrShowException(nullptr, e);
    }
    return rc;
}
