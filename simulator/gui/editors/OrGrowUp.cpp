/*
 * The growth-conditions editor lays out a title, the start leaf age and the leaf count above three
 * one-row grids: leaf intervals, leaf areas and control coefficients. It moves data between these
 * fields and a TGrowParams through TGrowForm, a set of texts. LoadData reads the file into Params,
 * shows its form and trims the leaf grids to the leaf count. SaveData builds a new TGrowParams
 * from the form applied to the old one, writes it, and only then replaces Params. The baseline
 * form taken after saving is what CheckModified compares the fields with.
 */
#include "OrGrowUp.h"

#include "OrEditField.h"
#include "OrGuiUtil.h"
#include "OrLeaveCheck.h"
#include "OrManage.h"
#include "WynError.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Width in pixels that OrValueGrid gives each cell of all three grids.
constexpr int CellWidth = 46;
}

TFormOrGrowUp::TFormOrGrowUp(TDMOrManage& manage, QWidget* parent)
    : TFormOrCondUp(manage, QStringLiteral("生育条件設定"), parent),
      Params(std::make_unique<TGrowParams>()) {
    SetFixedClientSize(760, 400);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    PanelBody = new QWidget(Client());
    outer->addWidget(PanelBody);
    auto* v = new QVBoxLayout(PanelBody);
    v->setContentsMargins(14, 8, 14, 12);
    v->setSpacing(6);

    auto* heading = new QLabel(QStringLiteral("イネ生育条件パラメータ設定"), PanelBody);
    QFont hf = WynGothicFont(20, true);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    v->addWidget(heading);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("タイトル"), PanelBody), 0, 0);
    EditTitle = new QLineEdit(PanelBody);
    EditTitle->setFixedWidth(500);
    top->addWidget(EditTitle, 0, 1, 1, 4, Qt::AlignLeft);
    top->addWidget(new QLabel(QStringLiteral("計算開始時の葉令"), PanelBody), 1, 0);
    EditYorei = new QLineEdit(QStringLiteral("0"), PanelBody);
    EditYorei->setMaxLength(4);
    EditYorei->setFixedWidth(60);
    top->addWidget(EditYorei, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("あと何枚葉が出るか"), PanelBody), 1, 2);
    EditMaisu = new QLineEdit(QStringLiteral("0"), PanelBody);
    EditMaisu->setMaxLength(4);
    EditMaisu->setFixedWidth(60);
    top->addWidget(EditMaisu, 1, 3);
    top->setColumnStretch(4, 1);
    v->addLayout(top);
    v->addSpacing(6);

    // Adds a label row, with the unit label only when one is given, and then a one-row grid of
    // cols columns left-aligned under it; it returns the grid so the constructor can keep it.
    auto grid = [this, v](const QString& label, const QString& unit, int cols) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label, PanelBody));
        if (!unit.isEmpty()) row->addWidget(new QLabel(unit, PanelBody));
        row->addStretch();
        v->addLayout(row);
        QTableWidget* g = OrValueGrid(PanelBody, 1, cols, 5, CellWidth, true);
        v->addWidget(g, 0, Qt::AlignLeft);
        return g;
    };
    StringGridInterval = grid(QStringLiteral("出葉間隔"), QString(), TGrowParams::MaxLeaves);
    StringGridArea = grid(QStringLiteral("一枚当たり葉面積"), QStringLiteral("(単位：cm2)"),
                          TGrowParams::MaxLeaves);
    StringGridControl =
        grid(QStringLiteral("イネの生育制御係数"), QString(), TGrowParams::CoefficientCount);
    v->addStretch();

    for (QLineEdit* e : {EditYorei, EditMaisu}) SelectAllOnEntry(e);
    // The values the run takes are checked when their field is left.
    OrCheckOnLeaving(EditYorei, [](const std::string& t) { TGrowForm::StartLeafAgeOf(t); });
    OrCheckCellsOnLeaving(StringGridInterval, [](int, int col, const std::string& t) {
        TGrowForm::IntervalOf(col, t);
    });
    OrCheckCellsOnLeaving(StringGridArea,
                          [](int, int col, const std::string& t) { TGrowForm::AreaOf(col, t); });
    OrCheckCellsOnLeaving(StringGridControl, [](int, int col, const std::string& t) {
        TGrowForm::CoefficientOf(col, t);
    });
    // The leaf count has no leave check; when its editing finishes, EditMaisuExit corrects the
    // value and resizes the leaf grids instead.
    connect(EditMaisu, &QLineEdit::editingFinished, this, &TFormOrGrowUp::EditMaisuExit);
    FinishCreate();
}

