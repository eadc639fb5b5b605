// The hill editor: a new set built in the window from its lines/races set, the race
// tabs, the line rows with their limit of 32, the checks of a race, delete mode and the
// display from the execution editor.
#include "GuiTestUtil.h"

#include "IroBtn.h"
#include "OrExecUp.h"
#include "OrInheLS.h"
#include "OrInheUp.h"
#include "OrStumLS.h"
#include "OrStumUp.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Folders, a fungus-dynamics table of two rows, and the lines/races set "i": lines
// L1..L<lines>, race R1 (1, 0.5, 0, 1, ...) and R2 (0, 1, 1, ...).
void Prepare(const QTemporaryDir& dir, TDMOrManage& m, int lines = 3) {
    // The root keeps a trailing slash because every folder and file name below is appended to it
    // directly.
    const std::string root = dir.path().toStdString() + "/";
    // The fungus-dynamics table is written before LoadFungusDynamics reads it; its second entry is
    // the choice the first test picks in ComboBoxArea.
    WriteTextLines(root + "菌動態.txt", {"面積比率,101", "半分,50"});
    m.LoadFungusDynamics();
    for (const char* sub : {"遺伝系統", "株情報", "実行"}) fs::create_directories(root + sub);
    m.InheritDir = root + "遺伝系統/";
    m.StumpDir = root + "株情報/";
    m.ExecDir = root + "実行/";
    TInherit set;
    std::string r1 = "R1", r2 = "R2";
    // Each line gets its own bit flag, 1 << l. The shift is done on an unsigned 32-bit one and
    // then cast, so the 32nd line (l = 31) still gets its high bit without shifting a signed one
    // by 31.
    for (int l = 0; l < lines; ++l) {
        set.Lines.push_back(
            {"L" + IntToStr(l + 1), static_cast<std::int32_t>(std::uint32_t{1} << l)});
        // For three lines the rows come out as "R1,1,0.5,0" and "R2,0,1,1". R1 gives 1 to every
        // line past the third, and R2 gives 1 to every line past the first.
        r1 += l == 0 ? ",1" : l == 1 ? ",0.5" : l == 2 ? ",0" : ",1";
        r2 += l == 0 ? ",0" : ",1";
    }
    set.RaceRows = {r1, r2};
    // Called only once RaceRows holds both rows, before the set is saved under the title "i".
    set.RebuildRaceNames();
    set.SaveToFile(m.InheritFileName("i"));
}

// A hill set "s" of `lines` lines and the two races, each value of its own.
void WriteHills(TDMOrManage& m, int lines) {
    TStumpParams s(m);
    s.InheritTitle = "i";
    for (int l = 0; l < lines; ++l) {
        s.SetLineName(l, "L" + IntToStr(l + 1));
        // The area ratios split 100 evenly. With three lines each is 100/3, which the tab test
        // later compares at full precision.
        s.SetAreaRatio(l, 100.0L / lines);
        // The dynamics kind alternates 0, 1, 0, … by line index.
        s.SetDynamicsKind(l, static_cast<std::uint8_t>(l % 2));
    }
    for (int r = 0; r < 2; ++r) {
        s.AddRace();
        s.SetRaceName(r, "R" + IntToStr(r + 1));
        // The two races get consecutive infection days and leaves 6 and 7, so each tab shows
        // values of its own.
        s.SetInfectionDate(r, EncodeDate(2026, 7, 1 + r));
        s.SetInfectionLeaf(r, static_cast<std::uint8_t>(6 + r));
        for (int l = 0; l < lines; ++l) {
            // The lesion count is line + 10 × race. Line index 2 gives 2 for R1 and 12 for R2, and
            // line index 17 gives 17 for R1; the tests read these back.
            s.SetLesionCount(l, r, l + 10 * r);
            s.SetMutation(l, r, static_cast<std::uint8_t>(r));
            // Stabilizing is 0 for R1 and 0.25 for R2 on every line.
            s.SetStabilizing(l, r, 0.25L * r);
        }
    }
    s.SaveToFile(m.StumpFileName("s"));
}

void Choose(QComboBox* combo, const QString& text) {
    // findText gives -1 for a missing text, and setCurrentIndex(-1) leaves the combo with nothing
    // selected.
    combo->setCurrentIndex(combo->findText(text));
}

