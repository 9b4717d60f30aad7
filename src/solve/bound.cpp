// The admissible lower bound on the moves still needed, and why it never
// overestimates.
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
//
// Extended adds the pieces in the way of those the arrivals need (see
// uncoverCost): pieces that need not move for themselves but must, because
// a piece below them has to reach a target slot. Their moves are neither
// arrivals nor first departures of M pieces, so they add to both counts
// above. Standard adds the room its destinations offer (see roomShortfall).
// The shipped levels were generated without these terms
// (Shape::classicBound).
#include "solve/bound.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "solve/solver_testing.h"

namespace {

// Masks of the destinations (bit c) a column's M pieces may reach in one
// final move; equal masks are counted together.
struct DirtyColumn : MaskGroups {
    int column = 0;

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

// A column that strands as many pieces with every other column open as
// with none goes first: its own cost is fixed and it only widens what is
// open for the rest. A column that no other one's pieces want goes last:
// its place changes nothing for the rest, and last it strands least. Takes
// such columns out of dirty[0..k), opening those that go first, and
// returns what they strand.
int settleFixedColumns(DirtyColumn* dirty, int& k, unsigned& open)
{
    unsigned all = 0;
    for (int i = 0; i < k; ++i)
        all |= 1u << dirty[i].column;
    // What each strands with what is open, and with every other column open
    // too, and the destinations its pieces still need. Taking out a column
    // nobody wants changes none of these for the rest; opening a column
    // leaves what is open or dirty as it was, so only the first and the
    // last change.
    int worst[MaxColumns], least[MaxColumns];
    unsigned wants[MaxColumns];
    const auto count = [&](int i, bool withLeast) {
        worst[i] = 0;
        wants[i] = 0;
        for (int g = 0; g < dirty[i].groupCount; ++g)
            if (const unsigned m = dirty[i].mask[g]; (m & open) == 0) {
                wants[i] |= m;
                worst[i] += dirty[i].count[g];
                if (withLeast)
                    least[i] += (m & all) == 0 ? dirty[i].count[g] : 0;
            }
    };
    for (int i = 0; i < k; ++i) {
        least[i] = 0;
        count(i, true);
    }
    int total = 0;
    while (k > 0) {
        unsigned wantedAfter[MaxColumns + 1]; // by the columns from i on
        wantedAfter[k] = 0;
        for (int i = k - 1; i >= 0; --i)
            wantedAfter[i] = wantedAfter[i + 1] | wants[i];
        unsigned wantedBefore = 0;
        int i = 0;
        bool wanted = false;
        for (; i < k; ++i) {
            wanted = ((wantedBefore | wantedAfter[i + 1]) >> dirty[i].column & 1u) != 0;
            if (worst[i] == least[i] || !wanted)
                break;
            wantedBefore |= wants[i];
        }
        if (i == k)
            break;
        total += wanted ? worst[i] : least[i];
        const unsigned self = 1u << dirty[i].column;
        --k;
        dirty[i] = dirty[k];
        worst[i] = worst[k];
        least[i] = least[k];
        wants[i] = wants[k];
        if (wanted) {
            open |= self;
            for (int j = 0; j < k; ++j)
                if (wants[j] & self)
                    count(j, false);
        }
    }
    return total;
}

// A quick lower bound: pieces stranded whatever the order, and for each
// pair of columns whose pieces want only each other, the smaller side,
// since one of the two is cleared first. `all`: the dirty columns.
int quickOrderBound(const DirtyColumn* dirty, int k, unsigned open, unsigned all)
{
    int least = 0;
    int wants[MaxColumns][MaxColumns] = {};
    int index[MaxColumns + 1] = {}; // of a dirty column in dirty
    for (int j = 0; j < k; ++j)
        index[dirty[j].column] = j;
    for (int i = 0; i < k; ++i)
        for (int g = 0; g < dirty[i].groupCount; ++g) {
            const unsigned m = dirty[i].mask[g];
            if ((m & (open | all)) == 0)
                least += dirty[i].count[g];
            else if ((m & open) == 0 && singleBit(m) && (m & all) != 0)
                wants[i][index[std::countr_zero(m)]] += dirty[i].count[g];
        }
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
            least += std::min(wants[i][j], wants[j][i]);
    return least;
}

// What a greedy order strands: each time the column that strands fewest
// with what is open so far.
int greedyOrderCost(const DirtyColumn* dirty, int k, unsigned open, unsigned all)
{
    int greedy = 0;
    for (unsigned left = all; left != 0;) {
        int pick = -1, pickCost = Infinite;
        for (int i = 0; i < k; ++i)
            if (left & (1u << dirty[i].column))
                if (const int c = dirty[i].stranded(open); c < pickCost) {
                    pick = i;
                    pickCost = c;
                }
        greedy += pickCost;
        open |= 1u << dirty[pick].column;
        left &= ~(1u << dirty[pick].column);
    }
    return greedy;
}

// What the dynamic program depends on, written out for the memo into
// `input`; its size, or 0 when it does not fit.
int memoInput(const DirtyColumn* dirty, int k, unsigned open, std::uint8_t* input)
{
    int size = 0;
    // Columns are 1..8, so masks fit a byte shifted by one.
    input[size++] = static_cast<std::uint8_t>(open >> 1);
    for (int i = 0; i < k; ++i) {
        if (size + 1 + 2 * dirty[i].groupCount > OrderMemo::MaxInput)
            return 0;
        input[size++] = static_cast<std::uint8_t>(dirty[i].column << 4 | dirty[i].groupCount);
        for (int g = 0; g < dirty[i].groupCount; ++g) {
            input[size++] = static_cast<std::uint8_t>(dirty[i].mask[g] >> 1);
            input[size++] = dirty[i].count[g];
        }
    }
    return size;
}

std::uint64_t memoHash(const std::uint8_t* input, int size)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < size; ++i)
        hash = (hash ^ input[i]) * 0x100000001B3ull;
    return hash ^ hash >> 29;
}

