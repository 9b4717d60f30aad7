// The editor controls on the board alone: entering and leaving the editor,
// the new level, the board mode switch and every row of the wheel step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "core/board.h"
#include "core/level_string.h"
#include "core/moves.h"
#include "play/editor.h"

namespace {

// A Standard level string is the column count, then for each column its goal colour, its capacity
// less one, and its slots from the bottom up. Here 3 columns: 1|2|120 is goal 1, three slots
// holding 1, 2 and an empty one; 2|2|210 is goal 2 with 2, 1 and an empty one; 0|0|000's like in
// short form, 0|0|0, is goal 0 with one empty slot.
constexpr const char* StandardExample = "31212022210000";
// An Extended string opens with 01, then the column count, and each column gives its capacity less
// one and a target and piece digit per slot. Here 2 columns of two slots: 1|30|00 wants a 3 in its
// first slot and is empty, 1|03|00 has the piece 3 in its first slot and no targets.
constexpr const char* ExtendedExample = "0121300010300";

// Board and game state are globals, so the fixture resets them before each test. The helpers write
// that state directly, without the main loop, and the tests then call the editor functions on it.
class EditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetGameData();
        // The tests read a startTime of 0 as a stopped clock, so the virtual time begins well
        // above 0 to keep a running one distinct.
        useVirtualClock(1000.0);
    }
    // The clock choice outlives the test object; without this, later tests in the same program
    // would still run on virtual time.
    void TearDown() override { useWallClock(); }

    // Sets the level up as number 1 of 1. The start layout is formatted back from the parsed
    // board, so it holds the normal form of the text; entering the editor later restores the board
    // from this layout. Selection and move count are left as they are.
    static void enterLevel(const std::string& text)
    {
        parseLevelString(text);
        gameState.currentLevel = 1;
        gameState.levelCount = 1;
        gameState.startLayout = formatLevelString();
    }

    // Column 0 picks no column, so the wheel changes the column count. With a column, row 0 stands
    // for its capacity and row r for cell index r - 1: in Standard mode row 1 is the goal colour
    // and row 2 the first slot. The casts are needed because braces refuse to narrow an int.
    static void pick(int column, int row, bool targetLayer = false)
    {
        gameState.selection = Selection{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row),
                                        static_cast<std::uint8_t>(targetLayer)};
    }

    // A negative d raises the value and a positive one lowers it, one step per call.
    static void wheel(int d, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            editorWheelStep(d);
    }
};

