// The weather windows: the hub (show, save keeping every value, refusals, delete,
// close), the new-set chooser, the AMeDAS chooser (download layout, stations, reading
// off the window thread), the day editor, the dew chooser, the merge window, the print
// report, the way in from the weather list and the execution editor, and a new set made
// from the windows alone that a simulation then runs on.
#include "GuiTestUtil.h"

#include "IroBtn.h"
#include "OrDataLS.h"
#include "OrExecPR.h"
#include "OrExecUp.h"
#include "OrGuiUtil.h"
#include "OrPrintUtil.h"
#include "OrWeatAm.h"
#include "OrWeatLS.h"
#include "OrWeatMG.h"
#include "OrWeatNw.h"
#include "OrWeatPR.h"
#include "OrWeatUp.h"
#include "OrWeatVw.h"
#include "OrWeatWt.h"
#include "OrWeath.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Builds "<temporary folder>/<sub>/" with a trailing slash and creates it. The slash matters
// because the tests join file names straight onto the folder string; the print check, for one,
// appends the PDF name to WeatherDir without a separator.
std::string SubDir(const QTemporaryDir& d, const char* sub) {
    const std::string path = d.path().toStdString() + "/" + sub + "/";
    fs::create_directories(path);
    return path;
}

// A set of three July days with distinct values, saved under the title.
void WriteSet(TDMOrManage& m, const std::string& title, const char* from = "07/01",
              const char* to = "07/03") {
    // The set is made by hand over the given span. Its year comes from the date passed in, which
    // is why the tests later expect dates in 2026, such as a StartDate of 2026/5/1.
    TWeather w(m);
    w.GenerateByHand(from, to, EncodeDate(2026, 1, 1));
    // Each day i gets its own values so the tests can tell days and periods apart. Day 1, period 1
    // has temperature 20 + 1 + 0.1 = 21.1, which the hub expects in row 1. Day 2, period 7 gives
    // 22.7, and precipitation on day 1 is 2.5.
    for (int i = 0; i < w.DayCount(); ++i) {
        TWeatherDay d = w.GetDay(i);
        d.Precipitation = 1.5L + i;
        d.Sunshine = 4.0L;
        for (std::size_t p = 0; p < 8; ++p) {
            d.Temperature[p] = 20.0L + i + 0.1L * static_cast<long double>(p);
            // Wind cycles 0,1,2,3,0,1,2,3 over the eight periods, so Wind[1] is 1. Rain is set
            // only in period 2, which is the cell the hub shows as "○".
            d.Wind[p] = static_cast<std::int32_t>(p % 4);
            d.Rain[p] = p == 2 ? 1 : 0;
        }
        // Only the first dew slot is filled. The dew chooser test later replaces these values from
        // the dew file.
        d.DewOnset[0] = 19.5L;
        d.DewEnd[0] = 7.0L;
        w.SetDay(i, d);
    }
    // The set is written under the manager's file name for the title, so the windows can find it
    // by title alone.
    w.SaveToFile(m.WeatherFileName(title));
}