using StrandedRow = std::array<std::uint8_t, 1 << MaxColumns>;

// What dirty column i strands when the columns of sub (bits are indices
// into dirty) are cleared before it, for every sub, with each group's
// destinations renumbered to the remaining columns; groups with an open
// destination never strand and are left out.
void strandedBy(const DirtyColumn* dirty, int k, unsigned open, int i, StrandedRow& row)
{
    const int full = (1 << k) - 1;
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
    int none = always;
    for (int j = 0; j < k; ++j)
        none += single[j];
    // Each column j cleared before takes its pieces off the subsets
    // without it, a contiguous run at a time, eight counts to a word: each
    // count there holds those pieces, so no byte borrows.
    row[0] = static_cast<std::uint8_t>(none);
    for (int j = 0; j < k; ++j) {
        const int half = 1 << j;
        const auto off = static_cast<std::uint8_t>(single[j]);
        if (half < 8) {
            for (int sub = 0; sub < half; ++sub)
                row[half + sub] = static_cast<std::uint8_t>(row[sub] - off);
            continue;
        }
        const std::uint64_t offs = off * 0x0101010101010101ull;
        for (int sub = 0; sub < half; sub += 8) {
            std::uint64_t w;
            std::memcpy(&w, &row[sub], 8);
            w -= offs;
            std::memcpy(&row[half + sub], &w, 8);
        }
    }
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

// The fewest stranded over every order, by a dynamic program over subsets.
int bestOrderCost(const DirtyColumn* dirty, int k, unsigned open)
{
    const int full = (1 << k) - 1;
    std::array<StrandedRow, MaxColumns> rows;
    for (int i = 0; i < k; ++i)
        strandedBy(dirty, k, open, i, rows[i]);
    // best[set]: the fewest stranded clearing the columns of set first,
    // over the column cleared last; no count exceeds the board's pieces.
    std::array<std::uint8_t, 1 << MaxColumns> best;
    best[0] = 0;
    for (unsigned set = 1; set <= static_cast<unsigned>(full); ++set) {
        int least = Infinite;
        for (unsigned rest = set; rest != 0; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            const unsigned before = set & ~(1u << i);
            least = std::min(least, best[before] + rows[i][before]);
        }
        best[set] = static_cast<std::uint8_t>(least);
    }
    return best[full];
}

// Fewest stranded pieces over every order in which the dirty columns can be
// cleared; `open` starts as the clean columns. Exact when `limit` is
// Infinite; otherwise possibly lower, but above `limit` exactly when the
// exact value is, which is all a pruning test needs.
int orderCost(DirtyColumn* dirty, int k, unsigned open, int limit, OrderMemo* memo)
{
    const int total = settleFixedColumns(dirty, k, open);
    if (k == 0)
        return total;
    unsigned all = 0;
    for (int i = 0; i < k; ++i)
        all |= 1u << dirty[i].column;
    const int least = quickOrderBound(dirty, k, open, all);
    if (total + least > limit)
        return total + least;
    // Any order costs at least `least`; if a greedy order stays within the
    // limit, so does the best one.
    if (limit != Infinite && total + greedyOrderCost(dirty, k, open, all) <= limit)
        return total + least;
    std::uint8_t input[OrderMemo::MaxInput];
    const int size = memo ? memoInput(dirty, k, open, input) : 0;
    const std::uint64_t hash = size > 0 ? memoHash(input, size) : 0;
    if (size > 0)
        if (const int known = memo->find(input, size, hash); known >= 0)
            return total + known;
    const int best = bestOrderCost(dirty, k, open);
    if (size > 0)
        memo->store(input, size, hash, best);
    return total + best;
}

// Standard: room. A piece that moves once lands for good above the pieces
// of its destination that never move; a column keeping `kept` pieces that
// need not move takes at most cap - kept such pieces unless some of the
// kept ones move, one move for each piece beyond. Kept pieces are not in M,
// so each such move adds to the count. Hence a column whose kept pieces
// fill it is no destination at all for a single move, and for each class of
// columns where colours may end (the columns of one goal colour, or those
// without a goal: disjoint, and no piece may end outside its own class),
// the pieces of M that must end in it, less the room its columns offer
// them, need a further move each. Room is offered only by other columns:
// pieces of one column in the class find none in their own. This counts
// stranded pieces too, with no regard to order, so only the larger of it
// and the order's count is added.
// A class is named by its lowest column; byte i - 1 of a column's
// `leaving`: the pieces in its M that must end in class i, and of
// `leavingAll`, those of every column.
int roomShortfall(const Shape& sh, unsigned classes, const int* room, const StandardColumns& cols,
                  std::uint64_t leavingAll)
{
    int total = 0;
    for (; classes != 0; classes &= classes - 1) {
        const int i = std::countr_zero(classes);
        const unsigned cls = sh.classColumns[i];
        int offered = 0;
        for (unsigned rest = cls; rest != 0; rest &= rest - 1)
            offered += room[std::countr_zero(rest)];
        const int pieces = static_cast<int>(leavingAll >> (8 * (i - 1)) & 0xFF);
        int worst = 0;
        for (unsigned rest = cls; rest != 0; rest &= rest - 1) {
            const int c = std::countr_zero(rest);
            const int leaving = static_cast<int>(cols.column[c].leaving >> (8 * (i - 1)) & 0xFF);
            worst = std::max(worst, leaving - offered + room[c]);
        }
        total += std::max({0, pieces - offered, worst});
    }
    return total;
}

// Extended, without untargeted slots to fill: when the pieces of colour p
// that must move anyway are fewer than the slots that must receive p, the
// rest come from pieces that need not move, and everything standing on
// those must move first. Such a move is not the first departure of a piece
// that must move, nor, being another piece, the move of another piece
// counted. Two counts of the pieces in the way, by their colour q:
// against the arrivals alone (Dug::arrivals), only colours no slot needs,
// whose moves can be no arrival; against the departures and the arrivals
// not shared with them (Dug::unshared), also colours whose arrivals the
// departures can all make, since q's arrivals and its pieces dug out
// together move at least max(arrivals of q not made by departures, pieces
// of q dug out) times. Which pieces of p come up is chosen at least cost;
// colours share pieces that stand over both, so only the dearest counts.
//
// Only pieces of p on untargeted slots supply p. Slots that must hold p at
// the end and receive it by a move are the A arrivals of p, and one more
// for each piece of p taken off a target of p (a kept piece on a target is
// on its own colour), Q of them; the pieces that fill them come from the
// D departing pieces of p, those Q pieces and the U pieces of p taken off
// untargeted slots, so A + Q <= D + Q + U: at least A - D pieces come from
// untargeted slots. And of the pieces of p a column gives up, no more than
// the arrivals of p in other columns can make their first move an arrival
// (it leaves the column; without untargeted slots to fill, only a slot of
// p takes it for good, one piece a slot): the others come back later, and
// their first move is neither an arrival nor a departure nor the move of a
// piece in the way (those are of other colours): a move more in the first
// count. In the second, the U moves join the departures, and of them at
// most U - back share an arrival of p: the departures of p share D, so the
// shared arrivals of p are at most min(D + U - back, A), and the moves
// rise by U while what is shared rises by at most U - back. Both counts
// grow with the pieces taken from a column, so the topmost cost least.
struct Dug {
    int arrivals;
    int unshared;
};

// The arrivals of colour p column c takes.
int arrivalsIn(const ExtendedColumn& col, int p)
{
    return static_cast<int>(col.arriving[p / 8] >> (8 * (p % 8)) & 0xFF);
}

Dug uncoverCost(const Shape& sh, const ExtendedColumns& cols, const int* departing, const int* arriving)
{
    const int n = sh.n;
    unsigned noArrival = 0, allArrive = 0;
    for (int q = 1; q < ColourSlots; ++q) {
        noArrival |= (arriving[q] == 0 ? 1u : 0u) << q;
        allArrive |= (arriving[q] <= departing[q] ? 1u : 0u) << q;
    }
    Dug dearest{0, 0};
    for (int p = 1; p < ColourSlots; ++p) {
        const int need = arriving[p] - departing[p];
        if (need <= 0)
            continue;
        // best[j]: the fewest pieces in the way of j pieces of p over the
        // columns so far, by each count.
        Dug best[MaxColumns * MaxCapacity + 1];
        best[0] = Dug{0, 0};
        for (int j = 1; j <= need; ++j)
            best[j] = Dug{Infinite, Infinite};
        for (int c = 1; c <= n; ++c) {
            Dug cost[MaxCapacity + 1];
            int found = 0;
            Dug inWay{0, 0};
            // Beyond the arrivals of p in other columns, pieces of p from
            // here must come back to this one.
            const ExtendedColumn& col = cols.column[c];
            if ((col.supplies >> p & 1u) == 0)
                continue;
            const int elsewhere = sh.diggingAsBefore ? Infinite : arriving[p] - arrivalsIn(col, p);
            for (int s = col.stay; s >= 1 && found < need; --s) {
                const int q = static_cast<int>(col.keptPieces >> (4 * (s - 1)) & 15);
                if (q == p && (col.keptGiving >> (s - 1) & 1u) != 0) {
                    ++found;
                    const int back = std::max(0, found - elsewhere);
                    cost[found] = Dug{inWay.arrivals + back, inWay.unshared + back};
                } else if (q != 0 && q != p) {
                    inWay.arrivals += static_cast<int>(noArrival >> q & 1u);
                    inWay.unshared += static_cast<int>(allArrive >> q & 1u);
                }
            }
            if (found == 0)
                continue;
            for (int have = need; have >= 1; --have)
                for (int j = 1; j <= std::min(found, have); ++j)
                    if (best[have - j].arrivals != Infinite) {
                        best[have].arrivals = std::min(best[have].arrivals, best[have - j].arrivals + cost[j].arrivals);
                        best[have].unshared = std::min(best[have].unshared, best[have - j].unshared + cost[j].unshared);
                    }
        }
        if (best[need].arrivals != Infinite) {
            dearest.arrivals = std::max(dearest.arrivals, best[need].arrivals);
            dearest.unshared = std::max(dearest.unshared, best[need].unshared);
        }
    }
    return dearest;
}

// Per-colour counts of the columns summed at once: a byte a colour, eight
// colours a word, and no sum exceeds the 80 slots of a board.
struct ColourCounts {
    int count[ColourSlots] = {};
};

// The sum of a word's counts, and each count the smaller of two words'.
int laneSum(std::uint64_t lanes)
{
    return static_cast<int>(lanes * 0x0101010101010101ull >> 56);
}

std::uint64_t laneMin(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t High = 0x8080808080808080ull;
    // Counts stay below 128, so no byte borrows from the next.
    const std::uint64_t aAtLeastB = (((a | High) - b) & High) >> 7;
    const std::uint64_t takeB = aAtLeastB * 0xFF;
    return (b & takeB) | (a & ~takeB);
}

ColourCounts unpack(const std::uint64_t* lanes)
{
    ColourCounts c;
    for (int p = 0; p < ColourSlots; ++p)
        c.count[p] = static_cast<int>(lanes[p / 8] >> (8 * (p % 8)) & 0xFF);
    return c;
}

} // namespace

