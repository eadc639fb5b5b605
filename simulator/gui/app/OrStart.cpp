/*
 * Holds the painting shared by the start and main windows, the version label helper, and the start
 * window. PaintGradient draws one horizontal line per pixel row, taking its colour from
 * GradientColor. TGradientPanel paints itself that way, and TShadowTitle draws its text twice to
 * make a shadow. The start window stacks title, version and maker labels on a gradient panel above
 * a start button returning mrOk and an exit button returning mrCancel.
 */
#include "OrStart.h"

#include "IroBtn.h"
#include "VerDisp.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

QColor GradientColor(int y, int height) {
    // A height of 0 or 1 would divide by zero below, so a single row gets plain silver.
    if (height <= 1) return QColor(192, 192, 192);
    // Example: height 5 gives 192 at y=0, 192-384/4=96 at y=2 and 0 at y=4, so the last row is
    // black.
    const int c = 192 - 192 * y / (height - 1);
    return QColor(c, c, c);
}

void PaintGradient(QPainter& painter, const QRect& rect) {
    const int h = rect.height();
    for (int y = 0; y < h; ++y) {
        painter.setPen(GradientColor(y, h));
        painter.drawLine(rect.left(), rect.top() + y, rect.right(), rect.top() + y);
    }
}

TGradientPanel::TGradientPanel(QWidget* parent) : QWidget(parent) {
    // Every row is drawn on each paint, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradientPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintGradient(p, rect());
}

TShadowTitle::TShadowTitle(const QString& text, int pixelSize, QWidget* parent)
    : QWidget(parent), Text(text) {
    QFont f = WynGothicFont(pixelSize, true);
    f.setBold(true);
    setFont(f);
    // Translucent, so only the glyphs cover the gradient beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    // The extra 6 pixels leave room for the 3-pixel shadow offset.
    setMinimumHeight(QFontMetrics(f).height() + 6);
}

void TShadowTitle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    // Shrunk by 3 on the right and bottom, so the shadow moved 3 right and down stays inside the
    // widget.
    const QRect r = rect().adjusted(0, 0, -3, -3);
    p.setPen(Qt::black);
    p.drawText(r.translated(3, 3), Qt::AlignCenter, Text);
    p.setPen(QColor(255, 255, 0));
    p.drawText(r, Qt::AlignCenter, Text);
}

void SetVersionLabel(QLabel* label, const QString& programFile) {
    TVerDisp ver;
    ver.FileName = programFile;
    if (ver.Execute()) label->setText(QStringLiteral("Ver. ") + ver.FileVersion);
}

TFormOrStart::TFormOrStart(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    // With no frame there is no title bar or close box, so the window closes only through its
    // buttons or their keys.
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("葉いもちマルチラインシミュレーション"));
    SetFixedClientSize(600, 330);

    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TGradientPanel(Client());
    outer->addWidget(panel);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(20, 30, 20, 24);

    LabelTitle =
        new TShadowTitle(QStringLiteral("葉いもちマルチラインシミュレーション"), 32, panel);
    v->addWidget(LabelTitle);
    v->addSpacing(16);

    auto whiteLabel = [panel](const QString& text, int px) {
        auto* l = new QLabel(text, panel);
        l->setFont(WynGothicFont(px, true));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    LabelVersion = whiteLabel(QStringLiteral("Ver. 1.0"), 16);
    SetVersionLabel(LabelVersion, QCoreApplication::applicationFilePath());
    v->addWidget(LabelVersion);
    v->addStretch();
    LabelMaker = whiteLabel(QStringLiteral("開発機関 いもち病マルチライン研究グループ"), 18);
    v->addWidget(LabelMaker);
    v->addSpacing(18);

    auto* row = new QHBoxLayout;
    IroBtnStart = new TIroBtn(QStringLiteral("処理開始"), panel, IroColors::Yellow);
    IroBtnStart->SetModalResult(mrOk);
    // Enter presses this button and Escape presses the exit button, so the keyboard gives the same
    // two results.
    IroBtnStart->SetDefault(true);
    IroBtnStart->setFixedSize(120, 32);
    IroBtnExit = new TIroBtn(QStringLiteral("終了"), panel, IroColors::Silver);
    IroBtnExit->SetModalResult(mrCancel);
    IroBtnExit->SetCancel(true);
    IroBtnExit->setFixedSize(120, 32);
    row->addStretch();
    row->addWidget(IroBtnStart);
    row->addSpacing(40);
    row->addWidget(IroBtnExit);
    row->addStretch();
    v->addLayout(row);

    WynFormCreate();
}
