#pragma once
// The graph window: the first block of a result table as one line per column, from
// the total down to the first value column; monochrome display and printing.
#include <QDialog>

class QAction;
class QChart;
class QChartView;
class QMenuBar;

class TFormOrGraph : public QDialog {
    Q_OBJECT
public:
    explicit TFormOrGraph(QWidget* parent = nullptr);

    QString FileName;

    QMenuBar* MainMenu1 = nullptr;
    QAction* MenuPrint = nullptr;  // "印刷(&P)"
    QAction* MenuExit = nullptr;   // "終了(&X)"
    QAction* MenuMono = nullptr;   // "モノクロ表示"
    QChart* Chart1 = nullptr;
    QChartView* ChartView = nullptr;

    // Draws the graph of FileName and shows it modally; true when closed with OK.
    bool Execute();
    // Steps 1 and 2 of Execute without showing (caption, title and series).
    void BuildGraph();

    void MenuMonoClick();
    void MenuPrintClick();
};
