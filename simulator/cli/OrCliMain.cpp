// kevranot-cli: the batch command of KEVRANOT (no windows).
#include "OrCli.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return KevranotCli(args, std::cout, std::cerr, CurrentCliEnvironment());
}
