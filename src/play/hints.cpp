// Hints: one solver run from the current board, read as a move to show or a
// notice.
#include "play/hints.h"

#include <algorithm>
#include <thread>

#include "core/board.h"
#include "view/hint_frame.h"
#include "view/notice.h"

namespace {

constexpr double HintSeconds = 0.5;
// Most of it, at most, to find some move when the quick phases find none:
// a move now helps more than a proof later.
constexpr double FirstSolutionSeconds = 0.35;

SolveLimits limits = [] {
    SolveLimits l;
    l.maxSeconds = HintSeconds;
    l.firstSolutionSeconds = FirstSolutionSeconds;
    l.threads = std::max(1u, std::thread::hardware_concurrency());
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
