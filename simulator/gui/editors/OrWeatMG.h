#pragma once
// The merge window: the hub's set with the first day to replace, a second set (a
// weather set or a MORVICAN file) with the range of its days to copy, each drawn as a
// bar of its span. "決定" merges into a copy of the hub's set; the window closes only
// when that went well, and the hub takes the copy.
#include "WynBase.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class TDMOrManage;
class TIroBtn;
class TWeather;

// A bar standing for a span of days, with blue marks and a yellow band on it.
class TOrWeatBar : public QWidget {
    Q_OBJECT
public:
    explicit TOrWeatBar(QWidget* parent = nullptr);

    // The span; nothing is drawn on a bar without one.
    void SetSpan(double start, double end);
    // Marks ("●") at dates; a band from..to (both 0: none).
    void SetMarks(const std::vector<double>& dates);
    void SetBand(double from, double to);
    const std::vector<double>& Marks() const { return marks_; }
    double BandFrom() const { return bandFrom_; }
    double BandTo() const { return bandTo_; }
    // The x position of a date (proportional within the span).
    double XOf(double date) const;

    QSize sizeHint() const override { return QSize(400, 26); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double start_ = 0, end_ = 0;
    std::vector<double> marks_;
    double bandFrom_ = 0, bandTo_ = 0;
};

class TFormOrWeatMG : public TFormWynBase {
    Q_OBJECT
public:
    // target: the hub's set (not changed by this window).
    TFormOrWeatMG(TDMOrManage& manage, const TWeather& target, QWidget* parent = nullptr);
    ~TFormOrWeatMG() override;

    QLabel* LabelFileName = nullptr;   // "ファイル名" of the hub's set
    QLabel* LabelSpan = nullptr;       // "期間"
    QLabel* LabelBaseStart = nullptr;  // ends of the bar
    QLabel* LabelBaseEnd = nullptr;
    TOrWeatBar* ImageBase = nullptr;
    QLineEdit* MaskEditChangeStart = nullptr;       // "変更開始日" T
    QRadioButton* RadioButtonSimulation = nullptr;  // "シミュレーション"
    QRadioButton* RadioButtonMorvican = nullptr;    // "MORVICAN"
    TIroBtn* IroBtnSelect = nullptr;                // "気象データ選択"
    QLineEdit* EditSourceFile = nullptr;            // the source's file name
    QLabel* LabelSourceSpan = nullptr;
    QLabel* LabelSourceStart = nullptr;
    QLabel* LabelSourceEnd = nullptr;
    TOrWeatBar* ImageSource = nullptr;
    QLineEdit* MaskEditFrom = nullptr;  // "対象期間" S1
    QLineEdit* MaskEditTo = nullptr;    // S2
    TIroBtn* IroBtnOk = nullptr;        // "決定"
    TIroBtn* IroBtnCancel = nullptr;    // "キャンセル"

    std::unique_ptr<TWeather> Source;  // the set the days come from
    // After Execute returned true: the hub's set with the days merged in.
    std::unique_ptr<TWeather> Merged;

    bool Execute();
    // "気象データ選択": the list of the chosen kind, then LoadSource.
    void IroBtnSelectClick();
    // Reads the source (a weather set, or a MORVICAN file) and shows it.
    void LoadSource(const QString& title, bool morvican);
    // Leaving "変更開始日": its mark on the hub's bar.
    void MaskEditChangeStartExit();
    // Leaving either range field: the range kept inside the source's span and drawn.
    void RangeExit();
    // "決定": merges into a copy; false (with the message shown) when refused.
    bool IroBtnOkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The "mm/dd" field as a date of the season; 0 when it is not one.
    double FieldDate(const QLineEdit* field) const;

    TDMOrManage& manage_;
    const TWeather& target_;
};
