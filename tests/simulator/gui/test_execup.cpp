// The execution-conditions editor: save rules, modes, side windows, runs.
#include "GuiTestUtil.h"

#include "IroBtn.h"
#include "OrExcelSL.h"
#include "OrExecPR.h"
#include "OrExecPa.h"
#include "OrExecUp.h"
#include "OrGraph.h"
#include "OrGrid.h"
#include "OrGuiUtil.h"
#include "OrPrintUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QUrl>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Creates the 実行 subfolder under the scratch folder and returns it with a trailing slash, since
// folder paths are joined to file names by plain concatenation, as in m->ExecDir + "beside.txt".
std::string ExecDir(const QTemporaryDir& dir) {
    const std::string e = dir.path().toStdString() + "/実行/";
    fs::create_directories(e);
    return e;
}

// Lays the sample data set out in the folder; false when the sample is not there.
bool LayOutSample(const QTemporaryDir& dir, TDMOrManage& m) {
    // KEV_SAMPLES_DIR is fixed at build time. Without the sample's execution file nothing is
    // copied and the calling tests skip.
    const fs::path samples(KEV_SAMPLES_DIR);
    if (!fs::exists(samples / "実行" / "サンプル実行.OXP" / "サンプル実行.OXP")) return false;
    const fs::path root(dir.path().toStdString());
    // Copies the six data folders whole. Each of the manager's folders then points at its copy,
    // ending in a slash like the other folder paths.
    for (const char* sub : {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行"})
        fs::copy(samples / sub, root / sub, fs::copy_options::recursive);
    fs::copy_file(samples / "菌動態.txt", root / "菌動態.txt");
    m.WeatherDir = (root / "気象").string() + "/";
    m.GrowDir = (root / "生育").string() + "/";
    m.EnvDir = (root / "栽培").string() + "/";
    m.InheritDir = (root / "遺伝系統").string() + "/";
    m.StumpDir = (root / "株情報").string() + "/";
    m.ExecDir = (root / "実行").string() + "/";
    // The fungus dynamics are loaded only after 菌動態.txt has been copied into the scratch root.
    m.LoadFungusDynamics();
    return true;
}

// Returns the message SaveData throws, or an empty string when it saves, so each refusal is
// compared as exact text.
QString ThrownBy(TFormOrExecUp& e) {
    try {
        e.SaveData();
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    }
    return QString();
}

}  // namespace

// Each slot works on its own scratch folder and manager. A run returns before it finishes, so the
// tests that start one poll Running() with a limit of 120 s.
class TestExecUp : public QObject {
    Q_OBJECT
private slots:
    void savedDatesDaysAndTitles() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        m->ExecDir = ExecDir(dir);
        TFormOrExecUp e(*m);
        e.EditTitle->setText(QStringLiteral("A"));
        // Only month and day are entered; the year comes from CurrentYear, so 07/15 with 2026
        // loads back as 2026/07/15.
        e.MaskEditDayCalcStart->setText(QStringLiteral("07/15"));
        e.EditCalcDays->setText(QStringLiteral("80"));
        e.EditWeather->setText(QStringLiteral("w"));
        e.EditEnv->setText(QStringLiteral("e"));
        e.EditGrow->setText(QStringLiteral("g"));
        e.EditStump->setText(QStringLiteral("s"));
        // CheckModified compares the fields with the last saved or loaded state: the flag is set
        // before saving, cleared by SaveData, and not set again by an unchanged form.
        e.CheckModified();
        QVERIFY(e.Modified);
        e.SaveData();
        QVERIFY(!e.Modified);
        e.CheckModified();
        QVERIFY(!e.Modified);
        TExecParams p(*m);
        p.LoadFromFile(m->ExecFileName("A"));
        QCOMPARE(QString::fromStdString(DateToText(p.StartDate)), QStringLiteral("2026/07/15"));
        QCOMPARE(p.Days, 80);
        QCOMPARE(p.WeatherTitle, std::string("w"));
        QCOMPARE(p.StumpTitle, std::string("s"));

        // A blank date is saved as the unset date and loads blank again, not as 12/30.
        e.MaskEditDayCalcStart->setText(QString());
        e.SaveData();
        QCOMPARE(e.Params->StartDate, 0.0);
        {
            TFormOrExecUp again(*m);
            again.FilePath = QString::fromStdString(m->ExecFileName("A"));
            again.LoadData();
            // An empty mask field still shows its separator, so "/" is its blank text.
            QCOMPARE(again.MaskEditDayCalcStart->text(), QStringLiteral("/"));
            QCOMPARE(again.Params->StartDate, 0.0);
            again.CheckModified();
            QVERIFY(!again.Modified);
        }
    }

    // A date that is not one, or days that are not a whole number of a season, are
    // refused with a message; nothing is saved (the file keeps its earlier content, a
    // new data set gets no folder).
    void invalidDatesAndDaysAreNotSaved() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        m->ExecDir = ExecDir(dir);
        {
            TFormOrExecUp e(*m);
            e.EditTitle->setText(QStringLiteral("A"));
            e.MaskEditDayCalcStart->setText(QStringLiteral("06/10"));
            e.EditCalcDays->setText(QStringLiteral("80"));
            e.SaveData();
        }
        const auto saved = ReadTextLines(m->ExecFileName("A"));
        // Each case pairs a start date and a day count with the exact refusal. 02/29 fails because
        // 2026 is not a leap year. -5 lies outside 0 to 366, and 99999999999 gets its own message
        // for being too large. 12/20 plus 80 days passes 12/31, which is 12 days away counting
        // both ends.
        struct Case {
            const char* date;
            const char* days;
            const char* message;
        };
        const Case cases[] = {
            {"13/40", "80",
             "計算開始日 13/40 は 2026 年の日付ではありません\n月/日 (例 07/15) "
             "で入力してください"},
            {"02/29", "80",
             "計算開始日 02/29 は 2026 年の日付ではありません\n月/日 (例 07/15) "
             "で入力してください"},
            {"06/10", "abc", "計算日数 abc は整数ではありません"},
            {"06/10", "", "計算日数を入力してください"},
            {"06/10", "-5", "計算日数 -5 は 0 から 366 の整数で入力してください"},
            {"06/10", "99999999999", "計算日数 99999999999 は大きすぎます（366 日まで）"},
            {"12/20", "80",
             "計算開始日 12/20 から 80 日間の計算は年を越えます（12/31 までは 12 日です）"},
        };
        for (const Case& c : cases) {
            // Each case is tried on the saved set A, loaded from its file, and on a new set 新規
            // that has no file yet.
            for (const char* title : {"A", "新規"}) {
                TFormOrExecUp e(*m);
                if (QString::fromUtf8(title) == QStringLiteral("A")) {
                    e.FilePath = QString::fromStdString(m->ExecFileName("A"));
                    e.LoadData();
                }
                e.EditTitle->setText(QString::fromUtf8(title));
                e.MaskEditDayCalcStart->setText(QString::fromUtf8(c.date));
                e.EditCalcDays->setText(QString::fromUtf8(c.days));
                QCOMPARE(ThrownBy(e), QString::fromUtf8(c.message));
                // The window still counts as changed, so closing asks.
                e.CheckModified();
                QVERIFY(e.Modified);
            }
            // After both tries A's file still holds the lines read before the loop, and 新規 has no
            // result folder; the date names the case when this fails.
            QCOMPARE(ReadTextLines(m->ExecFileName("A")), saved);
            QVERIFY2(!fs::exists(m->ResultFolderName("新規")), c.date);
        }
    }

    // Leaving the title, the date or the days with a value that cannot be saved shows
    // the message once and puts the focus back into the field.
    void leavingAFieldChecksIt() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        m->ExecDir = ExecDir(dir);
        {
            // Saving a set named 既存 makes that title taken for the first case.
            TFormOrExecUp first(*m);
            first.EditTitle->setText(QStringLiteral("既存"));
            first.SaveData();
        }
        TFormOrExecUp e(*m);
        // Index 0 keeps both side windows hidden, so the editor alone is shown and made active;
        // hasFocus holds only for widgets of the active window.
        e.SetPrintIndex(0);
        e.show();
        e.activateWindow();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
        struct Case {
            QLineEdit* field;
            QString bad;
            QString good;
            QString message;
        };
        const Case cases[] = {
            {e.EditTitle, QStringLiteral("既存"), QStringLiteral("新しい"),
             QStringLiteral("同じ名前のタイトルが存在します")},
            {e.MaskEditDayCalcStart, QStringLiteral("13/40"), QStringLiteral("06/10"),
             QStringLiteral("計算開始日 13/40 は 2026 年の日付ではありません\n月/日 (例 07/15) "
                            "で入力してください")},
            {e.EditCalcDays, QStringLiteral("abc"), QStringLiteral("80"),
             QStringLiteral("計算日数 abc は整数ではありません")},
        };
        for (const Case& c : cases) {
            // One watcher per case, so Messages holds only this case's boxes; its destructor at
            // the end of each iteration frees the newest-watcher slot for the next.
            guitest::ModalWatcher w;
            c.field->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(c.field->hasFocus());
            c.field->setText(c.bad);
            // Tab moves the focus out, which runs the field's check; the watcher answers the box
            // and the focus must come back to the field.
            QTest::keyClick(c.field, Qt::Key_Tab);  // on to the next field
            QTRY_COMPARE(w.Messages.size(), 1);
            QCOMPARE(w.Messages[0], c.message);
            QTRY_VERIFY2(c.field->hasFocus(), qPrintable(c.message));
            QTest::qWait(100);  // the message does not come again by itself
            QCOMPARE(w.Messages.size(), 1);
            QVERIFY(c.field->hasFocus());
            // Corrected, the field lets the focus go without a word.
            c.field->setText(c.good);
            QTest::keyClick(c.field, Qt::Key_Tab);
            QTest::qWait(50);
            QCOMPARE(w.Messages.size(), 1);
            QVERIFY(!c.field->hasFocus());
        }
        e.hide();
    }

    void titleRules() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->ExecDir = ExecDir(dir);
        {
            TFormOrExecUp e(*m);
            // A new editor has an empty title, the first thing refused.
            QCOMPARE(ThrownBy(e), QStringLiteral("タイトルが入力されていないと登録できません"));
            // A title with a path separator is refused, and no .OXP appears in ExecDir's parent,
            // where ../外 would lead.
            e.EditTitle->setText(QStringLiteral("../外"));
            QVERIFY(!ThrownBy(e).isEmpty());
            QVERIFY(!fs::exists(fs::path(m->ExecDir) / ".." / "外.OXP"));
            e.EditTitle->setText(QStringLiteral("A"));
            // Saved with 05/01 so the rename below can show that A keeps its date.
            e.MaskEditDayCalcStart->setText(QStringLiteral("05/01"));
            e.SaveData();
        }
        {
            // A new data set under a title already used is refused.
            TFormOrExecUp e(*m);
            e.EditTitle->setText(QStringLiteral("A"));
            e.MaskEditDayCalcStart->setText(QStringLiteral("09/09"));
            // Saving refuses the taken title, and so does leaving the title field: EditTitleExit
            // returns false after exactly one box.
            QCOMPARE(ThrownBy(e), QStringLiteral("同じ名前のタイトルが存在します"));
            guitest::ModalWatcher w;
            QVERIFY(!e.EditTitleExit());
            QCOMPARE(w.Messages, QStringList({"同じ名前のタイトルが存在します"}));
        }
        {
            // Renaming keeps both data sets; the old one unchanged.
            TFormOrExecUp e(*m);
            // Loading A and saving it as B writes B as a second set; A's file keeps its own date.
            e.FilePath = QString::fromStdString(m->ExecFileName("A"));
            e.LoadData();
            QCOMPARE(e.MaskEditDayCalcStart->text(), QStringLiteral("05/01"));
            e.EditTitle->setText(QStringLiteral("B"));
            e.MaskEditDayCalcStart->setText(QStringLiteral("06/02"));
            e.SaveData();
            TExecParams a(*m), b(*m);
            a.LoadFromFile(m->ExecFileName("A"));
            b.LoadFromFile(m->ExecFileName("B"));
            QCOMPARE(QString::fromStdString(DateToMonthDay(a.StartDate)), QStringLiteral("05/01"));
            QCOMPARE(QString::fromStdString(DateToMonthDay(b.StartDate)), QStringLiteral("06/02"));
        }
    }

    // Every title that becomes a path in this window goes through the title check: the
    // data set's own (when its field is left, when saved, when opened) and the four it
    // names (when saved and when their contents are shown); nothing outside the folders
    // is read or written.
    void titlesThatLeaveTheirFoldersAreRefused() {
        QTemporaryDir dir;
        // The sample set is loaded with CurrentYear 2010. Its second line is read now to show
        // later that no save happened.
        auto m = guitest::MakeManage(dir, 2010);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        const std::string file = m->ExecFileName("サンプル実行");
        const std::string before = ReadTextLines(file)[1];
        const QString outside =
            QStringLiteral("../気象/サンプル気象");  // names the real file from outside
        {
            TFormOrExecUp e(*m);
            e.FilePath = QString::fromStdString(file);
            e.EditMode = 1;
            e.LoadData();
            // The two arrays are in the same order, so kinds[i] is the prefix of the message for
            // fields[i].
            QLineEdit* fields[] = {e.EditWeather, e.EditEnv, e.EditGrow, e.EditStump};
            const char* kinds[] = {"気象データ", "栽培条件", "生育条件", "株情報"};
            for (int i = 0; i < 4; ++i) {
                const QString kept = fields[i]->text();
                // Each field in turn names the real weather file through ../, and SaveData refuses
                // it with the field's kind before the title.
                fields[i]->setText(outside);
                QCOMPARE(
                    ThrownBy(e),
                    QString::fromUtf8(kinds[i]) +
                        QStringLiteral(
                            ": タイトル「../気象/サンプル気象」には「/」や「\\」は使えません"));
                // "内容表示" opens no editor on it.
                guitest::ModalWatcher w;
                int windows = 0;
                w.OnModal = [&](QWidget* win) {
                    ++windows;
                    win->close();
                };
                // Showing the contents under that title gives the same message without the kind
                // and opens no window, which OnModal would count.
                e.IroBtnViewClick(i);
                QCOMPARE(windows, 0);
                QCOMPARE(w.Messages,
                         QStringList({QStringLiteral(
                             "タイトル「../気象/サンプル気象」には「/」や「\\」は使えません")}));
                // Restoring the field keeps each iteration to one bad title.
                fields[i]->setText(kept);
            }
            // After all four refusals the file's second line is still the one read at the start.
            QCOMPARE(ReadTextLines(file)[1], before);

            guitest::ModalWatcher w;
            e.EditTitle->setText(QStringLiteral("a/b"));
            // The set's own title gets the same check when its field is left.
            QVERIFY(!e.EditTitleExit());
            QCOMPARE(w.Messages,
                     QStringList({QStringLiteral("タイトル「a/b」には「/」や「\\」は使えません")}));
        }
        TFormOrExecUp e(*m);
        bool refused = false;
        try {
            // Opening a set under a path title throws EWynError before the editor is shown.
            e.ExecuteUpdate(QStringLiteral("../実行/サンプル実行"));
        } catch (const EWynError&) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(!e.isVisible());
    }

    void closingWithChangesAsksDiscardNever() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->ExecDir = ExecDir(dir);
        TFormOrExecUp e(*m);
        // Answering with the reject role picks Cancel in the save question.
        guitest::ModalWatcher w(QMessageBox::RejectRole);  // "キャンセル"
        int step = 0;
        bool stayedOpen = false;
        w.OnModal = [&](QWidget* win) {
            // OnModal sees the editor itself once its modal loop runs; step limits the scripted
            // steps to a single pass.
            if (win != &e || step++ > 0) return;
            // Posted with a zero timer so the steps run from the editor's own loop, not from
            // inside the watcher's poll.
            QTimer::singleShot(0, &e, [&] {
                e.EditTitle->setText(QStringLiteral("未保存"));
                e.reject();  // the close box: the question, answered Cancel
                stayedOpen = e.isVisible();
                e.MenuExit->trigger();  // "破棄して終了(&X)": no question
            });
        };
        // ExecuteNew blocks until MenuExit closes the editor, and returns false since nothing was
        // saved; only the one question was asked.
        QVERIFY(!e.ExecuteNew());
        QVERIFY(stayedOpen);
        QCOMPARE(w.Messages, QStringList({"データを保存して終了しますか？"}));
        QVERIFY(!fs::exists(m->ResultFolderName("未保存")));
    }

    void sideWindowsFollowThePresentation() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        TFormOrExecUp e(*m);
        e.show();
        // processEvents lets the side windows appear after show(). The default presentation index
        // is 1, which shows only the print selection.
        QCoreApplication::processEvents();
        QCOMPARE(e.PrintIndex(), 1);
        QVERIFY(e.FormOrExecPR->isVisible());
        QVERIFY(!e.FormOrExcelSL->isVisible());
        // Index 0 hides both side windows and index 3 shows both.
        e.SetPrintIndex(0);
        QVERIFY(!e.FormOrExecPR->isVisible());
        QVERIFY(!e.FormOrExcelSL->isVisible());
        e.SetPrintIndex(3);
        QVERIFY(e.FormOrExecPR->isVisible());
        QVERIFY(e.FormOrExcelSL->isVisible());
        QCoreApplication::processEvents();
        // The side windows stand in the screen's upper corners, not over the editor's
        // middle: the print selection at the left, the binding window at the right.
        const QRect area = e.screen()->availableGeometry();
        QCOMPARE(e.FormOrExecPR->frameGeometry().topLeft(), area.topLeft());
        const QRect binding = e.FormOrExcelSL->frameGeometry();
        QCOMPARE(binding.top(), area.top());
        // The binding window's right edge meets the area's right edge, unless the window is wider
        // than the area.
        if (binding.width() <= area.width())
            QCOMPARE(binding.right(), area.right());
        else  // wider than this screen: its left part stays visible
            QCOMPARE(binding.left(), area.left());
        QVERIFY(e.FormOrExecPR->frameGeometry().width() < 400);
        // The caption gets its new-entry suffix only for the grab.
        e.setWindowTitle(e.BaseCaption + QStringLiteral(" (新規追加)"));
        guitest::Grab(&e, QStringLiteral("OrExecUp"));
        guitest::Grab(e.FormOrExecPR, QStringLiteral("OrExecPR"));
        guitest::Grab(e.FormOrExcelSL, QStringLiteral("OrExcelSL"));
    }

    void deleteModeRemovesTheFolderAfterTheQuestion() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->ExecDir = ExecDir(dir);
        {
            TFormOrExecUp e(*m);
            e.EditTitle->setText(QStringLiteral("D"));
            e.SaveData();
        }
        // A file inside D's result folder and beside.txt next to it show that deletion takes the
        // whole folder and nothing around it.
        WriteTextLines(m->ResultFolderName("D") + "/分生胞子数.CSV", {"H,a"});
        WriteTextLines(m->ExecDir + "beside.txt", {"x"});

        // Cancel comes first and OK second on the same set, so the folder must still be there for
        // the second pass.
        for (bool answerOk : {false, true}) {
            TFormOrExecUp e(*m);
            guitest::ModalWatcher w(answerOk ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
            bool checked = false;
            // Once the editor's modal loop runs, its delete mode is checked: run button hidden,
            // body disabled, save menu relabelled and caption marked. Then the save menu is
            // triggered from the editor's loop, which asks the question.
            w.OnModal = [&](QWidget* win) {
                if (win != &e) return;
                checked = !e.IroBtnSimuExecute->isVisible() && !e.PanelBody->isEnabled() &&
                          e.MenuSave->text() == QStringLiteral("削除して終了(&D)") &&
                          e.windowTitle() == QStringLiteral("実行条件設定 (削除)");
                QTimer::singleShot(0, &e, [&e] { e.MenuSave->trigger(); });
            };
            QVERIFY(e.ExecuteDelete(QStringLiteral("D")));  // OK also when cancelled
            QVERIFY(checked);
            QCOMPARE(w.Messages, QStringList({"削除して良いですか？"}));
            // The folder is left exactly when the answer was Cancel.
            QCOMPARE(fs::exists(m->ResultFolderName("D")), !answerOk);
        }
        QVERIFY(fs::exists(m->ExecDir + "beside.txt"));
        TFormOrExecUp e(*m);
        // Without a title neither delete nor update opens the editor.
        QVERIFY(!e.ExecuteDelete(QString()));
        QVERIFY(!e.ExecuteUpdate(QString()));
    }

    void runModeNoneWritesAllTables() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        TFormOrExecUp e(*m);
        e.FilePath = QString::fromStdString(m->ExecFileName("サンプル実行"));
        // EditMode 1 is set before LoadData, and the sample set is then run for 8 days with
        // presentation 0, which writes the tables but shows none.
        e.EditMode = 1;
        e.LoadData();
        e.EditCalcDays->setText(QStringLiteral("8"));
        e.show();
        e.SetPrintIndex(0);
        guitest::ModalWatcher w;
        w.OnModal = [](QWidget* win) { win->close(); };
        // The click starts the run and returns. QTRY polls Running() for up to 120 s while events
        // are processed, and the watcher answers the end message.
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        QVERIFY(e.Ran);
        // Progress reaches the day count, so both the bar and the day label end at 8.
        QCOMPARE(e.ProgressBar1->value(), 8);
        QCOMPARE(e.LabelDays->text(), QStringLiteral("8日目"));
        for (const char* name : {"分生胞子数", "病斑数5mm累計", "侵入率比"})
            QVERIFY(fs::exists(m->ResultFolderName("サンプル実行") + "/" + name + ".CSV"));
        // Index 0 left the print selection hidden, and it stays hidden after the run.
        QVERIFY(!e.FormOrExecPR->isVisible());
        // Saved before the run: closing asks nothing.
        e.CheckModified();
        QVERIFY(!e.Modified);
    }

    void runModeTableShowsTheSelectedTable() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        TFormOrExecUp e(*m);
        e.FilePath = QString::fromStdString(m->ExecFileName("サンプル実行"));
        e.EditMode = 1;
        e.LoadData();
        e.EditCalcDays->setText(QStringLiteral("6"));
        e.show();
        // Index 1 shows the selected table in a grid window after the run; the print selection is
        // hidden meanwhile and shown again afterwards.
        e.SetPrintIndex(1);
        QVERIFY(e.FormOrExecPR->isVisible());
        guitest::ModalWatcher w;
        QStringList shown;
        bool sidesHidden = true;
        std::vector<std::vector<QString>> cells;
        // Copies every cell while the grid is open and checks that the grid names the sample set
        // and uses 2 decimals. It then grabs the grid and leaves through its exit menu, run from
        // the grid's own loop.
        w.OnModal = [&](QWidget* win) {
            if (auto* grid = qobject_cast<TFormOrGrid*>(win)) {
                shown << grid->windowTitle();
                sidesHidden = sidesHidden && !e.FormOrExecPR->isVisible();
                for (int r = 0; r < grid->RowCount(); ++r) {
                    std::vector<QString> row;
                    for (int c = 0; c < grid->ColCount(); ++c) row.push_back(grid->Cell(r, c));
                    cells.push_back(row);
                }
                QCOMPARE(grid->ExecTitle, QStringLiteral("サンプル実行"));
                QCOMPARE(grid->Decimals, 2);
                grid->resize(900, 500);
                guitest::Grab(grid, QStringLiteral("OrGrid"));
                QTimer::singleShot(0, grid, [grid] { grid->MenuExit->trigger(); });
            } else {
                win->close();
            }
        };
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(shown, QStringList({"病斑数5mm累計"}));
        QVERIFY(sidesHidden);
        QVERIFY(e.FormOrExecPR->isVisible());  // restored after the run
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        // The grid holds the file's text, without the tag and the mark column.
        const auto lines =
            ReadTextLines(m->ResultFolderName("サンプル実行") + "/病斑数5mm累計.CSV");
        // One grid row per file line.
        QCOMPARE(cells.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto f = SplitCommaText(lines[i]);
            // Field 2 is erased before field 0 so both indices still name the original fields:
            // a,b,c,d becomes a,b,d, then b,d. Only that many grid columns are compared.
            if (f.size() > 2) f.erase(f.begin() + 2);
            if (f.size() > 1) f.erase(f.begin());
            for (std::size_t c = 0; c < f.size(); ++c)
                QCOMPARE(cells[i][c], QString::fromStdString(f[c]));
        }
    }

    void newDataSetRunThenDiscardReportsTheNewSet() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        TFormOrExecUp e(*m);
        guitest::ModalWatcher w;
        // Every window but the editor is closed; the editor gets the scripted fill-in and run,
        // posted into its own loop.
        w.OnModal = [&](QWidget* win) {
            if (win != &e) {
                win->close();
                return;
            }
            QTimer::singleShot(0, &e, [&e] {
                e.EditTitle->setText(QStringLiteral("新しい実行"));
                e.MaskEditDayCalcStart->setText(QStringLiteral("06/10"));
                e.EditCalcDays->setText(QStringLiteral("2"));
                e.EditWeather->setText(QStringLiteral("サンプル気象"));
                e.EditEnv->setText(QStringLiteral("サンプル栽培"));
                e.EditGrow->setText(QStringLiteral("サンプル生育"));
                e.EditStump->setText(QStringLiteral("サンプル株"));
                e.SetPrintIndex(0);
                e.IroBtnSimuExecuteClick();
                // Once the run ended: "破棄して終了(&X)" asks nothing.
                guitest::WhenTrue(
                    &e, [&e] { return !e.Running(); }, [&e] { e.MenuExit->trigger(); });
            });
        };
        // ExecuteNew returns true even though the editor then closes by discarding, and the new
        // set's file exists.
        QVERIFY(e.ExecuteNew());
        QCOMPARE(e.windowTitle(), QStringLiteral("実行条件設定 (新規追加)"));
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        QVERIFY(fs::exists(m->ExecFileName("新しい実行")));
    }

    void runModesPrintExcelAndGraph() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        if (!LayOutSample(dir, *m)) QSKIP("sample data set not present");
        // PDF-only printing writes files instead of using a printer; the global flag is put back
        // at the end of this test.
        OrPrintToPdfOnly = true;
        m->ExcelDataDir = dir.path().toStdString() + "/excel/";
        fs::create_directories(m->ExcelDataDir);
        // Book slot 10 names a workbook that does not exist, which the run skips.
        m->SetExcelBook(10, dir.path().toStdString() + "/無いブック.xls");  // missing: skipped
        const std::string folder = m->ResultFolderName("サンプル実行");
        TFormOrExecUp e(*m);
        e.FilePath = QString::fromStdString(m->ExecFileName("サンプル実行"));
        e.EditMode = 1;
        e.LoadData();
        e.EditCalcDays->setText(QStringLiteral("4"));
        e.show();
        // Ticking CheckBox0 prints the conditions report and the 病斑数5mm累計 table; 分生胞子数 is not
        // printed.
        e.FormOrExecPR->CheckBox0->setChecked(true);  // conditions report and 病斑数5mm累計
        guitest::ModalWatcher w;
        QStringList graphs;
        w.OnModal = [&](QWidget* win) {
            if (auto* g = qobject_cast<TFormOrGraph*>(win)) {
                graphs << g->windowTitle();
                QTimer::singleShot(0, g, [g] { g->MenuExit->trigger(); });
            } else {
                win->close();
            }
        };

        // Printed without a printer: PDF files in the printout folder beside the result
        // folders, listed once in the end message. The next run keeps them and adds its
        // own beside them.
        const std::string prints = m->ExecDir + "印刷/";
        // Index 2 prints.
        e.SetPrintIndex(2);
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QVERIFY(fs::exists(prints + "サンプル実行_シミュレーション条件.pdf"));
        QVERIFY(fs::exists(prints + "サンプル実行_病斑数5mm累計.pdf"));
        QVERIFY(!fs::exists(prints + "サンプル実行_分生胞子数.pdf"));
        // None in the result folder, which the next run clears.
        for (const auto& entry : fs::directory_iterator(folder))
            QVERIFY2(entry.path().extension() != ".pdf", entry.path().c_str());
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(w.Messages[0].startsWith(QStringLiteral("シミュレーション終了\n")));
        QVERIFY(w.Messages[0].contains(QStringLiteral("サンプル実行_シミュレーション条件.pdf")));
        QVERIFY(w.Messages[0].contains(QStringLiteral("サンプル実行_病斑数5mm累計.pdf")));
        QVERIFY(w.Messages[0].contains(QString::fromStdString(prints)));
        w.Messages.clear();
        // The second run keeps the first PDF and names its own with (2); the end message lists
        // only the new file.
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QVERIFY(fs::exists(prints + "サンプル実行_病斑数5mm累計.pdf"));
        QVERIFY(fs::exists(prints + "サンプル実行_病斑数5mm累計(2).pdf"));
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(w.Messages[0].contains(QStringLiteral("サンプル実行_病斑数5mm累計(2).pdf")));
        QVERIFY(!w.Messages[0].contains(QStringLiteral("サンプル実行_病斑数5mm累計.pdf")));

        w.Messages.clear();
        // Index 3 copies only the selected table's CSV into ExcelDataDir.
        e.SetPrintIndex(3);
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QVERIFY(fs::exists(m->ExcelDataDir + "病斑数5mm累計.CSV"));
        QVERIFY(!fs::exists(m->ExcelDataDir + "分生胞子数.CSV"));
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));

        // A bound workbook that no program opens: the run says so, and where it is.
        const std::string book = dir.path().toStdString() + "/ブック.xls";
        WriteTextLines(book, {"x"});
        // This time the book exists, and it is bound both in the manager's slot 10 and in row 9,
        // column 1, of the binding grid.
        m->SetExcelBook(10, book);
        QStringList opened;
        bool opens = false;
        OrDocumentOpener = [&](const QUrl& url) {
            opened << url.toLocalFile();
            return opens;
        };
        w.Messages.clear();
        e.FormOrExcelSL->StringGridExcel->item(9, 1)->setText(QString::fromStdString(book));
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(opened, QStringList({QString::fromStdString(book)}));
        // The run tries to open the book once. With opens false, the box about it comes before the
        // end message.
        QCOMPARE(w.Messages.size(), 2);
        QVERIFY(w.Messages[0].startsWith(QStringLiteral("ブック.xls を開けません。")));
        QVERIFY(w.Messages[0].contains(QStringLiteral("開くプログラムが登録されていない")));
        QVERIFY(w.Messages[0].contains(QStringLiteral("ファイルの場所: ") + dir.path()));
        QCOMPARE(w.Messages[1], QStringLiteral("シミュレーション終了"));
        // Opened: nothing to say but the end.
        opens = true;
        w.Messages.clear();
        // With opens true the run adds one more opener call and shows only the end message.
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        OrDocumentOpener = nullptr;

        w.Messages.clear();
        // Index 4 opens a graph of the selected table, which OnModal closes through its exit menu.
        e.SetPrintIndex(4);
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        QCOMPARE(graphs, QStringList({"Graph表示(病斑数5mm累計)"}));
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));
        OrPrintToPdfOnly = false;
    }

    void failedRunSaysSoAndRestoresTheSideWindows() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->ExecDir = ExecDir(dir);
        TFormOrExecUp e(*m);
        e.EditTitle->setText(QStringLiteral("F"));
        e.EditCalcDays->setText(QStringLiteral("3"));
        // F is a new set whose weather title names no data, so the run fails.
        e.EditWeather->setText(QStringLiteral("無い気象"));
        e.show();
        QCoreApplication::processEvents();
        guitest::ModalWatcher w;
        e.IroBtnSimuExecuteClick();
        QTRY_VERIFY_WITH_TIMEOUT(!e.Running(), 120000);
        // The end message of the run, then the failure's own message.
        QCOMPARE(w.Messages.size(), 2);
        QCOMPARE(w.Messages[0], QStringLiteral("シミュレーション異常終了"));
        QVERIFY2(w.Messages[1].contains(QStringLiteral("無い気象")), qPrintable(w.Messages[1]));
        QVERIFY(fs::exists(m->ExecFileName("F")));  // saved before the run
        // Ran stays false after a failed run, and the print selection of the default index 1 is
        // visible again.
        QVERIFY(!e.Ran);
        QVERIFY(e.FormOrExecPR->isVisible());
    }
};

QTEST_MAIN(TestExecUp)
#include "test_execup.moc"
