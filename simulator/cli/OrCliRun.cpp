#include "OrCliRun.h"

#include "OrCli.h"
#include "OrExecPa.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "OrRunCheck.h"
#include "OrRunLock.h"
#include "OrRunOptions.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

namespace {

// Mode 0 presents nothing; the command only keeps the end message of the driver.
class TCliPresenter : public TResultPresenter {
public:
    void ShowMessage(const std::string& text) override { LastMessage = text; }
    std::string LastMessage;
};

// The progress bar: the title and the days done out of the days to run, redrawn in
// place on the terminal.
class TProgressBar {
public:
    TProgressBar(std::ostream& err, std::string title, int days)
        : err_(err), title_(std::move(title)), days_(days < 0 ? 0 : days) {}

    void Draw(int done) {
        constexpr int width = 30;
        const int filled = days_ > 0 ? done * width / days_ : width;
        err_ << '\r' << title_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << done << '/'
             << days_ << " 日" << std::flush;
    }
    void Finish(bool completed) {
        if (completed) Draw(days_);
        err_ << '\n' << std::flush;
    }

private:
    std::ostream& err_;
    std::string title_;
    int days_;
};

}  // namespace

bool RunExecDataSet(TDMOrManage& manage, const std::string& title, const TCliRunOptions& options,
                    std::ostream& out, std::ostream& err) {
    TCliPresenter presenter;
    std::unique_ptr<TProgressBar> bar;
    try {
        if (title.empty()) throw EWynError("タイトルが入力されていないと登録できません");
        CheckTitle(title);
        const std::string path = manage.ExecFileName(title);
        CheckFileExists(path);
        TExecParams params(manage);
        params.LoadFromFile(path);
        CheckRunTitles(manage, params);
        CheckRunDays(params);
        // Held from before the save to the end of the run: another run of the data set
        // stops this one here, before its file is written or anything is deleted.
        const std::shared_ptr<TRunLock> lock =
            TRunLock::Take(manage.ResultFolderName(title), title);
        // The execution editor saves the data set before it runs it; so does the command
        // (the stored year becomes the season year, as after a run from the editor).
        params.SaveToFile(path);
        int started = 0;
        TRunOptions run;
        // Named from the run's own weather set (read once), before the progress bar.
        run.OnWeather = [&](const TWeather& weather) {
            const std::string warning = WeatherSpanWarning(weather, params);
            if (!warning.empty()) err << title << ": 警告: " << warning << '\n' << std::flush;
            if (options.ProgressTerminal) {
                bar = std::make_unique<TProgressBar>(err, title, params.Days);
                bar->Draw(0);
            }
        };
        run.Presenter = &presenter;
        run.OnProgress = [&] {
            // Called at the start of every simulated day.
            if (bar) bar->Draw(started);
            ++started;
            if (options.ProgressFd >= 0) {
                const std::string line = std::to_string(started) + "\n";
                // A line that cannot be written changes nothing of the run.
                [[maybe_unused]] const ssize_t n =
                    write(options.ProgressFd, line.data(), line.size());
            }
        };
        run.WriteDumps = options.WriteDumps;
        run.Threads = options.Threads;
        run.WriteTidy = options.WriteTidy;
        run.CommandLine = options.CommandLine;
        if (options.Stop) run.Cancel = &options.Stop->Requested;
        try {
            manage.RunSimulation(params, omNone, 0, options.RowMode, run);
        } catch (const ERunCancelled&) {
            // The folder holds what a failed run leaves; it says so, and why.
            const int signal = options.Stop ? options.Stop->Signal.load() : 0;
            const std::string why = signal == SIGINT ? std::string("割り込み (SIGINT) を受けたため")
                                    : signal == SIGTERM
                                        ? std::string("終了の要求 (SIGTERM) を受けたため")
                                        : std::string("中止の要求を受けたため");
            const std::string message = Format(
                "計算 %d 日目に%s、シミュレーションを中止しました"
                "（この結果フォルダの結果は途中までのもので、使えません）",
                {std::max(started, 1), why});
            try {
                WriteTextLines(ExtractFilePath(params.FileName) + StoppedRunFileName, {message});
            } catch (const std::exception&) {
            }
            throw EWynError(message);
        }
        if (bar) bar->Finish(true);
        bar.reset();

        const std::string folder = ExtractFilePath(params.FileName);
        out << (presenter.LastMessage.empty() ? std::string("シミュレーション終了")
                                              : presenter.LastMessage)
            << '\n';
        out << "結果フォルダ: " << folder << '\n';
        const std::string table = folder + OutputNames[10] + ".CSV";
        out << OutputNames[10] << " (最終日):\n";
        for (const TResultGroupLast& g : LastDayOfGroups(table))
            out << "  " << g.Heading << '\t' << g.Date << '\t' << g.Total << '\n';
        return true;
    } catch (const std::exception& e) {
        if (bar) bar->Finish(false);
        err << "シミュレーション異常終了\n" << title << ": " << e.what() << '\n';
        return false;
    }
}
