// The main loop replayed on the headless layer and the virtual clock. A case
// is a level file, a script of inputs (each applied before one pass) and the
// state expected afterwards: the board as a level string, the counters, the
// level number, the clock, how many notices held the loop, and the file.
// Every case runs twice: through the loop that rests between inputs, with
// each input coming when the polling loop would take it, and through the
// plain polling loop.
#include "play/loop_fixture.h"

namespace {

// --- whole games --------------------------------------------------------------

struct GameCase {
    // Becomes part of the test's name through tableName, so it must be unique in its table and
    // hold nothing but letters, digits and underscores.
    const char* name;
    std::vector<std::string> levels;
    Script script;
    // Expected level string once the script is done. A solving move loads the next level within
    // its own pass, so a solved case expects that level's layout here, with moves 0 and the clock
    // stopped.
    std::string board;
    std::uint32_t moves;
    std::uint32_t level;
    bool clockRuns;
    // Exact number of two-second notices. noticesShown works it out from the virtual time left
    // after 10 ms per input and gives -1 when that is no multiple of the pause, so a stray wait
    // fails the case as well.
    long long notices;
};

class GameReplayTest : public LoopTable<GameCase> {};

// Plays one row of the table from level 1 and compares the end state alone; what happens after
// single inputs is covered by the comparison tests further down.
TEST_P(GameReplayTest, EndsInTheExpectedState)
{
    const GameCase& c = param();
    start(c.levels);
    // The script is copied because the parameter is const and shared, while replay moves the
    // inputs out of the script it is given. The ASSERT also fails a case whose loop ends before
    // its last input.
    ASSERT_TRUE(replay(Script(c.script)));
    EXPECT_EQ(formatLevelString(), c.board);
    EXPECT_EQ(gameState.moveCount, c.moves);
    EXPECT_EQ(gameState.currentLevel, c.level);
    // A startTime of 0 stands for a stopped clock. The first counted move sets it, and loading a
    // level puts it back to 0.
    EXPECT_EQ(gameState.startTime > 0, c.clockRuns);
    EXPECT_EQ(noticesShown(), c.notices);
}

// In the Standard strings here the first digit is the column count, then each column gives its
// goal colour, its capacity less one and its slots from the bottom. StandardExample reads 3, then
// 1 2 120, then 2 2 210, then 0 0 0: capacities 3, 3 and 1, with column 3 empty.
const std::vector<std::string> threeLevels{StandardExample, ExtendedExample, "20000000"};

// The first row traced, slots from the bottom: column 1 holds 1,2, column 2 holds 2,1 and column 3
// nothing. Moving 1 to 3 leaves 1 / 2,1 / 2. Moving 2 to 1 gives 1,1 / 2 / 2, where the second row
// stops unsolved. Moving 3 to 2 gives 1,1 / 2,2 / empty, which matches the goals, so one notice is
// shown and level 2 loads. In the row of refused moves the last one fails because column 3 has one
// slot and is full.
INSTANTIATE_TEST_SUITE_P(
    Table, GameReplayTest,
    testing::Combine(
        bothLoops,
        testing::Values(GameCase{.name = "StandardExampleSolvedInThreeMoves",
                                 .levels = threeLevels,
                                 .script = Script().move(1, 3).move(2, 1).move(3, 2),
                                 .board = ExtendedExample,
                                 .moves = 0,
                                 .level = 2,
                                 .clockRuns = false,
                                 .notices = 1},
                        GameCase{.name = "TwoMovesAreNotASolution",
                                 .levels = threeLevels,
                                 .script = Script().move(1, 3).move(2, 1),
                                 .board = "31211022200002",
                                 .moves = 2,
                                 .level = 1,
                                 .clockRuns = true,
                                 .notices = 0},
                        GameCase{.name = "ExtendedExampleSolvedInOneMove",
                                 .levels = {ExtendedExample, StandardExample},
                                 .script = Script().move(2, 1),
                                 .board = StandardExample,
                                 .moves = 0,
                                 .level = 2,
                                 .clockRuns = false,
                                 .notices = 1},
                        GameCase{.name = "SolvingTheLastLevelWrapsToTheFirst",
                                 .levels = {StandardExample, ExtendedExample},
                                 .script = Script().roll(-1).move(2, 1),
                                 .board = StandardExample,
                                 .moves = 0,
                                 .level = 1,
                                 .clockRuns = false,
                                 .notices = 1},
                        GameCase{.name = "SolvingTheOnlyLevelReloadsIt",
                                 .levels = {ExtendedExample},
                                 .script = Script().move(2, 1),
                                 .board = ExtendedExample,
                                 .moves = 0,
                                 .level = 1,
                                 .clockRuns = false,
                                 .notices = 1},
                        GameCase{.name = "FurtherRightPressesMoveFromTheSameSource",
                                 .levels = threeLevels,
                                 .script = Script().pick(1).moveTo(3).moveTo(2),
                                 .board = "31200022211002",
                                 .moves = 2,
                                 .level = 1,
                                 .clockRuns = true,
                                 .notices = 0},
                        GameCase{.name = "RefusedMovesChangeNothing",
                                 .levels = threeLevels,
                                 .script = Script().moveTo(2).move(1, 1).pick(1).click(4, 2).move(1, 3).move(2, 3),
                                 .board = "31210022210002",
                                 .moves = 1,
                                 .level = 1,
                                 .clockRuns = true,
                                 .notices = 0},
                        GameCase{.name = "MoveFromAnEmptyColumnCountsAndStartsTheClock",
                                 .levels = threeLevels,
                                 .script = Script().move(3, 1),
                                 .board = StandardExample,
                                 .moves = 1,
                                 .level = 1,
                                 .clockRuns = true,
                                 .notices = 0},
                        GameCase{.name = "EmptyFileShowsEightEmptyColumnsAndAnyMoveSolves",
                                 .levels = {},
                                 .script = Script().move(1, 2),
                                 .board = "8" + std::string(24, '0'),
                                 .moves = 0,
                                 .level = 1,
                                 .clockRuns = false,
                                 .notices = 1})),
    tableName<GameCase>);

// --- mouse: button bits and hit test -------------------------------------------

struct ButtonCase {
    const char* name;
    Script script;
    // 0 means no column is picked, which is also the state after a level is loaded.
    std::uint8_t selectedColumn;
    std::uint32_t moves;
};

class ButtonTest : public LoopTable<ButtonCase> {};

// A press is seen when the button bits change to exactly 1 (left) or exactly 2 (right). Going from
// 3 to 2 therefore counts as a right press although a button was let go, while 3, 0 and any value
// with the middle bit 4 do nothing.
TEST_P(ButtonTest, OnlyChangesToExactlyOneButtonAct)
{
    const ButtonCase& c = param();
    start({StandardExample});
    ASSERT_TRUE(replay(Script(c.script)));
    EXPECT_EQ(gameState.selection.selectedColumn, c.selectedColumn);
    EXPECT_EQ(gameState.moveCount, c.moves);
}

// Pointer positions over the three columns at the height of their lowest slot: x 96, 196 and 296,
// y 372 - 28 * 2 = 316. Row 2 is slot 1, because row 1 is the goal strip.
const int x1 = columnMiddle(1), x2 = columnMiddle(2), x3 = columnMiddle(3), slot1 = rowMiddle(2);

// Pressing left, then right while left is held, reads as 1 and then 3, and a lost reading leaves
// the last bits standing. That is why the final row, with bit 1 before and after the gap, picks
// nothing new at column 2, whereas the row before it goes from 0 to 1 across the gap and does
// pick.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonTest,
    testing::Combine(
        bothLoops,
        testing::Values(ButtonCase{.name = "BothAtOnceDoNothing",
                                   .script = Script().mouse(x1, slot1, 3).buttons(0),
                                   .selectedColumn = 0,
                                   .moves = 0},
                        ButtonCase{.name = "LeftReleasedWhileRightHeldIsARightPress",
                                   .script = Script().pick(1).mouse(x3, slot1, 3).buttons(2).buttons(0),
                                   .selectedColumn = 1,
                                   .moves = 1},
                        ButtonCase{.name = "RightReleasedWhileLeftHeldIsALeftPress",
                                   .script = Script().mouse(x2, slot1, 3).buttons(1),
                                   .selectedColumn = 2,
                                   .moves = 0},
                        ButtonCase{
                            .name = "MiddleAloneOrWithOthersDoesNothing",
                            .script = Script().pick(1).mouse(x3, slot1, 4).buttons(5).buttons(6).buttons(7).buttons(0),
                            .selectedColumn = 1,
                            .moves = 0},
                        ButtonCase{.name = "HeldLeftActsOnce",
                                   .script = Script().mouse(x1, slot1, 1).idle(3).mouse(x2, slot1, 1).idle(),
                                   .selectedColumn = 1,
                                   .moves = 0},
                        ButtonCase{.name = "HeldRightActsOnce",
                                   .script = Script().pick(1).mouse(x3, slot1, 2).idle(3).mouse(x2, slot1, 2),
                                   .selectedColumn = 1,
                                   .moves = 1},
                        ButtonCase{.name = "ReleaseDoesNothing",
                                   .script = Script().mouse(x1, slot1, 1).mouse(x2, slot1, 0),
                                   .selectedColumn = 1,
                                   .moves = 0},
                        ButtonCase{.name = "ButtonHeldWhenReadingsResumeCounts",
                                   .script = Script().mouse(x2, slot1, 0).absent().buttons(1),
                                   .selectedColumn = 2,
                                   .moves = 0},
                        ButtonCase{.name = "NoReadingKeepsThePreviousButtons",
                                   .script = Script().mouse(x1, slot1, 1).absent().mouse(x2, slot1, 1),
                                   .selectedColumn = 1,
                                   .moves = 0})),
    tableName<ButtonCase>);

