#pragma once
// The folder chooser: the desktop's folder-selection dialog, opened at InitialDir.
#include <QString>

#include <functional>

class TBrowseFolder {
public:
    QString InitialDir;                                // folder selected when the chooser opens
    QString RootDir = QStringLiteral("デスクトップ");  // root of the tree: the desktop
    QString Prompt;  // text above the tree (the program leaves it empty)
    QString Folder;  // result, without trailing separator

    // Opens the chooser; on confirmation stores the chosen folder in Folder and
    // returns true; on cancel returns false and leaves Folder empty.
    bool Execute();

    // Replaces the dialog (tests): receives the initial folder, returns the chosen
    // folder or an empty text for cancel.
    static std::function<QString(const QString&)> Chooser;
};
