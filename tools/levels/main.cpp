// farbstapel-levels: solve, check, render, tabulate, pack, add, sort and
// draw levels, and generate the shipped level file. See --help.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "levels/commands.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return runLevelsTool(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
