// kevranot-cli: the batch command of KEVRANOT (no windows).
#include "OrCli.h"

#include <iostream>

#if KEV_CLI_PLOT
#include "OrCliPlot.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    TCliEnvironment env = CurrentCliEnvironment();
    env.Stop = StopOnSignals();
#if KEV_CLI_PLOT
    env.Plot = DrawSummaryPlot;
    env.PlotPanels = DrawPanelPlot;
    env.StudyPlot = DrawStudyPlot;
#endif
    return KevranotCli(args, std::cout, std::cerr, env);
}
