#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "EarConsts.h"
#include "EarExport.h"
#include "WynFormat.h"
#include "WynText.h"

#include "EarDamage.h"
#include "EarGraph.h"
#include "EarGui.h"
#include "test_support.h"
#include "tests.h"

namespace {

QImage Draw(const TFormEarGraph& g, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::green);
    QPainter p(&img);
    g.DrawGraph(p, w, h);
    return img;
}

bool RowHas(const QImage& img, int y, QRgb colour) {
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == colour) return true;
    return false;
}

bool NearHas(const QImage& img, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.pixel(x + dx, y + dy) == colour) return true;
    return false;
}

int Count(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Silver = qRgb(192, 192, 192);
const QRgb White = qRgb(255, 255, 255);
const QRgb Grey = qRgb(128, 128, 128);

}  // namespace

void TestEarGraph::drawsFrameThresholdAndCurve() {
    TFormEarGraph g;
    QCOMPARE(g.windowTitle(), QStringLiteral("HALVERIN 計算結果グラフ"));
    CalcBlastCounts(TBlastParamTexts{}, g.Points());
    g.EIL = 69.43L;
    g.CalcScale();
    QCOMPARE(double(g.Scale().YMax), 100.0);
    const int w = 696, h = 457;
    const QImage img = Draw(g, w, h);

    QCOMPARE(Count(img, qRgb(0, 255, 0)), 0);  // the whole area is painted
    QCOMPARE(img.pixel(5, 300), White);
    QCOMPARE(img.pixel(100, 300), Blue);  // frame: left, right, top, bottom
    QCOMPARE(img.pixel(w - 11, 300), Blue);
    QCOMPARE(img.pixel(110, 25), Blue);
    QCOMPARE(img.pixel(110, h - 41), Blue);
    QCOMPARE(img.pixel(w - 10, 300), White);
    QCOMPARE(img.pixel(110, 45), Silver);
    // Threshold at Trunc(392 * (100 - 69.43) / 100) + 25 = 144.
    QCOMPARE(img.pixel(110, 144), Red);
    QVERIFY(img.pixel(110, 143) != Red);
    QVERIFY(img.pixel(110, 145) != Red);
    // Grid line of step 1 (y 417 - 39 = 378) and the vertical line at point 0 (x 148).
    QCOMPARE(img.pixel(300, (h - 65) * 9 / 10 + 25), Grey);
    QCOMPARE(img.pixel(148, 300), Grey);
    // The curve (width 2) between points 4 (539, 182) and 5 (637, 156), above the grid.
    QVERIFY(NearHas(img, 588, 169, Black));
    QVERIFY(NearHas(img, 637, 156, Black));

    g.EIL = 0;
    const QImage noLine = Draw(g, w, h);
    QVERIFY(!RowHas(noLine, 144, Red));
    QCOMPARE(Count(noLine, Red), 0);

    // Without points: frame and threshold only, no texts, no curve.
    TFormEarGraph empty;
    empty.EIL = 50;
    empty.CalcScale();
    QCOMPARE(double(empty.Scale().YMax), 100.0);
    const QImage bare = Draw(empty, w, h);
    QCOMPARE(Count(bare, Black), 0);
    QCOMPARE(Count(bare, Grey), 0);
    QVERIFY(RowHas(bare, 221, Red));
}

void TestEarGraph::titlePanelOnlyWithATitle() {
    for (const auto& [title, shown] : {std::pair{"  ", false}, std::pair{"試験区", true}}) {
        TFormEarGraph g;
        CalcBlastCounts(TBlastParamTexts{}, g.Points());
        g.SetTitle(QString::fromUtf8(title));
        bool visible = !shown;
        QString text;
        auto watch = ModalWatch::On<TFormEarGraph>([&](TFormEarGraph* d) {
            visible = d->PanelTitle->isVisible();
            text = d->PanelTitle->text();
            d->close();
        });
        g.Execute();
        QCOMPARE(watch->seen, 1);
        QCOMPARE(visible, shown);
        QCOMPARE(text, QString::fromUtf8(title));
        QCOMPARE(g.size(), QSize(696, 480));
    }
}

