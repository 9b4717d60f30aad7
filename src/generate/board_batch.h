// Many boards solved at once, each by one search of its own, so that every
// result is the one solveBoard gives for that board alone, whatever the
// number of threads.
#pragma once

#include <functional>
#include <vector>

#include "core/board.h"
#include "solve/solver.h"

// Solves boards on up to `threads` threads, results in the same order.
std::vector<SolveResult> solveBoards(const std::vector<Board>& boards, const SolveLimits& limits, unsigned threads);

// The same, giving way: `stop` is polled on the calling thread only, between
// boards and every StopPollPositions (solver.h) of its own positions; once it returns true every search
// ends at once and the answer is false, the results then being partial.
bool solveBoardsUnlessStopped(const std::vector<Board>& boards, const SolveLimits& limits, unsigned threads,
                              const std::function<bool()>& stop, std::vector<SolveResult>& results);
