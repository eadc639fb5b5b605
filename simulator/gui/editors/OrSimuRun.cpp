#include "OrSimuRun.h"

#include "OrExecPa.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "WynBase.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace {

TOrSimuRun* activeRun = nullptr;

}  // namespace

// Forwards every presentation of the run to the window thread and waits for it there;
// an exception of the window side is raised again on the run's thread.
class TOrSimuRun::TWindowPresenter : public TResultPresenter {
public:
    TWindowPresenter(TOrSimuRun& run, TResultPresenter& target) : run_(run), target_(target) {}
    ~TWindowPresenter() override { SetBusy(false); }

    void ProcessMessages() override {}  // the window thread runs its own loop
    void SetBusyCursor(bool busy) override {
        OnWindowThread([this, busy] {
            SetBusy(busy);
            if (!busy) emit run_.Computed();
        });
    }
    void ShowMessage(const std::string& text) override {
        OnWindowThread([&] { target_.ShowMessage(text); });
    }
    void CreateProgress() override {
        OnWindowThread([&] { target_.CreateProgress(); });
    }
    void ShowProgress(const std::string& text) override {
        OnWindowThread([&] { target_.ShowProgress(text); });
    }
    void HideProgress() override {
        OnWindowThread([&] { target_.HideProgress(); });
    }
    void FreeProgress() override {
        OnWindowThread([&] { target_.FreeProgress(); });
    }
    void ShowTable(const std::string& path, const std::string& title, int decimals) override {
        OnWindowThread([&] { target_.ShowTable(path, title, decimals); });
    }
    void PrintTable(const std::string& heading, const std::string& title, const std::string& path,
                    int decimals) override {
        OnWindowThread([&] { target_.PrintTable(heading, title, path, decimals); });
    }
    void PrintConditions(const std::vector<std::string>& lines, const std::string& title) override {
        OnWindowThread([&] { target_.PrintConditions(lines, title); });
    }
    void ShowGraph(const std::string& path) override {
        OnWindowThread([&] { target_.ShowGraph(path); });
    }
    void OpenDocument(const std::string& path) override {
        OnWindowThread([&] { target_.OpenDocument(path); });
    }

private:
    struct TCall {
        std::mutex Mutex;
        std::condition_variable Done;
        bool Finished = false;
        std::exception_ptr Error;
    };

    template <class F>
    void OnWindowThread(F&& work) {
        if (QThread::currentThread() == run_.thread()) {
            work();
            return;
        }
        auto call = std::make_shared<TCall>();
        // Queued to the run object: a call still waiting when the object goes is dropped.
        QMetaObject::invokeMethod(
            &run_,
            [call, &work] {
                try {
                    work();
                } catch (...) {
                    call->Error = std::current_exception();
                }
                std::lock_guard<std::mutex> lock(call->Mutex);
                call->Finished = true;
                call->Done.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(call->Mutex);
        while (!call->Finished) {
            // The owner is going away and waits for the thread: nothing more is shown
            // (the day callback stops the run; the outputs are written unseen). Never
            // raised from here: progress windows are freed by destructors.
            if (run_.abandon_.load()) return;
            call->Done.wait_for(lock, std::chrono::milliseconds(50));
        }
        if (call->Error) std::rethrow_exception(call->Error);
    }

    void SetBusy(bool busy) {
        if (busy == busy_) return;
        busy_ = busy;
        // The busy pointer, not the hourglass: the windows still answer during the run.
        if (busy)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    }

    TOrSimuRun& run_;
    TResultPresenter& target_;
    bool busy_ = false;
};

TOrSimuRun::TOrSimuRun(TDMOrManage& manage, QObject* parent) : QObject(parent), manage_(manage) {}

TOrSimuRun::~TOrSimuRun() {
    if (thread_) {
        abandon_ = true;
        cancel_ = true;
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    if (activeRun == this) {
        activeRun = nullptr;
        TFormWynBase::CloseGuard = nullptr;
    }
}

TOrSimuRun* TOrSimuRun::Active() { return activeRun; }

bool TOrSimuRun::Start(const TExecParams& params, int mode, std::uint16_t set, std::uint8_t rows,
                       TResultPresenter& presenter) {
    if (thread_ || activeRun) return false;
    cancel_ = false;
    abandon_ = false;
    day_ = 0;
    outcome_ = Succeeded;
    message_.clear();
    closing_.clear();
    presenter_ = std::make_unique<TWindowPresenter>(*this, presenter);
    options_ = TRunOptions{};
    options_.Presenter = presenter_.get();
    options_.WriteTidy = manage_.RunTidy;
    // The stop button and the closing windows set the flag; the run stops at the start
    // of its next day.
    options_.Cancel = &cancel_;
    options_.OnProgress = [this] {
        // Called by the field model on the run's thread at the start of every day.
        emit DayStarted(++day_);
    };
    const TExecParams* p = &params;
    thread_ = QThread::create([this, p, mode, set, rows] {
        try {
            manage_.RunSimulation(*p, mode, set, rows, options_);
        } catch (const ERunCancelled& e) {
            outcome_ = Cancelled;
            message_ = QString::fromUtf8(e.what());
        } catch (const std::exception& e) {
            outcome_ = Failed;
            message_ = QString::fromUtf8(e.what());
        } catch (...) {
            outcome_ = Failed;
            message_ = QStringLiteral("シミュレーション異常終了");
        }
    });
    connect(thread_, &QThread::finished, this, &TOrSimuRun::ThreadFinished, Qt::QueuedConnection);
    activeRun = this;
    TFormWynBase::CloseGuard = [this](TFormWynBase& window, int result) {
        return AskClose(window, result);
    };
    thread_->start();
    return true;
}

void TOrSimuRun::Cancel() { cancel_ = true; }

bool TOrSimuRun::AskClose(TFormWynBase& window, int result) {
    if (!Running()) return true;
    if (question_) return false;  // one question at a time
    // Owned by the window being closed, and above the run's progress window (which
    // stays on top of the windows).
    std::unique_ptr<QMessageBox> box = WynYesNoBox(
        &window, QStringLiteral("シミュレーションを実行中です。\n計算を中止して閉じますか？"));
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    question_ = box.get();
    QTimer::singleShot(0, box.get(), [b = box.get()] {
        b->raise();
        b->activateWindow();
    });
    const bool yes = box->exec() == QMessageBox::Yes;
    question_ = nullptr;
    // The run ended by itself while the question was open: nothing is left to stop,
    // and the window closes as it was asked to.
    if (!Running()) return true;
    if (!yes) return false;
    Cancel();
    closing_.push_back({QPointer<TFormWynBase>(&window), result});
    return false;
}

void TOrSimuRun::ThreadFinished() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    // A question about stopping the run is withdrawn: the run is over.
    if (question_) question_->done(QMessageBox::No);
    presenter_.reset();
    if (activeRun == this) activeRun = nullptr;
    TFormWynBase::CloseGuard = nullptr;

    const std::vector<TClosing> closing = std::move(closing_);
    closing_ = closing;  // ClosingAfterRun() holds while the end is reported
    emit Finished(outcome_, message_);
    closing_.clear();
    // The windows whose closing stopped the run close now, in the order they asked.
    for (const TClosing& c : closing)
        if (c.Window)
            QTimer::singleShot(0, c.Window.data(), [w = c.Window, result = c.Result] {
                if (w) w->done(result);
            });
}
