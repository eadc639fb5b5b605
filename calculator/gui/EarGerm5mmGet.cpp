/*
 * Lets the user pick a result folder and turn its cumulative count of 5 mm lesions (x) into the
 * lesion count y = a ln(x) + b. Execute runs ListResultFolders, then LoadSettings, then shows the
 * window; that order matters because LoadSettings looks for the remembered folder among the listed
 * rows and needs ExecFolder to read it. Choosing a folder in the list or a choice in the combo box
 * runs ReadLesionFile, which writes x and y, then remembers the folder and the combo index through
 * SaveSettings. Leaving one of the number fields queues CalcLesionIndex, which recomputes y from
 * the fields as typed.
 */
#include "EarGerm5mmGet.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "EarConsts.h"
#include "EarGui.h"
#include "EarLesion.h"
#include "EarSettings.h"

TFormEarGerm5mmGet::TFormEarGerm5mmGet(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setObjectName(QStringLiteral("FormEarGerm5mmGet"));
    setWindowTitle(QStringLiteral("病斑数KEVRANOT連動"));
    SetFixedClientSize(400, 368);
    QWidget* c = Client();

    ListBoxFiles = new QListWidget(c);
    ListBoxFiles->setObjectName(QStringLiteral("ListBoxFiles"));
    ListBoxFiles->setGeometry(8, 8, 384, 150);
    ListBoxFiles->setFont(WynGothicFont(16));
    {
        QPalette pal = ListBoxFiles->palette();
        pal.setColor(QPalette::Base, EarLightCyan);
        ListBoxFiles->setPalette(pal);
    }

    LabelRelation = new QLabel(QStringLiteral("病斑数関係式  y = aLn(x) + b"), c);
    LabelRelation->setGeometry(8, 164, 384, 26);
    LabelRelation->setAlignment(Qt::AlignCenter);
    LabelRelation->setAutoFillBackground(true);
    {
        QPalette pal = LabelRelation->palette();
        pal.setColor(QPalette::Window, EarLightYellow);
        LabelRelation->setPalette(pal);
    }

    // The fields' x: 384 - 4 - 104 = 276, so each 104-pixel field ends 4 pixels inside its
    // 384-pixel row.
    const int editX = 384 - 4 - 104;
    QFrame* rowA = EarMakeRow(c, 8, 194, 384, 30, QStringLiteral("  ａ"));
    Edita = EarMakeEdit(rowA, editX, 4, 104, 22, QString::fromUtf8(EarDefLesiona));
    Edita->setObjectName(QStringLiteral("Edita"));

    QFrame* rowX = EarMakeRow(c, 8, 226, 384, 30, QStringLiteral("  ｘ  5mm病斑数"));
    ComboBoxYousu = new QComboBox(rowX);
    ComboBoxYousu->setObjectName(QStringLiteral("ComboBoxYousu"));
    ComboBoxYousu->addItem(QString::fromUtf8(EarLesionChoices[0]));
    ComboBoxYousu->addItem(QString::fromUtf8(EarLesionChoices[1]));
    ComboBoxYousu->setGeometry(140, 3, 120, 24);
    Editx = EarMakeEdit(rowX, editX, 4, 104, 22, QString::fromUtf8(EarDefLesionx));
    Editx->setObjectName(QStringLiteral("Editx"));

    QFrame* rowB = EarMakeRow(c, 8, 258, 384, 30, QStringLiteral("  ｂ"));
    Editb = EarMakeEdit(rowB, editX, 4, 104, 22, QString::fromUtf8(EarDefLesionb));
    Editb->setObjectName(QStringLiteral("Editb"));

    QFrame* rowY = EarMakeRow(c, 8, 290, 384, 30, QStringLiteral("  ｙ  (連動の最大値は 15)"));
    Edity = EarMakeEdit(rowY, editX, 4, 104, 22, QString::fromUtf8(EarDefLesiony));
    Edity->setObjectName(QStringLiteral("Edity"));
    // The y row cannot be typed into.
    Edity->setReadOnly(true);
    Edity->setFocusPolicy(Qt::NoFocus);
    EarSetEditColor(Edity, EarLightYellow);

    ButtonOK = new TWynButton(QStringLiteral("病斑数をセット"), c);
    ButtonOK->setGeometry(148, 330, 140, 30);
    ButtonOK->SetModalResult(mrOk);
    ButtonClose = new TWynButton(QStringLiteral("閉じる"), c);
    ButtonClose->setGeometry(292, 330, 100, 30);
    ButtonClose->SetModalResult(mrCancel);
    ButtonClose->SetCancel(true);

    // The filter watches focus-out on these fields so eventFilter can queue a recalculation of y.
    for (QLineEdit* edit : {Edita, Editx, Editb, Edity}) edit->installEventFilter(this);
    // Selection, not the current row: a list taking the focus gets a current row
    // without anything being chosen.
    connect(ListBoxFiles, &QListWidget::itemSelectionChanged, this, [this] { ReadLesionFile(); });
    // activated fires only on a user's choice, so the setCurrentIndex in LoadSettings does not
    // read the folder a second time.
    connect(ComboBoxYousu, &QComboBox::activated, this, [this] { ReadLesionFile(); });

    WynFormCreate();
}