TFormOrGrowUp::~TFormOrGrowUp() = default;

std::string TFormOrGrowUp::DataFileName(const std::string& title) const {
    return manage_.GrowFileName(title);
}

std::string TFormOrGrowUp::LoadedTitle() const { return Params->Title; }

// Reads every one of the MaxLeaves interval and area columns, hidden ones included, so text in
// columns beyond the leaf count is still part of the form and of the comparison.
TGrowForm TFormOrGrowUp::Form() const {
    TGrowForm f;
    f.Title = S(EditTitle->text());
    f.StartLeafAge = S(EditYorei->text());
    f.LeafCount = S(EditMaisu->text());
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i) {
        f.Intervals[i] = S(OrCellText(StringGridInterval, 0, i));
        f.Areas[i] = S(OrCellText(StringGridArea, 0, i));
    }
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        f.Coefficients[i] = S(OrCellText(StringGridControl, 0, i));
    return f;
}

void TFormOrGrowUp::ShowForm(const TGrowForm& f) {
    EditTitle->setText(Q(f.Title));
    EditYorei->setText(Q(f.StartLeafAge));
    EditMaisu->setText(Q(f.LeafCount));
    for (int i = 0; i < TGrowParams::MaxLeaves; ++i) {
        OrSetCellText(StringGridInterval, 0, i, Q(f.Intervals[i]));
        OrSetCellText(StringGridArea, 0, i, Q(f.Areas[i]));
    }
    for (int i = 0; i < TGrowParams::CoefficientCount; ++i)
        OrSetCellText(StringGridControl, 0, i, Q(f.Coefficients[i]));
}

// ShowForm runs before EditMaisuExit so that the count corrected is the file's count; the leaf
// columns past it are then hidden.
void TFormOrGrowUp::LoadData() {
    Params->LoadFromFile(S(FilePath));
    ShowForm(TGrowForm::Of(*Params));
    EditMaisuExit();
}

void TFormOrGrowUp::EditMaisuExit() {
    // The corrected count is written back so the field shows the value the grids are sized to.
    const int count = oredit::AdjustLeafCount(S(EditMaisu->text()));
    EditMaisu->setText(QString::number(count));
    SetLeafColumns(count);
}

void TFormOrGrowUp::SetLeafColumns(int count) {
    for (QTableWidget* g : {StringGridInterval, StringGridArea}) {
        // A column is hidden when its index is at or above count; a count of 4 shows columns 0 to
        // 3. The coefficient grid is never trimmed.
        for (int c = 0; c < TGrowParams::MaxLeaves; ++c) g->setColumnHidden(c, c >= count);
        OrFitGrid(g);
    }
}

void TFormOrGrowUp::TakeBaseline() { baseline_ = Form(); }

void TFormOrGrowUp::SaveData() {
    // Raised before anything is read or written, so no file changes.
    if (!Params) throw EWynError("GrowParams (生育条件)オブジェクトが設定されていません");
    // Commits any open cell editor so Form reads the typed text, not the previous cell value.
    OrCommitEdits(this);
    const TGrowForm form = Form();
    const std::string file = manage_.GrowFileName(form.Title);
    // Called before any writing, so whatever it raises leaves the file and Params as they were.
    oredit::CheckSaveTitle(form.Title, Params->Title, file);
    // The new parameters are built apart from Params, so a failed SaveToFile leaves Params
    // unchanged.
    auto next = std::make_unique<TGrowParams>(form.Apply(*Params));
    next->SaveToFile(file);
    next->FileName = file;
    Params = std::move(next);
    // The baseline is taken only after a successful save, so later CheckModified calls compare
    // with what is now on disk.
    TakeBaseline();
    Modified = false;
}

void TFormOrGrowUp::CheckModified() {
    // Commits first so that text still in an open cell editor counts as a change.
    OrCommitEdits(this);
    Modified = Form().Differs(baseline_);
}
