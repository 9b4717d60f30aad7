// The level generator: candidates made from seeds (solved boards scrambled
// by the game's own rule), solved a batch at a time, and kept when the
// solver proves an optimum in the wanted band. Every choice comes from the
// seeds and from position budgets, never from time or the number of
// threads, so the same seeds give the same level on any machine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/board.h"
#include "generate/board_batch.h"
#include "generate/column_notation.h"
#include "generate/scramble.h"
#include "solve/solver.h"

// How a search for a level goes: candidate `attempt` (0, 1, ...) from
// `make`, or none when it is rejected without search; boards solved at the
// start, ones `same` as a board in `avoid` or as an earlier candidate of the
// batch are passed over too. A candidate fits when its optimum is proven in
// [minMoves, maxMoves] within `limits`, which must be positions only.
struct CandidateSearch {
    std::function<std::optional<Board>(std::uint64_t attempt)> make;
    std::function<bool(const Board&, const Board&)> same;
    const std::vector<Board>* avoid = nullptr;
    int minMoves = 0;
    int maxMoves = 0;
    SolveLimits limits;
    int attempts = 0;
    int batch = 16;
};

// Why the candidates of a search that found none did not fit, by count.
struct CandidateMisses {
    int fewer = 0;      // proven to need fewer moves than the band
    int more = 0;       // proven to need more
    int unproven = 0;   // not proven within the budget
    int unsolvable = 0; // proven to have no solution
    int passedOver = 0; // rejected before any search
};

struct SearchOutcome {
    enum Status { Found, Stopped, Exhausted } status = Exhausted;
    std::uint64_t attempt = 0;
    Board board;
    SolveResult solution;
    CandidateMisses misses; // Exhausted: all the attempts'
};

// Candidates are solved `batch` at a time on up to `threads` threads, each
// on one; of the fitting ones in the first batch that has any, the one that
// took the most positions to prove wins (the earliest on a tie). A fixed
// batch keeps the outcome the same on any number of threads. `stop`, when
// given, is polled on the calling thread; a true answer ends the search.
SearchOutcome searchCandidates(const CandidateSearch& search, unsigned threads, const std::function<bool()>& stop = {});

// A budget of positions only, on one thread: what the generator lets a
// candidate take, so that the same levels come out on any machine.
SolveLimits positionLimits(std::uint64_t states);