struct HitCase {
    const char* name;
    std::string level;
    int x, y;
    // Column 0 means the press missed the columns. Row 0 with a column set means it fell inside
    // the column's area but on neither goal strip nor slot, for instance above the top slot.
    std::uint8_t column, row;
};

class HitTest : public LoopTable<HitCase> {};

// The table pins the edges of the hit areas. Column 1 takes x 46 to 145 and column 2 starts at
// 146; the area runs from y 10 to 365. Rows are 28 high and count upward: the goal strip takes y
// 331 to 358, slot 1 takes 303 to 330 and so on up to the column's capacity.
TEST_P(HitTest, LeftPressPicksColumnAndRow)
{
    const HitCase& c = param();
    start({c.level});
    // Starts from a pick with the target layer set, which no row of the table expects at the end,
    // so a press that leaves the old selection in place fails, including one that hits nothing.
    gameState.selection = {3, 3, 1};
    // The button is not released: the pick must come from the press itself.
    ASSERT_TRUE(replay(Script().mouse(c.x, c.y, 1)));
    EXPECT_EQ(gameState.selection.selectedColumn, c.column);
    EXPECT_EQ(gameState.selection.selectedRow, c.row);
    EXPECT_EQ(gameState.selection.targetLayerPicked, 0);
}

// The Standard example: columns of capacity 3, 3 and 1; the window is 400 high.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTest,
    testing::Combine(
        bothLoops,
        testing::Values(
            HitCase{
                .name = "X45IsLeftOfTheColumns", .level = StandardExample, .x = 45, .y = 316, .column = 0, .row = 0},
            HitCase{.name = "X46IsColumn1", .level = StandardExample, .x = 46, .y = 316, .column = 1, .row = 2},
            HitCase{.name = "X145IsColumn1", .level = StandardExample, .x = 145, .y = 316, .column = 1, .row = 2},
            HitCase{.name = "X146IsColumn2", .level = StandardExample, .x = 146, .y = 316, .column = 2, .row = 2},
            HitCase{.name = "BeyondTheLastColumn", .level = StandardExample, .x = 346, .y = 316, .column = 0, .row = 0},
            HitCase{.name = "Y9IsAboveTheArea", .level = StandardExample, .x = 96, .y = 9, .column = 0, .row = 0},
            HitCase{
                .name = "Y10IsInsideAboveTheSlots", .level = StandardExample, .x = 96, .y = 10, .column = 1, .row = 0},
            HitCase{.name = "Y365IsInsideRow0", .level = StandardExample, .x = 96, .y = 365, .column = 1, .row = 0},
            HitCase{.name = "Y366IsBelowTheArea", .level = StandardExample, .x = 96, .y = 366, .column = 0, .row = 0},
            HitCase{.name = "Y359IsRow0", .level = StandardExample, .x = 96, .y = 359, .column = 1, .row = 0},
            HitCase{.name = "Y358IsTheGoalStrip", .level = StandardExample, .x = 96, .y = 358, .column = 1, .row = 1},
            HitCase{.name = "Y331IsTheGoalStrip", .level = StandardExample, .x = 96, .y = 331, .column = 1, .row = 1},
            HitCase{.name = "Y330IsSlot1", .level = StandardExample, .x = 96, .y = 330, .column = 1, .row = 2},
            HitCase{.name = "TopSlotOfColumn1", .level = StandardExample, .x = 96, .y = 274, .column = 1, .row = 4},
            HitCase{
                .name = "AboveTheTopSlotIsRow0", .level = StandardExample, .x = 96, .y = 246, .column = 1, .row = 0},
            HitCase{
                .name = "AboveTheOnlySlotIsRow0", .level = StandardExample, .x = 296, .y = 302, .column = 3, .row = 0},
            HitCase{.name = "ExtendedHasNoGoalRow", .level = ExtendedExample, .x = 96, .y = 340, .column = 1, .row = 0},
            HitCase{.name = "ExtendedSlot2", .level = ExtendedExample, .x = 96, .y = 290, .column = 1, .row = 3})),
    tableName<HitCase>);

