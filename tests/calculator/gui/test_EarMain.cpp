/*
 * Drives the main calculation window through its widgets and checks what reaches the graph window,
 * the settings file, message boxes, the clipboard and exported files. Each test starts and ends
 * with an emptied program folder, so settings written by one test never reach the next. Modal
 * windows are answered by ModalWatch and MessageWatch timers set up before the click that opens
 * them, because that click only returns once the window has closed. RateTexts turns curve points
 * into fixed six-decimal strings, so whole curves compare exactly against DesignTimeCurve: the
 * curve of the design-time fields, days 0 to 50 in steps of 10.
 */
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <functional>

#include "EarAMeDASGet.h"
#include "EarConsts.h"
#include "EarGerm5mmGet.h"
#include "EarGraph.h"
#include "EarGui.h"
#include "EarMain.h"
#include "WynFormat.h"
#include "WynIni.h"
#include "test_support.h"
#include "tests.h"

namespace {

// Formats each point as "day:rate" with six decimals, so curves compare as strings with no
// floating tolerance; day 10 at a rate of 1.6094171 becomes "10:1.609417".
std::vector<std::string> RateTexts(const std::vector<TBlastCount>& points) {
    std::vector<std::string> texts;
    for (const TBlastCount& p : points)
        texts.push_back(std::to_string(p.Day) + ":" + FormatFloat("0.000000", p.Rate));
    return texts;
}

// Several tests expect this curve back unchanged, so changing any design-time field value breaks
// all of them.
const std::vector<std::string> DesignTimeCurve = {
    "0:0.001400", "10:1.609417", "20:18.785077", "30:44.248979", "40:59.654487", "50:66.203447",
};

// The key tests check focus through QApplication::focusWidget, which needs the window shown,
// exposed and active.
void Show(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

}  // namespace

// Settings and PDF files left in the program folder would be read by the next window constructed.
void TestEarMain::init() { ClearProgramDir(); }

void TestEarMain::cleanup() { ClearProgramDir(); }

void TestEarMain::designTimeCurveThroughTheGraph() {
    TFormEarMain w;
    QCOMPARE(w.windowTitle(), QStringLiteral("HALVERIN"));
    QCOMPARE(w.Client()->size(), QSize(374, 506));
    QCOMPARE(w.font().pixelSize(), 12);
    w.EditTitle->setText(QStringLiteral("試験区A"));
    w.HeadingDate = EncodeDate(2008, 8, 5);

    std::vector<std::string> seen;
    long double eil = 0;
    double heading = 0;
    QString title;
    long double yMax = 0;
    // The watch must exist before the click, since ButtonCalc opens the graph modally and the
    // click returns only after the action has closed it.
    auto watch = ModalWatch::On<TFormEarGraph>([&](TFormEarGraph* g) {
        seen = RateTexts(g->Points());
        eil = g->EIL;
        heading = g->HeadingDate;
        title = g->Title();
        yMax = g->Scale().YMax;
        g->close();
    });
    w.ButtonCalc->click();
    // Exactly one graph window is opened per calculation.
    QCOMPARE(watch->seen, 1);
    QCOMPARE(seen, DesignTimeCurve);
    QCOMPARE(FloatToStr(eil), std::string("69.43"));
    QCOMPARE(heading, EncodeDate(2008, 8, 5));
    QCOMPARE(title, QStringLiteral("試験区A"));
    // The curve peaks at about 66.2 %, yet the Y axis still ends at 100.
    QCOMPARE(double(yMax), 100.0);

    // Only the title is written back.
    TIniFile ini(SettingsPath());
    QCOMPARE(ini.ReadString("Params", "title", "?"), std::string("試験区A"));
    QVERIFY(!ini.ValueExists("Params", "K"));
    QVERIFY(!ini.ValueExists("Params", "a"));
}

void TestEarMain::refusedParametersOpenNoGraph() {
    TFormEarMain w;
    w.EditInt->setText(QStringLiteral("0"));
    // Counts graph windows across all the refused clicks below; a refusal that still opened a
    // graph would raise seen above 0.
    auto graphs = ModalWatch::On<TFormEarGraph>([](TFormEarGraph* g) { g->close(); });
    {
        // Scoped so that each MessageWatch stops watching before the next case sets up its own.
        MessageWatch box;
        w.ButtonCalc->click();
        QCOMPARE(box.seen, 1);
        QCOMPARE(box.text, QString::fromUtf8(EarMsgIntervalZero));
    }
    QCOMPARE(graphs->seen, 0);
    // A refused calculation leaves no settings file, unlike a successful one, which writes the
    // title.
    QVERIFY(!QFile::exists(QString::fromStdString(SettingsPath())));

    // A MaxDays whose sequence would wrap past 65535 is refused as well.
    w.EditInt->setText(QStringLiteral("10"));
    // With an interval of 10, the day after 65530 would be 65540, past 65535, so the run is
    // refused rather than wrapped.
    w.EditMax->setText(QStringLiteral("65530"));
    {
        MessageWatch box;
        w.ButtonCalc->click();
        QCOMPARE(box.seen, 1);
        QCOMPARE(box.text, QString::fromUtf8(EarMsgDaysWrap));
    }
    QCOMPARE(graphs->seen, 0);

    // A base that is not positive can only come from the settings file.
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"), {"[Params]", "b=-0.9"});
    TFormEarMain fromFile;
    // The window shows the stored value as is; the refusal only comes when calculating.
    QCOMPARE(fromFile.Editb->text(), QStringLiteral("-0.9"));
    {
        MessageWatch box;
        fromFile.ButtonCalc->click();
        QCOMPARE(box.seen, 1);
        // The message names the offending field by its label.
        QCOMPARE(box.text, QString::fromStdString(Format(EarMsgBasePositive, {"定数項(b)"})));
    }
    QCOMPARE(graphs->seen, 0);
    // Ends the graph watch so it cannot close the graph of the next case before drawn sees it.
    graphs.reset();

    // a = 0 typed in the window is a curve: 0^(b^t) = 0 on every day.
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"), {"[Params]"});
    TFormEarMain zero;
    zero.Edita->setText(QStringLiteral("0"));
    std::vector<long double> rates;
    auto drawn = ModalWatch::On<TFormEarGraph>([&](TFormEarGraph* g) {
        for (const TBlastCount& c : g->Points()) rates.push_back(c.Rate);
        g->close();
    });
    MessageWatch none;
    zero.ButtonCalc->click();
    // Zero is taken without any message.
    QCOMPARE(none.seen, 0);
    QCOMPARE(drawn->seen, 1);
    QVERIFY(!rates.empty());
    QVERIFY(std::all_of(rates.begin(), rates.end(), [](long double r) { return r == 0; }));
}

void TestEarMain::keyFilterOfTheFields() {
    TFormEarMain w;
    Show(&w);

    w.EditK->clear();
    w.EditK->setFocus();
    // K takes digits only: the letter, point, minus and space are dropped, leaving "75".
    QTest::keyClicks(w.EditK, QStringLiteral("7a.-5 "));
    QCOMPARE(w.EditK->text(), QStringLiteral("75"));
    QTest::keyClick(w.EditK, Qt::Key_Backspace);
    QCOMPARE(w.EditK->text(), QStringLiteral("7"));

    // The day fields also take digits only, so "1.5" becomes "15".
    for (QLineEdit* e : {w.EditMax, w.EditInt}) {
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("1.5"));
        QCOMPARE(e->text(), QStringLiteral("15"));
    }
    // Real-valued fields keep digits and a point but drop the minus, the exponent letter and the
    // sign, so "-0.5e+x" becomes "0.5".
    for (QLineEdit* e :
         {w.Edita, w.Editb, w.EditEIL, w.EditZ, w.Editf, w.Edith, w.Editj, w.Editm, w.Editn}) {
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("-0.5e+x"));
        QCOMPARE(e->text(), QStringLiteral("0.5"));
    }

    // Enter does nothing in a parameter field ...
    w.EditZ->setFocus();
    QTest::keyClick(w.EditZ, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.EditZ);
    QCOMPARE(w.EditZ->text(), QStringLiteral("0.5"));
    QVERIFY(w.isVisible());
    // ... and moves on from the title, which takes any text.
    w.EditTitle->setFocus();
    QTest::keyClicks(w.EditTitle, QStringLiteral("A-1.x"));
    QCOMPARE(w.EditTitle->text(), QStringLiteral("A-1.x"));
    QTest::keyClick(w.EditTitle, Qt::Key_Return);
    // Enter in the title moves the focus on to the K field.
    QCOMPARE(QApplication::focusWidget(), w.EditK);

    // No field takes the input method.
    QVERIFY(!w.EditK->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!w.EditTitle->testAttribute(Qt::WA_InputMethodEnabled));
    w.close();
}

