// The rule of play: moving a column's top piece and judging the board.
//
// The Board& forms let tools search positions with the very same rule; the
// game itself calls tryMove, which acts on the global board and game state.
#pragma once

#include <cstdint>

#include "core/board.h"

// The slots a move takes its piece from and puts it into: the topmost
// occupied slot (slot 1 when the column is empty), and the slot just above
// the topmost piece (slot 1 when there is none; holes below stay empty).
int sourceSlot(const Board& b, std::uint8_t from);
int destinationSlot(const Board& b, std::uint8_t to);

// Moves the top piece of column `from` into the slot above the topmost piece
// of column `to`. Returns false, changing nothing, when the move is refused.
// A move from an empty column is made (it copies an empty slot).
bool moveTopPiece(Board& b, std::uint8_t from, std::uint8_t to);

// 1 when solved by the test of b.mode, else -1 (always -1 for other modes).
int standardSolved(const Board& b);
int extendedSolved(const Board& b);
int judgeBoard(const Board& b);

// The move of the main loop: counts it, starts the clock on the first one,
// and returns 1 only when the move was made and the board is now solved.
int tryMove(std::uint8_t from, std::uint8_t to);
