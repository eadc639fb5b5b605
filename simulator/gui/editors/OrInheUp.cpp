/*
 * The lines/races editor shows a TInheritGrid in one table. A delegate paints the separators, the
 * resistant cells and the susceptible cells, and ShowGrid copies the grid's size and texts into
 * the table. Typed cells go back into grid_ through CellChanged, which tidies names or checks
 * values; double clicks toggle matrix cells and Enter steps over the separators. LoadData fills
 * grid_ from a TInherit, and SaveData stores grid_ into a copy of it and writes that copy. The
 * showing_ flag keeps table updates made by ShowGrid from being fed back into grid_.
 */
#include "OrInheUp.h"

#include "OrEditField.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "WynError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used both as the row where the cursor is placed at column 0 and, in ShowGrid, as the column
// whose separator test decides each row's height.
constexpr int F = TInheritGrid::First;
const QColor SeparatorColour(128, 128, 128);
const QColor ResistantColour(176, 176, 176);
const QColor SusceptibleColour(255, 255, 176);

// The cells as the matrix shows them: separators grey, "0" as "Ｒ", "1" as "Ｓ", other
// numbers above 0 light yellow with their own text; every text centred on one line.
class TInheritDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints each cell entirely by itself, without the base painting. Non-numeric or negative
    // matrix text and all name cells keep the base colour and their own text. A matrix cell
    // holding "0.5" is drawn on light yellow and still reads "0.5".
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row(), col = index.column();
        const QString text = index.data().toString().trimmed();
        QColor face;
        QString shown = text;
        if ((row == 0 && col == 0) || TInheritGrid::IsSeparator(row, col)) {
            face = SeparatorColour;
            shown.clear();
        } else if (TInheritGrid::IsMatrix(row, col) && !text.isEmpty()) {
            bool ok = false;
            const double v = text.toDouble(&ok);
            // The text is compared exactly with "0", so "0.0" is not shown as resistant; since it
            // is not above 0, it stays on the base colour with its own text.
            if (text == QStringLiteral("0")) {
                face = ResistantColour;
                shown = QStringLiteral("Ｒ");
            } else if (ok && v > 0) {
                face = SusceptibleColour;
                if (text == QStringLiteral("1")) shown = QStringLiteral("Ｓ");
            }
        }
        painter->save();
        if (face.isValid())
            painter->fillRect(option.rect, face);
        else
            painter->fillRect(option.rect, option.palette.base());
        // The focus frame is drawn here as a dotted rectangle because the base painting, which
        // would draw it, is not used.
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(Qt::black);
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, shown);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        // Names and coefficients are typed in Latin letters first.
        w->setInputMethodHints(Qt::ImhPreferLatin);
        return w;
    }
};

}  // namespace

