// Level solver: breadth-first and weighted best-first search with a closed
// set, for hints a greedy dive for a first solution, then IDA* with a
// transposition table of proven lower bounds.
//
// Every move is made by moveTopPiece and every position judged by
// judgeBoard, exactly as the game plays. The search only adds what it needs
// to search well: a packed key per position, the admissible bound below, and
// the symmetry of columns that are truly interchangeable.
//
// The bound. A piece must leave its column at least once when it is
// misplaced (Standard: not allowed where it stands; Extended: on a targeted
// slot of another colour) or stands above a slot that must change (a
// misplaced piece, or an Extended targeted hole, which is never filled while
// anything stands above it). These pieces form M. In Extended mode the slots
// from the column's kept top up to its highest target must each receive a
// last piece (A); one move can be both the first departure of an M piece and
// the last arrival at a slot of that piece's colour (or an untargeted slot).
// Order the dirty columns by the moment the last of their M pieces first
// leaves. A piece that moves only once lands for good, so its destination
// must already be free of M pieces: a column that was clean, or a dirty one
// cleared earlier in that order. Pieces with no such destination under the
// best order need a second move (Standard) or cannot share their move with
// an arrival (Extended); a small dynamic program over the dirty columns
// finds the best order.
#include "solve/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <limits>
#include <memory>
#include <queue>
#include <sstream>

#include "core/moves.h"

