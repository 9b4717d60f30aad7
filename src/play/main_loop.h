// The interactive game: window, main loop and play controls.
//
// runGame opens the window and runs the loop until Escape. A pass is also
// callable on its own, so tests and tools can drive the loop input by input
// on the headless layer and the virtual clock.
#pragma once

#include <string>

struct GameOutcome {
    int exitStatus = 0;
    std::string errorLine; // for standard error when the window did not open
};

GameOutcome runGame();
void runMainLoop();

// Puts the loop's own state (last mouse buttons and wheel, redraw request)
// to its start values; runMainLoop does this before its first pass.
void startMainLoop();

// One pass of the loop; false when Escape was read.
bool runPass();

// The loop rests between inputs (the default); false makes every pass
// pause 10 ms instead, the plain polling loop that tests compare it with.
void setLoopRests(bool rests);
