// The admissible lower bound the search steers and prunes by: the pieces
// that must move, the second moves that the order of clearing the dirty
// columns forces, the arrivals target slots need and, in Extended mode, the
// pieces in the way of those arrivals; in Standard mode, the second moves
// that too little room in the destinations forces. What each column adds
// is kept apart, so that a search rescans only the columns a move changed.
// The reasoning that it never overestimates is in bound.cpp beside the
// code; a test holds it to the moves really left at every position of a
// family of small boards.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "solve/position.h"
#include "solve/solver.h"

constexpr int Infinite = std::numeric_limits<int>::max();

// The last answers of the bound's costliest part, the best order in which
// dirty columns are cleared: positions near each other in a search share
// most of their dirty columns, and many meet the same ones again. Each
// search thread keeps one; the answers are the same with it or without.
class OrderMemo {
public:
    static constexpr int MaxInput = 94;

    // The stored answer for input[0..size), or -1.
    int find(const std::uint8_t* input, int size, std::uint64_t hash) const;
    void store(const std::uint8_t* input, int size, std::uint64_t hash, int cost);

private:
    struct Entry {
        std::uint8_t size = 0; // 0: empty
        std::uint8_t cost = 0;
        std::uint8_t input[MaxInput] = {};
    };
    static constexpr std::size_t Entries = 1 << 13;
    std::vector<Entry> entries_ = std::vector<Entry>(Entries);
};

// The bound, exact with limit Infinite; else possibly lower, but above
// `limit` exactly when the exact bound is, which is all a pruning test needs.
// With sh.classicBound, the bound without its Extended term for the pieces
// in the way of those a target slot needs, and without its Standard term
// for room.
int boundOf(const Shape& sh, const Board& b, int limit = Infinite, OrderMemo* memo = nullptr);

// Pieces counted by a mask of the columns (bit c) they may reach, equal
// masks together, in the order each mask first came. Only the first
// groupCount entries are ever read, so the rest are left as they are.
struct MaskGroups {
    int groupCount = 0;
    std::uint16_t mask[MaxCapacity];
    std::uint8_t count[MaxCapacity];

    void add(std::uint16_t m, int n = 1)
    {
        for (int i = 0; i < groupCount; ++i)
            if (mask[i] == m) {
                count[i] = static_cast<std::uint8_t>(count[i] + n);
                return;
            }
        mask[groupCount] = m;
        count[groupCount] = static_cast<std::uint8_t>(n);
        ++groupCount;
    }
};

// What one column adds to the bound: a move changes two columns, so a
// child's bound, and whether it is solved, need only those two scanned
// again. Extended: the counts of pieces that must leave and of slots that
// must receive one are by colour, a byte each (colour 0: a slot without
// target).
struct ExtendedColumn {
    std::uint64_t departing[2] = {};
    std::uint64_t arriving[2] = {};
    std::uint64_t keptPieces = 0; // slots 1..stay, 4 bits a slot from slot 1
    std::uint16_t keptGiving = 0; // those slots (bit s - 1) whose piece can go to a target
    std::uint16_t needs = 0;      // colours (bit p) its arrivals take; bit 0: any
    std::uint16_t supplies = 0;   // colours its kept pieces can give for arrivals
    std::uint8_t top = 0;
    std::uint8_t lowestMust = 0; // the lowest slot that must change; 0: clean
    std::uint8_t stay = 0;       // slots 1..stay keep their pieces
    std::uint8_t settled = 0;    // 1: every target holds its colour
};

// Standard: the pieces that must leave (from the lowest misplaced slot up)
// by the columns other than this one where each may end, and by the class
// of columns they must end in, a byte a class (the class of lowest column i
// in byte i - 1).
struct StandardColumn {
    std::uint64_t leaving = 0;
    MaskGroups reach;
    std::uint16_t classes = 0; // the classes (bit i) with pieces leaving
    std::uint8_t mustMove = 0;
    std::uint8_t first = 0; // the lowest misplaced slot; 0: clean, and so settled
    std::uint8_t room = 0;  // slots not held by the pieces below `first`
};

template <typename Column>
struct ColumnsOf {
    using Fact = Column;
    Column column[MaxColumns + 1];
};
using ExtendedColumns = ColumnsOf<ExtendedColumn>;
using StandardColumns = ColumnsOf<StandardColumn>;

// Column c's facts on board b, of the board's mode.
void scanColumn(const Shape& sh, const Board& b, int c, ExtendedColumn& col);
void scanColumn(const Shape& sh, const Board& b, int c, StandardColumn& col);

inline bool columnSettled(const ExtendedColumn& col)
{
    return col.settled != 0;
}
inline bool columnSettled(const StandardColumn& col)
{
    return col.first == 0;
}

// Every column's facts of b.
template <typename Columns>
void columnsOf(const Shape& sh, const Board& b, Columns& cols)
{
    for (int c = 1; c <= sh.n; ++c)
        scanColumn(sh, b, c, cols.column[c]);
}

// From the facts of a parent to those of b, the parent after move m.
template <typename Columns>
void columnsAfterMove(const Shape& sh, const Board& b, LevelMove m, Columns& cols)
{
    scanColumn(sh, b, m.from, cols.column[m.from]);
    scanColumn(sh, b, m.to, cols.column[m.to]);
}

// True when every column is settled: judgeBoard passes on the board (one
// the search takes, its colour values at most 15).
template <typename Columns>
bool solvedBy(const Shape& sh, const Columns& cols)
{
    for (int c = 1; c <= sh.n; ++c)
        if (!columnSettled(cols.column[c]))
            return false;
    return true;
}

// boundOf from a board's columns' facts, the same value.
int boundOf(const Shape& sh, const ExtendedColumns& cols, int limit = Infinite, OrderMemo* memo = nullptr);
int boundOf(const Shape& sh, const StandardColumns& cols, int limit = Infinite, OrderMemo* memo = nullptr);
