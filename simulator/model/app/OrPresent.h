#pragma once
// What the run driver shows of a run: the progress window, the end message and the
// selected result tables (table window, printout, spreadsheet, graph) and the
// conditions printout. The windows implement it; the model only calls it. The base
// class presents nothing, which is what a run with mode 0 needs.
#include <array>
#include <string>
#include <vector>

// Result outputs 0..15: file-name stem and caption of each table (0: the conditions
// report, no file), and the decimals the table window and the printout use.
inline const std::array<const char*, 16> OutputNames = {
    "",             "分生胞子数",     "離脱胞子数",     "付着胞子数",
    "侵入定着数",   "別系統侵入",     "病斑面積率",     "病斑数1mm日別",
    "病斑数1mm累計", "病斑数5mm日別",  "病斑数5mm累計",  "突然変異1mm日別",
    "突然変異1mm累計", "突然変異5mm日別", "突然変異5mm累計", "侵入率比"};
inline constexpr std::array<int, 16> OutputDecimals = {0, 0, 0, 0, 2, 0, 4, 2,
                                                       2, 2, 2, 9, 9, 9, 9, 9};

// Presentation modes of RunSimulation (the radio group "印刷").
enum TOutputMode { omNone = 0, omTable = 1, omPrint = 2, omExcel = 3, omGraph = 4 };

class TResultPresenter {
public:
    virtual ~TResultPresenter() = default;

    // Let the window system process pending messages.
    virtual void ProcessMessages() {}
    // Hourglass cursor on (true) or the normal cursor back (false).
    virtual void SetBusyCursor(bool /*busy*/) {}
    // A notice such as "シミュレーション終了".
    virtual void ShowMessage(const std::string& /*text*/) {}

    // The small progress window that stays on top.
    virtual void CreateProgress() {}
    virtual void ShowProgress(const std::string& /*text*/) {}
    virtual void HideProgress() {}
    virtual void FreeProgress() {}

    // Mode 1: the table window on the CSV file, modal.
    virtual void ShowTable(const std::string& /*path*/, const std::string& /*title*/,
                           int /*decimals*/) {}
    // Mode 2: the table printed directly, without preview.
    virtual void PrintTable(const std::string& /*heading*/, const std::string& /*title*/,
                            const std::string& /*path*/, int /*decimals*/) {}
    // Mode 2: the conditions report printed directly, without preview.
    virtual void PrintConditions(const std::vector<std::string>& /*lines*/,
                                 const std::string& /*title*/) {}
    // Mode 4: the graph window on the CSV file; returns when it is closed.
    virtual void ShowGraph(const std::string& /*path*/) {}
    // Mode 3: open a document with its associated program (shell verb "OPEN").
    virtual void OpenDocument(const std::string& /*path*/) {}
};

// Presents nothing.
class TNullPresenter : public TResultPresenter {};