// An Extended slot has a piece and a target, and targetLayerPicked tells which of them is
// selected. Pressing the selected slot again flips the layer; pressing any other slot goes back to
// the piece.
TEST_P(LoopTest, ExtendedSecondPressOnTheSlotPicksItsTarget)
{
    start({ExtendedExample});
    const auto pickedLayer = [] { return int(gameState.selection.targetLayerPicked); };

    replay(Script().pick(1, 2));
    EXPECT_EQ(pickedLayer(), 0);
    replay(Script().pick(1, 2));
    EXPECT_EQ(pickedLayer(), 1);
    EXPECT_EQ(gameState.selection.selectedRow, 2);
    replay(Script().pick(1, 2));
    EXPECT_EQ(pickedLayer(), 0) << "a third press goes back to the piece";
    // The press before left the piece picked, so the first pick here flips to the target. The
    // second one therefore proves that a new slot resets the layer and does not merely keep a 0.
    replay(Script().pick(1, 2).pick(1, 3));
    EXPECT_EQ(pickedLayer(), 0) << "another slot picks its piece";
    EXPECT_EQ(gameState.selection.selectedRow, 3);

    // A right press on the picked slot inverts as well, and moves nothing.
    replay(Script().click(1, 2, 3));
    // Source and target are the same column here, so the press is refused as a move, yet it still
    // goes through the selection code and flips the layer.
    EXPECT_EQ(pickedLayer(), 1);
    EXPECT_EQ(gameState.moveCount, 0u);
    // The same row of another column is another slot.
    replay(Script().pick(2, 3));
    EXPECT_EQ(pickedLayer(), 0);
}

// The row comes from the latest press of either button, the column from the latest left press. The
// editor's wheel works on this pair, so after a move it acts on the source column at the row of
// the right press.
TEST_P(LoopTest, RightPressSetsTheRowButKeepsTheSource)
{
    start({StandardExample});
    replay(Script().pick(1, 3).click(3, 2, 2));
    EXPECT_EQ(gameState.selection.selectedColumn, 1);
    // Row 2 is from the right press on column 3; the pick on column 1 had set row 3.
    EXPECT_EQ(gameState.selection.selectedRow, 2);
    EXPECT_EQ(formatLevelString(), "31210022210002");
}

// --- the play wheel --------------------------------------------------------------

struct WheelCase {
    const char* name;
    std::vector<std::string> levels;
    // Script::roll adds to a running counter as a real wheel does, so the loop sees the difference
    // between readings. A negative difference goes to the next level, a positive one to the level
    // before.
    Script script;
    std::uint32_t level;
    long long notices = 0;
};

