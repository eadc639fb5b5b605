// Colour button, progress window, start, main and about windows.
#include "GuiTestUtil.h"

#include "IroBtn.h"
#include "OrDataLS.h"
#include "OrGuiUtil.h"
#include "OrInfo.h"
#include "OrMain.h"
#include "OrMsg.h"
#include "OrStart.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <QtTest>

// Each private slot is one Qt Test case, run in declaration order. The only state they share is
// the globals OrDocumentOpener and OrDocumentOpenCommand, which mainWindowAndHelpMenu sets and
// puts back before it ends.
class TestApp : public QObject {
    Q_OBJECT
private slots:
    void brightness() {
        const QColor blue(0, 0, 255);
        // The expected colours scale each channel around 100. At 150 every channel moves halfway
        // towards 255, so blue (0,0,255) becomes (127,127,255). At 50 every channel halves, 255 to
        // 127. At 100 the colour is unchanged.
        QCOMPARE(TIroBtn::FaceColorOf(blue, 150), QColor(127, 127, 255));
        QCOMPARE(TIroBtn::FaceColorOf(blue, 50), QColor(0, 0, 127));
        QCOMPARE(TIroBtn::FaceColorOf(QColor(10, 20, 30), 100), QColor(10, 20, 30));
        TIroBtn b(QStringLiteral("x"));
        QCOMPARE(b.Brightness(), 100);
        QCOMPARE(b.Color(), QColor(255, 255, 0));  // yellow by default
        // 250 reads back as 200, so the brightness is capped there, and at 200 the face is pure
        // white.
        b.SetBrightness(250);
        QCOMPARE(b.Brightness(), 200);
        QCOMPARE(b.FaceColor(), QColor(255, 255, 255));
    }

    void captionLinesAndPainting() {
        // A \r\n pair counts as one break, giving two lines here, while a lone \r or a lone \n
        // also splits, so "a\rb\nc" gives three lines.
        QCOMPARE(TIroBtn::CaptionLines(QStringLiteral("上段\r\n下段")),
                 QStringList({"上段", "下段"}));
        QCOMPARE(TIroBtn::CaptionLines(QStringLiteral("a\rb\nc")), QStringList({"a", "b", "c"}));
        TIroBtn b(QStringLiteral("上段\r\n下段"), nullptr, QColor(0, 0, 255));
        b.resize(120, 60);
        // grab() paints the 120×60 button into a pixmap without showing it, so its pixels can be
        // read at once.
        const QImage img = b.grab().toImage();
        // The outermost pixel is black at both corners, the pixel just inside the top left is
        // white and the one inside the bottom right is grey.
        QCOMPARE(img.pixelColor(0, 0), QColor(Qt::black));  // frame
        QCOMPARE(img.pixelColor(1, 1), QColor(Qt::white));  // raised edge
        QCOMPARE(img.pixelColor(119, 59), QColor(Qt::black));
        QCOMPARE(img.pixelColor(118, 57), QColor(128, 128, 128));  // dark edge
        QCOMPARE(img.pixelColor(8, 30), QColor(0, 0, 255));        // face
        // Two lines: caption pixels in the upper and in the lower half, none in the middle gap
        // of the face's corners.
        auto inked = [&img](int y0, int y1) {
            // Scans columns 10 to 109 of rows y0 to y1-1. The face's blue channel is 255, so only
            // caption ink brings a pixel's blue under 100.
            for (int y = y0; y < y1; ++y)
                for (int x = 10; x < 110; ++x)
                    if (img.pixelColor(x, y).blue() < 100)
                        return true;  // caption ink on the blue face
            return false;
        };
        // Rows 8 to 28 must hold ink of the upper line and rows 31 to 51 ink of the lower one,
        // while rows 52 to 55 must hold none.
        QVERIFY(inked(8, 29));
        QVERIFY(inked(31, 52));
        QVERIFY(!inked(52, 56));
    }

    void clickSetsTheWindowsResultAfterItsHandler() {
        TFormOrInfo info;
        // The timer is queued before ShowModal, so it fires inside the modal loop and clicks the
        // close button; the loop must then return mrOk.
        QTimer::singleShot(50, [&info] { info.IroBtnClose->click(); });
        QCOMPARE(info.ShowModal(), int(mrOk));
    }

