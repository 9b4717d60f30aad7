// Help: the fewest-moves line and the panel's opening.
#include "play/help.h"

#include "core/board.h"
#include "core/game_text.h"
#include "core/level_string.h"
#include "gfx/key_names.h"
#include "play/hints.h"
#include "play/level_entry.h"
#include "play/level_ids.h"
#include "play/play_aids.h"
#include "play/progress.h"

// The order of the checks matters: a proven optimum is named even when it has no moves, and moves
// from an unproven search count only as an upper bound, so 14 moves without a proof read
// "höchstens" 14.
std::string fewestMovesLine(const SolveResult& result)
{
    const std::string moves = stepCount(result.moves.size());
    if (result.status == SolveStatus::Optimal)
        return "Beste Lösung: " + moves;
    if (result.status == SolveStatus::Unsolvable)
        return "Beste Lösung: nicht lösbar";
    if (!result.moves.empty())
        return "Beste Lösung: höchstens " + moves;
    return "Beste Lösung: unbekannt";
}

std::string playerBestLine(const LevelProgress* progress)
{
    if (!progress || progress->solves == 0)
        return "";
    return "Deine Bestleistung: " + stepCount(progress->fewestMoves) + " (" +
        formatSolveTime(progress->fewestMovesSeconds) + ")";
}

std::string levelNameLine()
{
    const std::string id = shownLevelId();
    return id.empty() ? "" : "Level " + std::to_string(gameState.currentLevel) + ": " + id;
}

void openHelp(const HelpPages& pages)
{
    // The search starts from the start layout, not from the board in play. When input waits or
    // cuts it short, the panel stays closed.
    const std::optional<SolveResult> found = solveUnlessInput(startBoard());
    if (!found)
        return;
    if (found->status == SolveStatus::Unsolvable)
        recordUnsolvableStart();
    FrameAids& frame = playAids.frame;
    // The whole help state is replaced, so the panel opens on page 1 each time. Only the address
    // of the pages is kept: they must outlive the panel, as the static ones of helpPages do.
    frame.help = {.lastLine = fewestMovesLine(*found),
                  .playerBest = playerBestLine(findProgress(progressBook(), gameState.startLayout)),
                  .page = 1,
                  .levelName = levelNameLine(),
                  .pages = &pages};
    frame.overlay = Overlay::Help;
    gameState.redrawNeeded = true;
}

bool helpPanelShown()
{
    return playAids.frame.overlay == Overlay::Help;
}

bool helpPageKey(const std::string& key)
{
    // The size test comes first, so key[1] is read only when there is a second character.
    if (key.size() < 2 || key[0] != NamedKeyPrefix || key[1] != F1Key)
        return false;
    int& page = playAids.frame.help.page;
    page = page == 1 ? 2 : 1;
    gameState.redrawNeeded = true;
    return true;
}
