/*
 * Builds the print-selection window from check boxes that carry a numeric "Tag" property. It adds
 * four count boxes, each with a 日別/累計 pair, two buttons that tick or untick every box, and seven
 * radio buttons for the print mode. GetOutputSet turns the tags of the ticked, enabled boxes into
 * a bit set, with tag 10 as bit 0. GetRowMode returns the checked radio id. CheckBoxNumClick finds
 * a count box's pair from the last digit of its object name, so those names must end in 6..9.
 */
#include "OrExecPR.h"

#include "IroBtn.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Read back in GetOutputSet; a box without this property gives 0 and is left out of the set.
const char* TagProperty = "Tag";
}

TFormOrExecPR::TFormOrExecPR(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setWindowTitle(QStringLiteral("印刷選択"));
    // A single border, no title-bar buttons: the editor shows and hides the window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetFixedClientSize(372, 560);
    setFont(WynGothicFont(14));
    {
        // Disabled boxes stay legible (greyed, as on the original windows).
        QPalette pal = palette();
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
        setPalette(pal);
    }

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(8, 8, 8, 8);
    auto* boxes = new QGroupBox(QStringLiteral("印刷する項目"), Client());
    auto* g = new QGridLayout(boxes);
    g->setVerticalSpacing(2);
    // Every box is made a child of the group box, which is how findChildren in GetOutputSet and
    // CheckAll reaches it.
    auto make = [boxes](const QString& caption, int tag, const char* name) {
        auto* b = new QCheckBox(caption, boxes);
        b->setProperty(TagProperty, tag);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    int row = 0;
    CheckBox0 = make(QStringLiteral("ｼﾐｭﾚｰｼｮﾝ条件"), 10, "CheckBox0");
    CheckBox1 = make(QStringLiteral("分生胞子形成数"), 11, "CheckBox1");
    CheckBox2 = make(QStringLiteral("離脱胞子数"), 12, "CheckBox2");
    CheckBox3 = make(QStringLiteral("付着胞子数"), 13, "CheckBox3");
    CheckBox4 = make(QStringLiteral("侵入胞子数"), 14, "CheckBox4");
    CheckBox10 = make(QStringLiteral("別系統侵入胞子数"), 15, "CheckBox10");
    CheckBox5 = make(QStringLiteral("病斑面積率 ※1"), 16, "CheckBox5");
    for (QCheckBox* b :
         {CheckBox0, CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox10, CheckBox5})
        g->addWidget(b, row++, 0, 1, 3);
    const char* pairCaptions[] = {"病斑数(1mm以上)", "病斑数(5mm以上)", "突然変異(1mm以上)",
                                  "突然変異(5mm以上)"};
    // Pointers to the members, so that the loop can assign CheckBox6..9.
    QCheckBox** numBoxes[] = {&CheckBox6, &CheckBox7, &CheckBox8, &CheckBox9};
    for (int n = 6; n <= 9; ++n) {
        const QByteArray name = "CheckBox" + QByteArray::number(n);
        *numBoxes[n - 6] = make(QString::fromUtf8(pairCaptions[n - 6]), 0, name.constData());
        // For n = 6 the pair gets tags 17 and 18, and for n = 9 it gets 23 and 24. With CheckBox11
        // at 25, the tags run 10..25, which is bits 0..15 and fits in uint16.
        CheckBoxDay[n] = make(QStringLiteral("日別"), 17 + 2 * (n - 6),
                              ("CheckBoxDay" + QByteArray::number(n)).constData());
        CheckBoxSum[n] = make(QStringLiteral("累計"), 18 + 2 * (n - 6),
                              ("CheckBoxSum" + QByteArray::number(n)).constData());
        g->addWidget(*numBoxes[n - 6], row, 0);
        g->addWidget(CheckBoxDay[n], row, 1);
        g->addWidget(CheckBoxSum[n], row, 2);
        ++row;
    }
    CheckBox11 = make(QStringLiteral("侵入率比 ※2"), 25, "CheckBox11");
    g->addWidget(CheckBox11, row++, 0, 1, 3);
    g->setColumnStretch(0, 1);
    v->addWidget(boxes);

    auto note = [this](const QString& text) {
        auto* l = new QLabel(text, Client());
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l->setPalette(pal);
        return l;
    };
    v->addWidget(note(QStringLiteral("※1 病斑面積率は菌レース毎には算出されません")));
    v->addWidget(note(QStringLiteral("※2 侵入率比は系統毎のみ作成されます")));

    auto* all = new QGroupBox(QStringLiteral("全てをﾁｪｯｸ"), Client());
    auto* ah = new QHBoxLayout(all);
    IroBtnAllOn = new TIroBtn(QStringLiteral("する"), all, IroColors::Yellow);
    IroBtnAllOff = new TIroBtn(QStringLiteral("しない"), all, IroColors::Yellow);
    ah->addWidget(IroBtnAllOn);
    ah->addWidget(IroBtnAllOff);
    ah->addStretch();
    v->addWidget(all);

    RadioGroupPrintMode = new QGroupBox(QStringLiteral("印刷モード"), Client());
    auto* rv = new QVBoxLayout(RadioGroupPrintMode);
    rv->setSpacing(0);
    // Button ids 0..6 are the values GetRowMode returns.
    PrintModeButtons = new QButtonGroup(this);
    const char* modes[] = {"総合計",
                           "系統毎の合計",
                           "系統毎の合計と総合計",
                           "系統・レース毎の合計",
                           "系統・レース毎の合計と総合計",
                           "系統・レース毎の合計と系統毎の合計",
                           "系統・レース毎の合計と系統毎の合計と総合計"};
    for (int i = 0; i < 7; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(modes[i]), RadioGroupPrintMode);
        PrintModeButtons->addButton(r, i);
        rv->addWidget(r);
    }
    // A default is set so that checkedId is not -1 at start.
    PrintModeButtons->button(0)->setChecked(true);
    v->addWidget(RadioGroupPrintMode);
    v->addStretch();

    // Design-time state: 病斑数(5mm以上) with its 累計; every 累計 ticked; only the
    // pair of line 7 enabled.
    CheckBox7->setChecked(true);
    // The pairs are enabled directly here because the toggled signals are connected only below, so
    // ticking CheckBox7 above did not run CheckBoxNumClick.
    for (int n = 6; n <= 9; ++n) {
        CheckBoxSum[n]->setChecked(true);
        CheckBoxDay[n]->setEnabled(n == 7);
        CheckBoxSum[n]->setEnabled(n == 7);
    }
    for (QCheckBox* b : {CheckBox6, CheckBox7, CheckBox8, CheckBox9})
        connect(b, &QCheckBox::toggled, this, [this, b] { CheckBoxNumClick(b); });
    connect(IroBtnAllOn, &QAbstractButton::clicked, this, [this] { CheckAll(true); });
    connect(IroBtnAllOff, &QAbstractButton::clicked, this, [this] { CheckAll(false); });

    WynFormCreate();
    // The top left corner of the screen, beside the editor.
    if (QScreen* scr = QGuiApplication::primaryScreen()) move(scr->availableGeometry().topLeft());
}

