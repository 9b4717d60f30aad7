// Hints: the game's solver asked for the next move from the board as it
// stands, within a deadline.
#pragma once

#include "solve/solver.h"

// 500 ms by default; tests and benchmarks set their own.
const SolveLimits& hintLimits();
void setHintLimits(const SolveLimits& limits);

// Key h in play. A solution found (proven shortest or the best one found by
// the deadline): its first move's source becomes the picked column and its
// destination gets the green frame. A board proven unsolvable: the dead-end
// notice, or with no move to take back the unsolvable notice. Nothing
// found: the no-hint notice.
void showHint();

// Key h in the editor: the solver's verdict on the board being edited, as a
// notice, within the same limits; board, pick and file stay as they are.
void showVerdict();

// The frame goes at the next key or button press, or with the board.
void clearHint();