QString Cell(const TFormOrStumUp& e, int row, int col) {
    // Reads the grid cell as the editor displays it, so the expected values carry its formatting.
    return OrCellText(e.StringGridParams, row, col);
}

}  // namespace

class TestStumUp : public QObject {
    Q_OBJECT
private slots:
    void aNewHillSetBuiltInTheWindow() {
        QTemporaryDir dir;
        // MenuNewClick opens the lines/races picker and the hill editor as modal windows. The
        // watcher drives each one from a zero-delay timer, so the steps run inside that window's
        // own event loop.
        auto m = guitest::MakeManage(dir, 2026);
        Prepare(dir, *m);
        TFormOrStumLS list(*m);
        list.ListFiles();
        guitest::ModalWatcher w;
        QStringList seen;
        w.OnModal = [&](QWidget* win) {
            if (auto* pick = qobject_cast<TFormOrInheLS*>(win)) {
                QTimer::singleShot(0, pick,
                                   [pick] { pick->MenuUpdateClick(); });  // the pick of "i"
                return;
            }
            auto* e = qobject_cast<TFormOrStumUp*>(win);
            if (!e) return;
            // Captures seen by reference. This holds because MenuNewClick does not return until
            // the editor closes.
            QTimer::singleShot(0, e, [&, e] {
                // Before a lines/races set is chosen, none of the race add, line add and grid
                // controls may be enabled, which yields "closed".
                seen << e->EditTitle->text()
                     << (e->IroBtnRaceAdd->isEnabled() || e->IroBtnInheritAdd->isEnabled() ||
                                 e->StringGridParams->isEnabled()
                             ? "open"
                             : "closed");
                // Opens the picker again. That window is handled by the first branch, and its
                // choice of "i" enables race add.
                e->IroBtnSelectInheritClick();
                seen << e->EditInherit->text()
                     << (e->IroBtnRaceAdd->isEnabled() ? "race add on" : "race add off");
                // A new race tab carries a placeholder name until ComboBoxGermRaceChange renames
                // it after the chosen race.
                e->IroBtnRaceAddClick();
                seen << e->TabSetRace->tabText(0);
                Choose(e->ComboBoxGermRace, QStringLiteral("R1"));
                e->ComboBoxGermRaceChange();
                seen << e->TabSetRace->tabText(0);
                // The day is typed as month/day only, and the leaf as a plain number.
                e->MaskEditDay->setText(QStringLiteral("07/15"));
                e->EditLeaf->setText(QStringLiteral("6"));
                for (int row = 0; row < 2; ++row) {
                    // Each new row shows the line combo. The chosen line is committed to the row
                    // through ComboBoxInheritExit with that row and name, and the row's area is
                    // then set to 50.
                    e->IroBtnInheritAddClick();
                    seen << (e->ComboBoxInherit->isVisible() ? "line combo" : "no combo");
                    const QString line = QStringLiteral("L%1").arg(row + 1);
                    Choose(e->ComboBoxInherit, line);
                    e->ComboBoxInheritChange();
                    e->ComboBoxInheritExit(row, line);
                    e->StringGridParams->item(row, scArea)->setText(QStringLiteral("50"));
                }
                e->StringGridParams->item(1, scLesion)->setText(QStringLiteral("3"));
                // The current cell decides which row the area combo edits. Here row 1 takes the
                // second table entry, so its saved DynamicsKind is 1 while row 0 keeps 0.
                e->StringGridParams->setCurrentCell(1, scArea);
                Choose(e->ComboBoxArea, QStringLiteral("半分"));
                e->ComboBoxAreaChange();
                // The stabilizing cells of rows 0 and 1 show R1's values for L1 and L2 in the
                // lines/races set, 1 and 0.5.
                seen << Cell(*e, 0, scStabilizing) << Cell(*e, 1, scStabilizing)
                     << Cell(*e, 1, scSelf) << Cell(*e, 1, scDynamics);
                e->resize(1080, 420);
                guitest::Grab(e, QStringLiteral("OrStumUp"));
                // Saving through the menu action closes the editor, which lets MenuNewClick
                // return.
                e->MenuSave->trigger();
            });
        };
        list.MenuNewClick();
        // The order follows the steps above: the default title, the closed state, the chosen set,
        // race add on, the placeholder and renamed tab text, one combo check per row, then the
        // four cells.
        QCOMPARE(seen, QStringList({QString::fromStdString(StumpNewTitle(Today())), "closed", "i",
                                    "race add on", "新レース", "R1", "line combo", "line combo",
                                    "1.00000", "0.50000", "1.30000", "半分"}));
        // No message box of any kind may appear while the set is built and saved.
        QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('|'))));
        const std::string title = StumpNewTitle(Today());
        QCOMPARE(list.Titles(), QStringList({QString::fromStdString(title)}));
        TStumpParams s(*m);
        s.LoadFromFile(m->StumpFileName(title));
        QCOMPARE(s.InheritTitle, std::string("i"));
        QCOMPARE(s.LineCount(), 2);
        QCOMPARE(s.LineName(1), std::string("L2"));
        QCOMPARE(static_cast<double>(s.AreaRatio(1)), 50.0);
        QCOMPARE(s.DynamicsKind(0), 0);
        QCOMPARE(s.DynamicsKind(1), 1);
        QCOMPARE(s.RaceCount(), 1);
        QCOMPARE(s.RaceName(0), std::string("R1"));
        QCOMPARE(QString::fromStdString(DateToText(s.InfectionDate(0))),
                 QStringLiteral("2026/07/15"));
        QCOMPARE(s.InfectionLeaf(0), 6);
        QCOMPARE(static_cast<double>(s.LesionCount(1, 0)), 3.0);
        QCOMPARE(static_cast<double>(s.Stabilizing(1, 0)), 0.5);
        QCOMPARE(static_cast<double>(s.DistributionOther(0, 0)), 0.7);
        // Only two lines were added, so index 2 reads back as an empty name.
        QCOMPARE(s.LineName(2), std::string());
    }

    void raceTabsKeepTheirValuesAndABadRaceKeepsItsTab() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        Prepare(dir, *m);
        WriteHills(*m, 3);
        TFormOrStumUp e(*m);
        e.FilePath = QString::fromStdString(m->StumpFileName("s"));
        e.EditMode = 1;
        e.LoadData();
        // TakeBaseline records the loaded state, and CheckModified compares the form against it.
        e.TakeBaseline();
        QCOMPARE(e.TabSetRace->count(), 2);
        QCOMPARE(e.TabSetRace->tabText(1), QStringLiteral("R2"));
        // Line index 2 under R1 holds 2 + 10 × 0, shown with five decimals.
        QCOMPARE(Cell(e, 2, scLesion), QStringLiteral("2.00000"));
        QCOMPARE(e.MaskEditDay->text(), QStringLiteral("07/01"));
        e.CheckModified();
        QVERIFY(!e.Modified);

        // The edit is made on R1's tab, and switching tabs must store it into R1 before R2's
        // values are shown.
        e.StringGridParams->item(2, scLesion)->setText(QStringLiteral("7"));
        e.TabSetRace->setCurrentIndex(1);
        QCOMPARE(Cell(e, 2, scLesion), QStringLiteral("12.00000"));
        QCOMPARE(e.EditLeaf->text(), QStringLiteral("7"));
        // The area belongs to the line rather than the race, so R2's tab shows the same 100/3,
        // formatted by FloatToStr.
        QCOMPARE(Cell(e, 0, scArea),
                 QString::fromStdString(FloatToStr(100.0L / 3)));  // the line's, in full
        e.CheckModified();
        QVERIFY(e.Modified);  // the change went with the tab
        // A race that fails its check keeps its tab.
        guitest::ModalWatcher w;
        // An area of 0 fails the race check. The switch back is refused, the index stays at 1, and
        // exactly one message appears.
        e.StringGridParams->item(0, scArea)->setText(QStringLiteral("0"));
        e.TabSetRace->setCurrentIndex(0);
        QCOMPARE(e.TabSetRace->currentIndex(), 1);
        QCOMPARE(w.Messages, QStringList({"葉面積率 0 はエラーです"}));
        // Once the value is valid the switch goes through: R1 still has its 7, and the area of 40
        // now shows on this tab too.
        e.StringGridParams->item(0, scArea)->setText(QStringLiteral("40"));
        e.TabSetRace->setCurrentIndex(0);
        QCOMPARE(Cell(e, 2, scLesion), QStringLiteral("7.00000"));
        QCOMPARE(Cell(e, 0, scArea), QStringLiteral("40.0"));  // the line's value on every tab
        // SaveData writes the file and resets the baseline, so the reloaded values match and
        // CheckModified finds nothing changed.
        e.SaveData();
        TStumpParams s(*m);
        s.LoadFromFile(m->StumpFileName("s"));
        QCOMPARE(static_cast<double>(s.LesionCount(2, 0)), 7.0);
        QCOMPARE(static_cast<double>(s.LesionCount(2, 1)), 12.0);
        QCOMPARE(static_cast<double>(s.AreaRatio(0)), 40.0);
        QCOMPARE(static_cast<double>(s.AreaRatio(1)), static_cast<double>(100.0L / 3));
        e.CheckModified();
        QVERIFY(!e.Modified);
    }

    void raceChecksOnSavingWriteNothing() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        Prepare(dir, *m);
        WriteHills(*m, 3);
        // The file's exact bytes are kept so each refused save can be shown to have left the file
        // untouched.
        const std::string before = Bytes(m->StumpFileName("s"));
        const struct {
            std::function<void(TFormOrStumUp&)> change;
            const char* message;
        } cases[] = {
            {[](TFormOrStumUp& e) {
                 e.StringGridParams->item(1, scArea)->setText(QStringLiteral("150"));
             },
             "150 は 100.000000 以上です"},
            {[](TFormOrStumUp& e) {
                 e.StringGridParams->item(0, scMutation)->setText(QStringLiteral("101"));
             },
             "101 は 100.000000 以上です"},
            {[](TFormOrStumUp& e) {
                 e.StringGridParams->item(2, scStabilizing)->setText(QStringLiteral("1.5"));
             },
             "1.5 は 1.000000 以上です"},
            {[](TFormOrStumUp& e) {
                 e.StringGridParams->item(0, scInducedDays)->setText(QStringLiteral("-1"));
             },
             "1 行目（L1）の誘導日数 には 0 から 100 の整数を入力してください（入力: -1）"},
            // The run's ranges: lesions from 0, rates up to 100, stabilizing from 0.
            {[](TFormOrStumUp& e) {
                 e.StringGridParams->item(0, scLesion)->setText(QStringLiteral("-1"));
             },
             "1 行目（L1）の病斑数 には 0 から 1000000 の数値を入力してください（入力: -1）"},
            {[](TFormOrStumUp& e) {
                 // 1e308 parses as a number but lies outside the 0–100 range.
                 e.StringGridParams->item(1, scSelf)->setText(QStringLiteral("1e308"));
             },
             "2 行目（L2）の分配率自 には 0 から 100 の数値を入力してください（入力: 1e308）"},
            {[](TFormOrStumUp& e) {
                 e.StringGridParams->item(2, scStabilizing)->setText(QStringLiteral("-0.5"));
             },
             "3 行目（L3）の安定化淘汰 には 0 から 1 の数値を入力してください（入力: -0.5）"},
            {[](TFormOrStumUp& e) {
                 // An empty cell is reported as not entered rather than as out of range.
                 e.StringGridParams->item(0, scInducedLength)->setText(QString());
             },
             "1 行目（L1）の誘導長径 には 0 から 1000 の数値を入力してください（未入力）"},
            {[](TFormOrStumUp& e) { e.EditLeaf->setText(QStringLiteral("256")); },
             "感染葉 には 1 から 255 の整数を入力してください（入力: 256）"},
            {[](TFormOrStumUp& e) { e.MaskEditDay->setText(QString()); },
             "感染日が入力されていません"},
            {[](TFormOrStumUp& e) { e.EditLeaf->setText(QStringLiteral("0")); },
             "感染葉が入力されていません"},
            {[](TFormOrStumUp& e) { e.ComboBoxGermRace->setCurrentIndex(0); },
             "菌レースが選択されていません"},
            {[](TFormOrStumUp& e) { e.EditTitle->setText(QString()); },
             "タイトルが入力されていないと登録できません"},
        };
        for (const auto& c : cases) {
            // Each case gets a fresh editor loaded from the untouched file, so no case's change
            // carries into the next.
            TFormOrStumUp e(*m);
            e.FilePath = QString::fromStdString(m->StumpFileName("s"));
            e.EditMode = 1;
            e.LoadData();
            c.change(e);
            // The watcher is created after LoadData, so only the messages from saving are counted.
            guitest::ModalWatcher w;
            e.MenuSaveClick();
            QCOMPARE(w.Messages, QStringList({QString::fromUtf8(c.message)}));
            QCOMPARE(Bytes(m->StumpFileName("s")), before);
        }
    }

    void linesUpTo32AndDeletingOne() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        // Both sets get 32 lines, the most the editor accepts.
        Prepare(dir, *m, 32);
        WriteHills(*m, 32);
        TStumpParams before(*m);
        before.LoadFromFile(m->StumpFileName("s"));
        TFormOrStumUp e(*m);
        e.FilePath = QString::fromStdString(m->StumpFileName("s"));
        e.EditMode = 1;
        e.LoadData();
        QCOMPARE(e.StringGridParams->rowCount(), 32);
        guitest::ModalWatcher w;
        // A 33rd line is refused with a message, and the row count stays at 32.
        e.IroBtnInheritAddClick();
        QCOMPARE(w.Messages, QStringList({"これ以上遺伝情報を追加することはできません"}));
        QCOMPARE(e.StringGridParams->rowCount(), 32);

        w.Messages.clear();
        // Row 16 holds L17. The delete asks with the line's name and removes the current row.
        e.StringGridParams->setCurrentCell(16, scArea);
        e.IroBtnInheritDeleteClick();
        QCOMPARE(w.Messages, QStringList({"L17 行を削除します"}));
        QCOMPARE(e.StringGridParams->rowCount(), 31);
        // The rows below shift up: row 16 is now L18, whose R1 lesion count is 17 + 10 × 0.
        QCOMPARE(Cell(e, 16, scLine), QStringLiteral("L18"));
        QCOMPARE(Cell(e, 16, scLesion), QStringLiteral("17.00000"));
        e.SaveData();
        TStumpParams s(*m);
        s.LoadFromFile(m->StumpFileName("s"));
        QCOMPARE(s.LineCount(), 31);
        for (int l = 0; l < 31; ++l) {
            // Saved index l maps back to the original line: below 16 it is unchanged, and from 16
            // on it is l + 1.
            const int from = l < 16 ? l : l + 1;
            QCOMPARE(s.LineName(l), before.LineName(from));
            QCOMPARE(s.DynamicsKind(l), before.DynamicsKind(from));
            for (int r = 0; r < 2; ++r) {
                QCOMPARE(static_cast<double>(s.LesionCount(l, r)),
                         static_cast<double>(before.LesionCount(from, r)));
                QCOMPARE(static_cast<double>(s.Stabilizing(l, r)),
                         static_cast<double>(before.Stabilizing(from, r)));
            }
        }
        // The 32nd slot is now empty.
        QCOMPARE(s.LineName(31), std::string());
    }

    void aSetWhoseLinesSetIsGoneStillOpensWithItsNames() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        Prepare(dir, *m);
        WriteHills(*m, 3);
        // The hill set still names "i", but its file is gone.
        fs::remove(m->InheritFileName("i"));
        TFormOrStumUp e(*m);
        e.FilePath = QString::fromStdString(m->StumpFileName("s"));
        e.EditMode = 1;
        guitest::ModalWatcher w;
        // One message naming i.OIH appears. The line and race names still come from the hill file.
        e.LoadData();  // the missing set is reported; the hill set is shown
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY2(w.Messages[0].contains(QStringLiteral("i.OIH")), qPrintable(w.Messages[0]));
        e.show();
        e.StringGridParams->setCurrentCell(0, scArea);
        QCOMPARE(e.ComboBoxInherit->currentText(), QStringLiteral("L1"));
        QCOMPARE(e.ComboBoxGermRace->currentText(), QStringLiteral("R1"));
        // Switching tabs produces no second message, since the race passes its check.
        e.TabSetRace->setCurrentIndex(1);  // the race passes its check: its name is kept
        QCOMPARE(e.TabSetRace->currentIndex(), 1);
        QCOMPARE(e.ComboBoxGermRace->currentText(), QStringLiteral("R2"));
        QCOMPARE(w.Messages.size(), 1);
    }

    void deletingTheOnlyRaceLeavesOneEmptyRow() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        Prepare(dir, *m);
        WriteHills(*m, 3);
        TFormOrStumUp e(*m);
        e.FilePath = QString::fromStdString(m->StumpFileName("s"));
        e.EditMode = 1;
        e.LoadData();
        e.show();
        // Lets the show take effect before the visibility checks below.
        QCoreApplication::processEvents();
        guitest::ModalWatcher w;
        e.TabSetRace->setCurrentIndex(1);
        // Deleting R2 asks first; R1 then stays as the only tab over the same three rows.
        e.IroBtnRaceDeleteClick();
        QCOMPARE(w.Messages, QStringList({"R2 を削除します"}));
        QCOMPARE(e.TabSetRace->count(), 1);
        QCOMPARE(e.TabSetRace->tabText(0), QStringLiteral("R1"));
        QCOMPARE(e.StringGridParams->rowCount(), 3);
        // Deleting the last race collapses the grid to one empty row, hides both combos and
        // disables line add.
        e.IroBtnRaceDeleteClick();
        QCOMPARE(e.TabSetRace->count(), 0);
        QCOMPARE(e.StringGridParams->rowCount(), 1);
        QCOMPARE(Cell(e, 0, scLine), QString());
        QVERIFY(!e.ComboBoxInherit->isVisible());
        QVERIFY(!e.ComboBoxArea->isVisible());
        QVERIFY(!e.IroBtnInheritAdd->isEnabled());
        w.Messages.clear();
        e.MenuSaveClick();  // a set without races cannot be saved
        QCOMPARE(w.Messages, QStringList({"菌レースが選択されていません"}));
    }

    void deleteModeUnchangedCloseAndTheDisplayFromTheExecutionEditor() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        Prepare(dir, *m);
        WriteHills(*m, 3);
        {
            // The execution editor opens the hill set named in EditStump, in modify mode, through
            // this view call.
            TFormOrExecUp exec(*m);
            exec.EditStump->setText(QStringLiteral("s"));
            guitest::ModalWatcher w;
            QStringList seen;
            w.OnModal = [&](QWidget* win) {
                if (auto* lines = qobject_cast<TFormOrInheUp*>(win)) {
                    seen << lines->windowTitle() << lines->EditTitle->text();
                    // The lines/races editor opened from the hill editor shows set "i" and is
                    // closed without saving.
                    QTimer::singleShot(0, lines, [lines] { lines->reject(); });
                    return;
                }
                auto* e = qobject_cast<TFormOrStumUp*>(win);
                if (!e) return;
                seen << e->windowTitle() << QString::number(e->StringGridParams->rowCount())
                     << (e->ComboBoxInherit->isVisible() ? "line combo" : "no combo");
                QTimer::singleShot(0, e, [e] {
                    e->IroBtnViewInheritClick();  // the lines/races set, in its editor
                    // Nothing was edited, so closing asks nothing and adds no message.
                    e->reject();                  // nothing changed: nothing asked
                });
            };
            // Returns only after every window it opened has closed. The expected list records the
            // hill editor first and the lines/races editor second.
            exec.IroBtnViewClick(3);
            QCOMPARE(seen, QStringList({"イネ株情報設定 (修正)", "3", "line combo",
                                        "同質遺伝子系統といもち病菌レースの設定 (修正)", "i"}));
            QVERIFY(w.Messages.isEmpty());
        }
        TFormOrStumUp e(*m);
        guitest::ModalWatcher w;
        bool locked = false;
        w.OnModal = [&](QWidget* win) {
            if (win != &e) return;
            // In delete mode the body panel is disabled and the title reads as deletion. This is
            // checked while the window is modal.
            locked = !e.PanelBody->isEnabled() &&
                     e.windowTitle() == QStringLiteral("イネ株情報設定 (削除)");
            // Saving in delete mode asks once for confirmation and then removes the file;
            // ExecuteDelete returns true.
            QTimer::singleShot(0, &e, [&e] { e.MenuSave->trigger(); });
        };
        QVERIFY(e.ExecuteDelete(QStringLiteral("s")));
        QVERIFY(locked);
        QCOMPARE(w.Messages, QStringList({"削除して良いですか？"}));
        QVERIFY(!fs::exists(m->StumpFileName("s")));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(TestStumUp)
#include "test_stumup.moc"
