// The kinds of level: a table over kinds and seeds of levels made, each in
// its band, not solved at the start, no shipped level and no other level of
// the run, the same on one thread and on four; the stop hook; the daily seed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "core/moves.h"
#include "generate/board_text.h"
#include "generate/column_order.h"
#include "generate/daily_seed.h"
#include "generate/level_kinds.h"
#include "generate/shipped_levels.h"

namespace {

// Colours with pieces on the board, and its empty columns.
struct BoardCounts {
    int colours = 0;
    int emptyColumns = 0;
};

// Columns and slots count from 1, and a piece of 0 is an empty slot. Each column is scanned to its
// own capacity, as columns may differ in height.
BoardCounts countsOf(const Board& b)
{
    // A set, so a colour spread over several columns counts once.
    std::set<int> colours;
    BoardCounts counts;
    for (int c = 1; c <= b.columnCount; ++c) {
        bool empty = true;
        for (int s = 1; s <= b.capacity[c]; ++s)
            if (b.piece[c][s] != 0) {
                colours.insert(b.piece[c][s]);
                empty = false;
            }
        // Adds 1 for a column in which no piece was found, otherwise 0.
        counts.emptyColumns += empty;
    }
    counts.colours = static_cast<int>(colours.size());
    return counts;
}

// The moves played through the game's own rule: solved after the last one
// and not before.
void expectSolvesAtTheEnd(const LevelString& text, const std::vector<LevelMove>& moves)
{
    // The parser and tryMove work on the game's shared board, so this overwrites whatever was
    // there. A failing ASSERT leaves only this helper, and the calling test goes on.
    resetGameData();
    ASSERT_EQ(parseLevelString(text), 1);
    // With three moves the expected results are -1, -1, 1. An empty list would pass without
    // playing anything, so callers check the number of moves themselves.
    for (std::size_t i = 0; i < moves.size(); ++i)
        ASSERT_EQ(tryMove(moves[i].from, moves[i].to), i + 1 == moves.size() ? 1 : -1) << "move " << i + 1;
}

TEST(LevelKinds, TheTable)
{
    const std::vector<std::string> names{"Leicht", "Mittel", "Schwer", "Erweitert"};
    // Stops before the loop indexes the table by the positions in names; the order of the kinds is
    // checked too.
    ASSERT_EQ(levelKinds().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const LevelKind& k = levelKinds()[i];
        EXPECT_EQ(k.name, names[i]);
        // The lookup must return the table's own entry, not a copy, because other tests compare
        // kinds by address.
        EXPECT_EQ(findLevelKind(names[i]), &k);
        EXPECT_EQ(k.mode, names[i] == "Erweitert" ? Extended : Standard);
        // The largest board a kind may draw, with most colours and most spares together, still has
        // to fit the board's fixed limits.
        EXPECT_LE(k.maxColours + k.maxSpares, MaxColumns) << k.name;
        EXPECT_LE(k.maxHeight, MaxCapacity) << k.name;
        EXPECT_LE(k.maxColours, ColourCount) << k.name;
        EXPECT_LE(k.minMoves, k.maxMoves) << k.name;
        EXPECT_LE(k.minColours, k.maxColours) << k.name;
        EXPECT_LE(k.minHeight, k.maxHeight) << k.name;
        EXPECT_LE(k.minSpares, k.maxSpares) << k.name;
        EXPECT_LE(k.minScramble, k.maxScramble) << k.name;
        EXPECT_GE(k.minColours, 2) << k.name;
        EXPECT_GE(k.minSpareHeight, 1) << k.name;
        EXPECT_LE(k.minSpareHeight, k.minHeight) << k.name;
    }
    EXPECT_EQ(findLevelKind("mittel"), nullptr);
    EXPECT_EQ(findLevelKind(""), nullptr);
    EXPECT_STREQ(defaultLevelKind().name, "Mittel");
}

TEST(LevelKinds, LevelsOfEveryKind)
{
    std::vector<std::string> shipped;
    // Shipped levels are reduced to a form that ignores column order, so a made level that only
    // shuffles the columns of one is caught too.
    for (const LevelString& text : shippedLevelStrings())
        shipped.push_back(columnOrderForm(*boardOfText(text)));
    // With a short or empty list the comparisons further down would pass without checking
    // anything.
    ASSERT_EQ(shipped.size(), 120u);
    // Lives outside both loops, so all twelve levels, four kinds by three seeds, must differ from
    // each other across kinds as well.
    std::set<std::string> made;
    for (const LevelKind& kind : levelKinds())
        for (const std::uint64_t seed : {0ull, 1ull, 18446744073709551615ull}) {
            SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
            const MadeLevel one = makeLevel(kind, seed, 1);
            ASSERT_EQ(one.status, MadeLevel::Made);
            // The band is about the shortest solution, so the count of moves means something only
            // when the solution is proven optimal.
            ASSERT_EQ(one.solution.status, SolveStatus::Optimal);
            EXPECT_GE(static_cast<int>(one.solution.moves.size()), kind.minMoves);
            EXPECT_LE(static_cast<int>(one.solution.moves.size()), kind.maxMoves);
            EXPECT_LE(one.solution.states, kind.proofStates);

            // The moves are compared as well as the text, since a board may have several shortest
            // solutions and the threads must not change which is given.
            const MadeLevel four = makeLevel(kind, seed, 4);
            EXPECT_EQ(four.text, one.text);
            EXPECT_EQ(four.solution.moves, one.solution.moves);

            const std::optional<Board> start = boardOfText(one.text);
            ASSERT_TRUE(start.has_value());
            // Formatting the parsed board must return the same text, so that one board has one
            // spelling and texts can be compared directly.
            EXPECT_EQ(formatLevelString(*start), one.text) << "not in normal form";
            EXPECT_EQ(start->mode, kind.mode);
            EXPECT_FALSE(solvedAtStart(*start));
            const BoardCounts counts = countsOf(*start);
            EXPECT_GE(counts.colours, kind.minColours);
            EXPECT_LE(counts.colours, kind.maxColours);
            EXPECT_GE(start->columnCount, kind.minColours + kind.minSpares);
            EXPECT_LE(start->columnCount, kind.maxColours + kind.maxSpares);

            const std::string form = columnOrderForm(*start);
            for (std::size_t i = 0; i < shipped.size(); ++i)
                EXPECT_NE(form, shipped[i]) << "shipped level " << i + 1;
            // insert reports false in second when the form is already in the set.
            EXPECT_TRUE(made.insert(form).second) << "made twice: " << one.text;
            expectSolvesAtTheEnd(one.text, one.solution.moves);
        }
}

TEST(LevelKinds, ColumnOrderDoesNotMakeANewLevel)
{
    // The same two columns swapped, goals and capacities with them.
    const Board a = *boardOfText("312122222100110");
    const Board b = *boardOfText("322210121220110");
    // Differs from b only in the last digit but one, which is enough to make it another level.
    const Board c = *boardOfText("322210121220120");
    EXPECT_EQ(columnOrderForm(a), columnOrderForm(b));
    EXPECT_NE(columnOrderForm(a), columnOrderForm(c));
    const Board extended = *boardOfText("01231122000010300");
    EXPECT_NE(columnOrderForm(extended), columnOrderForm(a));
}

TEST(LevelKinds, TheGameBoardIsLeftAlone)
{
    resetGameData();
    // Puts a known level on the game's board. formatLevelString without an argument reads that
    // board back.
    ASSERT_EQ(parseLevelString("31212022210000"), 1);
    const LevelString before = formatLevelString();
    const MadeLevel made = makeLevel(defaultLevelKind(), 5, 2);
    ASSERT_EQ(made.status, MadeLevel::Made);
    // Without this, a generator that left its own level on the game's board could go unnoticed,
    // because both texts might be equal.
    EXPECT_NE(made.text, before);
    EXPECT_EQ(formatLevelString(), before);
}

// The hook is asked on the calling thread before the first candidate and
// as the search goes; a true answer ends it at once, and a later search of
// the same seed is not changed by it.
TEST(LevelKinds, StopEndsTheSearch)
{
    const LevelKind& kind = *findLevelKind("Schwer");
    int polls = 0;
    // A hook that never stops gives the level to compare with and counts how often it is asked.
    const MadeLevel whole = makeLevel(kind, 3, 1, [&polls] {
        ++polls;
        return false;
    });
    ASSERT_EQ(whole.status, MadeLevel::Made);
    // The cut at the second question below needs a search that asks at least twice.
    ASSERT_GT(polls, 1);
    struct Cut {
        unsigned threads;
        int answerAt;
    };
    for (const Cut c : {Cut{1, 1}, Cut{1, 2}, Cut{2, 1}}) {
        int asked = 0;
        // Answers true from the chosen question on. The plain counter needs no lock because the
        // hook runs on the calling thread.
        const MadeLevel cut = makeLevel(kind, 3, c.threads, [&] { return ++asked >= c.answerAt; });
        EXPECT_EQ(cut.status, MadeLevel::Stopped) << c.threads << " threads, stop at " << c.answerAt;
        EXPECT_TRUE(cut.text.empty());
        EXPECT_EQ(asked, c.answerAt) << "asked again after it said stop";
    }
    // Run after the three cut searches and on two threads, so anything they left behind would show
    // as another text.
    EXPECT_EQ(makeLevel(kind, 3, 2, [] { return false; }).text, whole.text);
}

TEST(DailySeed, DatesAndNotDates)
{
    // FNV-1a 64 of the ten characters, then splitmix64, worked out by hand.
    EXPECT_EQ(dailySeed("2024-05-01"), 10782013768489150529ull);
    // 2000 is a leap year because 400 divides it; the first and last dates are the ends of the
    // accepted years.
    for (const char* date : {"2024-02-29", "2000-02-29", "0001-01-01", "9999-12-31", "2023-12-31"})
        EXPECT_TRUE(dailySeed(date).has_value()) << date;
    // 1900 is divisible by 100 but not by 400, so it has no leap day. +024-05-01 has the right
    // length, but a sign is not a digit.
    for (const char* bad :
         {"", "2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10", "2024-01-00", "0000-01-01",
          "24-05-01", "2024-5-01", "2024/05/01", "2024-05-01 ", " 2024-05-01", "2024-05-0x", "+024-05-01"})
        EXPECT_FALSE(dailySeed(bad).has_value()) << bad;
    EXPECT_NE(dailySeed("2024-05-01"), dailySeed("2024-05-02"));
}

TEST(DailySeed, DifferentDatesDifferentLevels)
{
    // The last date shares month and day with the first, so the year has to reach the seed for all
    // four levels to differ.
    std::set<LevelString> levels;
    for (const char* date : {"2024-05-01", "2024-05-02", "2024-05-03", "2025-05-01"}) {
        const MadeLevel made = makeLevel(defaultLevelKind(), *dailySeed(date), 2);
        ASSERT_EQ(made.status, MadeLevel::Made) << date;
        EXPECT_TRUE(levels.insert(made.text).second) << date;
    }
}

} // namespace
