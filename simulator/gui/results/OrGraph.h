#pragma once
// The graph window: the first block of a result table as one line per column, from
// the total down to the first value column, over a date axis whose labels are thinned
// to fit; a span of days can be zoomed into with the mouse; monochrome display,
// printing, and saving the chart as a PNG image.
#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCategoryAxis;
class QChart;
class QChartView;
class QMenuBar;
class QValueAxis;

class TFormOrGraph : public QDialog {
    Q_OBJECT
public:
    explicit TFormOrGraph(QWidget* parent = nullptr);

    QString FileName;

    QMenuBar* MainMenu1 = nullptr;
    QAction* MenuPrint = nullptr;      // "印刷(&P)"
    QAction* MenuSaveImage = nullptr;  // "画像として保存(&S)..."
    QAction* MenuExit = nullptr;       // "終了(&X)"
    QAction* MenuMono = nullptr;       // "モノクロ表示"
    QAction* MenuWhole = nullptr;      // "全体を表示(&A)": back from a zoom
    QChart* Chart1 = nullptr;
    QChartView* ChartView = nullptr;
    QCategoryAxis* AxisDate = nullptr;
    QValueAxis* AxisValue = nullptr;

    // Draws the graph of FileName and shows it modally; true when closed with OK.
    bool Execute();
    // Steps 1 and 2 of Execute without showing (caption, title and series).
    void BuildGraph();

    void MenuMonoClick();
    void MenuPrintClick();
    void MenuSaveImageClick();
    // Saves the chart as it is shown into a PNG file; false (with a message) when the
    // file cannot be written.
    bool SaveImage(const QString& path);
    // Shows the days from index `first` to `last` of the graph (what a drag of the
    // mouse over the chart does); the value axis follows the shown days.
    void ZoomToDays(double first, double last);
    // The whole season again.
    void MenuWholeClick();

    // The date labels now on the axis (text and day index).
    std::vector<std::pair<QString, double>> DateLabels() const;

    // Replaces the save dialog (tests): the suggested path in, the chosen one out
    // (empty: cancelled).
    static std::function<QString(const QString& suggested)> ImageChooser;

private:
    // Puts date labels on the shown days, as many as the width of the plot allows.
    void LabelDates();
    // Fits the value axis to the points of the shown days.
    void FitValues();

    std::vector<std::string> dates_;
    std::vector<std::vector<double>> values_;
    std::array<int, 3> labelled_ = {-1, -1, -1};  // first and last day shown, step of the labels
    bool labelling_ = false;
};