TFormOrInheUp::TFormOrInheUp(TDMOrManage& manage, QWidget* parent)
    : TFormOrCondUp(manage, QStringLiteral("同質遺伝子系統といもち病菌レースの設定"), parent),
      Inherit(std::make_unique<TInherit>()) {
    SetClientSize(900, 600);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    PanelBody = new QWidget(Client());
    outer->addWidget(PanelBody);
    auto* v = new QVBoxLayout(PanelBody);
    v->setContentsMargins(10, 8, 10, 10);

    PanelTop = new QWidget(PanelBody);
    auto* top = new QHBoxLayout(PanelTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(QStringLiteral("タイトル"), PanelTop));
    EditTitle = new QLineEdit(PanelTop);
    EditTitle->setFixedWidth(500);
    top->addWidget(EditTitle);
    top->addStretch();
    v->addWidget(PanelTop);

    auto* note =
        new QLabel(QStringLiteral("左の列に同質遺伝子系統名、上の行に菌レース名を入力します。"
                                  "ダブルクリックで Ｒ（抵抗性）と Ｓ（罹病性）を切り替えます。"),
                   PanelBody);
    note->setWordWrap(true);
    v->addWidget(note);

    StringGridInherit = new QTableWidget(PanelBody);
    // The delegate is parented to the grid, so it is deleted with the grid.
    StringGridInherit->setItemDelegate(new TInheritDelegate(StringGridInherit));
    StringGridInherit->horizontalHeader()->hide();
    StringGridInherit->verticalHeader()->hide();
    // The separator row and column are 2 pixels high and wide.
    StringGridInherit->horizontalHeader()->setMinimumSectionSize(2);
    StringGridInherit->verticalHeader()->setMinimumSectionSize(2);
    StringGridInherit->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is not an edit trigger; StringGridDblClick handles it, toggling matrix cells
    // instead of opening an editor.
    StringGridInherit->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed);
    StringGridInherit->setFont(WynGothicFont(14));
    StringGridInherit->setShowGrid(true);
    OrGridColours(StringGridInherit);
    v->addWidget(StringGridInherit, 1);

    // itemChanged also fires for the texts ShowGrid writes; CellChanged skips those through
    // showing_.
    connect(StringGridInherit, &QTableWidget::itemChanged, this, &TFormOrInheUp::CellChanged);
    connect(StringGridInherit, &QTableWidget::cellDoubleClicked, this,
            &TFormOrInheUp::StringGridDblClick);
    FinishCreate();
    // Shows the grid_ the editor starts with and puts the cursor at row F, column 0.
    ShowGrid();
    StringGridInherit->setCurrentCell(F, 0);
}

TFormOrInheUp::~TFormOrInheUp() = default;

std::string TFormOrInheUp::DataFileName(const std::string& title) const {
    return manage_.InheritFileName(title);
}

std::string TFormOrInheUp::LoadedTitle() const { return Inherit->Title; }

void TFormOrInheUp::ShowGrid() {
    // Without this flag, each setText below would reach CellChanged, feed the text back into grid_
    // and, for a name cell, call ShowGrid again from inside itself.
    showing_ = true;
    QTableWidget* g = StringGridInherit;
    g->setRowCount(grid_.RowCount());
    g->setColumnCount(grid_.ColCount());
    for (int r = 0; r < grid_.RowCount(); ++r) {
        g->setRowHeight(r, TInheritGrid::IsSeparator(r, F) ? 2 : 22);
        for (int c = 0; c < grid_.ColCount(); ++c) {
            QTableWidgetItem* item = g->item(r, c);
            // Items are created only where missing, so items already in the table are reused when
            // the grid grows or is redrawn.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                g->setItem(r, c, item);
            }
            // The top-left cell and the separators get no flags: they cannot be selected, edited
            // or made current by the user.
            const bool fixed = (r == 0 && c == 0) || TInheritGrid::IsSeparator(r, c);
            item->setFlags(fixed ? Qt::NoItemFlags
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            const QString text = Q(grid_.Cell(r, c));
            // Text is set only when it differs, so unchanged cells are not touched.
            if (item->text() != text) item->setText(text);
        }
    }
    for (int c = 0; c < grid_.ColCount(); ++c)
        g->setColumnWidth(c, c == 0 ? 130 : (c == 1 ? 2 : 64));
    showing_ = false;
}

// The typed text goes into grid_ first. A name cell is then passed to NameLeft and the whole table
// is redrawn; any other cell is checked by CheckCell.
void TFormOrInheUp::CellChanged(QTableWidgetItem* item) {
    if (showing_) return;
    const int row = item->row(), col = item->column();
    grid_.SetCell(row, col, S(item->text()));
    if (TInheritGrid::IsLineName(row, col) || TInheritGrid::IsRaceName(row, col)) {
        grid_.NameLeft(row, col);
        ShowGrid();
        return;
    }
    try {
        grid_.CheckCell(row, col);
    } catch (const std::exception& e) {
        // The value stays as typed; the cursor goes back to it.
        QTimer::singleShot(0, this,
                           [this, row, col] { StringGridInherit->setCurrentCell(row, col); });
        OrShowException(this, e);
    }
}