void TestEarMain::checkBoxEnablesTheCoefficient() {
    TFormEarMain w;
    QVERIFY(w.CheckBoxn->isChecked());
    QVERIFY(w.SpeedButtonAmeDAS->isEnabled());
    QVERIFY(!w.Editn->isReadOnly());
    QCOMPARE(w.Editn->palette().color(QPalette::Base), QColor(255, 255, 255));

    w.Editn->setText(QStringLiteral("3"));
    std::vector<TBlastCount> on;
    w.CalcBlastCounts(on);
    QCOMPARE(on.size(), std::size_t(6));
    // n multiplies the rates: 66.203447 on day 50 times 3 gives 198.610342.
    QCOMPARE(FormatFloat("0.000000", on[5].Rate), std::string("198.610342"));

    w.CheckBoxn->click();
    QVERIFY(!w.CheckBoxn->isChecked());
    QVERIFY(!w.SpeedButtonAmeDAS->isEnabled());
    QVERIFY(w.Editn->isReadOnly());
    // While read-only, the field has a yellow base.
    QCOMPARE(w.Editn->palette().color(QPalette::Base), QColor(255, 255, 0));
    std::vector<TBlastCount> off;
    w.CalcBlastCounts(off);
    // With the box off, n is ignored whatever the field holds, and the curve is the design-time
    // one.
    QCOMPARE(RateTexts(off), DesignTimeCurve);

    w.CheckBoxn->click();
    QVERIFY(w.SpeedButtonAmeDAS->isEnabled());
    QVERIFY(!w.Editn->isReadOnly());
    // With the box on, an empty n is the upper bound 9999.
    w.Editn->clear();
    std::vector<TBlastCount> empty;
    w.CalcBlastCounts(empty);
    // 9999 times the day-0 rate of 0.0014 gives 13.9986.
    QCOMPARE(FormatFloat("0.0000", empty[0].Rate), std::string("13.9986"));
}

