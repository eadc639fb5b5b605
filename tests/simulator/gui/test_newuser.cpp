// A new user's first season from the windows alone: a growth, a cultivation, a
// lines/races and a hill data set made in their editors (only the weather comes from a
// file), an execution data set that names them, and a run of it.
#include "GuiTestUtil.h"

#include "OrEnvUp.h"
#include "OrExecUp.h"
#include "OrGrowUp.h"
#include "OrInheLS.h"
#include "OrInheUp.h"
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

namespace fs = std::filesystem;

namespace {

// Fills row 0 from column 0 onward, one text per column; each of those cells must already hold an
// item.
void SetCells(QTableWidget* g, const QStringList& texts) {
    for (int c = 0; c < texts.size(); ++c) g->item(0, c)->setText(texts[c]);
}

// Runs `script` inside the editor's modal loop once it shows; other modal windows
// (the list of a pick) are answered by `other`.
template <class Editor>
bool Edit(Editor& e, std::function<void(Editor&)> script,
          std::function<void(QWidget*)> other = nullptr) {
    // The watcher sees every modal window opened while the editor runs, including the editor
    // itself.
    guitest::ModalWatcher w;
    w.OnModal = [&](QWidget* win) {
        if (win == &e)
            QTimer::singleShot(0, &e, [&] {
                script(e);
                e.MenuSave->trigger();
            });
        else if (other)
            other(win);
    };
    // Success needs both a saved data set and no message collected by the watcher; any collected
    // messages are printed first, so a failure shows why.
    const bool saved = e.ExecuteNew();
    if (!w.Messages.isEmpty()) qWarning("%s", qPrintable(w.Messages.join(QLatin1Char('|'))));
    return saved && w.Messages.isEmpty();
}

}  // namespace

class TestNewUser : public QObject {
    Q_OBJECT
private slots:
    void aWholeSeasonMadeInTheWindowsRuns() {
        const fs::path samples(KEV_SAMPLES_DIR);
        // Only the weather comes from the samples, so only its file is checked before going on.
        if (!fs::exists(samples / "気象" / "サンプル気象.OWE")) QSKIP("sample weather not present");
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2026);
        const fs::path root(dir.path().toStdString());
        // Empty folders for the five kinds made in the editors; the weather folder is copied whole
        // instead.
        for (const char* sub : {"生育", "栽培", "遺伝系統", "株情報", "実行"})
            fs::create_directories(root / sub);
        fs::copy(samples / "気象", root / "気象", fs::copy_options::recursive);
        fs::copy_file(samples / "菌動態.txt", root / "菌動態.txt");
        // Every data folder is given with a trailing slash.
        m->WeatherDir = (root / "気象").string() + "/";
        m->GrowDir = (root / "生育").string() + "/";
        m->EnvDir = (root / "栽培").string() + "/";
        m->InheritDir = (root / "遺伝系統").string() + "/";
        m->StumpDir = (root / "株情報").string() + "/";
        m->ExecDir = (root / "実行").string() + "/";
        // Called only after 菌動態.txt has been copied into the root beside the data folders.
        m->LoadFungusDynamics();

        TFormOrGrowUp grow(*m);
        QVERIFY(Edit<TFormOrGrowUp>(grow, [](TFormOrGrowUp& e) {
            e.EditTitle->setText(QStringLiteral("初めての生育"));
            e.EditYorei->setText(QStringLiteral("7.5"));
            e.EditMaisu->setText(QStringLiteral("8"));
            // The count of 8 is applied through the field's exit handler; the interval and area
            // rows below then fill eight columns.
            e.EditMaisuExit();
            SetCells(e.StringGridInterval, {"4", "4.5", "5", "5", "5.5", "6", "6.5", "7"});
            SetCells(e.StringGridArea, {"12", "15", "18", "22", "26", "30", "32", "28"});
            SetCells(e.StringGridControl, {"0", "1", "1", "1", "1"});
        }));

        TFormOrEnvUp env(*m);
        QVERIFY(Edit<TFormOrEnvUp>(env, [](TFormOrEnvUp& e) {
            e.EditTitle->setText(QStringLiteral("初めての栽培"));
            e.EditMaisu->setText(QStringLiteral("8"));
            // As in the growth editor, the count is applied before the eight sensitivity cells are
            // filled.
            e.EditMaisuExit();
            e.EditSehi->setText(QStringLiteral("1.0"));
            e.EditInfectDays->setText(QStringLiteral("30"));
            e.EditHoriNum->setText(QStringLiteral("300"));
            SetCells(e.StringGridSensib, {"1", "1", "1", "1", "0.95", "0.9", "0.85", "0.8"});
        }));

