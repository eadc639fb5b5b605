/*
 * Builds and runs the cultivation condition editor. It has the title and the leaf count, a choice
 * between leaf-position susceptibility and field resistance with a one-row grid for each, four
 * numeric values, and a fungicide panel that is kept disabled. Values pass between the widgets and
 * TEnvParams through TEnvForm, a set of strings: ShowForm fills the widgets from one and Form
 * reads them back. LoadData reads the file and then shows it. SaveData commits open cell edits,
 * checks the title, builds and writes new params, then adopts them. The leaf count hides grid
 * columns beyond it, and the baseline decides whether closing asks to save.
 */
#include "OrEnvUp.h"

#include "OrEditField.h"
#include "OrGuiUtil.h"
#include "OrLeaveCheck.h"
#include "OrManage.h"
#include "WynError.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int CellWidth = 50;
// These are the captions of the spray rows. They are indexed below MaxSprays, so there must be at
// least MaxSprays of them.
const char* const SprayCaptions[] = {"第一回", "第二回", "第三回", "第四回", "第五回"};
}  // namespace

TFormOrEnvUp::TFormOrEnvUp(TDMOrManage& manage, QWidget* parent)
    : TFormOrCondUp(manage, QStringLiteral("栽培条件設定"), parent),
      Params(std::make_unique<TEnvParams>(manage)) {
    SetFixedClientSize(800, 640);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    PanelBody = new QWidget(Client());
    outer->addWidget(PanelBody);
    auto* v = new QVBoxLayout(PanelBody);
    v->setContentsMargins(14, 8, 14, 8);
    v->setSpacing(6);

    auto* heading = new QLabel(QStringLiteral("栽培条件パラメータ設定"), PanelBody);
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
    top->addWidget(EditTitle, 0, 1, 1, 3, Qt::AlignLeft);
    top->addWidget(new QLabel(QStringLiteral("あと何枚葉が出るか"), PanelBody), 1, 0);
    EditMaisu = new QLineEdit(QStringLiteral("0"), PanelBody);
    // At most four characters; EditMaisuExit later turns the text into the count actually used.
    EditMaisu->setMaxLength(4);
    EditMaisu->setFixedWidth(60);
    top->addWidget(EditMaisu, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("(生育条件と合わせる)"), PanelBody), 1, 2);
    top->setColumnStretch(3, 1);
    v->addLayout(top);

    RadioGroupSensib = new QGroupBox(QStringLiteral("感受性・抵抗性の選択"), PanelBody);
    auto* rg = new QHBoxLayout(RadioGroupSensib);
    SensibButtons = new QButtonGroup(this);
    const char* choices[] = {"葉位別感受性を使用", "圃場抵抗性を使用"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(choices[i]), RadioGroupSensib);
        SensibButtons->addButton(r, i);
        rg->addWidget(r);
    }
    rg->addStretch();
    // Susceptibility is the default choice, which matches the resistance grid being disabled
    // below.
    SensibButtons->button(0)->setChecked(true);
    v->addWidget(RadioGroupSensib);

    v->addWidget(new QLabel(QStringLiteral("葉位別感受性"), PanelBody));
    // Both grids have MaxLeaves columns of up to six characters each. SetLeafColumns hides the
    // columns past the leaf count.
    StringGridSensib = OrValueGrid(PanelBody, 1, TEnvParams::MaxLeaves, 6, CellWidth, true);
    v->addWidget(StringGridSensib, 0, Qt::AlignLeft);
    v->addWidget(new QLabel(QStringLiteral("圃場抵抗性"), PanelBody));
    StringGridPertial = OrValueGrid(PanelBody, 1, TEnvParams::MaxLeaves, 6, CellWidth, true);
    // Only the grid of the chosen option is enabled, and RadioGroupSensibClick keeps it that way.
    StringGridPertial->setEnabled(false);
    v->addWidget(StringGridPertial, 0, Qt::AlignLeft);

    auto* values = new QGridLayout;
    values->setHorizontalSpacing(8);
    auto field = [this](const QString& text) {
        auto* e = new QLineEdit(text, PanelBody);
        e->setFixedWidth(80);
        SelectAllOnEntry(e);
        return e;
    };
    EditSehi = field(QStringLiteral("0"));
    EditInfectDays = field(QStringLiteral("0"));
    EditVartNum = field(QStringLiteral("3.0"));
    EditHoriNum = field(QStringLiteral("2826"));
    values->addWidget(new QLabel(QStringLiteral("施肥水準(小数第一位)"), PanelBody), 0, 0);
    values->addWidget(EditSehi, 0, 1);
    values->addWidget(new QLabel(QStringLiteral("葉身の感染可能日数"), PanelBody), 0, 2);
    values->addWidget(EditInfectDays, 0, 3);
    values->addWidget(new QLabel(QStringLiteral("垂直拡散係数(標準：3.0)"), PanelBody), 1, 0);
    values->addWidget(EditVartNum, 1, 1);
    values->addWidget(new QLabel(QStringLiteral("水平拡散係数(標準：2826)"), PanelBody), 1, 2);
    values->addWidget(EditHoriNum, 1, 3);
    values->setColumnStretch(4, 1);
    v->addLayout(values);

    // The fungicide panel: shown, never edited.
    PanelDrag = new QWidget(PanelBody);
    PanelDrag->setAutoFillBackground(true);
    QPalette dp = PanelDrag->palette();
    dp.setColor(QPalette::Window, QColor(160, 160, 160));
    // Text stays dark on the grey panel even though everything in it is disabled.
    for (auto role : {QPalette::WindowText, QPalette::Text})
        dp.setColor(QPalette::Disabled, role, QColor(48, 48, 48));
    dp.setColor(QPalette::Disabled, QPalette::Base, QColor(200, 200, 200));
    PanelDrag->setPalette(dp);
    auto* dg = new QGridLayout(PanelDrag);
    dg->setContentsMargins(10, 6, 10, 6);
    dg->setVerticalSpacing(3);
    dg->addWidget(new QLabel(QStringLiteral("農薬散布回数(5回まで)"), PanelDrag), 0, 0, 1, 2);
    EditDragCount = new QLineEdit(QStringLiteral("0"), PanelDrag);
    EditDragCount->setFixedWidth(50);
    dg->addWidget(EditDragCount, 0, 2);
    const char* heads[] = {"日付", "初期付着", "半減期(日)", "最大防除価", "ED(50)"};
    for (int c = 0; c < 5; ++c)
        dg->addWidget(new QLabel(QString::fromUtf8(heads[c]), PanelDrag), 1, c + 1);
    for (int i = 0; i < TEnvParams::MaxSprays; ++i) {
        dg->addWidget(new QLabel(QString::fromUtf8(SprayCaptions[i]), PanelDrag), 2 + i, 0);
        MaskEditDayDrag[i] = new QLineEdit(PanelDrag);
        // The mask '99/99' takes two digits, a slash and two more digits, with a space shown in
        // places not yet filled.
        MaskEditDayDrag[i]->setInputMask(QStringLiteral("99/99; "));
        MaskEditDayDrag[i]->setFixedWidth(64);
        EditHangen[i] = new QLineEdit(PanelDrag);
        EditHangen[i]->setFixedWidth(64);
        EditPrev[i] = new QLineEdit(PanelDrag);
        EditPrev[i]->setFixedWidth(64);
        dg->addWidget(MaskEditDayDrag[i], 2 + i, 1);
        dg->addWidget(EditHangen[i], 2 + i, 3);
        dg->addWidget(EditPrev[i], 2 + i, 4);
    }
    dg->setColumnStretch(6, 1);
    auto* note = new QLabel(
        QStringLiteral("農薬散布は当シミュレーションでは効果が確認されていません。"), PanelDrag);
    dg->addWidget(note, 7, 0, 1, 7);
    PanelDrag->setEnabled(false);
    v->addWidget(PanelDrag);
    v->addStretch();

    // The values the run takes are checked when their field is left.
    OrCheckOnLeaving(EditSehi, [](const std::string& t) { TEnvForm::FertilizerOf(t); });
    OrCheckOnLeaving(EditInfectDays, [](const std::string& t) { TEnvForm::InfectableDaysOf(t); });
    OrCheckOnLeaving(EditVartNum, [](const std::string& t) { TEnvForm::VerticalOf(t); });
    OrCheckOnLeaving(EditHoriNum, [](const std::string& t) { TEnvForm::HorizontalOf(t); });
    // Cells are checked by column, which is the leaf position. The first argument picks the
    // field-resistance rules for the second grid.
    OrCheckCellsOnLeaving(StringGridSensib, [](int, int col, const std::string& t) {
        TEnvForm::LeafFactorOf(false, col, t);
    });
    OrCheckCellsOnLeaving(StringGridPertial, [](int, int col, const std::string& t) {
        TEnvForm::LeafFactorOf(true, col, t);
    });

    SelectAllOnEntry(EditMaisu);
    // When editing of the count finishes, the count is normalised and the hidden columns follow
    // it.
    connect(EditMaisu, &QLineEdit::editingFinished, this, &TFormOrEnvUp::EditMaisuExit);
    connect(SensibButtons, &QButtonGroup::idClicked, this, [this] { RadioGroupSensibClick(); });
    // This comes last, so EditTitle exists when FinishCreate installs the event filter on it.
    FinishCreate();
}

