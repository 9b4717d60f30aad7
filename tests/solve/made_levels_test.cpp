// Made levels pinned: for a table of kinds and seeds the level string, the
// shortest solution and the positions its proof took, as the generator made
// them when this table was written. Level making keeps its bound, its order
// of moves and its budgets, so any change to the search that reaches the
// generator's solves shows here first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "generate/level_kinds.h"
#include "solve/solver.h"

namespace {

// kinds x seeds -> what makeLevel gave on two threads.
struct MadeCase {
    const char* kind;
    std::uint64_t seed;
    const char* text;
    const char* moves; // the shortest solution found
    std::uint64_t states;
};

constexpr MadeCase MadeCases[] = {
    {"Leicht", 0, "5737830037783333000838000038730", "1-3 1-4 2-3 2-4 2-1 2-1 5-3 5-1 5-4", 5009},
    {"Mittel", 0, "652200828850150121252211202008", "1-3 2-1 4-1 4-1 5-2 5-4 5-4 1-5 2-5 3-5 3-1 6-2", 5029},
    {"Schwer", 0, "7637761330000033176738010833186038673133080",
     "6-2 7-4 7-2 1-7 5-6 5-1 5-7 5-2 1-5 1-2 4-5 4-7 4-5 1-4 1-4 2-1 3-1 3-4 3-7 3-2 6-1 6-4 6-1 6-5", 5079},
    {"Erweitert", 0, "015287828027070702080700228222810207", "3-2 5-2 1-3 1-2 4-1 4-3 4-1 3-4 3-4 3-1 5-4", 5022},
    {"Leicht", 1, "4737700032722230000037020", "2-3 2-3 2-1 2-3 4-3 4-1", 871},
    {"Mittel", 1, "4730700837880232288032772", "1-2 2-1 2-1 2-1 2-1 3-2 1-3 1-2 1-2 3-1 3-2 4-3 4-1 4-1 4-3", 5140},
    {"Schwer", 1, "7021852422414545800002550444284284884001411251",
     "2-3 2-4 2-3 5-2 5-6 5-3 5-2 6-5 6-5 3-6 3-5 3-5 3-6 1-3 1-6 7-1 7-3 7-2 1-7 1-7 4-7 4-3 4-3", 5079},
    {"Erweitert", 1, "0161040027076702666364233363720307072444040", "1-6 3-6 3-1 2-3 4-2 4-3 1-4 5-2 5-2 5-4", 5024},
    {"Leicht", 7, "5434430333340025505355300140", "1-3 2-1 3-2 4-2 3-4 3-4 5-1", 5007},
    {"Mittel", 7, "442550325045230402334", "3-1 1-3 2-3 1-2 1-2 3-1 3-1 3-1 2-3 2-3 2-3 1-2 4-1 4-2 4-2", 5116},
    {"Schwer", 7, "783748373714013710002338337840033180434100",
     "1-6 1-5 3-1 3-1 7-3 2-7 2-3 1-2 1-3 1-7 1-2 4-1 5-1 5-7 5-1 5-2 4-5 4-5 6-5 6-1 6-3 6-5", 5081},
    {"Erweitert", 7, "015278707710300207030023738302838880", "1-2 5-1 5-3 1-5 1-5 2-1 4-5 4-1 2-4 3-4 3-4 3-1", 5057},
    {"Leicht", UINT64_MAX, "30180838803333383", "2-1 1-2 3-2 3-1 2-3 2-3 1-2 1-2", 25},
    {"Mittel", UINT64_MAX, "482404328380280042343", "1-3 1-3 2-1 2-1 2-1 4-2 1-4 1-2 4-1 4-1 4-2 1-4 3-4 3-4 3-1",
     5064},
    {"Schwer", UINT64_MAX, "683350003553002800333450434884538340",
     "1-2 4-3 5-3 1-6 5-1 5-1 3-5 4-5 6-4 6-5 6-4 6-1 2-6 2-4 2-6 2-6 3-6 3-1", 5020},
    {"Erweitert", UINT64_MAX, "014355555357335333737303070000373757070",
     "4-3 4-3 1-4 2-4 2-4 2-1 2-4 1-2 1-2 3-2 3-1 4-1 3-4 3-2", 5057},
};

TEST(MadeLevels, SameStringSolutionAndProofAsWhenPinned)
{
    for (const MadeCase& c : MadeCases) {
        SCOPED_TRACE(std::string(c.kind) + ", seed " + std::to_string(c.seed));
        const LevelKind* kind = findLevelKind(c.kind);
        ASSERT_NE(kind, nullptr);
        const MadeLevel made = makeLevel(*kind, c.seed, 2);
        ASSERT_EQ(made.status, MadeLevel::Made);
        EXPECT_EQ(made.text, c.text);
        EXPECT_EQ(formatMoves(made.solution.moves), c.moves);
        EXPECT_EQ(made.solution.states, c.states);
    }
}

} // namespace
