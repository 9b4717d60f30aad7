// Faults visible without search that make a board unsolvable.
#include <string>

#include "solve/position.h"
#include "solve/solver.h"

namespace {

std::string counted(int n, const char* thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Slot 0 is left out because on a Standard board it holds the column's goal, not a piece.
int countPieces(const Board& b, int colour)
{
    int n = 0;
    for (int c = 1; c <= b.columnCount; ++c)
        for (int s = 1; s <= b.capacity[c]; ++s)
            n += b.piece[c][s] == colour;
    return n;
}

// Compares piece counts with goal slots. Index 0 stands for no goal, so goalSlots[0] adds up the
// capacity of the columns without one.
std::string standardFault(const Board& b, const Shape& sh)
{
    bool isGoal[ColourSlots] = {};
    int goalSlots[ColourSlots] = {};
    for (int c = 1; c <= b.columnCount; ++c) {
        isGoal[b.piece[c][0]] = true;
        goalSlots[b.piece[c][0]] += b.capacity[c];
    }
    int strays = 0;
    for (int p = 1; p < ColourSlots; ++p) {
        const int pieces = countPieces(b, p);
        if (pieces == 0)
            continue;
        if (sh.allowed[p] == 0)
            return "colour " + std::to_string(p) +
                " has no column to end in (no column has it as goal and every column has a goal)";
        // Colours without a goal column compete for the same goalless slots, so they are summed
        // and judged after the loop: two such colours of 3 pieces each fit a goalless column of 4
        // singly, but 6 > 4 is a fault.
        if (!isGoal[p]) {
            strays += pieces;
        } else if (pieces > goalSlots[p]) {
            return std::to_string(pieces) + " pieces of colour " + std::to_string(p) + " but only " +
                std::to_string(goalSlots[p]) + " slots in columns with that goal";
        }
    }
    if (strays > goalSlots[0])
        return std::to_string(strays) + " pieces of colours without a goal column but only " +
            std::to_string(goalSlots[0]) + " slots in columns without a goal";
    return "";
}

// Two counts must hold: enough pieces of each targeted colour, and enough pieces in all to fill
// the columns up to their highest targets.
std::string extendedFault(const Board& b)
{
    int targets[ColourSlots] = {};
    int needed = 0;
    int pieces = 0;
    for (int c = 1; c <= b.columnCount; ++c) {
        int highest = 0;
        int top = 0;
        for (int s = 1; s <= b.capacity[c]; ++s) {
            ++targets[b.target[c][s]];
            if (b.piece[c][s] != 0) {
                ++pieces;
                top = s;
            }
            if (b.target[c][s] != 0)
                highest = s;
        }
        // Up to the highest target every slot ends occupied, except holes
        // that were there from the start (no move makes a new one).
        int holes = 0;
        // With pieces in slots 1 and 3 and the highest target in slot 4, slot 2 is a hole, so the
        // column needs 4 - 1 = 3 pieces. The highest target's own slot is never taken as a hole,
        // since it must be filled.
        for (int s = 1; s < std::min(highest, top); ++s)
            holes += b.piece[c][s] == 0;
        needed += highest - holes;
    }
    for (int p = 1; p < ColourSlots; ++p) {
        const int have = countPieces(b, p);
        if (targets[p] > have)
            return std::to_string(targets[p]) + " targets of colour " + std::to_string(p) + " but only " +
                counted(have, "piece") + " of it";
    }
    // Can fail where every colour passed: a lone target in slot 3 of an empty column needs 3
    // pieces, though one of its colour meets the count above.
    if (needed > pieces)
        return "the targets need " + std::to_string(needed) + " occupied slots but there " +
            (pieces == 1 ? "is " : "are ") + counted(pieces, "piece");
    return "";
}

} // namespace

// solveBoard reports any text returned here as Unsolvable, so each fault must be a proof; an empty
// string proves nothing.
std::string staticFault(const Board& start)
{
    if (start.mode != Standard && start.mode != Extended)
        return "board mode " + std::to_string(start.mode) + " is never solved";
    if (start.columnCount < 2)
        return "fewer than two columns: no move is possible";
    bool room = false;
    // Only the top slot counts, as forEachMove skips a destination whose top slot is taken even if
    // there are holes below.
    for (int c = 1; c <= start.columnCount; ++c)
        room = room || start.piece[c][start.capacity[c]] == 0;
    if (!room)
        return "no column has a free top slot: no move is possible";
    // The faults below count by colour in tables of 16; the solver refuses
    // larger values without judging them.
    if (!colourValuesSearchable(start))
        return "";
    const Shape sh = shapeOf(start);
    return start.mode == Standard ? standardFault(start, sh) : extendedFault(start);
}
