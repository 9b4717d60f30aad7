// Scrambling a solved board by the game's own move rule, from a seeded
// random sequence that is the same on every platform.
#pragma once

#include <cstdint>

#include "core/board.h"

// splitmix64: the same numbers from the same seed everywhere.
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // A whole number from low to high, both included.
    int between(int low, int high) { return low + below(high - low + 1); }

private:
    std::uint64_t state_;
};

// `moves` random moves made with moveTopPiece (never from an empty column,
// never straight back), then `holes` holes opened: a top piece lifted one
// slot, leaving an empty slot under it.
Board scrambleBoard(const Board& solved, int moves, int holes, LevelRandom& random);