class PlayWheelTest : public LoopTable<WheelCase> {};

// The size of a wheel change does not matter: roll(-3) read in one pass is one step, while two
// roll(-1) in two passes are two. With the clock running the change is used up without effect, so
// stopping the clock with l afterwards must not bring it back.
TEST_P(PlayWheelTest, BrowsesOneLevelPerPass)
{
    const WheelCase& c = param();
    start(c.levels);
    ASSERT_TRUE(replay(Script(c.script)));
    EXPECT_EQ(gameState.currentLevel, c.level);
    // Browsing itself shows no notice; the one expected in the table belongs to the l key.
    EXPECT_EQ(noticesShown(), c.notices);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayWheelTest,
    testing::Combine(
        bothLoops,
        testing::Values(
            WheelCase{.name = "DownGoesToTheNextLevel", .levels = threeLevels, .script = Script().roll(-1), .level = 2},
            WheelCase{
                .name = "UpFromTheFirstGoesToTheLast", .levels = threeLevels, .script = Script().roll(1), .level = 3},
            WheelCase{.name = "DownFromTheLastGoesToTheFirst",
                      .levels = threeLevels,
                      .script = Script().roll(1).roll(-1),
                      .level = 1},
            WheelCase{
                .name = "SeveralNotchesMakeOneStep", .levels = threeLevels, .script = Script().roll(-3), .level = 2},
            WheelCase{
                .name = "OneStepPerPass", .levels = threeLevels, .script = Script().roll(-1).roll(-1), .level = 3},
            WheelCase{.name = "OnlyLevelReloadsItself",
                      .levels = {StandardExample},
                      .script = Script().roll(1).roll(-1),
                      .level = 1},
            WheelCase{.name = "NoLevelUpStaysOn1", .levels = {}, .script = Script().roll(1), .level = 1},
            WheelCase{.name = "NoLevelDownStaysOn1", .levels = {}, .script = Script().roll(-1).roll(-1), .level = 1},
            WheelCase{.name = "DroppedWhileTheClockRuns",
                      .levels = threeLevels,
                      .script = Script().move(1, 3).roll(-1),
                      .level = 1},
            WheelCase{.name = "DroppedChangeIsNotAppliedLater",
                      .levels = threeLevels,
                      .script = Script().move(1, 3).roll(-1).key("l").idle(2),
                      .level = 1,
                      .notices = 1},
            WheelCase{.name = "NoReadingKeepsThePreviousWheel",
                      .levels = threeLevels,
                      .script = Script().roll(-3).absent().buttons(0),
                      .level = 2})),
    tableName<WheelCase>);

TEST_P(LoopTest, BrowsingLoadsTheLevelAndTakesItsLayout)
{
    start(threeLevels);
    // Set by hand so that the check for 0 below proves that browsing clears the pick.
    gameState.selection.selectedColumn = 2;
    replay(Script().roll(-1));
    EXPECT_EQ(formatLevelString(), ExtendedExample);
    EXPECT_EQ(gameState.startLayout, ExtendedExample);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
}

// --- keys ----------------------------------------------------------------------

