/*
 * Implements the shared window helpers: the OK/Cancel box, the exception box, document opening and
 * the result-window frame. OrOpenDocument has two paths. When OrDocumentOpener is set or the
 * command is empty, it opens synchronously through the hook or QDesktopServices. Otherwise it
 * starts OrDocumentOpenCommand as a process and reports failure from the process's signals. Both
 * paths report through ShowOpenFailure, which names the file, its suffix and its native-style
 * folder.
 */
#include "OrGuiUtil.h"

#include "WynBase.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

bool OrAskOkCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    // Buttons are added explicitly with fixed captions. Escape maps to Cancel, so exec returns Ok
    // only for the OK button.
    box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void OrShowException(QWidget* parent, const std::exception& e) {
    WynShowError(parent, QString::fromUtf8(e.what()));
}

std::function<bool(const QUrl&)> OrDocumentOpener;

QString OrDocumentOpenCommand = QStringLiteral("xdg-open");

namespace {

void ShowOpenFailure(QWidget* parent, const QString& path) {
    const QFileInfo info(path);
    WynShowError(
        parent,
        QStringLiteral(
            "%1 を開けません。\n"
            "この種類のファイル（.%2）を開くプログラムが登録されていないか、起動できません。\n"
            "ファイルの場所: %3")
            .arg(info.fileName(), info.suffix(), QDir::toNativeSeparators(info.absolutePath())));
}

}  // namespace

bool OrOpenDocument(QWidget* parent, const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    // The hook takes precedence over the command, so a replacement opener never starts a process.
    if (OrDocumentOpener || OrDocumentOpenCommand.isEmpty()) {
        if (OrDocumentOpener ? OrDocumentOpener(url) : QDesktopServices::openUrl(url)) return true;
        ShowOpenFailure(parent, path);
        return false;
    }
    // The desktop's opener finds the program for the file and ends with a failure when
    // there is none; that comes later than the start, so its end is awaited (never on
    // the window thread's time) and a failure is said as soon as it is known.
    auto* opener = new QProcess(parent);
    // The guarded pointer becomes null if the parent window is destroyed before the opener ends,
    // so the message then gets no parent rather than a dangling one.
    QPointer<QWidget> owner(parent);
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, owner, path](int code, QProcess::ExitStatus status) {
                         // Deleted later, not at once, because the process object is still
                         // emitting this signal.
                         opener->deleteLater();
                         if (code != 0 || status != QProcess::NormalExit)
                             ShowOpenFailure(owner, path);
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, owner, path](QProcess::ProcessError error) {
                         // Only a start failure comes without a finished signal; other errors are
                         // followed by finished, which does the cleanup and the message.
                         if (error != QProcess::FailedToStart) return;
                         opener->deleteLater();
                         ShowOpenFailure(owner, path);
                     });
    // The opener's error output goes to this program's own error stream.
    opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    opener->start(OrDocumentOpenCommand, {path});
    // True means only that the start was requested; a later failure is reported by the message
    // box, not by the return value.
    return true;
}

QMenuBar* OrResultWindowFrame(QDialog* window, QVBoxLayout* layout, QAction*& print,
                              QAction*& exit) {
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(window);
    // Keeps the bar inside the window, where the layout places it, rather than in a platform-wide
    // menu.
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    print = file->addAction(QStringLiteral("印刷(&P)"));
    file->addSeparator();
    exit = file->addAction(QStringLiteral("終了(&X)"));
    exit->setShortcut(QKeySequence(Qt::Key_F9));
    // Added to the window itself as well, so F9 works wherever focus is in the window.
    window->addAction(exit);
    return bar;
}
