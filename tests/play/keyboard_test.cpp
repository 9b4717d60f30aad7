// Keyboard play in the main loop: digit keys pick, drop and move as the
// buttons do, 0 and Space drop the pick, Page Up and Page Down browse by the
// wheel's rules, and none of these keys does anything in the editor.
#include "play/loop_fixture.h"

namespace {

constexpr const char* PageUp = "\xff"
                               "I";
constexpr const char* PageDown = "\xff"
                                 "Q";

// Turns a list of key strings into one script by calling key() on the same object for each string.
// The order of the list is the order of play, and an empty list gives an empty script.
Script keys(std::initializer_list<const char*> list)
{
    Script script;
    for (const char* k : list)
        script.key(k);
    return script;
}

// The designated initializers in the table must follow the order of these fields. The two fields
// with defaults come last, so that a case which stays on level 1 and shows no notice can leave
// them out.
struct KeyPlayCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and made of letters and digits.
    const char* name;
    std::vector<std::string> levels;
    Script script;
    std::string board;
    // The count for the level on the board at the end, not for the whole script: solving a level
    // or taking back its only move leaves 0.
    std::uint32_t moves;
    // Columns count from 1, and 0 means that nothing is picked.
    std::uint8_t picked;
    std::uint32_t level = 1;
    // Compared with the count as it stands after the replay. No earlier reading is subtracted, so
    // the count must be zero when a case begins.
    long long notices = 0;
};

class KeyPlayTest : public MainLoopTest, public testing::WithParamInterface<KeyPlayCase> {};

TEST_P(KeyPlayTest, EndsInTheExpectedState)
{
    const KeyPlayCase& c = GetParam();
    start(c.levels);
    // The case is const, so replay gets a copy of its script. A false result means the game ended
    // during the script, and then the state below is not worth comparing.
    ASSERT_TRUE(replay(Script(c.script)));
    EXPECT_EQ(formatLevelString(), c.board);
    EXPECT_EQ(gameState.moveCount, c.moves);
    EXPECT_EQ(gameState.selection.selectedColumn, c.picked);
    EXPECT_EQ(gameState.currentLevel, c.level);
    EXPECT_EQ(noticesShown(), c.notices);
}

// Solving the first level brings up the second, so a solving case must expect the second board,
// level 2, no moves and no pick.
const std::vector<std::string> twoLevels{StandardExample, ExtendedExample};

// The first case solves its level in three moves. 1 picks, 3 moves from 1 to 3, and the second 1
// drops the pick that had stayed. 2 picks, 1 moves from 2 to 1, and Space drops. 3 picks and 2
// moves from 3 to 2. Without the drops in between, the next digit would be a move from the old
// column. In RefusedMoveCountsNothing the second 3 is refused, so board, count and pick stay as
// the first move left them.
INSTANTIATE_TEST_SUITE_P(Table, KeyPlayTest,
                         testing::Values(KeyPlayCase{.name = "StandardExampleSolvedByDigits",
                                                     .levels = twoLevels,
                                                     .script = keys({"1", "3", "1", "2", "1", " ", "3", "2"}),
                                                     .board = ExtendedExample,
                                                     .moves = 0,
                                                     .picked = 0,
                                                     .level = 2,
                                                     .notices = 1},
                                         KeyPlayCase{.name = "ExtendedExampleSolvedByDigits",
                                                     .levels = {ExtendedExample, StandardExample},
                                                     .script = keys({"2", "1"}),
                                                     .board = StandardExample,
                                                     .moves = 0,
                                                     .picked = 0,
                                                     .level = 2,
                                                     .notices = 1},
                                         KeyPlayCase{.name = "DigitPicks",
                                                     .levels = twoLevels,
                                                     .script = keys({"2"}),
                                                     .board = StandardExample,
                                                     .moves = 0,
                                                     .picked = 2},
                                         KeyPlayCase{.name = "PickedDigitDropsThePick",
                                                     .levels = twoLevels,
                                                     .script = keys({"2", "2"}),
                                                     .board = StandardExample,
                                                     .moves = 0,
                                                     .picked = 0},
                                         KeyPlayCase{.name = "OtherDigitMovesAndThePickStays",
                                                     .levels = twoLevels,
                                                     .script = keys({"1", "3", "2"}),
                                                     .board = "31200022211002",
                                                     .moves = 2,
                                                     .picked = 1},
                                         KeyPlayCase{.name = "RefusedMoveCountsNothing",
                                                     .levels = twoLevels,
                                                     .script = keys({"1", "3", "3"}),
                                                     .board = "31210022210002",
                                                     .moves = 1,
                                                     .picked = 1},
                                         KeyPlayCase{.name = "DigitBeyondTheColumnsDoesNothing",
                                                     .levels = twoLevels,
                                                     .script = keys({"1", "4", "8"}),
                                                     .board = StandardExample,
                                                     .moves = 0,
                                                     .picked = 1},
                                         KeyPlayCase{.name = "NineIsNoColumn",
                                                     .levels = {"8" + std::string(24, '0')},
                                                     .script = keys({"1", "9"}),
                                                     .board = "8" + std::string(24, '0'),
                                                     .moves = 0,
                                                     .picked = 1},
                                         KeyPlayCase{.name = "EightOnAFullBoard",
                                                     .levels = {"8" + std::string(24, '0')},
                                                     .script = keys({"8"}),
                                                     .board = "8" + std::string(24, '0'),
                                                     .moves = 0,
                                                     .picked = 8},
                                         KeyPlayCase{.name = "ZeroDropsThePick",
                                                     .levels = twoLevels,
                                                     .script = keys({"3", "0"}),
                                                     .board = StandardExample,
                                                     .moves = 0,
                                                     .picked = 0},
                                         KeyPlayCase{.name = "SpaceDropsThePick",
                                                     .levels = twoLevels,
                                                     .script = keys({"3", " "}),
                                                     .board = StandardExample,
                                                     .moves = 0,
                                                     .picked = 0},
                                         KeyPlayCase{.name = "DigitsAfterAClick",
                                                     .levels = twoLevels,
                                                     .script = Script().pick(1).key("3"),
                                                     .board = "31210022210002",
                                                     .moves = 1,
                                                     .picked = 1},
                                         KeyPlayCase{.name = "UndoneByKey",
                                                     .levels = twoLevels,
                                                     .script = keys({"1", "3", "u"}),
                                                     .board = StandardExample,
                                                     .moves = 0,
                                                     .picked = 1}),
                         [](const testing::TestParamInfo<KeyPlayCase>& info) { return std::string(info.param.name); });

