// Hints: one solver run from the current board, read as a move to show or a
// notice.
#include "play/hints.h"

#include "core/board.h"
#include "core/level_string.h"
#include "play/giving_way.h"
#include "play/move_history.h"
#include "play/play_aids.h"
#include "play/progress.h"
#include "solve/usable_threads.h"
#include "view/notice.h"

namespace {

constexpr double HintSeconds = 0.5;
// Most of it, at most, to find some move when the quick phases find none:
// a move now helps more than a proof later.
constexpr double FirstSolutionSeconds = 0.35;

} // namespace

SolveLimits defaultHintLimits()
{
    SolveLimits l;
    l.maxSeconds = HintSeconds;
    l.firstSolutionSeconds = FirstSolutionSeconds;
    l.threads = usableThreads();
    return l;
}

const SolveLimits& hintLimits()
{
    return playAids.run.hintLimits;
}

void setHintLimits(const SolveLimits& limits)
{
    playAids.run.hintLimits = limits;
}

std::optional<SolveResult> solveUnlessInput(const Board& start)
{
    if (giveWayToInput())
        return std::nullopt;
    bool cut = false;
    SolveLimits yielding = hintLimits();
    yielding.stopRequested = [&cut] { return cut = giveWayToInput(); };
    SolveResult result = solveBoard(start, yielding);
    if (cut)
        return std::nullopt;
    return result;
}

bool showHint()
{
    const std::optional<SolveResult> found = solveUnlessInput(board);
    if (!found)
        return false;
    const SolveResult& result = *found;
    if (!result.moves.empty()) {
        gameState.selection.selectedColumn = result.moves.front().from;
        playAids.frame.hintColumn = result.moves.front().to;
    } else if (result.status != SolveStatus::Unsolvable) {
        showNotice(NoticeForm::NoHint);
    } else {
        showLostBoard();
    }
    gameState.redrawNeeded = true;
    return true;
}

void showLostBoard()
{
    // Undo cannot help on a board that was lost before any move.
    showNotice(undoableMoves() > 0 ? NoticeForm::DeadEnd : NoticeForm::Unsolvable);
    if (formatLevelString() == gameState.startLayout)
        recordUnsolvableStart();
}

void showVerdict()
{
    const std::optional<SolveResult> found = solveUnlessInput(board);
    if (!found)
        return;
    const SolveResult& result = *found;
    const auto count = static_cast<std::uint32_t>(result.moves.size());
    // Such a board needs one counted move before it is announced, which
    // "1 SCHRITT" would hide.
    if (result.status == SolveStatus::Optimal && solvedAtStart(board))
        showNotice(NoticeForm::VerdictSolvedAtStart);
    else if (result.status == SolveStatus::Optimal)
        showNotice(NoticeForm::VerdictSolvable, count);
    else if (result.status == SolveStatus::Unsolvable)
        showNotice(NoticeForm::VerdictUnsolvable);
    else if (count > 0)
        showNotice(NoticeForm::VerdictAtMost, count);
    else
        showNotice(NoticeForm::VerdictUnknown);
    gameState.redrawNeeded = true;
}

void clearHint()
{
    takeOff(playAids.frame.hintColumn);
}

int hintFrameColumn()
{
    return playAids.frame.hintColumn;
}
