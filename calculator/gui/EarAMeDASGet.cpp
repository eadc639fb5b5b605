/*
 * Reads an hourly AMeDAS station file into a grid and computes a coefficient from its records, the
 * start date, the number of days and the factor in EditKeisu. Execute runs LoadSettings, then
 * LoadAMeDASFile, which fills records_, MemoHead and the grid, and then shows the window modally.
 * CalcCoefficient passes records_ to ::CalcCoefficient, writes the result into EditTeion and
 * stores the inputs it used in basis_. UpdateTakeEnabled runs after every change to those inputs
 * and enables ButtonOK only while Basis() still equals basis_. ButtonOK saves State() through
 * SaveSettings, and eventFilter lets the user drag the floating result panel.
 */
#include "EarAMeDASGet.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

#include "EarConsts.h"
#include "EarCooling.h"
#include "EarFuncs.h"
#include "EarGui.h"
#include "EarSettings.h"
#include "WynFormat.h"

// Uses displayText rather than text so the slashes and unfilled positions stay in place. State,
// Basis and the date conversions therefore always get fixed-width text, even from an edit that is
// only partly filled.
QString MaskEditText(const QLineEdit* edit) {
    QString text = edit->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

namespace {

QLineEdit* MakeDateEdit(QWidget* parent, int x, int y) {
    QLineEdit* edit = EarMakeEdit(parent, x, y, 104, 22, QString());
    // Every 0 needs a digit, and '_' is the blank character that MaskEditText turns back into a
    // space.
    edit->setInputMask(QStringLiteral("0000/00/00;_"));
    return edit;
}

}  // namespace

TFormEarAMeDASGet::TFormEarAMeDASGet(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setObjectName(QStringLiteral("FormEarAMeDASGet"));
    setWindowTitle(QStringLiteral("AMeDASデータの取り込みと低温係数"));
    SetFixedClientSize(520, 500);
    QWidget* c = Client();

    MemoHead = new QPlainTextEdit(c);
    MemoHead->setObjectName(QStringLiteral("MemoHead"));
    MemoHead->setReadOnly(true);
    MemoHead->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoHead->setGeometry(0, 0, 520, 70);

    // The grid has five columns, matched by the widths below and by the five record fields that
    // ShowRecords writes.
    StringGridAMeDAS = new QTableWidget(0, 5, c);
    StringGridAMeDAS->setObjectName(QStringLiteral("StringGridAMeDAS"));
    StringGridAMeDAS->setGeometry(0, 70, 520, 268);
    StringGridAMeDAS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridAMeDAS->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridAMeDAS->verticalHeader()->setVisible(false);
    StringGridAMeDAS->verticalHeader()->setDefaultSectionSize(20);
    StringGridAMeDAS->horizontalHeader()->setMinimumSectionSize(20);
    StringGridAMeDAS->setWordWrap(false);
    QStringList titles;
    for (const char* t : EarAMeDASColumnTitles) titles << QString::fromUtf8(t);
    StringGridAMeDAS->setHorizontalHeaderLabels(titles);
    const int widths[5] = {120, 38, 53, 57, 40};
    for (int i = 0; i < 5; ++i) StringGridAMeDAS->setColumnWidth(i, widths[i]);

    LabelStatus = new QLabel(c);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setGeometry(4, 340, 512, 22);
    LabelStatus->setFont(WynGothicFont(12, true));
    EarSetTextColor(LabelStatus, Qt::red);

    ButtonPrevDay = new TWynButton(QStringLiteral("前日"), c);
    ButtonPrevDay->setGeometry(8, 364, 72, 28);
    ButtonNextDay = new TWynButton(QStringLiteral("翌日"), c);
    ButtonNextDay->setGeometry(84, 364, 72, 28);
    ButtonImport = new TWynButton(QStringLiteral("AMeDASを取り込む"), c);
    ButtonImport->setGeometry(352, 364, 160, 28);

    // "  出穂日"
    QFrame* rowHeading = EarMakeRow(c, 8, 398, 340, 30, QStringLiteral("  出穂日"));
    MaskEditSyussiYMD = MakeDateEdit(rowHeading, 140, 4);
    MaskEditSyussiYMD->setObjectName(QStringLiteral("MaskEditSyussiYMD"));

    // "  冷却度計算期間"
    QFrame* rowPeriod = EarMakeRow(c, 8, 430, 340, 30, QStringLiteral("  冷却度計算期間"));
    MaskEditFromYMD = MakeDateEdit(rowPeriod, 140, 4);
    MaskEditFromYMD->setObjectName(QStringLiteral("MaskEditFromYMD"));
    // Restores to UpDownNissu go through SetState, which blocks this spin box's signals so that a
    // restore does not count as a user change.
    UpDownNissu = new QSpinBox(rowPeriod);
    UpDownNissu->setObjectName(QStringLiteral("UpDownNissu"));
    UpDownNissu->setRange(EarPeriodMin, EarPeriodMax);
    UpDownNissu->setSingleStep(1);
    UpDownNissu->setValue(EarPeriodDefault);
    UpDownNissu->setGeometry(248, 4, 52, 22);
    // Input methods are switched off so that only plain digits reach the spin box.
    UpDownNissu->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto* days = new QLabel(QStringLiteral("日間"), rowPeriod);
    days->setGeometry(302, 4, 34, 22);

    // "  低温係数 c = 1 +        x": the factor k sits in the gap of the caption.
    QLabel* captionLabel = nullptr;
    QFrame* rowCoef =
        EarMakeRow(c, 8, 462, 340, 30, QStringLiteral("  低温係数 c = 1 +"), &captionLabel);
    // The caption leaves a gap of seven spaces after "1 +". gapLeft is the caption's start offset
    // of 2 plus the width of the caption with its trailing space. EditKeisu is sized to that gap
    // and " x" is placed right after it, so the row reads as one formula.
    const QFontMetrics fm(captionLabel->font());
    const int gapLeft = 2 + fm.horizontalAdvance(QStringLiteral("  低温係数 c = 1 + "));
    const int gapWidth = fm.horizontalAdvance(QStringLiteral("       "));
    EditKeisu = EarMakeEdit(rowCoef, gapLeft, 4, gapWidth, 22, QString::fromUtf8(EarDefKeisu));
    auto* captionX = new QLabel(QStringLiteral(" x"), rowCoef);
    captionX->setGeometry(gapLeft + gapWidth, 1, captionX->sizeHint().width(), 28);
    EditKeisu->setObjectName(QStringLiteral("EditKeisu"));
    // Together with FormKeyPress, this keeps the factor to six accepted characters.
    EditKeisu->setMaxLength(6);
    EditTeion = EarMakeEdit(rowCoef, 248, 4, 88, 22, QString::fromUtf8(EarDefTeion));
    EditTeion->setObjectName(QStringLiteral("EditTeion"));
    // The result row cannot be typed into.
    EditTeion->setReadOnly(true);
    EditTeion->setFocusPolicy(Qt::NoFocus);
    EarSetEditColor(EditTeion, EarLightYellow);

    ButtonCalc = new TWynButton(QStringLiteral("計算"), c);
    ButtonCalc->setGeometry(356, 398, 156, 30);
    // Stays disabled until a successful load sets it from load.CalcEnabled.
    ButtonCalc->setEnabled(false);
    ButtonOK = new TWynButton(QStringLiteral("係数を取りこむ"), c);
    ButtonOK->setGeometry(356, 430, 156, 30);
    ButtonOK->SetModalResult(mrOk);
    // Only UpdateTakeEnabled enables this, once a coefficient matches the inputs shown.
    ButtonOK->setEnabled(false);
    ButtonClose = new TWynButton(QStringLiteral("閉じる"), c);
    ButtonClose->setGeometry(356, 462, 156, 30);
    ButtonClose->SetModalResult(mrCancel);
    ButtonClose->SetCancel(true);

    // The floating panel of the day lines.
    PanelCalc = new QFrame(c);
    PanelCalc->setObjectName(QStringLiteral("PanelCalc"));
    PanelCalc->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelCalc->setGeometry(330, 120, 180, 160);
    PanelCalc->setAutoFillBackground(true);
    {
        QPalette pal = PanelCalc->palette();
        pal.setColor(QPalette::Window, QColor(191, 205, 219));
        PanelCalc->setPalette(pal);
    }
    ListBoxCalc = new QListWidget(PanelCalc);
    ListBoxCalc->setObjectName(QStringLiteral("ListBoxCalc"));
    ListBoxCalc->setFont(WynGothicFont(12));
    ListBoxCalc->setGeometry(4, 4, 172, 122);
    ButtonPanelClose = new TWynButton(QStringLiteral("閉じる"), PanelCalc);
    ButtonPanelClose->setGeometry(52, 130, 76, 26);
    // Lets eventFilter drag the panel by its frame.
    PanelCalc->installEventFilter(this);
    PanelCalc->hide();

    connect(ButtonPrevDay, &QAbstractButton::clicked, this, &TFormEarAMeDASGet::ButtonPrevDayClick);
    connect(ButtonNextDay, &QAbstractButton::clicked, this, &TFormEarAMeDASGet::ButtonNextDayClick);
    connect(ButtonImport, &QAbstractButton::clicked, this, &TFormEarAMeDASGet::ButtonImportClick);
    connect(ButtonCalc, &QAbstractButton::clicked, this, &TFormEarAMeDASGet::CalcCoefficient);
    connect(ButtonOK, &QAbstractButton::clicked, this, &TFormEarAMeDASGet::SaveSettings);
    connect(ButtonPanelClose, &QAbstractButton::clicked, PanelCalc, &QWidget::hide);
    // Changes to the period, the dates or the factor all re-run the basis comparison, so a stale
    // coefficient cannot be taken.
    connect(UpDownNissu, &QSpinBox::valueChanged, this, &TFormEarAMeDASGet::UpDownNissuChanged);
    for (QLineEdit* edit : {MaskEditSyussiYMD, MaskEditFromYMD, EditKeisu})
        connect(edit, &QLineEdit::textChanged, this, &TFormEarAMeDASGet::UpdateTakeEnabled);

    WynFormCreate();
}

// LoadSettings must come first, because the file name that LoadAMeDASFile reads comes from
// fileName_, which SetState fills from the settings. When the load fails, the window is never
// shown and the result is false.
bool TFormEarAMeDASGet::Execute() {
    MemoHead->clear();
    LoadSettings();
    if (!LoadAMeDASFile()) return false;
    return ShowModal() == mrOk;
}

// Carries the coefficient text from EditTeion. Basis carries the factor from EditKeisu instead,
// because the basis describes what a calculation was made from.
TAMeDASState TFormEarAMeDASGet::State() const {
    TAMeDASState st;
    st.FileName = S(fileName_);
    st.HeadingDate = S(MaskEditText(MaskEditSyussiYMD));
    st.FromDate = S(MaskEditText(MaskEditFromYMD));
    st.Period = UpDownNissu->value();
    st.Coefficient = S(EditTeion->text());
    return st;
}

void TFormEarAMeDASGet::SetState(const TAMeDASState& st) {
    fileName_ = Q(st.FileName);
    MaskEditSyussiYMD->setText(Q(st.HeadingDate));
    MaskEditFromYMD->setText(Q(st.FromDate));
    {
        // The blocker keeps UpDownNissuChanged from firing in the middle of a restore. The date
        // edits still emit textChanged, which only re-runs UpdateTakeEnabled.
        const QSignalBlocker block(UpDownNissu);
        UpDownNissu->setValue(st.Period);
    }
    EarSetEditText(EditTeion, Q(st.Coefficient));
}

TCoefficientBasis TFormEarAMeDASGet::Basis() const {
    TCoefficientBasis b;
    b.FileName = S(fileName_);
    b.HeadingDate = S(MaskEditText(MaskEditSyussiYMD));
    b.FromDate = S(MaskEditText(MaskEditFromYMD));
    b.Period = UpDownNissu->value();
    b.Keisu = S(EditKeisu->text());
    return b;
}

// The check compares values. For example, after a calculation with a period of 10, moving the spin
// box to 11 disables ButtonOK, and moving it back to 10 enables it again without recalculating.
void TFormEarAMeDASGet::UpdateTakeEnabled() { ButtonOK->setEnabled(basis_ && *basis_ == Basis()); }

void TFormEarAMeDASGet::ShowStatus(const QString& text) {
    // The tooltip keeps the full text, and the label shows the text elided in the middle to fit
    // its width minus 4 pixels.
    LabelStatus->setToolTip(text);
    LabelStatus->setText(
        LabelStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, LabelStatus->width() - 4));
}

