#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "EarAMeDASGet.h"
#include "EarConsts.h"
#include "EarGui.h"
#include "WynFormat.h"
#include "WynIni.h"
#include "test_support.h"
#include "tests.h"

namespace {

// Hours 1..24 of the days 2008/08/01 .. 2008/08/(days) with the mean of each day.
QString MakeStationFile(const QTemporaryDir& dir, int days, const std::vector<std::string>& means)
{
    std::vector<std::string> lines = {"地点,試験地", "47626,年月日,時,降水量,気温,日照時間"};
    for (int d = 1; d <= days; ++d)
        for (int h = 1; h <= 24; ++h)
            lines.push_back("47626," + FormatDateTime("yyyy/mm/dd", EncodeDate(2008, 8, d)) + "," +
                            std::to_string(h) + ",0.5," + means[std::size_t(d - 1) % means.size()] + ",0.1");
    const QString path = dir.filePath(QStringLiteral("station.csv"));
    WriteLines(path, lines);
    return path;
}

}  // namespace

void TestEarAMeDASGet::init()
{
    ClearProgramDir();
}

void TestEarAMeDASGet::cleanup()
{
    ClearProgramDir();
}

void TestEarAMeDASGet::readsTheFileAndComputes()
{
    QTemporaryDir dir;
    // 11 days: 264 records; means 22, 19.4, 18.5 and then 20.
    const QString path = MakeStationFile(dir, 11, {"22.0", "19.4", "18.5", "20.0"});
    TFormEarAMeDASGet w;
    QCOMPARE(w.windowTitle(), QStringLiteral("AMeDASデータの取り込みと低温係数"));
    QVERIFY(!w.ButtonCalc->isEnabled());
    QVERIFY(!w.ButtonOK->isEnabled());
    QCOMPARE(MaskEditText(w.MaskEditSyussiYMD), QStringLiteral("    /  /  "));
    w.LoadSettings();
    QVERIFY(w.ImportFile(path));

    QCOMPARE(w.MemoHead->toPlainText(), QStringLiteral("地点,試験地"));
    QCOMPARE(w.StringGridAMeDAS->rowCount(), 264);
    QCOMPARE(w.StringGridAMeDAS->horizontalHeaderItem(3)->text(), QStringLiteral("気温"));
    QCOMPARE(w.StringGridAMeDAS->horizontalHeaderItem(4)->text(), QStringLiteral("日照"));
    QCOMPARE(w.StringGridAMeDAS->item(0, 0)->text(), QStringLiteral("2008/08/01"));
    QCOMPARE(w.StringGridAMeDAS->item(0, 1)->text(), QStringLiteral("1"));
    QCOMPARE(w.StringGridAMeDAS->item(0, 3)->text(), QStringLiteral("22.0"));
    QCOMPARE(w.StringGridAMeDAS->item(263, 0)->text(), QStringLiteral("2008/08/11"));
    QCOMPARE(w.StringGridAMeDAS->columnWidth(0), 120);
    QCOMPARE(w.StringGridAMeDAS->columnWidth(4), 40);
    // No heading date yet: grid row 265 - 240 = 25 gives 2008/08/02; the start follows.
    QCOMPARE(MaskEditText(w.MaskEditSyussiYMD), QStringLiteral("2008/08/02"));
    QCOMPARE(MaskEditText(w.MaskEditFromYMD), QStringLiteral("2008/08/02"));
    QVERIFY(w.ButtonCalc->isEnabled());
    QVERIFY(!w.ButtonOK->isEnabled());

    // From 2008/08/01, 10 days: 22 -> 0, 19.4 -> 1, 18.5 -> 1, 20 -> 0, ...: x = 5
    w.MaskEditFromYMD->setText(QStringLiteral("2008/08/01"));
    w.CalcCoefficient();
    QVERIFY(w.PanelCalc->isVisible() || !w.isVisible());
    QCOMPARE(w.ListBoxCalc->count(), 10);
    QCOMPARE(w.ListBoxCalc->item(1)->text(), QStringLiteral("2008/08/02 465.6/24 19.1"));
    QCOMPARE(w.EditTeion->text(), QStringLiteral("1.05"));
    QVERIFY(w.ButtonOK->isEnabled());
    QCOMPARE(double(w.GetCoefficient()), 1.05);
    QCOMPARE(w.GetHeadingDate(), EncodeDate(2008, 8, 2));

    // "係数を取りこむ" writes the settings before the window closes with OK.
    w.UpDownNissu->setValue(12);
    w.CalcCoefficient();
    w.SaveSettings();
    TIniFile ini(SettingsPath());
    QCOMPARE(ini.ReadString("Files", "AMeDAS", ""), path.toStdString());
    QCOMPARE(ini.ReadString("Params", "出穂日", ""), std::string("2008/08/02"));
    QCOMPARE(ini.ReadString("Params", "計算開始日", ""), std::string("2008/08/01"));
    QCOMPARE(ini.ReadInteger("Params", "低温計算期間", 0), 12);
    QCOMPARE(ini.ReadString("Params", "低温係数", ""), w.EditTeion->text().toStdString());

    // A new window reads all of it back, and the coefficient can be taken at once.
    TFormEarAMeDASGet again;
    again.LoadSettings();
    QVERIFY(again.LoadAMeDASFile());
    QCOMPARE(again.UpDownNissu->value(), 12);
    QCOMPARE(again.EditTeion->text(), w.EditTeion->text());
    QCOMPARE(MaskEditText(again.MaskEditFromYMD), QStringLiteral("2008/08/01"));
    QCOMPARE(again.StringGridAMeDAS->rowCount(), 264);
    QVERIFY(again.ButtonOK->isEnabled());
}

