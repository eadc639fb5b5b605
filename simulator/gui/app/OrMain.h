#pragma once
// The main window of KEVRANOT: one button per condition kind opening its list window,
// the execution list from which runs start, and the help menu.
#include "WynBase.h"

class QMenu;
class TDMOrManage;
class TIroBtn;

class TFormOrMain : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrMain(TDMOrManage& manage, QWidget* parent = nullptr);

    TIroBtn* IroBtnWeather = nullptr;
    TIroBtn* IroBtnGrow = nullptr;
    TIroBtn* IroBtnEnv = nullptr;
    TIroBtn* IroBtnInheri = nullptr;
    TIroBtn* IroBtnStump = nullptr;
    TIroBtn* IroBtnExec = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* MenuAbout = nullptr;

    // Shows the start window modally; false when it was not confirmed.
    bool ShowStart();
    // Appends an item per "*.pdf" directly in the folder (the program's folder).
    void FillHelpMenu(const QString& folder);
    // Opens the document of a help item if the file still exists; says so when no
    // program opens it.
    void OpenHelpFile(const QString& path);

    void IroBtnWeatherClick();
    void IroBtnGrowClick();
    void IroBtnEnvClick();
    void IroBtnInheriClick();
    void IroBtnStumpClick();
    void IroBtnExecClick();
    void MenuAboutClick();

private:
    TDMOrManage& manage_;
};
