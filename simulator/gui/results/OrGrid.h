#pragma once
// The table window: a result table's text as a grid (tag and merge-mark columns left
// out), opened maximised, with printing and a font choice.
#include <QDialog>

class QAction;
class QMenuBar;
class QTableWidget;

class TFormOrGrid : public QDialog {
    Q_OBJECT
public:
    explicit TFormOrGrid(QWidget* parent = nullptr);

    QString FileName;
    QString ExecTitle;
    bool Loaded = false;
    int Decimals = 0;

    QMenuBar* MainMenu1 = nullptr;
    QAction* MenuPrint = nullptr;  // "印刷(&P)"
    QAction* MenuExit = nullptr;   // "終了(&X)"
    QAction* MenuFont = nullptr;   // "フォント(&F)"
    // Row 0 of the file is the heading row (the grid's fixed row).
    QTableWidget* StringGridView = nullptr;

    // FileName := path; caption := its name without folder and extension; LoadGrid.
    void SetFile(const QString& path);
    void LoadGrid();
    // Text of a cell; row 0 is the fixed heading row.
    QString Cell(int row, int col) const;
    int RowCount() const;
    int ColCount() const;
    // Takes the font and recomputes the row height (column widths stay).
    void SetGridFont(const QFont& font);
    int RowHeight() const;

    void MenuPrintClick();
    void MenuFontClick();

private:
    int GridLineWidth() const { return 1; }
};
