#pragma once
// The progress window of a run: a borderless strip that stays on top, centred on the
// screen, with one bold red line of text (an output name and " 作成中" or " 印刷中").
#include <QWidget>

class QLabel;

class TFormOrMsg : public QWidget {
    Q_OBJECT
public:
    explicit TFormOrMsg(QWidget* parent = nullptr);

    QLabel* LabelMsg = nullptr;

    // Sets the text, shows the window and repaints it at once.
    void ShowMsg(const QString& text);
};