// A column's top, the lowest slot that must change (0: none, the column
// is clean), the slots that keep their pieces, the pieces that must leave
// and the slots that must receive one, by colour (0: an untargeted slot),
// the colours those take and those its kept pieces off targets give, and
// whether every target holds its colour.
void scanColumn(const Shape& sh, const Board& b, int c, ExtendedColumn& col)
{
    int t = 0;
    for (int s = sh.cap[c]; s >= 1 && t == 0; --s)
        if (b.piece[c][s] != 0)
            t = s;
    int first = 0;
    for (int s = 1; s <= t && first == 0; ++s)
        if (b.target[c][s] != 0 && b.piece[c][s] != b.target[c][s])
            first = s;
    col = ExtendedColumn{};
    col.top = static_cast<std::uint8_t>(t);
    col.lowestMust = static_cast<std::uint8_t>(first);
    col.stay = static_cast<std::uint8_t>(first != 0 ? first - 1 : t);
    col.settled = first == 0 && t >= sh.highestTarget[c] ? 1 : 0;
    for (int s = 1; s <= col.stay; ++s) {
        const unsigned p = b.piece[c][s] & 15u;
        col.keptPieces |= std::uint64_t{p} << (4 * (s - 1));
        if (b.target[c][s] == 0 || sh.diggingAsBefore) {
            col.keptGiving = static_cast<std::uint16_t>(col.keptGiving | 1u << (s - 1));
            col.supplies = static_cast<std::uint16_t>(col.supplies | 1u << p);
        }
    }
    int kept = t;
    if (first != 0) {
        kept = first - 1;
        while (kept > 0 && b.piece[c][kept] == 0)
            --kept;
        for (int s = first; s <= t; ++s)
            if (const int p = b.piece[c][s] & 15; p != 0)
                col.departing[p / 8] += std::uint64_t{1} << (8 * (p % 8));
    }
    col.arriving[0] = sh.targetsAbove[c][kept][0];
    col.arriving[1] = sh.targetsAbove[c][kept][1];
    col.needs = sh.coloursAbove[c][kept];
}