namespace {

constexpr int MaxKeyWords = 5;      // 8 columns of 10 slots, 4 bits a slot
constexpr int ColourSlots = 16;     // colour values 0..15 fit a key's 4 bits
constexpr int Infinite = std::numeric_limits<int>::max();
constexpr int Found = -1;
constexpr int MaxDepth = 250;       // bounds are stored in a byte
constexpr std::uint64_t WeightedStates = 5'000;
constexpr std::uint64_t LastBreadthFirstStates = 2'000'000; // about 250 MB of positions
constexpr int BestFirstWeight = 3;
constexpr int SecondTryWeight = 5;   // for a first solution where the dive finds none

using Key = std::array<std::uint64_t, MaxKeyWords>;
using Codes = std::array<std::uint64_t, MaxColumns + 1>; // index 1..n

using Clock = std::chrono::steady_clock;

// What never changes while a level is played.
struct Shape {
    Board base;
    BoardMode mode = Standard;
    int n = 0;
    int cap[MaxColumns + 1] = {};
    int cls[MaxColumns + 1] = {};   // first column of its class of interchangeable columns
    std::uint16_t allowed[ColourSlots] = {}; // Standard: columns (bit c) where a colour may end
    int highestTarget[MaxColumns + 1] = {};  // Extended: 0 for a column without targets
    // The pairs (c, e), c < e, of interchangeable columns, in the order the
    // key's sort compares them; and where each column's code goes in a key.
    std::uint8_t twinPairs[MaxColumns * (MaxColumns - 1) / 2][2] = {};
    int twinPairCount = 0;
    std::uint8_t keyWord[MaxColumns + 1] = {};
    std::uint8_t keyShift[MaxColumns + 1] = {};
    int words = 1;
};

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

Shape shapeOf(const Board& b)
{
    Shape sh;
    sh.base = b;
    sh.mode = b.mode;
    sh.n = b.columnCount;
    int bits = 0;
    for (int c = 1; c <= sh.n; ++c) {
        sh.cap[c] = b.capacity[c];
        bits += 4 * sh.cap[c];
        sh.cls[c] = c;
        for (int e = 1; e < c; ++e)
            if (sh.cls[e] == e && columnsInterchangeable(b, e, c)) {
                sh.cls[c] = e;
                break;
            }
    }
    sh.words = std::max(1, (bits + 63) / 64);
    for (int c = 1, pos = 0; c <= sh.n; pos += 4 * sh.cap[c], ++c) {
        sh.keyWord[c] = static_cast<std::uint8_t>(pos / 64);
        sh.keyShift[c] = static_cast<std::uint8_t>(pos % 64);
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
    if (sh.mode == Standard) {
        bool isGoal[ColourSlots] = {};
        for (int c = 1; c <= sh.n; ++c)
            isGoal[b.piece[c][0] & 15] = true;
        for (int p = 1; p < ColourSlots; ++p)
            for (int c = 1; c <= sh.n; ++c)
                if (b.piece[c][0] == (isGoal[p] ? p : 0))
                    sh.allowed[p] |= 1u << c;
    }
    return sh;
}

std::uint64_t columnCode(const Shape& sh, const Board& b, int c)
{
    std::uint64_t v = 0;
    for (int s = sh.cap[c]; s >= 1; --s)
        v = (v << 4) | (b.piece[c][s] & 15u);
    return v;
}

Codes codesOf(const Shape& sh, const Board& b)
{
    Codes codes{};
    for (int c = 1; c <= sh.n; ++c)
        codes[c] = columnCode(sh, b, c);
    return codes;
}

void decodeInto(const Shape& sh, const Codes& codes, Board& b)
{
    b = sh.base;
    for (int c = 1; c <= sh.n; ++c)
        for (int s = 1; s <= sh.cap[c]; ++s)
            b.piece[c][s] = static_cast<ColourIndex>((codes[c] >> (4 * (s - 1))) & 15u);
}

// Interchangeable columns sorted by content, then packed 4 bits a slot.
Key canonicalKey(const Shape& sh, Codes codes)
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

std::uint64_t hashKey(const Key& key, int words)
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

bool keysEqual(const std::uint64_t* stored, const Key& key, int words)
{
    for (int w = 0; w < words; ++w)
        if (stored[w] != key[w])
            return false;
    return true;
}

// ---- the bound ----

// Masks of the destinations (bit c) a column's M pieces may reach in one
// final move; equal masks are counted together.
struct DirtyColumn {
    int column = 0;
    int groupCount = 0;
    std::uint16_t mask[MaxCapacity] = {};
    std::uint8_t count[MaxCapacity] = {};

    void add(std::uint16_t m)
    {
        for (int i = 0; i < groupCount; ++i)
            if (mask[i] == m) {
                ++count[i];
                return;
            }
        mask[groupCount] = m;
        count[groupCount] = 1;
        ++groupCount;
    }
    // M pieces with no destination among `open`.
    int stranded(unsigned open) const
    {
        int n = 0;
        for (int i = 0; i < groupCount; ++i)
            if ((mask[i] & open) == 0)
                n += count[i];
        return n;
    }
};

// std::has_single_bit, without a library call on plain x86-64.
constexpr bool singleBit(unsigned m)
{
    return m != 0 && (m & (m - 1)) == 0;
}

// Fewest stranded pieces over every order in which the dirty columns can be
// cleared; `open` starts as the clean columns. Exact when `limit` is
// Infinite; otherwise possibly lower, but above `limit` exactly when the
// exact value is, which is all a pruning test needs.
int orderCost(DirtyColumn* dirty, int k, unsigned open, int limit)
{
    // A column that strands as many pieces with every other column open as
    // with none goes first: its own cost is fixed and it only widens what
    // is open for the rest. A column that no other one's pieces want goes
    // last: its place changes nothing for the rest, and last it strands
    // least.
    int total = 0;
    for (bool changed = true; changed && k > 0;) {
        changed = false;
        unsigned all = 0;
        unsigned wants[MaxColumns] = {};   // destinations a column's pieces still need
        for (int i = 0; i < k; ++i) {
            all |= 1u << dirty[i].column;
            for (int g = 0; g < dirty[i].groupCount; ++g)
                if ((dirty[i].mask[g] & open) == 0)
                    wants[i] |= dirty[i].mask[g];
        }
        for (int i = 0; i < k; ++i) {
            const unsigned self = 1u << dirty[i].column;
            const int worst = dirty[i].stranded(open);
            const int least = dirty[i].stranded(open | all);
            bool wanted = false;
            for (int j = 0; j < k; ++j)
                wanted = wanted || (j != i && (wants[j] & self) != 0);
            if (worst == least || !wanted) {
                total += wanted ? worst : least;
                if (wanted)
                    open |= self;
                dirty[i] = dirty[--k];
                changed = true;
                break;
            }
        }
    }
    if (k == 0)
        return total;
    unsigned all = 0;
    for (int i = 0; i < k; ++i)
        all |= 1u << dirty[i].column;
    // A quick lower bound: pieces stranded whatever the order, and for
    // each pair of columns whose pieces want only each other, the smaller
    // side, since one of the two is cleared first.
    int least = 0;
    int wants[MaxColumns][MaxColumns] = {};
    for (int i = 0; i < k; ++i) {
        least += dirty[i].stranded(open | all);
        for (int g = 0; g < dirty[i].groupCount; ++g)
            if ((dirty[i].mask[g] & open) == 0 && singleBit(dirty[i].mask[g]))
                for (int j = 0; j < k; ++j)
                    if (dirty[i].mask[g] == (1u << dirty[j].column))
                        wants[i][j] += dirty[i].count[g];
    }
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
            least += std::min(wants[i][j], wants[j][i]);
    if (total + least > limit)
        return total + least;
    if (limit != Infinite) {
        // Any order costs at least `least`; if a greedy order stays within
        // the limit, so does the best one.
        int greedy = 0;
        unsigned opened = open;
        unsigned left = all;
        while (left != 0) {
            int pick = -1, pickCost = Infinite;
            for (int i = 0; i < k; ++i)
                if (left & (1u << dirty[i].column))
                    if (const int c = dirty[i].stranded(opened); c < pickCost) {
                        pick = i;
                        pickCost = c;
                    }
            greedy += pickCost;
            opened |= 1u << dirty[pick].column;
            left &= ~(1u << dirty[pick].column);
        }
        if (total + greedy <= limit)
            return total + least;
    }
    // The rest by a dynamic program over subsets, with each group's
    // destinations renumbered to the remaining columns; groups with an open
    // destination never strand and are left out. strandedBy[sub] is what
    // column i strands when the columns of sub are cleared before it.
    const int full = (1 << k) - 1;
    std::array<std::array<std::uint8_t, 1 << MaxColumns>, MaxColumns> strandedBy;
    for (int i = 0; i < k; ++i) {
        int always = 0;
        int single[MaxColumns] = {};
        unsigned multiWithin[MaxCapacity];
        int multiCount[MaxCapacity];
        int multi = 0;
        for (int g = 0; g < dirty[i].groupCount; ++g) {
            if (dirty[i].mask[g] & open)
                continue;
            unsigned within = 0;
            for (int j = 0; j < k; ++j)
                if (dirty[i].mask[g] & (1u << dirty[j].column))
                    within |= 1u << j;
            if (within == 0) {
                always += dirty[i].count[g];
            } else if (singleBit(within)) {
                single[std::countr_zero(within)] += dirty[i].count[g];
            } else {
                multiWithin[multi] = within;
                multiCount[multi++] = dirty[i].count[g];
            }
        }
        std::array<std::uint8_t, 1 << MaxColumns>& row = strandedBy[i];
        int none = always;
        for (int j = 0; j < k; ++j)
            none += single[j];
        row[0] = static_cast<std::uint8_t>(none);
        for (int sub = 1; sub <= full; ++sub)
            row[sub] = static_cast<std::uint8_t>(row[sub & (sub - 1)] - single[std::countr_zero(static_cast<unsigned>(sub))]);
        // Only the subsets that miss every destination of the group.
        for (int m = 0; m < multi; ++m) {
            const unsigned missing = static_cast<unsigned>(full) & ~multiWithin[m];
            for (unsigned sub = missing;; sub = (sub - 1) & missing) {
                row[sub] = static_cast<std::uint8_t>(row[sub] + multiCount[m]);
                if (sub == 0)
                    break;
            }
        }
    }
    std::array<int, 1 << MaxColumns> best;
    best[0] = 0;
    std::fill(best.begin() + 1, best.begin() + full + 1, Infinite);
    for (int sub = 0; sub < full; ++sub)
        for (unsigned rest = static_cast<unsigned>(full & ~sub); rest != 0; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            const int v = best[sub] + strandedBy[i][sub];
            if (v < best[sub | (1 << i)])
                best[sub | (1 << i)] = v;
        }
    return total + best[full];
}

int standardBound(const Shape& sh, const Board& b, int limit)
{
    DirtyColumn dirty[MaxColumns];
    int k = 0;
    int mustMove = 0;
    unsigned clean = 0;
    for (int c = 1; c <= sh.n; ++c) {
        const unsigned self = 1u << c;
        int first = 0;
        for (int s = 1; s <= sh.cap[c] && first == 0; ++s) {
            const int p = b.piece[c][s] & 15;
            if (p != 0 && (sh.allowed[p] & self) == 0)
                first = s;
        }
        if (first == 0) {
            clean |= self;
            continue;
        }
        DirtyColumn& d = dirty[k++];
        d.column = c;
        for (int s = first; s <= sh.cap[c]; ++s)
            if (const int p = b.piece[c][s] & 15; p != 0) {
                ++mustMove;
                d.add(static_cast<std::uint16_t>(sh.allowed[p] & ~self));
            }
    }
    return mustMove + orderCost(dirty, k, clean, limit == Infinite ? Infinite : limit - mustMove);
}

int extendedBound(const Shape& sh, const Board& b, int limit)
{
    int departing[ColourSlots] = {};
    int arriving[ColourSlots] = {};
    int wildArrivals = 0;
    unsigned needs[MaxColumns + 1] = {};   // colours (bit p) a column's arrivals take; bit 0: any
    int lowestMust[MaxColumns + 1] = {};
    int top[MaxColumns + 1] = {};
    unsigned clean = 0;
    for (int c = 1; c <= sh.n; ++c) {
        int t = 0;
        for (int s = sh.cap[c]; s >= 1 && t == 0; --s)
            if (b.piece[c][s] != 0)
                t = s;
        top[c] = t;
        int first = 0;
        for (int s = 1; s <= t && first == 0; ++s)
            if (b.target[c][s] != 0 && b.piece[c][s] != b.target[c][s])
                first = s;
        lowestMust[c] = first;
        int kept = t;
        if (first != 0) {
            kept = first - 1;
            while (kept > 0 && b.piece[c][kept] == 0)
                --kept;
            for (int s = first; s <= t; ++s)
                if (b.piece[c][s] != 0)
                    ++departing[b.piece[c][s] & 15];
        } else {
            clean |= 1u << c;
        }
        for (int s = kept + 1; s <= sh.highestTarget[c]; ++s) {
            const int want = b.target[c][s] & 15;
            if (want == 0)
                ++wildArrivals;
            else
                ++arriving[want];
            needs[c] |= 1u << want;
        }
    }
    int dep = 0, arr = wildArrivals, matched = 0;
    for (int p = 1; p < ColourSlots; ++p) {
        dep += departing[p];
        arr += arriving[p];
        matched += std::min(departing[p], arriving[p]);
    }
    matched += std::min(wildArrivals, dep - matched);
    const int unshared = dep + arr - matched;
    if (unshared > limit)
        return unshared;

    // The columns whose arrivals take colour p, or any colour.
    unsigned takes[ColourSlots] = {};
    for (int e = 1; e <= sh.n; ++e)
        for (unsigned colours = needs[e]; colours != 0; colours &= colours - 1)
            takes[std::countr_zero(colours)] |= 1u << e;
    DirtyColumn dirty[MaxColumns];
    int k = 0;
    for (int c = 1; c <= sh.n; ++c) {
        if (lowestMust[c] == 0)
            continue;
        DirtyColumn& d = dirty[k++];
        d.column = c;
        for (int s = lowestMust[c]; s <= top[c]; ++s) {
            const int p = b.piece[c][s] & 15;
            if (p == 0)
                continue;
            d.add(static_cast<std::uint16_t>((takes[p] | takes[0]) & ~(1u << c)));
        }
    }
    const int ordered = arr + orderCost(dirty, k, clean, limit == Infinite ? Infinite : limit - arr);
    return std::max(unshared, ordered);
}

// The bound, exact with limit Infinite; else possibly lower, but above
// `limit` exactly when the exact bound is.
int boundOf(const Shape& sh, const Board& b, int limit = Infinite)
{
    return sh.mode == Standard ? standardBound(sh, b, limit) : extendedBound(sh, b, limit);
}

// ---- tables ----

// Proven lower bounds on the moves still needed, keyed by canonical
// position. Buckets of four; a full bucket gives up its weakest entry.
class BoundTable {
public:
    BoundTable(int words, std::uint64_t maxStates) : words_(words), stride_(words + 1)
    {
        std::uint64_t buckets = 1;
        const std::uint64_t wanted = std::min<std::uint64_t>(maxStates / 2, (1u << 20) / (words > 3 ? 2 : 1));
        while (buckets * 4 < wanted)
            buckets *= 2;
        mask_ = buckets - 1;
        data_.assign(buckets * 4 * stride_, 0);
    }

    int find(const Key& key, std::uint64_t hash) const
    {
        const std::uint64_t* e = bucket(hash);
        for (int i = 0; i < 4; ++i, e += stride_)
            if ((e[words_] & Used) && keysEqual(e, key, words_))
                return static_cast<int>(e[words_] & 0xFF);
        return -1;
    }

    void prefetch(std::uint64_t hash) const
    {
        const auto* first = reinterpret_cast<const char*>(bucket(hash));
        for (int byte = 0; byte < 4 * stride_ * 8; byte += 64)
            __builtin_prefetch(first + byte);
    }

    void store(const Key& key, std::uint64_t hash, int bound)
    {
        bound = std::min(bound, 255);
        std::uint64_t* e = bucket(hash);
        std::uint64_t* weakest = e;
        for (int i = 0; i < 4; ++i, e += stride_) {
            if (!(e[words_] & Used) || keysEqual(e, key, words_)) {
                if ((e[words_] & Used) && static_cast<int>(e[words_] & 0xFF) >= bound)
                    return;
                weakest = e;
                break;
            }
            if ((e[words_] & 0xFF) < (weakest[words_] & 0xFF))
                weakest = e;
        }
        std::copy_n(key.begin(), words_, weakest);
        weakest[words_] = Used | static_cast<std::uint64_t>(bound);
    }

private:
    static constexpr std::uint64_t Used = 1ull << 63;
    const std::uint64_t* bucket(std::uint64_t hash) const { return &data_[(hash & mask_) * 4 * stride_]; }
    std::uint64_t* bucket(std::uint64_t hash) { return &data_[(hash & mask_) * 4 * stride_]; }

    int words_;
    int stride_;
    std::uint64_t mask_ = 0;
    std::vector<std::uint64_t> data_;
};

// Exact set of canonical keys for the best-first phases.
class KeySet {
public:
    explicit KeySet(int words) : words_(words) { rehash(1 << 12); }

    // False when the key was already there.
    bool insert(const Key& key)
    {
        if ((size_ + 1) * 2 > capacity_)
            rehash(capacity_ * 2);
        return place(key);
    }

private:
    bool place(const Key& key)
    {
        std::size_t i = hashKey(key, words_) & (capacity_ - 1);
        for (;; i = (i + 1) & (capacity_ - 1)) {
            if (!used_[i]) {
                used_[i] = 1;
                std::copy_n(key.begin(), words_, &keys_[i * words_]);
                ++size_;
                return true;
            }
            if (keysEqual(&keys_[i * words_], key, words_))
                return false;
        }
    }
    void rehash(std::size_t capacity)
    {
        std::vector<std::uint64_t> oldKeys = std::move(keys_);
        std::vector<std::uint8_t> oldUsed = std::move(used_);
        const std::size_t oldCapacity = capacity_;
        capacity_ = capacity;
        keys_.assign(capacity_ * words_, 0);
        used_.assign(capacity_, 0);
        size_ = 0;
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (oldUsed[i]) {
                Key k{};
                std::copy_n(&oldKeys[i * words_], words_, k.begin());
                place(k);
            }
    }

    int words_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint8_t> used_;
};

// ---- the search ----

bool columnEmpty(const Shape& sh, const Board& b, int c)
{
    for (int s = 1; s <= sh.cap[c]; ++s)
        if (b.piece[c][s] != 0)
            return false;
    return true;
}

// A column whose interchangeable twin to its left holds the same pieces
// gives the same positions; `except` is left out of the comparison.
bool hasTwinBefore(const Shape& sh, const Codes& codes, int c, int except)
{
    for (int e = sh.cls[c]; e < c; ++e)
        if (e != except && sh.cls[e] == sh.cls[c] && codes[e] == codes[c])
            return true;
    return false;
}

// Calls visit(move, child, child's codes) for every move worth trying from
// b; a move changes two columns, so only their codes are made anew.
template <typename Visit>
bool forEachMove(const Shape& sh, const Board& b, bool allowEmptySource, Visit&& visit)
{
    const Codes codes = codesOf(sh, b);
    Codes childCodes = codes;
    for (int from = 1; from <= sh.n; ++from) {
        if ((!allowEmptySource && columnEmpty(sh, b, from)) || hasTwinBefore(sh, codes, from, 0))
            continue;
        for (int to = 1; to <= sh.n; ++to) {
            // A full destination refuses the move; no need to copy the board.
            if (to == from || b.piece[to][sh.cap[to]] != 0 || hasTwinBefore(sh, codes, to, from))
                continue;
            Board child = b;
            if (!moveTopPiece(child, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)))
                continue;
            childCodes[from] = columnCode(sh, child, from);
            childCodes[to] = columnCode(sh, child, to);
            const bool more =
                visit(LevelMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)}, child, childCodes);
            childCodes[from] = codes[from];
            childCodes[to] = codes[to];
            if (!more)
                return false;
        }
    }
    return true;
}

