// The data list windows: listing, folder rule, missing folder, selection, deletion.
#include "GuiTestUtil.h"

#include "BRFolder.h"
#include "OrBltmLS.h"
#include "OrEnvLS.h"
#include "OrExecLS.h"
#include "OrGrowLS.h"
#include "OrInheLS.h"
#include "OrStumLS.h"
#include "OrWeatLS.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

namespace {
void Touch(const QString& path) {
    QFile f(path);
    // QVERIFY in a void helper only returns from Touch on failure. The file contents are
    // irrelevant, since the lists go by name, extension and kind.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x\r\n");
}
std::string Dir(const QTemporaryDir& d, const char* sub) {
    QDir().mkpath(d.path() + QLatin1Char('/') + QString::fromUtf8(sub));
    // The returned path ends with a separator, which matches the form the folder settings are
    // compared against later.
    return (d.path() + QLatin1Char('/') + QString::fromUtf8(sub) + QLatin1Char('/')).toStdString();
}
}  // namespace

class TestLists : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs cleanup after every test function. Resetting the static Chooser stops a stub
    // from one test answering folder prompts in another.
    void cleanup() { TBrowseFolder::Chooser = nullptr; }

    void cultivationListSortsAndShowsDates() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        manage->EnvDir = Dir(dir, "栽培");
        Touch(QString::fromStdString(manage->EnvDir) + QStringLiteral("b.OEP"));
        Touch(QString::fromStdString(manage->EnvDir) + QStringLiteral("A.OEP"));
        Touch(QString::fromStdString(manage->EnvDir) + QStringLiteral("c.txt"));
        TFormOrEnvLS list(*manage);
        list.ListFiles();
        // Only .OEP files are listed, with the extension stripped and the titles sorted; c.txt is
        // left out.
        QCOMPARE(list.Titles(), QStringList({"A", "b"}));
        QCOMPARE(list.StringGridTitle->horizontalHeaderItem(0)->text(), QStringLiteral("タイトル"));
        QCOMPARE(list.StringGridTitle->horizontalHeaderItem(1)->text(), QStringLiteral("作成日"));
        const QString today = QString::fromStdString(DateToText(Today()));
        // The date column shows the file's date, which is today because the file was just written.
        QCOMPARE(list.StringGridTitle->item(0, 1)->text(), today);
        QCOMPARE(list.EditDir->text(), QString::fromStdString(manage->EnvDir));
        QCOMPARE(list.windowTitle(), QStringLiteral("栽培条件データ一覧"));
        QCOMPARE(list.StringGridTitle->palette().color(QPalette::Base), QColor(0xBF, 0xFF, 0xBF));
        list.show();
        guitest::Grab(&list, QStringLiteral("OrEnvLS"));
    }

    void missingFolderShowsOneEmptyRowAndEmptySettingAsks() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        manage->GrowDir = (dir.path() + QStringLiteral("/nowhere/")).toStdString();
        TFormOrGrowLS list(*manage);
        list.ListFiles();
        // A folder that does not exist still leaves one empty row, so CurrentTitle has nothing to
        // return.
        QCOMPARE(list.StringGridTitle->rowCount(), 1);
        QCOMPARE(list.CurrentTitle(), QString());
        // An empty setting asks for the folder; cancelling leaves the list empty.
        manage->GrowDir.clear();
        int asked = 0;
        TBrowseFolder::Chooser = [&asked](const QString&) {
            ++asked;
            return QString();
        };
        list.ListFiles();
        // An empty setting calls Chooser exactly once. Because it returns an empty string, meaning
        // cancel, the setting stays empty.
        QCOMPARE(asked, 1);
        QVERIFY(manage->GrowDir.empty());
        // Choosing a folder stores it with its separator and lists it.
        const std::string grow = Dir(dir, "生育");
        Touch(QString::fromStdString(grow) + QStringLiteral("g1.OGP"));
        TBrowseFolder::Chooser = [grow](const QString&) {
            // The chosen folder is returned without its trailing separator, and ListFiles adds it
            // back before storing it in GrowDir.
            return QString::fromStdString(grow.substr(0, grow.size() - 1));
        };
        list.ListFiles();
        QCOMPARE(manage->GrowDir, grow);
        QCOMPARE(list.Titles(), QStringList({"g1"}));
    }

    void executionListTakesOnlyPlainOxpFolders() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        manage->ExecDir = Dir(dir, "実行");
        const QString e = QString::fromStdString(manage->ExecDir);
        QDir().mkpath(e + QStringLiteral("run2.OXP"));
        QDir().mkpath(e + QStringLiteral("Run1.OXP"));
        QDir().mkpath(e + QStringLiteral(".x.OXP"));
        Touch(e + QStringLiteral("file.OXP"));
        TFormOrExecLS list(*manage);
        list.ListFiles();
        // Only directories named *.OXP are listed. The hidden .x.OXP and the plain file named
        // file.OXP are skipped.
        QCOMPARE(list.Titles(), QStringList({"Run1", "run2"}));
        list.show();
        guitest::Grab(&list, QStringLiteral("OrExecLS"));
    }

    void deleteNowRemovesOnlyTheDataSet() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        manage->ExecDir = Dir(dir, "実行");
        const QString e = QString::fromStdString(manage->ExecDir);
        QDir().mkpath(e + QStringLiteral("a.OXP"));
        Touch(e + QStringLiteral("a.OXP/a.OXP"));
        Touch(e + QStringLiteral("a.OXP/分生胞子数.CSV"));
        Touch(e + QStringLiteral("other.CSV"));
        QDir().mkpath(e + QStringLiteral("b.OXP"));
        TFormOrExecLS list(*manage);
        list.ListFiles();
        // Row 0 is a, so the deletion below targets a.OXP.
        list.StringGridTitle->setCurrentCell(0, 0);
        {
            // With RejectRole the confirmation is answered with cancel. The watcher is scoped so
            // it stops answering before the next block.
            guitest::ModalWatcher cancel(QMessageBox::RejectRole);
            list.MenuDeleteNowClick();
            QCOMPARE(cancel.Messages, QStringList({"a を削除して良いですか？"}));
        }
        QVERIFY(QFileInfo::exists(e + QStringLiteral("a.OXP/a.OXP")));
        {
            guitest::ModalWatcher ok;
            list.MenuDeleteNowClick();
        }
        // For the folder kind, the whole a.OXP directory goes, including the CSV inside it.
        // other.CSV next to it stays, and the list is rebuilt to show only b.
        QVERIFY(!QFileInfo::exists(e + QStringLiteral("a.OXP")));
        QVERIFY(QFileInfo::exists(e + QStringLiteral("other.CSV")));
        QCOMPARE(list.Titles(), QStringList({"b"}));

        // A file kind: only the file of the title goes.
        manage->StumpDir = Dir(dir, "株情報");
        const QString s = QString::fromStdString(manage->StumpDir);
        Touch(s + QStringLiteral("s1.OSP"));
        Touch(s + QStringLiteral("s1.txt"));
        TFormOrStumLS stumps(*manage);
        stumps.ListFiles();
        guitest::ModalWatcher ok;
        // No row is set here, yet s1 is deleted, so the first listed title is the one acted on.
        stumps.MenuDeleteNowClick();
        QVERIFY(!QFileInfo::exists(s + QStringLiteral("s1.OSP")));
        QVERIFY(QFileInfo::exists(s + QStringLiteral("s1.txt")));
    }

    void selectionHighlightsAndReturnsTheTitle() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        manage->WeatherDir = Dir(dir, "気象");
        for (const char* t : {"w1", "w2", "w3"})
            Touch(QString::fromStdString(manage->WeatherDir) + QString::fromUtf8(t) +
                  QStringLiteral(".OWE"));
        TFormOrWeatLS list(*manage);
        // The preset title differs from the file only in case. The selection still lands on w2,
        // and SelectedTitle is later rewritten with the file's spelling.
        list.SelectedTitle = QStringLiteral("W2");
        // SelectTitle runs a modal loop, so the check and the pick run from a 50 ms timer inside
        // that loop.
        QTimer::singleShot(50, [&list] {
            QCOMPARE(list.CurrentTitle(), QStringLiteral("w2"));
            guitest::Grab(&list, QStringLiteral("OrWeatLS"));
            list.MenuUpdateClick();  // in selection mode: the pick
        });
        QVERIFY(list.SelectTitle());
        QCOMPARE(list.SelectedTitle, QStringLiteral("w2"));

        // A title not in the folder: the first row stays; "終了(&X)" returns false and
        // leaves SelectedTitle.
        TFormOrWeatLS again(*manage);
        // With no matching title, the first row stays current. Exiting makes SelectTitle return
        // false and leaves SelectedTitle untouched.
        again.SelectedTitle = QStringLiteral("none");
        QTimer::singleShot(50, [&again] {
            QCOMPARE(again.CurrentTitle(), QStringLiteral("w1"));
            again.MenuExit->trigger();
        });
        QVERIFY(!again.SelectTitle());
        QCOMPARE(again.SelectedTitle, QStringLiteral("none"));
    }

    void morvicanExtensionChange() {
        QTemporaryDir dir;
        auto manage = guitest::MakeManage(dir);
        manage->MorvicanDir = Dir(dir, "morvican");
        const QString m = QString::fromStdString(manage->MorvicanDir);
        Touch(m + QStringLiteral("M2010.SAV"));
        Touch(m + QStringLiteral("M2011.DAT"));
        TFormOrBltmLS list(*manage);
        list.ListFiles();
        // Only files with the current extension, SAV, are listed, so M2011.DAT is not shown yet.
        QCOMPARE(list.Titles(), QStringList({"M2010"}));
        QCOMPARE(list.EditExt->text(), QStringLiteral("SAV"));
        QVERIFY(!list.MenuNew->isVisible());
        // ChangeExtension both stores the new extension in the settings and lists again with it.
        list.ChangeExtension(QStringLiteral("DAT"));
        QCOMPARE(manage->MorvicanExt, std::string("DAT"));
        QCOMPARE(list.Titles(), QStringList({"M2011"}));
        list.show();
        guitest::Grab(&list, QStringLiteral("OrBltmLS"));
        // Each of the other list windows is shown once and grabbed under its class name. The
        // windows are created and deleted one by one inside the loop.
        for (auto* w : std::initializer_list<TFormOrDataLS*>{new TFormOrGrowLS(*manage),
                                                             new TFormOrInheLS(*manage),
                                                             new TFormOrStumLS(*manage)}) {
            w->show();
            guitest::Grab(w, w->metaObject()->className());
            delete w;
        }
    }
};

QTEST_MAIN(TestLists)
#include "test_lists.moc"