// Page Up and Page Down against the wheel's own cases.
struct PageCase {
    const char* name;
    std::vector<std::string> levels;
    Script script;
    std::uint32_t level;
};

class PageKeyTest : public MainLoopTest, public testing::WithParamInterface<PageCase> {};

TEST_P(PageKeyTest, BrowsesAsTheWheel)
{
    const PageCase& c = GetParam();
    start(c.levels);
    ASSERT_TRUE(replay(Script(c.script)));
    // Only the level number is compared here; PageKeysReplaceTheBoardAsTheWheel looks at the board
    // itself.
    EXPECT_EQ(gameState.currentLevel, c.level);
}

// Three levels tell the directions apart: from level 1, Page Down gives 2 and Page Up wraps to 3.
// With two levels both would give 2.
const std::vector<std::string> threeLevels{StandardExample, ExtendedExample, "20000000"};

// The keys 1 and 3 make a move, which starts the clock and blocks browsing until u takes the move
// back or l reloads the level. An empty level list still counts as level 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PageKeyTest,
    testing::Values(PageCase{"PageDownGoesToTheNextLevel", threeLevels, keys({PageDown}), 2},
                    PageCase{"PageUpFromTheFirstGoesToTheLast", threeLevels, keys({PageUp}), 3},
                    PageCase{"PageDownFromTheLastGoesToTheFirst", threeLevels, keys({PageUp, PageDown}), 1},
                    PageCase{"OneLevelPerKey", threeLevels, keys({PageDown, PageDown}), 3},
                    PageCase{"OnlyLevelReloadsItself", {StandardExample}, keys({PageUp, PageDown}), 1},
                    PageCase{"NoLevelStaysOn1", {}, keys({PageUp, PageDown}), 1},
                    PageCase{"NotWhileTheClockRuns", threeLevels, keys({"1", "3", PageDown}), 1},
                    PageCase{"AgainAfterUndoToTheStart", threeLevels, keys({"1", "3", "u", PageDown}), 2},
                    PageCase{"AgainAfterReload", threeLevels, keys({"1", "3", "l", PageDown}), 2}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(MainLoopTest, PageKeysReplaceTheBoardAsTheWheel)
{
    start(threeLevels);
    // A pick alone is no move, so Page Down still browses, and the pick must not carry over to the
    // new board.
    replay(keys({"2", PageDown}));
    EXPECT_EQ(formatLevelString(), ExtendedExample);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    replay(keys({PageUp}));
    EXPECT_EQ(formatLevelString(), StandardExample);
}

TEST_F(MainLoopTest, DigitBeyondTheColumnsDrawsNothing)
{
    start({StandardExample});
    // Lets a pass go by first, so that a frame still due from the start cannot paint over the
    // marker.
    replay(Script().idle());
    paintMarker();
    // The board has three columns, so 4 and 9 name none. The last key has the two-character form
    // of the page keys but a different second character.
    replay(keys({"4", "9",
                 "\xff"
                 "R"}));
    EXPECT_TRUE(markerSurvived());
}

// In the editor the play keys leave board, pick, level and frame alone;
// h gives the solver's verdict there (hint_test).
TEST_F(MainLoopTest, PlayKeysDoNothingInTheEditor)
{
    start(threeLevels);
    // Gives the editor a pick with both column and row, so that a key which drops or moves it
    // shows up below.
    replay(Script().key("e").pick(2, 2));
    // A copy, since the keys that follow act on gameState itself.
    const Selection picked = gameState.selection;
    for (const char* key : {"1", "2", "3", "8", "0", " ", PageUp, PageDown}) {
        // Painted afresh for each key, so that a failure names the key that drew. This also
        // catches page keys that browse: Page Up and then Page Down would end on level 1 again and
        // pass the level check below.
        paintMarker();
        replay(Script().key(key));
        EXPECT_TRUE(markerSurvived()) << "key " << key;
    }
    // Checked once after all the keys, so a change made by one of them and not undone by a later
    // one is found here.
    EXPECT_EQ(formatLevelString(), StandardExample);
    EXPECT_EQ(gameState.selection.selectedColumn, picked.selectedColumn);
    EXPECT_EQ(gameState.selection.selectedRow, picked.selectedRow);
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(noticesShown(), 0);
}

} // namespace
