// The shape of a board and the packing of its positions; see position.h.
#include "solve/position.h"

#include <algorithm>
#include <bit>

namespace {

// Compares only what decodeInto takes from the shape: slot 0 in Standard, the targets otherwise.
// Pieces in slots 1 and up belong to the position and don't count.
bool columnsInterchangeable(const Board& b, int c1, int c2)
{
    if (b.capacity[c1] != b.capacity[c2])
        return false;
    if (b.mode == Standard)
        return b.piece[c1][0] == b.piece[c2][0];
    for (int s = 1; s <= b.capacity[c1]; ++s)
        if (b.target[c1][s] != b.target[c2][s])
            return false;
    return true;
}

} // namespace

Shape shapeOf(const Board& b)
{
    Shape sh;
    // decodeInto starts from this copy and overwrites slots 1 to capacity, so slot 0 and the
    // targets come from here.
    sh.base = b;
    sh.mode = b.mode;
    sh.n = b.columnCount;
    int bits = 0;
    for (int c = 1; c <= sh.n; ++c) {
        sh.cap[c] = b.capacity[c];
        bits += 4 * sh.cap[c];
        sh.cls[c] = c;
        // Comparing with each class's first column is enough, since interchangeability is an
        // equality.
        for (int e = 1; e < c; ++e)
            if (sh.cls[e] == e && columnsInterchangeable(b, e, c)) {
                sh.cls[c] = e;
                break;
            }
    }
    sh.words = std::max(1, (bits + 63) / 64);
    for (int c = 1, pos = 0; c <= sh.n; pos += 4 * sh.cap[c], ++c) {
        // A column may straddle two words: with capacities of 10, column 2 starts at bit 40 and
        // canonicalKey carries its top 16 bits into the next word.
        sh.keyWord[c] = static_cast<std::uint8_t>(pos / 64);
        sh.keyShift[c] = static_cast<std::uint8_t>(pos % 64);
        // Ascending c, then e, makes canonicalKey's swaps a full sort: after c's pairs, c holds
        // the smallest code left in its class.
        for (int e = c + 1; e <= sh.n; ++e)
            if (sh.cls[e] == sh.cls[c]) {
                sh.twinPairs[sh.twinPairCount][0] = static_cast<std::uint8_t>(c);
                sh.twinPairs[sh.twinPairCount++][1] = static_cast<std::uint8_t>(e);
            }
    }
    for (int c = 1; c <= sh.n; ++c)
        for (int s = 1; s <= sh.cap[c]; ++s)
            if (b.target[c][s] != 0)
                sh.highestTarget[c] = s;
    for (int c = 1; c <= sh.n; ++c)
        for (int kept = 0; kept < sh.highestTarget[c]; ++kept)
            for (int s = kept + 1; s <= sh.highestTarget[c]; ++s) {
                const int want = b.target[c][s] & 15;
                // Targets 3, 0, 3 with kept 1 count one each of colours 0 and 3, and the mask is
                // 9.
                sh.targetsAbove[c][kept][want / 8] += std::uint64_t{1} << (8 * (want % 8));
                sh.coloursAbove[c][kept] = static_cast<std::uint16_t>(sh.coloursAbove[c][kept] | 1u << want);
            }
    if (sh.mode == Standard) {
        bool isGoal[ColourSlots] = {};
        for (int c = 1; c <= sh.n; ++c)
            isGoal[b.piece[c][0] & 15] = true;
        // A colour found in some slot 0 may end only in those columns, any other only where slot 0
        // is 0. Slot 0 values 2, 0, 0 give colour 2 mask 2 and the others mask 12.
        for (int p = 1; p < ColourSlots; ++p)
            for (int c = 1; c <= sh.n; ++c)
                if (b.piece[c][0] == (isGoal[p] ? p : 0))
                    sh.allowed[p] |= 1u << c;
        // Two masks are either equal or disjoint, so the lowest column identifies one. An empty
        // mask has no lowest column and would index past the array.
        for (int p = 1; p < ColourSlots; ++p)
            if (sh.allowed[p] != 0)
                sh.classColumns[std::countr_zero(static_cast<unsigned>(sh.allowed[p]))] = sh.allowed[p];
    }
    return sh;
}

// shapeOf and columnCode keep only the low 4 bits, so 17 would pass for colour 1. Slot 0 is
// checked too.
bool colourValuesSearchable(const Board& b)
{
    for (int c = 1; c <= b.columnCount; ++c)
        for (int s = 0; s <= b.capacity[c]; ++s)
            if (b.piece[c][s] >= ColourSlots || b.target[c][s] >= ColourSlots)
                return false;
    return true;
}
