// What the phases of one solve share: the shape, one budget of positions
// and seconds for all of them, the shortest solution known (the incumbent)
// and the lower bound proven so far. Each phase is a function of its own
// file; solver.cpp runs them in turn.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "solve/position.h"
#include "solve/solver.h"

using Clock = std::chrono::steady_clock;

constexpr int MaxDepth = 250;       // bounds are stored in a byte

struct Search {
    Search(const Board& startBoard, const SolveLimits& solveLimits);

    // True, for good, once the budget is spent; stopReason says which.
    // Called only from the thread that called solveBoard.
    bool overBudget();
    std::uint64_t allStates() const { return states + helperStates.load(std::memory_order_relaxed); }
    SolveResult finish(SolveStatus status, std::string reason) const;

    Shape shape;
    Board start;
    SolveLimits limits;
    Clock::time_point begun;
    bool rootSolved;
    std::uint64_t states = 0;        // counted by the calling thread
    std::atomic<std::uint64_t> helperStates{0}; // counted by IDA*'s other threads
    bool stopped = false;
    std::string stopReason;

    std::vector<LevelMove> best;   // shortest solution known
    int lowerBound = 1;
};

enum class Outcome { Solved, Exhausted, Stopped };

// Breadth first (weight 0: optimal, and lowerBound grows with the depth) or
// weighted best first, with a closed set, for up to `budget` positions.
// Solved: a solution is in best (the shortest one when weight is 0).
// Exhausted: every reachable position was searched.
Outcome bestFirst(Search& s, int weight, std::uint64_t budget, Clock::time_point until = Clock::time_point::max());

// Some solution soon, for a caller that needs a move: a dive, then a
// best-first search that leans lightly on the bound, within
// limits.firstSolutionSeconds.
void findFirstSolution(Search& s);

// IDA* with a transposition table of proven lower bounds, raising
// lowerBound with every threshold it exhausts, until the state count
// reaches `stateEnd`; on limits.threads threads. Solved: best is a shortest solution. Exhausted: no
// line of play solves. Stopped: the budget is spent (s.stopped) or
// stateEnd was reached.
Outcome idaStar(Search& s, std::uint64_t stateEnd);
