/*
 * Implements the focusable push button and the coloured button that paints its whole face itself.
 * SetColor and SetBrightness store a value and call update(). paintEvent then redraws from color_
 * and brightness_ through FaceColorOf, drawing each piece of the caption from CaptionLines on its
 * own line. All painting goes into an off-screen pixmap first, which is then copied onto the
 * widget in one call.
 */
#include "IroBtn.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

// ---------------------------------------------------------------------------
// TWynvelButton

TWynvelButton::TWynvelButton(const QString& caption, QWidget* parent)
    : TWynButton(caption, parent) {
    // A tab stop. The space key and the "&" accelerator click as on any push button;
    // Enter and Escape are the window's (Default and Cancel, see TFormWynBase).
    setFocusPolicy(Qt::StrongFocus);
    // Only the starting size; layouts or setFixedSize calls made by the windows override it.
    resize(75, 25);
}

// ---------------------------------------------------------------------------
// TIroBtn

TIroBtn::TIroBtn(const QString& caption, QWidget* parent, const QColor& color)
    : TWynvelButton(caption, parent), color_(color) {
    // The pixmap covers every pixel of the widget, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TIroBtn::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TIroBtn::SetBrightness(int value) {
    // Clamped rather than rejected: 250 stores 200 and -5 stores 0.
    brightness_ = value > 200 ? 200 : (value < 0 ? 0 : value);
    update();
}

QColor TIroBtn::FaceColorOf(const QColor& color, int b) {
    auto channel = [b](int c) {
        // Above 100 each channel moves toward 255 in proportion to the excess, and below 100 it is
        // scaled toward 0. For c=100 and b=150 this gives 100+50*155/100=177, and b=50 gives 50.
        // The ends give 255 at b=200 and 0 at b=0.
        if (b > 100) return c + (b - 100) * (255 - c) / 100;
        if (b < 100) return c * b / 100;
        return c;
    };
    return QColor(channel(color.red()), channel(color.green()), channel(color.blue()));
}

QStringList TIroBtn::CaptionLines(const QString& caption) {
    QString text = caption;
    // CR LF is collapsed to CR first so it makes one break, not an empty line. Lone LFs then
    // become CR, so all three endings split alike; an empty caption yields one empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text.split(QLatin1Char('\r'));
}

void TIroBtn::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    // Sized in device pixels with the ratio set, so drawing in logical coordinates stays sharp on
    // high-density screens.
    QPixmap bitmap(size() * devicePixelRatioF());
    bitmap.setDevicePixelRatio(devicePixelRatioF());
    QPainter p(&bitmap);
    const bool down = isDown();

    // Frame and face.
    p.fillRect(0, 0, w, h, Qt::black);
    p.fillRect(1, 1, w - 2, h - 2, FaceColor());
    // Edge: raised (white top-left, dark grey bottom-right) or sunken.
    const QColor light = down ? QColor(128, 128, 128) : Qt::white;
    const QColor dark = down ? Qt::white : QColor(128, 128, 128);
    p.setPen(light);
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, h - 2);
    p.setPen(dark);
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
    // An active default button gets an extra outline.
    if (IsDefault() && isEnabled() &&
        (hasFocus() || !qobject_cast<QPushButton*>(window()->focusWidget()))) {
        p.setPen(Qt::black);
        // drawRect with a one-pixel pen covers width+1 pixels, so this spans 1..w-2 over the edge
        // lines.
        p.drawRect(1, 1, w - 3, h - 3);
    }

    // Caption: lines centred horizontally, the block centred vertically.
    p.setFont(font());
    const QFontMetrics fm(font());
    const QStringList lines = CaptionLines(text());
    const int lineHeight = fm.height();
    const int blockHeight = lineHeight * static_cast<int>(lines.size());
    // Example: h=25 and lineHeight=16 with one line gives y=(25-16)/2=4. While pressed, the
    // caption shifts one pixel down and one right.
    int y = (h - blockHeight) / 2 + (down ? 1 : 0);
    const int dx = down ? 1 : 0;
    for (const QString& line : lines) {
        const QRect r(dx, y, w, lineHeight);
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic;
        if (!isEnabled()) {
            p.setPen(Qt::white);
            // When disabled, a white copy offset by one pixel under the grey text gives an
            // engraved look.
            p.drawText(r.translated(1, 1), flags, line);
            p.setPen(QColor(128, 128, 128));
        } else {
            p.setPen(Qt::black);
        }
        p.drawText(r, flags, line);
        y += lineHeight;
    }

    // Focus rectangle 4 pixels inside the edge.
    if (hasFocus() || down) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        // Spans x 4..w-5 and y 4..h-5, four pixels in from each outer edge.
        p.drawRect(4, 4, w - 9, h - 9);
    }
    p.end();

    QPainter screen(this);
    screen.drawPixmap(0, 0, bitmap);
}