namespace {

const QRgb Green = qRgb(0, 128, 0);

// The graph of the curve of the texts, scaled.
void Fill(TFormEarGraph& g, const TBlastParamTexts& t) {
    g.Points().clear();
    CalcBlastCounts(t, g.Points());
    g.CalcScale();
}

// Saves through the save dialog with the filter, as a user would.
void SaveThroughDialog(void (TFormEarGraph::*command)(), TFormEarGraph& g, const char* filter,
                       const QString& path) {
    auto watch = ModalWatch::On<QFileDialog>([&](QFileDialog* d) {
        d->selectNameFilter(QString::fromUtf8(filter));
        ChooseFile(d, path);
    });
    (g.*command)();
    QCOMPARE(watch->seen, 1);
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

void TestEarGraph::thresholdOverTheGridLines() {
    // Round thresholds lie on grid lines (and cross the curve and the vertical lines):
    // the red line is drawn over them, along its whole length.
    const int w = 696, h = 457;
    for (int eil = 10; eil <= 90; eil += 10) {
        TFormEarGraph g;
        Fill(g, TBlastParamTexts{});
        g.EIL = eil;
        const QImage img = Draw(g, w, h);
        const int y = (h - 65) * (100 - eil) / 100 + 25;
        QCOMPARE(y, (h - 65) * (10 - eil / 10) / 10 + 25);  // the grid line of the value
        int red = 0;
        for (int x = 100; x <= w - 11; ++x) red += img.pixel(x, y) == Red;
        QCOMPARE(red, w - 11 - 100 + 1);
    }
}

void TestEarGraph::crowdedLabelsThinOut() {
    // K = 99999 (34463), MaxDays = 70000 (4464), n empty (9999): 447 points and a
    // scale of thousands of steps.
    TBlastParamTexts t;
    t.K = "99999";
    t.DayMax = "70000";
    t.n = "";
    TFormEarGraph g;
    Fill(g, t);
    QCOMPARE(g.Points().size(), std::size_t(447));
    QVERIFY(g.Scale().Steps > 1000);
    const int w = 696, h = 457;
    const QImage img = Draw(g, w, h);
    // The scale labels at the left: black rows left between them, not a black band.
    int rowsWithText = 0;
    for (int y = 20; y < h - 40; ++y) {
        bool black = false;
        for (int x = 0; x < 95 && !black; ++x) black = img.pixel(x, y) == Black;
        rowsWithText += black;
    }
    QVERIFY2(rowsWithText < (h - 60) / 2, qPrintable(QString::number(rowsWithText)));
    QVERIFY(rowsWithText > 0);
    // Vertical grid lines only at the labelled points: a row of the frame under the
    // curve stays mostly silver.
    int grey = 0;
    const int y = h - 60;
    for (int x = 101; x < w - 11; ++x) grey += img.pixel(x, y) == Grey;
    QVERIFY2(grey < (w - 112) / 10, qPrintable(QString::number(grey)));
    QVERIFY(grey > 0);
}

void TestEarGraph::previousCurveOverlay() {
    TFormEarGraph g;
    Fill(g, TBlastParamTexts{});
    QVERIFY(!g.CheckBoxPrevious->isEnabled());  // no previous calculation
    TBlastParamTexts twice;
    twice.K = "140";  // rates up to 132 %
    std::vector<TBlastCount> before;
    CalcBlastCounts(twice, before);
    g.SetPrevious(before, QStringLiteral("前の区"));
    QVERIFY(g.CheckBoxPrevious->isEnabled());
    QVERIFY(!g.ShowPrevious());
    g.CalcScale();
    QCOMPARE(double(g.Scale().YMax), 100.0);
    QCOMPARE(Count(Draw(g, 696, 457), Green), 0);

    // On: the previous curve in green, inside the frame, and the scale reaches it.
    g.CheckBoxPrevious->setChecked(true);
    QCOMPARE(double(g.Scale().YMax), 140.0);
    const QImage img = Draw(g, 696, 457);
    QVERIFY(Count(img, Green) > 200);
    for (int y = 0; y < 25; ++y)  // above the frame only the legend, at the right
        for (int x = 100; x < 400; ++x) QVERIFY(img.pixel(x, y) != Green);
    // Where both curves pass day 50, the previous one lies above the current one.
    const TGraphScale& s = g.Scale();
    const int x50 = PointX(696, 5, 6);
    QVERIFY(NearHas(img, x50, RateY(s, 457, before[5].Rate) - 1, Green));
    QVERIFY(NearHas(img, x50, RateY(s, 457, g.Points()[5].Rate) - 1, Black));

    g.CheckBoxPrevious->setChecked(false);
    QCOMPARE(double(g.Scale().YMax), 100.0);
    QCOMPARE(Count(Draw(g, 696, 457), Green), 0);
}

void TestEarGraph::tableAndCsv() {
    TFormEarGraph g;
    Fill(g, TBlastParamTexts{});
    g.HeadingDate = EncodeDate(2008, 8, 5);
    const QString table = g.TableText();
    const QStringList rows = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows[0], QStringLiteral("出穂後日数\t月日\t被害籾率(%)"));
    QVERIFY(rows[6].startsWith(QStringLiteral("50\t2008/09/24\t66.2034")));
    g.ButtonCopyClick();
    QCOMPARE(QGuiApplication::clipboard()->text(), table);

    // CSV through the dialog: Shift-JIS by default, UTF-8 on request; ".csv" added.
    QTemporaryDir dir;
    SaveThroughDialog(&TFormEarGraph::ButtonCsvClick, g, EarFilterCsvCp932,
                      dir.filePath(QStringLiteral("曲線")));
    const QString sjis = dir.filePath(QStringLiteral("曲線.csv"));
    const std::vector<std::string> lines = ReadTextLines(S(sjis));
    QCOMPARE(lines.size(), std::size_t(7));
    QCOMPARE(QString::fromStdString(lines[0]),
             QStringLiteral("\"出穂後日数\",\"月日\",\"被害籾率(%)\""));
    const QByteArray raw = FileBytes(sjis);
    QVERIFY(raw.endsWith("\r\n"));
    QVERIFY(!raw.startsWith("\xEF\xBB\xBF"));
    std::string expected;
    for (const std::string& l : lines) expected += l + "\r\n";
    QCOMPARE(raw, QByteArray::fromStdString(Utf8ToCp932(expected)));
    SaveThroughDialog(&TFormEarGraph::ButtonCsvClick, g, EarFilterCsvUtf8,
                      dir.filePath(QStringLiteral("utf8.csv")));
    const QByteArray utf8 = FileBytes(dir.filePath(QStringLiteral("utf8.csv")));
    QVERIFY(utf8.startsWith("\xEF\xBB\xBF\"出穂後日数\""));
    QCOMPARE(ReadTextLines(S(dir.filePath(QStringLiteral("utf8.csv")))), lines);

    // A name typed without its extension that exists with it: asked about before it is
    // replaced (no: the file is kept).
    {
        const QString keep = dir.filePath(QStringLiteral("keep.csv"));
        WriteFileBytesAtomic(S(keep), "kept");
        QStringList asked;
        auto boxes = ModalWatch::Every<QMessageBox>([&](QMessageBox* box) {
            asked << box->text();
            box->done(QMessageBox::No);
        });
        auto watch = ModalWatch::On<QFileDialog>([&](QFileDialog* d) {
            d->selectNameFilter(QString::fromUtf8(EarFilterCsvCp932));
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(dir.filePath(QStringLiteral("keep")));
            QMetaObject::invokeMethod(d, "accept");
            if (d->isVisible()) d->reject();
        });
        g.ButtonCsvClick();
        QCOMPARE(watch->seen, 1);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].contains(QStringLiteral("keep.csv")));
        QCOMPARE(FileBytes(keep), QByteArray("kept"));
    }

    // A folder that is not there: the message, nothing written.
    MessageWatch box;
    SaveThroughDialog(&TFormEarGraph::ButtonCsvClick, g, EarFilterCsvCp932,
                      dir.filePath(QStringLiteral("none/x.csv")));
    QCOMPARE(box.seen, 1);
}

