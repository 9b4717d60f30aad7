// Levels compared as puzzles: the same columns in another order are the
// same level, whatever their goals, capacities or targets.
#pragma once

#include <string>

#include "core/board.h"

// The board's mode and its columns' fields (capacity, goal, pieces and
// targets), the columns sorted: equal for two boards exactly when one is
// the other with its columns reordered.
std::string columnOrderForm(const Board& b);
