// The interactive game: window, main loop and play controls.
#pragma once

#include <string>

struct GameOutcome {
    int exitStatus = 0;
    std::string errorLine; // for standard error when the window did not open
};

GameOutcome runGame();
void runMainLoop();
