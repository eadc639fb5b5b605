// Print selection, spreadsheet binding, table window, printouts and graph.
#include "GuiTestUtil.h"

#include "IroBtn.h"
#include "OrExcelSL.h"
#include "OrExecPR.h"
#include "OrGraph.h"
#include "OrGrid.h"
#include "OrPrExec.h"
#include "OrPrLine.h"
#include "OrPrintUtil.h"
#include "WynText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QChart>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTableWidget>
#include <QtTest>

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { OrPrintToPdfOnly = true; }

    void printSelectionDesignTicksAndAllButtons()
    {
        TFormOrExecPR pr;
        QCOMPARE(pr.GetOutputSet(), std::uint16_t(1u << 10));
        QCOMPARE(pr.GetRowMode(), std::uint8_t(0));
        QCOMPARE(pr.pos(), QPoint(0, 0));
        pr.IroBtnAllOn->click();
        QCOMPARE(pr.GetOutputSet(), std::uint16_t(0xFFFF));
        pr.IroBtnAllOff->click();
        QCOMPARE(pr.GetOutputSet(), std::uint16_t(0));
        QVERIFY(!pr.CheckBoxDay[7]->isEnabled());  // unticking 7 disabled its pair
        pr.PrintModeButtons->button(5)->click();
        QCOMPARE(pr.GetRowMode(), std::uint8_t(5));
    }

    void numberBoxesRuleTheirPairs()
    {
        TFormOrExecPR pr;
        pr.CheckBoxSum[6]->setChecked(false);
        pr.CheckBox6->click();  // both of the pair unticked: 日別 gets ticked
        QVERIFY(pr.CheckBoxDay[6]->isChecked());
        QVERIFY(pr.CheckBoxDay[6]->isEnabled() && pr.CheckBoxSum[6]->isEnabled());
        QCOMPARE(pr.GetOutputSet(), std::uint16_t((1u << 7) | (1u << 10)));
        // Ticked with one of the pair already ticked: nothing more gets ticked.
        pr.CheckBox8->click();
        QVERIFY(!pr.CheckBoxDay[8]->isChecked());
        QVERIFY(pr.CheckBoxSum[8]->isChecked());
        QCOMPARE(pr.GetOutputSet(), std::uint16_t((1u << 7) | (1u << 10) | (1u << 12)));
        // Unticking disables the pair: its bits no longer count although still ticked.
        pr.CheckBox6->click();
        QVERIFY(pr.CheckBoxDay[6]->isChecked());
        QVERIFY(!pr.CheckBoxDay[6]->isEnabled());
        QCOMPARE(pr.GetOutputSet(), std::uint16_t((1u << 10) | (1u << 12)));
    }

    void spreadsheetBindings()
    {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        {
            TFormOrExcelSL sl(*m);
            for (int r = 0; r < 15; ++r) QCOMPARE(sl.StringGridExcel->item(r, 1)->text(), QString());
            QCOMPARE(sl.StringGridExcel->item(9, 0)->text(), QStringLiteral("病斑数5mm累計"));
            QVERIFY(!sl.EditPathExcelData->text().isEmpty());  // the program's folder
            QVERIFY(m->ExcelDataDir.empty());
            QString asked;
            TFormOrExcelSL::FileChooser = [&asked](const QString& title, const QString&) {
                asked = title;
                return QStringLiteral("/books/侵入.xls");
            };
            sl.StringGridExcelDblClick(15);
            QCOMPARE(asked, QStringLiteral("Excelシート(侵入率比)"));
            TFormOrExcelSL::FileChooser = nullptr;
            sl.StringGridExcel->item(9, 1)->setText(QStringLiteral("/books/5mm.xlsx"));
            sl.StoreBooks();  // what losing activation does
            QCOMPARE(m->ExcelBook(10), std::string("/books/5mm.xlsx"));
            QCOMPARE(m->ExcelBook(15), std::string("/books/侵入.xls"));
        }
        TFormOrExcelSL again(*m);
        QCOMPARE(again.StringGridExcel->item(9, 1)->text(), QStringLiteral("/books/5mm.xlsx"));
    }

    void tableWindowShowsTheFileWithoutTagAndMark()
    {
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/病斑数5mm累計.CSV";
        WriteTextLines(path, {"H,日付,合,(8)葉,(9)葉,合計", "I,同質遺伝子系統全体",
                              "D,2008/07/15,1,3,4,12"});
        TFormOrGrid grid;
        grid.SetFile(QString::fromStdString(path));
        QVERIFY(grid.Loaded);
        QCOMPARE(grid.windowTitle(), QStringLiteral("病斑数5mm累計"));
        QCOMPARE(grid.RowCount(), 3);
        QCOMPARE(grid.ColCount(), 4);
        QCOMPARE(grid.Cell(0, 0), QStringLiteral("日付"));
        QCOMPARE(grid.Cell(0, 3), QStringLiteral("合計"));
        QCOMPARE(grid.Cell(1, 0), QStringLiteral("同質遺伝子系統全体"));
        QStringList row;
        for (int c = 0; c < 4; ++c) row << grid.Cell(2, c);
        QCOMPARE(row, QStringList({"2008/07/15", "3", "4", "12"}));
        QFont f = grid.StringGridView->font();
        f.setPixelSize(24);
        grid.SetGridFont(f);
        QCOMPARE(grid.StringGridView->rowHeight(1), 26);
    }

    void resultPrintoutToPdf()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        const std::string path = (d + QStringLiteral("/病斑数5mm累計.CSV")).toStdString();
        WriteTextLines(path, {"H,日付,合,(8)葉,(9)葉,合計", "I,系統1", "D,2008/07/15,1,3,4,12",
                              "I,系統2", "D,2008/07/15,0,1234.5,0,1234.5", "I,後", "H,a,b,c,d"});
        TFormOrPrExec report;
        report.Heading = QStringLiteral("病斑数5mm累計");
        report.ExecTitle = QStringLiteral("run1");
        report.FileName = QString::fromStdString(path);
        report.Decimals = 2;
        {
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(d + QStringLiteral("/direct.pdf"));
            QCOMPARE(report.Print(printer), 2);  // the second block starts a new page
            QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        }
        {
            // The first page, as it looks (A4 landscape inside 10 mm margins, 96 dpi).
            QImage img(1047, 718, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            QPicture rest;  // the later pages go nowhere
            report.Paint(p, QSizeF(1047, 718), [&] {
                if (p.device() == &img) {
                    p.end();
                    p.begin(&rest);
                }
            });
            p.end();
            img.save(QStringLiteral(KEV_GRAB_DIR) + QStringLiteral("/OrPrExec.png"));
        }
        guitest::ModalWatcher w;
        report.PrintReport();
        QCOMPARE(report.PdfPath(), d + QStringLiteral("/病斑数5mm累計.pdf"));
        QVERIFY(QFileInfo(report.PdfPath()).size() > 1000);
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(w.Messages[0].contains(report.PdfPath()));

        // An empty result file: a clear message, nothing printed.
        const std::string empty = (d + QStringLiteral("/空.CSV")).toStdString();
        WriteTextLines(empty, {});
        report.FileName = QString::fromStdString(empty);
        report.Heading = QStringLiteral("空");
        try {
            report.PrintReport();
            QFAIL("no error");
        } catch (const std::exception& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("データがありません")));
        }
        QVERIFY(!QFileInfo::exists(report.PdfPath()));
    }

    void conditionsPrintoutToPdf()
    {
        QTemporaryDir dir;
        TFormOrPrLine report;
        report.OutputDir = dir.path();
        for (int i = 0; i < 120; ++i) report.Lines.push_back("        " + std::to_string(i) + ".条件");
        {
            std::vector<std::string> few(report.Lines.begin(), report.Lines.begin() + 20);
            TFormOrPrLine small;
            small.Lines = few;
            QImage img(718, 1047, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            small.Paint(p, QSizeF(718, 1047), QStringLiteral("シミュレーション条件"), [] {});
            p.end();
            img.save(QStringLiteral(KEV_GRAB_DIR) + QStringLiteral("/OrPrLine.png"));
        }
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + QStringLiteral("/c.pdf"));
        const int pages = report.Print(printer, QStringLiteral("シミュレーション条件"));
        QVERIFY(pages >= 2);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        guitest::ModalWatcher w;
        report.PrintReport(QStringLiteral("シミュレーション条件"));
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/シミュレーション条件.pdf")));
        report.Lines.clear();
        bool refused = false;
        try { report.PrintReport(QStringLiteral("x")); } catch (const std::exception&) { refused = true; }
        QVERIFY(refused);
    }

    void graphSeriesMonochromeAndPrint()
    {
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/病斑数5mm累計.CSV";
        WriteTextLines(path, {"H,日付,合,(8)葉,(9)葉,合計", "I,全体", "D,2008/07/15,0,1,2,3",
                              "D,2008/07/16,0,2,3,5", "D,2008/07/17,0,4,4,8", "I,系統1",
                              "D,2008/07/15,0,9,9,18"});
        TFormOrGraph graph;
        graph.FileName = QString::fromStdString(path);
        graph.BuildGraph();
        QCOMPARE(graph.windowTitle(), QStringLiteral("Graph表示(病斑数5mm累計)"));
        QCOMPARE(graph.Chart1->title(), QStringLiteral("病斑数5mm累計"));
        const auto series = graph.Chart1->series();
        QCOMPARE(series.size(), 3);
        QStringList names;
        for (auto* s : series) names << s->name();
        QCOMPARE(names, QStringList({"合計", "(9)葉", "(8)葉"}));
        auto* total = qobject_cast<QLineSeries*>(series[0]);
        QVERIFY(total);
        QCOMPARE(total->count(), 3);
        QCOMPARE(total->at(2).y(), 8.0);
        QCOMPARE(total->pen().width(), 3);
        QCOMPARE(total->pen().color(), QColor(0, 128, 0));  // 32768: dark green
        graph.resize(900, 600);
        graph.show();
        guitest::Grab(&graph, QStringLiteral("OrGraph"));
        graph.MenuMonoClick();
        QVERIFY(!graph.MenuMono->isEnabled());
        for (auto* s : series) QCOMPARE(qobject_cast<QLineSeries*>(s)->pen().color(), QColor(Qt::black));
        guitest::ModalWatcher w;
        graph.MenuPrintClick();
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/病斑数5mm累計_グラフ.pdf")));

        // Fewer than four heading fields.
        const std::string bad = dir.path().toStdString() + "/x.CSV";
        WriteTextLines(bad, {"H,日付,合"});
        TFormOrGraph g2;
        g2.FileName = QString::fromStdString(bad);
        bool refused = false;
        try { g2.BuildGraph(); } catch (const std::exception& e) {
            refused = QString::fromUtf8(e.what()).endsWith(QStringLiteral("はGraph 作成に使用できないデータです"));
        }
        QVERIFY(refused);
    }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"
