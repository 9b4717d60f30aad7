// Level editor controls: the keys e, n, x, the editor's wheel step and the
// pick of a slot's layer.
#include "play/editor.h"

#include "core/board.h"
#include "core/level_string.h"
#include "play/level_entry.h"
#include "store/level_file.h"

namespace {

// Slot values cycle 0..8; a 9 from a level text steps up to 0 like an 8.
void stepValue(ColourIndex& value, bool increase)
{
    // The range closes into a ring both ways: 8 steps up to 0, and 0 steps down to 8.
    if (increase)
        value = value >= ColourCount ? 0 : value + 1;
    else
        value = value == 0 ? ColourCount : value - 1;
}

// Unlike stepValue this stops at its ends. The limit is tested before the step, so an unsigned
// value at low or high stays put and cannot wrap.
void stepLimited(std::uint8_t& value, bool increase, std::uint8_t low, std::uint8_t high)
{
    if (increase && value < high)
        ++value;
    else if (!increase && value > low)
        --value;
}

} // namespace

void toggleEditor()
{
    if (gameState.editMode) {
        gameState.editMode = 0;
        enterLevel(gameState.currentLevel, {.source = LevelSource::Board, .resetPlay = false});
        return;
    }
    // Editing begins from the level's start layout, not from the position reached in play; leaving
    // the editor, above, carries on with the board as edited.
    gameState.editMode = 1;
    enterLevel(gameState.currentLevel, {.source = LevelSource::StartLayout, .takeStartLayout = false});
}

void newLevel()
{
    // The count grows first, so the new level gets the number after the last one: with 12 levels
    // it becomes 13.
    ++gameState.levelCount;
    parseLevelString("100");
    enterLevel(gameState.levelCount, {.source = LevelSource::Board, .resetPlay = false});
    gameState.unsavedNewLevel = gameState.currentLevel;
}

bool saveBoard()
{
    // 0 means that no new level awaits its first save. A mark left by a different level does not
    // count either, so that save takes the ordinary path.
    if (gameState.unsavedNewLevel == 0 || gameState.unsavedNewLevel != gameState.currentLevel)
        return saveLevel();
    if (!saveNewLevel())
        return false;
    // Cleared only after a successful save: after a failure the mark stays, and the next try again
    // saves the level as a new one.
    gameState.unsavedNewLevel = 0;
    return true;
}

void toggleBoardMode()
{
    board.mode = board.mode == Standard ? Extended : Standard;
    // The old pick may name a slot or target layer chosen under the other mode, so it does not
    // carry over.
    gameState.selection = Selection{};
}

// The pick decides what is stepped: no column means the number of columns, a column without a row
// its capacity, and a row that slot's value.
void editorWheelStep(int d)
{
    const bool increase = d < 0;
    const Selection& pick = gameState.selection;
    if (pick.selectedColumn == 0) {
        stepLimited(board.columnCount, increase, 1, MaxColumns);
    } else if (pick.selectedRow == 0) {
        stepLimited(board.capacity[pick.selectedColumn], increase, 1, MaxCapacity);
    } else {
        // Rows count from 1 and slots from 0, so row 3 is slot 2; 0 stays free to mean no row.
        const int slot = pick.selectedRow - 1;
        const bool onTarget = board.mode != Standard && pick.targetLayerPicked;
        stepValue(onTarget ? board.target[pick.selectedColumn][slot] : board.piece[pick.selectedColumn][slot],
                  increase);
    }
    // An edit in place: only the history goes, and the panel may stay.
    enterLevel(gameState.currentLevel,
               {.source = LevelSource::Board, .takeStartLayout = false, .resetPlay = false, .clearAids = false});
}

void pickExtendedSlot(std::uint8_t column, std::uint8_t row)
{
    Selection& pick = gameState.selection;
    if (column == pick.selectedColumn && row == pick.selectedRow) {
        // Each further click on the same slot flips the layer, so a third click is back on the
        // piece.
        pick.targetLayerPicked = !pick.targetLayerPicked;
    } else {
        pick.selectedRow = row;
        pick.targetLayerPicked = 0;
    }
}
