// The growth and cultivation editors: new, update and delete from their lists with a
// scratch data folder and the files they write, the leaf-count field, the save checks
// (nothing written when one fails), the close question, and the display from the
// execution editor.
#include "GuiTestUtil.h"

#include "OrEnvLS.h"
#include "OrEnvUp.h"
#include "OrExecUp.h"
#include "OrGrowLS.h"
#include "OrGrowUp.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes so saved files can be compared byte for byte; a file that
// cannot be opened yields an empty string, because the stream fails and the iterator range is
// empty.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds the path of a sub-folder of the scratch folder and creates it. The path ends in a slash,
// so callers can append a file name directly, as in GrowDir + "expected.OGP".
std::string Folder(const QTemporaryDir& dir, const char* sub) {
    const std::string f = dir.path().toStdString() + "/" + sub + "/";
    fs::create_directories(f);
    return f;
}

// Counts the columns that are not hidden. The editors size a grid to the leaf count by hiding
// columns, so a hidden cell still holds its text (the check on LeafInterval(5) in the update slot
// relies on this).
int VisibleColumns(const QTableWidget* g) {
    int n = 0;
    for (int c = 0; c < g->columnCount(); ++c) n += g->isColumnHidden(c) ? 0 : 1;
    return n;
}

// Writes the texts into row 0 from column 0 onward. Every cell needs an existing item, and the
// list must not be longer than the column count.
void SetCells(QTableWidget* g, const QStringList& texts) {
    for (int c = 0; c < texts.size(); ++c) g->item(0, c)->setText(texts[c]);
}

// A growth data set written by the model: 3 leaves, interval 4.26 on the second.
TGrowParams GrowSample(const std::string& title) {
    // Only the first 3 leaves count, but all 15 slots are filled. Slots 3 to 14 hold interval 7
    // and area 10+i (for example, i=5 gives interval 7 and area 15), so a later check can tell a
    // kept hidden value from a cleared one.
    TGrowParams p;
    p.Title = title;
    p.StartLeafAge = 7.5L;
    p.LeafCount = 3;
    const long double intervals[] = {4, 4.26L, 5};
    for (int i = 0; i < 15; ++i) {
        p.SetLeafInterval(i, i < 3 ? intervals[i] : 7);
        p.SetLeafArea(i, 10 + i);
    }
    // Coefficient i is set to i, giving 0 to 4 in the five control cells.
    for (int i = 0; i < 5; ++i) p.SetGrowthCoefficient(i, static_cast<std::uint16_t>(i));
    return p;
}

}  // namespace

// Each slot builds its own QTemporaryDir and manage object, so no files or settings carry over
// from one slot to the next.
class TestGrowEnvUp : public QObject {
    Q_OBJECT
private slots:
    // MenuNewClick opens the editor modally. The watcher's OnModal hook receives the window, and
    // singleShot(0) defers the work until the editor's own event loop is running. Otherwise the
    // setText calls would run before the window exists as a modal dialog.
    void newGrowthDataSetFromTheList() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->GrowDir = Folder(dir, "生育");
        TFormOrGrowLS list(*m);
        list.ListFiles();
        // The hook also sees message boxes; the qobject_cast below skips every window that is not
        // a growth editor.
        guitest::ModalWatcher w;
        bool checked = false;
        w.OnModal = [&](QWidget* win) {
            auto* e = qobject_cast<TFormOrGrowUp*>(win);
            if (!e) return;
            QTimer::singleShot(0, e, [&, e] {
                // Records the state of a fresh editor before anything is typed: the "new" title, a
                // leaf age of 0 and the save caption.
                checked = e->windowTitle() == QStringLiteral("生育条件設定 (新規追加)") &&
                          e->EditYorei->text() == QStringLiteral("0") &&
                          e->MenuSave->text() == QStringLiteral("保存して終了(&S)");
                e->EditTitle->setText(QStringLiteral("新しい生育"));
                e->EditYorei->setText(QStringLiteral("5.5"));
                e->EditMaisu->setText(QStringLiteral("3"));
                // setText does not fire the handler for leaving the field, so it is called by
                // hand. It shows 3 columns before the cells are filled.
                e->EditMaisuExit();
                SetCells(e->StringGridInterval, {"4", "4.5", "5"});
                SetCells(e->StringGridArea, {"10", "12.25", "14"});
                // 65535 is the top of the coefficient range, which the message for 70000 in the
                // save-check slot names.
                SetCells(e->StringGridControl, {"0", "1", "1", "1", "65535"});
                guitest::Grab(e, QStringLiteral("OrGrowUp"));
                // Saving closes the dialog, so MenuNewClick returns and the checks below run.
                e->MenuSave->trigger();
            });
        };
        list.MenuNewClick();
        // checked stays false if the hook never saw a growth editor, or if any default differs.
        QVERIFY(checked);
        QCOMPARE(list.Titles(), QStringList({"新しい生育"}));

