// The interactive game: window, main loop and play controls.
//
// runGame opens the window and runs the loop until Escape. Tests drive the
// loop pass by pass through main_loop_testing.h.
#pragma once

#include <string>

struct GameOutcome {
    int exitStatus = 0;
    std::string errorLine; // for standard error when the window did not open
};

GameOutcome runGame();
void runMainLoop();
