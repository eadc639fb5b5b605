/*
 * Runs one work function on its own QThread. The function's exception, if any, becomes a message
 * string. That message is posted back through a queued call to this object's thread, which clears
 * running_ and emits Finished. The thread deletes itself when done, which nulls thread_ through
 * the QPointer.
 */
#include "OrWeatTask.h"

#include <QThread>

#include <exception>

TOrWeatTask::TOrWeatTask(QObject* parent) : QObject(parent) {}

TOrWeatTask::~TOrWeatTask() { Wait(); }

void TOrWeatTask::Wait() {
    // Once the thread has deleted itself, thread_ is null and there is nothing to wait for.
    if (thread_) thread_->wait();
}

bool TOrWeatTask::Start(std::function<void()> work) {
    // Refused while earlier work is running; running_ is cleared only in the queued call below.
    if (running_) return false;
    running_ = true;
    QThread* thread = QThread::create([this, work = std::move(work)] {
        QString error;
        try {
            work();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("読み込み中に不明なエラーが発生しました");
        }
        // Delivered on this object's thread; dropped if the object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                running_ = false;
                emit Finished(error);
            },
            Qt::QueuedConnection);
    });
    // The thread frees itself when it ends; the QPointer then reads null.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread_ = thread;
    thread->start();
    return true;
}
