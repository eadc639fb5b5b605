#include "OrGuiPresenter.h"

#include "OrExecPa.h"
#include "OrGraph.h"
#include "OrGrid.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrMsg.h"
#include "OrPrExec.h"
#include "OrPrLine.h"
#include "WynBase.h"
#include "WynFunc.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

TOrGuiPresenter::TOrGuiPresenter(TDMOrManage& manage, QWidget* parent) : manage_(manage), parent_(parent) {}

TOrGuiPresenter::~TOrGuiPresenter()
{
    SetBusyCursor(false);
}

void TOrGuiPresenter::ProcessMessages()
{
    QApplication::processEvents();
}

void TOrGuiPresenter::SetBusyCursor(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TOrGuiPresenter::ShowMessage(const std::string& text)
{
    WynShowMessage(parent_, Q(text));
}

void TOrGuiPresenter::CreateProgress()
{
    progress_ = std::make_unique<TFormOrMsg>();
}

void TOrGuiPresenter::ShowProgress(const std::string& text)
{
    if (!progress_)
        CreateProgress();
    progress_->ShowMsg(Q(text));
}

void TOrGuiPresenter::HideProgress()
{
    if (progress_)
        progress_->hide();
}

void TOrGuiPresenter::FreeProgress()
{
    progress_.reset();
}

void TOrGuiPresenter::ShowTable(const std::string& path, const std::string& title, int decimals)
{
    TFormOrGrid grid(parent_);
    grid.SetFile(Q(path));
    grid.ExecTitle = Q(title);
    grid.Decimals = decimals;
    grid.exec();
}

void TOrGuiPresenter::PrintTable(const std::string& heading, const std::string& title,
                                 const std::string& path, int decimals)
{
    TFormOrPrExec report;
    report.Heading = Q(heading);
    report.ExecTitle = Q(title);
    report.FileName = Q(path);
    report.Decimals = decimals;
    report.Preview = false;
    report.PrintReport(parent_);
}

void TOrGuiPresenter::PrintConditions(const std::vector<std::string>& lines, const std::string& title)
{
    TFormOrPrLine report;
    report.Lines = lines;
    report.Preview = false;
    if (manage_.ExecParams)
        report.OutputDir = Q(ExtractFilePath(manage_.ExecParams->FileName));
    report.PrintReport(Q(title), parent_);
}

void TOrGuiPresenter::ShowGraph(const std::string& path)
{
    TFormOrGraph graph(parent_);
    graph.FileName = Q(path);
    graph.Execute();
}

void TOrGuiPresenter::OpenDocument(const std::string& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}
