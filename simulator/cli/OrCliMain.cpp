// kevranot-cli: the batch command of KEVRANOT (no windows).
#include "OrCli.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    TCliEnvironment env = CurrentCliEnvironment();
    env.Stop = StopOnSignals();
    return KevranotCli(args, std::cout, std::cerr, env);
}
