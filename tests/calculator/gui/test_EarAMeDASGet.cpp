#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <iterator>

#include "EarAMeDASGet.h"
#include "EarConsts.h"
#include "EarGui.h"
#include "WynFormat.h"
#include "WynIni.h"
#include "WynText.h"
#include "test_support.h"
#include "tests.h"

namespace {

// Hours 1..24 of the days 2008/08/01 .. 2008/08/(days) with the mean of each day.
QString MakeStationFile(const QTemporaryDir& dir, int days, const std::vector<std::string>& means) {
    std::vector<std::string> lines = {"地点,試験地", "47626,年月日,時,降水量,気温,日照時間"};
    for (int d = 1; d <= days; ++d)
        for (int h = 1; h <= 24; ++h)
            lines.push_back("47626," + FormatDateTime("yyyy/mm/dd", EncodeDate(2008, 8, d)) + "," +
                            std::to_string(h) + ",0.5," + means[std::size_t(d - 1) % means.size()] +
                            ",0.1");
    const QString path = dir.filePath(QStringLiteral("station.csv"));
    WriteLines(path, lines);
    return path;
}

}  // namespace

void TestEarAMeDASGet::init() { ClearProgramDir(); }

void TestEarAMeDASGet::cleanup() { ClearProgramDir(); }

