// Help: the fewest-moves line and the panel's opening and closing.
#include "play/help.h"

#include "core/board.h"
#include "core/level_string.h"
#include "play/hints.h"
#include "view/help_panel.h"

namespace {

// The start layout as a board of its own; the parser fills only the global
// board, which is put back as it stands.
Board startBoard()
{
    const Board shown = board;
    parseLevelString(gameState.startLayout);
    const Board start = board;
    board = shown;
    return start;
}

} // namespace

std::string fewestMovesLine(const SolveResult& result)
{
    const std::string moves = std::to_string(result.moves.size()) + " Schritte";
    if (result.status == SolveStatus::Optimal)
        return "Beste Loesung: " + moves;
    if (!result.moves.empty())
        return "Beste Loesung: hoechstens " + moves;
    return "Beste Loesung: unbekannt";
}

void openHelp()
{
    const std::optional<SolveResult> found = solveUnlessInput(startBoard());
    if (!found)
        return;
    showHelpPanel(fewestMovesLine(*found));
    gameState.redrawNeeded = true;
}

bool closeHelp()
{
    if (!helpPanelShown())
        return false;
    hideHelpPanel();
    gameState.redrawNeeded = true;
    return true;
}

