// The interactive game: window, main loop and play controls.
//
// runGame opens the window and runs the loop until Escape. Tests drive the
// loop pass by pass through main_loop_testing.h.
#pragma once

#include <string>
#include <vector>

struct GameOutcome {
    int exitStatus = 0;
    std::string errorLine; // for standard error when the window did not open
};

GameOutcome runGame();
void runMainLoop();

// A key of play as the README's key table lists it: its text as pollKey
// gives it and one line on what it does.
struct KeyLine {
    std::string key;
    const char* says; // null when the key has no line yet
};

// Every key of the loop's tables, in their order, then Escape, which the loop
// takes before them.
std::vector<KeyLine> keyLines();
