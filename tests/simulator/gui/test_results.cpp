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
#include "WynFormat.h"
#include "WynText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableWidget>
#include <QValueAxis>
#include <QtTest>

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { OrPrintToPdfOnly = true; }

    void printSelectionDesignTicksAndAllButtons() {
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

    void numberBoxesRuleTheirPairs() {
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

    void spreadsheetBindings() {
        QTemporaryDir dir;
        auto m = guitest::MakeManage(dir);
        {
            TFormOrExcelSL sl(*m);
            for (int r = 0; r < 15; ++r)
                QCOMPARE(sl.StringGridExcel->item(r, 1)->text(), QString());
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

    void tableWindowShowsTheFileWithoutTagAndMark() {
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/病斑数5mm累計.CSV";
        WriteTextLines(
            path, {"H,日付,合,(8)葉,(9)葉,合計", "I,同質遺伝子系統全体", "D,2008/07/15,1,3,4,12"});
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

    void resultPrintoutToPdf() {
        QTemporaryDir dir;
        // A table of a result folder inside the execution folder.
        const QString d = dir.path() + QStringLiteral("/実行/run1.OXP");
        QDir().mkpath(d);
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
        // Without a printer: a PDF file named after the data set in the printout folder
        // beside the result folders, which the next run does not clear; printing again
        // adds a file instead of replacing the first.
        const QString printFolder = dir.path() + QStringLiteral("/実行/印刷/");
        guitest::ModalWatcher w;
        QCOMPARE(report.PrintReport(), printFolder + QStringLiteral("run1_病斑数5mm累計.pdf"));
        QVERIFY(QFileInfo(printFolder + QStringLiteral("run1_病斑数5mm累計.pdf")).size() > 1000);
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(w.Messages[0].contains(QStringLiteral("run1_病斑数5mm累計.pdf")));
        QVERIFY(w.Messages[0].contains(QDir::toNativeSeparators(printFolder)));
        report.ReportPdf = false;  // the run's way: no notice, the path returned
        QCOMPARE(report.PrintReport(), printFolder + QStringLiteral("run1_病斑数5mm累計(2).pdf"));
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(QFileInfo::exists(printFolder + QStringLiteral("run1_病斑数5mm累計.pdf")));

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

    void conditionsPrintoutToPdf() {
        QTemporaryDir dir;
        TFormOrPrLine report;
        report.ExecTitle = QStringLiteral("run1");
        report.PdfFolder = dir.path() + QStringLiteral("/印刷");
        for (int i = 0; i < 120; ++i)
            report.Lines.push_back("        " + std::to_string(i) + ".条件");
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + QStringLiteral("/c.pdf"));
        const int pages = report.Print(printer, QStringLiteral("シミュレーション条件"));
        QVERIFY(pages >= 2);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        {
            // Blank lines that run over the foot of the last page add no empty page.
            TFormOrPrLine blanks;
            blanks.Lines = report.Lines;
            for (int i = 0; i < 40; ++i) blanks.Lines.emplace_back();
            QPicture picture;
            QPainter p(&picture);
            QCOMPARE(
                blanks.Paint(p, QSizeF(718, 1047), QStringLiteral("シミュレーション条件"), [] {}),
                report.Paint(p, QSizeF(718, 1047), QStringLiteral("シミュレーション条件"), [] {}));
        }
        guitest::ModalWatcher w;
        const QString pdf = report.PrintReport(QStringLiteral("シミュレーション条件"));
        QCOMPARE(pdf, dir.path() + QStringLiteral("/印刷/run1_シミュレーション条件.pdf"));
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(w.Messages.size(), 1);
        report.Lines.clear();
        bool refused = false;
        try {
            report.PrintReport(QStringLiteral("x"));
        } catch (const std::exception&) {
            refused = true;
        }
        QVERIFY(refused);
    }

    // Every item of a report as wide as the real one stays on the A4 portrait page: the
    // type gets smaller for the fifteen leaf columns, and a line wider still goes on
    // in a second band. Painted onto an image wider than the page, nothing may reach
    // past the page's right edge.
    void conditionsPrintoutKeepsWideLinesOnThePage() {
        std::string leaves(31, ' ');
        std::string susceptibility = "        7.葉位別感受性 =>  ";
        std::string resistance = "        8.圃場抵抗性       ";
        for (int n = 1; n <= 15; ++n) {
            leaves += Format("%6d", {n});
            susceptibility += "0.800 ";
            resistance += "0.600 ";
        }
        const std::string hillHead =
            "            遺伝系統名  葉面積比率    病斑数 分配率(自) 分配率(他) 突然変異 "
            "誘導面積 誘導長径 誘導日数 安定化淘汰 菌動態";
        const std::string hillRow =
            "                L1-Pia        25.0     3.000   1.30000    0.70000         0  "
            "0.00000  0.00000        0  1.00000 面積比率";
        // A line name and a fungus dynamics name much longer than the sample's.
        const std::string longRow =
            "                L32-Pita2-Pizt-Pib-Piz5-Pi9-Pi40   25.0     3.000   1.30000    "
            "0.70000         0  0.00000  0.00000        0  1.00000 面積比率と菌糸伸長の長い名前";
        TFormOrPrLine report;
        report.Lines = {"", "◆  栽培条件  ◆", "",      leaves, susceptibility, resistance,
                        "", hillHead,         hillRow, longRow};
        QImage img(1000, 1047, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            QCOMPARE(
                report.Paint(p, QSizeF(718, 1047), QStringLiteral("シミュレーション条件"), [] {}),
                1);
        }
        img.copy(0, 0, 760, 400)
            .save(QStringLiteral(KEV_GRAB_DIR) + QStringLiteral("/OrPrLine.png"));
        int inkRight = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 160) inkRight = std::max(inkRight, x);
        QVERIFY2(inkRight <= 718, qPrintable(QString::number(inkRight)));
        QVERIFY(inkRight > 600);  // the widest lines do use the width
        // The type got smaller; the fifteen columns fit in it, the long row needed a
        // second band.
        const QFont font = report.LineFont(718, &img);
        QVERIFY(font.pixelSize() < 13 && font.pixelSize() >= TFormOrPrLine::MinLinePixels);
        const QFontMetricsF fm(font, &img);
        QVERIFY(fm.horizontalAdvance(QString::fromStdString(susceptibility)) <= 718);
        QVERIFY(fm.horizontalAdvance(QString::fromStdString(hillHead)) <= 718);
        QVERIFY(fm.horizontalAdvance(QString::fromStdString(longRow)) > 718);
        // Without the long row, the sample's widest line (the 121 columns of the leaf
        // numbers) fits at 11 pixels.
        TFormOrPrLine sample;
        sample.Lines = {leaves, susceptibility, resistance, hillHead, hillRow};
        QCOMPARE(sample.LineFont(718, &img).pixelSize(), 11);
        // A report that fits keeps the 13-pixel type.
        TFormOrPrLine narrow;
        narrow.Lines = {"        1.タイトル 【run1】"};
        QCOMPARE(narrow.LineFont(718, &img).pixelSize(), 13);
    }

    void graphSeriesMonochromeAndPrint() {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + QStringLiteral("/実行/run1.OXP"));
        const std::string path = dir.path().toStdString() + "/実行/run1.OXP/病斑数5mm累計.CSV";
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
        for (auto* s : series)
            QCOMPARE(qobject_cast<QLineSeries*>(s)->pen().color(), QColor(Qt::black));
        guitest::ModalWatcher w;
        graph.MenuPrintClick();
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(QFileInfo::exists(dir.path() +
                                  QStringLiteral("/実行/印刷/run1_病斑数5mm累計_グラフ.pdf")));

        // Fewer than four heading fields.
        const std::string bad = dir.path().toStdString() + "/x.CSV";
        WriteTextLines(bad, {"H,日付,合"});
        TFormOrGraph g2;
        g2.FileName = QString::fromStdString(bad);
        bool refused = false;
        try {
            g2.BuildGraph();
        } catch (const std::exception& e) {
            refused = QString::fromUtf8(e.what()).endsWith(
                QStringLiteral("はGraph 作成に使用できないデータです"));
        }
        QVERIFY(refused);
    }

    // A season of 80 days: the date axis shows "mm/dd" labels spaced so that they do
    // not overlap, at every size; the axes have titles with the unit; a span can be
    // zoomed into (the labels get denser, the value axis follows the shown days) and
    // the chart saved as a PNG image beside the printouts.
    void graphDateAxisZoomAndImage() {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + QStringLiteral("/実行/run1.OXP"));
        const std::string path = dir.path().toStdString() + "/実行/run1.OXP/病斑数5mm累計.CSV";
        std::vector<std::string> lines = {"H,日付,合,(8)葉,(9)葉,(10)葉,合計",
                                          "I,同質遺伝子系統:総合計"};
        const double start = EncodeDate(2026, 6, 10);
        for (int d = 0; d < 80; ++d)
            lines.push_back("D," + FormatDateTime("yyyy/mm/dd", start + d) + ",0," +
                            std::to_string(d) + "," + std::to_string(2 * d) + ",1," +
                            std::to_string(3 * d + 1));
        WriteTextLines(path, lines);

        TFormOrGraph graph;
        graph.FileName = QString::fromStdString(path);
        graph.BuildGraph();
        QCOMPARE(graph.AxisDate->titleText(), QStringLiteral("月日 (月/日)"));
        QCOMPARE(graph.AxisValue->titleText(), QStringLiteral("病斑数5mm累計 (個)"));
        QVERIFY(graph.windowState() & Qt::WindowMaximized);
        graph.show();
        QTRY_VERIFY(graph.Chart1->plotArea().width() > 100);

        const QFontMetricsF fm(graph.AxisDate->labelsFont());
        // The labels on the axis, or the first fault found in them.
        auto labelFault = [&](double first, double last, std::size_t& count) -> QString {
            QTest::qWait(20);  // the labels follow the plot's size once it is laid out
            const auto labels = graph.DateLabels();
            count = labels.size();
            if (labels.size() < 2) return QStringLiteral("%1 labels").arg(labels.size());
            const QRegularExpression monthDay(QStringLiteral("^\\d\\d/\\d\\d$"));
            double previous = -1e9;
            const double plotWidth = graph.Chart1->plotArea().width();
            const double perDay = plotWidth / (graph.AxisDate->max() - graph.AxisDate->min());
            for (const auto& [text, day] : labels) {
                if (!monthDay.match(text).hasMatch())
                    return text + QStringLiteral(" is no month and day");
                if (day < first || day > last)
                    return QStringLiteral("%1 outside the shown days").arg(text);
                // The label names the day it stands on.
                if (text != QString::fromStdString(FormatDateTime("mm/dd", start + day)))
                    return QStringLiteral("%1 on day %2").arg(text).arg(day);
                // Neighbours leave room for the whole text.
                if ((day - previous) * perDay < fm.horizontalAdvance(text) + 4)
                    return QStringLiteral("%1 too close at %2 px per day").arg(text).arg(perDay);
                previous = day;
            }
            return QString();
        };
        std::size_t whole = 0, count = 0;
        QString fault = labelFault(0, 79, whole);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        graph.setWindowState(Qt::WindowNoState);
        graph.resize(1000, 700);
        QTest::qWait(50);
        guitest::Grab(&graph, QStringLiteral("OrGraph-1000x700"));
        fault = labelFault(0, 79, count);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        graph.resize(1600, 1000);
        QTest::qWait(50);
        guitest::Grab(&graph, QStringLiteral("OrGraph-1600x1000"));
        fault = labelFault(0, 79, count);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(count >= whole);  // more room, at least as many labels

        // Days 20 to 30 zoomed into.
        const double wholeMax = graph.AxisValue->max();
        QCOMPARE(wholeMax, 250.0);  // the largest total 238 on round ticks of 50
        graph.ZoomToDays(20, 30);
        fault = labelFault(20, 30, count);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(count >= 5);  // eleven days on the whole width: every day or every other
        QVERIFY(graph.AxisValue->max() < wholeMax);
        QVERIFY(graph.AxisValue->max() >= 91);  // the total of day 30
        guitest::Grab(&graph, QStringLiteral("OrGraph-zoomed"));
        graph.MenuWholeClick();
        QCOMPARE(graph.AxisDate->min(), 0.0);
        QCOMPARE(graph.AxisDate->max(), 79.0);
        QCOMPARE(graph.AxisValue->max(), wholeMax);

        // Saved as a PNG image; the dialog suggests the printout folder.
        QString suggested;
        TFormOrGraph::ImageChooser = [&](const QString& s) {
            suggested = s;
            return dir.path() + QStringLiteral("/グラフ");  // ".png" is added
        };
        graph.MenuSaveImageClick();
        QCOMPARE(suggested,
                 dir.path() + QStringLiteral("/実行/印刷/run1_病斑数5mm累計_グラフ.png"));
        QImage saved(dir.path() + QStringLiteral("/グラフ.png"));
        QCOMPARE(saved.size(), graph.ChartView->size());
        // A file that cannot be written says so.
        guitest::ModalWatcher w;
        TFormOrGraph::ImageChooser = [&](const QString&) {
            return dir.path() + QStringLiteral("/無いフォルダ/g.png");
        };
        graph.MenuSaveImageClick();
        QCOMPARE(w.Messages.size(), 1);
        QVERIFY(w.Messages[0].contains(QStringLiteral("g.png")));
        TFormOrGraph::ImageChooser = nullptr;
        graph.hide();
    }

    void gridWindowOpensMaximisedAndItsFontStaysInTheGrid() {
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/分生胞子数.CSV";
        WriteTextLines(path, {"H,日付,合,(8)葉,合計", "I,全体", "D,2008/07/15,0,3,3"});
        QWidget owner;
        owner.setFont(WynGothicFont(16));
        TFormOrGrid grid(&owner);
        grid.SetFile(QString::fromStdString(path));
        QVERIFY(grid.windowState() & Qt::WindowMaximized);
        grid.show();
        QTest::qWait(20);
        QVERIFY(grid.windowState() & Qt::WindowMaximized);
        QCOMPARE(grid.frameGeometry().size(), grid.screen()->availableGeometry().size());
        const QFont menuFont = grid.MainMenu1->font();
        guitest::ModalWatcher w;
        w.OnModal = [](QWidget* win) {
            if (auto* dialog = qobject_cast<QFontDialog*>(win)) {
                QFont big = WynGothicFont(24);
                dialog->setCurrentFont(big);
                QTimer::singleShot(0, dialog, &QDialog::accept);
            } else {
                win->close();
            }
        };
        grid.MenuFontClick();
        // The dialog gives the size in points: 24 pixels are 18 points on a 96-dpi screen.
        QCOMPARE(grid.StringGridView->font().family(), QStringLiteral("IPAGothic"));
        QVERIFY(grid.StringGridView->font() != grid.MainMenu1->font());
        QCOMPARE(grid.MainMenu1->font(), menuFont);
        for (QAction* a : grid.MainMenu1->actions())
            if (a->menu()) QCOMPARE(a->menu()->font(), menuFont);
        grid.hide();
    }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"
