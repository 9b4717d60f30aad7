// Test hooks of the solver: the bound it searches by, on any position.
#pragma once

#include "core/board.h"

// The admissible lower bound the search uses, on any position of any board.
int lowerBoundOf(const Board& position);
