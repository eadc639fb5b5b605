/*
 * Tests the lesion-count import window TFormEarGerm5mmGet against a temporary execution folder
 * that kevranot.ini in the program directory names. Each test builds that folder, creates the
 * window and drives its result-folder list, its leaf combo box and its edit fields. It then checks
 * the x and y fields, GetLesionIndex, the settings file that remembers a reading and the messages
 * shown. Tests that call Execute answer the modal window through ModalWatch and catch message
 * boxes through MessageWatch.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "EarConsts.h"
#include "EarGerm5mmGet.h"
#include "EarGui.h"
#include "WynIni.h"
#include "test_support.h"
#include "tests.h"

namespace {

// Column heads of the lesion table: division, date, day, four leaf columns and the total; the leaf
// heads are what make a table readable.
const std::string Header =
    "\"区分\",\"日付\",\"日\",\"第1葉\",\"第2葉\",\"第3葉\",\"第4葉\",\"合計\"";

// An execution folder of KEVRANOT: result folders run1 (a full table), run2 (no
// table), bad (a header without leaves), a plain file abc.OXP; kevranot.ini names it.
void MakeExecFolder(const QTemporaryDir& exec) {
    QDir d(exec.path());
    d.mkdir(QStringLiteral("run1.OXP"));
    d.mkdir(QStringLiteral("run2.OXP"));
    d.mkdir(QStringLiteral("bad.OXP"));
    // A folder without the .OXP suffix, which must stay out of the list.
    d.mkdir(QStringLiteral("other.DIR"));
    // A plain file with the suffix, which must also stay out of the list, since only run1, run2
    // and bad are expected.
    WriteLines(exec.filePath(QStringLiteral("abc.OXP")), {"not a folder"});
    WriteLines(
        exec.filePath(QStringLiteral("run1.OXP/病斑数5mm累計.CSV")),
        {Header, "\"総合計\",2008/07/01,1,0,0,0,0,0", "\"総合計\",2008/08/30,61,9,1,2,3,40"});
    // The leaf columns are headed A to D, so reading this table fails with EarMsgLesionUnknown.
    WriteLines(exec.filePath(QStringLiteral("bad.OXP/病斑数5mm累計.CSV")),
               {"\"区分\",\"日付\",\"日\",\"A\",\"B\",\"C\",\"D\",\"合計\"",
                "x,2008/08/30,61,9,1,2,3,40"});
    // The window finds the execution folder through the 実行 key of [Path]; ExecFolder then holds
    // this path with a trailing slash.
    WriteLines(ProgramDir() + QStringLiteral("/kevranot.ini"),
               {"[Path]", "実行=" + exec.path().toStdString()});
}

// Index of the first item whose text matches exactly, or -1 when there is none.
int RowOf(const QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    return -1;
}

}  // namespace

// Clearing before and after each test means no kevranot.ini or settings file carries over;
// errorsLeaveTheValues relies on the settings file being absent.
void TestEarGerm5mmGet::init() { ClearProgramDir(); }

void TestEarGerm5mmGet::cleanup() { ClearProgramDir(); }

void TestEarGerm5mmGet::readsTheFixtureResultFolder() {
    QTemporaryDir exec;
    MakeExecFolder(exec);
    TFormEarGerm5mmGet w;
    // The design-time values: a, b, y equal to b, and the two combo entries, top three leaves and
    // all leaves.
    QCOMPARE(w.windowTitle(), QStringLiteral("病斑数KEVRANOT連動"));
    QCOMPARE(w.Edita->text(), QStringLiteral("5.0029"));
    QCOMPARE(w.Editb->text(), QStringLiteral("-1.5007"));
    QCOMPARE(w.Edity->text(), QStringLiteral("-1.5007"));
    QCOMPARE(w.ComboBoxYousu->itemText(0), QStringLiteral("上位３葉"));
    QCOMPARE(w.ComboBoxYousu->itemText(1), QStringLiteral("全ての葉"));

    QVERIFY(w.ListResultFolders());
    QCOMPARE(w.ExecFolder, exec.path() + QStringLiteral("/"));
    QStringList names;
    for (int i = 0; i < w.ListBoxFiles->count(); ++i) names << w.ListBoxFiles->item(i)->text();
    // Sorted so the test does not depend on the order in which folders are listed.
    names.sort();
    QCOMPARE(names,
             (QStringList{QStringLiteral("bad"), QStringLiteral("run1"), QStringLiteral("run2")}));
    // With no settings file, LoadSettings succeeds but selects no folder.
    QVERIFY(w.LoadSettings());
    QVERIFY(w.ListBoxFiles->selectedItems().isEmpty());

    // Choosing "全ての葉" before a folder is chosen changes nothing.
    w.ComboBoxYousu->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand.
    emit w.ComboBoxYousu->activated(1);
    QCOMPARE(w.Editx->text(), QStringLiteral("1"));
    w.ComboBoxYousu->setCurrentIndex(0);

    w.ListBoxFiles->setCurrentRow(RowOf(w.ListBoxFiles, QStringLiteral("run1")));
    QCOMPARE(w.ResultName, QStringLiteral("run1"));
    // From the day-61 row of run1, the test expects 6 for the top three leaves and 40 for all
    // leaves; y = 5.0029 ln 6 - 1.5007 ≈ 7.46329.
    QCOMPARE(w.Editx->text(), QStringLiteral("6"));
    QVERIFY2(qAbs(w.Edity->text().toDouble() - 7.46329) < 1e-5, qPrintable(w.Edity->text()));
    // The returned index may differ from the shown text in its last digits, hence the looser
    // tolerance.
    QVERIFY(qAbs(double(w.GetLesionIndex()) - 7.46332) < 1e-4);

    w.ComboBoxYousu->setCurrentIndex(1);
    emit w.ComboBoxYousu->activated(1);
    QCOMPARE(w.Editx->text(), QStringLiteral("40"));
    QVERIFY2(qAbs(w.Edity->text().toDouble() - 16.95440) < 1e-5, qPrintable(w.Edity->text()));
    // With all leaves chosen, the test expects 15.0 here even though the field shows 16.95440.
    QCOMPARE(double(w.GetLesionIndex()), 15.0);

    // Every reading is remembered.
    TIniFile ini(SettingsPath());
    // The folder is stored under [Files] 5mm and the combo index under [5mm] index.
    QCOMPARE(ini.ReadString("Files", "5mm", ""), std::string("run1"));
    QCOMPARE(ini.ReadInteger("5mm", "index", -1), 1);

    // y follows x, a and b when a field is left: x = 2 gives 2, x = 0 gives 0.
    w.show();
    // Focus-out checks only run in an exposed, active window.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const auto& [x, y] :
         {std::pair{"2", "2"}, std::pair{"0", "0"}, std::pair{"6", "7.46329"}}) {
        w.Editx->setFocus();
        w.Editx->setText(QString::fromLatin1(x));
        // Moving the focus away from Editx is what starts the recalculation; QTRY keeps processing
        // events until it shows.
        w.Edita->setFocus();
        // The check runs once the focus has moved on.
        QTRY_VERIFY2(w.Edity->text().startsWith(QString::fromLatin1(y)),
                     qPrintable(w.Edity->text()));
    }
    w.close();
}

void TestEarGerm5mmGet::reopensTheRememberedFolder() {
    QTemporaryDir exec;
    MakeExecFolder(exec);
    // Settings in the form the first test reads back: folder run1 and the all-leaves index.
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"),
               {"[Files]", "5mm=run1", "[5mm]", "index=1"});
    TFormEarGerm5mmGet w;
    QString x;
    QString selected;
    int index = -1;
    // When the modal window appears, the lambda records what was restored and then clicks OK, so
    // Execute returns true.
    auto watch = ModalWatch::On<TFormEarGerm5mmGet>([&](TFormEarGerm5mmGet* g) {
        x = g->Editx->text();
        const auto items = g->ListBoxFiles->selectedItems();
        selected = items.isEmpty() ? QString() : items.constFirst()->text();
        index = g->ComboBoxYousu->currentIndex();
        g->ButtonOK->click();
    });
    QVERIFY(w.Execute());
    QCOMPARE(watch->seen, 1);
    QCOMPARE(selected, QStringLiteral("run1"));
    QCOMPARE(index, 1);
    QCOMPARE(x, QStringLiteral("40"));
    QCOMPARE(double(w.GetLesionIndex()), 15.0);

    // A remembered folder whose table is missing: the message, and no window.
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"), {"[Files]", "5mm=run2"});
    TFormEarGerm5mmGet w2;
    auto watch2 =
        ModalWatch::On<TFormEarGerm5mmGet>([](TFormEarGerm5mmGet* g) { g->ButtonClose->click(); });
    MessageWatch box;
    QVERIFY(!w2.Execute());
    QCOMPARE(box.seen, 1);
    QCOMPARE(box.text, QString::fromUtf8(EarMsgLesionNoFile));
    QCOMPARE(watch2->seen, 0);
}

void TestEarGerm5mmGet::errorsLeaveTheValues() {
    QTemporaryDir exec;
    MakeExecFolder(exec);
    TFormEarGerm5mmGet w;
    QVERIFY(w.ListResultFolders());
    QVERIFY(w.LoadSettings());
    {
        // The list taking the focus chooses nothing, so nothing is read.
        MessageWatch box;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ListBoxFiles->setFocus();
        QTest::qWait(50);
        QCOMPARE(box.seen, 0);
        QVERIFY(w.ListBoxFiles->selectedItems().isEmpty());
        w.hide();
    }
    {
        MessageWatch box;
        // A failed read leaves x and y at their design values and writes no settings file.
        w.ListBoxFiles->setCurrentRow(RowOf(w.ListBoxFiles, QStringLiteral("bad")));
        QCOMPARE(box.seen, 1);
        QCOMPARE(box.text, QString::fromUtf8(EarMsgLesionUnknown));
    }
    QCOMPARE(w.Editx->text(), QStringLiteral("1"));
    QCOMPARE(w.Edity->text(), QStringLiteral("-1.5007"));
    QVERIFY(!QFile::exists(QString::fromStdString(SettingsPath())));
    {
        MessageWatch box;
        w.ListBoxFiles->setCurrentRow(RowOf(w.ListBoxFiles, QStringLiteral("run2")));
        QCOMPARE(box.seen, 1);
        QCOMPARE(box.text, QString::fromUtf8(EarMsgLesionNoFile));
    }
    QCOMPARE(w.Editx->text(), QStringLiteral("1"));
    // The design-time y is what "病斑数をセット" hands over before any reading.
    QCOMPARE(double(w.GetLesionIndex()), -1.5007);
}

void TestEarGerm5mmGet::withoutKevranotIniTheWindowSaysWhy() {
    // No kevranot.ini, or none execution folder in it: the window does not open, and a
    // message of one line says why.
    struct Case {
        std::vector<std::string> ini;
        QString says;
    };
    // Three cases: no file at all, an empty 実行 value, and no 実行 key; the last two give the same
    // message.
    const Case cases[] = {
        {{}, QStringLiteral("KEVRANOT の設定ファイルがありません：")},
        {{"[Path]", "実行="},
         QStringLiteral(
             "KEVRANOT の設定ファイルに実行条件のフォルダ（[Path] の 実行）がありません：")},
        {{"[Path]"},
         QStringLiteral(
             "KEVRANOT の設定ファイルに実行条件のフォルダ（[Path] の 実行）がありません：")},
    };
    for (const Case& c : cases) {
        ClearProgramDir();
        // An empty line list means no kevranot.ini is written.
        if (!c.ini.empty()) WriteLines(ProgramDir() + QStringLiteral("/kevranot.ini"), c.ini);
        TFormEarGerm5mmGet w;
        auto watch = ModalWatch::On<TFormEarGerm5mmGet>(
            [](TFormEarGerm5mmGet* g) { g->ButtonClose->click(); });
        MessageWatch box;
        QVERIFY(!w.Execute());
        // A short wait so that a window opened late would still be counted.
        QTest::qWait(30);
        QCOMPARE(watch->seen, 0);
        QCOMPARE(box.seen, 1);
        // The message starts with the reason, ends with the ini file's name and has no line break.
        QVERIFY2(box.text.startsWith(c.says), qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("kevranot.ini")));
        QVERIFY(!box.text.contains(QLatin1Char('\n')));
    }
}

void TestEarGerm5mmGet::oneMessageForOneBadEntry() {
    QTemporaryDir exec;
    MakeExecFolder(exec);
    TFormEarGerm5mmGet w;
    QVERIFY(w.ListResultFolders());
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Edita->setFocus(Qt::TabFocusReason);
    // A number with two decimal points, which the check on leaving the field rejects.
    w.Edita->setText(QStringLiteral("5.00.29"));
    // Leaving the field checks it once; the message box taking the focus from the next
    // field is no second entry.
    MessageWatch boxes(true);
    w.Editx->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen, 1, 2000);
    // An extra wait so that a second box, if one came, would be counted.
    QTest::qWait(200);
    QCOMPARE(boxes.seen, 1);
    QVERIFY(boxes.text.contains(QStringLiteral("5.00.29")));
    QCOMPARE(w.Edity->text(), QStringLiteral("-1.5007"));
    // A good entry computes y without a message.
    QApplication::setActiveWindow(&w);
    w.Edita->setText(QStringLiteral("5.0029"));
    w.Editx->setText(QStringLiteral("6"));
    w.Editb->setFocus(Qt::TabFocusReason);
    // With a = 5.0029 and x = 6 again, y is 5.0029 ln 6 - 1.5007.
    QTRY_VERIFY(w.Edity->text().startsWith(QStringLiteral("7.4632")));
    QCOMPARE(boxes.seen, 1);
    w.close();
}

void TestEarGerm5mmGet::longNumbersShowTheirBeginning() {
    QTemporaryDir exec;
    MakeExecFolder(exec);
    TFormEarGerm5mmGet w;
    QVERIFY(w.ListResultFolders());
    w.ListBoxFiles->setCurrentRow(RowOf(w.ListBoxFiles, QStringLiteral("run1")));
    // x = 6, y = 5.0029 ln 6 - 1.5007: fifteen digits, wider than the field.
    QCOMPARE(w.Editx->text(), QStringLiteral("6"));
    QVERIFY(w.Edity->text().startsWith(QStringLiteral("7.4632")));
    // The text is wider than the field, so a cursor at 0 is what keeps its beginning in view.
    QVERIFY(w.Edity->fontMetrics().horizontalAdvance(w.Edity->text()) > w.Edity->width());
    QCOMPARE(w.Edity->cursorPosition(), 0);
    QCOMPARE(w.Editx->cursorPosition(), 0);
    // Also after the recalculation of a focus change.
    w.Editx->setText(QStringLiteral("123456.789012345"));
    // Called directly, in the same way a focus change would recalculate.
    w.CalcLesionIndex();
    QCOMPARE(w.Edity->cursorPosition(), 0);
}
