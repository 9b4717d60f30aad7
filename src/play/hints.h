// Hints: the game's solver asked for the next move from the board as it
// stands, within a deadline.
#pragma once

#include <optional>

#include "solve/solver.h"

// 500 ms by default; tests and benchmarks set their own.
const SolveLimits& hintLimits();
void setHintLimits(const SolveLimits& limits);

// A search with the hint's limits that gives way to the player: none when
// a key or a button press waits already or comes before it ends; the caller
// then shows nothing and the loop takes that input next.
std::optional<SolveResult> solveUnlessInput(const Board& start);

// Key h in play. A solution found (proven shortest or the best one found by
// the deadline): its first move's source becomes the picked column and its
// destination gets the green frame. A board proven unsolvable: the dead-end
// notice, or with no move to take back the unsolvable notice. Nothing
// found: the no-hint notice. Cut short by input (more presses of h among
// it): nothing at all, and false.
bool showHint();

// The board on screen is proven unsolvable: the dead-end notice, or with no
// move to take back the unsolvable notice, as h shows them.
void showLostBoard();

// Key h in the editor: the solver's verdict on the board being edited, as a
// notice, within the same limits; board, pick and file stay as they are.
void showVerdict();

// The frame goes at the next key or button press, or with the board.
void clearHint();

// The framed column, 0 when none.
int hintFrameColumn();
