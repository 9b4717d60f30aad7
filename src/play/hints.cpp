// Hints: one solver run from the current board, read as a move to show or a
// notice.
#include "play/hints.h"

#include "core/board.h"
#include "view/hint_frame.h"
#include "view/notice.h"

namespace {

constexpr double HintSeconds = 0.5;

SolveLimits limits = [] {
    SolveLimits l;
    l.maxSeconds = HintSeconds;
    return l;
}();

} // namespace

const SolveLimits& hintLimits()
{
    return limits;
}

void setHintLimits(const SolveLimits& newLimits)
{
    limits = newLimits;
}

void showHint()
{
    const SolveResult result = solveBoard(board, limits);
    if (!result.moves.empty()) {
        gameState.selection.selectedColumn = result.moves.front().from;
        showHintFrame(result.moves.front().to);
    } else {
        showNotice(result.status == SolveStatus::Unsolvable ? NoticeForm::DeadEnd : NoticeForm::NoHint);
    }
    gameState.redrawNeeded = true;
}

void clearHint()
{
    if (hintFrameColumn() == 0)
        return;
    hideHintFrame();
    gameState.redrawNeeded = true;
}
