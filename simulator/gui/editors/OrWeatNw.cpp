/*
 * Asks how a new weather set should be made. Four radio buttons sit in one QButtonGroup with ids
 * 1–4, and the checked id is the tag that Execute returns. The start and end span fields are
 * enabled only while the hand-input way (id 3) is checked. RadioClick keeps this in step: it runs
 * on every idClicked, once at construction and again in SetTag.
 */
#include "OrWeatNw.h"

#include "IroBtn.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TFormOrWeatNw::TFormOrWeatNw(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setWindowTitle(QStringLiteral("新規気象データを作成する"));
    SetFixedClientSize(470, 270);

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(12, 12, 12, 12);
    auto* group = new QGroupBox(QStringLiteral("作成方法"), Client());
    auto* g = new QGridLayout(group);
    RadioGroup = new QButtonGroup(this);
    RadioButtonMorvican =
        new QRadioButton(QStringLiteral("MORVICAN のファイルを読み込む..."), group);
    RadioButtonWeather = new QRadioButton(QStringLiteral("ｼﾐｭﾚｰｼｮﾝ気象データを読み込む..."), group);
    RadioButtonHand = new QRadioButton(QStringLiteral("手入力で気象データを作成する"), group);
    RadioButtonAmedas = new QRadioButton(QStringLiteral("アメダスのファイルを読み込む..."), group);
    // These ids are the tag values read by Tag and set by SetTag.
    RadioGroup->addButton(RadioButtonMorvican, 1);
    RadioGroup->addButton(RadioButtonWeather, 2);
    RadioGroup->addButton(RadioButtonHand, 3);
    RadioGroup->addButton(RadioButtonAmedas, 4);
    g->addWidget(RadioButtonMorvican, 0, 0, 1, 4);
    g->addWidget(RadioButtonWeather, 1, 0, 1, 4);
    g->addWidget(RadioButtonHand, 2, 0, 1, 4);
    MaskEditStart = new QLineEdit(group);
    // Blank positions of the mask show as "_".
    MaskEditStart->setInputMask(QStringLiteral("00/00;_"));
    MaskEditStart->setFixedWidth(70);
    MaskEditEnd = new QLineEdit(group);
    MaskEditEnd->setInputMask(QStringLiteral("00/00;_"));
    MaskEditEnd->setFixedWidth(70);
    auto* span = new QHBoxLayout;
    span->addSpacing(28);
    span->addWidget(new QLabel(QStringLiteral("期間"), group));
    span->addWidget(MaskEditStart);
    span->addWidget(new QLabel(QStringLiteral("～"), group));
    span->addWidget(MaskEditEnd);
    span->addStretch();
    g->addLayout(span, 3, 0, 1, 4);
    g->addWidget(RadioButtonAmedas, 4, 0, 1, 4);
    v->addWidget(group);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    IroBtnExecute = new TIroBtn(QStringLiteral("実行"), Client(), IroColors::Aqua);
    IroBtnExecute->setFixedSize(100, 30);
    // Execute closes with mrOk and reads the tag; Cancel gives mrCancel and 0.
    IroBtnExecute->SetModalResult(mrOk);
    IroBtnExecute->SetDefault(true);
    IroBtnCancel = new TIroBtn(QStringLiteral("ｷｬﾝｾﾙ"), Client(), IroColors::Silver);
    IroBtnCancel->setFixedSize(100, 30);
    IroBtnCancel->SetModalResult(mrCancel);
    IroBtnCancel->SetCancel(true);
    bottom->addWidget(IroBtnExecute);
    bottom->addWidget(IroBtnCancel);
    v->addLayout(bottom);

    // The station-file way is preselected, so the span fields start disabled after the RadioClick
    // below.
    RadioButtonAmedas->setChecked(true);
    connect(RadioGroup, &QButtonGroup::idClicked, this, [this] { RadioClick(); });
    // Called once here, so the enabled state matches the initial check before the window shows.
    RadioClick();
    WynFormCreate();
}

int TFormOrWeatNw::Execute() { return ShowModal() == mrOk ? Tag() : 0; }

// With no button checked, checkedId is -1; it is reported as 0, the same as cancel.
int TFormOrWeatNw::Tag() const { return RadioGroup->checkedId() < 0 ? 0 : RadioGroup->checkedId(); }

void TFormOrWeatNw::SetTag(int tag) {
    // An id with no button leaves the current check as it is; RadioClick still runs to resync the
    // fields.
    if (QAbstractButton* b = RadioGroup->button(tag)) b->setChecked(true);
    RadioClick();
}

QString TFormOrWeatNw::StartText() const { return MaskEditStart->text(); }

QString TFormOrWeatNw::EndText() const { return MaskEditEnd->text(); }

void TFormOrWeatNw::RadioClick() {
    const bool hand = Tag() == 3;
    MaskEditStart->setEnabled(hand);
    MaskEditEnd->setEnabled(hand);
    // Choosing hand input moves the cursor straight to the start date.
    if (hand) MaskEditStart->setFocus();
}
