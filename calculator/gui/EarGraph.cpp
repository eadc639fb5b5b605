#include "EarGraph.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "EarGui.h"
#include "WynBase.h"

namespace {

// Text with its top-left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& text)
{
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

int TextWidth(const QPainter& p, const QString& text)
{
    return p.fontMetrics().horizontalAdvance(text);
}

const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);

}  // namespace

TEarPaintBox::TEarPaintBox(TFormEarGraph* owner) : QWidget(owner), owner_(owner)
{
    setObjectName(QStringLiteral("PaintBox1"));
}

void TEarPaintBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    owner_->DrawGraph(p, width(), height());
}

TFormEarGraph::TFormEarGraph(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEarGraph"));
    setWindowTitle(QStringLiteral("HALVERIN 計算結果グラフ"));
    setFont(WynGothicFont(12, true));
    resize(696, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelTitle = new QLabel(this);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    PanelTitle->setFixedHeight(23);
    PanelTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(PanelTitle);

    PaintBox1 = new TEarPaintBox(this);
    layout->addWidget(PaintBox1, 1);
}

void TFormEarGraph::SetTitle(const QString& value)
{
    title_ = value;
    PanelTitle->setText(value);
}

void TFormEarGraph::CalcScale()
{
    scale_ = ::CalcScale(points_);
}

int TFormEarGraph::Execute()
{
    PanelTitle->setVisible(!title_.trimmed().isEmpty());
    CalcScale();
    return exec();
}

void TFormEarGraph::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        if (QScreen* scr = screen())
            move(scr->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TFormEarGraph::DrawGraph(QPainter& p, int w, int h) const
{
    const TGraphLayout g = LayoutGraph(points_, scale_, EIL, HeadingDate, w, h);
    p.setFont(font());

    // 1. White area, pen width 1.
    p.fillRect(0, 0, w, h, Qt::white);
    QPen pen(Qt::black);
    pen.setWidth(1);

    // 2. The plot frame: silver inside, blue border.
    pen.setColor(Qt::blue);
    p.setPen(pen);
    p.setBrush(Silver);
    // The outline covers Left .. Right - 1 and Top .. Bottom - 1.
    p.drawRect(g.Frame.Left, g.Frame.Top, g.Frame.Right - g.Frame.Left - 1,
               g.Frame.Bottom - g.Frame.Top - 1);
    p.setBrush(Qt::NoBrush);

    // 3. Black text on a transparent background.
    p.setBackgroundMode(Qt::TransparentMode);

    // 4. The threshold.
    if (g.EILY) {
        pen.setColor(Qt::red);
        p.setPen(pen);
        p.drawLine(100, *g.EILY, w - 11, *g.EILY);
    }

    // 5. Grey pen; nothing more without points.
    pen.setColor(Grey);
    p.setPen(pen);
    if (points_.empty())
        return;

    auto text = [&](int x, int y, const QString& s) {
        p.setPen(Qt::black);
        TextOut(p, x, y, s);
        p.setPen(pen);
    };

    // 6. "日" at the right end below the frame.
    const QString dayCaption = QStringLiteral("日");
    text(w - 10 - TextWidth(p, dayCaption), g.DayCaptionY, dayCaption);

    // 7. The unit at the top left, right-aligned to x 100.
    const QString unit = QStringLiteral("被害籾率(%)");
    text(100 - TextWidth(p, unit), 1, unit);

    // 8. Scale labels and horizontal grid lines.
    for (const TGraphScaleLine& line : g.Lines) {
        const QString label = Q(line.Label);
        text(95 - TextWidth(p, label), line.Y - 5, label);
        if (line.Grid)
            p.drawLine(g.Frame.Left, line.Y, g.Frame.Right - 1, line.Y);
    }

    // 9. Vertical grid lines at the points.
    for (const TGraphPoint& pt : g.Points)
        p.drawLine(pt.X, 25, pt.X, h - 41);

    // 10. The curve.
    QPen curve(Qt::black);
    curve.setWidth(2);
    p.setPen(curve);
    QPoint from(g.Points.front().X, g.Points.front().Y - 1);
    for (const TGraphPoint& pt : g.Points) {
        const QPoint to(pt.X, pt.Y - 1);
        p.drawLine(from, to);
        from = to;
    }

    // 11. Rates above the points, day labels below the frame.
    p.setPen(Qt::black);
    for (const TGraphPoint& pt : g.Points) {
        const QString rate = Q(pt.RateText);
        // Above the point, standing on a baseline 5 pixels above it: clear of the
        // curve (drawn 1 pixel above the point, 2 pixels wide) whatever the font.
        p.drawText(pt.X - TextWidth(p, rate) / 2, pt.Y - 5, rate);
        const QString day = Q(pt.DayText);
        TextOut(p, pt.X - TextWidth(p, day) / 2, h - 40 + 5, day);
    }
}
