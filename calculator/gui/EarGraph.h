#pragma once
// The damage graph: the damaged-grain rates over the days after heading, drawn
// directly with lines and texts, with the threshold line and calendar dates when
// a heading date is known.
#include <QDialog>
#include <QWidget>

#include <string>
#include <vector>

#include "EarDamage.h"
#include "EarScale.h"

class QLabel;
class QPainter;
class TFormEarGraph;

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
    long double EIL = 0;           // threshold rate; 0 or less: no threshold line
    double HeadingDate = 0;        // 0: no heading date known
    std::vector<TBlastCount>& Points() { return points_; }
    const std::vector<TBlastCount>& Points() const { return points_; }

    void SetTitle(const QString& value);
    QString Title() const { return title_; }

    // Shows the title panel only for a title that is not blank, computes the scale
    // and shows the window modally.
    int Execute();
    // The scale of the points (Execute computes it).
    void CalcScale();
    const TGraphScale& Scale() const { return scale_; }

    // Draws the whole graph into an area of w x h pixels.
    void DrawGraph(QPainter& p, int w, int h) const;

    QLabel* PanelTitle = nullptr;
    TEarPaintBox* PaintBox1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<TBlastCount> points_;
    QString title_;
    TGraphScale scale_;
    bool centred_ = false;
};