class Search {
public:
    Search(const Board& start, const SolveLimits& limits)
        : shape_(shapeOf(start)), start_(start), limits_(limits), begun_(Clock::now()),
          rootSolved_(judgeBoard(start) == 1)
    {}

    SolveResult run();

private:
    enum class Outcome { Solved, Exhausted, Stopped };

    bool overBudget();
    Outcome bestFirst(int weight, std::uint64_t budget, Clock::time_point until = Clock::time_point::max());
    bool dive(const Board& b, bool root, KeySet& seen, std::vector<LevelMove>& path, Clock::time_point until);
    int depthFirst(int depth, int g, int threshold);

    Shape shape_;
    Board start_;
    SolveLimits limits_;
    Clock::time_point begun_;
    bool rootSolved_;
    std::uint64_t states_ = 0;
    bool stopped_ = false;
    std::string stopReason_;

    std::vector<LevelMove> best_;   // shortest solution known
    int lowerBound_ = 1;
    std::uint64_t depthFirstEnd_ = std::numeric_limits<std::uint64_t>::max();
    bool depthFirstEnded_ = false;
    bool diveEnded_ = false;

    // IDA*
    struct Child {
        LevelMove move;
        int bound = 0;
        Key key{};
        std::uint64_t hash = 0;
    };
    std::unique_ptr<BoundTable> table_;
    std::vector<Board> path_;
    std::vector<LevelMove> pathMoves_;
    std::vector<std::vector<Child>> children_;
};