void TestEarGraph::imagesAndPrintout() {
    TFormEarGraph g;
    Fill(g, TBlastParamTexts{});
    g.EIL = 50;
    g.SetTitle(QStringLiteral("試験区A"));
    QTemporaryDir dir;

    // PNG: the title strip and the graph at the size of the paint area.
    SaveThroughDialog(&TFormEarGraph::ButtonImageClick, g, EarFilterPng,
                      dir.filePath(QStringLiteral("graph")));
    QImage png;
    QVERIFY(png.load(dir.filePath(QStringLiteral("graph.png")), "PNG"));
    QCOMPARE(png.size(), QSize(696, 457 + 23));
    QCOMPARE(png.pixel(300, 23 + 221), Red);   // the threshold 50 on its grid line
    QCOMPARE(png.pixel(100, 23 + 300), Blue);  // the frame, below the title strip
    QVERIFY(RowHas(png, 11, Black));           // the title
    if (const QByteArray d = qgetenv("KEV_GRAB_DIR"); !d.isEmpty())
        png.save(QString::fromLocal8Bit(d) + QStringLiteral("/graph-export.png"));

    // SVG: chosen by its filter.
    SaveThroughDialog(&TFormEarGraph::ButtonImageClick, g, EarFilterSvg,
                      dir.filePath(QStringLiteral("graph")));
    const QByteArray svg = FileBytes(dir.filePath(QStringLiteral("graph.svg")));
    QVERIFY(svg.startsWith("<?xml"));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("width=\"696"));
    QVERIFY(QString::fromUtf8(svg).contains(QStringLiteral("試験区A")));

    // An image named .jpg is JPEG; an extension no image format has is refused.
    g.SaveImage(dir.filePath(QStringLiteral("graph.jpg")));
    QVERIFY(FileBytes(dir.filePath(QStringLiteral("graph.jpg"))).startsWith("\xFF\xD8\xFF"));
    QVERIFY(QImage(dir.filePath(QStringLiteral("graph.jpg")), "JPG").size() == QSize(696, 480));
    bool refused = false;
    try {
        g.SaveImage(dir.filePath(QStringLiteral("graph.txt")));
    } catch (const std::exception&) {
        refused = true;
    }
    QVERIFY(refused);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("graph.txt"))));

    // Without a printer: a PDF in the folder 印刷 beside the program (not among the
    // help files), and a message that says where; a second print keeps the first.
    EarPrintToPdfOnly = true;
    MessageWatch box(true);
    g.ButtonPrintClick();
    const QString pdf = box.text.section(QLatin1Char('\n'), 1);
    g.ButtonPrintClick();
    const QString second = box.text.section(QLatin1Char('\n'), 1);
    EarPrintToPdfOnly = false;
    QCOMPARE(box.seen, 2);
    QVERIFY2(pdf.startsWith(ProgramDir() + QStringLiteral("/印刷/被害籾率グラフ_")) &&
                 pdf.endsWith(QStringLiteral(".pdf")),
             qPrintable(box.text));
    QVERIFY(second != pdf && QFile::exists(second) && QFile::exists(pdf));
    QVERIFY(QDir(ProgramDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    QVERIFY(box.text.startsWith(QStringLiteral("プリンタが設定されていないため")));
    const QByteArray bytes = FileBytes(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.size() > 1000);
    if (const QByteArray d = qgetenv("KEV_GRAB_DIR"); !d.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(d) + QStringLiteral("/graph-print.pdf"));
    QFile::remove(pdf);
    QFile::remove(second);
}
