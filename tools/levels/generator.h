// The shipped levels: their recipes (level_recipes.cpp), a level made from a
// recipe through the candidate search of src/generate, and the writing of
// levels.dat from them.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/board.h"
#include "generate/generator.h"
#include "solve/solver.h"
#include "solve/usable_threads.h"

struct GeneratedLevel {
    LevelString text;
    SolveResult solution;
    std::uint64_t seed = 0;
};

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

// The budget every candidate of a recipe gets.
SolveLimits generationLimits(const LevelRecipe& recipe);

// The shipped levels, easiest first.
const std::vector<LevelRecipe>& shippedRecipes();

// Generates every shipped level and writes them to the file output through
// the game's own record writer, solving candidates on up to `threads`
// threads. Returns an exit status.
int generateLevelFile(unsigned threads, const std::string& output, std::ostream& out, std::string& error);
