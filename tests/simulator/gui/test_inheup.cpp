// The lines/races editor: a new set typed into the matrix, the R/S cells and the double
// click, the cell check, a 32-line set with a line deleted, delete mode, and the list.
#include "GuiTestUtil.h"

#include "OrInheLS.h"
#include "OrInheUp.h"
#include "WynFormat.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int F = TInheritGrid::First;

std::string Folder(const QTemporaryDir& dir, const char* sub) {
    const std::string f = dir.path().toStdString() + "/" + sub + "/";
    fs::create_directories(f);
    return f;
}

// What typing a text into a cell and leaving it does.
void Type(TFormOrInheUp& e, int row, int col, const QString& text) {
    // The current cell is moved to the target before the text is set, so each call also leaves
    // whatever cell the previous call was in; the last edit in a sequence stays open until a later
    // Type or action moves away from it.
    e.StringGridInherit->setCurrentCell(row, col);
    e.StringGridInherit->item(row, col)->setText(text);
}

}  // namespace

class TestInheUp : public QObject {
    Q_OBJECT
private slots:
    // A new set is added from the list window. The editor opens modally from MenuNewClick, so
    // every step runs in a zero-delay timer inside the dialog's own event loop, and results are
    // collected in seen to be compared after the dialog closes.
    void aNewSetTypedIntoTheMatrix() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->InheritDir = Folder(dir, "遺伝系統");
        TFormOrInheLS list(*m);
        list.ListFiles();
        guitest::ModalWatcher w;
        QStringList seen;
        w.OnModal = [&](QWidget* win) {
            auto* e = qobject_cast<TFormOrInheUp*>(win);
            if (!e) return;
            QTimer::singleShot(0, e, [&, e] {
                // These are the title and grid size of an empty new set, before anything is typed;
                // the test expects "4" and "4".
                seen << e->windowTitle() << QString::number(e->StringGridInherit->rowCount())
                     << QString::number(e->StringGridInherit->columnCount());
                e->EditTitle->setText(QStringLiteral("新しい系統"));
                // Line names go down column 0 from row F and race names go across row 0 from
                // column F, so cell (F + i, F + j) holds line i against race j.
                Type(*e, F, 0, QStringLiteral("Pia"));
                Type(*e, 0, F, QStringLiteral("R1"));
                Type(*e, F + 1, 0, QStringLiteral("Pii"));
                Type(*e, 0, F + 1, QStringLiteral("R2"));
                Type(*e, F + 2, 0, QStringLiteral("Pik"));
                // The typed names filled their cells with "0" (resistant).
                seen << OrCellText(e->StringGridInherit, F + 2, F + 1)
                     << QString::number(e->StringGridInherit->rowCount());
                // A double click on a "0" cell turns it to "1". The saved rows below show this: R1
                // gets 1 for Pia and R2 gets 1 for Pik.
                e->StringGridDblClick(F, F);                // Pia x R1: susceptible
                e->StringGridDblClick(F + 2, F + 1);        // Pik x R2
                // A value above 1 brings up the message checked in w.Messages and is not kept; the
                // 0.5 typed next is what reaches R1's row for Pii.
                Type(*e, F + 1, F, QStringLiteral("1.5"));  // refused on leaving
                Type(*e, F + 1, F, QStringLiteral("0.5"));
                guitest::Grab(e, QStringLiteral("OrInheUp"));
                // Saving writes the set under the title in EditTitle and closes the dialog, which
                // lets MenuNewClick return and the list show the new title.
                e->MenuSave->trigger();
            });
        };
        list.MenuNewClick();
        QCOMPARE(seen, QStringList({"同質遺伝子系統といもち病菌レースの設定 (新規追加)", "4", "4",
                                    "0", "6"}));
        QCOMPARE(w.Messages, QStringList({"安定化淘汰係数は １ 以下です"}));
        QCOMPARE(list.Titles(), QStringList({"新しい系統"}));
        TInherit saved;
        saved.LoadFromFile(m->InheritFileName("新しい系統"));
        // Each line gets a one-bit value by its position, so Pii at index 1 is 2 and Pik at index
        // 2 is 4.
        QCOMPARE(saved.Lines.size(), std::size_t(3));
        QCOMPARE(saved.Lines[0].Name, std::string("Pia"));
        QCOMPARE(saved.Lines[1].Value, 2);
        QCOMPARE(saved.Lines[2].Value, 4);
        // A race row is its name followed by one value per line, in line order.
        QCOMPARE(saved.RaceRows, (std::vector<std::string>{"R1,1,0.5,0", "R2,0,0,1"}));
        // A race's value adds up the bits of the lines whose cell is not 0. R1 has 1 for Pia (bit
        // 1) and 0.5 for Pii (bit 2), which gives 1 + 2 = 3.
        QCOMPARE(saved.RaceValue("R1"), 3);
    }

    void cellsShowRandS() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        TFormOrInheUp e(*m);
        Type(e, F, 0, QStringLiteral("A"));
        Type(e, 0, F, QStringLiteral("R"));
        Type(e, 0, F + 1, QStringLiteral("S"));
        Type(e, 0, F + 2, QStringLiteral("H"));
        e.StringGridDblClick(F, F + 1);
        Type(e, F, F + 2, QStringLiteral("0.5"));
        e.resize(600, 300);
        e.show();
        QCoreApplication::processEvents();
        // The viewport is grabbed only after show and processEvents, so the pixels come from a
        // real paint. Each sample is 3 pixels inside a cell's top-left corner, which reads the
        // cell background rather than its glyph.
        const QImage img = e.StringGridInherit->viewport()->grab().toImage();
        auto centre = [&](int row, int col) {
            const QRect r =
                e.StringGridInherit->visualRect(e.StringGridInherit->model()->index(row, col));
            return img.pixelColor(r.left() + 3, r.top() + 3);
        };
        QCOMPARE(centre(F, F), QColor(176, 176, 176));      // "0": Ｒ on grey-blue
        QCOMPARE(centre(F, F + 1), QColor(255, 255, 176));  // "1": Ｓ on light yellow
        QCOMPARE(centre(F, F + 2), QColor(255, 255, 176));  // 0.5: its own text on light yellow
        // The header corner at (0, 0) is painted a plain grey, unlike the grey-blue of a resistant
        // cell.
        QCOMPARE(centre(0, 0), QColor(128, 128, 128));
        QCOMPARE(OrCellText(e.StringGridInherit, F, F + 1), QStringLiteral("1"));
    }

    void thirtyTwoLinesLoadedALineDeletedAndSaved() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->InheritDir = Folder(dir, "遺伝系統");
        TInherit set;
        // Line l gets bit l, for L1 = 1 up to L32 = bit 31. That top bit makes L32's int32 value
        // negative, so the full 32-bit range is exercised.
        for (int l = 0; l < 32; ++l)
            set.Lines.push_back(
                {"L" + IntToStr(l + 1), static_cast<std::int32_t>(std::uint32_t{1} << l)});
        for (int r = 0; r < 3; ++r) {
            std::string row = "R" + IntToStr(r + 1);
            for (int l = 0; l < 32; ++l)
                row += (l + r) % 2 ? ",0" : "," + FormatFloat("0.##", (l + 1) / 40.0L);
            set.RaceRows.push_back(row);
        }
        set.RebuildRaceNames();
        set.SaveToFile(m->InheritFileName("big"));

        TFormOrInheUp e(*m);
        guitest::ModalWatcher w;
        w.OnModal = [&](QWidget* win) {
            if (win != &e) return;
            QTimer::singleShot(0, &e, [&e] {
                QCOMPARE(e.StringGridInherit->rowCount(), F + 32);  // no row for a 33rd
                // Clearing a line's name removes that line when the set is saved.
                Type(e, F + 16, 0, QString());                      // L17 deleted
                e.MenuSave->trigger();
            });
        };
        QVERIFY(e.ExecuteUpdate(QStringLiteral("big")));
        QVERIFY(w.Messages.isEmpty());
        TInherit saved;
        saved.LoadFromFile(m->InheritFileName("big"));
        // Every remaining line must keep its own value in every race, which shows the columns
        // after L17 moved with their names. L32 moves from index 31 to 30.
        QCOMPARE(saved.Lines.size(), std::size_t(31));
        for (const TInheritLine& line : saved.Lines)
            for (const char* race : {"R1", "R2", "R3"})
                QCOMPARE(saved.CellValue(line.Name, race), set.CellValue(line.Name, race));
        QCOMPARE(saved.LineIndex("L17"), -1);
        QCOMPARE(saved.LineIndex("L32"), 30);
    }

    void deleteModeAndTheUnchangedClose() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->InheritDir = Folder(dir, "遺伝系統");
        TInherit set;
        set.Lines = {{"A", 1}, {"B", 2}};
        set.RaceRows = {"R1,1,0"};
        set.RebuildRaceNames();
        set.SaveToFile(m->InheritFileName("i"));
        {
            TFormOrInheUp e(*m);
            guitest::ModalWatcher w;
            w.OnModal = [&](QWidget* win) {
                // The dialog is closed at once without any edit.
                if (win == &e) QTimer::singleShot(0, &e, [&e] { e.reject(); });
            };
            QVERIFY(!e.ExecuteUpdate(QStringLiteral("i")));
            QVERIFY(w.Messages.isEmpty());  // nothing changed, nothing asked
        }
        TFormOrInheUp e(*m);
        guitest::ModalWatcher w;
        bool locked = false;
        w.OnModal = [&](QWidget* win) {
            if (win != &e) return;
            // This is read while the delete-mode dialog is open. Both the grid and the top panel
            // must be disabled, so nothing can be edited before deletion.
            locked = !e.StringGridInherit->isEnabled() && !e.PanelTop->isEnabled();
            QTimer::singleShot(0, &e, [&e] { e.MenuSave->trigger(); });
        };
        // In delete mode, MenuSave asks for confirmation rather than writing. The watcher accepts
        // that question, the file is removed, and ExecuteDelete returns true.
        QVERIFY(e.ExecuteDelete(QStringLiteral("i")));
        QVERIFY(locked);
        QCOMPARE(w.Messages, QStringList({"削除して良いですか？"}));
        QVERIFY(!fs::exists(m->InheritFileName("i")));
    }
};

QTEST_MAIN(TestInheUp)
#include "test_inheup.moc"
