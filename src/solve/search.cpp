// The budget and the incumbent that every phase of a solve shares.
#include "solve/search.h"

#include <sstream>

#include "core/moves.h"

Search::Search(const Board& startBoard, const SolveLimits& solveLimits)
    : shape(shapeOf(startBoard)), start(startBoard), limits(solveLimits), begun(Clock::now()),
      rootSolved(judgeBoard(startBoard) == 1)
{
    shape.classicBound = limits.classicBound;
}

bool Search::overBudget()
{
    if (stopped)
        return true;
    if (states % StopPollPositions == 0 && limits.stopRequested && limits.stopRequested()) {
        stopped = true;
        stopReason = "stopped";
    } else if (allStates() >= limits.maxStates) {
        stopped = true;
        stopReason = "state budget of " + std::to_string(limits.maxStates) + " reached";
    } else if ((states & 63) == 0 &&
               std::chrono::duration<double>(Clock::now() - begun).count() >= limits.maxSeconds) {
        stopped = true;
        std::ostringstream budget;
        budget << "time budget of " << limits.maxSeconds << " s reached";
        stopReason = budget.str();
    }
    return stopped;
}

SolveResult Search::finish(SolveStatus status, std::string reason) const
{
    SolveResult result;
    result.status = status;
    result.reason = std::move(reason);
    result.states = allStates();
    if (status == SolveStatus::Optimal) {
        result.moves = best;
        result.lowerBound = static_cast<int>(best.size());
    } else if (status == SolveStatus::Unproven) {
        result.moves = best;
        result.lowerBound = lowerBound;
    }
    return result;
}
