// Entering a level: counters and pick first, then the board, then what is
// taken from the new board (its start layout) or belonged to the old one
// (history, hint, help); and the levels that browsing and solving go on to.
#include "play/level_entry.h"

#include <algorithm>

#include "core/board.h"
#include "core/level_string.h"
#include "play/play_aids.h"
#include "store/level_file.h"
#include "view/board_view.h"
#include "view/notice.h"

namespace {

bool recordStands(std::uint32_t level)
{
    const OpenLevelFile file = openLevelFile(LevelAccess::Read);
    const bool stands = countRecords(file) >= level;
    closeLevelFile(file);
    return stands;
}

std::uint32_t levelBefore(std::uint32_t level)
{
    if (level > 1)
        return level - 1;
    return gameState.levelCount > 0 ? gameState.levelCount : 1;
}

} // namespace

std::uint32_t levelAfter(std::uint32_t level)
{
    return level >= gameState.levelCount ? 1 : level + 1;
}

void browseLevel(bool rolledUp)
{
    if (gameState.startTime != 0)
        return;
    // The panel's fewest moves belong to the level browsed away from, so
    // entering closes it.
    enterLevel(rolledUp ? levelBefore(gameState.currentLevel) : levelAfter(gameState.currentLevel));
}

void enterLevel(std::uint32_t level, const LevelEntry& entry)
{
    if (entry.resetPlay) {
        gameState.startTime = 0;
        gameState.moveCount = 0;
        gameState.selection.selectedColumn = 0;
    }
    gameState.currentLevel = level;
    if (entry.source == LevelSource::Record) {
        loadLevel();
        // Another process stored a level at the new level's number since:
        // the board now shows that record, so s saves it in place.
        if (gameState.unsavedNewLevel == level && recordStands(level))
            gameState.unsavedNewLevel = 0;
    } else if (entry.source == LevelSource::StartLayout)
        parseLevelString(gameState.startLayout);
    if (entry.takeStartLayout)
        gameState.startLayout = formatLevelString();
    // The hint mark belongs to the start layout, so it stays when that does;
    // a drag goes on while its button is held.
    playAids.level = {.history = {},
                      .hintUsed = !entry.takeStartLayout && playAids.level.hintUsed,
                      .drag = playAids.level.drag,
                      .playback = {}};
    if (entry.clearAids) {
        playAids.frame.hintColumn = 0;
        closeOverlay();
    }
    gameState.redrawNeeded = true;
}

Board startBoard()
{
    Board start;
    parseLevelString(start, gameState.startLayout);
    return start;
}

AddedLevel addAndEnterLevel(std::string_view normalForm)
{
    const AddedLevel added = addLevel(normalForm);
    if (added.status == AddedLevel::Failed) {
        renderFrame(aidsOnScreen());
        showNotice(NoticeForm::NotSaved);
        gameState.redrawNeeded = true;
        return added;
    }
    gameState.levelCount = std::max({gameState.levelCount, added.records, added.level});
    enterLevel(added.level);
    return added;
}
