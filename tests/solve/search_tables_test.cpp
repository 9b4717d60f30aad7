// IDA*'s tables on their own: when the bound table counts as crowded and
// grows, by the hint's rule and by the generator's, keeping what it holds;
// and which positions the table of those being searched now reports.
#include <gtest/gtest.h>

#include <cstdint>

#include "solve/searching_now.h"
#include "solve/tables.h"

namespace {

constexpr int Words = 2;

Key keyOf(std::uint64_t n)
{
    Key k{};
    k[0] = (n + 1) * 0x9E3779B97F4A7C15ull;
    k[1] = n;
    return k;
}

// Each entry's bound, move and frontier bound, from its number.
void storeKeys(BoundTable& table, std::uint64_t from, std::uint64_t to)
{
    for (std::uint64_t n = from; n < to; ++n)
        table.store(keyOf(n), hashKey(keyOf(n), Words), static_cast<int>(n % 100) + 1,
                    static_cast<std::uint8_t>(n % 127 + 1), static_cast<std::uint8_t>(n % 251));
}

bool holds(const BoundTable& table, std::uint64_t n)
{
    std::uint8_t move = 0, left = 0;
    return table.find(keyOf(n), hashKey(keyOf(n), Words), &move, &left) == static_cast<int>(n % 100) + 1 &&
        move == n % 127 + 1 && left == n % 251;
}

// A growing table starts with 1,024 buckets of four entries. Entries are
// stored at random buckets, so a few may be given up to a full bucket:
// the counts below leave a margin either way.
TEST(SearchTables, BoundTableGrowsEarlyForTheSearchAndAtHalfForTheGenerator)
{
    BoundTable early(Words, 20'000'000, true);
    BoundTable classic(Words, 20'000'000, true);
    storeKeys(early, 0, 900);
    storeKeys(classic, 0, 900);
    EXPECT_FALSE(early.crowded());
    storeKeys(early, 900, 1200);
    storeKeys(classic, 900, 1200);
    EXPECT_TRUE(early.crowded());

    // More than a quarter full: the search's rule grows, the generator's
    // waits for half.
    early.growIfFull(true);
    classic.growIfFull();
    EXPECT_FALSE(early.crowded());
    storeKeys(classic, 1200, 1900);
    EXPECT_TRUE(classic.crowded());
    classic.growIfFull();
    storeKeys(classic, 1900, 2600);
    classic.growIfFull();
    EXPECT_FALSE(classic.crowded()) << "more than half full, it grew";

    int kept = 0;
    for (std::uint64_t n = 0; n < 1200; ++n)
        kept += holds(early, n);
    EXPECT_GE(kept, 1150) << "entries kept through the growth";
}

// A search that ends its iteration for a crowded table would never end
// with a table that cannot grow.
TEST(SearchTables, ATableAtItsLargestIsNeverCrowded)
{
    for (const bool growing : {false, true}) {
        BoundTable small(Words, 64, growing);
        storeKeys(small, 0, 2'000);
        EXPECT_FALSE(small.crowded()) << (growing ? "growing" : "fixed");
    }
}

TEST(SearchTables, PositionsSearchedNow)
{
    SearchingNow now;
    const std::uint64_t a = 0x1234'5678'9ABC'DEF0ull;
    const std::uint64_t sameSlot = a ^ (std::uint64_t{1} << 40); // other bits, same slot
    EXPECT_FALSE(now.searched(a));
    now.enter(a);
    EXPECT_TRUE(now.searched(a));
    EXPECT_FALSE(now.searched(sameSlot));
    // A position that takes the slot hides the first, which leaving then
    // does not clear.
    now.enter(sameSlot);
    EXPECT_FALSE(now.searched(a));
    now.leave(a);
    EXPECT_TRUE(now.searched(sameSlot));
    now.leave(sameSlot);
    EXPECT_FALSE(now.searched(sameSlot));
}

} // namespace
