// The level generator: solved boards described column by column, scrambled
// by random moves of the game's own rule (and holes opened under top pieces)
// from fixed seeds, kept when the solver proves an optimum in the wanted
// band. generateLevelFile writes the shipped levels.dat this way.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/board.h"
#include "solve/solver.h"

// A solved board written column by column, separated by spaces.
//   Standard: "<goal>:<pieces>/<capacity>", e.g. "1:111/4 2:22/3 0:/2"
//   Extended: "<targets>:<pieces>", targets giving the capacity, e.g.
//             "1200:12 0000:" (a column of 4 with targets 1, 2 filled)
// Pieces are listed bottom first. Empty optional for a malformed text.
std::optional<Board> boardFromColumns(BoardMode mode, const std::string& columns);

// Deterministic generator for scrambles (the same on every platform).
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// `moves` random moves made with moveTopPiece (never from an empty column,
// never straight back), then `holes` holes opened: a top piece lifted one
// slot, leaving an empty slot under it.
Board scrambleBoard(const Board& solved, int moves, int holes, LevelRandom& random);

struct LevelRecipe {
    const char* idea;          // what the level introduces or asks
    BoardMode mode;
    const char* solved;        // the solved board, see boardFromColumns
    int scrambleMoves;
    int holes;
    int minMoves;              // wanted band of the proven optimum
    int maxMoves;
    std::uint64_t proofStates = 300'000; // positions each candidate may take to prove
};

// The shipped levels, easiest first.
const std::vector<LevelRecipe>& shippedRecipes();

struct GeneratedLevel {
    LevelString text;
    SolveResult solution;
    std::uint64_t seed = 0;
};

// Tries seeds from `firstSeed` on, sixteen at a time, for scrambles solved
// with a proven optimum in the band that differ from every level in `avoid`
// (normal form and column symmetry) and are not solved at the start; of the
// first batch with any, the hardest to prove. Empty after `attempts` seeds.
std::optional<GeneratedLevel> generateLevel(const LevelRecipe& recipe, std::uint64_t firstSeed, int attempts,
                                            const std::vector<LevelString>& avoid, const SolveLimits& limits);

// The budget every candidate of a recipe gets: positions only, never time,
// so that the same levels come out on any machine.
SolveLimits generationLimits(const LevelRecipe& recipe);

// Generates every shipped level and writes levels.dat in the working
// directory through the game's own record writer. Returns an exit status.
int generateLevelFile(std::ostream& out, std::string& error);