// Standard: the lowest misplaced slot, the room left by the pieces below
// it, and the pieces from there up that must leave, by where they may end.
void scanColumn(const Shape& sh, const Board& b, int c, StandardColumn& col)
{
    col = StandardColumn{};
    const unsigned self = 1u << c;
    int kept = 0;
    int s = 1;
    for (; s <= sh.cap[c]; ++s) {
        const int p = b.piece[c][s] & 15;
        if (p != 0 && (sh.allowed[p] & self) == 0)
            break;
        kept += p != 0;
    }
    col.room = static_cast<std::uint8_t>(sh.cap[c] - kept);
    if (s > sh.cap[c])
        return;
    col.first = static_cast<std::uint8_t>(s);
    for (; s <= sh.cap[c]; ++s) {
        const int p = b.piece[c][s] & 15;
        if (p == 0)
            continue;
        ++col.mustMove;
        if (const unsigned cls = sh.allowed[p]; cls != 0) {
            const int i = std::countr_zero(cls);
            col.classes = static_cast<std::uint16_t>(col.classes | 1u << i);
            col.leaving += std::uint64_t{1} << (8 * (i - 1));
        }
        col.reach.add(static_cast<std::uint16_t>(sh.allowed[p] & ~self));
    }
}

int boundOf(const Shape& sh, const StandardColumns& cols, int limit, OrderMemo* memo)
{
    int mustMove = 0;
    unsigned clean = 0, classes = 0;
    unsigned full = 0; // columns whose kept pieces fill them
    int room[MaxColumns + 1] = {};
    std::uint64_t leavingAll = 0;
    for (int c = 1; c <= sh.n; ++c) {
        const StandardColumn& col = cols.column[c];
        room[c] = col.room;
        full |= (col.room == 0 && !sh.classicBound ? 1u : 0u) << c;
        clean |= (col.first == 0 ? 1u : 0u) << c;
        mustMove += col.mustMove;
        classes |= col.classes;
        leavingAll += col.leaving;
    }
    const int shortfall = sh.classicBound ? 0 : mustMove + roomShortfall(sh, classes, room, cols, leavingAll);
    DirtyColumn dirty[MaxColumns];
    int k = 0;
    for (int c = 1; c <= sh.n; ++c) {
        const StandardColumn& col = cols.column[c];
        if (col.first == 0)
            continue;
        DirtyColumn& d = dirty[k++];
        d.column = c;
        // Groups that differ only in full columns are one.
        if (full == 0) {
            static_cast<MaskGroups&>(d) = col.reach;
        } else {
            d.groupCount = 0;
            for (int g = 0; g < col.reach.groupCount; ++g)
                d.add(static_cast<std::uint16_t>(col.reach.mask[g] & ~full), col.reach.count[g]);
        }
    }
    return std::max(shortfall,
                    mustMove + orderCost(dirty, k, clean, limit == Infinite ? Infinite : limit - mustMove, memo));
}

