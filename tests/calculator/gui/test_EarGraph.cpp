#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "EarDamage.h"
#include "EarGraph.h"
#include "test_support.h"
#include "tests.h"

namespace {

QImage Draw(const TFormEarGraph& g, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::green);
    QPainter p(&img);
    g.DrawGraph(p, w, h);
    return img;
}

bool RowHas(const QImage& img, int y, QRgb colour)
{
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == colour)
            return true;
    return false;
}

bool NearHas(const QImage& img, int x, int y, QRgb colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.pixel(x + dx, y + dy) == colour)
                return true;
    return false;
}

int Count(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Silver = qRgb(192, 192, 192);
const QRgb White = qRgb(255, 255, 255);
const QRgb Grey = qRgb(128, 128, 128);

}  // namespace

void TestEarGraph::drawsFrameThresholdAndCurve()
{
    TFormEarGraph g;
    QCOMPARE(g.windowTitle(), QStringLiteral("HALVERIN 計算結果グラフ"));
    CalcBlastCounts(TBlastParamTexts{}, g.Points());
    g.EIL = 69.43L;
    g.CalcScale();
    QCOMPARE(double(g.Scale().YMax), 100.0);
    const int w = 696, h = 457;
    const QImage img = Draw(g, w, h);

    QCOMPARE(Count(img, qRgb(0, 255, 0)), 0);          // the whole area is painted
    QCOMPARE(img.pixel(5, 300), White);
    QCOMPARE(img.pixel(100, 300), Blue);                // frame: left, right, top, bottom
    QCOMPARE(img.pixel(w - 11, 300), Blue);
    QCOMPARE(img.pixel(110, 25), Blue);
    QCOMPARE(img.pixel(110, h - 41), Blue);
    QCOMPARE(img.pixel(w - 10, 300), White);
    QCOMPARE(img.pixel(110, 45), Silver);
    // Threshold at Trunc(392 * (100 - 69.43) / 100) + 25 = 144, drawn before the grid.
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

void TestEarGraph::titlePanelOnlyWithATitle()
{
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