void TestEarMain::settingsFileAndLinkButton() {
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"),
               {"[Params]", "K=abc", "Day_Max=20", "z=7.5", "title=前回の計算"});
    {
        TFormEarMain w;
        // Text the calculation cannot use is shown as stored; the fallback happens only when
        // calculating.
        QCOMPARE(w.EditK->text(), QStringLiteral("abc"));
        QCOMPARE(w.EditMax->text(), QStringLiteral("20"));
        QCOMPARE(w.EditZ->text(), QStringLiteral("7.5"));
        QCOMPARE(w.EditTitle->text(), QStringLiteral("前回の計算"));
        // Keys missing from the file keep their design-time values.
        QCOMPARE(w.Edita->text(), QStringLiteral("0.00002"));
        std::vector<TBlastCount> pts;
        w.CalcBlastCounts(pts);
        // K falls back to 70, z 7.5 halves the rates: days 0, 10, 20.
        QCOMPARE(RateTexts(pts),
                 (std::vector<std::string>{"0:0.000700", "10:0.804708", "20:9.392539"}));
        // Without kevranot.ini in the program folder, the link button is disabled.
        QVERIFY(!w.SpeedButtonGetKEVRANOT->isEnabled());
    }
    // An ini holding just the section is enough for a newly constructed window to enable the
    // button.
    WriteLines(ProgramDir() + QStringLiteral("/kevranot.ini"), {"[Path]"});
    TFormEarMain w;
    QVERIFY(w.SpeedButtonGetKEVRANOT->isEnabled());
}

void TestEarMain::helpMenuListsPdfFiles() {
    // A PDF in the program folder becomes a help menu entry named after the file, with "(pdf)" in
    // place of the extension.
    QFile pdf(ProgramDir() + QStringLiteral("/使い方.pdf"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    TFormEarMain w;
    QCOMPARE(w.MenuFile->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(w.MenuExit->text(), QStringLiteral("終了(&X)"));
    QCOMPARE(w.MenuExit->shortcut(), QKeySequence(Qt::Key_F9));
    const QList<QAction*> items = w.MenuHelp->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], w.MenuAbout);
    QCOMPARE(items[0]->text(), QStringLiteral("このプログラムについて"));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), QStringLiteral("使い方(pdf)"));
    // The action's data is its index into PdfFiles, here 0 for the only file.
    QCOMPARE(items[2]->data().toInt(), 0);
    QCOMPARE(w.PdfFiles, QStringList{pdf.fileName()});

    // F9 closes the window with "No".
    Show(&w);
    QTest::keyClick(&w, Qt::Key_F9);
    QVERIFY(!w.isVisible());
    // Leaving through the exit shortcut ends the dialog with mrNo.
    QCOMPARE(w.result(), int(mrNo));
}

