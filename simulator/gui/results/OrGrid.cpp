/*
 * Shows one result table file as a read-only grid in a maximised dialog. SetFile stores the path
 * and the caption, then LoadGrid parses the file with ReadResultGrid. The file's first row becomes
 * the horizontal header, and every later row is placed one table row up; Cell and RowCount undo
 * that shift, so callers count rows as the file does. Column widths are fixed only while loading,
 * and SetGridFont later changes just the font and the row heights. Printing reads the file again
 * through TFormOrPrExec rather than taking text from the grid.
 */
#include "OrGrid.h"

#include "OrGridRows.h"
#include "OrGuiUtil.h"
#include "OrPrExec.h"
#include "WynFunc.h"
#include "WynText.h"

#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

TFormOrGrid::TFormOrGrid(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    // The connects below use MenuPrint and MenuExit, so the frame call must have set them by then.
    MainMenu1 = OrResultWindowFrame(this, layout, MenuPrint, MenuExit);
    QMenu* view = MainMenu1->addMenu(QStringLiteral("表示(&V)"));
    MenuFont = view->addAction(QStringLiteral("フォント(&F)"));

    StringGridView = new QTableWidget(this);
    StringGridView->verticalHeader()->hide();
    // Dragging only moves the sections on screen; Cell reads by logical column, so it returns the
    // same text after a drag.
    StringGridView->horizontalHeader()->setSectionsMovable(true);
    StringGridView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGridView->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGridView->setShowGrid(true);
    StringGridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The starting font is sized in pixels, so RowHeight takes 12 from pixelSize and the rows
    // start 12 + 2 = 14 high.
    QFont serif(QStringLiteral("IPAMincho"));
    serif.setStyleHint(QFont::Serif);
    serif.setPixelSize(12);
    StringGridView->setFont(serif);
    StringGridView->horizontalHeader()->setFont(serif);
    layout->addWidget(StringGridView);

    connect(MenuPrint, &QAction::triggered, this, &TFormOrGrid::MenuPrintClick);
    connect(MenuExit, &QAction::triggered, this, &QDialog::accept);
    connect(MenuFont, &QAction::triggered, this, &TFormOrGrid::MenuFontClick);
    // The size it takes when it is no longer maximised; it opens maximised (a resize
    // after the state would undo it).
    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);
}

void TFormOrGrid::SetFile(const QString& path) {
    FileName = path;
    setWindowTitle(QFileInfo(path).completeBaseName());
    LoadGrid();
}

void TFormOrGrid::LoadGrid() {
    // Loaded is false for the whole rebuild and turns true only after the items, spans and widths
    // are in place.
    Loaded = false;
    const QFontMetrics fm(StringGridView->font());
    const TResultGrid grid = ReadResultGrid(ReadTextLines(S(FileName)));
    const int cols = grid.Columns;
    const auto& rows = grid.Rows;
    StringGridView->clear();
    StringGridView->clearSpans();
    StringGridView->setColumnCount(cols);
    // The heading row is not a data row, but at least one table row is kept: a file of 0 or 1 rows
    // gives one empty row, and a file of 5 rows gives 4.
    const int dataRows = rows.size() > 1 ? static_cast<int>(rows.size()) - 1 : 1;
    StringGridView->setRowCount(dataRows);
    std::vector<int> widths(static_cast<std::size_t>(cols), 0);
    // Column 0 is sized from a fixed sample text, not from its content; the widening loop below
    // starts at column 1, so a longer value in column 0 never widens it.
    widths[0] = fm.horizontalAdvance(QStringLiteral(" 0000/00/00 "));
    // Columns from 1 on only grow from this start. Their content adds 3 grid lines and 6 pixels,
    // so a 50-pixel text (59) keeps 64, while an 80-pixel text makes the column 89.
    for (std::size_t c = 1; c < widths.size(); ++c) widths[c] = 64;  // a new column's width
    QStringList heading;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& fields = rows[i];
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const QString text = Q(fields[c]);
            if (i == 0) {
                heading << text;
            } else {
                // File row i lands in table row i - 1, matching the shift that Cell reverses.
                StringGridView->setItem(static_cast<int>(i) - 1, static_cast<int>(c),
                                        new QTableWidgetItem(text));
            }
            if (c >= 1)
                widths[c] =
                    std::max(widths[c], fm.horizontalAdvance(text) + 3 * GridLineWidth() + 6);
        }
    }
    // A block title stands alone in its row: let it run over the empty cells beside it.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (grid.IsTitleRow(i) && cols > 1)
            StringGridView->setSpan(static_cast<int>(i) - 1, 0, 1, cols);
    while (heading.size() < cols) heading << QString();
    StringGridView->setHorizontalHeaderLabels(heading);
    for (int c = 0; c < cols; ++c)
        StringGridView->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    Loaded = true;
    // This is called again with the unchanged font so the rows just created take the computed
    // height.
    SetGridFont(StringGridView->font());
}

void TFormOrGrid::SetGridFont(const QFont& font) {
    StringGridView->setFont(font);
    StringGridView->horizontalHeader()->setFont(font);
    const int h = RowHeight();
    // A minimum of 1 keeps small fonts from being held at the style's larger minimum row height.
    StringGridView->verticalHeader()->setMinimumSectionSize(1);
    // The default size also covers rows added later; the loop below sets the rows that already
    // exist.
    StringGridView->verticalHeader()->setDefaultSectionSize(h);
    for (int r = 0; r < StringGridView->rowCount(); ++r) StringGridView->setRowHeight(r, h);
}

int TFormOrGrid::RowHeight() const {
    const QFont& f = StringGridView->font();
    // Fonts chosen in the dialog may carry a point size and no pixel size; those fall back to the
    // metrics' height.
    const int px = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
    return px + 2 * GridLineWidth();
}

QString TFormOrGrid::Cell(int row, int col) const {
    // Row 0 is the header item; any other row r reads table row r - 1.
    if (row == 0) {
        const QTableWidgetItem* h = StringGridView->horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* item = StringGridView->item(row - 1, col);
    return item ? item->text() : QString();
}

// The count includes the heading row, which the table holds in its header, not in its rows.
int TFormOrGrid::RowCount() const { return StringGridView->rowCount() + 1; }

int TFormOrGrid::ColCount() const { return StringGridView->columnCount(); }

void TFormOrGrid::MenuPrintClick() {
    // The printout rereads FileName, so a font change or moved column in the window does not reach
    // it; ReportPdf keeps its default here, so the printout itself reports a PDF file.
    OrGuarded(this, [this] {
        TFormOrPrExec report;
        report.Heading = windowTitle();
        report.ExecTitle = ExecTitle;
        report.FileName = FileName;
        report.Decimals = Decimals;
        report.Preview = false;
        report.PrintReport(this);
    });
}

void TFormOrGrid::MenuFontClick() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, StringGridView->font(), this);
    // When the dialog is cancelled, the current font and row heights stay.
    if (ok) SetGridFont(font);
}
