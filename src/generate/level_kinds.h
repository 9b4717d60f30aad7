// The kinds of level the game makes on request, like a menu of presets:
// each a band of board sizes, colours and proven optimum taken from the
// shipped curve. makeLevel turns a kind and a 64-bit seed into one level
// with its proven optimum, the same on every machine and any number of
// threads; a seed whose candidate is rejected moves on to further tries
// derived from it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/board.h"
#include "generate/generator.h"
#include "solve/solver.h"

struct LevelKind {
    const char* name;
    BoardMode mode;
    int minColours, maxColours;   // one column of each colour, filled when solved
    int minHeight, maxHeight;     // the slots of those columns
    int minSpares, maxSpares;     // empty columns when solved
    int minSpareHeight;           // spares have from this many slots to the height
    int pattern;                  // Extended: 0 stripes only, 1 stripes or turned rows
    int minScramble, maxScramble; // random moves from the solved board
    int maxHoles;                 // holes opened under top pieces, 0 to this
    int minMoves, maxMoves;       // the band of the proven optimum
    std::uint64_t proofStates;    // positions each candidate may take to be proven
    int attempts = 256;           // tries a seed has before it gives up
};

// "Leicht", "Mittel", "Schwer", "Erweitert", easiest first.
std::span<const LevelKind> levelKinds();

// The kind of that name, or none.
const LevelKind* findLevelKind(std::string_view name);

// The kind the game starts with and the daily level's: "Mittel".
const LevelKind& defaultLevelKind();

struct MadeLevel {
    enum Status {
        Made,     // text and its proven optimum
        Stopped,  // stop said so first
        NotFound, // no candidate fitted in the tries a seed has (not seen for the kinds as tabled)
    } status = NotFound;
    CandidateMisses misses;    // NotFound: why the tries did not fit
    LevelString text;          // normal form
    SolveResult solution;      // Made: Optimal, a shortest solution
    std::uint64_t attempt = 0; // which try of the seed it is
};

// One level of `kind` from `seed`: solved boards of the kind's band
// scrambled by the game's rule, kept when not solved at the start, no
// shipped level with its columns in any order, and proven within the
// kind's position budget to need between its fewest and most moves.
// Candidates are solved on up to `threads` threads, which changes only the
// time it takes. `stop` is polled on the calling thread every
// StopPollPositions (solver.h) of its positions, as the hint polls for
// input; true ends the search, Stopped.
// The global board is left as it was.
MadeLevel makeLevel(const LevelKind& kind, std::uint64_t seed, unsigned threads,
                    const std::function<bool()>& stop = {});