void TestEarAMeDASGet::readsTheFileAndComputes() {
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

void TestEarAMeDASGet::periodChangeNeedsANewCalculation() {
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

void TestEarAMeDASGet::browsingByDay() {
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

void TestEarAMeDASGet::fileWithTooFewItemsKeepsTheWindowClosed() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.csv"));
    WriteLines(path, {"47626,年月日,時,気温", "47626,2008/08/01,1,20.0"});
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"),
               {"[Files]", "AMeDAS=" + path.toStdString()});
    TFormEarAMeDASGet w;
    auto opened =
        ModalWatch::On<TFormEarAMeDASGet>([](TFormEarAMeDASGet* a) { a->ButtonClose->click(); });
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
    QString status;
    auto opened2 = ModalWatch::On<TFormEarAMeDASGet>([&](TFormEarAMeDASGet* a) {
        calcEnabled = a->ButtonCalc->isEnabled();
        rows = a->StringGridAMeDAS->rowCount();
        status = a->LabelStatus->toolTip();
        a->ButtonClose->click();
    });
    QVERIFY(!w2.Execute());
    QCOMPARE(opened2->seen, 1);
    QVERIFY(!calcEnabled);
    QCOMPARE(rows, 0);
    // ... and says why, in one line.
    QCOMPARE(status, QStringLiteral("前回のファイルが見つかりません：") +
                         dir.filePath(QStringLiteral("gone.csv")));
}

void TestEarAMeDASGet::keisuKeyFilter() {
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

void TestEarAMeDASGet::sampleStationFile() {
    // The project's sample: the heading line names the columns, so the grid shows the
    // temperatures under 気温 and the coefficient is that of a hand calculation
    // (tests/calculator/model/data/cooling_reference.py: x = 0, c = 1 for June).
    TFormEarAMeDASGet w;
    QVERIFY(w.ImportFile(QStringLiteral(KEV_SOURCE_DIR "/samples/import/amedas-sample.csv")));
    QCOMPARE(w.MemoHead->toPlainText(),
             QStringLiteral("アメダス時別値 サンプル観測所（架空の地点）"));
    QCOMPARE(w.StringGridAMeDAS->rowCount(), 121 * 24);
    QCOMPARE(w.StringGridAMeDAS->item(0, 0)->text(), QStringLiteral("2010/06/01"));
    QCOMPARE(w.StringGridAMeDAS->item(0, 2)->text(), QStringLiteral("0.0"));   // 降水量
    QCOMPARE(w.StringGridAMeDAS->item(0, 3)->text(), QStringLiteral("15.9"));  // 気温
    QCOMPARE(w.LabelStatus->text(), QString());
    w.MaskEditFromYMD->setText(QStringLiteral("2010/06/01"));
    w.CalcCoefficient();
    QCOMPARE(w.ListBoxCalc->count(), 10);
    QCOMPARE(w.ListBoxCalc->item(0)->text(), QStringLiteral("2010/06/01 487.1/24 20.0"));
    QCOMPARE(w.ListBoxCalc->item(3)->text(), QStringLiteral("2010/06/04 475.1/24 20.0"));
    QCOMPARE(w.EditTeion->text(), QStringLiteral("1"));
    QVERIFY(w.ButtonOK->isEnabled());
}

void TestEarAMeDASGet::utf8StationFilesAreReadOrRefused() {
    // The sample saved as UTF-8 by an editor, with and without the byte-order mark, in
    // the calculator's layout and in the download layout: the same columns and the same
    // coefficient as the CP932 file.
    QTemporaryDir dir;
    std::ifstream in(KEV_SOURCE_DIR "/samples/import/amedas-sample.csv", std::ios::binary);
    const std::string cp932((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string utf8 = Cp932ToUtf8(cp932);
    std::string download =
        "ダウンロードした時刻：2024/07/01 10:00:00\r\n\r\n"
        ",サンプル,サンプル,サンプル\r\n"
        "年月日時,気温(℃),気温(℃),降水量(mm)\r\n"
        ",,品質情報,\r\n";
    for (int h = 1; h <= 24; ++h)
        download += "2010/6/1 " + std::to_string(h % 24) + ":00:00,15.9,8,0.0\r\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* temp;
        const char* rain;
    } files[] = {
        {"utf8.csv", utf8, "15.9", "0.0"},
        {"bom.csv", "\xEF\xBB\xBF" + utf8, "15.9", "0.0"},
        {"download.csv", download, "15.9", "0.0"},
    };
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromUtf8(f.name));
        WriteFileBytesAtomic(path.toStdString(), f.bytes);
        TFormEarAMeDASGet w;
        MessageWatch box;
        QVERIFY2(w.ImportFile(path), f.name);
        QCOMPARE(box.seen, 0);
        QCOMPARE(w.StringGridAMeDAS->item(0, 0)->text(), QStringLiteral("2010/06/01"));
        QCOMPARE(w.StringGridAMeDAS->item(0, 2)->text(), QString::fromUtf8(f.rain));  // 降水量
        QCOMPARE(w.StringGridAMeDAS->item(0, 3)->text(), QString::fromUtf8(f.temp));  // 気温
        if (std::string(f.name) != "download.csv") {
            QCOMPARE(w.MemoHead->toPlainText(),
                     QStringLiteral("アメダス時別値 サンプル観測所（架空の地点）"));
            w.MaskEditFromYMD->setText(QStringLiteral("2010/06/01"));
            w.CalcCoefficient();
            QCOMPARE(w.ListBoxCalc->item(0)->text(), QStringLiteral("2010/06/01 487.1/24 20.0"));
            QCOMPARE(w.EditTeion->text(), QStringLiteral("1"));
        }
    }
    // Headings in bytes neither encoding defines are refused, never guessed.
    const QString bad = dir.filePath(QStringLiteral("latin1.csv"));
    WriteFileBytesAtomic(bad.toStdString(),
                         "date,heure,pluie,temp\xE9,soleil\r\n"  // Latin-1
                         "2010/06/01,1,0.0,15.9,0.0\r\n");
    TFormEarAMeDASGet w;
    MessageWatch box;
    QVERIFY(!w.ImportFile(bad));
    QCOMPARE(box.seen, 1);
    QCOMPARE(box.text, bad + QStringLiteral(" の 1 行目の文字を読めません（ファイルの文字コードは "
                                            "CP932 (シフトJIS) か UTF-8 にしてください）"));
    QCOMPARE(w.StringGridAMeDAS->rowCount(), 0);
}

void TestEarAMeDASGet::temperatureWarningBeforeComputing() {
    // Precipitation under the heading 気温: all 0.0.
    QTemporaryDir dir;
    std::vector<std::string> lines = {"47626,年月日,時,気温,降水量,日照時間"};
    for (int d = 1; d <= 3; ++d)
        for (int h = 1; h <= 24; ++h)
            lines.push_back("47626,2008/08/0" + std::to_string(d) + "," + std::to_string(h) +
                            ",0.0,16.5,0.1");
    const QString path = dir.filePath(QStringLiteral("rain.csv"));
    WriteLines(path, lines);
    TFormEarAMeDASGet w;
    QVERIFY(w.ImportFile(path));
    QCOMPARE(w.LabelStatus->toolTip(), QString::fromUtf8(EarMsgAMeDASNoTemperature));
    QVERIFY(w.ButtonCalc->isEnabled());
    w.MaskEditFromYMD->setText(QStringLiteral("2008/08/01"));

    // The question comes before the calculation: "いいえ" computes nothing.
    for (const bool yes : {false, true}) {
        QString asked;
        auto watch = ModalWatch::On<QMessageBox>([&](QMessageBox* box) {
            asked = box->text();
            box->done(yes ? QMessageBox::Yes : QMessageBox::No);
        });
        w.CalcCoefficient();
        QCOMPARE(watch->seen, 1);
        QVERIFY(asked.startsWith(QString::fromUtf8(EarMsgAMeDASNoTemperature)));
        QVERIFY(asked.endsWith(QString::fromUtf8(EarMsgAMeDASAskCalc)));
        QCOMPARE(w.ListBoxCalc->count(), yes ? 3 : 0);  // the data end on 08/03
        QCOMPARE(w.ButtonOK->isEnabled(), yes);
    }

    // A file with temperatures clears the warning; no question then.
    const QString good = MakeStationFile(dir, 3, {"14.0"});
    QVERIFY(w.ImportFile(good));
    QCOMPARE(w.LabelStatus->text(), QString());
    MessageWatch box;
    w.CalcCoefficient();
    QTest::qWait(50);
    QCOMPARE(box.seen, 0);
    QCOMPARE(w.EditTeion->text(), QStringLiteral("1.18"));
}

void TestEarAMeDASGet::onlyTheCoefficientShownCanBeTaken() {
    QTemporaryDir dir;
    const QString path = MakeStationFile(dir, 12, {"14.0"});
    TFormEarAMeDASGet w;
    QVERIFY(w.ImportFile(path));
    w.MaskEditSyussiYMD->setText(QStringLiteral("2008/08/01"));
    w.MaskEditFromYMD->setText(QStringLiteral("2008/08/01"));
    w.CalcCoefficient();
    QCOMPARE(w.EditTeion->text(), QStringLiteral("1.6"));
    QVERIFY(w.ButtonOK->isEnabled());

    // Changing what the coefficient came from disables it; changing back enables it.
    struct Change {
        QLineEdit* edit;
        QString text;
    };
    for (const Change& c : {Change{w.MaskEditFromYMD, QStringLiteral("2008/08/02")},
                            Change{w.MaskEditSyussiYMD, QStringLiteral("2008/08/03")},
                            Change{w.EditKeisu, QStringLiteral("0.02")}}) {
        const QString before = c.edit->text();
        c.edit->setText(c.text);
        QVERIFY2(!w.ButtonOK->isEnabled(), qPrintable(c.edit->objectName()));
        c.edit->setText(before);
        QVERIFY2(w.ButtonOK->isEnabled(), qPrintable(c.edit->objectName()));
    }

    // A calculation that fails leaves the old coefficient shown, but it cannot be taken,
    // not even once the date is mended: it must be computed again.
    w.MaskEditFromYMD->setText(QStringLiteral("2008/02/30"));
    {
        MessageWatch box;
        w.CalcCoefficient();
        QCOMPARE(box.seen, 1);
    }
    QCOMPARE(w.EditTeion->text(), QStringLiteral("1.6"));
    QVERIFY(!w.ButtonOK->isEnabled());
    w.MaskEditFromYMD->setText(QStringLiteral("2008/08/01"));
    QVERIFY(!w.ButtonOK->isEnabled());
    w.CalcCoefficient();
    QVERIFY(w.ButtonOK->isEnabled());

    // Another file: the coefficient of the first one is not taken with it.
    WriteLines(dir.filePath(QStringLiteral("other.csv")), {"47626,年月日,時,降水量,気温,日照時間"});
    QVERIFY(w.ImportFile(dir.filePath(QStringLiteral("other.csv"))));
    QVERIFY(!w.ButtonOK->isEnabled());
    QVERIFY(w.ImportFile(path));
    QVERIFY(w.ButtonOK->isEnabled());  // the file it was computed from, shown again

    // Read back from the settings file with its file, dates and period: it can be
    // taken; a heading date proposed anew from the data is another basis.
    w.SaveSettings();
    {
        TFormEarAMeDASGet again;
        again.LoadSettings();
        QVERIFY(again.LoadAMeDASFile());
        QCOMPARE(again.EditTeion->text(), QStringLiteral("1.6"));
        QVERIFY(again.ButtonOK->isEnabled());
        again.UpDownNissu->setValue(11);
        QVERIFY(!again.ButtonOK->isEnabled());
    }
    TIniFile ini(SettingsPath());
    ini.WriteString("Params", "出穂日", "");
    ini.UpdateFile();
    TFormEarAMeDASGet proposed;
    proposed.LoadSettings();
    QVERIFY(proposed.LoadAMeDASFile());
    QVERIFY(MaskEditText(proposed.MaskEditSyussiYMD) != QStringLiteral("    /  /  "));
    QVERIFY(!proposed.ButtonOK->isEnabled());
}
