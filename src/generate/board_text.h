// Level strings of boards other than the game's one board. The core's
// parser and formatter work on the global board; these keep it as it was,
// so a level can be made while another one is on screen.
#pragma once

#include <optional>

#include "core/board.h"

// The level string of b, in normal form.
LevelString levelTextOf(const Board& b);

// The board of a level string, or empty when it does not parse.
std::optional<Board> boardOfText(const LevelString& text);
