// The moves worth trying from a position: every move the game's rule
// allows, less those that only lead to a position met the same way through
// an interchangeable column.
#pragma once

#include "core/moves.h"
#include "solve/position.h"

// The most moves a position can have.
constexpr int MaxMoves = MaxColumns * (MaxColumns - 1);

inline bool columnEmpty(const Shape& sh, const Board& b, int c)
{
    for (int s = 1; s <= sh.cap[c]; ++s)
        if (b.piece[c][s] != 0)
            return false;
    return true;
}

// A column whose interchangeable twin to its left holds the same pieces
// gives the same positions; `except` is left out of the comparison.
inline bool hasTwinBefore(const Shape& sh, const Codes& codes, int c, int except)
{
    for (int e = sh.cls[c]; e < c; ++e)
        if (e != except && sh.cls[e] == sh.cls[c] && codes[e] == codes[c])
            return true;
    return false;
}

// Calls visit(move, child, child's codes) for every move worth trying from
// b, until it returns false; a move changes two columns, so only their
// codes are made anew, and the child is b with the move made in place and
// taken back after the visit.
template <typename Visit>
bool forEachMove(const Shape& sh, const Board& b, bool allowEmptySource, Visit&& visit)
{
    const Codes codes = codesOf(sh, b);
    Codes childCodes = codes;
    Board child = b;
    // Where each column takes a piece, 0 when it is full.
    int destination[MaxColumns + 1] = {};
    for (int to = 1; to <= sh.n; ++to)
        if (b.piece[to][sh.cap[to]] == 0)
            destination[to] = destinationSlot(b, static_cast<std::uint8_t>(to));
    for (int from = 1; from <= sh.n; ++from) {
        if ((!allowEmptySource && columnEmpty(sh, b, from)) || hasTwinBefore(sh, codes, from, 0))
            continue;
        const auto f = static_cast<std::uint8_t>(from);
        const int s = sourceSlot(b, f);
        const std::uint64_t piece = b.piece[from][s] & 15u;
        // A code holds slot s in its bits from 4 (s - 1) up.
        const std::uint64_t fromCode = codes[from] & ~(std::uint64_t{15} << (4 * (s - 1)));
        for (int to = 1; to <= sh.n; ++to) {
            const int d = destination[to];
            if (to == from || d == 0 || hasTwinBefore(sh, codes, to, from))
                continue;
            child.piece[to][d] = child.piece[from][s];
            child.piece[from][s] = 0;
            childCodes[from] = fromCode;
            childCodes[to] = codes[to] | piece << (4 * (d - 1));
            const bool more =
                visit(LevelMove{f, static_cast<std::uint8_t>(to)}, static_cast<const Board&>(child), childCodes);
            child.piece[from][s] = child.piece[to][d];
            child.piece[to][d] = 0;
            childCodes[from] = codes[from];
            childCodes[to] = codes[to];
            if (!more)
                return false;
        }
    }
    return true;
}
