/*
 * Carries out TResultPresenter with Qt windows for a run. Tables and graphs open as modal windows
 * that block until closed. The progress window is made on demand and kept until FreeProgress. The
 * printouts here switch off their own PDF notice and gather each PDF path in pdfFiles_; the next
 * ShowMessage appends that list once and empties it. busy_ records whether this presenter has
 * pushed a wait cursor, so pushes and restores stay paired.
 */
#include "OrGuiPresenter.h"

#include "OrExecPa.h"
#include "OrGraph.h"
#include "OrGrid.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrMsg.h"
#include "OrPrExec.h"
#include "OrPrLine.h"
#include "OrPrintFile.h"
#include "OrPrintUtil.h"
#include "WynBase.h"
#include "WynFunc.h"

#include <QApplication>

TOrGuiPresenter::TOrGuiPresenter(TDMOrManage& manage, QWidget* parent)
    : manage_(manage), parent_(parent) {}

// If the run ends while still busy, the wait cursor this presenter pushed is taken off.
TOrGuiPresenter::~TOrGuiPresenter() { SetBusyCursor(false); }

void TOrGuiPresenter::ProcessMessages() { QApplication::processEvents(); }

void TOrGuiPresenter::SetBusyCursor(bool busy) {
    // Qt stacks override cursors, so repeating the same state would push a second cursor or pop
    // one that belongs to someone else.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TOrGuiPresenter::ShowMessage(const std::string& text) {
    // The end of the run also tells where its printouts went as PDF files, in one
    // notice instead of one per file.
    QString message = Q(text);
    // Only the first message after printing carries the list; clearing it keeps a later message
    // from repeating it.
    if (!pdfFiles_.isEmpty()) {
        message += QStringLiteral("\n\n") + OrPdfListText(pdfFiles_);
        pdfFiles_.clear();
    }
    WynShowMessage(parent_, message);
}

void TOrGuiPresenter::CreateProgress() { progress_ = std::make_unique<TFormOrMsg>(); }

void TOrGuiPresenter::ShowProgress(const std::string& text) {
    // ShowProgress works before CreateProgress; it makes the window itself.
    if (!progress_) CreateProgress();
    progress_->ShowMsg(Q(text));
}

void TOrGuiPresenter::HideProgress() {
    if (progress_) progress_->hide();
}

// Destroys the window; a later ShowProgress creates a new one.
void TOrGuiPresenter::FreeProgress() { progress_.reset(); }

void TOrGuiPresenter::ShowTable(const std::string& path, const std::string& title, int decimals) {
    TFormOrGrid grid(parent_);
    grid.SetFile(Q(path));
    grid.ExecTitle = Q(title);
    grid.Decimals = decimals;
    // exec blocks until the user closes the table window; the window lives on this stack frame.
    grid.exec();
}

void TOrGuiPresenter::PrintTable(const std::string& heading, const std::string& title,
                                 const std::string& path, int decimals) {
    TFormOrPrExec report;
    report.Heading = Q(heading);
    report.ExecTitle = Q(title);
    report.FileName = Q(path);
    report.Decimals = decimals;
    report.Preview = false;
    report.ReportPdf = false;
    // An empty result means paper output, so nothing is added to the end-of-run list.
    const QString pdf = report.PrintReport(parent_);
    if (!pdf.isEmpty()) pdfFiles_ << pdf;
}

void TOrGuiPresenter::PrintConditions(const std::vector<std::string>& lines,
                                      const std::string& title) {
    TFormOrPrLine report;
    report.Lines = lines;
    report.Preview = false;
    report.ReportPdf = false;
    // Without execution parameters, ExecTitle and PdfFolder stay empty, and the PDF name is built
    // without them.
    if (manage_.ExecParams) {
        report.ExecTitle = Q(manage_.ExecParams->Title);
        report.PdfFolder = Q(PrintFolderOf(manage_.ExecParams->FileName));
    }
    const QString pdf = report.PrintReport(Q(title), parent_);
    if (!pdf.isEmpty()) pdfFiles_ << pdf;
}

void TOrGuiPresenter::ShowGraph(const std::string& path) {
    TFormOrGraph graph(parent_);
    graph.FileName = Q(path);
    graph.Execute();
}

void TOrGuiPresenter::OpenDocument(const std::string& path) { OrOpenDocument(parent_, Q(path)); }