TFormOrEnvUp::~TFormOrEnvUp() = default;

std::string TFormOrEnvUp::DataFileName(const std::string& title) const {
    return manage_.EnvFileName(title);
}

std::string TFormOrEnvUp::LoadedTitle() const { return Params->Title; }

// Any id other than 1, including -1 when nothing is checked, counts as susceptibility.
int TFormOrEnvUp::SensibIndex() const { return SensibButtons->checkedId() == 1 ? 1 : 0; }

void TFormOrEnvUp::SetSensibIndex(int index) {
    // setChecked does not emit idClicked, so the grids are updated here by a direct call.
    SensibButtons->button(index == 1 ? 1 : 0)->setChecked(true);
    RadioGroupSensibClick();
}

void TFormOrEnvUp::RadioGroupSensibClick() {
    const bool resistance = SensibIndex() == 1;
    StringGridSensib->setEnabled(!resistance);
    StringGridPertial->setEnabled(resistance);
    // Focus moves only in update mode while the window is showing, so loading and preparing do not
    // move it.
    if (EditMode == 1 && isVisible())
        (resistance ? StringGridPertial : StringGridSensib)->setFocus();
}

TEnvForm TFormOrEnvUp::Form() const {
    TEnvForm f;
    f.Title = S(EditTitle->text());
    f.LeafCount = S(EditMaisu->text());
    f.Fertilizer = S(EditSehi->text());
    f.InfectableDays = S(EditInfectDays->text());
    f.Vertical = S(EditVartNum->text());
    f.Horizontal = S(EditHoriNum->text());
    f.UseFieldResistance = SensibIndex();
    f.SprayCount = S(EditDragCount->text());
    for (int i = 0; i < TEnvParams::MaxLeaves; ++i) {
        // All MaxLeaves columns are read, hidden ones too, so values past the leaf count stay in
        // the form.
        f.Susceptibility[i] = S(OrCellText(StringGridSensib, 0, i));
        f.FieldResistance[i] = S(OrCellText(StringGridPertial, 0, i));
    }
    for (int i = 0; i < TEnvParams::MaxSprays; ++i) {
        f.SprayDates[i] = S(MaskEditDayDrag[i]->text());
        f.HalfLives[i] = S(EditHangen[i]->text());
        f.MaxControlValues[i] = S(EditPrev[i]->text());
    }
    return f;
}

