/*
 * Builds the main window: the menu, the title field and a sunken panel of twelve parameter rows.
 * It then loads the saved parameter texts and wires the buttons. Every calculation reads the
 * fields through ParamTexts. MakeGraph turns them into a filled graph window, and ButtonCalcClick
 * shows it and stores the curve in last_ and beforeLast_, so the next graph can draw a previous
 * curve. The File menu commands run graph commands on a graph that is never shown. The KEVRANOT
 * and AMeDAS buttons fill EditZ and Editn from their own windows, and FormKeyPress sends keys for
 * the parameter fields through EditNumKeyPress.
 */
#include "EarMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <algorithm>
#include <memory>

#include "EarAMeDASGet.h"
#include "EarAbout.h"
#include "EarConsts.h"
#include "EarFuncs.h"
#include "EarGerm5mmGet.h"
#include "EarGraph.h"
#include "EarGui.h"
#include "EarSettings.h"
#include "WynFormat.h"

TFormEarMain::TFormEarMain(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setObjectName(QStringLiteral("FormEarMain"));
    setWindowTitle(QStringLiteral("HALVERIN"));
    setFont(WynGothicFont(12));

    // Menu: "ファイル(&F)" / "終了(&X)", "ヘルプ(&H)" / "このプログラムについて".
    QMenuBar* bar = AddMenuBar();
    MenuFile = bar->addMenu(QStringLiteral("ファイル(&F)"));
    MenuCopy = MenuFile->addAction(QStringLiteral("曲線を表としてコピー(&C)"));
    MenuCsv = MenuFile->addAction(QStringLiteral("曲線をCSVで保存(&S)..."));
    MenuImage = MenuFile->addAction(QStringLiteral("グラフを画像で保存(&G)..."));
    MenuPrint = MenuFile->addAction(QStringLiteral("グラフを印刷(&P)"));
    MenuFile->addSeparator();
    connect(MenuCopy, &QAction::triggered, this, &TFormEarMain::MenuCopyClick);
    connect(MenuCsv, &QAction::triggered, this, &TFormEarMain::MenuCsvClick);
    connect(MenuImage, &QAction::triggered, this, &TFormEarMain::MenuImageClick);
    connect(MenuPrint, &QAction::triggered, this, &TFormEarMain::MenuPrintClick);
    MenuExit = MenuFile->addAction(QStringLiteral("終了(&X)"));
    // The action is also added to the window itself, so F9 works as a window shortcut and not only
    // through the menu.
    MenuExit->setShortcut(QKeySequence(Qt::Key_F9));
    addAction(MenuExit);
    // Exit closes with mrNo, so Execute returns false.
    connect(MenuExit, &QAction::triggered, this, [this] { SetModalResult(mrNo); });
    MenuHelp = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    MenuAbout = MenuHelp->addAction(QStringLiteral("このプログラムについて"));
    connect(MenuAbout, &QAction::triggered, this, &TFormEarMain::MenuAboutClick);

    SetFixedClientSize(374, 506);
    QWidget* c = Client();

    auto* labelTitle = new QLabel(QStringLiteral("計算タイトル："), c);
    labelTitle->setGeometry(8, 10, 86, 20);
    EditTitle = EarMakeEdit(c, 94, 10, 272, 20, QString());
    EditTitle->setObjectName(QStringLiteral("EditTitle"));

    PanelParams = new QFrame(c);
    PanelParams->setObjectName(QStringLiteral("PanelParams"));
    PanelParams->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The height holds twelve 26-pixel rows plus 3 pixels of margin above and below: 12 * 26 + 6 =
    // 318.
    PanelParams->setGeometry(8, 38, 358, 12 * 26 + 6);

    struct RowDef {
        const char* caption;
        const char* name;
        const char* text;
        QLineEdit** edit;
        bool decimals;
    };
    // Each row takes its default text from a constant; h, j, m and n reuse the default of f. The
    // decimals flag picks which variant of IsParamKeyAccepted filters the field. Row n has an
    // empty caption because the check box takes that place on the left.
    const RowDef rows[] = {
        {"  被害籾率上限値(K)", "EditK", EarDefK, &EditK, false},
        {"  係数(a)", "Edita", EarDefa, &Edita, true},
        {"  定数項(b)", "Editb", EarDefb, &Editb, true},
        {"  最大日数", "EditMax", EarDefDayMax, &EditMax, false},
        {"  日付間隔", "EditInt", EarDefDayInterval, &EditInt, false},
        {"  閾値", "EditEIL", EarDefEIL, &EditEIL, true},
        {"  病斑数(0.00～15.00)", "EditZ", EarDefz, &EditZ, true},
        {"  罹病性系統の混植率比(0～1)", "Editf", EarDeff, &Editf, true},
        {"  圃場抵抗性(0～1)", "Edith", EarDeff, &Edith, true},
        {"  施肥水準(0～1)", "Editj", EarDeff, &Editj, true},
        {"  薬剤散布の効果(0～1)", "Editm", EarDeff, &Editm, true},
        {"", "Editn", EarDeff, &Editn, true},
    };
    // Rows leave 3 pixels on each side inside the 358-wide panel. Each field sits 4 pixels from
    // the row's right edge: 352 - 75 - 4 = 273.
    const int rowW = 358 - 6;
    const int editW = 75;
    const int editX = rowW - editW - 4;
    int y = 3;
    for (const RowDef& def : rows) {
        QFrame* row = EarMakeRow(PanelParams, 3, y, rowW, 26, QString::fromUtf8(def.caption));
        QLineEdit* edit = EarMakeEdit(row, editX, 3, editW, 20, QString::fromUtf8(def.text));
        edit->setObjectName(QString::fromUtf8(def.name));
        *def.edit = edit;
        numEdits_.append(edit);
        if (def.decimals) decimalEdits_.append(edit);
        if (edit == EditZ) {
            SpeedButtonGetKEVRANOT = new TWynButton(QStringLiteral("KEVRANOT連動"), row);
            SpeedButtonGetKEVRANOT->setObjectName(QStringLiteral("SpeedButtonGetKEVRANOT"));
            SpeedButtonGetKEVRANOT->setGeometry(editX - 100, 2, 96, 22);
        } else if (edit == Editn) {
            CheckBoxn = new QCheckBox(QStringLiteral("出穂後の低温係数"), row);
            CheckBoxn->setObjectName(QStringLiteral("CheckBoxn"));
            CheckBoxn->setLayoutDirection(Qt::RightToLeft);  // text left of the box
            CheckBoxn->setGeometry(8, 3, 140, 20);
            // The box starts checked. Its toggled signal is connected only later, so this does not
            // run the handler.
            CheckBoxn->setChecked(true);
            SpeedButtonAmeDAS = new TWynButton(QStringLiteral("AMeDAS連動"), row);
            SpeedButtonAmeDAS->setObjectName(QStringLiteral("SpeedButtonAmeDAS"));
            SpeedButtonAmeDAS->setGeometry(editX - 100, 2, 96, 22);
        }
        y += 26;
    }

    LabelLink = new QLabel(
        QStringLiteral("KEVRANOT.exe があるフォルダにこの exe を置くと病斑数連動ができます"), c);
    LabelLink->setWordWrap(true);
    LabelLink->setGeometry(8, 362, 358, 34);
    EarSetTextColor(LabelLink, EarNavy);

    ButtonCalc = new TWynButton(QStringLiteral("計算"), c);
    ButtonCalc->setObjectName(QStringLiteral("ButtonCalc"));
    ButtonCalc->setFont(WynGothicFont(21));
    ButtonCalc->setGeometry(107, 408, 160, 44);

    LabelMaker = new QLabel(QStringLiteral("開発機関"), c);
    LabelMaker->setGeometry(166, 478, 200, 20);
    LabelMaker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EarSetTextColor(LabelMaker, EarNavy);

    connect(ButtonCalc, &QAbstractButton::clicked, this, &TFormEarMain::ButtonCalcClick);
    connect(SpeedButtonGetKEVRANOT, &QAbstractButton::clicked, this,
            &TFormEarMain::SpeedButtonGetKEVRANOTClick);
    connect(SpeedButtonAmeDAS, &QAbstractButton::clicked, this,
            &TFormEarMain::SpeedButtonAmeDASClick);
    connect(CheckBoxn, &QCheckBox::toggled, this, &TFormEarMain::CheckBoxnClick);

    // 1. The base window's creation step.
    WynFormCreate();
    // 2. The Help menu.
    AddPdfMenu();
    // 3. The parameters of the settings file.
    LoadSettings();
    // 4. The lesion linkage needs KEVRANOT's settings file beside the program.
    SpeedButtonGetKEVRANOT->setEnabled(KevranotIniExists(S(EarProgramDir())));
    // Runs the handler once, because the box was checked before its signal was connected. This
    // makes the AMeDAS button and Editn's read-only state and colour match the initial state.
    CheckBoxnClick();
}