void TFormEarAMeDASGet::LoadSettings() {
    // Starts from the current control state so LoadAMeDASSettings fills in an already complete
    // record. If it throws, the message is shown and the controls and settingsBasis_ keep their
    // previous values.
    try {
        TAMeDASState st = State();
        LoadAMeDASSettings(EarSettingsPath(), st);
        SetState(st);
        // Captured after SetState, so it records the restored file, dates and period together with
        // the factor shown at that moment.
        settingsBasis_ = Basis();
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
    // The column titles are set again whether or not the settings could be read.
    QStringList titles;
    for (const char* t : EarAMeDASColumnTitles) titles << QString::fromUtf8(t);
    StringGridAMeDAS->setHorizontalHeaderLabels(titles);
}

void TFormEarAMeDASGet::ShowRecords() {
    StringGridAMeDAS->setRowCount(static_cast<int>(records_.size()));
    for (int r = 0; r < static_cast<int>(records_.size()); ++r) {
        const TAMeDASRecord& rec = records_[static_cast<std::size_t>(r)];
        const std::string* cols[5] = {&rec.Date, &rec.Hour, &rec.Rain, &rec.Temp, &rec.Sun};
        for (int col = 0; col < 5; ++col)
            StringGridAMeDAS->setItem(r, col, new QTableWidgetItem(Q(*cols[col])));
    }
}

// The order is: read the file, show the warning and the head lines, fill the grid, then check for
// an error. The grid and MemoHead therefore show what was read even when the result is false.
bool TFormEarAMeDASGet::LoadAMeDASFile() {
    TAMeDASState st = State();
    TAMeDASLoad load;
    try {
        load = ::LoadAMeDASFile(st);
    } catch (const std::exception& e) {
        EarShowException(this, e);
        return false;
    }
    // A file that was not loaded still returns true, so Execute opens the window with an empty
    // grid. The status line reports the file only when load.Missing is set.
    if (!load.Loaded) {
        if (load.Missing) ShowStatus(Q(Format(EarMsgAMeDASFileMissing, {st.FileName})));
        return true;
    }
    // Kept so that CalcCoefficient can ask for confirmation before calculating on this file.
    temperatureWarning_ = Q(load.Warning);
    ShowStatus(temperatureWarning_);
    QStringList head;
    for (const std::string& line : load.HeadLines) head << Q(line);
    MemoHead->setPlainText(head.join(QLatin1Char('\n')));
    records_ = std::move(load.Records);
    ShowRecords();
    if (!load.Error.empty()) {
        // What is shown now is not what any coefficient was computed from.
        basis_.reset();
        UpdateTakeEnabled();
        ShowStatus(Q(load.Error));
        WynShowError(this, Q(load.Error));
        return false;
    }
    // A coefficient read back with the settings belongs to the file, dates and period
    // read with it; it can be taken while they are shown.
    if (!basis_ && load.TakeEnabled && settingsBasis_) basis_ = settingsBasis_;
    SetState(st);
    // The loader decides whether a calculation is possible on what it read.
    ButtonCalc->setEnabled(load.CalcEnabled);
    UpdateTakeEnabled();
    return true;
}

bool TFormEarAMeDASGet::ImportFile(const QString& path) {
    // The new path is kept even when the read fails, so a later State or SaveSettings uses it.
    fileName_ = path;
    return LoadAMeDASFile();
}

void TFormEarAMeDASGet::ButtonImportClick() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Preselects the current file when there is one. A cancelled dialog or an empty selection
    // leaves everything unchanged.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ImportFile(dialog.selectedFiles().constFirst());
}

