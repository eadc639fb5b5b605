#include "OrGraph.h"

#include "OrGraphData.h"
#include "OrGuiUtil.h"
#include "OrPrintUtil.h"
#include "WynText.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QLegend>
#include <QLineSeries>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
QFont SerifFont()
{
    QFont f(QStringLiteral("IPAMincho"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(12);
    return f;
}
}  // namespace

TFormOrGraph::TFormOrGraph(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Graph表示"));
    auto* layout = new QVBoxLayout(this);
    MainMenu1 = OrResultWindowFrame(this, layout, MenuPrint, MenuExit);
    QMenu* view = MainMenu1->addMenu(QStringLiteral("表示"));
    MenuMono = view->addAction(QStringLiteral("モノクロ表示"));

    Chart1 = new QChart;
    Chart1->setTitleFont(SerifFont());
    Chart1->legend()->setFont(SerifFont());
    Chart1->legend()->setAlignment(Qt::AlignRight);
    ChartView = new QChartView(Chart1, this);
    ChartView->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(ChartView);

    connect(MenuPrint, &QAction::triggered, this, &TFormOrGraph::MenuPrintClick);
    connect(MenuExit, &QAction::triggered, this, &QDialog::accept);
    connect(MenuMono, &QAction::triggered, this, &TFormOrGraph::MenuMonoClick);
    setWindowState(Qt::WindowMaximized);
    resize(1000, 700);
}

void TFormOrGraph::BuildGraph()
{
    const QString name = QFileInfo(FileName).completeBaseName();
    Chart1->setTitle(name);
    setWindowTitle(QStringLiteral("%1(%2)").arg(windowTitle(), name));
    const auto series = BuildGraphSeries(ReadTextLines(S(FileName)), S(FileName));

    auto* axisX = new QBarCategoryAxis;
    auto* axisY = new QValueAxis;
    axisX->setLabelsFont(SerifFont());
    axisY->setLabelsFont(SerifFont());
    axisX->setLabelsAngle(-90);
    Chart1->addAxis(axisX, Qt::AlignBottom);
    Chart1->addAxis(axisY, Qt::AlignLeft);
    double lo = 0, hi = 0;
    bool first = true;
    if (!series.empty()) {
        QStringList labels;
        for (const auto& l : series.front().Labels) labels << Q(l);
        axisX->append(labels);
    }
    for (const TGraphSeries& s : series) {
        auto* line = new QLineSeries;
        line->setName(Q(s.Title));
        QPen pen(QColor(static_cast<int>(s.Color & 0xFF), static_cast<int>((s.Color >> 8) & 0xFF),
                        static_cast<int>((s.Color >> 16) & 0xFF)));
        pen.setWidth(3);
        line->setPen(pen);
        for (std::size_t i = 0; i < s.Values.size(); ++i) {
            const double v = static_cast<double>(s.Values[i]);
            line->append(static_cast<double>(i), v);
            if (first || v < lo) lo = first ? v : std::min(lo, v);
            if (first || v > hi) hi = first ? v : std::max(hi, v);
            first = false;
        }
        Chart1->addSeries(line);
        line->attachAxis(axisX);
        line->attachAxis(axisY);
    }
    if (hi <= lo) hi = lo + 1;
    axisY->setRange(std::min(0.0, lo), hi);
    axisY->applyNiceNumbers();
}

bool TFormOrGraph::Execute()
{
    BuildGraph();
    return exec() == QDialog::Accepted;
}

void TFormOrGraph::MenuMonoClick()
{
    MenuMono->setEnabled(false);
    Chart1->setTheme(QChart::ChartThemeLight);
    Chart1->setBackgroundBrush(Qt::white);
    Chart1->setTitleFont(SerifFont());
    Chart1->legend()->setFont(SerifFont());
    for (QAbstractSeries* s : Chart1->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(s)) {
            QPen pen(Qt::black);
            pen.setWidth(3);
            line->setPen(pen);
        }
    }
}

void TFormOrGraph::MenuPrintClick()
{
    OrGuarded(this, [this] {
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = QFileInfo(FileName).absolutePath() + QLatin1Char('/') +
                            QFileInfo(FileName).completeBaseName() + QStringLiteral("_グラフ.pdf");
        const bool toPdf = OrSetupPrinter(printer, pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPainter p;
        if (!p.begin(&printer))
            throw std::runtime_error("印刷を開始できません");
        ChartView->render(&p);
        p.end();
        if (toPdf)
            OrReportPdf(this, pdf);
    });
}