        // The expected file is written by the model class itself, so the editor must produce
        // exactly the same bytes for the same values. All fields not set here keep their defaults
        // in both files.
        TGrowParams expected;
        expected.StartLeafAge = 5.5L;
        expected.LeafCount = 3;
        const long double iv[] = {4, 4.5L, 5}, ar[] = {10, 12.25L, 14};
        for (int i = 0; i < 3; ++i) {
            expected.SetLeafInterval(i, iv[i]);
            expected.SetLeafArea(i, ar[i]);
        }
        const std::uint16_t co[] = {0, 1, 1, 1, 65535};
        for (int i = 0; i < 5; ++i) expected.SetGrowthCoefficient(i, co[i]);
        expected.SaveToFile(m->GrowDir + "expected.OGP");
        QCOMPARE(Bytes(m->GrowFileName("新しい生育")), Bytes(m->GrowDir + "expected.OGP"));
    }

    // Loads the sample in update mode, checks the rounding and how the grids are sized, then saves
    // after changing only the count.
    void growthUpdateShowsOneDecimalAndTheLeafCountSizesTheGrids() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->GrowDir = Folder(dir, "生育");
        GrowSample("g").SaveToFile(m->GrowFileName("g"));
        TFormOrGrowUp e(*m);
        e.FilePath = QString::fromStdString(m->GrowFileName("g"));
        e.EditMode = 1;
        e.LoadData();
        // The stored 4.26 is shown with one decimal, as "4.3".
        QCOMPARE(OrCellText(e.StringGridInterval, 0, 1), QStringLiteral("4.3"));
        QCOMPARE(e.EditYorei->text(), QStringLiteral("7.5"));
        // The interval and area grids follow LeafCount 3, while the control grid always shows its
        // 5 coefficients.
        QCOMPARE(VisibleColumns(e.StringGridInterval), 3);
        QCOMPARE(VisibleColumns(e.StringGridArea), 3);
        QCOMPARE(VisibleColumns(e.StringGridControl), 5);
        const struct {
            const char* typed;
            const char* shown;
            int columns;
        } counts[] = {{"20", "15", 15}, {"0", "1", 1}, {"a", "1", 1}, {"8", "8", 8}};
        for (const auto& c : counts) {
            e.EditMaisu->setText(QString::fromUtf8(c.typed));
            // The handler is run after each text so that the clamped value and the column count
            // apply before they are checked.
            e.EditMaisuExit();
            QCOMPARE(e.EditMaisu->text(), QString::fromUtf8(c.shown));
            QCOMPARE(VisibleColumns(e.StringGridInterval), c.columns);
            QCOMPARE(VisibleColumns(e.StringGridArea), c.columns);
        }
        // Untouched except the count; saving stores what the fields show.
        e.SaveData();
        // Loading what SaveData wrote shows that the text of the cells is stored: leaf 2 comes
        // back as 4.3, not the 4.26 in the file.
        TGrowParams saved;
        saved.LoadFromFile(m->GrowFileName("g"));
        QCOMPARE(saved.LeafCount, 8);
        QCOMPARE(static_cast<double>(saved.LeafInterval(1)), 4.3);
        // Column 5 was hidden while the count was 3 and 1; at 8 it is visible again, and it still
        // holds the 7 loaded from the file.
        QCOMPARE(static_cast<double>(saved.LeafInterval(5)), 7.0);  // a hidden cell, loaded before
    }

    // Every case loads "g" afresh, makes one bad change and saves. There must be exactly one
    // message, the file bytes must be unchanged, and the editor must still count as modified.
    void growthSaveChecksWriteNothing() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->GrowDir = Folder(dir, "生育");
        GrowSample("g").SaveToFile(m->GrowFileName("g"));
        GrowSample("other").SaveToFile(m->GrowFileName("other"));
        // Snapshot of the file before any case runs, so that any write by a refused save shows up
        // as a difference.
        const std::string before = Bytes(m->GrowFileName("g"));
        const struct {
            std::function<void(TFormOrGrowUp&)> change;
            const char* message;
        } cases[] = {
            {[](TFormOrGrowUp& e) { e.StringGridArea->item(0, 2)->setText(QString()); },
             "一枚当たり葉面積（3 枚目） には 0 から 10000 の数値を入力してください（未入力）"},
            {[](TFormOrGrowUp& e) {
                 // A zero interval gets a message that names neither the leaf nor the text, unlike
                 // the range messages.
                 e.StringGridInterval->item(0, 0)->setText(QStringLiteral("0"));
             },
             "出葉間隔 は 0 以上の値を入力してください"},
            {[](TFormOrGrowUp& e) {
                 // 70000 exceeds 65535, the largest value a std::uint16_t coefficient can hold.
                 e.StringGridControl->item(0, 4)->setText(QStringLiteral("70000"));
             },
             "イネの生育制御係数（5） には 0 から 65535 の整数を入力してください（入力: 70000）"},
            {[](TFormOrGrowUp& e) { e.EditYorei->setText(QStringLiteral("x")); },
             "計算開始時の葉令 には 0 から 100 の数値を入力してください（入力: x）"},
            // The run's ranges (an empty field is no 0).
            {[](TFormOrGrowUp& e) { e.StringGridInterval->item(0, 1)->setText("1e308"); },
             "出葉間隔（2 枚目） には 0 から 366 の数値を入力してください（入力: 1e308）"},
            {[](TFormOrGrowUp& e) { e.StringGridArea->item(0, 0)->setText("-1"); },
             "一枚当たり葉面積（1 枚目） には 0 から 10000 の数値を入力してください（入力: -1）"},
            {[](TFormOrGrowUp& e) { e.EditYorei->setText(QString()); },
             "計算開始時の葉令 には 0 から 100 の数値を入力してください（未入力）"},
            {[](TFormOrGrowUp& e) { e.EditTitle->setText(QString()); },
             "タイトルが入力されていないと登録できません"},
            {[](TFormOrGrowUp& e) { e.EditTitle->setText(QStringLiteral("other")); },
             "同じ名前のタイトルが存在します"},
            {[](TFormOrGrowUp& e) { e.EditTitle->setText(QStringLiteral("../外")); },
             "タイトル「../外」には「/」や「\\」は使えません"},
        };
        // A new editor per case, so that one case's change never reaches the next.
        for (const auto& c : cases) {
            TFormOrGrowUp e(*m);
            e.FilePath = QString::fromStdString(m->GrowFileName("g"));
            e.EditMode = 1;
            e.LoadData();
            // The baseline is taken after loading, so CheckModified compares against the file's
            // values, not against an empty form.
            e.TakeBaseline();
            c.change(e);
            guitest::ModalWatcher w;
            // The handler is called directly rather than through the action. The window was never
            // shown modally, so nothing closes it.
            e.MenuSaveClick();  // the message; the window would stay open
            QCOMPARE(w.Messages, QStringList({QString::fromUtf8(c.message)}));
            QCOMPARE(Bytes(m->GrowFileName("g")), before);
            // The bad value is still in the form, so the editor reports a change even though
            // nothing was written.
            e.CheckModified();
            QVERIFY(e.Modified);
        }
        // The "../外" case must not have created a file one level above the growth folder.
        QVERIFY(!fs::exists(fs::path(m->GrowDir) / ".." / "外.OGP"));
    }

    // Enter and Tab go through the leaves shown: after the last one the cursor leaves
    // for the next field, so nothing typed lands in a hidden leaf (nor is saved there).
    void enterAndTabNeverEnterHiddenLeaves() {
        // Runs every editor twice, once moving with Return and once with Tab.
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->GrowDir = Folder(dir, "生育");
        m->EnvDir = Folder(dir, "栽培");
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            TFormOrGrowUp grow(*m);
            TFormOrEnvUp env(*m);
            // Each row names the window, its count field, that field's leave handler, the leaf
            // grid and the field after it. The cultivation editor has no following grid to type
            // into, so only the focus leaving is checked there.
            const struct {
                QWidget* window;
                QLineEdit* count;
                std::function<void()> countLeft;
                QTableWidget* grid;
                QTableWidget* next;
            } editors[] = {
                {&grow, grow.EditMaisu, [&] { grow.EditMaisuExit(); }, grow.StringGridInterval,
                 grow.StringGridArea},
                {&env, env.EditMaisu, [&] { env.EditMaisuExit(); }, env.StringGridSensib, nullptr},
            };
            for (const auto& c : editors) {
                // With 5 leaves, columns 0 to 4 are visible and column 5 is hidden; its text is
                // kept so it can be checked afterwards.
                c.count->setText(QStringLiteral("5"));
                c.countLeft();
                const QString hidden = OrCellText(c.grid, 0, 5);
                // Key events go to the focused widget, so the window must be shown and active
                // first.
                c.window->show();
                QVERIFY(QTest::qWaitForWindowActive(c.window));
                c.grid->setFocus();
                c.grid->setCurrentCell(0, 0);
                for (int i = 1; i <= 5; ++i) {
                    // The focus widget is looked up on every key, because an open cell editor, not
                    // the grid, may hold the focus.
                    QTest::keyClicks(QApplication::focusWidget(), QString::number(i));
                    QTest::keyClick(QApplication::focusWidget(), key);
                }
                // Cells 0 to 4 hold "1" to "5", one digit per leaf.
                for (int i = 0; i < 5; ++i)
                    QCOMPARE(OrCellText(c.grid, 0, i), QString::number(i + 1));
                QCOMPARE(OrCellText(c.grid, 0, 5), hidden);
                // The focus left the grid for the next field.
                QWidget* focus = QApplication::focusWidget();
                // A cell editor is a child of the grid, so the check excludes descendants as well
                // as the grid itself.
                QVERIFY(focus && focus != c.grid && !c.grid->isAncestorOf(focus));
                if (c.next) {
                    QVERIFY(focus == c.next || c.next->isAncestorOf(focus));
                    // Typing 9 and moving on must commit it to the first cell of the area grid.
                    QTest::keyClicks(focus, QStringLiteral("9"));
                    QTest::keyClick(QApplication::focusWidget(), key);
                    QCOMPARE(OrCellText(c.next, 0, 0), QStringLiteral("9"));
                }
                // Shift+Tab comes back to the last leaf shown.
                c.grid->setFocus();
                // Starting from the first cell, Shift+Tab must move the focus out of the grid, not
                // wrap around to a hidden cell.
                c.grid->setCurrentCell(0, 0);
                QTest::keyClick(c.grid, Qt::Key_Backtab, Qt::ShiftModifier);
                QVERIFY(QApplication::focusWidget() != c.grid);
                // Hidden before the next editor or key, so that only one window competes for
                // activation.
                c.window->hide();
            }
        }
    }

    // Every value the run checks is checked against the run's range when the editor
    // saves: the message names the field, the text and the range, and nothing is saved
    // (the growth editor's cases are among its save checks above).
    void cultivationValuesOutsideTheRunsRangesAreNeverSaved() {
        // A new cultivation editor is filled with valid values, then one field is broken. Saving
        // must give exactly one message and create no file.
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->EnvDir = Folder(dir, "栽培");
        const struct {
            std::function<void(TFormOrEnvUp&)> change;
            const char* message;
        } env[] = {
            {[](TFormOrEnvUp& e) { e.EditSehi->setText("-1"); },
             "施肥水準 には 0 から 100 の数値を入力してください（入力: -1）"},
            {[](TFormOrEnvUp& e) { e.EditSehi->setText("1e308"); },
             "施肥水準 には 0 から 100 の数値を入力してください（入力: 1e308）"},
            {[](TFormOrEnvUp& e) { e.EditSehi->setText(QString()); },
             "施肥水準 には 0 から 100 の数値を入力してください（未入力）"},
            {[](TFormOrEnvUp& e) { e.EditHoriNum->setText("1e308"); },
             "水平拡散係数 には 0.1 から 100000 の数値を入力してください（入力: 1e308）"},
            {[](TFormOrEnvUp& e) { e.EditVartNum->setText("0"); },
             "垂直拡散係数 には 0.1 から 1000 の数値を入力してください（入力: 0）"},
            {[](TFormOrEnvUp& e) { e.StringGridSensib->item(0, 2)->setText("101"); },
             "葉位別感受性（3 枚目） には 0 から 100 の数値を入力してください（入力: 101）"},
        };
        // The base values are title "c", 4 leaves, fertilizer 1.0, 30 infectable days and 4
        // susceptibilities. Each case changes just one of them.
        for (const auto& c : env) {
            TFormOrEnvUp e(*m);
            e.EditTitle->setText(QStringLiteral("c"));
            e.EditMaisu->setText(QStringLiteral("4"));
            e.EditMaisuExit();
            e.EditSehi->setText(QStringLiteral("1.0"));
            e.EditInfectDays->setText(QStringLiteral("30"));
            SetCells(e.StringGridSensib, {"1", "0.9", "0.8", "0.7"});
            c.change(e);
            guitest::ModalWatcher w;
            // 1e308 parses as a number but is out of range, so its message quotes it; an empty
            // field gets the "未入力" form instead.
            e.MenuSaveClick();
            QCOMPARE(w.Messages, QStringList({QString::fromUtf8(c.message)}));
            QVERIFY(!fs::exists(m->EnvFileName("c")));
        }
    }

    // Leaving a field or a cell with a value outside the run's range names it at once
    // and brings the focus back to it.
    void aValueOutsideItsRangeIsNamedWhenTheFieldIsLeft() {
        // Shows the growth editor and checks the messages given on real focus changes, not on
        // saving.
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->GrowDir = Folder(dir, "生育");
        TFormOrGrowUp e(*m);
        e.EditMaisu->setText(QStringLiteral("3"));
        // Three leaves make column 1 of the interval grid visible for the cell case below.
        e.EditMaisuExit();
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        guitest::ModalWatcher w;
        e.EditYorei->setFocus();
        e.EditYorei->setText(QStringLiteral("200"));
        // The check runs on leaving the field. The message comes through the watcher, possibly
        // later, hence QTRY_COMPARE.
        QTest::keyClick(e.EditYorei, Qt::Key_Tab);
        QTRY_COMPARE(w.Messages.size(), 1);
        QCOMPARE(w.Messages[0],
                 QStringLiteral(
                     "計算開始時の葉令 には 0 から 100 の数値を入力してください（入力: 200）"));
        QTRY_COMPARE(e.focusWidget(), static_cast<QWidget*>(e.EditYorei));
        // The message box took the activation, so the window is activated again before more keys
        // are sent.
        e.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        // A value inside the range passes without a word.
        e.EditYorei->setText(QStringLiteral("12.5"));
        QTest::keyClick(e.EditYorei, Qt::Key_Tab);
        // Gives a late message time to appear; the count must stay at 1.
        QTest::qWait(50);
        QCOMPARE(w.Messages.size(), 1);
        // A cell: Enter after 1e308 names the leaf and opens the cell again.
        e.StringGridInterval->setFocus();
        e.StringGridInterval->setCurrentCell(0, 1);
        // editItem opens the cell editor, which then holds the focus and receives the keys.
        e.StringGridInterval->editItem(e.StringGridInterval->item(0, 1));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != e.StringGridInterval);
        // Ctrl+A selects the cell's existing text so that the typed value replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("1e308"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(w.Messages.size(), 2);
        QCOMPARE(w.Messages[1],
                 QStringLiteral(
                     "出葉間隔（2 枚目） には 0 から 366 の数値を入力してください（入力: 1e308）"));
        // The column stays on leaf 2, the cell that was refused.
        QTRY_COMPARE(e.StringGridInterval->currentColumn(), 1);
        e.hide();
    }

    // Covers when closing asks a question, the delete flow in both answers, and empty titles.
    void closeQuestionOnlyForChangesAndDeleteAfterTheQuestion() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->GrowDir = Folder(dir, "生育");
        GrowSample("g").SaveToFile(m->GrowFileName("g"));
        {
            // Looked at, closed: nothing asked (4.26 is shown as 4.3 but not changed).
            TFormOrGrowUp e(*m);
            guitest::ModalWatcher w;
            w.OnModal = [&](QWidget* win) {
                // reject closes the window as the close button would. ExecuteUpdate returns false
                // and nothing is asked, because the shown 4.3 is not counted as a change.
                if (win == &e) QTimer::singleShot(0, &e, [&e] { e.reject(); });
            };
            QVERIFY(!e.ExecuteUpdate(QStringLiteral("g")));
            QVERIFY(w.Messages.isEmpty());
        }
        {
            // Changed, closed: the question; "はい" saves and the result is OK.
            TFormOrGrowUp e(*m);
            // The watcher answers questions with the Yes button.
            guitest::ModalWatcher w(QMessageBox::YesRole);
            w.OnModal = [&](QWidget* win) {
                if (win != &e) return;
                QTimer::singleShot(0, &e, [&e] {
                    // The change happens after the window opens, so the baseline from loading
                    // still differs and closing asks to save.
                    e.StringGridArea->item(0, 0)->setText(QStringLiteral("33"));
                    e.reject();
                });
            };
            QVERIFY(e.ExecuteUpdate(QStringLiteral("g")));
            QCOMPARE(w.Messages, QStringList({"データを保存して終了しますか？"}));
            TGrowParams saved;
            saved.LoadFromFile(m->GrowFileName("g"));
            QCOMPARE(static_cast<double>(saved.LeafArea(0)), 33.0);
        }
        // Delete mode: nothing editable; Cancel keeps the file and the window, OK deletes.
        for (bool ok : {false, true}) {
            TFormOrGrowUp e(*m);
            guitest::ModalWatcher w(ok ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
            bool checked = false, stayed = false;
            w.OnModal = [&](QWidget* win) {
                if (win != &e) return;
                // In delete mode the body panel is disabled and the save action is captioned and
                // titled for deletion.
                checked = !e.PanelBody->isEnabled() &&
                          e.MenuSave->text() == QStringLiteral("削除して終了(&D)") &&
                          e.windowTitle() == QStringLiteral("生育条件設定 (削除)");
                QTimer::singleShot(0, &e, [&] {
                    // The save action asks the delete question. After a Cancel the window stays
                    // open and is closed with MenuExit, so ExecuteDelete can return.
                    e.MenuSave->trigger();
                    stayed = e.isVisible();
                    if (stayed) e.MenuExit->trigger();
                });
            };
            // ExecuteDelete returns true only when the deletion was confirmed.
            QCOMPARE(e.ExecuteDelete(QStringLiteral("g")), ok);
            QVERIFY(checked);
            QCOMPARE(stayed, !ok);
            QCOMPARE(w.Messages, QStringList({"削除して良いですか？"}));
            QCOMPARE(fs::exists(m->GrowFileName("g")), !ok);
        }
        TFormOrGrowUp e(*m);
        // An empty title makes both calls return false.
        QVERIFY(!e.ExecuteUpdate(QString()));
        QVERIFY(!e.ExecuteDelete(QString()));
    }

    // The condition editors refuse a title that would lead out of their folder when
    // they open it and when its field is left.
    void titlesThatLeaveTheFolderAreRefused() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->GrowDir = Folder(dir, "生育");
        m->EnvDir = Folder(dir, "栽培");
        GrowSample("g").SaveToFile(m->GrowFileName("g"));
        // This title leads back through the parent folder to the same file "g". It must be refused
        // with a thrown message, not opened or deleted.
        const QString outside = QStringLiteral("../生育/g");
        const QString message =
            QStringLiteral("タイトル「../生育/g」には「/」や「\\」は使えません");
        {
            TFormOrGrowUp e(*m);
            // ThrownMessage runs the call and returns the text of what it threw.
            QCOMPARE(guitest::ThrownMessage([&] { e.ExecuteUpdate(outside); }), message);
            QCOMPARE(guitest::ThrownMessage([&] { e.ExecuteDelete(outside); }), message);
            // The delete attempt was refused before the file was touched, and the window was never
            // shown.
            QVERIFY(fs::exists(m->GrowFileName("g")));  // not deleted through the other path
            QVERIFY(!e.isVisible());
        }
        TFormOrEnvUp e(*m);
        e.show();
        guitest::ModalWatcher w;
        // A backslash is refused too; EditTitleExit returns false and shows the message.
        e.EditTitle->setText(QStringLiteral("a\\b"));
        QVERIFY(!e.EditTitleExit());
        QCOMPARE(w.Messages,
                 QStringList({QStringLiteral("タイトル「a\\b」には「/」や「\\」は使えません")}));
        e.hide();
    }

    // A new cultivation set from the list: the proposed values, one refused save, switching to
    // field resistance, and what reaches the file.
    void newCultivationDataSetBothArraysSaved() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        m->EnvDir = Folder(dir, "栽培");
        TFormOrEnvLS list(*m);
        list.ListFiles();
        guitest::ModalWatcher w;
        QStringList seen;
        w.OnModal = [&](QWidget* win) {
            auto* e = qobject_cast<TFormOrEnvUp*>(win);
            if (!e) return;
            // Records the defaults of a fresh editor: the title, vertical 3.0, horizontal 2826,
            // susceptibility index 0, and both the spray panel and the resistance grid disabled.
            QTimer::singleShot(0, e, [&, e] {
                // As a new data set opens: the proposed coefficients, susceptibility chosen,
                // the fungicide panel shown but closed to input.
                seen << e->windowTitle() << e->EditVartNum->text() << e->EditHoriNum->text()
                     << QString::number(e->SensibIndex())
                     << (e->PanelDrag->isEnabled() ? "drag on" : "drag off")
                     << (e->StringGridPertial->isEnabled() ? "resistance on" : "resistance off");
                e->EditTitle->setText(QStringLiteral("新しい栽培"));
                e->EditMaisu->setText(QStringLiteral("4"));
                e->EditMaisuExit();
                e->EditSehi->setText(QStringLiteral("1.5"));
                e->EditInfectDays->setText(QStringLiteral("0"));
                SetCells(e->StringGridSensib, {"1", "0.9", "0.8", "0.7"});
                SetCells(e->StringGridPertial, {"0.5", "0.5", "0.5", "0.5"});
                // The editor stays open after the refusal, recorded as "open".
                e->MenuSave->trigger();  // refused: infectable days 0
                seen << (e->isVisible() ? "open" : "closed");
                e->EditInfectDays->setText(QStringLiteral("30"));
                // Index 1 disables the susceptibility grid and enables the resistance grid. The
                // file below still holds both arrays, with UseFieldResistance 1.
                e->SetSensibIndex(1);
                seen << (e->StringGridSensib->isEnabled() ? "sus on" : "sus off")
                     << (e->StringGridPertial->isEnabled() ? "resistance on" : "resistance off");
                guitest::Grab(e, QStringLiteral("OrEnvUp"));
                e->MenuSave->trigger();
            });
        };
        list.MenuNewClick();
        // The proposed coefficients were saved unchanged, as the values read back below show.
        QCOMPARE(seen, QStringList({"栽培条件設定 (新規追加)", "3.0", "2826", "0", "drag off",
                                    "resistance off", "open", "sus off", "resistance on"}));
        // The refused save is the only message; the second save passes.
        QCOMPARE(w.Messages, QStringList({"葉身の感染可能日数 には 1 から 65535 の整数を入力して"
                                          "ください（入力: 0）"}));
        QCOMPARE(list.Titles(), QStringList({"新しい栽培"}));
        TEnvParams p(*m);
        p.LoadFromFile(m->EnvFileName("新しい栽培"));
        QCOMPARE(p.LeafCount, 4);
        QCOMPARE(static_cast<double>(p.FertilizerLevel), 1.5);
        QCOMPARE(p.InfectableDays(), 30);
        QCOMPARE(static_cast<double>(p.VerticalDiffusion()), 3.0);
        QCOMPARE(static_cast<double>(p.HorizontalDiffusion()), 2826.0);
        QCOMPARE(p.UseFieldResistance, 1);
        QCOMPARE(static_cast<double>(p.SusceptibilityAt(1)), 0.9);
        QCOMPARE(static_cast<double>(p.FieldResistanceAt(3)), 0.5);
        // No sprays were entered, so the count and the first half-life are 0.
        QCOMPARE(p.SprayCount, 0);
        QCOMPARE(p.HalfLife(0), 0);
        // The unset spray dates are saved as day 0 and come back in the season year.
        const auto lines = ReadTextLines(m->EnvFileName("新しい栽培"));
        // Reads the raw text of the saved file to see how the spray date is written, apart from
        // how the loader reads it back.
        QCOMPARE(QString::fromStdString(SplitCommaText(lines[1])[22]),
                 QStringLiteral("1899/12/30"));
    }

    // Update from the list: the changed fields are saved, every other value of the file
    // stays (the second array, the spray); delete from the list removes only that file.
    void cultivationUpdateAndDeleteFromTheList() {
        // Two identical files are written; only "a" is updated and then deleted, and "b" must keep
        // its bytes throughout.
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        m->EnvDir = Folder(dir, "栽培");
        TEnvParams p(*m);
        p.LeafCount = 3;
        p.FertilizerLevel = 1;
        p.SetInfectableDays(30);
        p.SetVerticalDiffusion(3);
        p.SetHorizontalDiffusion(300);
        p.UseFieldResistance = 0;
        p.SprayCount = 1;
        p.SetHalfLife(0, 7);
        p.SetMaxControlValue(0, 60);
        // One spray with a date is stored, so that keeping the spray fields after an update can be
        // checked.
        p.SetSprayDate(0, EncodeDate(2026, 7, 10));
        // Both arrays are filled for all 15 leaves although only 3 are used, so that values the
        // form does not change can be checked after saving.
        for (int i = 0; i < 15; ++i) {
            p.SetSusceptibility(i, 0.9L);
            p.SetFieldResistance(i, 0.25L);
        }
        p.SaveToFile(m->EnvFileName("a"));
        p.SaveToFile(m->EnvFileName("b"));
        const std::string bBytes = Bytes(m->EnvFileName("b"));

        TFormOrEnvLS list(*m);
        list.ListFiles();
        QCOMPARE(list.Titles(), QStringList({"a", "b"}));
        // Row 0 selects "a", the first title in the list.
        list.StringGridTitle->setCurrentCell(0, 0);
        {
            // One watcher at a time: two would race for the delete question below.
            guitest::ModalWatcher w;
            w.OnModal = [&](QWidget* win) {
                auto* e = qobject_cast<TFormOrEnvUp*>(win);
                if (!e) return;
                QTimer::singleShot(0, e, [e] {
                    e->EditSehi->setText(QStringLiteral("2.5"));
                    e->EditHoriNum->setText(QStringLiteral("1000"));
                    e->StringGridSensib->item(0, 1)->setText(QStringLiteral("0.4"));
                    e->MenuSave->trigger();
                    // A refused save leaves the window open. Closing it lets MenuUpdateClick
                    // return, and the message check below then reports the refusal.
                    if (e->isVisible())
                        e->MenuExit->trigger();  // a refused save: the test fails below
                });
            };
            list.MenuUpdateClick();
            QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(" / ")));
        }
        TEnvParams a(*m);
        a.LoadFromFile(m->EnvFileName("a"));
        QCOMPARE(static_cast<double>(a.FertilizerLevel), 2.5);
        QCOMPARE(static_cast<double>(a.HorizontalDiffusion()), 1000.0);
        QCOMPARE(static_cast<double>(a.SusceptibilityAt(1)), 0.4);
        // Values not edited keep their stored numbers: the other susceptibilities, the unused
        // resistance array, the days and the whole spray.
        QCOMPARE(static_cast<double>(a.SusceptibilityAt(0)), 0.9);
        QCOMPARE(static_cast<double>(a.FieldResistanceAt(2)), 0.25);
        QCOMPARE(a.UseFieldResistance, 0);
        QCOMPARE(a.InfectableDays(), 30);
        QCOMPARE(a.SprayCount, 1);
        QCOMPARE(a.HalfLife(0), 7);
        QCOMPARE(a.MaxControlValue(0), 60);
        QCOMPARE(a.SprayDate(0), EncodeDate(2026, 7, 10));

        // The watcher confirms the delete question with OK.
        guitest::ModalWatcher d(QMessageBox::AcceptRole);
        d.OnModal = [&](QWidget* win) {
            auto* e = qobject_cast<TFormOrEnvUp*>(win);
            if (!e) return;
            // In delete mode the save action deletes, after the question.
            QTimer::singleShot(0, e, [e] { e->MenuSave->trigger(); });
        };
        list.StringGridTitle->setCurrentCell(0, 0);
        list.MenuDeleteClick();
        QCOMPARE(d.Messages, QStringList({"削除して良いですか？"}));
        QVERIFY(!fs::exists(m->EnvFileName("a")));
        QCOMPARE(Bytes(m->EnvFileName("b")), bBytes);
        // The list is reloaded after the deletion and shows only "b".
        QCOMPARE(list.Titles(), QStringList({"b"}));
    }

    // Opens the cultivation editor through the execution editor's view button for the title in its
    // field.
    void cultivationUpdateAndTheDisplayFromTheExecutionEditor() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        m->EnvDir = Folder(dir, "栽培");
        m->ExecDir = Folder(dir, "実行");
        TEnvParams p(*m);
        p.LeafCount = 20;  // a hand-made file: shown as 15
        p.FertilizerLevel = 1;
        p.SetInfectableDays(30);
        p.SetVerticalDiffusion(3);
        p.SetHorizontalDiffusion(300);
        p.UseFieldResistance = 1;
        p.SprayCount = 1;
        p.SetHalfLife(0, 7);
        p.SetSprayDate(0, EncodeDate(2026, 7, 10));
        for (int i = 0; i < 15; ++i) p.SetSusceptibility(i, 0.95L);
        p.SaveToFile(m->EnvFileName("e"));

        // IroBtnViewClick(1) opens the editor for the title in EditEnv; the hook records what it
        // shows and then closes it unchanged.
        TFormOrExecUp exec(*m);
        exec.EditEnv->setText(QStringLiteral("e"));
        guitest::ModalWatcher w;
        QStringList seen;
        w.OnModal = [&](QWidget* win) {
            auto* e = qobject_cast<TFormOrEnvUp*>(win);
            if (!e) return;
            // Expected: the update title, 20 leaves shown as 15, the susceptibility with three
            // decimals, the spray date as month/day, half-life 7, index 1 from UseFieldResistance
            // 1, and the resistance grid enabled.
            seen << e->windowTitle() << e->EditMaisu->text()
                 << OrCellText(e->StringGridSensib, 0, 0) << e->MaskEditDayDrag[0]->text()
                 << e->EditHangen[0]->text() << QString::number(e->SensibIndex())
                 << (e->StringGridPertial->isEnabled() ? "resistance on" : "resistance off");
            // Closing with MenuExit and no change asks nothing, so the message list stays empty.
            QTimer::singleShot(0, e, [e] { e->MenuExit->trigger(); });
        };
        exec.IroBtnViewClick(1);
        QCOMPARE(seen, QStringList({"栽培条件設定 (修正)", "15", "0.950", "07/10", "7", "1",
                                    "resistance on"}));
        QVERIFY(w.Messages.isEmpty());

        // A title that has no file: its loader's message, nothing opened.
        exec.EditEnv->setText(QStringLiteral("無い栽培"));
        // A title with no file only shows a message naming the title; the hook records nothing
        // further.
        exec.IroBtnViewClick(1);
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY2(w.Messages[0].contains(QStringLiteral("無い栽培")), qPrintable(w.Messages[0]));
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGrowEnvUp)
#include "test_growenvup.moc"