void TFormOrEnvUp::ShowForm(const TEnvForm& f) {
    EditTitle->setText(Q(f.Title));
    EditMaisu->setText(Q(f.LeafCount));
    EditSehi->setText(Q(f.Fertilizer));
    EditInfectDays->setText(Q(f.InfectableDays));
    EditVartNum->setText(Q(f.Vertical));
    EditHoriNum->setText(Q(f.Horizontal));
    // The choice goes through SetSensibIndex so the enabled grid follows the loaded choice.
    SetSensibIndex(f.UseFieldResistance);
    EditDragCount->setText(Q(f.SprayCount));
    for (int i = 0; i < TEnvParams::MaxLeaves; ++i) {
        OrSetCellText(StringGridSensib, 0, i, Q(f.Susceptibility[i]));
        OrSetCellText(StringGridPertial, 0, i, Q(f.FieldResistance[i]));
    }
    for (int i = 0; i < TEnvParams::MaxSprays; ++i) {
        MaskEditDayDrag[i]->setText(Q(f.SprayDates[i]));
        EditHangen[i]->setText(Q(f.HalfLives[i]));
        EditPrev[i]->setText(Q(f.MaxControlValues[i]));
    }
}

void TFormOrEnvUp::LoadData() {
    Params->LoadFromFile(S(FilePath));
    ShowForm(TEnvForm::Of(*Params));
    // This runs after the fields are filled, so the visible grid columns match the loaded leaf
    // count.
    EditMaisuExit();
}