// Returns an empty string when the cell has no item, so a comparison against it fails instead of
// reading through a null item.
QString Text(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Runs f, from the event loop, once w is the window on top (a message box over it has
// been answered).
void WhenOnTop(QWidget* w, std::function<void()> f) {
    // Polls every 20 ms from the event loop until w is the active modal widget, re-arming a fresh
    // timer each time rather than looping. Because w is the timer's context object, Qt drops the
    // pending call if w is destroyed first.
    QTimer::singleShot(20, w, [w, f] {
        if (QApplication::activeModalWidget() == w)
            f();
        else
            WhenOnTop(w, f);
    });
}

// "yyyy/m/d h:00:00" of an hour 1..24 of the date (24: 0:00 of the next date).
std::string DateHour(double date, int hour) {
    // Hour 24 becomes 0:00 of the next day. For example, 2010/6/1 at hour 24 gives "2010/6/2
    // 0:00:00", while hour 1 gives "2010/6/1 1:00:00", the text the AMeDAS chooser shows for its
    // first row.
    if (hour == 24) {
        date += 1;
        hour = 0;
    }
    // std::to_string adds no leading zeros, so the month, day and hour come out as "6", "1" and
    // "1", matching the unpadded text expected in the preview.
    int y = 0, mo = 0, d = 0;
    DecodeDate(date, y, mo, d);
    return std::to_string(y) + "/" + std::to_string(mo) + "/" + std::to_string(d) + " " +
           std::to_string(hour) + ":00:00";
}

// The sample station file (年月日,時,気温,降水量,風速,風向,日照時間) as the download site
// would give it, with one block of columns per station.
std::vector<std::string> SampleAsDownload(const std::vector<std::string>& stations) {
    // There are five heading lines: a time stamp, a blank line, the station-name row, the item
    // headings and the quality-marker row. Data lines start after index 4, so the first data
    // column is 1, the date and hour.
    std::vector<std::string> lines = {"ダウンロードした時刻：2010/10/01 08:00:00", "", "",
                                      "年月日時", ""};
    // Each station appends exactly nine columns to each heading row. Its block is value and
    // quality for temperature, precipitation and wind speed, then wind direction alone, then
    // sunshine value and quality. The second station's columns therefore sit nine to the right of
    // the first's.
    for (const std::string& st : stations) {
        for (int i = 0; i < 9; ++i) lines[2] += "," + st;
        lines[3] +=
            ",気温(℃),気温(℃),降水量(mm),降水量(mm),風速(m/s),風速(m/"
            "s),風向,日照時間(時間),日照時間(時間)";
        lines[4] += ",,品質情報,,品質情報,,品質情報,,,品質情報";
    }
    // A "999" item becomes an empty value with quality figure 1. Any other item keeps its value
    // with quality figure 8, the figure the chooser shows when a quality column is picked.
    auto q = [](const std::string& v) { return v == "999" ? std::string(",1") : v + ",8"; };
    // Reads the sample table and skips any line with fewer than seven items, or whose hour or date
    // does not parse. This drops the sample's own heading line.
    for (const std::string& l :
         ReadTextLines(std::string(KEV_SAMPLES_DIR) + "/import/amedas-sample.csv")) {
        const auto items = SplitCommaText(l);
        int hour = 0;
        double date = 0;
        if (items.size() < 7 || !TryStrToInt(items[1], hour) || !TryStrToDate(items[0], date))
            continue;
        std::string line = DateHour(date, hour);
        // Every station gets the same values, so a two-station file differs only in where the
        // columns are. Wind direction (items[5]) is written without a quality column.
        for (std::size_t i = 0; i < stations.size(); ++i)
            line += "," + q(items[2]) + "," + q(items[3]) + "," + q(items[4]) + "," + items[5] +
                    "," + q(items[6]);
        lines.push_back(line);
    }
    return lines;
}

// Writes the lines into the temporary folder and returns the full path, so the caller can hand it
// to the manager as an import file.
std::string WriteLines(const QTemporaryDir& dir, const std::string& name,
                       const std::vector<std::string>& lines) {
    const std::string path = dir.path().toStdString() + "/" + name;
    WriteTextLines(path, lines);
    return path;
}

// Compares the day counts first, then each day with the day type's ==. On a mismatch, the failure
// text is the date of the first day that differs.
void ExpectSameDays(const TWeather& a, const TWeather& b) {
    QCOMPARE(a.DayCount(), b.DayCount());
    for (int i = 0; i < a.DayCount(); ++i)
        QVERIFY2(a.GetDay(i) == b.GetDay(i), DateToText(a.GetDay(i).Date).c_str());
}

}  // namespace

// Qt Test runs each private slot as one test, with initTestCase before all of them. Every test
// builds its own temporary folder and manager, so no state passes between tests.
class TestWeather : public QObject {
    Q_OBJECT
private slots:
    // Set once for the whole run so that printing writes PDF files, as the print test expects,
    // instead of going to a printer.
    void initTestCase() { OrPrintToPdfOnly = true; }

    // ---- The hub ----------------------------------------------------------------

    void hubShowsTheSetAndSavingKeepsEveryValueNotEdited() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        WriteSet(*m, "w1");
        // The hub is shown modally by ExecuteUpdate. The checks and the save therefore happen in
        // OnModal, which is handed each modal window while the hub's loop runs.
        TFormOrWeatVw hub(*m);
        guitest::ModalWatcher w;
        bool checked = false;
        w.OnModal = [&](QWidget* win) {
            if (win != &hub) return;
            // In update mode the window title ends in "(修正)", and the grid has one row per day and
            // 50 columns. Row 1 reads 21.1 and "○" from the values WriteSet gave day 1. The merge
            // menu is visible and the day-editor button is enabled.
            checked = hub.windowTitle() == QStringLiteral("ｼﾐｭﾚｰｼｮﾝ気象データ設定 (修正)") &&
                      hub.EditTitle->text() == QStringLiteral("w1") &&
                      hub.StaticTextKikan->text() == QStringLiteral("07/01～07/03") &&
                      hub.StringGridWeather->rowCount() == 3 &&
                      hub.StringGridWeather->columnCount() == 50 &&
                      Text(hub.StringGridWeather, 1, WeatherColTemperature + 1) ==
                          QStringLiteral("21.1") &&
                      Text(hub.StringGridWeather, 1, WeatherColRain + 2) == QStringLiteral("○") &&
                      Text(hub.StringGridWeather, 1, WeatherColDate) == QStringLiteral("07/02") &&
                      hub.MenuMerge->isVisible() && hub.IroBtnOrWeatUP->isEnabled();
            // The window is sized before it is grabbed so that the saved picture shows enough of
            // the wide grid.
            hub.resize(1200, 400);
            guitest::Grab(&hub, QStringLiteral("OrWeatVw"));
            // Values finer than the display, and a copied day, held in memory.
            hub.Weather->Days[1].Temperature[0] = 12.34L;
            hub.Weather->Days[2].Copied = 1;
            hub.ShowWeather();
            // A cell whose text differs from what the hub drew is taken.
            hub.StringGridWeather->item(0, WeatherColWind)->setText(QStringLiteral("5"));
            // The save is posted to the event loop so that it runs inside the hub's modal loop
            // after OnModal returns. ExecuteUpdate then returns the outcome of that save.
            QTimer::singleShot(0, &hub, [&hub] { hub.MenuSave->trigger(); });
        };
        QVERIFY(hub.ExecuteUpdate(QStringLiteral("w1")));
        QVERIFY(checked);
        QCOMPARE(w.Messages, QStringList());
        QCOMPARE(hub.Weather->Days[1].Temperature[0], 12.34L);  // not rounded through the display
        TWeather saved(*m);
        saved.LoadFromFile(m->WeatherFileName("w1"));
        // The file holds one decimal, so 12.34 comes back as 12.3 even though the hub kept 12.34
        // in memory.
        QCOMPARE(saved.GetDay(1).Temperature[0], 12.3L);  // the file keeps one decimal
        QCOMPARE(saved.GetDay(2).Copied, std::uint8_t(1));
        QCOMPARE(saved.GetDay(0).Wind[0], 5);
        QCOMPARE(saved.GetDay(0).Wind[1], 1);
        // Day 2, period 7 was never edited: 20 + 2 + 0.7 = 22.7 comes through the save unchanged.
        QCOMPARE(saved.GetDay(2).Temperature[7], 22.7L);

        // With an empty title, neither entry point shows the window. Both return false.
        QVERIFY(!hub.ExecuteUpdate(QString()));
        QVERIFY(!hub.ExecuteDelete(QString()));
    }

    void hubSaveRefusals() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        WriteSet(*m, "w1");
        WriteSet(*m, "w2");
        const std::string before = ReadTextLines(m->WeatherFileName("w2")).at(1);

        TFormOrWeatVw hub(*m);
        // The set is loaded straight into the hub without ExecuteUpdate, so the hub is not in
        // update mode for w1. That is why a save under "w1" is refused as a duplicate.
        hub.Weather->LoadFromFile(m->WeatherFileName("w1"));
        // Returns the text of the exception SaveData throws, or an empty string when the save went
        // through.
        auto refusal = [&](const QString& title) {
            hub.EditTitle->setText(title);
            try {
                hub.SaveData();
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        // A new set has no file of its own: even the title it was given is checked.
        QCOMPARE(refusal(QString()), QStringLiteral("タイトルが入力されていないと登録できません"));
        QCOMPARE(refusal(QStringLiteral("w2")), QStringLiteral("同じ名前のタイトルが存在します"));
        QCOMPARE(refusal(QStringLiteral("w1")), QStringLiteral("同じ名前のタイトルが存在します"));
        // A title leading out of the weather folder is refused with some message. The next line
        // checks that no file appeared beside the folder.
        QVERIFY(!refusal(QStringLiteral("../外")).isEmpty());
        QVERIFY(!fs::exists(fs::path(m->WeatherDir) / ".." / "外.OWE"));
        QCOMPARE(ReadTextLines(m->WeatherFileName("w2")).at(1), before);
        {
            // Leaving the title field reports the duplicate in a message box and returns false
            // instead of throwing.
            guitest::ModalWatcher w;
            hub.EditTitle->setText(QStringLiteral("w2"));
            QVERIFY(!hub.EditTitleExit());
            QCOMPARE(w.Messages, QStringList({"同じ名前のタイトルが存在します"}));
        }

        // Renaming a set in update mode writes a new file and leaves the old one.
        TFormOrWeatVw update(*m);
        guitest::ModalWatcher w;
        w.OnModal = [&](QWidget* win) {
            if (win != &update) return;
            // The title is changed inside the modal loop of an update-mode hub. Saving under the
            // new name must leave w1's file in place.
            update.EditTitle->setText(QStringLiteral("w3"));
            QTimer::singleShot(0, &update, [&update] { update.MenuSave->trigger(); });
        };
        QVERIFY(update.ExecuteUpdate(QStringLiteral("w1")));
        QVERIFY(fs::exists(m->WeatherFileName("w1")));
        QVERIFY(fs::exists(m->WeatherFileName("w3")));
    }

    // Titles that would lead out of the weather folder are refused where they become a
    // path: opening a set, leaving the title field, the source of a merge.
    void titlesThatLeaveTheWeatherFolderAreRefused() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        WriteSet(*m, "w1");
        // The path climbs out and back in to the real w1 file. It is refused although the file
        // exists, because the title itself holds a "/".
        const QString outside = QStringLiteral("../気象/w1");  // the real file, named from outside
        const QString message =
            QStringLiteral("タイトル「../気象/w1」には「/」や「\\」は使えません");
        TFormOrWeatVw hub(*m);
        // Both entry points throw the same message before the window is ever shown, as the
        // visibility check confirms.
        QCOMPARE(guitest::ThrownMessage([&] { hub.ExecuteUpdate(outside); }), message);
        QCOMPARE(guitest::ThrownMessage([&] { hub.ExecuteDelete(outside); }), message);
        QVERIFY(!hub.isVisible());
        hub.Weather->LoadFromFile(m->WeatherFileName("w1"));
        {
            guitest::ModalWatcher w;
            hub.EditTitle->setText(outside);
            // The same title typed into the field is reported through a message box, and the field
            // exit returns false.
            QVERIFY(!hub.EditTitleExit());
            QCOMPARE(w.Messages, QStringList({message}));
        }
        TWeather target(*m);
        target.LoadFromFile(m->WeatherFileName("w1"));
        TFormOrWeatMG mg(*m, target);
        // The merge window refuses the source title the same way, and Source stays null.
        QCOMPARE(guitest::ThrownMessage([&] { mg.LoadSource(outside, false); }), message);
        QVERIFY(!mg.Source);
    }

    void hubAsksOnClosingAndDeletesAfterTheQuestion() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        WriteSet(*m, "w1");
        {
            // Closed by the close box: the question, also without a change; "いいえ"
            // closes without saving. "破棄して終了(&X)" never asks.
            {
                TFormOrWeatVw hub(*m);
                // The watcher answers the question with NoRole, the "いいえ" button. ExecuteUpdate
                // must then return false, and nothing is saved.
                guitest::ModalWatcher w(QMessageBox::NoRole);
                w.OnModal = [&](QWidget* win) {
                    // reject() stands for the close box. It asks the question even though nothing
                    // was changed.
                    if (win == &hub) QTimer::singleShot(0, &hub, [&hub] { hub.reject(); });
                };
                QVERIFY(!hub.ExecuteUpdate(QStringLiteral("w1")));
                QCOMPARE(w.Messages, QStringList({"データを保存して終了しますか？"}));
            }
            TFormOrWeatVw again(*m);
            guitest::ModalWatcher none;
            none.OnModal = [&](QWidget* win) {
                if (win == &again)
                    QTimer::singleShot(0, &again, [&again] { again.MenuExit->trigger(); });
            };
            QVERIFY(!again.ExecuteUpdate(QStringLiteral("w1")));
            QCOMPARE(none.Messages, QStringList());
        }
        // false answers the delete question with RejectRole, which cancels; true confirms. The
        // file must be gone only in the confirmed case.
        for (bool answerOk : {false, true}) {
            TFormOrWeatVw hub(*m);
            guitest::ModalWatcher w(answerOk ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
            bool checked = false;
            bool stayed = false;
            w.OnModal = [&](QWidget* win) {
                if (win != &hub) return;
                // Delete mode renames the save item to "削除して終了(&D)". It hides the merge item and
                // its separator and disables the day-editor button and the title panel, while the
                // dew item stays visible.
                checked = hub.windowTitle().endsWith(QStringLiteral(" (削除)")) &&
                          hub.MenuSave->text() == QStringLiteral("削除して終了(&D)") &&
                          !hub.MenuMerge->isVisible() && !hub.MenuSepMerge->isVisible() &&
                          hub.MenuDew->isVisible() && !hub.IroBtnOrWeatUP->isEnabled() &&
                          !hub.PanelTitle->isEnabled();
                // The delete runs from the event loop. If it was cancelled the hub is still open,
                // so the test leaves with the exit menu to let ExecuteDelete return.
                QTimer::singleShot(0, &hub, [&] {
                    hub.MenuSave->trigger();
                    stayed = hub.isVisible();
                    if (stayed) hub.MenuExit->trigger();
                });
            };
            QCOMPARE(hub.ExecuteDelete(QStringLiteral("w1")), answerOk);
            QVERIFY(checked);
            QCOMPARE(stayed, !answerOk);  // cancelled: the window stays open
            QCOMPARE(w.Messages, QStringList({"削除して良いですか？"}));
            QCOMPARE(fs::exists(m->WeatherFileName("w1")), !answerOk);
        }
    }

    // ---- The new-set chooser ------------------------------------------------------

    void newSetByHandAndCancel() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        {
            TFormOrWeatNw nw;
            // A fresh chooser starts at tag 4 with the start field disabled. Setting tag 3 enables
            // it; the by-hand test uses that tag.
            QCOMPARE(nw.Tag(), 4);
            QVERIFY(!nw.MaskEditStart->isEnabled());
            nw.SetTag(3);
            QVERIFY(nw.MaskEditStart->isEnabled());
            nw.show();
            guitest::Grab(&nw, QStringLiteral("OrWeatNw"));
        }
        {
            TFormOrWeatVw hub(*m);
            guitest::ModalWatcher w;
            int chooserSeen = 0;
            QString period;
            w.OnModal = [&](QWidget* win) {
                if (auto* nw = qobject_cast<TFormOrWeatNw*>(win)) {
                    ++chooserSeen;
                    nw->SetTag(3);
                    // First a backward span (refused, the chooser comes back), then a good one.
                    nw->MaskEditStart->setText(chooserSeen == 1 ? QStringLiteral("09/30")
                                                                : QStringLiteral("05/01"));
                    nw->MaskEditEnd->setText(chooserSeen == 1 ? QStringLiteral("05/01")
                                                              : QStringLiteral("09/30"));
                    QTimer::singleShot(0, nw, [nw] {
                        nw->IroBtnExecute->click();
                        nw->setProperty("guitestHandled",
                                        false);  // it comes back after the refusal
                    });
                } else if (win == &hub) {
                    period = hub.StaticTextKikan->text();
                    hub.EditTitle->setText(QStringLiteral("手入力"));
                    QTimer::singleShot(0, &hub, [&hub] { hub.MenuSave->trigger(); });
                }
            };
            QVERIFY(hub.ExecuteNew());
            QCOMPARE(chooserSeen, 2);
            QCOMPARE(w.Messages, QStringList({"生成範囲の開始日が終了日より後になっています"}));
            QCOMPARE(period, QStringLiteral("05/01～09/30"));
            QCOMPARE(hub.windowTitle(), QStringLiteral("ｼﾐｭﾚｰｼｮﾝ気象データ設定 (新規追加)"));
            TWeather saved(*m);
            saved.LoadFromFile(m->WeatherFileName("手入力"));
            // From 05/01 to 09/30 is 31 + 30 + 31 + 31 + 30 = 153 days. The start year comes from
            // the manager, giving 2026/5/1.
            QCOMPARE(saved.DayCount(), 153);
            QCOMPARE(saved.StartDate, EncodeDate(2026, 5, 1));
        }

        // "ｷｬﾝｾﾙ": nothing is shown, false.
        TFormOrWeatVw cancelled(*m);
        guitest::ModalWatcher c;
        bool hubShown = false;
        // Any modal window other than the chooser counts as the hub being shown, which must not
        // happen after "ｷｬﾝｾﾙ".
        c.OnModal = [&](QWidget* win) {
            if (auto* nw = qobject_cast<TFormOrWeatNw*>(win))
                QTimer::singleShot(0, nw, [nw] { nw->IroBtnCancel->click(); });
            else
                hubShown = true;
        };
        QVERIFY(!cancelled.ExecuteNew());
        QVERIFY(!hubShown);
    }

    void newSetFromAMorvicanFileOrAnotherSetThroughTheirLists() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2010);
        m->WeatherDir = SubDir(dir, "気象");
        m->MorvicanDir = std::string(KEV_SAMPLES_DIR) + "/morvican/";
        WriteSet(*m, "w1");
        // New titles begin with today's date as "yyyy-mm-dd", followed by "作成" and the name of the
        // source that was chosen.
        const QString today = Q(FormatDateTime("yyyy-mm-dd", Today()));
        const struct {
            int tag;
            const char* listClass;
            QString title;
            const char* period;
        } ways[] = {
            {1, "TFormOrBltmLS", today + QStringLiteral("作成サンプル地点 MORVICANファイル"),
             "07/01～08/31"},
            {2, "TFormOrWeatLS", today + QStringLiteral("作成w1"), "07/01～07/03"},
        };
        for (const auto& way : ways) {
            TFormOrWeatVw hub(*m);
            guitest::ModalWatcher w;
            QString listSeen, title, period;
            w.OnModal = [&](QWidget* win) {
                if (auto* nw = qobject_cast<TFormOrWeatNw*>(win)) {
                    nw->SetTag(way.tag);
                    QTimer::singleShot(0, nw, [nw] { nw->IroBtnExecute->click(); });
                } else if (auto* list = qobject_cast<TFormOrDataLS*>(win)) {
                    // The class name of the list that appeared is recorded, to prove which list
                    // each tag opens.
                    listSeen = QString::fromLatin1(list->metaObject()->className());
                    // The list's update command stands in for picking the highlighted entry.
                    QTimer::singleShot(0, list, [list] { list->MenuUpdateClick(); });  // the pick
                } else if (win == &hub) {
                    title = hub.EditTitle->text();
                    period = hub.PeriodText();
                    QTimer::singleShot(0, &hub, [&hub] { hub.MenuExit->trigger(); });
                }
            };
            QVERIFY(!hub.ExecuteNew());  // left with "破棄して終了(&X)"
            QCOMPARE(listSeen, QString::fromLatin1(way.listClass));
            QCOMPARE(title, way.title);
            QCOMPARE(period, QString::fromUtf8(way.period));
            QCOMPARE(w.Messages, QStringList());
        }
    }

    // ---- The AMeDAS chooser ---------------------------------------------------------

    void amedasChooserOnADownloadedFileWithTwoStations() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2010);
        const std::string path = WriteLines(dir, "data.csv", SampleAsDownload({"第一", "第二"}));
        m->AmedasPath = path;
        TFormOrWeatAm am(*m);
        // LoadPreview reads the file, recognises the download layout with its two stations, and
        // proposes the entry columns and the span.
        am.LoadPreview();
        QCOMPARE(am.Source().Format, TAmedasFormat::Download);
        QCOMPARE(am.ComboBoxStation->count(), 2);
        QVERIFY(am.ComboBoxStation->isEnabled());
        // Row 4 of the entries is the temperature, at column 2, the first station's first value
        // column. The preview's third column shows each entry's value in the selected data row,
        // for example "15.9" at 2010/6/1 1:00.
        QCOMPARE(am.EntryTexts(), QStringList({"1", "1", "4", "6", "2", "9"}));
        QCOMPARE(am.EditFrom->text(), QStringLiteral("2010/06/01"));
        QCOMPARE(am.EditTo->text(), QStringLiteral("2010/09/29"));
        QCOMPARE(am.SelectedPreviewRow(), 1);
        QCOMPARE(am.StringGridItem->item(0, 2)->text(), QStringLiteral("2010/6/1 1:00:00"));
        QCOMPARE(am.StringGridItem->item(4, 2)->text(), QStringLiteral("15.9"));

        // The second station's columns; typing an entry refreshes its value.
        am.ComboBoxStation->setCurrentIndex(1);
        am.ComboBoxStationChange();
        // Picking the second station moves the proposals nine columns right, one station block: 2
        // becomes 11, 4 becomes 13, and so on. The first two entries keep the date and hour
        // column.
        QCOMPARE(am.EntryTexts(), QStringList({"1", "1", "13", "15", "11", "18"}));
        am.StringGridItem->item(4, 1)->setText(QStringLiteral("12"));
        // Column 12 is the second station's temperature quality column, so the preview shows the
        // quality figure 8 that SampleAsDownload wrote.
        QCOMPARE(am.StringGridItem->item(4, 2)->text(), QStringLiteral("8"));  // the quality figure
        // Selecting preview row 2 makes the value column show the second hour.
        am.SelectPreviewRow(2);
        QCOMPARE(am.StringGridItem->item(0, 2)->text(), QStringLiteral("2010/6/1 2:00:00"));

        am.show();
        am.resize(1000, 640);
        guitest::Grab(&am, QStringLiteral("OrWeatAm"));

        // A quality column as the temperature is refused by the import; the window stays.
        guitest::ModalWatcher w;
        // The import runs off the window thread, so the test waits for Busy to clear and for the
        // error box. After the refusal, the window stays open with OK enabled and no set.
        am.IroBtnOkClick();
        QTRY_VERIFY(!am.Busy());
        QTRY_COMPARE(w.Messages.size(), 1);
        QVERIFY(w.Messages[0].contains(
            QStringLiteral("気温 の項目位置 12 列目は値の列ではありません")));
        QVERIFY(am.isVisible());
        QVERIFY(am.IroBtnOk->isEnabled());
        QVERIFY(!am.Weather);

        // Read off the window thread: the click returns at once, a second click and
        // closing do nothing meanwhile.
        am.StringGridItem->item(4, 1)->setText(QStringLiteral("11"));
        am.IroBtnOkClick();
        const bool busyAfterClick = am.Busy();
        const bool okDisabled = !am.IroBtnOk->isEnabled();
        // The second click and the close come while the read is running, and both must be ignored.
        // The window closes itself with mrOk once the read ends.
        am.IroBtnOkClick();
        am.close();
        QVERIFY(busyAfterClick);
        QVERIFY(okDisabled);
        QTRY_VERIFY(!am.isVisible());
        QCOMPARE(am.result(), int(mrOk));
        QVERIFY(am.Weather);
        QCOMPARE(am.Message, std::string("結束値を平均にて設定しました"));
        // The title is built from the file's base name and the chosen station. From 2010/06/01 to
        // 2010/09/29 is 30 + 31 + 31 + 29 = 121 days.
        QCOMPARE(am.Weather->Title, std::string("data(第二)アメダスファイル"));
        QCOMPARE(am.Weather->DayCount(), 121);
        QCOMPARE(m->AmedasPath, path);  // the file is remembered
    }

    // The sample's POWER season: its description, the proposed columns (YEAR and HR,
    // the DNI as sunshine, the humidity), the span, and the dew from the humidity.
    void amedasChooserOnAPowerFile() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2010);
        m->AmedasPath = std::string(KEV_SAMPLES_DIR) + "/import/power-losbanos-constructed.csv";
        TFormOrWeatAm am(*m);
        am.LoadPreview();
        QCOMPARE(am.Source().Format, TAmedasFormat::Power);
        QVERIFY(am.LabelFormat->text().contains(QStringLiteral("緯度 14.1700, 経度 121.2500")));
        // The POWER file gets its own proposals, including a humidity column. This is what enables
        // the dew check box.
        QCOMPARE(am.EntryTexts(), QStringList({"1", "4", "6", "7", "5", "10"}));
        QCOMPARE(am.EditHumidity->text(), QStringLiteral("8"));
        QVERIFY(am.CheckBoxDew->isEnabled());
        QCOMPARE(am.EditFrom->text(), QStringLiteral("2010/06/01"));
        QCOMPARE(am.EditTo->text(), QStringLiteral("2010/09/30"));
        // Row 1 of the entries shows "0" in the value column, the HR item of the selected data
        // row.
        QCOMPARE(am.StringGridItem->item(1, 2)->text(), QStringLiteral("0"));  // HR of row 1

        am.show();
        am.resize(1000, 640);
        guitest::Grab(&am, QStringLiteral("OrWeatAmPower"));
        // With dew checked, dew times are worked out from the humidity, so day 0 gets a positive
        // onset. From 06/01 to 09/30 is 122 days.
        am.CheckBoxDew->setChecked(true);
        am.IroBtnOkClick();
        QTRY_VERIFY(!am.isVisible());
        QVERIFY(am.Weather);
        QCOMPARE(am.Weather->DayCount(), 122);
        QVERIFY(am.Weather->GetDay(0).DewOnset[0] > 0);
        // The import's notes must mention the humidity column by its POWER name.
        QVERIFY(std::any_of(am.Notes.begin(), am.Notes.end(), [](const std::string& n) {
            return n.find("RH2M") != std::string::npos;
        }));

        // A file in UTC: refused until the offset is typed.
        std::vector<std::string> lines = ReadTextLines(m->AmedasPath);
        // Only the header line starting with "Dates" is edited, swapping its first "LST" for
        // "UTC", so the rest of the file stays as in the sample.
        for (std::string& l : lines)
            if (l.rfind("Dates", 0) == 0) l.replace(l.find("LST"), 3, "UTC");
        const std::string utc = WriteLines(dir, "utc.csv", lines);
        m->AmedasPath = utc;
        TFormOrWeatAm second(*m);
        {
            guitest::ModalWatcher w;
            second.LoadPreview();
            QTRY_COMPARE(w.Messages.size(), 1);
            // Without an offset the UTC file is refused, with a message naming the expected time
            // standard. Once "+8" is typed, the same file reads as POWER, and the label shows the
            // offset.
            QVERIFY(w.Messages[0].contains(QStringLiteral("time-standard=LST")));
        }
        QVERIFY(second.EditUtcOffset->isEnabled());
        second.EditUtcOffset->setText(QStringLiteral("+8"));
        second.LoadPreview();
        QCOMPARE(second.Source().Format, TAmedasFormat::Power);
        QVERIFY(second.LabelFormat->text().contains(QStringLiteral("UTC+8")));
    }

    void amedasChooserCloseBoxAsks() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2010);
        m->AmedasPath = std::string(KEV_SAMPLES_DIR) + "/import/amedas-sample.csv";
        // The close box asks whether to take the shown data. AcceptRole makes Execute return true
        // with a set; RejectRole returns false with none.
        for (bool take : {false, true}) {
            TFormOrWeatAm am(*m);
            guitest::ModalWatcher w(take ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
            w.OnModal = [&](QWidget* win) {
                if (win == &am) QTimer::singleShot(0, &am, [&am] { am.close(); });
            };
            QCOMPARE(am.Execute(), take);
            QCOMPARE(w.Messages, QStringList({"表示のアメダスデータを選択しますか？"}));
            // The plain sample table is recognised as the table layout, not the download layout.
            QCOMPARE(am.Source().Format, TAmedasFormat::Table);
            QCOMPARE(bool(am.Weather), take);
        }
    }

    // ---- The day editor ---------------------------------------------------------------

    void dayEditorPagesStoresIntoTheDayShownAndKeepsValues() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        WriteSet(*m, "w1");
        TFormOrWeatVw hub(*m);
        hub.Weather->LoadFromFile(m->WeatherFileName("w1"));
        // A value finer than any field shows is placed on a day that is only shown, never typed
        // on. It must survive the editor untouched.
        hub.Weather->Days[2].Temperature[3] = 19.33333L;  // finer than any field shows
        hub.ShowWeather();
        hub.EditTitle->setText(QStringLiteral("編集中"));
        hub.show();
        // The editor opens on the day selected in the hub, day 1 (07/02). Its steps are recorded
        // so the path can be compared afterwards.
        hub.SelectDay(1);
        guitest::ModalWatcher w;
        QStringList steps;
        QList<bool> states;  // what was checked inside, looked at after the editor closed
        QStringList shown;
        w.OnModal = [&](QWidget* win) {
            auto* up = qobject_cast<TFormOrWeatUp*>(win);
            if (!up) return;
            QTimer::singleShot(0, up, [&, up] {
                steps << up->MaskEditDate->text();
                // On the middle day both step buttons are enabled, and the wetness grid is
                // disabled.
                states << (up->IroBtnPrev->isEnabled() && up->IroBtnNext->isEnabled())
                       << !up->StringGridWet->isEnabled();
                // Day 1 shows precipitation 1.5 + 1 = 2.5 and period 1 temperature 21.1, the
                // values WriteSet gave it.
                shown << up->EditRain->text() << up->StringGridTemp->item(0, 1)->text();
                guitest::Grab(up, QStringLiteral("OrWeatUp"));
                up->EditRain->setText(QStringLiteral("5.5"));
                up->StringGridTemp->item(0, 0)->setText(QStringLiteral("12.34"));
                // Clicking the rain cell of period 2 turns WriteSet's "○" into "×", and the day's
                // Rain[2] is saved as 0.
                QTest::mouseClick(
                    up->StringGridRain->viewport(), Qt::LeftButton, {},
                    up->StringGridRain->visualItemRect(up->StringGridRain->item(0, 2)).center());
                shown << up->StringGridRain->item(0, 2)->text();
                // F8 stores the typed values into 07/02 and steps to 07/03, the last day, where
                // the next button is disabled.
                QTest::keyClick(up->EditRain, Qt::Key_F8);
                steps << up->MaskEditDate->text();
                states << !up->IroBtnNext->isEnabled();  // the last day
                // Back to 2 July; another date typed there, then F8 without leaving the
                // field: the values typed stay with the day they were shown for, and the
                // step is taken from the date typed.
                QTest::keyClick(up->EditRain, Qt::Key_F7);
                steps << up->MaskEditDate->text();
                up->EditSun->setText(QStringLiteral("9.9"));
                up->MaskEditDate->setText(QStringLiteral("07/01"));
                // F8 pressed in the date field with 07/01 typed steps from the typed date to
                // 07/02. The sunshine 9.9 typed beforehand is stored into 07/02, the day it was
                // shown for.
                QTest::keyClick(up->MaskEditDate, Qt::Key_F8);
                steps << up->MaskEditDate->text();
                QTest::keyClick(up->EditRain, Qt::Key_F7);
                steps << up->MaskEditDate->text();
                states << !up->IroBtnPrev->isEnabled();  // the first day
                // A date outside the set is refused and the field shows the day again.
                up->MaskEditDate->setText(QStringLiteral("08/15"));
                // 08/15 lies outside 07/01～07/03. The field exit refuses it, reports it and puts
                // the shown day's date back.
                states << !up->MaskEditDateExit();
                steps << up->MaskEditDate->text();
                up->IroBtnEnd->click();
            });
        };
        hub.IroBtnOrWeatUPClick();
        // The editor visited 07/02, 07/03, 07/02, 07/02 again after the typed-date step, 07/01,
        // and finally 07/01 kept after the refusal.
        QCOMPARE(steps, QStringList({"07/02", "07/03", "07/02", "07/02", "07/01", "07/01"}));
        QCOMPARE(states, QList<bool>({true, true, true, true, true}));
        QCOMPARE(shown, QStringList({"2.5", "21.1", "×"}));
        QCOMPARE(w.Messages,
                 QStringList({"日付 08/15 は気象データの期間（07/01～07/03）にありません"}));
        const TWeatherDay d2 = hub.Weather->GetDay(1);
        QCOMPARE(d2.Precipitation, 5.5L);
        // The day stores 12.34 as typed, while the hub grid redraws it with one decimal as 12.3.
        QCOMPARE(d2.Temperature[0], 12.34L);  // as typed
        QCOMPARE(d2.Rain[2], std::uint8_t(0));
        QCOMPARE(Text(hub.StringGridWeather, 1, WeatherColTemperature), QStringLiteral("12.3"));
        QCOMPARE(Text(hub.StringGridWeather, 1, WeatherColPrecipitation), QStringLiteral("5.5"));
        // The sunshine typed on 2 July went to 2 July, not to the date typed.
        QCOMPARE(hub.Weather->GetDay(1).Sunshine, 9.9L);
        QCOMPARE(hub.Weather->GetDay(0).Sunshine, 4.0L);
        QCOMPARE(hub.Weather->GetDay(2).Temperature[3],
                 19.33333L);  // shown and stored, never typed: kept
        // After the editor closes, the hub selects the last day the editor showed, 07/01.
        QCOMPARE(hub.SelectedDay(), 0);
    }

    // ---- Dew, merge, print ------------------------------------------------------------

    void dewChooserAddsDewTimesOrChangesNothing() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2010);
        m->WeatherDir = SubDir(dir, "気象");
        // The set is made for 06/01～06/03 so that its days fall inside the dew file's dates.
        WriteSet(*m, "w1", "06/01", "06/03");
        m->MoistPath = std::string(KEV_SAMPLES_DIR) + "/import/dew-sample.csv";
        TFormOrWeatVw hub(*m);
        hub.Weather->LoadFromFile(m->WeatherFileName("w1"));
        hub.ShowWeather();
        {
            guitest::ModalWatcher w;
            w.OnModal = [&](QWidget* win) {
                auto* wt = qobject_cast<TFormOrWeatWt*>(win);
                if (!wt) return;
                QTimer::singleShot(0, wt, [wt] {
                    // The chooser proposes columns 1 to 4 with clearing off. The test only checks
                    // these defaults and accepts.
                    QCOMPARE(wt->EntryTexts(), QStringList({"1", "2", "3", "4"}));
                    QVERIFY(!wt->CheckBoxClear->isChecked());
                    wt->resize(1000, 600);
                    guitest::Grab(wt, QStringLiteral("OrWeatWt"));
                    wt->IroBtnOk->click();
                });
            };
            hub.MenuDewClick();
        }
        // The first day's onset, heavy-dew time and wetness flag now come from the dew file. After
        // the merge, the set's FileName is the dew file's path.
        QCOMPARE(Text(hub.StringGridWeather, 0, WeatherColDewOnset), QStringLiteral("20.5"));
        QCOMPARE(Text(hub.StringGridWeather, 0, WeatherColDewHeavy), QStringLiteral("22.9"));
        QCOMPARE(Text(hub.StringGridWeather, 0, WeatherColWetness + 3), QStringLiteral("1"));
        QCOMPARE(hub.Weather->FileName, m->MoistPath);

        // Columns past the end of the dew lines: the error, and the set as it was.
        const TWeatherDay before = hub.Weather->GetDay(1);
        guitest::ModalWatcher w;
        w.OnModal = [&](QWidget* win) {
            auto* wt = qobject_cast<TFormOrWeatWt*>(win);
            if (!wt) return;
            QTimer::singleShot(0, wt, [wt] {
                // Clearing is on, and the last entry points at column 14, past the end of the dew
                // lines. OK is refused with the shortage message.
                wt->CheckBoxClear->setChecked(true);
                wt->StringGridItem->item(3, 1)->setText(QStringLiteral("14"));
                wt->IroBtnOk->click();
                // A later timer presses Cancel once the error has been shown, so that MenuDewClick
                // can return.
                QTimer::singleShot(300, wt, [wt] { wt->IroBtnCancel->click(); });
            });
        };
        hub.MenuDewClick();
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(w.Messages[0].contains(QStringLiteral("項目が足りません")));
        // Even with clearing checked, the refused import leaves day 1 exactly as it was.
        QVERIFY(hub.Weather->GetDay(1) == before);
    }

    void mergeWindowMergesIntoACopyAndRefusesBadRanges() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        WriteSet(*m, "source", "08/10", "08/19");
        TWeather target(*m);
        // The target covers 08/01～08/30, 30 days. The source covers 08/10～08/19, 10 days.
        target.GenerateByHand("08/01", "08/30", EncodeDate(2026, 1, 1));
        target.FileName = "target.OWE";

        TFormOrWeatMG mg(*m, target);
        QCOMPARE(mg.LabelSpan->text(), QStringLiteral("08/01～08/30"));
        mg.MaskEditChangeStart->setText(QStringLiteral("08/25"));
        // Leaving the change-start field marks 08/25 on the target's picture.
        mg.MaskEditChangeStartExit();
        QCOMPARE(mg.ImageBase->Marks(), std::vector<double>{EncodeDate(2026, 8, 25)});
        {
            guitest::ModalWatcher w;
            // OK with no source loaded is refused with a message and returns false.
            QVERIFY(!mg.IroBtnOkClick());
            QCOMPARE(w.Messages,
                     QStringList({"合成データを取得する気象データが選択されていません"}));
        }
        mg.LoadSource(QStringLiteral("source"), false);
        QCOMPARE(mg.LabelSourceSpan->text(), QStringLiteral("08/10～08/19"));
        mg.MaskEditFrom->setText(QStringLiteral("08/01"));
        mg.MaskEditTo->setText(QStringLiteral("08/31"));
        // A copy range wider than the source is pulled back to the source's own span, and the band
        // on the source picture starts at 08/10.
        mg.RangeExit();
        QCOMPARE(mg.MaskEditFrom->text(), QStringLiteral("08/10"));  // kept inside the source
        QCOMPARE(mg.MaskEditTo->text(), QStringLiteral("08/19"));
        QCOMPARE(mg.ImageSource->BandFrom(), EncodeDate(2026, 8, 10));
        mg.show();
        guitest::Grab(&mg, QStringLiteral("OrWeatMG"));

        {
            guitest::ModalWatcher w;
            // A change start before the target's first day is refused. So is an empty mask, which
            // gets the invalid-date message, and no merged set is made.
            mg.MaskEditChangeStart->setText(QStringLiteral("07/31"));
            QVERIFY(!mg.IroBtnOkClick());
            QCOMPARE(w.Messages, QStringList({"入れ替え開始日が気象の開始日より前になっています"}));
            mg.MaskEditChangeStart->setText(QStringLiteral("  /  "));
            QVERIFY(!mg.IroBtnOkClick());
            QCOMPARE(w.Messages.size(), 2);
            QVERIFY(w.Messages[1].contains(QStringLiteral("正しい日付ではありません")));
            QVERIFY(!mg.Merged);
        }
        mg.MaskEditChangeStart->setText(QStringLiteral("08/25"));
        QVERIFY(mg.IroBtnOkClick());
        // Ten source days placed from 08/25 run to 08/25 + 9 = 09/03. The merged copy therefore
        // reaches past the target's 08/30, and the days placed are flagged as copied.
        QCOMPARE(mg.Merged->EndDate, EncodeDate(2026, 9, 3));
        QCOMPARE(mg.Merged->GetDay(mg.Merged->IndexOfDate(EncodeDate(2026, 8, 25))).Copied,
                 std::uint8_t(1));
        // The merge works on a copy, so the target keeps its 30 days.
        QCOMPARE(target.DayCount(), 30);  // the hub's set itself is not touched
    }

    void printReportWritesAPdfWithoutAPrinter() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        TFormOrWeatVw hub(*m);
        // 05/01～09/30 gives 153 rows, enough to run the report over several pages.
        hub.Weather->GenerateByHand("05/01", "09/30", EncodeDate(2026, 1, 1));
        hub.ShowWeather();
        hub.EditTitle->setText(QStringLiteral("印刷"));
        {
            guitest::ModalWatcher w;
            // The PDF goes into the weather folder, named after the title. The message reports the
            // full path.
            hub.MenuPrintClick();
            const QString pdf =
                QString::fromStdString(m->WeatherDir) + QStringLiteral("印刷_気象データリスト.pdf");
            QCOMPARE(w.Messages.size(), 1);
            QVERIFY2(w.Messages[0].contains(QString::fromStdString(m->WeatherDir)),
                     qPrintable(w.Messages[0]));
            QVERIFY2(w.Messages[0].contains(QStringLiteral("印刷_気象データリスト.pdf")),
                     qPrintable(w.Messages[0]));
            QVERIFY(QFileInfo(pdf).size() > 1000);
            // printed again: a second file beside the first, which stays
            w.Messages.clear();
            // A second print gets a "(2)" name, and the first file, checked again below, is kept.
            hub.MenuPrintClick();
            QCOMPARE(w.Messages.size(), 1);
            QVERIFY(w.Messages[0].contains(QStringLiteral("印刷_気象データリスト(2).pdf")));
            QVERIFY(QFileInfo(pdf).size() > 1000);
        }

        TFormOrWeatPR report;
        // The report takes the title, the period and the hub's grid: one heading per grid column
        // (50) and one row per day (153).
        report.SetData(hub.EditTitle->text(), hub.StaticTextKikan->text(), hub.StringGridWeather);
        QCOMPARE(report.Headings.size(), 50);
        QCOMPARE(report.Rows.size(), 153);
        QCOMPARE(report.Rows[0][0], QStringLiteral("05/01"));
        QImage page(1090, 760, QImage::Format_RGB32);  // A4 landscape at 96 dpi, margins off
        page.fill(Qt::white);
        QPainter p(&page);
        int pages = 1;
        // Paint calls the callback at each page break. pages counts the pages started, so it must
        // equal the count Paint returns; only the first page is saved as a picture.
        const int counted = report.Paint(p, QSizeF(1090, 760), [&] {
            if (pages++ == 1)  // the first page is the picture
                page.save(QStringLiteral(KEV_GRAB_DIR) + QStringLiteral("/OrWeatPR.png"));
            page.fill(Qt::white);
        });
        p.end();
        QCOMPARE(counted, pages);
        QVERIFY(counted >= 4);  // 153 days of 15-pixel lines

        // An empty table prints nothing.
        TFormOrWeatVw empty(*m);
        guitest::ModalWatcher none;
        empty.MenuPrintClick();
        QCOMPARE(none.Messages, QStringList({"印刷する気象データがありません"}));
    }

    // ---- The ways in ------------------------------------------------------------------

    void weatherListAndExecutionEditorOpenTheHub() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        m->WeatherDir = SubDir(dir, "気象");
        WriteSet(*m, "w1");
        TFormOrWeatLS list(*m);
        // The list is filled from the weather folder so that w1 is the entry the menu commands act
        // on.
        list.ListFiles();
        QStringList captions;
        guitest::ModalWatcher w;
        w.OnModal = [&](QWidget* win) {
            // Each hub that opens is recorded by window title and set title, then left with the
            // exit menu. The delete-mode hub is therefore left without deleting, and w1 still
            // exists at the end.
            if (auto* hub = qobject_cast<TFormOrWeatVw*>(win)) {
                captions << hub->windowTitle() + QLatin1Char(':') + hub->EditTitle->text();
                QTimer::singleShot(0, hub, [hub] { hub->MenuExit->trigger(); });
            } else if (auto* nw = qobject_cast<TFormOrWeatNw*>(win)) {
                captions << nw->windowTitle();
                QTimer::singleShot(0, nw, [nw] { nw->IroBtnCancel->click(); });
            }
        };
        // Update and delete open the hub on the listed set. New opens the chooser, which is
        // cancelled.
        list.MenuUpdateClick();
        list.MenuDeleteClick();
        list.MenuNewClick();
        TFormOrExecUp exec(*m);
        exec.EditWeather->setText(QStringLiteral("w1"));
        // The execution editor's view button opens the hub in update mode for the title typed in
        // its weather field.
        exec.IroBtnViewClick(0);
        QCOMPARE(
            captions,
            QStringList({"ｼﾐｭﾚｰｼｮﾝ気象データ設定 (修正):w1", "ｼﾐｭﾚｰｼｮﾝ気象データ設定 (削除):w1",
                         "新規気象データを作成する", "ｼﾐｭﾚｰｼｮﾝ気象データ設定 (修正):w1"}));
        QCOMPARE(w.Messages, QStringList());
        QVERIFY(fs::exists(m->WeatherFileName("w1")));
    }

    // A new user's road: a station file as downloaded today, read through the new-set
    // chooser and the AMeDAS chooser, dew times from the dew file, saved from the hub;
    // the set equals the sample weather set, and a simulation runs on it.
    void newSetFromADownloadedFileWithDewThenASimulation() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir, 2010);
        const fs::path samples(KEV_SAMPLES_DIR);
        const fs::path root(dir.path().toStdString());
        // The sample folders are copied into the temporary folder, so the save and the simulation
        // write only there.
        for (const char* sub : {"気象", "生育", "栽培", "遺伝系統", "株情報", "実行"})
            fs::copy(samples / sub, root / sub, fs::copy_options::recursive);
        fs::copy_file(samples / "菌動態.txt", root / "菌動態.txt");
        m->WeatherDir = (root / "気象").string() + "/";
        m->GrowDir = (root / "生育").string() + "/";
        m->EnvDir = (root / "栽培").string() + "/";
        m->InheritDir = (root / "遺伝系統").string() + "/";
        m->StumpDir = (root / "株情報").string() + "/";
        m->ExecDir = (root / "実行").string() + "/";
        // The fungus dynamics are loaded after their file has been copied next to the folders.
        m->LoadFungusDynamics();
        m->AmedasPath = WriteLines(dir, "data.csv", SampleAsDownload({"サンプル観測所"}));
        m->MoistPath = (samples / "import" / "dew-sample.csv").string();

        TFormOrWeatLS list(*m);
        list.ListFiles();
        // The watcher is held in a unique_ptr so it can be destroyed before the simulation part
        // installs its own.
        auto w = std::make_unique<guitest::ModalWatcher>();
        QString createdTitle;
        w->OnModal = [&](QWidget* win) {
            if (auto* nw = qobject_cast<TFormOrWeatNw*>(win)) {
                // The chooser's preselected way is taken; its existing comment names it as the
                // station file.
                QTimer::singleShot(0, nw, [nw] {
                    nw->IroBtnExecute->click();
                });  // the station file, checked at start
            } else if (auto* am = qobject_cast<TFormOrWeatAm*>(win)) {
                QTimer::singleShot(0, am, [am] { am->IroBtnOk->click(); });
            } else if (auto* wt = qobject_cast<TFormOrWeatWt*>(win)) {
                QTimer::singleShot(0, wt, [wt] { wt->IroBtnOk->click(); });
            } else if (auto* hub = qobject_cast<TFormOrWeatVw*>(win)) {
                // The hub opens under a message box, which the watcher must answer first.
                // WhenOnTop waits for that, then runs the dew chooser, and once the hub is on top
                // again gives the title and saves.
                WhenOnTop(hub, [&, hub] {
                    createdTitle = hub->EditTitle->text();
                    hub->MenuDew->trigger();
                    WhenOnTop(hub, [hub] {
                        hub->EditTitle->setText(QStringLiteral("取込"));
                        hub->MenuSave->trigger();
                    });
                });
            }
        };
        list.MenuNewClick();
        // The only message box in the whole path is the one about averaging, checked here.
        QCOMPARE(w->Messages, QStringList({"結束値を平均にて設定しました"}));
        w.reset();
        QCOMPARE(createdTitle, Q(FormatDateTime("yyyy-mm-dd", Today())) +
                                   QStringLiteral("作成data(サンプル観測所)アメダスファイル"));
        // Saving from the list's hub must show the new title in the list.
        QVERIFY(list.Titles().contains(QStringLiteral("取込")));
        TWeather made(*m), sample(*m);
        made.LoadFromFile(m->WeatherFileName("取込"));
        sample.LoadFromFile(m->WeatherFileName("サンプル気象"));
        // The set built from the download file plus the dew file must equal the sample weather set
        // day for day.
        ExpectSameDays(made, sample);

        TFormOrExecUp exec(*m);
        exec.FilePath = QString::fromStdString(m->ExecFileName("サンプル実行"));
        exec.EditMode = 1;
        // The sample execution is loaded first. Then the weather set and the number of days are
        // replaced before running.
        exec.LoadData();
        exec.EditWeather->setText(QStringLiteral("取込"));
        exec.EditCalcDays->setText(QStringLiteral("5"));
        exec.show();
        exec.SetPrintIndex(0);
        guitest::ModalWatcher run;
        // Every modal window in the run, including the end message, is closed so that the run can
        // finish.
        run.OnModal = [](QWidget* win) { win->close(); };
        exec.IroBtnSimuExecuteClick();
        // Running is polled for up to 120 seconds. After that the end message and the cumulative
        // lesion count CSV must be there.
        QTRY_VERIFY_WITH_TIMEOUT(!exec.Running(), 120000);
        QCOMPARE(run.Messages, QStringList({"シミュレーション終了"}));
        QVERIFY(fs::exists(m->ResultFolderName("サンプル実行") + "/病斑数5mm累計.CSV"));
    }
};

QTEST_MAIN(TestWeather)
#include "test_weather.moc"
