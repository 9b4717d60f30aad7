// A level string read into a board of its own, for the generator's boards
// and the column notation, which keep only what parses whole.
#pragma once

#include <optional>

#include "core/board.h"

// The board of a level string, or empty when it does not parse.
std::optional<Board> boardOfText(const LevelString& text);
