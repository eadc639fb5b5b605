/*
 * Shows a fixed about window for HALVERIN, with the title, a note and the author lines. The
 * version text is filled in on each Execute from the program file. LabelNote works as a link: a
 * left click released inside it opens a mail message to the address that was read from the
 * settings file when the window was built.
 */
#include "EarAbout.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

#include "EarGui.h"
#include "EarSettings.h"
#include "VerDisp.h"

TFormEarAbout::TFormEarAbout(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setObjectName(QStringLiteral("FormEarAbout"));
    setWindowTitle(QStringLiteral("HALVERIN"));
    SetFixedClientSize(508, 183);
    QWidget* c = Client();

    LabelTitle = new QLabel(QStringLiteral("穂いもちシミュレーションモデル(HALVERIN)"), c);
    QFont bold = WynGothicFont(16);
    bold.setBold(true);
    LabelTitle->setFont(bold);
    LabelTitle->setGeometry(12, 8, 360, 22);

    LabelVersion = new QLabel(QStringLiteral("ver. "), c);
    LabelVersion->setGeometry(376, 8, 120, 22);
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    LabelNote = new QLabel(
        QStringLiteral("このプログラムは、研究助成事業による「穂いもち被害の予測技術の開発」"
                       "プロジェクトにおいて、開発機関が得た研究成果をもとに作成したものです。"),
        c);
    LabelNote->setWordWrap(true);
    LabelNote->setGeometry(12, 38, 484, 60);
    LabelNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    EarSetTextColor(LabelNote, EarNavy);
    // The pointing cursor is the only visible sign that the note can be clicked.
    LabelNote->setCursor(Qt::PointingHandCursor);
    LabelNote->installEventFilter(this);

    LabelDates = new QLabel(QStringLiteral("作成 2006年11月01日　改訂 2007年11月01日"), c);
    LabelDates->setGeometry(12, 104, 484, 20);
    LabelDates->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelMaker = new QLabel(QStringLiteral("作成者　開発機関"), c);
    LabelMaker->setGeometry(12, 126, 484, 20);
    LabelMaker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ButtonClose = new TWynButton(QStringLiteral("閉じる"), c);
    ButtonClose->setGeometry(406, 150, 90, 28);
    ButtonClose->SetModalResult(mrCancel);
    ButtonClose->SetCancel(true);

    WynFormCreate();
    // Trimmed so that a value of only whitespace counts as empty, which turns the note click into
    // a no-op.
    MailAddress = Q(ReadAboutMail(EarSettingsPath())).trimmed();
}

bool TFormEarAbout::Execute() {
    // The version is read from the program file each time the window opens, replacing the "ver. "
    // placeholder set in the constructor.
    LabelVersion->setText(QStringLiteral("ver. ") + GetFileVersionText(EarProgramFile()));
    return ShowModal() == mrOk;
}

bool TFormEarAbout::LabelNoteClick() {
    if (MailAddress.isEmpty()) return false;
    // Failures of the mail program are not reported.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + MailAddress));
    return true;
}

bool TFormEarAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelNote && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Opens the mail only for a left-button release inside the label, so a press that is
        // dragged off the label does nothing. Releases of other buttons are still consumed.
        if (me->button() == Qt::LeftButton && LabelNote->rect().contains(me->position().toPoint()))
            LabelNoteClick();
        return true;
    }
    return TFormWynBase::eventFilter(watched, event);
}
