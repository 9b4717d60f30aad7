// Move rule and solved tests.
#include "core/moves.h"

#include "clock/clock.h"

// Scans down from the top slot while the slot below is empty. With capacity 4 and pieces 1, 1,
// empty, empty it steps from 4 to 3 and stops there, because slot 2 is occupied. A full column
// yields its occupied top slot, so the caller must rule that out first.
int destinationSlot(const Board& b, std::uint8_t to)
{
    int d = b.capacity[to];
    while (d > 1 && b.piece[to][d - 1] == 0)
        --d;
    return d;
}

int sourceSlot(const Board& b, std::uint8_t from)
{
    int s = b.capacity[from];
    while (s > 1 && b.piece[from][s] == 0)
        --s;
    return s;
}

bool moveTopPiece(Board& b, std::uint8_t from, std::uint8_t to)
{
    if (from == 0 || to == 0 || from > b.columnCount || to > b.columnCount || from == to)
        return false;
    // An occupied top slot refuses the move even when there are holes further down. This has to
    // precede destinationSlot, whose answer would otherwise be overwritten.
    if (b.piece[to][b.capacity[to]] != 0)
        return false;
    const int d = destinationSlot(b, to);
    const int s = sourceSlot(b, from);
    b.piece[to][d] = b.piece[from][s];
    b.piece[from][s] = 0;
    return true;
}

int standardSolved(const Board& b)
{
    bool isGoal[256] = {};
    // Slot 0 holds a column's goal colour, 0 meaning none. Goalless columns mark isGoal[0] too,
    // which has no effect since empty slots are skipped below.
    for (int m = 1; m <= b.columnCount; ++m)
        isGoal[b.piece[m][0]] = true;
    for (int c = 1; c <= b.columnCount; ++c) {
        const ColourIndex goal = b.piece[c][0];
        for (int s = 1; s <= b.capacity[c]; ++s) {
            const ColourIndex p = b.piece[c][s];
            if (p == 0 || p == goal)
                continue;
            // A stray piece of some goal colour, or any stray in a goal column.
            if (isGoal[p] || goal != 0)
                return -1;
        }
    }
    return 1;
}

int extendedSolved(const Board& b)
{
    for (int c = 1; c <= b.columnCount; ++c)
        for (int s = 1; s <= b.capacity[c]; ++s)
            if (b.target[c][s] != 0 && b.piece[c][s] != b.target[c][s])
                return -1;
    return 1;
}

int judgeBoard(const Board& b)
{
    if (b.mode == Standard)
        return standardSolved(b);
    if (b.mode == Extended)
        return extendedSolved(b);
    return -1;
}

int tryMove(std::uint8_t from, std::uint8_t to)
{
    if (!moveTopPiece(board, from, to))
        return -1;
    // Only moves that were made get counted; a refused one has already returned.
    ++gameState.moveCount;
    if (gameState.startTime == 0)
        gameState.startTime = clockSeconds();
    return judgeBoard(board);
}
