// Level IDs: a table over the kinds, the daily level and custom kinds, each
// ID formatted, parsed back and made again on one thread and on four, with
// the level it gives pinned; malformed IDs refused; the custom kind's limits
// and the kind names the kind file keeps.
#include <gtest/gtest.h>

#include <string>

#include "generate/daily_seed.h"
#include "generate/level_id.h"
#include "generate/pinned_level_ids.h"

namespace {

// Generation starts from the ID that was parsed, formatted and parsed again, so anything the
// formatted text loses shows up as a different level. A changed level here means IDs already
// handed out would no longer lead to the same board.
TEST(LevelIds, EachIdGivesItsLevelOnAnyNumberOfThreads)
{
    for (const PinnedLevelId& p : PinnedLevelIds) {
        SCOPED_TRACE(p.id);
        const std::optional<LevelId> id = parseLevelId(p.id);
        // Has to be ASSERT, since the optional is dereferenced right after it.
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(formatLevelId(*id), p.id);
        const std::optional<LevelId> again = parseLevelId(formatLevelId(*id));
        ASSERT_TRUE(again.has_value());
        // The text must not depend on which worker finishes first, so one thread and four are both
        // held to the same pinned string.
        for (const unsigned threads : {1u, 4u}) {
            const MadeLevel made = makeLevelOfId(*again, threads);
            ASSERT_EQ(made.status, MadeLevel::Made) << threads << " threads";
            EXPECT_EQ(made.text, p.level) << threads << " threads";
        }
    }
}

TEST(LevelIds, FormsOfTheSameId)
{
    // Letter case is ignored on the way in and set to one spelling on the way out. findLevelKind
    // is case-sensitive, so handing it the typed text as it stands would not find this kind.
    const std::optional<LevelId> tabled = parseLevelId("mITTEL-48213");
    ASSERT_TRUE(tabled.has_value());
    EXPECT_EQ(tabled->form, LevelId::Tabled);
    EXPECT_STREQ(tabled->kind->name, "Mittel");
    EXPECT_EQ(tabled->seed, 48213u);
    EXPECT_EQ(formatLevelId(*tabled), "Mittel-48213");

    const std::optional<LevelId> daily = parseLevelId("TAG-2024-05-01");
    ASSERT_TRUE(daily.has_value());
    EXPECT_EQ(daily->form, LevelId::Daily);
    // Compares addresses: a dated ID points at the default kind itself, so choosing another
    // default would change the level of every date.
    EXPECT_EQ(daily->kind, &defaultLevelKind());
    EXPECT_EQ(daily->seed, *dailySeed("2024-05-01"));
    EXPECT_EQ(formatLevelId(*daily), "Tag-2024-05-01");

    // Read in order: E for Extended, 3 colours, height 4, 2 spares, a band of 8 to 12 moves, then
    // seed 5. The letters may come in either case.
    const std::optional<LevelId> custom = parseLevelId("eigene-e3X4+2Z8-12-5");
    ASSERT_TRUE(custom.has_value());
    EXPECT_EQ(custom->form, LevelId::Custom);
    EXPECT_EQ(custom->custom, (CustomKind{Extended, 3, 4, 2, 8, 12}));
    EXPECT_EQ(custom->seed, 5u);
    EXPECT_EQ(formatLevelId(*custom), "Eigene-E3x4+2z8-12-5");
}

TEST(LevelIds, MalformedIdsAreRefused)
{
    // Many entries are one step from an ID that parses. 18446744073709551616 is 2^64, one above
    // the largest seed, and 007 would be a second spelling of seed 7. 2023 has no 29 February. In
    // the custom IDs, z18-12 turns the band round and 61 is one move over the upper limit. S7x5+2
    // fails as a combination: the pinned S7x10+1 shows that seven colours alone are allowed.
    for (const char* bad : {"",
                            "Mittel",
                            "Mittel-",
                            "Mittel-x",
                            "Mittel-12x",
                            "Mittel--1",
                            "Mittel-+1",
                            "Mittel-007",
                            "Mittel-18446744073709551616",
                            " Mittel-1",
                            "Mittel-1 ",
                            "Mittel 1",
                            "Mittl-1",
                            "Eigene-1",
                            "Tag-",
                            "Tag-2023-02-29",
                            "Tag-2024-5-01",
                            "Tag-2024-05-01-1",
                            "Eigene-S4x5+2z12-18",
                            "Eigene-S4x5+2z12-18-",
                            "Eigene-X4x5+2z12-18-1",
                            "Eigene-S4x5+2z18-12-1",
                            "Eigene-S4x5+0z12-18-1",
                            "Eigene-S7x5+2z12-18-1",
                            "Eigene-S1x5+2z12-18-1",
                            "Eigene-S4x11+2z12-18-1",
                            "Eigene-S4x1+2z12-18-1",
                            "Eigene-S4x5+2z0-18-1",
                            "Eigene-S4x5+2z12-61-1",
                            "Eigene-S04x5+2z12-18-1",
                            "Eigene-S4x5+2z12-18-1-2",
                            "Eigene-S4x5-2z12-18-1",
                            "Eigene-S4*5+2z12-18-1",
                            "Mittel-1\n"})
        EXPECT_FALSE(parseLevelId(bad).has_value()) << '"' << bad << '"';
}

TEST(LevelIds, CustomKindLimits)
{
    const CustomKind fine{Standard, 4, 5, 2, 12, 18};
    EXPECT_TRUE(customKindValid(fine));
    // A custom kind names single values where a tabled kind has ranges, so both ends of the colour
    // range become 4.
    const LevelKind kind = customLevelKind(fine);
    EXPECT_STREQ(kind.name, "Eigene");
    EXPECT_EQ(kind.minColours, 4);
    EXPECT_EQ(kind.maxColours, 4);
    EXPECT_EQ(kind.minHeight, 5);
    EXPECT_EQ(kind.maxSpares, 2);
    EXPECT_EQ(kind.minMoves, 12);
    EXPECT_EQ(kind.maxMoves, 18);
    // The proof limit and the number of tries are shared constants, not part of the ID's text.
    EXPECT_EQ(kind.proofStates, CustomProofStates);
    EXPECT_EQ(kind.attempts, CustomAttempts);
    EXPECT_EQ(customKindName(fine), "Eigene-S4x5+2z12-18");
    // Each entry spoils the valid kind above, for example with one colour, no spare, a height of
    // 11 or a band of 19 to 18. The name is only built when an expectation fails.
    for (const CustomKind bad : {CustomKind{Standard, 1, 5, 2, 12, 18}, CustomKind{Standard, 4, 5, 0, 12, 18},
                                 CustomKind{Standard, 7, 5, 2, 12, 18}, CustomKind{Standard, 4, 11, 2, 12, 18},
                                 CustomKind{Standard, 4, 1, 2, 12, 18}, CustomKind{Standard, 4, 5, 2, 0, 18},
                                 CustomKind{Standard, 4, 5, 2, 19, 18}, CustomKind{Extended, 4, 5, 2, 12, 61},
                                 CustomKind{static_cast<BoardMode>(7), 4, 5, 2, 12, 18}})
        EXPECT_FALSE(customKindValid(bad)) << customKindName(bad);
}

// A band the board cannot reach is given up within the seed's tries, each
// counted by why it did not fit.
TEST(LevelIds, ABandTheBoardCannotReachSaysWhy)
{
    // Two colours at height 2 are four pieces, far too few to need 40 moves, so the search must
    // run out of tries.
    const MadeLevel made = makeLevelOfId(*parseLevelId("Eigene-S2x2+1z40-60-3"), 2);
    EXPECT_EQ(made.status, MadeLevel::NotFound);
    EXPECT_GT(made.misses.fewer, 0);
    const CandidateMisses& m = made.misses;
    EXPECT_GT(m.fewer, 0);
    // On so small a board each search finishes, so no candidate may be counted as unproven, nor as
    // needing more than 60 moves.
    EXPECT_EQ(m.more + m.unproven, 0);
    // Each try lands in exactly one counter. With two threads at work, the sum also shows that
    // none is lost or counted twice.
    EXPECT_EQ(m.fewer + m.unsolvable + m.passedOver, CustomAttempts);
}

TEST(LevelIds, KindNamesAsTheKindFileKeepsThem)
{
    // A kind name is a level ID without its seed; levelIdOfKind adds the seed, so Schwer with 9
    // becomes Schwer-9.
    const std::optional<KindName> tabled = parseKindName("schwer");
    ASSERT_TRUE(tabled.has_value());
    EXPECT_STREQ(tabled->tabled->name, "Schwer");
    EXPECT_EQ(formatKindName(*tabled), "Schwer");
    EXPECT_EQ(formatLevelId(levelIdOfKind(*tabled, 9)), "Schwer-9");
    const std::optional<KindName> custom = parseKindName("Eigene-E3x4+2z8-12");
    ASSERT_TRUE(custom.has_value());
    // A null tabled pointer marks a custom kind, so check it before reading a name through it.
    EXPECT_EQ(custom->tabled, nullptr);
    EXPECT_EQ(formatKindName(*custom), "Eigene-E3x4+2z8-12");
    EXPECT_EQ(formatLevelId(levelIdOfKind(*custom, 5)), "Eigene-E3x4+2z8-12-5");
    // Names with a seed still attached are refused, and so is Tag, which stands for a date's level
    // and not for a kind.
    for (const char* bad : {"", "Tag", "Eigene", "Eigene-E3x4+2z8-12-5", "Mittel-5", "Bogus"})
        EXPECT_FALSE(parseKindName(bad).has_value()) << bad;
}

} // namespace
