// Conversions between a board and its level string.
//
// parseLevelString clears the board and fills it field by field, storing each
// value the moment it is read, so a malformed text leaves a usable partial
// board. Results: 1 success; -1 empty (or a lone "0"); -2 shorter than the
// column count needs; -3 a column header missing; -4 a slot missing; -5 an
// Extended slot's piece missing; -6 an Extended marker not followed by "1".
// columnCount never exceeds MaxColumns after a parse: a count digit 9 reads
// as eight columns.
#pragma once

#include <string_view>

#include "core/board.h"

int parseLevelString(Board& board, std::string_view text);
LevelString formatLevelString(const Board& board);

// The same on the global board.
int parseLevelString(std::string_view text);
LevelString formatLevelString();
