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
    const std::size_t count = result.moves.size();
    const std::string moves = std::to_string(count) + (count == 1 ? " Schritt" : " Schritte");
    if (result.status == SolveStatus::Optimal)
        return "Beste Lösung: " + moves;
    if (result.status == SolveStatus::Unsolvable)
        return "Beste Lösung: nicht lösbar";
    if (!result.moves.empty())
        return "Beste Lösung: höchstens " + moves;
    return "Beste Lösung: unbekannt";
}

void openHelp()
{
    showHelpPanel(fewestMovesLine(solveBoard(startBoard(), hintLimits())));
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

