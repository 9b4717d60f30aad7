// Solved boards written column by column, the form the level recipes and
// the kinds of level describe their boards in.
#pragma once

#include <optional>
#include <string>

#include "core/board.h"

// A solved board written column by column, separated by spaces.
//   Standard: "<goal>:<pieces>/<capacity>", e.g. "1:111/4 2:22/3 0:/2"
//   Extended: "<targets>:<pieces>", targets giving the capacity, e.g.
//             "1200:12 0000:" (a column of 4 with targets 1, 2 filled)
// Pieces are listed bottom first. Empty optional for a malformed text.
std::optional<Board> boardFromColumns(BoardMode mode, const std::string& columns);
