// Program entry and the console commands import and export.
#pragma once

#include <string>

struct CommandOutcome {
    bool startGame = false; // empty command word: the caller runs the game
    std::string line;       // the one line for standard output
    int exitStatus = 0;
};

// All arguments after the program name, joined with single spaces.
std::string joinArguments(int argc, const char* const* argv);

CommandOutcome runCommandLine(const std::string& commandLine);