std::uint16_t TFormOrExecPR::GetOutputSet() const {
    std::uint16_t set = 0;
    // Disabled boxes are skipped: a ticked 累計 whose count box is unticked adds nothing.
    for (const QCheckBox* b : findChildren<QCheckBox*>()) {
        const int tag = b->property(TagProperty).toInt();
        // Example: with CheckBox0 (tag 10) and CheckBoxSum[7] (tag 20) ticked, the set is bit 0
        // plus bit 10, which is 1025.
        if (tag > 0 && b->isChecked() && b->isEnabled())
            set = static_cast<std::uint16_t>(set | (1u << (tag - 10)));
    }
    return set;
}

std::uint8_t TFormOrExecPR::GetRowMode() const {
    const int id = PrintModeButtons->checkedId();
    // No checked button gives -1, which is read as mode 0.
    return static_cast<std::uint8_t>(id < 0 ? 0 : id);
}

void TFormOrExecPR::CheckBoxNumClick(QCheckBox* box) {
    const QString name = box->objectName();
    // The digit comes from the object name: "CheckBox7" gives 7. Any other digit returns without
    // change.
    const int n = name.right(1).toInt();
    if (n < 6 || n > 9) return;
    const bool on = box->isChecked();
    CheckBoxDay[n]->setEnabled(on);
    CheckBoxSum[n]->setEnabled(on);
    // Ticking a count box whose pair is both unticked ticks 日別. Unticking only disables the pair
    // and keeps its ticks.
    if (on && !CheckBoxDay[n]->isChecked() && !CheckBoxSum[n]->isChecked())
        CheckBoxDay[n]->setChecked(true);
}

void TFormOrExecPR::CheckAll(bool on) {
    // Count boxes change through setChecked, so their toggled signals also enable or disable the
    // pairs.
    for (QCheckBox* b : findChildren<QCheckBox*>()) b->setChecked(on);
}