    void progressWindow() {
        TFormOrMsg msg;
        // ShowMsg returns at once with the window shown, so its size, label and flags can be
        // checked without any watcher.
        msg.ShowMsg(QStringLiteral("病斑数5mm累計 作成中"));
        QVERIFY(msg.isVisible());
        QCOMPARE(msg.size(), QSize(588, 58));
        QCOMPARE(msg.LabelMsg->text(), QStringLiteral("病斑数5mm累計 作成中"));
        QVERIFY(msg.LabelMsg->font().bold());
        QCOMPARE(msg.LabelMsg->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(msg.windowFlags() & Qt::WindowStaysOnTopHint);
        guitest::Grab(&msg, QStringLiteral("OrMsg"));
    }

    void gradient() {
        // The expected values fall linearly from grey 192 at index 0 to black at index n-1: for 50
        // of 101, 192 × (1 − 50/100) = 96.
        QCOMPARE(GradientColor(0, 100), QColor(192, 192, 192));
        QCOMPARE(GradientColor(99, 100), QColor(0, 0, 0));
        QCOMPARE(GradientColor(50, 101), QColor(96, 96, 96));
    }

    void startWindowConfirmAndCancel() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        TFormOrMain main(*manage);
        // ShowStart blocks in the start window's modal loop. The timer set beforehand runs inside
        // that loop, finds the window as the active modal widget and presses Exit, for which
        // ShowStart returns false; the second round presses Start, for which it returns true.
        QTimer::singleShot(50, [] {
            auto* start = qobject_cast<TFormOrStart*>(QApplication::activeModalWidget());
            QVERIFY(start);
            guitest::Grab(start, QStringLiteral("OrStart"));
            start->IroBtnExit->click();
        });
        QVERIFY(!main.ShowStart());
        QTimer::singleShot(50, [] {
            auto* start = qobject_cast<TFormOrStart*>(QApplication::activeModalWidget());
            QVERIFY(start);
            start->IroBtnStart->click();
        });
        QVERIFY(main.ShowStart());
    }

