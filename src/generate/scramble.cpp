// Random moves and holes on a copy of the board.
#include "generate/scramble.h"

#include <vector>

#include "core/moves.h"
#include "solve/solver.h"

namespace {

// Slots count from 1, so 0 is free to mean an empty column. The search runs down from the
// capacity, so holes below the top piece do not end it.
int topSlot(const Board& b, int c)
{
    for (int s = b.capacity[c]; s >= 1; --s)
        if (b.piece[c][s] != 0)
            return s;
    return 0;
}

} // namespace

std::uint64_t LevelRandom::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Board scrambleBoard(const Board& solved, int moves, int holes, LevelRandom& random)
{
    Board b = solved;
    LevelMove last;
    for (int i = 0; i < moves; ++i) {
        std::vector<LevelMove> legal;
        for (int from = 1; from <= b.columnCount; ++from) {
            if (topSlot(b, from) == 0)
                continue;
            for (int to = 1; to <= b.columnCount; ++to) {
                // The trial runs on a copy, because moveTopPiece changes the board it is given and
                // b must stay as it is until a move is drawn.
                Board probe = b;
                const bool straightBack = from == last.to && to == last.from;
                if (!straightBack &&
                    moveTopPiece(probe, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)))
                    legal.push_back(LevelMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)});
            }
        }
        // With no legal move the scramble ends early with fewer moves; below(0) would divide by
        // zero.
        if (legal.empty())
            break;
        last = legal[random.below(static_cast<int>(legal.size()))];
        moveTopPiece(b, last.from, last.to);
    }
    for (int i = 0; i < holes; ++i) {
        std::vector<int> liftable;
        for (int c = 1; c <= b.columnCount; ++c) {
            const int t = topSlot(b, c);
            // Slot t + 1 must exist for the lift. A column stays eligible until its top reaches
            // the capacity: with capacity 4 and top 2, two lifts take the piece to slot 4 and
            // leave 2 and 3 empty.
            if (t >= 1 && t < b.capacity[c])
                liftable.push_back(c);
        }
        if (liftable.empty())
            break;
        const int c = liftable[random.below(static_cast<int>(liftable.size()))];
        const int t = topSlot(b, c);
        b.piece[c][t + 1] = b.piece[c][t];
        b.piece[c][t] = 0;
    }
    return b;
}
