// Help: the fewest-moves line and the panel's opening and closing.
#include "play/help.h"

#include "core/board.h"
#include "core/level_string.h"
#include "play/hints.h"
#include "play/level_entry.h"
#include "play/progress.h"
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

std::string playerBestLine(const LevelProgress* progress)
{
    if (!progress || progress->solves == 0)
        return "";
    return "Deine Bestleistung: " + std::to_string(progress->fewestMoves) + " Schritte (" +
           formatSolveTime(progress->fewestMovesSeconds) + ")";
}

void openHelp()
{
    showHelpPanel(fewestMovesLine(solveBoard(startBoard(), hintLimits())),
                  playerBestLine(findProgress(progressBook(), gameState.startLayout)));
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