void TFormOrInheUp::StringGridDblClick(int row, int col) {
    // Nothing happens while PanelBody is disabled.
    if (!PanelBody->isEnabled()) return;
    if (TInheritGrid::IsMatrix(row, col)) {
        grid_.Toggle(row, col);
        ShowGrid();
    } else if (TInheritGrid::IsLineName(row, col) || TInheritGrid::IsRaceName(row, col)) {
        // Name cells open their editor here because a double click does not open one by itself.
        StringGridInherit->editItem(StringGridInherit->item(row, col));
    }
}

bool TFormOrInheUp::FormKeyPress(QWidget* target, QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    bool inGrid = false;
    // Walks up from the target to the window, so a cell editor inside the grid's viewport also
    // counts as being in the grid.
    for (QWidget* w = target; w && w != this; w = w->parentWidget())
        inGrid = inGrid || w == StringGridInherit;
    if (!enter || !inGrid) return TFormOrCondUp::FormKeyPress(target, event);
    // Enter moves right, then to the next row, over the separators.
    OrCommitEdit(StringGridInherit);
    const QModelIndex cur = StringGridInherit->currentIndex();
    // With no current cell the search starts from row F, column 0, so the first stop is row F,
    // column 1 unless that cell is fixed.
    int row = cur.isValid() ? cur.row() : F, col = cur.isValid() ? cur.column() : 0;
    auto fixed = [](int r, int c) { return (r == 0 && c == 0) || TInheritGrid::IsSeparator(r, c); };
    // Steps right, wrapping to column 0 of the next row and passing over fixed cells; from the
    // last column of row r the search goes on at row r+1, column 0. Past the last row the focus
    // leaves the grid.
    do {
        if (++col >= StringGridInherit->columnCount()) {
            col = 0;
            if (++row >= StringGridInherit->rowCount()) {
                focusNextChild();
                return true;
            }
        }
    } while (fixed(row, col));
    StringGridInherit->setCurrentCell(row, col);
    return true;
}

// Only the title panel and the grid are switched; PanelBody and its note stay enabled.
void TFormOrInheUp::SetEditable(bool editable) {
    PanelTop->setEnabled(editable);
    StringGridInherit->setEnabled(editable);
}

void TFormOrInheUp::PrepareNew() { SetEditable(true); }

void TFormOrInheUp::PrepareUpdate() {
    SetEditable(true);
    StringGridInherit->setFocus();
}

// Delete shows the data read-only.
void TFormOrInheUp::PrepareDelete() { SetEditable(false); }

void TFormOrInheUp::LoadData() {
    Inherit->LoadFromFile(S(FilePath));
    EditTitle->setText(Q(Inherit->Title));
    grid_.Load(*Inherit);
    ShowGrid();
    // After loading, the cursor returns to row F, column 0, as it does when the editor is built.
    StringGridInherit->setCurrentCell(F, 0);
}

void TFormOrInheUp::TakeBaseline() {
    // Commits an open edit so the baseline holds the typed text.
    OrCommitEdit(StringGridInherit);
    baseline_ = grid_;
    baselineTitle_ = S(EditTitle->text());
}

void TFormOrInheUp::SaveData() {
    OrCommitEdit(StringGridInherit);
    const std::string title = S(EditTitle->text());
    const std::string file = manage_.InheritFileName(title);
    // Checked before any writing, so whatever it raises leaves the file and Inherit as they were.
    oredit::CheckSaveTitle(title, Inherit->Title, file);
    // A copy of the loaded TInherit receives grid_, so Inherit keeps its old content if the write
    // fails.
    auto next = std::make_unique<TInherit>(*Inherit);
    grid_.Store(*next);
    next->SaveToFile(file);
    Inherit = std::move(next);
    TakeBaseline();
    Modified = false;
}

void TFormOrInheUp::CheckModified() {
    OrCommitEdit(StringGridInherit);
    // Modified when either the title text or the grid content differs from the baseline.
    Modified = S(EditTitle->text()) != baselineTitle_ || !grid_.SameContent(baseline_);
}