namespace {

// A KEVRANOT execution folder with one result folder, and kevranot.ini naming it.
void MakeLesionFixture(const QTemporaryDir& exec, const std::string& lastLine) {
    // The CSV holds the header, a first total row for day 1 and then lastLine, whose leaf counts
    // each test chooses.
    QDir(exec.path()).mkdir(QStringLiteral("run1.OXP"));
    WriteLines(exec.filePath(QStringLiteral("run1.OXP/病斑数5mm累計.CSV")),
               {"\"区分\",\"日付\",\"日\",\"第1葉\",\"第2葉\",\"第3葉\",\"第4葉\",\"合計\"",
                "\"総合計\",2008/07/01,1,0,0,0,0,0", lastLine});
    // The 実行 key of kevranot.ini points the link window at the temporary folder.
    WriteLines(ProgramDir() + QStringLiteral("/kevranot.ini"),
               {"[Path]", "実行=" + exec.path().toStdString()});
}

}  // namespace

void TestEarMain::lesionCountFromTheLinkWindow() {
    QTemporaryDir exec;
    // In this last row the four leaf columns hold 9, 1, 2 and 3, and the total is 40.
    MakeLesionFixture(exec, "\"総合計\",2008/08/30,61,9,1,2,3,40");
    TFormEarMain w;
    QVERIFY(w.SpeedButtonGetKEVRANOT->isEnabled());

    auto watch = ModalWatch::On<TFormEarGerm5mmGet>([](TFormEarGerm5mmGet* g) {
        // Selecting the only result folder and pressing OK reads the last row with the window's
        // initial leaf choice.
        g->ListBoxFiles->setCurrentRow(0);
        g->ButtonOK->click();
    });
    w.SpeedButtonGetKEVRANOT->click();
    QCOMPARE(watch->seen, 1);
    // x = 1 + 2 + 3 = 6, y = 5.0029 ln 6 - 1.5007 = 7.4633
    QCOMPARE(w.EditZ->text(), QStringLiteral("7.46"));

    // All leaves: x = 40 gives y = 16.95, handed over as 15.
    auto watch2 = ModalWatch::On<TFormEarGerm5mmGet>([](TFormEarGerm5mmGet* g) {
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to let
        // the window react to the all-leaves choice.
        g->ComboBoxYousu->setCurrentIndex(1);
        emit g->ComboBoxYousu->activated(1);
        g->ButtonOK->click();
    });
    w.SpeedButtonGetKEVRANOT->click();
    QCOMPARE(watch2->seen, 1);
    // 5.0029 ln 40 - 1.5007 is about 16.95, above 15, so 15 is handed over.
    QCOMPARE(w.EditZ->text(), QStringLiteral("15.00"));

    // "病斑数をセット" before any reading hands over the design-time y.
    auto watch0 = ModalWatch::On<TFormEarGerm5mmGet>([](TFormEarGerm5mmGet* g) {
        g->ListBoxFiles->clearSelection();
        g->ButtonOK->click();
    });
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"), {"[Files]", "5mm=none"});
    w.SpeedButtonGetKEVRANOT->click();
    QCOMPARE(watch0->seen, 1);
    // With no folder selected, OK hands over the y the window starts with rather than a reading.
    QCOMPARE(w.EditZ->text(), QStringLiteral("-1.49"));

    // Closing with "閉じる" hands nothing over.
    w.EditZ->setText(QStringLiteral("3"));
    auto watch3 =
        ModalWatch::On<TFormEarGerm5mmGet>([](TFormEarGerm5mmGet* g) { g->ButtonClose->click(); });
    w.SpeedButtonGetKEVRANOT->click();
    QCOMPARE(watch3->seen, 1);
    // The field keeps the value it had before the click.
    QCOMPARE(w.EditZ->text(), QStringLiteral("3"));
}

