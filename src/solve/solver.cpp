// The level solver: the static faults first, then the search phases in
// turn, all on one budget and one incumbent (search.h). Breadth first for
// small levels, which also proves them unsolvable; a weighted best-first
// search for an upper bound; for a hint, a first-solution phase; IDA* for
// the proof; and when IDA* has found nothing halfway through the budget,
// breadth first again, which can still prove a mid-sized level unsolvable.
#include "solve/solver.h"

#include <malloc.h>

#include <algorithm>
#include <limits>

#include "core/moves.h"
#include "solve/search.h"

namespace {

constexpr std::uint64_t WeightedStates = 5'000;
constexpr std::uint64_t LastBreadthFirstStates = 2'000'000; // about 250 MB of positions
constexpr int BestFirstWeight = 3;

SolveResult breadthFirst(Search& s, std::uint64_t budget)
{
    switch (bestFirst(s, 0, budget)) {
    case Outcome::Solved:
        return s.finish(SolveStatus::Optimal, "");
    case Outcome::Exhausted:
        return s.finish(SolveStatus::Unsolvable,
                        "every reachable position was searched (" + std::to_string(s.states) + " states)");
    case Outcome::Stopped:
        break;
    }
    return s.finish(SolveStatus::Unproven, s.stopReason);
}

SolveResult runPhases(const Board& start, const SolveLimits& limits)
{
    Search s(start, limits);
    if (limits.breadthFirstStates > 0) {
        SolveResult first = breadthFirst(s, std::min(limits.breadthFirstStates, limits.maxStates));
        if (first.status != SolveStatus::Unproven || s.stopped)
            return first;
        bestFirst(s, BestFirstWeight, WeightedStates);
        if (s.best.empty() && limits.firstSolutionSeconds > 0)
            findFirstSolution(s);
    }
    // With no solution in sight, half of what is left is kept back for a
    // last breadth-first search that may prove the level unsolvable.
    std::uint64_t idaEnd = std::numeric_limits<std::uint64_t>::max();
    if (s.best.empty() && limits.breadthFirstStates > 0)
        idaEnd = s.states + (limits.maxStates - s.states) / 2;
    switch (idaStar(s, idaEnd)) {
    case Outcome::Solved:
        return s.finish(SolveStatus::Optimal, "");
    case Outcome::Exhausted:
        return s.finish(SolveStatus::Unsolvable, "every line of play ends without a move");
    case Outcome::Stopped:
        if (s.stopped)
            return s.finish(SolveStatus::Unproven, s.stopReason);
        break;
    }
    const int proven = s.lowerBound;
    SolveResult last = breadthFirst(s, std::min(LastBreadthFirstStates, limits.maxStates - s.states));
    if (last.status == SolveStatus::Unproven) {
        last.lowerBound = std::max(last.lowerBound, proven);
        if (last.reason.empty())
            last.reason = "search budget spent (" + std::to_string(s.states) + " states)";
    }
    return last;
}

} // namespace

bool solvedAtStart(const Board& start)
{
    return judgeBoard(start) == 1;
}

bool samePosition(const Board& a, const Board& b)
{
    if (a.mode != b.mode || a.columnCount != b.columnCount || !colourValuesSearchable(a) ||
        !colourValuesSearchable(b))
        return false;
    for (int c = 1; c <= a.columnCount; ++c) {
        if (a.capacity[c] != b.capacity[c] || (a.mode == Standard && a.piece[c][0] != b.piece[c][0]))
            return false;
        for (int s = 1; s <= a.capacity[c]; ++s)
            if (a.mode == Extended && a.target[c][s] != b.target[c][s])
                return false;
    }
    const Shape sh = shapeOf(a);
    return canonicalKey(sh, codesOf(sh, a)) == canonicalKey(sh, codesOf(sh, b));
}

SolveResult solveBoard(const Board& start, const SolveLimits& limits)
{
    if (std::string fault = staticFault(start); !fault.empty()) {
        SolveResult r;
        r.status = SolveStatus::Unsolvable;
        r.reason = std::move(fault);
        return r;
    }
    if (!colourValuesSearchable(start)) {
        SolveResult r;
        r.reason = "colour values above 15 are not searched";
        return r;
    }
    SolveResult result = runPhases(start, limits);
    // The tables and nodes were mapped and are unmapped by now; what the
    // phases took from the heap goes back to the system too, so that a hint
    // leaves the game as large as it found it.
    malloc_trim(0);
    return result;
}

std::string formatMoves(const std::vector<LevelMove>& moves)
{
    std::string text;
    for (const LevelMove& m : moves) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(m.from) + "-" + std::to_string(m.to);
    }
    return text;
}
