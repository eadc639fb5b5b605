#pragma once
// Helpers of the window tests: a data module in a scratch folder, and a watcher that
// answers the modal windows a command opens, so that no test ever blocks.
#include "OrManage.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

namespace guitest {

inline std::unique_ptr<TDMOrManage> MakeManage(const QTemporaryDir& dir, int year = 2026) {
    TDMOrManage::Options o;
    o.SettingsPath = (dir.path() + QStringLiteral("/kevranot.ini")).toStdString();
    o.ProgramDir = (dir.path() + QStringLiteral("/")).toStdString();
    o.CurrentYear = year;
    return std::make_unique<TDMOrManage>(o);
}

// The message of what f raises; empty when it raises nothing.
inline QString ThrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Every 10 ms: a visible message box is answered with the button whose role the
// test chose (its text is recorded); any other modal window goes to OnModal, which
// must close it.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(QMessageBox::ButtonRole answer = QMessageBox::AcceptRole)
        : answer_(answer), outer_(Newest()) {
        Newest() = this;
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }
    ~ModalWatcher() override {
        if (Newest() == this) Newest() = outer_;
    }
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;
    QStringList Messages;
    std::function<void(QWidget*)> OnModal;
    void SetAnswer(QMessageBox::ButtonRole role) { answer_ = role; }

private:
    // Only the newest watcher answers: with two alive, either could take a message
    // meant for the other and the test would depend on which timer fired first.
    static ModalWatcher*& Newest() {
        static ModalWatcher* newest = nullptr;
        return newest;
    }
    void Poll() {
        if (Newest() != this) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->isModal()) {
                    w = t;
                    break;
                }
        if (!w) return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            Messages << box->text();
            for (QAbstractButton* b : box->buttons()) {
                if (box->buttonRole(b) == answer_ || (answer_ == QMessageBox::AcceptRole &&
                                                      box->buttonRole(b) == QMessageBox::YesRole)) {
                    b->click();
                    return;
                }
            }
            box->buttons().front()->click();
            return;
        }
        // Each window once (a marker, since a new window may reuse an old address).
        if (OnModal && !w->property("guitestHandled").toBool()) {
            w->setProperty("guitestHandled", true);
            OnModal(w);
        }
    }
    QTimer timer_;
    QMessageBox::ButtonRole answer_;
    ModalWatcher* outer_;
};

// Runs `then` once `condition` holds, checking every 20 ms while the event loop runs
// (for steps inside a modal window's own loop).
inline void WhenTrue(QObject* context, std::function<bool()> condition,
                     std::function<void()> then) {
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, condition, then] {
        if (!condition()) return;
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start(20);
}

// Saves a grab of the window as PNG into the folder of the grabs.
inline void Grab(QWidget* w, const QString& name) {
    const QString dir = QStringLiteral(KEV_GRAB_DIR);
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace guitest