void TestEarMain::coefficientFromTheAMeDASWindow() {
    QTemporaryDir dir;
    // A location line, a column header, then hourly rows: the first two days at 14.0 °C and the
    // other eight at 22.0 °C.
    std::vector<std::string> lines = {"地点,試験地", "47626,年月日,時,降水量,気温,日照時間"};
    for (int d = 1; d <= 10; ++d)
        for (int h = 1; h <= 24; ++h)
            lines.push_back("47626," + FormatDateTime("yyyy/mm/dd", EncodeDate(2008, 8, d)) + "," +
                            std::to_string(h) + ",0," + (d <= 2 ? "14.0" : "22.0") + ",0");
    const QString file = dir.filePath(QStringLiteral("amedas.csv"));
    WriteLines(file, lines);
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"),
               {"[Files]", "AMeDAS=" + file.toStdString(), "[Params]", "出穂日=2008/08/01"});

    TFormEarMain w;
    auto watch = ModalWatch::On<TFormEarAMeDASGet>([](TFormEarAMeDASGet* a) {
        // The coefficient is calculated in the window first, then handed over with OK.
        a->ButtonCalc->click();
        a->ButtonOK->click();
    });
    w.SpeedButtonAmeDAS->click();
    QCOMPARE(watch->seen, 1);
    // Two days with a mean of 14 °C: x = 12, c = 1.12.
    QCOMPARE(w.Editn->text(), QStringLiteral("1.12"));
    QCOMPARE(w.HeadingDate, EncodeDate(2008, 8, 1));

    // An invalid heading date: the coefficient is taken, the heading date kept.
    auto watch2 = ModalWatch::On<TFormEarAMeDASGet>([](TFormEarAMeDASGet* a) {
        a->MaskEditSyussiYMD->setText(QStringLiteral("2008/13/01"));
        // With the factor 0.02, the same x of 12 gives 1.24, twice the 0.12 above 1 of the
        // previous run.
        a->EditKeisu->setText(QStringLiteral("0.02"));
        a->ButtonCalc->click();
        a->ButtonOK->click();
    });
    MessageWatch box;
    w.SpeedButtonAmeDAS->click();
    QCOMPARE(watch2->seen, 1);
    QCOMPARE(box.seen, 1);
    // The message quotes the invalid date as typed.
    QVERIFY(box.text.contains(QStringLiteral("2008/13/01")));
    QCOMPARE(w.Editn->text(), QStringLiteral("1.24"));
    QCOMPARE(w.HeadingDate, EncodeDate(2008, 8, 1));
}

void TestEarMain::warningsBesideTheResult() {
    struct Case {
        const char* what;
        std::function<void(TFormEarMain&)> set;
        QStringList warnings;
    };
    // Each case starts from a new window; the expected warnings are joined with newlines to match
    // the label, and an empty list means the label must stay hidden. An empty n counts as 9999,
    // and 9999 times the day-50 rate of 66.203447 gives the 661,968.27 % quoted.
    const Case cases[] = {
        {"design-time values", [](TFormEarMain&) {}, {}},
        {"empty n with the box on",
         [](TFormEarMain& w) { w.Editn->clear(); },
         {QStringLiteral("出穂後の低温係数 が空欄のため 9999 として計算しました"),
          QStringLiteral(
              "被害籾率が 100 % を超えています（最大 661,968.27 %）。入力値を確かめてください")}},
        {"K and MaxDays beyond 16 bits",
         [](TFormEarMain& w) {
             // Both values wrap at 16 bits: 99999 - 65536 = 34463 and 70000 - 65536 = 4464, and
             // the curve then peaks at the wrapped K of 34463 %.
             w.EditK->setText(QStringLiteral("99999"));
             w.EditMax->setText(QStringLiteral("70000"));
         },
         {QStringLiteral(
              "被害籾率上限値(K) の 99999 は 65535 を超えるため 34463 として計算しました"),
          QStringLiteral("最大日数 の 70000 は 65535 を超えるため 4464 として計算しました"),
          QStringLiteral(
              "被害籾率が 100 % を超えています（最大 34,463.00 %）。入力値を確かめてください")}},
    };
    for (const Case& c : cases) {
        TFormEarMain w;
        c.set(w);
        bool shown = true;
        QString text;
        auto watch = ModalWatch::On<TFormEarGraph>([&](TFormEarGraph* g) {
            shown = g->LabelWarning->isVisible();
            text = g->LabelWarning->text();
            g->close();
        });
        w.ButtonCalc->click();
        QCOMPARE(watch->seen, 1);
        // QVERIFY2 names the failing case.
        QVERIFY2(shown == !c.warnings.isEmpty(), c.what);
        QCOMPARE(text, c.warnings.join(QLatin1Char('\n')));
    }
}

