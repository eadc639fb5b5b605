#pragma once
// Long work of the weather windows (reading a station or dew file) on a thread of its
// own: the window stays responsive, hears of the end through a queued signal on its
// own thread, and cannot start the same work again while it runs.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QThread;

class TOrWeatTask : public QObject {
    Q_OBJECT
public:
    explicit TOrWeatTask(QObject* parent = nullptr);
    // Waits for work still running.
    ~TOrWeatTask() override;

    // Starts the work unless work is running; false when it was not started. The work
    // must touch nothing the window thread uses until Finished.
    bool Start(std::function<void()> work);
    bool Running() const { return running_; }
    // Waits until the work has ended (its Finished is still delivered later).
    void Wait();

signals:
    // On the thread of this object, after the work: empty, or the message of the
    // exception that ended it.
    void Finished(const QString& error);

private:
    QPointer<QThread> thread_;
    bool running_ = false;
};