bool Search::overBudget()
{
    if (stopped_)
        return true;
    if (states_ >= limits_.maxStates) {
        stopped_ = true;
        stopReason_ = "state budget of " + std::to_string(limits_.maxStates) + " reached";
    } else if ((states_ & 63) == 0 &&
               std::chrono::duration<double>(Clock::now() - begun_).count() >= limits_.maxSeconds) {
        stopped_ = true;
        std::ostringstream budget;
        budget << "time budget of " << limits_.maxSeconds << " s reached";
        stopReason_ = budget.str();
    } else if ((states_ & 255) == 0 && limits_.stopRequested && limits_.stopRequested()) {
        stopped_ = true;
        stopReason_ = "stopped";
    }
    return stopped_;
}

Search::Outcome Search::bestFirst(int weight, std::uint64_t budget, Clock::time_point until)
{
    struct Node {
        Codes codes;
        std::uint32_t parent;
        LevelMove move;
        int g;
    };
    struct Entry {
        int f;
        std::uint32_t index;
        bool operator>(const Entry& o) const { return f != o.f ? f > o.f : index > o.index; }
    };
    std::vector<Node> nodes;
    KeySet seen(shape_.words);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const Codes rootCodes = codesOf(shape_, start_);
    seen.insert(canonicalKey(shape_, rootCodes));
    nodes.push_back(Node{rootCodes, 0, {}, 0});
    open.push(Entry{0, 0});
    const std::uint64_t limit = states_ + budget;

    auto pathTo = [&](std::uint32_t index, LevelMove last) {
        std::vector<LevelMove> moves{last};
        for (; index != 0; index = nodes[index].parent)
            moves.push_back(nodes[index].move);
        std::reverse(moves.begin(), moves.end());
        return moves;
    };

    Board b;
    while (!open.empty()) {
        const std::uint32_t index = open.top().index;
        if (weight == 0)
            lowerBound_ = std::max(lowerBound_, nodes[index].g + 1);
        if (states_ >= limit || overBudget() || ((states_ & 63) == 0 && Clock::now() >= until))
            return Outcome::Stopped;
        open.pop();
        ++states_;
        decodeInto(shape_, nodes[index].codes, b);
        const int g = nodes[index].g;
        std::vector<LevelMove> solution;
        forEachMove(shape_, b, index == 0 && rootSolved_, [&](LevelMove m, const Board& child, const Codes& codes) {
            if (judgeBoard(child) == 1) {
                solution = pathTo(index, m);
                return false;
            }
            if (!seen.insert(canonicalKey(shape_, codes)))
                return true;
            const auto next = static_cast<std::uint32_t>(nodes.size());
            nodes.push_back(Node{codes, index, m, g + 1});
            // The cheap form of the bound is enough to steer this search.
            const int f = weight == 0 ? g + 1 : g + 1 + weight * boundOf(shape_, child, -1);
            open.push(Entry{f, next});
            return true;
        });
        if (!solution.empty()) {
            if (best_.empty() || solution.size() < best_.size())
                best_ = std::move(solution);
            return Outcome::Solved;
        }
    }
    return Outcome::Exhausted;
}

