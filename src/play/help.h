// The help panel in the game: ? and F1 open it, and the next key or button
// press only closes it.
#pragma once

#include <string>

#include "solve/solver.h"

// The panel's last line for a solver result from the level's start layout.
std::string fewestMovesLine(const SolveResult& result);

// Opens the panel with the fewest moves of the level on screen from its
// start layout, searched within the hint's limits.
void openHelp();

// Closes the panel; false when it was not open.
bool closeHelp();