TEST_P(LoopTest, SaveThenReloadBringsThePositionBack)
{
    // Two levels, so that the file check shows that s rewrites the record of the current level and
    // leaves its neighbour as it was.
    start({StandardExample, ExtendedExample});
    replay(Script().move(1, 3).key("s"));
    EXPECT_EQ(fileBytes(), record("31210022210002") + record(ExtendedExample));
    EXPECT_EQ(gameState.moveCount, 1u) << "saving leaves counters and clock alone";
    EXPECT_GT(gameState.startTime, 0);

    // The extra move takes the board away from the saved position; without it the reload could do
    // nothing and still pass.
    replay(Script().move(2, 1).key("l"));
    EXPECT_EQ(formatLevelString(), "31210022210002");
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(gameState.startTime, 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    // The start layout remains the level as it was entered. Neither saving over the record nor
    // reloading it replaces this text, although the board now comes from the saved position.
    EXPECT_EQ(gameState.startLayout, StandardExample);
    // One notice for s and one for l.
    EXPECT_EQ(noticesShown(), 2);
}

TEST_P(LoopTest, SaveOnAFullDeviceWritesNothingAndStillHoldsTheLoop)
{
    // /dev/full opens for writing but fails the write with a full-device error. The link has to be
    // there before the game starts, and start() is avoided because it would write the level file
    // itself. TearDown removes the link and not the device.
    std::filesystem::create_symlink("/dev/full", LevelFileName);
    startGame();
    replay(Script().key("s"));
    // A failed save shows its notice like one that worked, so the loop is held for the same two
    // seconds.
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_EQ(formatLevelString(), "8" + std::string(24, '0'));
}

TEST_P(LoopTest, IgnoredKeysDoNothingAndDrawNothing)
{
    start({StandardExample});
    // The first pass draws a frame whatever the input, so it is run off before a marker can tell
    // anything.
    replay(Script().idle());
    // Letters count in lower case alone, and x does nothing outside the editor. The literals are
    // split after \xff because a hex escape takes in all hex digits that follow: written in one
    // piece, the e would become part of the number.
    for (const char* key : {"S", "L", "E", "N", "X",
                            "\xff"
                            "k",
                            "\xff"
                            "e",
                            "\xff"
                            "s",
                            "x", "q"}) {
        // Painted afresh for each key, so that a frame is blamed on the key that caused it.
        paintMarker();
        replay(Script().key(key));
        EXPECT_TRUE(markerSurvived()) << "key " << key;
    }
    EXPECT_EQ(gameState.editMode, 0);
    EXPECT_EQ(noticesShown(), 0);
    EXPECT_EQ(fileBytes(), record(StandardExample));
}

TEST_P(LoopTest, EscapeEndsThePassAtOnce)
{
    start({StandardExample, ExtendedExample});
    replay(Script().idle());
    paintMarker();
    // Mouse and key are put in together and runPass is called directly, because a script applies
    // one input per pass. The reading carries both a press on column 2 and a wheel notch, either
    // of which would show if the pass went on.
    injectMouse(x2, slot1, -1, 1);
    injectKey("\x1b");
    EXPECT_FALSE(runPass());
    EXPECT_EQ(gameState.selection.selectedColumn, 0) << "the press of that pass is not seen";
    EXPECT_EQ(gameState.currentLevel, 1u) << "nor its wheel";
    EXPECT_TRUE(markerSurvived()) << "nor is a frame drawn";

    // replay stops at the pass that reads Escape, so the move after it is not even put in.
    EXPECT_FALSE(replay(Script().key("\x1b").move(1, 3)));
    EXPECT_EQ(gameState.moveCount, 0u) << "the loop has ended";
}

TEST_P(LoopTest, EditorKeysAndTheirRedraws)
{
    start({StandardExample, ExtendedExample});
    replay(Script().idle());

    paintMarker();
    // Outside the editor n adds no level, as the count below shows, but the key still causes a
    // redraw.
    replay(Script().key("n"));
    EXPECT_FALSE(markerSurvived()) << "n in play mode still asks for a frame";
    EXPECT_EQ(gameState.levelCount, 2u);

    // Reloads in play mode, which accounts for the single notice counted further down.
    replay(Script().key("l"));
    paintMarker();
    replay(Script().key("e"));
    EXPECT_FALSE(markerSurvived()) << "e asks for a frame";
    EXPECT_EQ(gameState.editMode, 1);

    paintMarker();
    replay(Script().key("l"));
    EXPECT_FALSE(markerSurvived()) << "l in the editor loads nothing but asks for a frame";
    EXPECT_EQ(noticesShown(), 1);

    paintMarker();
    replay(Script().key("x"));
    EXPECT_FALSE(markerSurvived());
    EXPECT_EQ(board.mode, Extended);

    paintMarker();
    // The new level gets the number after the last one and becomes the current level in memory
    // alone. Its layout 1000 is one column of one empty slot; the file grows when s is pressed.
    replay(Script().key("n"));
    EXPECT_FALSE(markerSurvived());
    EXPECT_EQ(gameState.levelCount, 3u);
    EXPECT_EQ(gameState.currentLevel, 3u);
    EXPECT_EQ(gameState.startLayout, "1000");
    EXPECT_EQ(fileBytes(), record(StandardExample) + record(ExtendedExample)) << "n writes nothing";

    replay(Script().key("s"));
    // Saving level 3 with two records in the file appends the third.
    EXPECT_EQ(fileBytes(), record(StandardExample) + record(ExtendedExample) + record("1000"));
    EXPECT_EQ(noticesShown(), 2);

    paintMarker();
    replay(Script().key("e"));
    EXPECT_FALSE(markerSurvived());
    EXPECT_EQ(gameState.editMode, 0);
}

// --- the editor inside the loop -------------------------------------------------

TEST_P(LoopTest, EditorWheelFollowsThePickAndRedrawsEachStep)
{
    start({StandardExample});
    replay(Script().key("e"));

    // Runs a script and tells whether at least one frame was drawn. The script is taken by
    // reference because replay empties its inputs but leaves its pointer and wheel position for
    // the next step.
    const auto step = [this](Script& script) {
        paintMarker();
        replay(script);
        return !markerSurvived();
    };
    // One script serves the whole test: its wheel counter has to run on. A new Script would start
    // again at 0, and the loop would read the jump back as another turn of the wheel.
    Script s;
    // With nothing picked the wheel changes the number of columns: down adds one, 3 to 4, and the
    // two upward steps that follow take it to 2.
    EXPECT_TRUE(step(s.roll(-1)));
    EXPECT_EQ(board.columnCount, 4);
    EXPECT_TRUE(step(s.roll(1).roll(1)));
    EXPECT_EQ(board.columnCount, 2);

    // Row 0, which is neither goal strip nor slot, makes the wheel change the column's capacity,
    // here from 3 to 4.
    replay(s.pick(1, 0));
    EXPECT_TRUE(step(s.roll(-1)));
    EXPECT_EQ(board.capacity[1], 4);

    // Row 1 is the goal strip and the wheel changes its colour. Up counts down and wraps: 1 to 0,
    // then 0 to 8.
    replay(s.pick(1, 1));
    EXPECT_TRUE(step(s.roll(1)));
    EXPECT_EQ(board.piece[1][0], 0) << "the goal colour";
    EXPECT_TRUE(step(s.roll(1)));
    EXPECT_EQ(board.piece[1][0], 8);

    // Row 2 is slot 1, which holds colour 2 and goes up to 3.
    replay(s.pick(2, 2));
    EXPECT_TRUE(step(s.roll(-3)));
    EXPECT_EQ(board.piece[2][1], 3) << "three notches, one step";
    // Read by column: 2 columns; goal 8, capacity digit 3 for four slots, slots 1200; goal 2,
    // capacity digit 2 for three slots, slots 310.
    EXPECT_EQ(formatLevelString(), "283120022310");
}

// In play the wheel is dropped once the clock runs; in the editor it goes on working, and a move
// there counts and starts the clock as usual.
TEST_P(LoopTest, EditorWheelWorksWhileTheClockRuns)
{
    start({StandardExample});
    replay(Script().key("e").move(1, 3).roll(-1));
    EXPECT_GT(gameState.startTime, 0);
    EXPECT_EQ(gameState.moveCount, 1u);
    // The move leaves column 1 and row 2 selected, so the notch raises the lowest slot of column 1
    // from 1 to 2.
    EXPECT_EQ(board.piece[1][1], 2) << "the source column stays picked with the pressed row";
}

// Solving counts in the editor too. The next level is loaded as in play, and edit mode is kept
// across the load.
TEST_P(LoopTest, SolvedInTheEditorLoadsTheNextLevelWithTheEditorOn)
{
    start({ExtendedExample, StandardExample});
    replay(Script().key("e").move(2, 1));
    EXPECT_EQ(gameState.editMode, 1);
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(formatLevelString(), StandardExample);
    EXPECT_EQ(gameState.startLayout, StandardExample);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(gameState.startTime, 0);
    EXPECT_EQ(noticesShown(), 1);
}

// The notice is drawn over the fresh frame of the solved board and then hidden
// by the next level's frame in the same pass, so it is caught on the wall
// clock by a watcher while the loop holds for it.
TEST_P(LoopTest, SolvedNoticeShowsMovesAndClockOverTheSolvedFrame)
{
    viewtest::glyphs(); // built on scratch screens, so before the game's window
    openHeadlessGameWindow();
    // On the virtual clock a notice takes no real time, so a second thread would have no chance to
    // see it. start() comes after the switch so that times set from here on are wall-clock times.
    useWallClock();
    start({StandardExample, ExtendedExample});
    // Stops one move short of the solution with column 3 already picked, so that the pass under
    // watch has nothing to do but make the last move.
    ASSERT_TRUE(replay(Script().move(1, 3).move(2, 1).pick(3)));
    gameState.startTime = clockSeconds() - 65.6; // shown as 66 seconds

    // Read by the watcher while this thread sets it, hence atomic. The plain variables caught and
    // notice are read here only after join, which orders the accesses.
    std::atomic<bool> passesDone{false};
    bool caught = false;
    Image notice;
    std::thread watcher([&] {
        while (!passesDone) {
            Image shot = captureScreen();
            // The frame's bottom right corner is the notice's last pixel.
            if (viewtest::pixelAt(shot, 569, 223) == 0x000000 && viewtest::pixelAt(shot, 570, 224) == 0xFFFFFF) {
                // The last pixel of the notice being present means the text inside it is complete
                // as well, so this shot can be compared whole.
                notice = std::move(shot);
                caught = true;
                return;
            }
            // A notice stays for two seconds, so a look about every millisecond has plenty of
            // chances to catch it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    replay(Script().moveTo(2));
    // Ends the watcher when it has caught nothing. No ASSERT may stand between the thread's start
    // and join: returning with a joinable thread would terminate the program.
    passesDone = true;
    watcher.join();

    viewtest::Reference ref;
    ref.fill(0, 0, 899, 399, 0x7B4612); // no tile files: the tiles paint nothing
    // The frame around column 3, picked before the last move. The status bar below must already
    // read 3 moves, which shows that the solved board was drawn before the notice covered it.
    ref.outline(246, 25, 345, 365, 0xFF0000);
    ref.statusBar("LEVEL:   1", "Schritte:       3", "Zeit: 00:01:06");
    ref.fill(330, 184, 570, 224, 0xFFFFFF);
    ref.text(402, 196, "GRATULATION!", 0x000000);
    ref.text(342, 206, "3 Schritte in 00:01:06", 0x000000);
    ref.outline(331, 185, 569, 223, 0x000000);
    ASSERT_TRUE(caught) << "no solved notice";
    EXPECT_TRUE(viewtest::sameFrame(notice, ref.image()));

    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(formatLevelString(), ExtendedExample);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(gameState.startTime, 0);
}

// --- redraw timing ---------------------------------------------------------------

TEST_P(LoopTest, PassWithoutChangesDrawsNothing)
{
    start({StandardExample});
    paintMarker();
    replay(Script().idle());
    EXPECT_FALSE(markerSurvived()) << "the first pass draws the first frame";

    paintMarker();
    // A pointer moving without buttons and a missing reading change nothing on the board, so they
    // must not cause a frame either.
    replay(Script().idle(100).mouse(500, 200, 0).absent());
    EXPECT_TRUE(markerSurvived());
}

TEST_P(LoopTest, RunningClockRedrawsAfterHalfASecond)
{
    start({StandardExample});
    replay(Script().move(1, 3));
    paintMarker();
    // The frame is drawn in the pass of the right press. The release comes 10 ms later and the
    // idle passes after that, so idle pass 48 runs 0.49 s after the frame and pass 51 at 0.52 s.
    // The exact half second is stepped over without a check.
    replay(Script().idle(48));
    EXPECT_TRUE(markerSurvived()) << "0.49 s after the last frame";
    replay(Script().idle(3));
    EXPECT_FALSE(markerSurvived()) << "0.52 s after the last frame";

    paintMarker();
    // One fewer than before, because the three passes above may already include one or two after
    // the clock frame.
    replay(Script().idle(47));
    EXPECT_TRUE(markerSurvived()) << "the next tick counts from the clock frame";
    replay(Script().idle(3));
    EXPECT_FALSE(markerSurvived());
}

// The half second runs from a reading taken after the frame, so a notice held
// earlier in the pass does not bring the next tick forward.
TEST_P(LoopTest, ClockTickCountsFromTheFrameAfterANotice)
{
    start({StandardExample});
    replay(Script().move(1, 3).key("s"));
    paintMarker();
    // The frame belongs to the pass of s itself, so the first idle pass is 10 ms after it and the
    // 49th 0.49 s. Counted from before the two-second notice, the tick would have been overdue at
    // once.
    replay(Script().idle(49));
    EXPECT_TRUE(markerSurvived()) << "0.49 s after the frame that followed the notice";
    replay(Script().idle(2));
    EXPECT_FALSE(markerSurvived()) << "0.51 s after it";
}

// --- resting and polling -----------------------------------------------------------

// What the game shows and keeps after an input's pass.
struct Snapshot {
    std::string board;
    std::uint32_t moves, level;
    // Compared exactly: both loops start at the same virtual time and take each input at the same
    // moment, so even this value has to agree to the last bit.
    double startTime;
    std::uint8_t selectedColumn;
    // All pixels of the screen, so a difference in drawing shows up even when the game state
    // agrees.
    std::vector<std::uint32_t> frame;
    std::string file;
    bool operator==(const Snapshot&) const = default;
};

class LoopComparisonTest : public MainLoopTest {
protected:
    // The script under one loop from a fresh start, a snapshot per input.
    std::vector<Snapshot> run(Loop loop, const std::vector<std::string>& levels, const Script& script)
    {
        // Closes the fixture that gtest set up and opens another with the wanted loop. Calls stay
        // paired, since gtest's own TearDown later closes the last one. The new set-up brings an
        // empty directory, cleared game data and the clock back at its start.
        TearDown();
        // Has to be set before SetUp, which hands it to the loop as rest or poll.
        loop_ = loop;
        SetUp();
        // SetUp leaves this count alone, so inputs of an earlier run would otherwise spoil
        // noticesShown.
        passes_ = 0;
        start(levels);
        std::vector<Snapshot> snapshots;
        // Inputs are replayed one at a time to allow a snapshot after each. A recorded input holds
        // its full pointer position and wheel counter, so a new Script for each loses nothing.
        for (const Input& input : script.inputs) {
            Script one;
            one.inputs = {input};
            if (!replay(one))
                break;
            snapshots.push_back({formatLevelString(), gameState.moveCount, gameState.currentLevel, gameState.startTime,
                                 gameState.selection.selectedColumn, captureScreen().pixels, fileBytes()});
        }
        // A run cut short by a failed replay is reported here, with the loop's name, before the
        // two runs are compared.
        EXPECT_EQ(snapshots.size(), script.inputs.size()) << loopName(loop);
        return snapshots;
    }
};

TEST_F(LoopComparisonTest, RestingAndPollingGiveTheSameStatesAndFramesAfterEveryInput)
{
    // Between them the scripts go through solving, saving, reloading, held and missing buttons,
    // editing, and wheel turns with keys that do nothing.
    const struct {
        const char* name;
        std::vector<std::string> levels;
        Script script;
    } scripts[] = {
        {"solved and on to the next level", threeLevels,
         Script().idle(3).move(1, 3).idle(5).move(2, 1).move(3, 2).roll(-1).key("s").idle(2).key("l")},
        {"buttons held, released and absent", threeLevels,
         Script().mouse(96, 316, 1).idle(4).mouse(296, 316, 3).buttons(2).absent().buttons(0).move(1, 2)},
        {"editor", {StandardExample}, Script().key("e").roll(-1).pick(1, 1).roll(1).key("x").key("n").key("s")},
        {"wheel and ignored keys", threeLevels, Script().roll(1).idle(2).key("q").key("L").roll(-2).absent()},
    };
    for (const auto& s : scripts) {
        SCOPED_TRACE(s.name);
        const std::vector<Snapshot> polling = run(Loop::Polling, s.levels, s.script);
        const std::vector<Snapshot> resting = run(Loop::Resting, s.levels, s.script);
        // Stops here on different lengths, as the loop below uses one index for both lists.
        ASSERT_EQ(resting.size(), polling.size());
        for (std::size_t i = 0; i < polling.size(); ++i)
            EXPECT_TRUE(resting[i] == polling[i]) << "after input " << i;
    }
}

// With the clock running and no input, the frames one loop draws: from the
// first clock frame after a move on, the next `count` of them; the resting
// loop must reach each in one pass that rests just past the next tick.
class ClockFrameTest : public LoopComparisonTest {
protected:
    std::vector<std::vector<std::uint32_t>> clockFrames(Loop loop, int count)
    {
        // Used for its end state: one move made, the clock running and no input waiting. Its
        // snapshots are not needed.
        run(loop, {StandardExample}, Script().move(1, 3));
        EXPECT_GT(gameState.startTime, 0);
        paintMarker();
        // Runs up to and including the first clock frame, which is not collected, so that both
        // loops start counting from the same point.
        while (markerSurvived())
            EXPECT_TRUE(runPass());
        std::vector<std::vector<std::uint32_t>> frames;
        long long passes = 0;
        // The polling loop needs about 50 passes of 10 ms per frame, so 12 frames take some 600
        // and the limit of 1000 merely stops a loop that draws nothing.
        while (static_cast<int>(frames.size()) < count && passes < 1000) {
            paintMarker();
            EXPECT_TRUE(runPass());
            ++passes;
            if (loop == Loop::Resting) {
                // A pass draws the frame that is due and then rests until one microsecond past the
                // new tick, where the next frame is due again.
                EXPECT_EQ(micros(), std::llround(gameState.nextClockRedraw * 1e6) + 1)
                    << "pass " << passes << " rests to the tick, with no 10 ms pause before";
            }
            if (!markerSurvived())
                frames.push_back(captureScreen().pixels);
        }
        if (loop == Loop::Resting) {
            EXPECT_EQ(passes, count) << "one pass, so one wait, per clock frame";
        }
        return frames;
    }
};

TEST_F(ClockFrameTest, RestingLoopWaitsOncePerClockFrameAndDrawsThePollingLoopsFrames)
{
    // Twelve frames half a second apart span 5.5 s, enough for the seconds shown to change between
    // the first and the last.
    constexpr int Count = 12;
    const auto polling = clockFrames(Loop::Polling, Count);
    const auto resting = clockFrames(Loop::Resting, Count);
    ASSERT_EQ(polling.size(), static_cast<std::size_t>(Count));
    ASSERT_EQ(resting.size(), polling.size());
    // The frames are compared with == inside EXPECT_TRUE so that a mismatch does not print every
    // pixel.
    for (int i = 0; i < Count; ++i)
        EXPECT_TRUE(resting[i] == polling[i]) << "clock frame " << i;
    EXPECT_FALSE(polling.front() == polling.back()) << "the clock moved on between them";
}

// The resting loop on its own: the clock goes straight to what comes next.
class RestingLoopTest : public MainLoopTest {};

TEST_F(RestingLoopTest, AnIdlePassWaitsForTheNextInputWithTheClockStanding)
{
    start({StandardExample, ExtendedExample});
    // Gets the first frame out of the way; the pass under test then has nothing to draw and goes
    // to rest.
    ASSERT_TRUE(replay(Script().idle()));
    const long long before = micros();
    // Scheduled for a later virtual time, so it is the wait inside the pass that brings it about.
    // The notch of -1 asks for the next level.
    injectAt(clockSeconds() + 7.25, [] { injectMouse(96, 316, -1, 0); });
    ASSERT_TRUE(runPass());
    const long long burst = PassMs * 1000;
    EXPECT_EQ(micros(), before + 7250000 + burst)
        << "one pass rests 7.25 s, to the wheel notch, and 10 ms more for the rest of its burst";
    // The pass looked for input before it rested, so the notch that woke it is left for the pass
    // after.
    EXPECT_EQ(gameState.currentLevel, 1u);
    ASSERT_TRUE(runPass());
    EXPECT_EQ(gameState.currentLevel, 2u) << "the next pass takes it";
    EXPECT_EQ(micros(), before + 7250000 + burst + PassMs * 1000) << "and pauses as a pass that acted does";

    // Nothing will ever come: the wait gives up at once rather than hang.
    ASSERT_TRUE(runPass());
    EXPECT_EQ(micros(), before + 7250000 + burst + PassMs * 1000);
}

TEST_F(RestingLoopTest, AnIdlePassWaitsForTheNextClockFrameWhileTheClockRuns)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().move(1, 3)));
    ASSERT_GT(gameState.startTime, 0);
    // Taken before the pass, since the frame drawn in the pass after next moves this time on.
    const double tick = gameState.nextClockRedraw;
    paintMarker();
    ASSERT_TRUE(runPass());
    EXPECT_GT(clockSeconds(), tick);
    EXPECT_EQ(micros(), std::llround(tick * 1e6) + 1) << "just past the half second, no later";
    EXPECT_TRUE(markerSurvived());
    ASSERT_TRUE(runPass());
    EXPECT_FALSE(markerSurvived()) << "the next pass draws the clock frame";
    // The new tick counts from the clock reading after the frame, which stands one microsecond
    // past the old tick, hence the extra 1e-6.
    EXPECT_DOUBLE_EQ(gameState.nextClockRedraw, tick + 0.5 + 1e-6);

    // A key before the next tick ends the rest at its time.
    const double keyTime = clockSeconds() + 0.2;
    injectAt(keyTime, [] { injectKey("q"); });
    ASSERT_TRUE(runPass());
    // The rest ends exactly at the key. Unlike the mouse reading in the test before, a key brings
    // no further 10 ms of waiting for a burst.
    EXPECT_EQ(micros(), std::llround(keyTime * 1e6));
}

TEST_F(RestingLoopTest, QueuedKeysAreTakenOnePerPassEachWithItsPause)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().idle()));
    // All three keys are waiting before the first pass. Pass n must end n times 10 ms later, so no
    // pass takes two keys and none rests while one is left.
    for (const char* key : {"q", "w", "r"})
        injectKey(key);
    const long long before = micros();
    for (int pass = 1; pass <= 3; ++pass) {
        ASSERT_TRUE(runPass());
        EXPECT_EQ(micros(), before + pass * PassMs * 1000) << "pass " << pass;
    }
    // An empty string means that no key is waiting: the three passes have used up the queue.
    EXPECT_EQ(pollKey(), "");
}

// Makes the TEST_P cases of LoopTest run, once per loop and named after it; without an
// instantiation their bodies would not be executed.
INSTANTIATE_TEST_SUITE_P(Each, LoopTest, bothLoops, [](const auto& info) { return loopName(info.param); });

} // namespace