// Depth first, the child of smallest bound first, never into a position
// met before: no shortest solution, but mostly some solution soon, where
// best-first search spreads out over the many positions of equal bound.
bool Search::dive(const Board& b, bool root, KeySet& seen, std::vector<LevelMove>& path, Clock::time_point until)
{
    if (overBudget() || ((states_ & 63) == 0 && Clock::now() >= until))
        diveEnded_ = true;
    if (diveEnded_ || path.size() >= MaxDepth)
        return false;
    ++states_;
    struct Option {
        int bound;
        LevelMove move;
        Board child;
    };
    std::vector<Option> options;
    bool solved = false;
    forEachMove(shape_, b, root && rootSolved_, [&](LevelMove m, const Board& child, const Codes& codes) {
        if (judgeBoard(child) == 1) {
            path.push_back(m);
            solved = true;
            return false;
        }
        if (seen.insert(canonicalKey(shape_, codes)))
            options.push_back(Option{boundOf(shape_, child), m, child});
        return true;
    });
    if (solved)
        return true;
    std::stable_sort(options.begin(), options.end(), [](const Option& x, const Option& y) { return x.bound < y.bound; });
    for (const Option& o : options) {
        path.push_back(o.move);
        if (dive(o.child, false, seen, path, until))
            return true;
        path.pop_back();
        if (diveEnded_)
            return false;
    }
    return false;
}