        TFormOrInheUp lines(*m);
        QVERIFY(Edit<TFormOrInheUp>(lines, [](TFormOrInheUp& e) {
            e.EditTitle->setText(QStringLiteral("初めての系統"));
            // Line names go down column 0 from row F, race names across row 0 from column F.
            const int F = TInheritGrid::First;
            const QStringList names = {"L1-Pia", "L2-Pii", "L3-Pik", "L4-Pi+"};
            for (int l = 0; l < names.size(); ++l)
                e.StringGridInherit->item(F + l, 0)->setText(names[l]);
            e.StringGridInherit->item(0, F)->setText(QStringLiteral("R-A"));
            e.StringGridInherit->item(0, F + 1)->setText(QStringLiteral("R-B"));
            // Pairs are (line, race) offsets from F: L1 and L4 with R-A, L2 and L4 with R-B.
            for (auto [row, col] : {std::pair{0, 0}, {3, 0}, {1, 1}, {3, 1}})
                e.StringGridDblClick(F + row, F + col);
        }));

        TFormOrStumUp hills(*m);
        // Answers the list window that the hill editor opens for picking the lines data set by
        // queuing its update action.
        auto pick = [](QWidget* win) {
            if (auto* list = qobject_cast<TFormOrInheLS*>(win))
                QTimer::singleShot(0, list, [list] { list->MenuUpdateClick(); });
        };
        QVERIFY(Edit<TFormOrStumUp>(
            hills,
            [](TFormOrStumUp& e) {
                e.EditTitle->setText(QStringLiteral("初めての株"));
                e.IroBtnSelectInheritClick();
                const char* races[] = {"R-A", "R-B"};
                const char* dates[] = {"06/20", "06/25"};
                // Race 0 is R-A on 06/20 and race 1 is R-B on 06/25, each on leaf 10.
                for (int r = 0; r < 2; ++r) {
                    e.IroBtnRaceAddClick();
                    e.ComboBoxGermRace->setCurrentIndex(
                        e.ComboBoxGermRace->findText(QString::fromUtf8(races[r])));
                    e.ComboBoxGermRaceChange();
                    e.MaskEditDay->setText(QString::fromUtf8(dates[r]));
                    e.EditLeaf->setText(QStringLiteral("10"));
                    if (r == 0)
                        for (int row = 0; row < 4; ++row) {
                            e.IroBtnInheritAddClick();
                            // Index row + 1 skips the combo's first entry, so rows 0 to 3 get L1
                            // to L4 in order.
                            e.ComboBoxInherit->setCurrentIndex(row + 1);
                            e.ComboBoxInheritChange();
                            e.ComboBoxInheritExit(row, e.ComboBoxInherit->currentText());
                            e.StringGridParams->item(row, scArea)->setText(QStringLiteral("25"));
                        }
                    // Race 0 sets lesions on rows 0 and 3 (L1, L4), and race 1 sets them on rows 1
                    // and 3 (L2, L4). These are the compatible pairs ticked in the lines editor.
                    e.StringGridParams->item(r, scLesion)->setText(QStringLiteral("3"));
                    e.StringGridParams->item(3, scLesion)->setText(QStringLiteral("3"));
                }
            },
            pick));

        TFormOrExecUp exec(*m);
        // A watcher of its own, because the editor is not closed by saving: it runs, waits until
        // the run has ended, then exits.
        guitest::ModalWatcher w;
        w.OnModal = [&](QWidget* win) {
            if (win != &exec) return;
            QTimer::singleShot(0, &exec, [&] {
                exec.EditTitle->setText(QStringLiteral("初めての実行"));
                exec.MaskEditDayCalcStart->setText(QStringLiteral("06/10"));
                exec.EditCalcDays->setText(QStringLiteral("40"));
                exec.EditWeather->setText(QStringLiteral("サンプル気象"));
                exec.EditEnv->setText(QStringLiteral("初めての栽培"));
                exec.EditGrow->setText(QStringLiteral("初めての生育"));
                exec.EditStump->setText(QStringLiteral("初めての株"));
                exec.SetPrintIndex(0);
                exec.IroBtnSimuExecuteClick();
                guitest::WhenTrue(
                    &exec, [&] { return !exec.Running(); }, [&] { exec.MenuExit->trigger(); });
            });
        };
        QVERIFY(exec.ExecuteNew());
        // The run's end notice must be the only message; any error would add another.
        QCOMPARE(w.Messages, QStringList({"シミュレーション終了"}));

        // The lesions of the races grew on the compatible lines.
        const auto table =
            ReadTextLines(m->ResultFolderName("初めての実行") + "/病斑数5mm累計.CSV");
        // Fields from the fourth on are read as numbers, and headings and other text count as 0.
        // The check therefore passes only if some lesion count is positive.
        long double most = 0;
        for (const std::string& line : table) {
            const auto items = SplitCommaText(line);
            for (std::size_t i = 3; i < items.size(); ++i)
                most = std::max(most, TextToFloatDef(items[i], 0));
        }
        QVERIFY2(most > 0, "no lesions in 病斑数5mm累計");
    }
};

QTEST_MAIN(TestNewUser)
#include "test_newuser.moc"
