// Levels that are one puzzle: the same columns in another order, the same
// colours under other numbers, or both. check and add name such a level
// beside the earlier one it is like, and how it differs.
#pragma once

#include <string>

#include "core/board.h"

// Equal for two boards exactly when one is the other with its columns
// reordered and its colours renamed (goals, pieces and targets alike).
std::string likenessForm(const Board& board);

// How `later` comes from `earlier`, two boards of one likeness form, in the
// fewest changes it can name: "columns 2 and 3 swapped", "colours 1 and 2
// exchanged", "columns in the order 3 1 2", "colours renamed 1 to 2, 2 to
// 3, 3 to 1", or two of them joined by "and".
std::string likenessChange(const Board& earlier, const Board& later);