void TFormEarAMeDASGet::CalcCoefficient() {
    // Asks only when the loaded file produced a warning, and a "no" returns before anything
    // changes.
    if (!temperatureWarning_.isEmpty() &&
        !WynAskYesNo(
            this, temperatureWarning_ + QLatin1Char('\n') + QString::fromUtf8(EarMsgAMeDASAskCalc),
            true))
        return;
    // The panel is shown and cleared before calculating, so the calculation lines appear even when
    // the result is an error.
    PanelCalc->show();
    PanelCalc->raise();
    ListBoxCalc->clear();
    const TCoolingResult result = ::CalcCoefficient(records_, S(MaskEditText(MaskEditFromYMD)),
                                                    UpDownNissu->value(), S(EditKeisu->text()));
    for (const std::string& line : result.Lines) ListBoxCalc->addItem(Q(line));
    // On an error, EditTeion keeps its old text, but basis_ is cleared, so that old text can no
    // longer be taken.
    if (!result.Error.empty()) {
        // The coefficient still shown was not computed from what the window shows.
        basis_.reset();
        UpdateTakeEnabled();
        WynShowError(this, Q(result.Error));
        return;
    }
    EarSetEditText(EditTeion, Q(result.CoefficientText));
    // Captured after the calculation. Any later edit to the dates, period or factor makes Basis()
    // differ and disables ButtonOK.
    basis_ = Basis();
    UpdateTakeEnabled();
}