int Search::depthFirst(int depth, int g, int threshold)
{
    if (states_ >= depthFirstEnd_)
        depthFirstEnded_ = true;
    if (depthFirstEnded_ || overBudget())
        return Infinite;
    ++states_;
    std::vector<Child>& kids = children_[depth];
    kids.clear();
    int next = Infinite;
    bool solved = false;
    // Each child waits for its table entry while the next one is made, so
    // that the memory read overlaps with work; the order stays the same.
    Child waiting;
    Board waitingBoard;
    bool pending = false;
    auto settle = [&] {
        const int known = table_->find(waiting.key, waiting.hash);
        waiting.bound = known >= 0 ? known : boundOf(shape_, waitingBoard, threshold - g - 1);
        const int f = g + 1 + waiting.bound;
        if (f > threshold)
            next = std::min(next, f);
        else
            kids.push_back(waiting);
    };
    forEachMove(shape_, path_[depth], depth == 0 && rootSolved_, [&](LevelMove m, const Board& child, const Codes& codes) {
        if (judgeBoard(child) == 1) {
            pathMoves_[depth] = m;
            best_.assign(pathMoves_.begin(), pathMoves_.begin() + depth + 1);
            solved = true;
            return false;
        }
        if (pending)
            settle();
        waiting.move = m;
        waiting.key = canonicalKey(shape_, codes);
        waiting.hash = hashKey(waiting.key, shape_.words);
        table_->prefetch(waiting.hash);
        waitingBoard = child;
        pending = true;
        return true;
    });
    if (solved)
        return Found;
    if (pending)
        settle();
    std::stable_sort(kids.begin(), kids.end(), [](const Child& a, const Child& b) { return a.bound < b.bound; });
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // Deeper calls reuse children_, so take what is needed first.
        const Child& k = children_[depth][i];
        path_[depth + 1] = path_[depth];
        moveTopPiece(path_[depth + 1], k.move.from, k.move.to);
        pathMoves_[depth] = k.move;
        const Key key = k.key;
        const std::uint64_t hash = k.hash;
        const int bound = k.bound;
        const int r = depthFirst(depth + 1, g + 1, threshold);
        if (r == Found)
            return Found;
        if (stopped_ || depthFirstEnded_)
            return Infinite;
        // No frontier at all: no move is ever possible below this child.
        table_->store(key, hash, r == Infinite ? 255 : std::max(bound, r - (g + 1)));
        next = std::min(next, r);
    }
    return next;
}