void TFormOrEnvUp::PrepareNew() {
    // A new data set starts on susceptibility; the other fields keep the values the constructor
    // gave them.
    SetSensibIndex(0);
    EditTitle->setFocus();
}

void TFormOrEnvUp::PrepareUpdate() { EditTitle->setFocus(); }

void TFormOrEnvUp::EditMaisuExit() {
    // The field is rewritten with the count that AdjustLeafCount returns, so it shows the number
    // actually used.
    const int count = oredit::AdjustLeafCount(S(EditMaisu->text()));
    EditMaisu->setText(QString::number(count));
    SetLeafColumns(count);
}

void TFormOrEnvUp::SetLeafColumns(int count) {
    for (QTableWidget* g : {StringGridSensib, StringGridPertial}) {
        // Example: a count of 3 shows columns 0 to 2, hides the rest, and then the grid is resized
        // to fit.
        for (int c = 0; c < TEnvParams::MaxLeaves; ++c) g->setColumnHidden(c, c >= count);
        OrFitGrid(g);
    }
}

// The snapshot holds every form string, and CheckModified compares the current form against it.
void TFormOrEnvUp::TakeBaseline() { baseline_ = Form(); }

void TFormOrEnvUp::SaveData() {
    if (!Params) throw EWynError("EnvParams (栽培条件)オブジェクトが設定されていません");
    // This is committed first, so a value still being typed in a cell becomes part of the form.
    OrCommitEdits(this);
    const TEnvForm form = Form();
    // The target file follows the title in the form, not FilePath.
    const std::string file = manage_.EnvFileName(form.Title);
    oredit::CheckSaveTitle(form.Title, Params->Title, file);
    // New params are built and written before Params is replaced. A throw from Apply or SaveToFile
    // leaves the old object, the baseline and Modified untouched.
    auto next = std::make_unique<TEnvParams>(form.Apply(*Params, manage_.CurrentYear));
    next->SaveToFile(file);
    next->FileName = file;
    Params = std::move(next);
    // After a save the current fields become the baseline, so closing does not ask to save again.
    TakeBaseline();
    Modified = false;
}

void TFormOrEnvUp::CheckModified() {
    // Modified is set only when some form string differs from the baseline.
    OrCommitEdits(this);
    Modified = Form().Differs(baseline_);
}
