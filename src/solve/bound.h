// The admissible lower bound the search steers and prunes by: the pieces
// that must move, the second moves that the order of clearing the dirty
// columns forces, the arrivals target slots need and, in Extended mode, the
// pieces in the way of those arrivals; in Standard mode, the second moves
// that too little room in the destinations forces. The reasoning that it never
// overestimates is in bound.cpp beside the code; a test holds it to the
// moves really left at every position of a family of small boards.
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

// What one column adds to the Extended bound: a move changes two columns,
// so a child's bound needs only those two scanned again. The counts of
// pieces that must leave and of slots that must receive one are by colour,
// a byte each (colour 0: a slot without target).
struct ExtendedColumn {
    std::uint64_t departing[2] = {};
    std::uint64_t arriving[2] = {};
    std::uint16_t needs = 0; // colours (bit p) its arrivals take; bit 0: any
    std::uint8_t top = 0;
    std::uint8_t lowestMust = 0; // the lowest slot that must change; 0: clean
    std::uint8_t stay = 0;       // slots 1..stay keep their pieces
};

struct ExtendedColumns {
    ExtendedColumn column[MaxColumns + 1];
};

// Every column's facts of the Extended board b.
void extendedColumnsOf(const Shape& sh, const Board& b, ExtendedColumns& cols);
// From the facts of a parent to those of b, the parent after move m.
void extendedColumnsAfterMove(const Shape& sh, const Board& b, LevelMove m, ExtendedColumns& cols);
// boundOf for an Extended board from its columns' facts, the same value.
int extendedBoundOf(const Shape& sh, const Board& b, const ExtendedColumns& cols, int limit = Infinite,
                    OrderMemo* memo = nullptr);
