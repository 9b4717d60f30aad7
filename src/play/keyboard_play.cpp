// Keyboard play: digit keys pick, drop and move like left and right clicks.
// The editor keeps its own keys, so these do nothing there.
#include "play/keyboard_play.h"

#include "core/board.h"
#include "play/move_history.h"

int columnKey(std::uint8_t d)
{
    if (gameState.editMode || d > board.columnCount)
        return -1;
    gameState.redrawNeeded = true;
    std::uint8_t& picked = gameState.selection.selectedColumn;
    if (picked == 0) {
        picked = d;
        return -1;
    }
    if (picked == d) {
        picked = 0;
        return -1;
    }
    return playMove(picked, d);
}

void dropPickKey()
{
    if (gameState.editMode)
        return;
    gameState.selection.selectedColumn = 0;
    gameState.redrawNeeded = true;
}