TEST_F(EditorTest, EnteringUndoesMovesStopsTheClockAndKeepsTheRow)
{
    enterLevel(StandardExample);
    // The top piece 2 of column 1 goes to column 3, then the top 1 of column 2 goes to column 1,
    // so there are two moves for entering to take back.
    tryMove(1, 3);
    tryMove(2, 1);
    // Row and layer flag are set to values other than 0, so that the checks below can tell that
    // only the column is cleared.
    pick(1, 3, true);
    ASSERT_EQ(gameState.moveCount, 2u);
    ASSERT_GT(gameState.startTime, 0);

    toggleEditor();

    EXPECT_EQ(gameState.editMode, 1);
    EXPECT_EQ(formatLevelString(), StandardExample);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(gameState.startTime, 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    EXPECT_EQ(gameState.selection.selectedRow, 3);
    EXPECT_EQ(gameState.selection.targetLayerPicked, 1);
}

TEST_F(EditorTest, LeavingTakesTheEditedBoardAsStartLayout)
{
    enterLevel(StandardExample);
    // Going in and out without an edit has to give back the same layout.
    toggleEditor();
    toggleEditor();
    EXPECT_EQ(gameState.editMode, 0);
    EXPECT_EQ(gameState.startLayout, StandardExample);

    toggleEditor();
    pick(3, 0);
    // Raises the capacity of column 3 from 1 to 2: its part of the string goes from 000 to 0100,
    // which makes the whole one digit longer.
    wheel(-1);
    // Set by hand, since entering has just put the count to 0 and a reset on leaving would not
    // show otherwise.
    gameState.moveCount = 4;
    toggleEditor();
    EXPECT_EQ(gameState.startLayout, "312120222100100");
    EXPECT_EQ(gameState.moveCount, 4u) << "leaving the editor leaves the counters alone";
    EXPECT_EQ(gameState.selection.selectedColumn, 3);

    toggleEditor();
    EXPECT_EQ(formatLevelString(), "312120222100100") << "entering again brings the edited board back";
}

TEST_F(EditorTest, NewLevelIsOneEmptyStandardColumn)
{
    enterLevel(ExtendedExample);
    // Count and current level differ here, so the checks show that the new level goes to the end,
    // as number 6, and not behind level 2.
    gameState.levelCount = 5;
    gameState.currentLevel = 2;
    toggleEditor();
    pick(2, 3, true);

    newLevel();

    EXPECT_EQ(gameState.levelCount, 6u);
    EXPECT_EQ(gameState.currentLevel, 6u);
    // One column with goal 0, capacity digit 0 for a single slot, and that slot empty. Starting
    // from an Extended level also shows that the mode goes back to Standard.
    EXPECT_EQ(gameState.startLayout, "1000");
    EXPECT_EQ(formatLevelString(), "1000");
    EXPECT_EQ(board.mode, Standard);
    EXPECT_EQ(board.columnCount, 1);
    EXPECT_EQ(board.capacity[1], 1);
    EXPECT_EQ(gameState.selection.selectedColumn, 2) << "the pick outlives the new level";

    // The kept pick now names a hidden cell: slot 2 of column 2.
    wheel(-1);
    // The wheel writes to the cell although only one column is in play, and the level string does
    // not show it.
    EXPECT_EQ(board.piece[2][2], 1);
    EXPECT_EQ(formatLevelString(), "1000");
}

TEST_F(EditorTest, BoardModeSwitchClearsThePickAndKeepsBothLayers)
{
    enterLevel(StandardExample);
    toggleEditor();
    pick(2, 1);

    toggleBoardMode();
    EXPECT_EQ(board.mode, Extended);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    EXPECT_EQ(gameState.selection.selectedRow, 0);
    EXPECT_EQ(gameState.selection.targetLayerPicked, 0);
    // After 01 and the 3 columns, column 1 reads 2|01|02|00: capacity 3, then target 0 before each
    // of the pieces 1, 2 and empty. Goal colours have no place in this form.
    EXPECT_EQ(formatLevelString(), "01320102002020100000") << "targets all 0 after a Standard parse";

    pick(1, 2, true);
    // Row 2 with the layer flag is target[1][1]; four steps up take it from 0 to 4.
    wheel(-1, 4);
    EXPECT_EQ(board.target[1][1], 4);

    toggleBoardMode();
    EXPECT_EQ(board.mode, Standard);
    EXPECT_EQ(formatLevelString(), StandardExample) << "goal colours come back unchanged";
    toggleBoardMode();
    EXPECT_EQ(board.target[1][1], 4) << "targets survive the way back";

    // Any switch from this value has to land in a valid mode, and Standard is the one expected.
    board.mode = 2; // left by a failed parse
    toggleBoardMode();
    EXPECT_EQ(board.mode, Standard);
}

// One row of the wheel table: a pick, a direction and the value after each step.
struct WheelCase {
    const char* name;
    const char* level;
    // In the order column, row, target layer flag; an empty pick is column 0 and so the column
    // count.
    Selection pick;
    int d;
    // Called anew after each step, because it has to read the global board as it then is.
    std::function<int()> value;
    int start;
    // Its length also sets how many steps are made.
    std::vector<int> after;
};

// EditorTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EditorWheelTest : public EditorTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(EditorWheelTest, StepsOneValuePerCallAndRedrawsEachTime)
{
    const WheelCase& c = GetParam();
    enterLevel(c.level);
    toggleEditor();
    // Set after entering, which clears the picked column.
    gameState.selection = c.pick;
    // Confirms that the pick and the reader mean the same cell before any step is judged.
    ASSERT_EQ(c.value(), c.start);
    for (std::size_t i = 0; i < c.after.size(); ++i) {
        // Cleared before each step, or a flag left from the step before would pass the check. A
        // step that stops at a limit must ask for a redraw too.
        gameState.redrawNeeded = false;
        editorWheelStep(c.d);
        EXPECT_EQ(c.value(), c.after[i]) << "step " << i + 1;
        EXPECT_TRUE(gameState.redrawNeeded) << "step " << i + 1;
    }
}

// The cycle has nine values, 0 to 8, so ten steps go once round and one further, past the wrap
// from 8 to 0.
const std::vector<int> upFromZero{1, 2, 3, 4, 5, 6, 7, 8, 0, 1};
const std::vector<int> downFromZero{8, 7, 6, 5, 4, 3, 2, 1, 0, 8};

// Counts and capacities stop at their limits, while colours wrap. A 9 can come from a level string
// but not from the wheel: from 9 a step up gives 0 and a step down 8. The size of d does not
// matter, so 5 lowers the count by one only. The target flag takes effect in Extended mode alone;
// in Standard the same pick changes the piece.
INSTANTIATE_TEST_SUITE_P(Table, EditorWheelTest,
                         testing::Values(WheelCase{.name = "ColumnCountUpStopsAt8",
                                                   .level = "6000000000000000000",
                                                   .pick = {},
                                                   .d = -1,
                                                   .value = [] { return int(board.columnCount); },
                                                   .start = 6,
                                                   .after = {7, 8, 8}},
                                         WheelCase{.name = "ColumnCountDownStopsAt1",
                                                   .level = "2000000",
                                                   .pick = {},
                                                   .d = 1,
                                                   .value = [] { return int(board.columnCount); },
                                                   .start = 2,
                                                   .after = {1, 1}},
                                         WheelCase{.name = "SeveralNotchesCountOnce",
                                                   .level = "2000000",
                                                   .pick = {},
                                                   .d = 5,
                                                   .value = [] { return int(board.columnCount); },
                                                   .start = 2,
                                                   .after = {1}},
                                         WheelCase{.name = "CapacityUpStopsAt10",
                                                   .level = "108000000000",
                                                   .pick = {1, 0, 0},
                                                   .d = -1,
                                                   .value = [] { return int(board.capacity[1]); },
                                                   .start = 9,
                                                   .after = {10, 10}},
                                         WheelCase{.name = "CapacityDownStopsAt1",
                                                   .level = "10100",
                                                   .pick = {1, 0, 0},
                                                   .d = 1,
                                                   .value = [] { return int(board.capacity[1]); },
                                                   .start = 2,
                                                   .after = {1, 1}},
                                         WheelCase{.name = "PieceUpCycles",
                                                   .level = "102000",
                                                   .pick = {1, 3, 0},
                                                   .d = -1,
                                                   .value = [] { return int(board.piece[1][2]); },
                                                   .start = 0,
                                                   .after = upFromZero},
                                         WheelCase{.name = "PieceDownCycles",
                                                   .level = "102000",
                                                   .pick = {1, 3, 0},
                                                   .d = 1,
                                                   .value = [] { return int(board.piece[1][2]); },
                                                   .start = 0,
                                                   .after = downFromZero},
                                         WheelCase{.name = "GoalColourIsRow1",
                                                   .level = "102000",
                                                   .pick = {1, 1, 0},
                                                   .d = -1,
                                                   .value = [] { return int(board.piece[1][0]); },
                                                   .start = 0,
                                                   .after = upFromZero},
                                         WheelCase{.name = "NineStepsUpToZero",
                                                   .level = "1009",
                                                   .pick = {1, 2, 0},
                                                   .d = -1,
                                                   .value = [] { return int(board.piece[1][1]); },
                                                   .start = 9,
                                                   .after = {0, 1}},
                                         WheelCase{.name = "NineStepsDownToEight",
                                                   .level = "1009",
                                                   .pick = {1, 2, 0},
                                                   .d = 1,
                                                   .value = [] { return int(board.piece[1][1]); },
                                                   .start = 9,
                                                   .after = {8, 7}},
                                         WheelCase{.name = "ExtendedPieceLayer",
                                                   .level = ExtendedExample,
                                                   .pick = {1, 2, 0},
                                                   .d = -1,
                                                   .value = [] { return int(board.piece[1][1]); },
                                                   .start = 0,
                                                   .after = {1, 2}},
                                         WheelCase{.name = "ExtendedTargetLayer",
                                                   .level = ExtendedExample,
                                                   .pick = {1, 2, 1},
                                                   .d = 1,
                                                   .value = [] { return int(board.target[1][1]); },
                                                   .start = 3,
                                                   .after = {2, 1, 0, 8}},
                                         WheelCase{.name = "StandardIgnoresTargetFlag",
                                                   .level = "102000",
                                                   .pick = {1, 2, 1},
                                                   .d = -1,
                                                   .value = [] { return int(board.piece[1][1]); },
                                                   .start = 0,
                                                   .after = {1}}),
                         [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// Slot 1 of column 2 starts with target 0 and piece 3. The two picks differ only in the layer
// flag, and each step must leave the other layer's value alone.
TEST_F(EditorTest, TargetLayerOnlyChangesTheTarget)
{
    enterLevel(ExtendedExample);
    toggleEditor();
    pick(2, 2, true);
    wheel(-1);
    EXPECT_EQ(board.target[2][1], 1);
    EXPECT_EQ(board.piece[2][1], 3);
    pick(2, 2, false);
    wheel(1);
    EXPECT_EQ(board.target[2][1], 1);
    EXPECT_EQ(board.piece[2][1], 2);
}

TEST_F(EditorTest, LoweredCapacityHidesSlotsUntilTheNextParse)
{
    // One column of capacity 5 holding 1 to 5. Two steps down leave capacity 3, so the string
    // shows only 1, 2 and 3, but the cells above keep their pieces.
    enterLevel("10412345");
    toggleEditor();
    pick(1, 0);
    wheel(1, 2);
    EXPECT_EQ(formatLevelString(), "102123");
    wheel(-1, 2);
    EXPECT_EQ(formatLevelString(), "10412345") << "slots 4 and 5 show again";

    wheel(1, 2);
    // Leaving stores the layout 102123, without the hidden slots, and entering parses it, which
    // empties slots 4 and 5.
    toggleEditor();
    toggleEditor();
    // Entering cleared the picked column; without a new pick the wheel would change the column
    // count instead of the capacity.
    pick(1, 0);
    wheel(-1, 2);
    EXPECT_EQ(formatLevelString(), "10412300") << "leaving and entering parsed the lowered board";
}

// Four columns of one slot, column n with goal n and piece n. No column is picked after entering,
// so the wheel acts on the count: 4 to 2 drops the last two columns from the string, and raising
// it shows them with goals and pieces intact.
TEST_F(EditorTest, LoweredColumnCountHidesColumnsUntilRaised)
{
    enterLevel("4101202303404");
    toggleEditor();
    wheel(1, 2);
    EXPECT_EQ(formatLevelString(), "2101202");
    wheel(-1, 2);
    EXPECT_EQ(formatLevelString(), "4101202303404");
}

} // namespace
