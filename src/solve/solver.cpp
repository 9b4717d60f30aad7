// The level solver: the static faults first, then the search phases, all
// on one budget and one incumbent (search.h). Breadth first for small
// levels, which also proves them unsolvable; a weighted best-first search
// for an upper bound; for a hint, a first-solution phase; IDA* for the
// proof; and when IDA* has found nothing halfway through the budget,
// breadth first again, which can still prove a mid-sized level unsolvable.
//
// On one thread the phases run in turn, in the same order every time. On
// several, the first three run in turn on one helper while IDA* starts at
// once on the calling thread and the other helpers; the helper joins IDA*
// in the threshold that runs when they are done. A solution they find ends
// IDA* as soon as it meets the bound IDA* has proven, and a breadth-first
// search they finish ends it with its verdict.
#include "solve/solver.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "core/moves.h"
#include "solve/search.h"
#include "solve/search_threads.h"

namespace {

constexpr std::uint64_t WeightedStates = 5'000;
constexpr std::uint64_t LastBreadthFirstStates = 2'000'000; // about 250 MB of positions
constexpr int BestFirstWeight = 3;

std::string everyPositionSearched(const Search& s)
{
    return "every reachable position was searched (" + std::to_string(s.states) + " states)";
}

// The reason of a search that spent its budget without a reason of its own.
std::string budgetSpent(const Search& s)
{
    return "search budget spent (" + std::to_string(s.states) + " states)";
}

SolveResult breadthFirst(Search& s, std::uint64_t budget)
{
    switch (bestFirst(s, 0, budget)) {
    case Outcome::Solved:
        return s.finish(SolveStatus::Optimal, "");
    case Outcome::Exhausted:
        return s.finish(SolveStatus::Unsolvable, everyPositionSearched(s));
    case Outcome::Stopped:
        break;
    }
    return s.finish(SolveStatus::Unproven, s.stopReason());
}

// With no solution in sight, half of what is left is kept back for a last
// breadth-first search that may prove the level unsolvable.
std::uint64_t idaStarEnd(const Search& s)
{
    if (s.hasSolution() || s.limits.breadthFirstStates == 0)
        return std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t spent = std::min(s.allStates(), s.limits.maxStates);
    return spent + (s.limits.maxStates - spent) / 2;
}

SolveResult afterIdaStar(Search& s, Outcome outcome)
{
    switch (outcome) {
    case Outcome::Solved:
        return s.finish(SolveStatus::Optimal, "");
    case Outcome::Exhausted:
        return s.finish(SolveStatus::Unsolvable, "every line of play ends without a move");
    case Outcome::Stopped:
        if (s.stopped)
            return s.finish(SolveStatus::Unproven, s.stopReason());
        break;
    }
    const int proven = s.lowerBound();
    SolveResult last = breadthFirst(s, std::min(LastBreadthFirstStates, s.limits.maxStates - s.states));
    if (last.status == SolveStatus::Unproven) {
        last.lowerBound = std::max(last.lowerBound, proven);
        // A search given no positions at all ends with no reason of its own.
        if (last.reason.empty() && s.positionsSpent())
            last.reason = s.stopReason();
        if (last.reason.empty())
            last.reason = budgetSpent(s);
    }
    return last;
}

SolveResult inTurn(Search& s)
{
    if (s.limits.breadthFirstStates > 0) {
        SolveResult first = breadthFirst(s, std::min(s.limits.breadthFirstStates, s.limits.maxStates));
        if (first.status != SolveStatus::Unproven || s.stopped)
            return first;
        bestFirst(s, BestFirstWeight, WeightedStates);
        if (!s.hasSolution() && s.limits.firstSolutionSeconds > 0)
            findFirstSolution(s);
    }
    const Outcome outcome = idaStar(s, nullptr, idaStarEnd(s));
    s.gatherStates();
    return afterIdaStar(s, outcome);
}

// The phases before IDA*, on a helper. A best-first search that runs out
// of positions has judged every reachable one, whatever its weight.
void firstPhases(Search& f)
{
    const Outcome breadth = bestFirst(f, 0, std::min(f.limits.breadthFirstStates, f.limits.maxStates));
    Outcome weighted = Outcome::Stopped;
    if (breadth == Outcome::Stopped && !f.stopped)
        weighted = bestFirst(f, BestFirstWeight, WeightedStates);
    f.releaseKept();
    if (breadth == Outcome::Exhausted || weighted == Outcome::Exhausted)
        f.proveUnsolvable(everyPositionSearched(f));
    else if (breadth == Outcome::Stopped && !f.stopped && !f.hasSolution() && f.limits.firstSolutionSeconds > 0)
        findFirstSolution(f);
}

SolveResult sideBySide(Search& s, unsigned threads)
{
    SearchThreads helpers(threads - 1);
    const unsigned firstHelper = helpers.helpers() - 1;
    Search first(s, Search::OtherThread{});
    const bool firstPhasesRun = s.limits.breadthFirstStates > 0;
    if (firstPhasesRun) {
        s.keepForFirstPhases(std::min(s.limits.breadthFirstStates + WeightedStates, s.limits.maxStates));
        helpers.start(firstHelper, [&first] { firstPhases(first); });
    }
    const Outcome outcome = idaStar(s, &helpers, idaStarEnd(s));
    if (firstPhasesRun) {
        // IDA* stopped only to leave the rest of a small budget to them:
        // they go on, and this thread still watches the stop and the clock.
        if (s.leftToFirstPhases()) {
            while (!helpers.waitFor(firstHelper, std::chrono::milliseconds(1)))
                s.pollStop();
        } else {
            first.callOff();
        }
        helpers.wait(firstHelper);
    }
    s.gatherStates();
    if (std::string why = s.unsolvable(); !why.empty())
        return s.finish(SolveStatus::Unsolvable, std::move(why));
    // Found by the first phases just as the budget ran out.
    if (s.bestLength() <= s.lowerBound())
        return s.finish(SolveStatus::Optimal, "");
    // The first phases end at their own share of the budget without a
    // reason; when that share was the last of it, the budget is the reason.
    if (s.stopReason().empty())
        s.positionsSpent();
    if (s.stopped && s.stopReason().empty())
        return s.finish(SolveStatus::Unproven, budgetSpent(s));
    return afterIdaStar(s, outcome);
}

SolveResult runPhases(const Board& start, const SolveLimits& limits)
{
    Search s(start, limits);
    return limits.threads > 1 ? sideBySide(s, limits.threads) : inTurn(s);
}

} // namespace

bool solvedAtStart(const Board& start)
{
    return judgeBoard(start) == 1;
}

bool samePosition(const Board& a, const Board& b)
{
    if (a.mode != b.mode || a.columnCount != b.columnCount || !colourValuesSearchable(a) || !colourValuesSearchable(b))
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
    // phases took from the heap goes back to the system too, once the
    // solves rest, so that a hint leaves the game as large as it found it
    // and no solve of a series pays for the trim.
    trimHeapAfterRest();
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