int boundOf(const Shape& sh, const ExtendedColumns& cols, int limit, OrderMemo* memo)
{
    std::uint64_t departLanes[2] = {}, arriveLanes[2] = {};
    unsigned clean = 0;
    for (int c = 1; c <= sh.n; ++c) {
        const ExtendedColumn& col = cols.column[c];
        for (int w = 0; w < 2; ++w) {
            departLanes[w] += col.departing[w];
            arriveLanes[w] += col.arriving[w];
        }
        clean |= (col.lowestMust == 0 ? 1u : 0u) << c;
    }
    // Untargeted slots take any colour; no piece is of colour 0.
    const int wildArrivals = static_cast<int>(arriveLanes[0] & 0xFF);
    arriveLanes[0] &= ~std::uint64_t{0xFF};
    int dep = 0, arr = wildArrivals, matched = 0;
    for (int w = 0; w < 2; ++w) {
        dep += laneSum(departLanes[w]);
        arr += laneSum(arriveLanes[w]);
        matched += laneSum(laneMin(departLanes[w], arriveLanes[w]));
    }
    matched += std::min(wildArrivals, dep - matched);
    const int plain = dep + arr - matched;
    if (plain > limit)
        return plain;
    Dug dug{0, 0};
    if (!sh.classicBound && wildArrivals == 0) {
        const ColourCounts departing = unpack(departLanes);
        const ColourCounts arriving = unpack(arriveLanes);
        dug = uncoverCost(sh, cols, departing.count, arriving.count);
    }
    const int uncovered = dug.arrivals;
    const int unshared = plain + dug.unshared;
    if (unshared > limit)
        return unshared;

    // The columns whose arrivals take colour p, or any colour.
    unsigned takes[ColourSlots] = {};
    for (int e = 1; e <= sh.n; ++e)
        for (unsigned colours = cols.column[e].needs; colours != 0; colours &= colours - 1)
            takes[std::countr_zero(colours)] |= 1u << e;
    DirtyColumn dirty[MaxColumns];
    int k = 0;
    for (int c = 1; c <= sh.n; ++c) {
        const ExtendedColumn& col = cols.column[c];
        if (col.lowestMust == 0)
            continue;
        DirtyColumn& d = dirty[k++];
        d.column = c;
        // By colour: the order of the groups changes no count.
        for (int w = 0; w < 2; ++w)
            for (std::uint64_t lanes = col.departing[w]; lanes != 0;) {
                const int lane = std::countr_zero(lanes) / 8;
                const int p = 8 * w + lane;
                d.add(static_cast<std::uint16_t>((takes[p] | takes[0]) & ~(1u << c)),
                      static_cast<int>(lanes >> (8 * lane) & 0xFF));
                lanes &= ~(std::uint64_t{0xFF} << (8 * lane));
            }
    }
    const int ordered =
        arr + uncovered + orderCost(dirty, k, clean, limit == Infinite ? Infinite : limit - arr - uncovered, memo);
    return std::max(unshared, ordered);
}

int OrderMemo::find(const std::uint8_t* input, int size, std::uint64_t hash) const
{
    const Entry& e = entries_[hash & (Entries - 1)];
    if (e.size != size || !std::equal(input, input + size, e.input))
        return -1;
    return e.cost;
}

void OrderMemo::store(const std::uint8_t* input, int size, std::uint64_t hash, int cost)
{
    Entry& e = entries_[hash & (Entries - 1)];
    e.size = static_cast<std::uint8_t>(size);
    e.cost = static_cast<std::uint8_t>(cost);
    std::copy_n(input, size, e.input);
}

int boundOf(const Shape& sh, const Board& b, int limit, OrderMemo* memo)
{
    if (sh.mode == Standard) {
        StandardColumns cols;
        columnsOf(sh, b, cols);
        return boundOf(sh, cols, limit, memo);
    }
    ExtendedColumns cols;
    columnsOf(sh, b, cols);
    return boundOf(sh, cols, limit, memo);
}

int lowerBoundOf(const Board& position)
{
    if (position.mode != Standard && position.mode != Extended)
        return 0;
    return boundOf(shapeOf(position), position);
}