void TFormEarAMeDASGet::SaveSettings() {
    try {
        SaveAMeDASSettings(EarSettingsPath(), State());
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

// Goes through StrToFloat on the text as shown, so text that is not a number raises the conversion
// error described in the header.
long double TFormEarAMeDASGet::GetCoefficient() const { return StrToFloat(S(EditTeion->text())); }

double TFormEarAMeDASGet::GetHeadingDate() const {
    return StrToDate(S(MaskEditText(MaskEditSyussiYMD)));
}

void TFormEarAMeDASGet::UpDownNissuChanged() {
    // A new period needs a new calculation before its coefficient can be taken.
    UpdateTakeEnabled();
}

// rowAt(0) is the model row under the top pixel of the viewport, or -1 for an empty grid. Both
// cases map to 1-based numbers: row 0 becomes 1, and an empty grid also gives 1.
int TFormEarAMeDASGet::TopRow() const {
    const int row = StringGridAMeDAS->rowAt(0);
    return row < 0 ? 1 : row + 1;
}

void TFormEarAMeDASGet::SetTopRow(int row) {
    // Rows outside 1 to rowCount are ignored. For example, row 1 scrolls model index 0 to the top.
    if (row < 1 || row > StringGridAMeDAS->rowCount()) return;
    StringGridAMeDAS->scrollTo(StringGridAMeDAS->model()->index(row - 1, 0),
                               QAbstractItemView::PositionAtTop);
}

void TFormEarAMeDASGet::ButtonNextDayClick() {
    try {
        // NextDayRow and PrevDayRow work in the same 1-based numbering as TopRow and SetTopRow,
        // and any exception they raise is shown as a message.
        SetTopRow(NextDayRow(records_, TopRow()));
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

void TFormEarAMeDASGet::ButtonPrevDayClick() {
    try {
        SetTopRow(PrevDayRow(records_, TopRow()));
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
}

bool TFormEarAMeDASGet::FormKeyPress(QWidget* target, QKeyEvent* event) {
    // Backspace always reaches the edit. Return, Enter and paste are swallowed, so a pasted text
    // cannot slip past the character check.
    if (target == EditKeisu && event->key() != Qt::Key_Backspace) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->matches(QKeySequence::Paste))
            return true;
        const QString text = event->text();
        if (!text.isEmpty()) {
            // One rejected character swallows the whole key press. Keys with no text, such as the
            // arrows, fall through to the base class.
            for (uint ch : text.toUcs4())
                if (!IsKeisuKeyAccepted(static_cast<char32_t>(ch))) return true;
        }
    }
    return TFormWynBase::FormKeyPress(target, event);
}

bool TFormEarAMeDASGet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PanelCalc) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* me = static_cast<QMouseEvent*>(event);
                // The press is consumed and the global start point is stored. Global coordinates
                // stay correct while the panel itself moves.
                dragging_ = true;
                dragStart_ = me->globalPosition().toPoint();
                return true;
            }
            case QEvent::MouseMove:
                if (dragging_) {
                    auto* me = static_cast<QMouseEvent*>(event);
                    const QPoint pos = me->globalPosition().toPoint();
                    // Moves the panel by the change since the last event, then resets the start
                    // point. For example, moves of 3 and then 2 pixels shift the panel 5 pixels in
                    // total, not 3 + 5.
                    PanelCalc->move(PanelCalc->pos() + (pos - dragStart_));
                    dragStart_ = pos;
                    return true;
                }
                break;
            // Release ends the drag whether or not one was in progress, and it is consumed like
            // the press.
            case QEvent::MouseButtonRelease:
                dragging_ = false;
                return true;
            default:
                break;
        }
    }
    return TFormWynBase::eventFilter(watched, event);
}
