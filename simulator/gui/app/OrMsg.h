#pragma once
// The progress window of a run: a borderless strip that stays on top, centred on the
// screen, with one bold red line of text (an output name and " 作成中" or " 印刷中"),
// and, while the days of a run are computed, a button that stops the run.
#include <QWidget>

class QLabel;
class TIroBtn;

class TFormOrMsg : public QWidget {
    Q_OBJECT
public:
    explicit TFormOrMsg(QWidget* parent = nullptr);

    QLabel* LabelMsg = nullptr;
    TIroBtn* IroBtnCancel = nullptr;  // hidden unless ShowCancel was asked

    // Sets the text, shows the window and repaints it at once.
    void ShowMsg(const QString& text);
    // Shows the stop button with its caption (empty: hides it).
    void ShowCancel(const QString& caption);
};
