#pragma once
// What the run driver shows of a run: the progress window, the end message and the
// selected result tables (table window, printout, spreadsheet, graph) and the
// conditions printout. The windows implement it; the model only calls it. The base
// class presents nothing, which is what a run with mode 0 needs.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "OrResultTables.h"

// Result outputs 0..15: file-name stem and caption of each table (0: the conditions
// report, no file), and the decimals the table window and the printout use; the table
// kinds of the engine (OrResultTables.h) hold them.
inline constexpr std::array<const char*, 16> OutputNames = [] {
    std::array<const char*, 16> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = TableKinds[i].Stem;
    return names;
}();
inline constexpr std::array<int, 16> OutputDecimals = [] {
    std::array<int, 16> decimals{};
    for (std::size_t i = 0; i < decimals.size(); ++i) decimals[i] = TableKinds[i].Decimals;
    return decimals;
}();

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
