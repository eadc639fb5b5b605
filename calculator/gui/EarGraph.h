#pragma once
// The damage graph: the damaged-grain rates over the days after heading, drawn
// directly with lines and texts, with the threshold line and calendar dates when
// a heading date is known; optionally the previous calculation's curve over it.
// The curve can be copied as a table, saved as CSV, the graph saved as PNG or SVG
// and printed.
#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include "EarDamage.h"
#include "EarExport.h"
#include "EarScale.h"

class QCheckBox;
class QLabel;
class QPainter;
class TFormEarGraph;
class TWynButton;

// The paint area of the graph.
class TEarPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TEarPaintBox(TFormEarGraph* owner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TFormEarGraph* owner_;
};

class TFormEarGraph : public QDialog {
    Q_OBJECT
public:
    explicit TFormEarGraph(QWidget* parent = nullptr);

    // Set by the caller before Execute.
    long double EIL = 0;     // threshold rate; 0 or less: no threshold line
    double HeadingDate = 0;  // 0: no heading date known
    std::vector<TBlastCount>& Points() { return points_; }
    const std::vector<TBlastCount>& Points() const { return points_; }
    // The previous calculation's curve and title (empty: there is none; the toggle
    // "前回の計算を重ねる" is then disabled).
    void SetPrevious(const std::vector<TBlastCount>& points, const QString& title);
    const std::vector<TBlastCount>& PreviousPoints() const { return previous_; }
    // The toggle: the previous curve is drawn over the graph (and counts for the scale).
    bool ShowPrevious() const;
    void SetShowPrevious(bool on);
    // Warnings shown above the graph, one a line; none hides the strip.
    void SetWarnings(const QStringList& warnings);

    void SetTitle(const QString& value);
    QString Title() const { return title_; }

    // Shows the title panel only for a title that is not blank, computes the scale
    // and shows the window modally.
    int Execute();
    // The scale of the points, and of the previous curve while it is shown.
    void CalcScale();
    const TGraphScale& Scale() const { return scale_; }

    // Draws the whole graph into an area of w x h pixels.
    void DrawGraph(QPainter& p, int w, int h) const;
    // The graph as it is kept: the title (when not blank) in a strip of 23 pixels at
    // the top, the graph below it, in an area of w x h pixels.
    void RenderGraph(QPainter& p, int w, int h) const;
    // The size images are made in: the paint area as shown, or 696 x 457 before the
    // window is shown; the title strip added.
    QSize ImageSize() const;

    // Keeping the result. Each raises EWynError (or EFileError) with the message to
    // show; a file that exists stays as it was when saving fails.
    QString TableText() const;  // tab-separated, for spreadsheets
    void CopyTable() const;     // the table to the clipboard
    void SaveCsv(const QString& path, TCsvEncoding encoding) const;
    void SaveImage(const QString& path)
        const;  // ".svg": SVG; otherwise the format of the extension (PNG without one)
    // Prints on the default printer; without one, into a PDF file beside the program,
    // whose path is returned (empty when printed on a printer).
    QString PrintGraph() const;

    // The commands with their dialogs and messages.
    void ButtonCopyClick();
    void ButtonCsvClick();
    void ButtonImageClick();
    void ButtonPrintClick();

    QLabel* PanelTitle = nullptr;
    QLabel* LabelWarning = nullptr;
    TEarPaintBox* PaintBox1 = nullptr;
    TWynButton* ButtonCopy = nullptr;
    TWynButton* ButtonCsv = nullptr;
    TWynButton* ButtonImage = nullptr;
    TWynButton* ButtonPrint = nullptr;
    QCheckBox* CheckBoxPrevious = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<TBlastCount> points_;
    std::vector<TBlastCount> previous_;
    QString previousTitle_;
    QString title_;
    TGraphScale scale_;
    bool centred_ = false;
};

// Printing without a printer: always into a PDF file (tests).
extern bool EarPrintToPdfOnly;

// File-dialog filters of the CSV and image commands.
extern const char* const EarFilterCsvCp932;  // "CSV ファイル（Shift-JIS）(*.csv)"
extern const char* const EarFilterCsvUtf8;   // "CSV ファイル（UTF-8）(*.csv)"
extern const char* const EarFilterPng;       // "PNG 画像 (*.png)"
extern const char* const EarFilterSvg;       // "SVG 画像 (*.svg)"
