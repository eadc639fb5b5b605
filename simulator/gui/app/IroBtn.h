#pragma once
// The colour button of every KEVRANOT window. TWynvelButton is the custom-drawn push
// button (behaviour: modal result, Default, Cancel, accelerator, pressed face);
// TIroBtn adds the painting: a face in its own colour, made brighter or darker by
// Brightness, a raised or sunken edge, and a caption of one or more centred lines.
#include "WynBase.h"

#include <QColor>
#include <QStringList>

class TWynvelButton : public TWynButton {
    Q_OBJECT
public:
    explicit TWynvelButton(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(75, 25); }

    // True while the mouse is held down over the button.
    bool Pressed() const { return isDown(); }
};

class TIroBtn : public TWynvelButton {
    Q_OBJECT
public:
    explicit TIroBtn(const QString& caption, QWidget* parent = nullptr,
                     const QColor& color = QColor(255, 255, 0));

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    int Brightness() const { return brightness_; }
    // 0..200; above 200 stores 200, below 0 stores 0.
    void SetBrightness(int value);

    // The face colour: Color made brighter (Brightness above 100) or darker (below).
    QColor FaceColor() const { return FaceColorOf(color_, brightness_); }
    static QColor FaceColorOf(const QColor& color, int brightness);

    // The caption cut into lines at carriage returns (CR LF counts once, as does LF).
    static QStringList CaptionLines(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    int brightness_ = 100;
};

// Named colours of the original windows.
namespace IroColors {
inline const QColor Yellow{255, 255, 0};
inline const QColor Olive{128, 128, 0};
inline const QColor Fuchsia{255, 0, 255};
inline const QColor Aqua{0, 255, 255};
inline const QColor Lime{0, 255, 0};
inline const QColor Silver{192, 192, 192};
}  // namespace IroColors
