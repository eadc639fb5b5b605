#pragma once
// The window side of a run: progress window, cursor, end message, and the result
// tables shown as table windows, printouts, workbooks or graphs. Printouts written as
// PDF files (no printer) are listed once, in the run's end message.
#include "OrPresent.h"

#include <QStringList>

#include <memory>

class QWidget;
class TDMOrManage;
class TFormOrMsg;

class TOrGuiPresenter : public TResultPresenter {
public:
    TOrGuiPresenter(TDMOrManage& manage, QWidget* parent);
    ~TOrGuiPresenter() override;

    void ProcessMessages() override;
    void SetBusyCursor(bool busy) override;
    void ShowMessage(const std::string& text) override;
    void CreateProgress() override;
    void ShowProgress(const std::string& text) override;
    void HideProgress() override;
    void FreeProgress() override;
    void ShowTable(const std::string& path, const std::string& title, int decimals) override;
    void PrintTable(const std::string& heading, const std::string& title, const std::string& path,
                    int decimals) override;
    void PrintConditions(const std::vector<std::string>& lines, const std::string& title) override;
    void ShowGraph(const std::string& path) override;
    void OpenDocument(const std::string& path) override;

private:
    TDMOrManage& manage_;
    QWidget* parent_;
    std::unique_ptr<TFormOrMsg> progress_;
    QStringList pdfFiles_;  // printouts of the run written as PDF files, for its end message
    bool busy_ = false;
};
