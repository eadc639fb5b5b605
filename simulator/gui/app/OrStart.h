#pragma once
// The start window of KEVRANOT, and the gradient background of the start and main
// windows.
#include "WynBase.h"

class QLabel;
class QPainter;
class TIroBtn;

// Fills the rectangle line by line from top to bottom, each channel moving linearly
// from silver (192,192,192) at the top to black at the bottom.
void PaintGradient(QPainter& painter, const QRect& rect);
// The colour of line y of a gradient of the given height.
QColor GradientColor(int y, int height);

// A panel painted with the gradient.
class TGradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit TGradientPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The program title drawn twice: a black shadow, yellow over it.
class TShadowTitle : public QWidget {
    Q_OBJECT
public:
    TShadowTitle(const QString& text, int pixelSize, QWidget* parent = nullptr);
    QString Text;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "Ver. " + the program file's version; the label keeps its designed text when the
// version cannot be read.
void SetVersionLabel(QLabel* label, const QString& programFile);

class TFormOrStart : public TFormWynBase {
    Q_OBJECT
public:
    explicit TFormOrStart(QWidget* parent = nullptr);

    TShadowTitle* LabelTitle = nullptr;
    QLabel* LabelMaker = nullptr;
    QLabel* LabelVersion = nullptr;
    TIroBtn* IroBtnStart = nullptr;  // "処理開始": confirm
    TIroBtn* IroBtnExit = nullptr;   // "終了": cancel
};