    void mainButtonsOpenEveryList() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        // Every data folder points at the scratch folder, so each list sees only what the test
        // puts there: the one folder r1.OXP, which the execution list must show as r1.
        for (std::string* folder : {&manage->WeatherDir, &manage->GrowDir, &manage->EnvDir,
                                    &manage->InheritDir, &manage->StumpDir, &manage->ExecDir})
            *folder = dir.path().toStdString() + "/";
        QDir(dir.path()).mkdir(QStringLiteral("r1.OXP"));
        TFormOrMain main(*manage);
        guitest::ModalWatcher w;
        QStringList opened;
        QStringList execTitles;
        // Called once per modal window. List windows leave through their exit menu, posted with a
        // zero timer so the trigger runs from the list's own loop rather than from the watcher's
        // poll; any other window is closed.
        w.OnModal = [&](QWidget* win) {
            opened << win->windowTitle();
            if (auto* list = qobject_cast<TFormOrDataLS*>(win)) {
                // The sixth window opened is the execution list, because the buttons are clicked
                // in that order.
                if (opened.size() == 6) execTitles = list->Titles();
                QTimer::singleShot(0, list, [list] { list->MenuExit->trigger(); });
            } else {
                win->close();
            }
        };
        // Each click blocks until the watcher has closed the window it opened, so the titles
        // arrive in button order.
        for (TIroBtn* b : {main.IroBtnWeather, main.IroBtnGrow, main.IroBtnEnv, main.IroBtnInheri,
                           main.IroBtnStump, main.IroBtnExec})
            b->click();
        QCOMPARE(opened,
                 QStringList({"ｼﾐｭﾚｰｼｮﾝ気象データ一覧", "生育条件データ一覧", "栽培条件データ一覧",
                              "同質遺伝子系統といもち病菌レースのデータ一覧",
                              "イネ株情報データ一覧", "シミュレーション実行条件データ一覧"}));
        QCOMPARE(execTitles, QStringList({"r1"}));
        // The about window also reaches OnModal, which records its title and closes it.
        main.MenuAbout->trigger();
        QCOMPARE(opened.last(), QStringLiteral("KEVRANOT"));
    }

    void mainWindowAndHelpMenu() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        TFormOrMain main(*manage);
        QCOMPARE(main.windowTitle(), QStringLiteral("葉いもちマルチラインシミュレーション"));
        QVERIFY(!main.MenuSave->isVisible());
        QCOMPARE(main.MenuExit->text(), QStringLiteral("終了(&X)"));
        for (TIroBtn* b : {main.IroBtnWeather, main.IroBtnGrow, main.IroBtnEnv, main.IroBtnInheri,
                           main.IroBtnStump, main.IroBtnExec})
            QVERIFY(b->isEnabled());
        // Empty files are enough. Of the two, only the PDF gets a help entry, added after the
        // existing ones, while the about entry stays first.
        QFile(dir.path() + QStringLiteral("/操作説明書.pdf")).open(QIODevice::WriteOnly);
        QFile(dir.path() + QStringLiteral("/readme.txt")).open(QIODevice::WriteOnly);
        const int before = main.MenuHelp->actions().size();
        main.FillHelpMenu(dir.path());
        QCOMPARE(main.MenuHelp->actions().size(), before + 1);
        QCOMPARE(main.MenuHelp->actions().last()->text(), QStringLiteral("操作説明書(pdf)"));
        QCOMPARE(main.MenuHelp->actions().first()->text(),
                 QStringLiteral("このプログラムについて"));
        // Chosen: the file is opened; when no program opens it, a message says so and
        // where the file is; a file removed since the start does nothing.
        QStringList opened;
        bool opens = true;
        // The opener is replaced by one that records each path and answers with opens, so no
        // program starts; false stands for a file that no program opens.
        OrDocumentOpener = [&](const QUrl& url) {
            opened << url.toLocalFile();
            return opens;
        };
        {
            guitest::ModalWatcher w;
            main.MenuHelp->actions().last()->trigger();
            QCOMPARE(opened, QStringList({dir.path() + QStringLiteral("/操作説明書.pdf")}));
            QVERIFY(w.Messages.isEmpty());
            opens = false;
            main.MenuHelp->actions().last()->trigger();
            QCOMPARE(w.Messages.size(), 1);
            QVERIFY(w.Messages[0].startsWith(QStringLiteral("操作説明書.pdf を開けません。")));
            QVERIFY(w.Messages[0].contains(
                QStringLiteral("この種類のファイル（.pdf）を開くプログラム")));
            QVERIFY(w.Messages[0].contains(QStringLiteral("ファイルの場所: ") + dir.path()));
            // With the file gone the entry calls the opener no more (it stays at two calls) and
            // shows no further message.
            QFile::remove(dir.path() + QStringLiteral("/操作説明書.pdf"));
            main.MenuHelp->actions().last()->trigger();
            QCOMPARE(opened.size(), 2);
            QCOMPARE(w.Messages.size(), 1);
        }
        // With no opener set, the command in OrDocumentOpenCommand is run with the file's path as
        // its first argument, as the log written by the working script shows.
        OrDocumentOpener = nullptr;
        {
            // The desktop's opener starts, then finds no program for the file and ends
            // with a failure: the message comes when it has ended, naming the file and
            // its folder; an opener that succeeds says nothing.
            QFile pdf(dir.path() + QStringLiteral("/操作説明書.pdf"));
            QVERIFY(pdf.open(QIODevice::WriteOnly));
            pdf.close();
            const QString log = dir.path() + QStringLiteral("/opened.txt");
            const QString failing = dir.path() + QStringLiteral("/no-method.sh");
            const QString working = dir.path() + QStringLiteral("/opens.sh");
            // Writes an owner-executable shell script. A failing QVERIFY here returns only from
            // the lambda.
            const auto script = [](const QString& path, const QString& body) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(body.toUtf8());
                f.close();
                f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            };
            // Waits 0.2 s, writes an error to stderr and exits with 3, so the failure is known
            // only once the process has ended and the message comes later than the trigger.
            script(failing, QStringLiteral("#!/bin/sh\nsleep 0.2\necho \"xdg-open: no method "
                                           "available for opening '$1'\" >&2\nexit 3\n"));
            // printf '%s' writes the argument without a newline, so the log's text equals the
            // PDF's path exactly.
            script(working, "#!/bin/sh\nprintf '%s' \"$1\" > '" + log + "'\n");
            guitest::ModalWatcher w;
            OrDocumentOpenCommand = working;
            main.MenuHelp->actions().last()->trigger();
            // QTRY_VERIFY runs the event loop until the script has written its log; the extra 100
            // ms leaves room for a message that must not come.
            QTRY_VERIFY(QFile::exists(log));
            QTest::qWait(100);
            QVERIFY(w.Messages.isEmpty());
            QFile opened(log);
            QVERIFY(opened.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(opened.readAll()), pdf.fileName());
            OrDocumentOpenCommand = failing;
            main.MenuHelp->actions().last()->trigger();
            QVERIFY(w.Messages.isEmpty());  // not known yet
            QTRY_COMPARE(w.Messages.size(), 1);
            QVERIFY(w.Messages[0].startsWith(QStringLiteral("操作説明書.pdf を開けません。")));
            QVERIFY(w.Messages[0].contains(QStringLiteral("ファイルの場所: ") + dir.path()));
            // Restores the default command so that later code in this process uses it.
            OrDocumentOpenCommand = QStringLiteral("xdg-open");
        }
        // The main and about windows are shown to save their grabs, and the about window's title
        // is checked after its grab.
        main.show();
        guitest::Grab(&main, QStringLiteral("OrMain"));

        TFormOrInfo info;
        info.show();
        guitest::Grab(&info, QStringLiteral("OrInfo"));
        QCOMPARE(info.windowTitle(), QStringLiteral("KEVRANOT"));
    }
};

QTEST_MAIN(TestApp)
#include "test_app.moc"
