// Keyboard play: the digit keys act on columns as the mouse buttons do.
#pragma once

#include <cstdint>

// Key d (1..8) in play, only while d is at most columnCount: picks column d
// when none is picked, drops the pick when d is picked, and otherwise moves
// the picked column's top piece to d, the pick staying. Returns the move's
// tryMove result, -1 when no move was made.
int columnKey(std::uint8_t d);

// Keys 0 and Space in play: no column picked.
void dropPickKey();
