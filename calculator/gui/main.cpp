// HALVERIN, the panicle-blast damage calculator.
#include <QApplication>

#include "EarStart.h"
#include "WynBase.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KEVRANOT簡易シミュレーション"));

    // Texts of the standard dialogs in Japanese.
    WynInstallQtTranslations();

    // The start window is the main window: the program ends when it closes.
    TFormEarStart start;
    QObject::connect(&start, &QDialog::finished, &app, &QCoreApplication::quit);
    start.show();
    return app.exec();
}