void TestEarAMeDASGet::periodChangeNeedsANewCalculation()
{
    QTemporaryDir dir;
    const QString path = MakeStationFile(dir, 3, {"14.0"});
    TFormEarAMeDASGet w;
    QVERIFY(w.ImportFile(path));
    // A period after the data: x = 0, c = 1.
    w.MaskEditFromYMD->setText(QStringLiteral("2008/09/01"));
    w.CalcCoefficient();
    QCOMPARE(w.EditTeion->text(), QStringLiteral("1"));
    QVERIFY(w.ButtonOK->isEnabled());
    w.UpDownNissu->stepUp();
    QCOMPARE(w.UpDownNissu->value(), 11);
    QVERIFY(!w.ButtonOK->isEnabled());
    w.UpDownNissu->setValue(99);
    QCOMPARE(w.UpDownNissu->value(), 40);

    // A start date that is not a date: the message, the coefficient unchanged.
    w.MaskEditFromYMD->setText(QStringLiteral("2008/02/30"));
    MessageWatch box;
    w.CalcCoefficient();
    QCOMPARE(box.seen, 1);
    QCOMPARE(w.EditTeion->text(), QStringLiteral("1"));
    QVERIFY(!w.ButtonOK->isEnabled());
}

void TestEarAMeDASGet::browsingByDay()
{
    QTemporaryDir dir;
    const QString path = MakeStationFile(dir, 5, {"20.0"});
    TFormEarAMeDASGet w;
    QVERIFY(w.ImportFile(path));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.TopRow(), 1);
    w.ButtonNextDay->click();
    QCOMPARE(w.TopRow(), 25);
    w.ButtonNextDay->click();
    QCOMPARE(w.TopRow(), 49);
    w.ButtonPrevDay->click();
    QCOMPARE(w.TopRow(), 25);
    // From the second day back to the first: row 1 is never examined.
    w.ButtonPrevDay->click();
    QCOMPARE(w.TopRow(), 25);
    w.close();
}

void TestEarAMeDASGet::fileWithTooFewItemsKeepsTheWindowClosed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.csv"));
    WriteLines(path, {"47626,年月日,時,気温", "47626,2008/08/01,1,20.0"});
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"), {"[Files]", "AMeDAS=" + path.toStdString()});
    TFormEarAMeDASGet w;
    auto opened = ModalWatch::On<TFormEarAMeDASGet>([](TFormEarAMeDASGet* a) { a->ButtonClose->click(); });
    MessageWatch box;
    QVERIFY(!w.Execute());
    QCOMPARE(box.seen, 1);
    QCOMPARE(box.text, QString::fromUtf8(EarMsgAMeDASFewItems));
    QCOMPARE(opened->seen, 0);
    opened.reset();

    // A remembered file that is gone: the window opens empty, "計算" stays off.
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"),
               {"[Files]", "AMeDAS=" + dir.filePath(QStringLiteral("gone.csv")).toStdString()});
    TFormEarAMeDASGet w2;
    bool calcEnabled = true;
    int rows = -1;
    auto opened2 = ModalWatch::On<TFormEarAMeDASGet>([&](TFormEarAMeDASGet* a) {
        calcEnabled = a->ButtonCalc->isEnabled();
        rows = a->StringGridAMeDAS->rowCount();
        a->ButtonClose->click();
    });
    QVERIFY(!w2.Execute());
    QCOMPARE(opened2->seen, 1);
    QVERIFY(!calcEnabled);
    QCOMPARE(rows, 0);
}

void TestEarAMeDASGet::keisuKeyFilter()
{
    TFormEarAMeDASGet w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.EditKeisu->clear();
    w.EditKeisu->setFocus();
    QTest::keyClicks(w.EditKeisu, QStringLiteral("-0a.0x25"));
    QCOMPARE(w.EditKeisu->text(), QStringLiteral("0.025"));
    QTest::keyClicks(w.EditKeisu, QStringLiteral("99"));
    QCOMPARE(w.EditKeisu->text(), QStringLiteral("0.0259"));  // at most 6 characters
    // The coefficient cannot be typed into.
    QCOMPARE(w.EditTeion->focusPolicy(), Qt::NoFocus);
    QVERIFY(w.EditTeion->isReadOnly());
    w.close();
}