bool TFormEarMain::Execute() { return ShowModal() == mrOk; }

// Each PDF found beside the program becomes a Help item. Its tag is the file's index in PdfFiles
// and is captured by the lambda, so the second file found calls MenuPdfClick(1). When no PDF is
// found, not even the separator is added.
void TFormEarMain::AddPdfMenu() {
    const QDir dir(EarProgramDir());
    const QStringList names =
        dir.entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    if (names.isEmpty()) return;
    MenuHelp->addSeparator();
    for (const QString& name : names) {
        const int tag = static_cast<int>(PdfFiles.size());
        PdfFiles.append(dir.absoluteFilePath(name));
        QAction* item =
            MenuHelp->addAction(QFileInfo(name).completeBaseName() + QStringLiteral("(pdf)"));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { MenuPdfClick(tag); });
    }
}

void TFormEarMain::MenuPdfClick(int tag) {
    // The tag is range-checked, and the file is checked again because it may have gone since
    // start.
    if (tag < 0 || tag >= PdfFiles.size()) return;
    const QString path = PdfFiles.at(tag);
    if (QFile::exists(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TFormEarMain::LoadSettings() {
    try {
        // Starts from the fields' current texts, so anything LoadParamTexts leaves unchanged keeps
        // its default. Only the twelve texts below are written back; Editn and the check box keep
        // their startup state.
        TBlastParamTexts texts = ParamTexts();
        LoadParamTexts(EarSettingsPath(), texts);
        EditK->setText(Q(texts.K));
        Edita->setText(Q(texts.a));
        Editb->setText(Q(texts.b));
        EditEIL->setText(Q(texts.EIL));
        EditMax->setText(Q(texts.DayMax));
        EditInt->setText(Q(texts.DayInterval));
        EditZ->setText(Q(texts.z));
        Editf->setText(Q(texts.f));
        Edith->setText(Q(texts.h));
        Editj->setText(Q(texts.j));
        Editm->setText(Q(texts.m));
        EditTitle->setText(Q(texts.Title));
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

TBlastParamTexts TFormEarMain::ParamTexts() const {
    TBlastParamTexts t;
    t.K = S(EditK->text());
    t.a = S(Edita->text());
    t.b = S(Editb->text());
    t.DayMax = S(EditMax->text());
    t.DayInterval = S(EditInt->text());
    t.EIL = S(EditEIL->text());
    t.z = S(EditZ->text());
    t.f = S(Editf->text());
    t.h = S(Edith->text());
    t.j = S(Editj->text());
    t.m = S(Editm->text());
    t.n = S(Editn->text());
    t.UseLowTemperature = CheckBoxn->isChecked();
    t.Title = S(EditTitle->text());
    return t;
}

void TFormEarMain::CalcBlastCounts(std::vector<TBlastCount>& list) const {
    ::CalcBlastCounts(ParamTexts(), list);
}

namespace {

// Compares day and rate point by point. Lists of different length count as different.
bool SameCurve(const std::vector<TBlastCount>& a, const std::vector<TBlastCount>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TBlastCount& x, const TBlastCount& y) {
                          return x.Day == y.Day && x.Rate == y.Rate;
                      });
}

}  // namespace

std::unique_ptr<TFormEarGraph> TFormEarMain::MakeGraph() {
    auto graph = std::make_unique<TFormEarGraph>(this);
    // A threshold that does not parse becomes 0.
    graph->EIL = StrToFloatDefault(S(EditEIL->text()), 0);
    const TBlastParamTexts texts = ParamTexts();
    ::CalcBlastCounts(texts, graph->Points());
    graph->SetTitle(EditTitle->text());
    graph->HeadingDate = HeadingDate;
    QStringList warnings;
    for (const std::string& w : CurveWarnings(texts, graph->Points())) warnings << Q(w);
    graph->SetWarnings(warnings);
    // If the new curve equals the last stored one, the one before it becomes the previous curve.
    // For example, after curves A then B, calculating B again finds B equal to last_, so A is
    // drawn.
    const TCurve& previous = SameCurve(graph->Points(), last_.Points) ? beforeLast_ : last_;
    graph->SetPrevious(previous.Points, previous.Title);
    graph->SetShowPrevious(ShowPrevious);
    return graph;
}

void TFormEarMain::ButtonCalcClick() {
    try {
        auto graph = MakeGraph();
        graph->Execute();
        // The graph's toggle is kept only when the graph had a previous curve to toggle.
        if (!graph->PreviousPoints().empty()) ShowPrevious = graph->ShowPrevious();
        // Only a different curve shifts the history: last_ moves into beforeLast_ and the new
        // curve takes its place. Recalculating the same curve leaves both unchanged.
        if (!SameCurve(graph->Points(), last_.Points)) {
            beforeLast_ = std::move(last_);
            last_ = TCurve{graph->Points(), graph->Title()};
        }
        graph.reset();
        // The title is saved only when every step before it succeeded, since any exception skips
        // this line.
        SaveTitle(EarSettingsPath(), S(EditTitle->text()));
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

void TFormEarMain::WithGraph(void (TFormEarGraph::*command)()) {
    std::unique_ptr<TFormEarGraph> graph;
    try {
        graph = MakeGraph();
        // The scale is calculated here because the command runs on a graph that is never shown.
        graph->CalcScale();
    } catch (const std::exception& e) {
        EarShowException(this, e);
        return;
    }
    // The command shows its own dialogs and messages, over this window.
    ((*graph).*command)();
}

void TFormEarMain::MenuCopyClick() { WithGraph(&TFormEarGraph::ButtonCopyClick); }

void TFormEarMain::MenuCsvClick() { WithGraph(&TFormEarGraph::ButtonCsvClick); }

void TFormEarMain::MenuImageClick() { WithGraph(&TFormEarGraph::ButtonImageClick); }

void TFormEarMain::MenuPrintClick() { WithGraph(&TFormEarGraph::ButtonPrintClick); }

void TFormEarMain::SpeedButtonGetKEVRANOTClick() {
    try {
        auto lesion = std::make_unique<TFormEarGerm5mmGet>(this);
        // Only on OK is the lesion index formatted by LesionIndexText and put into EditZ, with its
        // start visible.
        if (lesion->Execute()) EarSetEditText(EditZ, Q(LesionIndexText(lesion->GetLesionIndex())));
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

void TFormEarMain::SpeedButtonAmeDASClick() {
    try {
        auto amedas = std::make_unique<TFormEarAMeDASGet>(this);
        if (amedas->Execute()) {
            // The coefficient and heading date are taken only on OK. HeadingDate then goes to
            // every graph made by MakeGraph.
            EarSetEditText(Editn, Q(FloatToStr(amedas->GetCoefficient())));
            HeadingDate = amedas->GetHeadingDate();
        }
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

// When unchecked, Editn turns read-only and yellow and the AMeDAS button is disabled. ParamTexts
// still reads Editn's text, with UseLowTemperature false.
void TFormEarMain::CheckBoxnClick() {
    const bool on = CheckBoxn->isChecked();
    SpeedButtonAmeDAS->setEnabled(on);
    Editn->setReadOnly(!on);
    EarSetEditColor(Editn, on ? EarWhite : EarYellow);
}

void TFormEarMain::MenuAboutClick() {
    auto about = std::make_unique<TFormEarAbout>(this);
    about->Execute();
}

// Backspace and Enter carry no printable text, so they are tested as the codes 8 and 13. For a key
// that yields several characters, the whole key is dropped if any one of them is refused.
bool TFormEarMain::EditNumKeyPress(QLineEdit* edit, QKeyEvent* event) const {
    const bool decimals = decimalEdits_.contains(edit);
    if (event->key() == Qt::Key_Backspace) return !IsParamKeyAccepted(8, decimals);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return !IsParamKeyAccepted(13, decimals);
    // Pasting would bring in any character.
    if (event->matches(QKeySequence::Paste)) return true;
    const QString text = event->text();
    if (text.isEmpty()) return false;  // keys without a character: cursor keys, Delete, Home, ...
    const QList<uint> chars = text.toUcs4();
    for (uint ch : chars)
        if (!IsParamKeyAccepted(static_cast<char32_t>(ch), decimals)) return true;
    return false;
}

bool TFormEarMain::FormKeyPress(QWidget* target, QKeyEvent* event) {
    // Only the twelve parameter fields are filtered. EditTitle and every other widget go straight
    // to the base handler.
    if (auto* edit = qobject_cast<QLineEdit*>(target); edit && numEdits_.contains(edit)) {
        // Returning true consumes the key.
        if (EditNumKeyPress(edit, event)) return true;
    }
    return TFormWynBase::FormKeyPress(target, event);
}
