// The level generator: candidates made from seeds (solved boards scrambled
// by the game's own rule), solved a batch at a time, and kept when the
// solver proves an optimum in the wanted band. Every choice comes from the
// seeds and from position budgets, never from time or the number of
// threads, so the same seeds give the same level on any machine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/board.h"
#include "generate/board_batch.h"
#include "generate/column_notation.h"
#include "generate/scramble.h"
#include "solve/solver.h"
#include "solve/usable_threads.h"

struct GeneratedLevel {
    LevelString text;
    SolveResult solution;
    std::uint64_t seed = 0;
};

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

// A level as the shipped ones are made: a solved board and its scramble.
struct LevelRecipe {
    const char* idea; // what the level introduces or asks
    BoardMode mode;
    const char* solved; // the solved board, see boardFromColumns
    int scrambleMoves;
    int holes;
    int minMoves; // wanted band of the proven optimum
    int maxMoves;
    std::uint64_t proofStates = 300'000; // positions each candidate may take to prove
};

// Tries seeds from `firstSeed` on, sixteen at a time, for scrambles of the
// recipe's board that differ from every level in `avoid` (interchangeable
// columns swapped) and are not solved at the start; of the first batch with
// any fitting, the hardest to prove. Empty after `attempts` seeds.
std::optional<GeneratedLevel> generateLevel(const LevelRecipe& recipe, std::uint64_t firstSeed, int attempts,
                                            const std::vector<LevelString>& avoid, const SolveLimits& limits,
                                            unsigned threads = usableThreads());

// A budget of positions only, on one thread: what the generator lets a
// candidate take, so that the same levels come out on any machine.
SolveLimits positionLimits(std::uint64_t states);

// The budget every candidate of a recipe gets.
SolveLimits generationLimits(const LevelRecipe& recipe);
