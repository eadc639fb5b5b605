#pragma once
// The main window of HALVERIN: the parameters of the damage curve, the key filter
// of their fields, the calculation that opens the graph, and the buttons that take
// the lesion count and the low-temperature coefficient from the other windows.
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

#include "EarDamage.h"
#include "WynBase.h"

class QCheckBox;
class TFormEarGraph;
class QFrame;
class QLabel;
class QLineEdit;

class TFormEarMain : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormEarMain(QWidget* parent = nullptr);

    // Shows the window modally; true when it was closed with OK.
    bool Execute();

    // The texts of the fields and the state of the check box.
    TBlastParamTexts ParamTexts() const;
    // Appends the points of the curve for the parameters in the fields (EWynError
    // when the parameters cannot be used; nothing is appended then).
    void CalcBlastCounts(std::vector<TBlastCount>& list) const;

    // The graph of the parameters in the fields, filled as "計算" fills it (threshold,
    // points, title, heading date, the warnings beside the result, the previous
    // calculation's curve), not shown. EWynError when the parameters cannot be used.
    std::unique_ptr<TFormEarGraph> MakeGraph();

    // Handlers.
    void ButtonCalcClick();
    // The commands of the menu that keep the result of the fields' parameters.
    void MenuCopyClick();
    void MenuCsvClick();
    void MenuImageClick();
    void MenuPrintClick();
    void SpeedButtonGetKEVRANOTClick();
    void SpeedButtonAmeDASClick();
    void CheckBoxnClick();
    void MenuAboutClick();
    void MenuPdfClick(int tag);
    // Key filter of the parameter fields: true when the key is discarded.
    bool EditNumKeyPress(QLineEdit* edit, QKeyEvent* event) const;

    QLineEdit* EditTitle = nullptr;
    QLineEdit* EditK = nullptr;
    QLineEdit* Edita = nullptr;
    QLineEdit* Editb = nullptr;
    QLineEdit* EditMax = nullptr;
    QLineEdit* EditInt = nullptr;
    QLineEdit* EditEIL = nullptr;
    QLineEdit* EditZ = nullptr;
    QLineEdit* Editf = nullptr;
    QLineEdit* Edith = nullptr;
    QLineEdit* Editj = nullptr;
    QLineEdit* Editm = nullptr;
    QLineEdit* Editn = nullptr;
    QCheckBox* CheckBoxn = nullptr;
    TWynButton* SpeedButtonGetKEVRANOT = nullptr;
    TWynButton* SpeedButtonAmeDAS = nullptr;
    TWynButton* ButtonCalc = nullptr;
    QFrame* PanelParams = nullptr;
    QLabel* LabelLink = nullptr;
    QLabel* LabelMaker = nullptr;
    QMenu* MenuFile = nullptr;
    QAction* MenuCopy = nullptr;
    QAction* MenuCsv = nullptr;
    QAction* MenuImage = nullptr;
    QAction* MenuPrint = nullptr;
    QAction* MenuExit = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* MenuAbout = nullptr;

    // Full paths of the PDF files found beside the program at start.
    QStringList PdfFiles;
    // Heading date from the AMeDAS window; 0: none known.
    double HeadingDate = 0;

protected:
    bool FormKeyPress(QWidget* target, QKeyEvent* event) override;

    // Whether the graph draws the previous calculation's curve (the graph's toggle,
    // kept from one calculation to the next).
    bool ShowPrevious = false;

private:
    void LoadSettings();
    void AddPdfMenu();
    // Runs one of the graph's commands on the graph of the fields.
    void WithGraph(void (TFormEarGraph::*command)());

    // The last two different curves calculated, with their titles: the previous curve
    // of a calculation is the last one, or the one before it when the last is the same.
    struct TCurve {
        std::vector<TBlastCount> Points;
        QString Title;
    };
    TCurve last_;
    TCurve beforeLast_;
    QList<QLineEdit*> numEdits_;
    QList<QLineEdit*> decimalEdits_;
};