bool TFormEarGerm5mmGet::Execute() {
    if (!ListResultFolders()) {
        WynShowMessage(this, Unavailable);
        return false;
    }
    if (!LoadSettings()) return false;
    return ShowModal() == mrOk;
}

bool TFormEarGerm5mmGet::ListResultFolders() {
    // Unavailable is filled before the check, so the message shown by Execute is ready whenever
    // the result is false.
    const TResultFolders folders = ::ListResultFolders(S(EarProgramDir()));
    Unavailable = Q(folders.Reason);
    if (!folders.Available) return false;
    ExecFolder = Q(folders.ExecFolder);
    // Without the blocker, clear() on a list with a selection would emit itemSelectionChanged and
    // run ReadLesionFile while the rows are being rebuilt.
    const QSignalBlocker block(ListBoxFiles);
    ListBoxFiles->clear();
    for (const std::string& name : folders.Names) ListBoxFiles->addItem(Q(name));
    return true;
}

bool TFormEarGerm5mmGet::LoadSettings() {
    TLesionSettings s;
    try {
        // A failure here is shown, and loading goes on with s as it then stands.
        LoadLesionSettings(EarSettingsPath(), s);
    } catch (const std::exception& e) {
        EarShowException(this, e);
    }
    ResultName = Q(s.ResultName);
    {
        const QSignalBlocker blockCombo(ComboBoxYousu);
        // Any saved index other than 1 falls back to 0; a saved 5, for example, gives row 0.
        ComboBoxYousu->setCurrentIndex(s.Index == 1 ? 1 : 0);
        const QSignalBlocker blockList(ListBoxFiles);
        // Signals are blocked, so setCurrentRow selects the remembered row without running
        // ReadLesionFile. When no row's text equals ResultName, nothing is selected.
        ListBoxFiles->clearSelection();
        for (int i = 0; i < ListBoxFiles->count(); ++i) {
            if (ListBoxFiles->item(i)->text() == ResultName) {
                ListBoxFiles->setCurrentRow(i);
                break;
            }
        }
    }
    // The blocked signal means the remembered folder is read here. A false result makes Execute
    // not open the window; with nothing selected the window opens with the fields as they are.
    if (!ListBoxFiles->selectedItems().isEmpty()) return ReadLesionFile();
    return true;
}

bool TFormEarGerm5mmGet::ReadLesionFile() {
    const QList<QListWidgetItem*> selected = ListBoxFiles->selectedItems();
    // An empty selection, for example after clearSelection, is no error.
    if (selected.isEmpty()) return true;
    QListWidgetItem* item = selected.constFirst();
    ResultName = item->text();
    try {
        // Combo index 1 reads all leaves; index 0 reads the top three.
        const TLesionCount count = ::ReadLesionFile(
            S(ExecFolder), S(ResultName),
            ComboBoxYousu->currentIndex() == 1 ? TLesionLeaves::All : TLesionLeaves::TopThree);
        // x and y change together, or not at all.
        const std::string y = CalcLesionIndexText(S(Edita->text()), count.XText, S(Editb->text()));
        EarSetEditText(Editx, Q(count.XText));
        EarSetEditText(Edity, Q(y));
        // Settings are saved only after a successful read, so a folder that fails to read is not
        // remembered. A save failure lands in the catch below.
        SaveSettings();
        return true;
    } catch (const std::exception& e) {
        EarShowException(this, e);
        return false;
    }
}

void TFormEarGerm5mmGet::CalcLesionIndex() {
    // While the message of an earlier failure is shown, the focus change it causes does not start
    // a second check.
    if (checking_) return;
    try {
        EarSetEditText(
            Edity, Q(CalcLesionIndexText(S(Edita->text()), S(Editx->text()), S(Editb->text()))));
    } catch (const std::exception& e) {
        // The message box takes the focus from the field that has it now; that is no
        // new entry to check.
        checking_ = true;
        EarShowException(this, e);
        checking_ = false;
    }
}

void TFormEarGerm5mmGet::SaveSettings() {
    TLesionSettings s;
    s.ResultName = S(ResultName);
    s.Index = ComboBoxYousu->currentIndex();
    SaveLesionSettings(EarSettingsPath(), s);
}

// Reads the y field as shown, not a fresh calculation.
long double TFormEarGerm5mmGet::GetLesionIndex() const {
    return ::GetLesionIndex(S(Edity->text()));
}

bool TFormEarGerm5mmGet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == Edita || watched == Editx || watched == Editb || watched == Edity)) {
        // Only the focus moving on within the window ends an entry: not another window
        // (a message box) or a popup taking it.
        // The check runs once the focus has moved: a message box shown while the focus
        // is still moving would get the focus back to the field and lose it again.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // checkPending_ merges several focus changes that come before the queued call runs into a
        // single check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !checkPending_) {
            checkPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    checkPending_ = false;
                    CalcLesionIndex();
                },
                Qt::QueuedConnection);
        }
    }
    // The event is passed on, never consumed, so the fields still handle their own focus-out.
    return TFormWynBase::eventFilter(watched, event);
}