SolveResult Search::run()
{
    SolveResult result;
    auto finish = [&](SolveStatus status, std::string reason) {
        result.status = status;
        result.reason = std::move(reason);
        result.states = states_;
        if (status == SolveStatus::Optimal) {
            result.moves = best_;
            result.lowerBound = static_cast<int>(best_.size());
        } else if (status == SolveStatus::Unproven) {
            result.moves = best_;
            result.lowerBound = lowerBound_;
        }
        return result;
    };

    auto breadthFirst = [&](std::uint64_t budget) {
        switch (bestFirst(0, budget)) {
        case Outcome::Solved:
            return finish(SolveStatus::Optimal, "");
        case Outcome::Exhausted:
            return finish(SolveStatus::Unsolvable,
                          "every reachable position was searched (" + std::to_string(states_) + " states)");
        case Outcome::Stopped:
            break;
        }
        return finish(SolveStatus::Unproven, stopReason_);
    };
    if (limits_.breadthFirstStates > 0) {
        const SolveResult first = breadthFirst(std::min(limits_.breadthFirstStates, limits_.maxStates));
        if (first.status != SolveStatus::Unproven || stopped_)
            return first;
        bestFirst(BestFirstWeight, WeightedStates);
        if (best_.empty() && limits_.firstSolutionSeconds > 0) {
            // Half of the time to a dive, which mostly finds one at once;
            // the other half, if needed, to a best-first search that leans
            // harder on the bound than the phase before.
            const auto half = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(limits_.firstSolutionSeconds / 2));
            KeySet seen(shape_.words);
            seen.insert(canonicalKey(shape_, codesOf(shape_, start_)));
            std::vector<LevelMove> path;
            if (dive(start_, true, seen, path, Clock::now() + half))
                best_ = std::move(path);
            else
                bestFirst(SecondTryWeight, limits_.maxStates - states_, Clock::now() + half);
        }
    }

    path_.assign(MaxDepth + 2, start_);
    pathMoves_.assign(MaxDepth + 1, {});
    children_.resize(MaxDepth + 1);
    int threshold = std::max({1, lowerBound_, boundOf(shape_, start_)});
    // With no solution in sight, half of what is left is kept back for a
    // last breadth-first search that may prove the level unsolvable.
    if (best_.empty() && limits_.breadthFirstStates > 0)
        depthFirstEnd_ = states_ + (limits_.maxStates - states_) / 2;
    for (;;) {
        lowerBound_ = std::max(lowerBound_, threshold);
        if (!best_.empty() && static_cast<int>(best_.size()) <= lowerBound_)
            return finish(SolveStatus::Optimal, "");
        if (stopped_)
            return finish(SolveStatus::Unproven, stopReason_);
        if (threshold >= MaxDepth)
            return finish(SolveStatus::Unproven, "more than " + std::to_string(MaxDepth) + " moves");
        // Made only now: a search stopped before this point needs no table.
        if (!table_)
            table_ = std::make_unique<BoundTable>(shape_.words, limits_.maxStates);
        const int r = depthFirst(0, 0, threshold);
        if (r == Found)
            return finish(SolveStatus::Optimal, "");
        if (r == Infinite && !stopped_ && !depthFirstEnded_)
            return finish(SolveStatus::Unsolvable, "every line of play ends without a move");
        if (depthFirstEnded_)
            break;
        if (stopped_)
            return finish(SolveStatus::Unproven, stopReason_);
        threshold = r;
    }
    const int proven = lowerBound_;
    SolveResult last = breadthFirst(std::min(LastBreadthFirstStates, limits_.maxStates - states_));
    if (last.status == SolveStatus::Unproven) {
        last.lowerBound = std::max(last.lowerBound, proven);
        if (last.reason.empty())
            last.reason = "search budget spent (" + std::to_string(states_) + " states)";
    }
    return last;
}

