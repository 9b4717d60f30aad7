// Help: the fewest-moves line and the panel's opening and closing.
#include "play/help.h"

#include "core/board.h"
#include "core/level_string.h"
#include "play/hints.h"
#include "play/level_entry.h"
#include "view/help_panel.h"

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

