/*
 * Checks the start window, the about window and Qt's own Japanese texts. Covered are the version
 * label text when the running binary carries no version, how the start button runs the main window
 * modally under the hidden start window and ends the start dialog along with it, and the about
 * window's fixed layout and contact setting. Settings files are cleared from the program folder
 * before and after each test.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "EarAbout.h"
#include "EarMain.h"
#include "EarStart.h"
#include "VerDisp.h"
#include "WynBase.h"
#include "test_support.h"
#include "tests.h"

void TestEarStart::init() { ClearProgramDir(); }

void TestEarStart::cleanup() { ClearProgramDir(); }

void TestEarStart::versionTexts() {
    // The program carries its version; this test program has none.
    QCOMPARE(GetFileVersionText(QStringLiteral(HALVERIN_BINARY)), QStringLiteral("1.2.1.0"));
    TFormEarStart start;
    QCOMPARE(start.LabelVersion->text(), QStringLiteral("ver. Not Found"));
    TFormEarAbout about;
    QString shown;
    auto watch = ModalWatch::On<TFormEarAbout>([&](TFormEarAbout* a) {
        shown = a->LabelVersion->text();
        a->ButtonClose->click();
    });
    // Closing through the close button makes Execute return false.
    QVERIFY(!about.Execute());
    QCOMPARE(watch->seen, 1);
    QCOMPARE(shown, QStringLiteral("ver. Not Found"));
}

void TestEarStart::startOpensMainAndEndsWithIt() {
    TFormEarStart start;
    QCOMPARE(start.windowTitle(), QStringLiteral("HALVERIN"));
    QCOMPARE(start.Client()->size(), QSize(442, 103));
    QCOMPARE(start.LabelTitle->text(), QStringLiteral("穂いもちマルチラインシミュレーション"));
    QCOMPARE(start.LabelTitle->font().pixelSize(), 21);
    QVERIFY(start.ButtonStart->isEnabled());
    QSignalSpy finished(&start, &QDialog::finished);
    start.show();
    QVERIFY(QTest::qWaitForWindowExposed(&start));

    bool startVisible = true;
    QWidget* owner = nullptr;
    // Records the start window's visibility and the main window's parent from inside the modal
    // main window, then leaves through the exit item.
    auto watch = ModalWatch::On<TFormEarMain>([&](TFormEarMain* m) {
        startVisible = start.isVisible();
        owner = m->parentWidget();
        m->MenuExit->trigger();
    });
    start.ButtonStart->click();
    QCOMPARE(watch->seen, 1);
    // The start window hides while the main window runs, finishes exactly once, and afterwards
    // keeps no main window as a child.
    QVERIFY(!startVisible);
    QCOMPARE(owner, &start);
    QVERIFY(!start.isVisible());
    QCOMPARE(finished.count(), 1);
    QVERIFY(start.findChildren<TFormEarMain*>().isEmpty());
}

void TestEarStart::aboutWindow() {
    {
        TFormEarAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("HALVERIN"));
        QCOMPARE(about.size(), QSize(508, 183));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(about.LabelTitle->text(),
                 QStringLiteral("穂いもちシミュレーションモデル(HALVERIN)"));
        QVERIFY(about.LabelTitle->font().bold());
        QVERIFY(about.LabelDates->text().contains(QStringLiteral("2006年11月01日")));
        QVERIFY(about.LabelDates->text().contains(QStringLiteral("2007年11月01日")));
        QCOMPARE(about.LabelNote->cursor().shape(), Qt::PointingHandCursor);
        // Without a contact address the paragraph does nothing.
        QVERIFY(about.MailAddress.isEmpty());
        QVERIFY(!about.LabelNoteClick());
        // Escape closes.
        auto watch = ModalWatch::On<TFormEarAbout>(
            [](TFormEarAbout* a) { QTest::keyClick(a, Qt::Key_Escape); });
        QVERIFY(!about.Execute());
        QCOMPARE(watch->seen, 1);
    }
    WriteLines(ProgramDir() + QStringLiteral("/test_earforms.ini"),
               {"[About]", "Mail= contact@example.org "});
    TFormEarAbout about;
    QCOMPARE(about.MailAddress, QStringLiteral("contact@example.org"));
}

void TestEarStart::qtTextsInJapanese() {
    // Qt's own dialogs and menus (file chooser, context menus, OK/Cancel) in Japanese.
    QVERIFY2(WynInstallQtTranslations(), "qtbase_ja.qm is not installed (qt6-translations-l10n)");
    QVERIFY(WynInstallQtTranslations());  // once is enough; again does no harm
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("アドレス:"));
}
