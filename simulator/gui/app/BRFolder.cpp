/*
 * Runs the folder chooser and stores the answer in Folder. It starts at InitialDir, or at the
 * desktop when InitialDir is empty or does not exist. It asks Chooser when one is set, otherwise
 * the system's directory dialog.
 */
#include "BRFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

std::function<QString(const QString&)> TBrowseFolder::Chooser;

bool TBrowseFolder::Execute() {
    Folder.clear();
    QString start = InitialDir;
    if (start.isEmpty() || !QDir(start).exists())
        start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString chosen;
    if (Chooser) {
        chosen = Chooser(start);
    } else {
        chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Prompt, start,
                                                   QFileDialog::ShowDirsOnly);
    }
    if (chosen.isEmpty()) return false;
    // Trailing slashes and backslashes are chopped, but a lone root such as "/" is kept, so
    // "/home/data//" becomes "/home/data".
    while (chosen.size() > 1 &&
           (chosen.endsWith(QLatin1Char('/')) || chosen.endsWith(QLatin1Char('\\'))))
        chosen.chop(1);
    Folder = chosen;
    return true;
}
