#pragma once
// A simulation run off the window thread. The run driver computes and writes its
// files on a thread of its own; the day it starts is reported to the windows through
// a queued signal, and whatever it presents (progress window, end message, tables,
// printouts, graphs, workbooks) is done on the window thread while the run waits.
// The run can be asked to stop: it stops at the start of its next day, leaving the
// result folder as a failed run does. While a run is in progress, closing any base
// window first asks whether to stop the run; the window closes once the run stopped.
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "OrRunOptions.h"

class QMessageBox;
class QThread;
class TDMOrManage;
class TExecParams;
class TFormWynBase;
class TResultPresenter;

class TOrSimuRun : public QObject {
    Q_OBJECT
public:
    enum TOutcome : int { Succeeded = 0, Failed = 1, Cancelled = 2 };

    explicit TOrSimuRun(TDMOrManage& manage, QObject* parent = nullptr);
    // A run still in progress is stopped and waited for.
    ~TOrSimuRun() override;

    // Starts RunSimulation of the saved conditions on the run's thread with run options
    // of its own: the day callback, the cancel flag and `presenter` (called on the
    // window thread). False, and nothing started, while a run is in progress.
    bool Start(const TExecParams& params, int mode, std::uint16_t set, std::uint8_t rows,
               TResultPresenter& presenter);
    bool Running() const { return thread_ != nullptr; }
    // Asks the run to stop at the start of its next day.
    void Cancel();
    bool CancelRequested() const { return cancel_.load(); }
    // True when the run was asked to stop by closing a window (the windows close
    // after the run; no notice of the stop is needed).
    bool ClosingAfterRun() const { return !closing_.empty(); }
    // The run in progress in this program, or null.
    static TOrSimuRun* Active();

signals:
    // The run starts day `day` (1, 2, ...).
    void DayStarted(int day);
    // The days are computed; the results are being written and presented.
    void Computed();
    // The run ended; the message is the failure's or the stop's own.
    void Finished(int outcome, const QString& message);

private:
    class TWindowPresenter;
    void ThreadFinished();
    bool AskClose(TFormWynBase& window, int result);

    TDMOrManage& manage_;
    std::unique_ptr<TWindowPresenter> presenter_;
    TRunOptions options_;  // of the run in progress
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> abandon_{false};
    std::atomic<int> day_{0};
    int outcome_ = Succeeded;
    QString message_;
    struct TClosing {
        QPointer<TFormWynBase> Window;
        int Result;
    };
    std::vector<TClosing> closing_;
    QPointer<QMessageBox> question_;  // the close question while it is open
};
