// Undo and redo for the moves tryMove makes.
//
// Each move is kept as two bytes: its columns and the two slots it touched,
// enough to put the board back without a copy of it. The newest 16384 moves
// at least are kept. Whatever replaces or edits the board clears the history.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes the move through tryMove and keeps it when it was made, dropping
// what could have been redone. Returns tryMove's result.
int playMove(std::uint8_t from, std::uint8_t to);

// Puts the board back as before the last kept move and counts one move less;
// the pick stays, and so does the clock until the count is back at 0, where
// it stands again. False, changing nothing, with nothing to undo.
bool undoMove();

// Makes the last undone move again through tryMove and returns its result;
// 0, changing nothing, with nothing to redo.
int redoMove();

void clearHistory();

// How many kept moves undo can take back.
std::size_t undoableMoves();
