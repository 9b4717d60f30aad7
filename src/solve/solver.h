// The level solver: the fewest moves that solve a board under the game's own
// move rule (moveTopPiece) and solved test (judgeBoard), judged after every
// counted move as tryMove does, so a board solved at the start still needs
// one move. How its phases find and prove the fewest moves: README.md in
// this folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"

struct LevelMove {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    bool operator==(const LevelMove&) const = default;
};

enum class SolveStatus {
    Optimal,    // moves is a shortest solution, proven
    Unsolvable, // no sequence of moves solves it, proven
    Unproven,   // a limit was reached first
};

// Few enough that the costliest positions (the bound for every child) keep
// a stop within a few milliseconds; the poll costs a lock.
constexpr std::uint64_t StopPollPositions = 16;

struct SolveLimits {
    std::uint64_t maxStates = 20'000'000; // positions searched, all phases together
    double maxSeconds = 60;               // wall-clock seconds, all phases together; 0 searches nothing
    // Positions the first, breadth-first phase may take before IDA* starts;
    // tests set it to 0 or to everything to compare the two searches.
    std::uint64_t breadthFirstStates = 5'000;
    // When the first phases find no solution, a greedy best-first search
    // may take up to this many seconds to find one before the proof starts,
    // so that a deadline rarely passes with no move to show; 0: no such phase.
    double firstSolutionSeconds = 0;
    // Polled from the thread that called solveBoard every StopPollPositions
    // positions, in every phase; when it returns true the search ends at
    // once, Unproven, with reason "stopped". Empty: never.
    std::function<bool()> stopRequested;
    // Threads for the IDA* phase, which shares its table among them; the
    // optimum is the same on any number, the moves may be another shortest
    // solution. One thread searches in the same order every time.
    unsigned threads = 1;
    // The bound the shipped levels were generated with, which leaves out
    // its newer, tighter terms; the generator keeps it so that its choice
    // among candidates, which depends on the positions each proof counts,
    // makes the shipped levels again. The optimum is the same either way.
    bool classicBound = false;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Unproven;
    // Optimal: a shortest solution. Unproven: the best solution found, if any.
    std::vector<LevelMove> moves;
    // No solution is shorter than this (equal to moves.size() when Optimal).
    int lowerBound = 0;
    std::uint64_t states = 0;
    // Unsolvable: why; Unproven: which limit was reached.
    std::string reason;
};

// Faults visible without search that make a board unsolvable (a colour no
// column can take, no free top slot, targets that cannot all be filled, ...);
// empty when there is none. Only Standard and Extended boards are judged,
// and beyond the mode, the columns and the room to move only boards whose
// colour values are at most 15.
std::string staticFault(const Board& start);

// True when judgeBoard already passes on the start position.
bool solvedAtStart(const Board& start);

// True when the two boards differ at most in the order of columns that are
// interchangeable (same capacity and goal, or same targets).
bool samePosition(const Board& a, const Board& b);

SolveResult solveBoard(const Board& start, const SolveLimits& limits = {});

// The moves written as "1-3 2-1 3-2".
std::string formatMoves(const std::vector<LevelMove>& moves);