void TestEarMain::previousCalculationInTheGraph() {
    TFormEarMain w;
    struct Seen {
        std::vector<std::string> points, previous;
        bool enabled = false, on = false;
    };
    // Each call runs one calculation and records what the graph offers; with turnOn the checkbox
    // is ticked only after the values are read, so its effect shows in the next call.
    auto calc = [&](bool turnOn) {
        Seen seen;
        auto watch = ModalWatch::On<TFormEarGraph>([&](TFormEarGraph* g) {
            seen.points = RateTexts(g->Points());
            seen.previous = RateTexts(g->PreviousPoints());
            seen.enabled = g->CheckBoxPrevious->isEnabled();
            seen.on = g->ShowPrevious();
            if (turnOn) g->CheckBoxPrevious->setChecked(true);
            g->close();
        });
        w.ButtonCalc->click();
        return seen;
    };
    // The first calculation has nothing to compare with.
    const Seen a = calc(false);
    QCOMPARE(a.points, DesignTimeCurve);
    QVERIFY(a.previous.empty());
    QVERIFY(!a.enabled);
    // The second has the first, and the user turns it on.
    w.EditK->setText(QStringLiteral("35"));
    const Seen b = calc(true);
    QCOMPARE(b.previous, DesignTimeCurve);
    QVERIFY(b.enabled);
    // The tick made in this graph is not yet part of b; it carries over to the next graph.
    QVERIFY(!b.on);
    // The third compares with the second, and the toggle stays on.
    w.EditK->setText(QStringLiteral("50"));
    const Seen c = calc(false);
    QCOMPARE(c.previous, b.points);
    // The comparison toggle persists from one graph window to the next.
    QVERIFY(c.on);
    // The same curve again still compares with the one before it.
    const Seen again = calc(false);
    QCOMPARE(again.points, c.points);
    // A calculation giving the same curve does not replace the stored previous curve, which is
    // still b's.
    QCOMPARE(again.previous, b.points);
}

void TestEarMain::exportsFromTheMenu() {
    TFormEarMain w;
    QStringList items;
    for (QAction* a : w.MenuFile->actions())
        if (!a->isSeparator()) items << a->text();
    QCOMPARE(items, (QStringList{QStringLiteral("曲線を表としてコピー(&C)"),
                                 QStringLiteral("曲線をCSVで保存(&S)..."),
                                 QStringLiteral("グラフを画像で保存(&G)..."),
                                 QStringLiteral("グラフを印刷(&P)"), QStringLiteral("終了(&X)")}));

    // The curve of the fields, without a calculation first.
    QGuiApplication::clipboard()->clear();
    // With MaxDays 20, the table has a header and then days 0, 10 and 20.
    w.EditMax->setText(QStringLiteral("20"));
    // Copying works straight from the fields, with no graph opened first.
    w.MenuCopy->trigger();
    const QStringList rows =
        QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], QStringLiteral("出穂後日数\t被害籾率(%)"));
    // Day 20 matches the design-time curve's 18.785077.
    QVERIFY(rows[3].startsWith(QStringLiteral("20\t18.78507")));

    // Parameters that cannot be used: the message, nothing copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    w.EditInt->setText(QStringLiteral("0"));
    {
        MessageWatch box;
        w.MenuCopy->trigger();
        QCOMPARE(box.seen, 1);
        QCOMPARE(box.text, QString::fromUtf8(EarMsgIntervalZero));
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    // Restored so the print and image exports below use a valid interval.
    w.EditInt->setText(QStringLiteral("10"));

    // Printing without a printer writes a PDF and says where.
    EarPrintToPdfOnly = true;
    MessageWatch box;
    w.MenuPrint->trigger();
    EarPrintToPdfOnly = false;
    QCOMPARE(box.seen, 1);
    // The text after the first newline is the path of the PDF written.
    const QString pdf = box.text.section(QLatin1Char('\n'), 1);
    QVERIFY2(QFile::exists(pdf), qPrintable(box.text));
    QFile::remove(pdf);

    // The image, through its dialog.
    QTemporaryDir dir;
    auto dialog = ModalWatch::On<QFileDialog>(
        [&](QFileDialog* d) { ChooseFile(d, dir.filePath(QStringLiteral("main.png"))); });
    w.MenuImage->trigger();
    QCOMPARE(dialog->seen, 1);
    QImage png;
    QVERIFY(png.load(dir.filePath(QStringLiteral("main.png"))));
    QCOMPARE(png.size(), QSize(696, 457));  // no title: no title strip
}
