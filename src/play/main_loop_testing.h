// Test hooks of the main loop: a pass is callable on its own, so tests and
// tools can drive the loop input by input on the headless layer and the
// virtual clock.
#pragma once

// Puts the loop's own state (last mouse buttons and wheel, redraw request)
// to its start values; runMainLoop does this before its first pass.
void startMainLoop();

// One pass of the loop; false when Escape was read.
bool runPass();

// The loop rests between inputs (the default); false makes every pass
// pause 10 ms instead, the plain polling loop that tests compare it with.
void setLoopRests(bool rests);
