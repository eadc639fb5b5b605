// A run from the execution editor off the window thread: the window answers during
// the run, a run cannot be started twice, the stop button ends it at the next day,
// and closing a window while it runs asks whether to stop it.
#include "GuiTestUtil.h"

#include "IroBtn.h"
#include "OrExcelSL.h"
#include "OrExecPR.h"
#include "OrExecPa.h"
#include "OrExecUp.h"
#include "OrMain.h"
#include "OrMsg.h"
#include "OrRunLock.h"
#include "OrRunRecord.h"
#include "OrVersion.h"
#include "WynFunc.h"
#include "WynText.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

bool LayOutSample(const QTemporaryDir& dir, TDMOrManage& m) {
    const fs::path samples(KEV_SAMPLES_DIR);
    if (!fs::exists(samples / "実行" / "サンプル実行.OXP" / "サンプル実行.OXP")) return false;
    const fs::path root(dir.path().toStdString());
    for (const char* sub : {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行"})
        fs::copy(samples / sub, root / sub, fs::copy_options::recursive);
    fs::copy_file(samples / "菌動態.txt", root / "菌動態.txt");
    m.WeatherDir = (root / "気象").string() + "/";
    m.GrowDir = (root / "生育").string() + "/";
    m.EnvDir = (root / "栽培").string() + "/";
    m.InheritDir = (root / "遺伝系統").string() + "/";
    m.StumpDir = (root / "株情報").string() + "/";
    m.ExecDir = (root / "実行").string() + "/";
    m.LoadFungusDynamics();
    return true;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The sample's execution data set in the editor, with the days given, shown.
void OpenSample(TFormOrExecUp& e, TDMOrManage& m, int days) {
    e.FilePath = QString::fromStdString(m.ExecFileName("サンプル実行"));
    e.EditMode = 1;
    e.LoadData();
    e.EditCalcDays->setText(QString::number(days));
    e.show();
    e.SetPrintIndex(0);
}

}  // namespace

class TestRun : public QObject {
    Q_OBJECT
private slots:
    void theWindowAnswersDuringTheRunAndASecondClickStartsNothing() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        TFormOrExecUp e(*m);
        OpenSample(e, *m, 40);
        guitest::ModalWatcher w;
        w.OnModal = [](QWidget* win) { win->close(); };

        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(e.IroBtnSimuExecute, Qt::LeftButton);
        // The click returned while the run goes on.
        QVERIFY(e.Running());
        QVERIFY(!e.IroBtnSimuExecute->isEnabled());
        QVERIFY(!e.EditTitle->isEnabled());
        QVERIFY(!e.EditCalcDays->isEnabled());
        QVERIFY(!e.IroBtnSelect[0]->isEnabled());
        QVERIFY(!e.IroBtnView[3]->isEnabled());
        QVERIFY(!e.RadioGroupPrint->isEnabled());
        QVERIFY(!e.CheckBoxTidy->isEnabled());
        QVERIFY(!e.MenuSave->isEnabled());
        QVERIFY(!e.MainMenu1->isEnabled());
        QVERIFY(!e.FormOrExecPR->isVisible());
        QVERIFY(e.RunProgress() && e.RunProgress()->isVisible());
        // A second click, on the button and on its handler, starts nothing.
        QTest::mouseClick(e.IroBtnSimuExecute, Qt::LeftButton);
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        qInfo("40 days of the sample in %lld ms", static_cast<long long>(clock.elapsed()));

        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        QCOMPARE(e.ProgressBar1->value(), 40);  // counted once, not restarted
        QCOMPARE(e.LabelDays->text(), QStringLiteral("40日目"));
        QVERIFY(e.Ran);
        const std::string folder = m->ResultFolderName("サンプル実行");
        for (const char* name : {"分生胞子数", "病斑数5mm累計", "侵入率比"})
            QVERIFY(fs::exists(folder + "/" + name + ".CSV"));
        QVERIFY(fs::exists(folder + "/0TOryzae.CSV"));
        // The run record of a run from the windows, and the copies of what it read; no
        // long-form tables unless asked for.
        const auto record = nlohmann::json::parse(ReadBytes(folder + "/run-record.json"));
        QCOMPARE(record["command"].get<std::string>(), std::string("windows"));
        QCOMPARE(record["arguments"].size(), std::size_t{0});
        QCOMPARE(record["program"].get<std::string>(), std::string("KEVRANOT"));
        QCOMPARE(record["version"].get<std::string>(), KevranotVersion());
        QCOMPARE(record["season_year"].get<int>(), static_cast<int>(m->CurrentYear));
        QCOMPARE(record["row_mode"].get<int>(), static_cast<int>(e.FormOrExecPR->GetRowMode()));
        QCOMPARE(record["data_sets"].size(), std::size_t{7});
        for (const auto& set : record["data_sets"])
            QCOMPARE(Sha256Hex(ReadBytes(folder + "/" + set["copy"].get<std::string>())),
                     set["sha256"].get<std::string>());
        QCOMPARE(ReadBytes(folder + "/run-inputs/サンプル栽培.OEP"),
                 ReadBytes(m->EnvFileName("サンプル栽培")));
        QVERIFY(!fs::exists(folder + "/tidy.csv"));
        // Everything is back.
        QVERIFY(e.IroBtnSimuExecute->isEnabled());
        QVERIFY(e.EditTitle->isEnabled());
        QVERIFY(e.MenuSave->isEnabled());
        QVERIFY(!e.RunProgress()->isVisible());

        // The long-form tables, asked for in the editor, kept in the settings.
        QVERIFY(e.CheckBoxTidy->isEnabled());
        QVERIFY(!m->RunTidy);
        e.CheckBoxTidy->click();
        QVERIFY(m->RunTidy);
        e.EditCalcDays->setText(QStringLiteral("3"));
        w.Messages.clear();
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        const std::string tidy = ReadBytes(folder + "/tidy.csv");
        QVERIFY(tidy.rfind("run,table,table_key,line,race,leaf,period,date,copied,value\n", 0) ==
                0);
        QVERIFY(tidy.find("\"サンプル実行\",\"病斑数5mm累計\",\"lesions_5mm_cumulative\",") !=
                std::string::npos);
        m->WriteSettings();
        TDMOrManage::Options again;
        again.SettingsPath = m->SettingsPath();
        again.ProgramDir = m->ProgramDir();
        QVERIFY(TDMOrManage(again).RunTidy);
    }

    void theStopButtonEndsTheRunAtTheNextDay() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        TFormOrExecUp e(*m);
        OpenSample(e, *m, 2);
        guitest::ModalWatcher w;
        e.IroBtnSimuExecuteClick();  // results of an earlier run
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        const std::string folder = m->ResultFolderName("サンプル実行");
        QVERIFY(fs::exists(folder + "/病斑数5mm累計.CSV"));

        e.EditCalcDays->setText(QStringLiteral("80"));
        w.Messages.clear();
        e.IroBtnSimuExecuteClick();
        QVERIFY(e.Running());
        guitest::Grab(e.RunProgress(), QStringLiteral("OrMsg-run"));
        QTest::mouseClick(e.RunProgress()->IroBtnCancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY2(w.Messages[0].startsWith(QStringLiteral("シミュレーションを中止しました")),
                 qPrintable(w.Messages[0]));
        QVERIFY(e.ProgressBar1->value() < 80);
        // As after a failed run: the earlier results are gone, the stopped run wrote none.
        QCOMPARE(FolderFiles(folder), std::vector<std::string>{"サンプル実行.OXP"});
        QVERIFY(e.IroBtnSimuExecute->isEnabled());

        // The next run is a whole one.
        e.EditCalcDays->setText(QStringLiteral("3"));
        w.Messages.clear();
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        QVERIFY(fs::exists(folder + "/病斑数5mm累計.CSV"));
    }

    void closingTheEditorDuringARunAsksWhetherToStop() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        const QString question =
            QStringLiteral("シミュレーションを実行中です。\n計算を中止して閉じますか？");
        {
            // No: the window stays and the run goes on to its end.
            TFormOrExecUp e(*m);
            OpenSample(e, *m, 30);
            guitest::ModalWatcher w(QMessageBox::NoRole);
            e.IroBtnSimuExecuteClick();
            e.reject();  // the close box
            QVERIFY(e.isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
            QCOMPARE(w.Messages, QStringList({question, "シミュレーション終了"}));
            QVERIFY(e.isVisible());
        }
        {
            // Yes: the run stops, then the window closes; no notice of the stop.
            TFormOrExecUp e(*m);
            OpenSample(e, *m, 80);
            guitest::ModalWatcher w(QMessageBox::YesRole);
            QSignalSpy finished(&e, &QDialog::finished);
            e.IroBtnSimuExecuteClick();
            e.reject();
            QTRY_VERIFY_WITH_TIMEOUT(!e.isVisible(), 120000);
            QVERIFY(!e.Running());
            QCOMPARE(finished.count(), 1);
            QCOMPARE(w.Messages, QStringList({question}));
            QCOMPARE(FolderFiles(m->ResultFolderName("サンプル実行")),
                     std::vector<std::string>{"サンプル実行.OXP"});
        }
        {
            // Without a run nothing is asked.
            TFormOrExecUp e(*m);
            OpenSample(e, *m, 3);
            e.SaveData();
            guitest::ModalWatcher w;
            e.reject();
            QVERIFY(!e.isVisible());
            QVERIFY(w.Messages.isEmpty());
        }
    }

    // The question is owned by the window being closed and stays above the progress
    // window; left unanswered until the run ends by itself, it is withdrawn and the
    // window closes as it was asked to.
    void theCloseQuestionIsOnTopAndWithdrawnWhenTheRunEnds() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        TFormOrExecUp e(*m);
        OpenSample(e, *m, 5);
        QStringList others;
        QPointer<QMessageBox> question;
        bool onTop = false, owned = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* t : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(t);
                if (!box || !box->isVisible()) continue;
                if (box->text().contains(QStringLiteral("計算を中止して閉じますか"))) {
                    if (!question) {
                        question = box;
                        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                        owned = box->parentWidget() == &e;
                    }
                } else {
                    others << box->text();
                    box->buttons().front()->click();
                }
            }
        });
        poll.start();
        QSignalSpy finished(&e, &QDialog::finished);
        e.IroBtnSimuExecuteClick();
        QVERIFY(e.Running());
        QTimer::singleShot(0, &e, [&] { e.reject(); });  // the close box, left unanswered
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QTRY_VERIFY_WITH_TIMEOUT(!e.isVisible(), 10000);
        QVERIFY(onTop);
        QVERIFY(owned);
        QVERIFY(!question || !question->isVisible());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(others, QStringList({"シミュレーション終了"}));
    }

    void closingTheMainWindowDuringARunAsksWhetherToStop() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        TFormOrMain main(*m);
        main.show();
        QSignalSpy ended(&main, &QDialog::finished);
        TFormOrExecUp e(*m, &main);
        OpenSample(e, *m, 80);
        {
            guitest::ModalWatcher w(QMessageBox::NoRole);
            e.IroBtnSimuExecuteClick();
            main.close();
            QVERIFY(main.isVisible());
            QCOMPARE(w.Messages.size(), 1);
            QVERIFY(w.Messages[0].contains(QStringLiteral("計算を中止して閉じますか")));
            e.RunCancelClick();
            QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        }
        {
            guitest::ModalWatcher w(QMessageBox::YesRole);
            e.IroBtnSimuExecuteClick();
            main.MenuExit->trigger();  // "終了(&X)"
            QTRY_VERIFY_WITH_TIMEOUT(!main.isVisible(), 120000);
            QVERIFY(!e.Running());
            QCOMPARE(ended.count(), 1);
            QCOMPARE(w.Messages.size(), 1);  // the question only: no end message, no notice
        }
    }

    // Another program running the data set holds its result folder's lock: the run
    // stops at once with the message naming the data set, before the conditions are
    // saved or anything is deleted; the lock goes with that program.
    void aRunOfTheDataSetInAnotherProgramStopsTheRunBeforeItSaves() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        const std::string folder = m->ResultFolderName("サンプル実行");
        {
            TFormOrExecUp e(*m);
            OpenSample(e, *m, 2);
            guitest::ModalWatcher w;
            e.IroBtnSimuExecuteClick();
            QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        }
        const std::vector<std::string> files = FolderFiles(folder);
        const std::string conditions = ReadBytes(folder + "/サンプル実行.OXP");

        // The other program: only system calls after the fork (this one has threads).
        const std::string lockPath = folder + "/" + RunLockFileName;
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t holder = fork();
        if (holder == 0) {
            const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0666);
            const bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
            [[maybe_unused]] const ssize_t n = write(ready[1], locked ? "y" : "n", 1);
            for (;;) pause();
        }
        char got = 0;
        QCOMPARE(read(ready[0], &got, 1), static_cast<ssize_t>(1));
        close(ready[0]);
        close(ready[1]);
        QCOMPARE(got, 'y');

        TFormOrExecUp e(*m);
        OpenSample(e, *m, 3);
        guitest::ModalWatcher w;
        e.IroBtnSimuExecuteClick();
        QVERIFY(!e.Running());
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY2(w.Messages[0].startsWith(
                     QStringLiteral("実行条件データ 「サンプル実行」 "
                                    "は別のシミュレーションが実行中のため実行できません")),
                 qPrintable(w.Messages[0]));
        QCOMPARE(ReadBytes(folder + "/サンプル実行.OXP"), conditions);  // 3 days not saved
        std::vector<std::string> now = FolderFiles(folder);
        now.erase(std::remove(now.begin(), now.end(), std::string(RunLockFileName)), now.end());
        QCOMPARE(now, files);

        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        w.Messages.clear();
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        QVERIFY(!fs::exists(lockPath));  // a run leaves no lock file
    }

    // Days the weather set does not hold run as days of 0 degrees without rain, as they
    // always have; the window asks first, before the run starts.
    void daysWithoutWeatherAreAskedAboutBeforeTheRun() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2010);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        const std::string weather = m->WeatherFileName("サンプル気象");
        std::vector<std::string> lines = ReadTextLines(weather);
        lines.resize(1 + 50);  // 1 June .. 20 July
        WriteTextLines(weather, lines);
        const std::string folder = m->ResultFolderName("サンプル実行");
        const QString question = QStringLiteral(
            "計算期間 06/10～07/29 のうち 07/21～07/29（9 日）は気象データ "
            "「サンプル気象」（06/01～07/20）にないため、"
            "気温 0 ℃で雨・風・日照・結露のない日として計算されます\n\nこのまま計算しますか？");
        {
            TFormOrExecUp e(*m);
            OpenSample(e, *m, 50);
            guitest::ModalWatcher w(QMessageBox::NoRole);
            e.IroBtnSimuExecuteClick();
            QVERIFY(!e.Running());
            QCOMPARE(w.Messages, QStringList({question}));
            QCOMPARE(FolderFiles(folder), std::vector<std::string>{"サンプル実行.OXP"});
            QVERIFY(e.IroBtnSimuExecute->isEnabled());
        }
        {
            TFormOrExecUp e(*m);
            OpenSample(e, *m, 50);
            guitest::ModalWatcher w(QMessageBox::YesRole);
            e.IroBtnSimuExecuteClick();
            QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
            QCOMPARE(w.Messages, QStringList({question, "シミュレーション終了"}));
            QVERIFY(fs::exists(folder + "/病斑数5mm累計.CSV"));
        }
        {
            // Within the weather: nothing asked.
            TFormOrExecUp e(*m);
            OpenSample(e, *m, 20);
            guitest::ModalWatcher w(QMessageBox::NoRole);
            e.IroBtnSimuExecuteClick();
            QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
            QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        }
    }
};

QTEST_MAIN(TestRun)
#include "test_run.moc"