std::string counted(int n, const char* thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

int countPieces(const Board& b, int colour)
{
    int n = 0;
    for (int c = 1; c <= b.columnCount; ++c)
        for (int s = 1; s <= b.capacity[c]; ++s)
            n += b.piece[c][s] == colour;
    return n;
}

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
            return "colour " + std::to_string(p) + " has no column to end in (no column has it as goal and every column has a goal)";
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
    if (needed > pieces)
        return "the targets need " + std::to_string(needed) + " occupied slots but there " +
               (pieces == 1 ? "is " : "are ") + counted(pieces, "piece");
    return "";
}

bool colourValuesSearchable(const Board& b)
{
    for (int c = 1; c <= b.columnCount; ++c)
        for (int s = 0; s <= b.capacity[c]; ++s)
            if (b.piece[c][s] >= ColourSlots || b.target[c][s] >= ColourSlots)
                return false;
    return true;
}

} // namespace

std::string staticFault(const Board& start)
{
    if (start.mode != Standard && start.mode != Extended)
        return "board mode " + std::to_string(start.mode) + " is never solved";
    if (start.columnCount < 2)
        return "fewer than two columns: no move is possible";
    bool room = false;
    for (int c = 1; c <= start.columnCount; ++c)
        room = room || start.piece[c][start.capacity[c]] == 0;
    if (!room)
        return "no column has a free top slot: no move is possible";
    const Shape sh = shapeOf(start);
    return start.mode == Standard ? standardFault(start, sh) : extendedFault(start);
}

bool solvedAtStart(const Board& start)
{
    return judgeBoard(start) == 1;
}

int lowerBoundOf(const Board& position)
{
    if (position.mode != Standard && position.mode != Extended)
        return 0;
    return boundOf(shapeOf(position), position);
}

bool samePosition(const Board& a, const Board& b)
{
    if (a.mode != b.mode || a.columnCount != b.columnCount || !colourValuesSearchable(a) ||
        !colourValuesSearchable(b))
        return false;
    for (int c = 1; c <= a.columnCount; ++c) {
        if (a.capacity[c] != b.capacity[c] || (a.mode == Standard && a.piece[c][0] != b.piece[c][0]))
            return false;
        for (int s = 1; s <= a.capacity[c]; ++s)
            if (a.mode == Extended && a.target[c][s] != b.target[c][s])
                return false;
    }
    const Shape sh = shapeOf(a);
    return canonicalKey(sh, codesOf(sh, a)) == canonicalKey(sh, codesOf(sh, b));
}

SolveResult solveBoard(const Board& start, const SolveLimits& limits)
{
    if (std::string fault = staticFault(start); !fault.empty()) {
        SolveResult r;
        r.status = SolveStatus::Unsolvable;
        r.reason = std::move(fault);
        return r;
    }
    if (!colourValuesSearchable(start)) {
        SolveResult r;
        r.reason = "colour values above 15 are not searched";
        return r;
    }
    return Search(start, limits).run();
}

std::string formatMoves(const std::vector<LevelMove>& moves)
{
    std::string text;
    for (const LevelMove& m : moves) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(m.from) + "-" + std::to_string(m.to);
    }
    return text;
}
