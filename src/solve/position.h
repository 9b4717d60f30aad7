// The search's view of a position: the shape that never changes while a
// level is played, each column packed into a code of 4 bits a slot, and the
// canonical key of a position, in which interchangeable columns are sorted
// by content so that positions differing only in their order meet.
#pragma once

#include <array>
#include <cstdint>

#include "core/board.h"

constexpr int MaxKeyWords = 5;  // 8 columns of 10 slots, 4 bits a slot
constexpr int ColourSlots = 16; // colour values 0..15 fit a key's 4 bits

using Key = std::array<std::uint64_t, MaxKeyWords>;
using Codes = std::array<std::uint64_t, MaxColumns + 1>; // index 1..n

struct Shape {
    Board base;
    BoardMode mode = Standard;
    int n = 0;
    int cap[MaxColumns + 1] = {};
    int cls[MaxColumns + 1] = {};            // first column of its class of interchangeable columns
    std::uint16_t allowed[ColourSlots] = {}; // Standard: columns (bit c) where a colour may end
    // Standard: the columns of the class of columns where colours may end
    // whose lowest column is i (allowed's masks, by their lowest column).
    std::uint16_t classColumns[MaxColumns + 1] = {};
    int highestTarget[MaxColumns + 1] = {}; // Extended: 0 for a column without targets
    // Extended: the targets of column c above its slot `kept`, by colour a
    // byte each (colour 0: a slot without target) and as a mask of colours.
    std::uint64_t targetsAbove[MaxColumns + 1][MaxCapacity + 1][2] = {};
    std::uint16_t coloursAbove[MaxColumns + 1][MaxCapacity + 1] = {};
    // The pairs (c, e), c < e, of interchangeable columns, in the order the
    // key's sort compares them; and where each column's code goes in a key.
    std::uint8_t twinPairs[MaxColumns * (MaxColumns - 1) / 2][2] = {};
    int twinPairCount = 0;
    std::uint8_t keyWord[MaxColumns + 1] = {};
    std::uint8_t keyShift[MaxColumns + 1] = {};
    int words = 1;
    // The bound the shipped levels were generated with, alone (bound.h).
    bool classicBound = false;
    // Tests only: pieces dug out as the bound before counted them (those on
    // their targets supply their colour, none comes back; bound.cpp), which
    // the bound searched by must never fall below.
    bool diggingAsBefore = false;
};

Shape shapeOf(const Board& b);

// False when a piece or target value does not fit a key's 4 bits.
bool colourValuesSearchable(const Board& b);

inline std::uint64_t columnCode(const Shape& sh, const Board& b, int c)
{
    std::uint64_t v = 0;
    for (int s = sh.cap[c]; s >= 1; --s)
        v = (v << 4) | (b.piece[c][s] & 15u);
    return v;
}

inline Codes codesOf(const Shape& sh, const Board& b)
{
    Codes codes{};
    for (int c = 1; c <= sh.n; ++c)
        codes[c] = columnCode(sh, b, c);
    return codes;
}

inline void decodeInto(const Shape& sh, const Codes& codes, Board& b)
{
    b = sh.base;
    for (int c = 1; c <= sh.n; ++c)
        for (int s = 1; s <= sh.cap[c]; ++s)
            b.piece[c][s] = static_cast<ColourIndex>((codes[c] >> (4 * (s - 1))) & 15u);
}

// Interchangeable columns sorted by content, then packed 4 bits a slot.
inline Key canonicalKey(const Shape& sh, Codes codes)
{
    for (int i = 0; i < sh.twinPairCount; ++i) {
        const int c = sh.twinPairs[i][0];
        const int e = sh.twinPairs[i][1];
        if (codes[e] < codes[c])
            std::swap(codes[c], codes[e]);
    }
    Key key{};
    for (int c = 1; c <= sh.n; ++c) {
        const int word = sh.keyWord[c];
        const int shift = sh.keyShift[c];
        key[word] |= codes[c] << shift;
        if (shift + 4 * sh.cap[c] > 64)
            key[word + 1] |= codes[c] >> (64 - shift);
    }
    return key;
}

inline std::uint64_t hashKey(const Key& key, int words)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int w = 0; w < words; ++w) {
        h ^= key[w];
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 29;
    }
    return h;
}

inline bool keysEqual(const std::uint64_t* stored, const Key& key, int words)
{
    for (int w = 0; w < words; ++w)
        if (stored[w] != key[w])
            return false;
    return true;
}
