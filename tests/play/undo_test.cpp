// Undo and redo in the main loop: u and Ctrl+Z take moves back, r and Ctrl+Y
// make them again through the move rule, every board replacement or edit
// clears the history, and ten thousand moves can all be taken back.
#include "play/loop_fixture.h"

#include "core/moves.h"
#include "play/move_history.h"
#include "play/move_history_testing.h"

namespace {

// A terminal control character is the letter's place in the alphabet: Z is the 26th, 0x1a, and Y
// the 25th, 0x19.
constexpr const char* CtrlZ = "\x1a";
constexpr const char* CtrlY = "\x19";

// The Standard example after 1-3, and after 1-3 2-1.
constexpr const char* AfterOneMove = "31210022210002";
// Against AfterOneMove just two digits differ, counted from 0: the 1 at index 9 has gone to index
// 4, which is the move 2-1.
constexpr const char* AfterTwoMoves = "31211022200002";

// One script played from the first of the levels, with the state expected at its end. The fields
// are set by name in the table, so a field left out keeps its default.
struct UndoCase {
    const char* name;
    std::vector<std::string> levels;
    Script script;
    std::string board;
    std::uint32_t moves;
    std::size_t undoable;
    std::size_t redoable;
    // Stays 0 unless the script solves a level. A solve shows one notice and brings the next
    // level, so board, moves and both history counts then describe that new level.
    long long notices = 0;
};

class UndoTest : public MainLoopTest, public testing::WithParamInterface<UndoCase> {};

TEST_P(UndoTest, EndsInTheExpectedState)
{
    const UndoCase& c = GetParam();
    start(c.levels);
    // The case is const, so a copy of its script is played. ASSERT stops here if the replay fails,
    // as the checks below would then look at a half-played script.
    ASSERT_TRUE(replay(Script(c.script)));
    EXPECT_EQ(formatLevelString(), c.board);
    EXPECT_EQ(gameState.moveCount, c.moves);
    EXPECT_EQ(undoableMoves(), c.undoable);
    // Board and move count alone cannot tell an undone move from no move: UndoPutsTheBoardBack and
    // NothingToUndo agree in both and differ only here, with 1 against 0.
    EXPECT_EQ(redoableMoves(), c.redoable);
    EXPECT_EQ(noticesShown(), c.notices);
}

// The Standard example is level 1 and the Extended one level 2. Tests below rely on this order
// when they expect currentLevel to be 2 after a solve or a wheel step.
const std::vector<std::string> twoLevels{StandardExample, ExtendedExample};

// An undo shifts one move from the undoable to the redoable count and a redo shifts it back: two
// moves and two undos give 0 and 2, then one redo gives 1 and 1. A new move empties the redo side,
// so in ANewMoveDropsTheRedoTail the last r does nothing. A refused move, 1-1, leaves it alone. In
// ExtendedExampleUndoAndRedo the board string ends as it began although the move count is 1: a
// move counts and is kept even if it changes no piece.
INSTANTIATE_TEST_SUITE_P(
    Table, UndoTest,
    testing::Values(UndoCase{.name = "UndoPutsTheBoardBack",
                             .levels = twoLevels,
                             .script = Script().move(1, 3).key("u"),
                             .board = StandardExample,
                             .moves = 0,
                             .undoable = 0,
                             .redoable = 1},
                    UndoCase{.name = "UndoTwiceThenRedoOnce",
                             .levels = twoLevels,
                             .script = Script().move(1, 3).move(2, 1).key("u").key("u").key("r"),
                             .board = AfterOneMove,
                             .moves = 1,
                             .undoable = 1,
                             .redoable = 1},
                    UndoCase{.name = "RedoAllGivesTheSamePosition",
                             .levels = twoLevels,
                             .script = Script().move(1, 3).move(2, 1).key("u").key("u").key("r").key("r"),
                             .board = AfterTwoMoves,
                             .moves = 2,
                             .undoable = 2,
                             .redoable = 0},
                    UndoCase{.name = "CtrlZAndCtrlY",
                             .levels = twoLevels,
                             .script = Script().move(1, 3).move(2, 1).key(CtrlZ).key(CtrlZ).key(CtrlY),
                             .board = AfterOneMove,
                             .moves = 1,
                             .undoable = 1,
                             .redoable = 1},
                    UndoCase{.name = "NothingToUndo",
                             .levels = twoLevels,
                             .script = Script().key("u").key(CtrlZ),
                             .board = StandardExample,
                             .moves = 0,
                             .undoable = 0,
                             .redoable = 0},
                    UndoCase{.name = "NothingToRedo",
                             .levels = twoLevels,
                             .script = Script().move(1, 3).key("r").key(CtrlY),
                             .board = AfterOneMove,
                             .moves = 1,
                             .undoable = 1,
                             .redoable = 0},
                    UndoCase{.name = "MoreUndoesThanMoves",
                             .levels = twoLevels,
                             .script = Script().move(1, 3).key("u").key("u").key("r"),
                             .board = AfterOneMove,
                             .moves = 1,
                             .undoable = 1,
                             .redoable = 0},
                    UndoCase{.name = "ANewMoveDropsTheRedoTail",
                             .levels = twoLevels,
                             .script = Script().move(1, 3).move(2, 1).key("u").key("u").move(2, 3).key("r"),
                             .board = "31212022200001",
                             .moves = 1,
                             .undoable = 1,
                             .redoable = 0},
                    UndoCase{.name = "ARefusedMoveKeepsTheRedoTail",
                             .levels = twoLevels,
                             .script = Script().move(1, 3).key("u").move(1, 1).key("r"),
                             .board = AfterOneMove,
                             .moves = 1,
                             .undoable = 1,
                             .redoable = 0},
                    UndoCase{.name = "MoveFromAnEmptyColumnIsUndoneToo",
                             .levels = twoLevels,
                             .script = Script().move(3, 1).key("u"),
                             .board = StandardExample,
                             .moves = 0,
                             .undoable = 0,
                             .redoable = 1},
                    UndoCase{.name = "ExtendedExampleUndoAndRedo",
                             .levels = {ExtendedExample, StandardExample},
                             .script = Script().move(1, 2).key("u").key("r"),
                             .board = ExtendedExample,
                             .moves = 1,
                             .undoable = 1,
                             .redoable = 0},
                    UndoCase{.name = "ExtendedExampleSolvedAfterAnUndo",
                             .levels = {ExtendedExample, StandardExample},
                             .script = Script().move(1, 2).key("u").move(2, 1),
                             .board = StandardExample,
                             .moves = 0,
                             .undoable = 0,
                             .redoable = 0,
                             .notices = 1},
                    UndoCase{.name = "RightClicksInTheEditorAreUndone",
                             .levels = twoLevels,
                             .script = Script().key("e").move(1, 3).move(2, 1).key("u"),
                             .board = AfterOneMove,
                             .moves = 1,
                             .undoable = 1,
                             .redoable = 1},
                    // A hole stays a hole: the piece above it goes back to its own slot.
                    UndoCase{.name = "HoleBelowTheSourceStays",
                             .levels = {"20202012000"},
                             .script = Script().move(1, 2).key("u"),
                             .board = "20202012000",
                             .moves = 0,
                             .undoable = 0,
                             .redoable = 1}),
    [](const testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

// Every replacement or edit of the board leaves nothing to undo or redo.
struct ClearCase {
    const char* name;
    // NextLevelAfterASolve is the exception with no undo: its third move solves the level, and
    // that is the event.
    Script script; // moves, one undone, then the event
    std::string board;
};

class HistoryClearTest : public MainLoopTest, public testing::WithParamInterface<ClearCase> {};

// Checks the history twice: the counts right after the event, then u and r as a player would press
// them. The board is compared only after those keys, so a leftover move that either key could
// still play would show in it.
TEST_P(HistoryClearTest, LeavesNothingToUndoOrRedo)
{
    const ClearCase& c = GetParam();
    start(twoLevels);
    ASSERT_TRUE(replay(Script(c.script)));
    EXPECT_EQ(undoableMoves(), 0u);
    EXPECT_EQ(redoableMoves(), 0u);
    ASSERT_TRUE(replay(Script().key("u").key("r")));
    EXPECT_EQ(formatLevelString(), c.board);
}

// The boards tell what each event does besides clearing. Entering the editor puts the level's
// start layout back, while leaving it keeps the position played there, AfterOneMove. The wheel
// step in the editor changes one digit of AfterOneMove, the 2 at index 8 to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryClearTest,
    testing::Values(
        ClearCase{"Reload", Script().move(1, 3).move(2, 1).key("u").key("l"), StandardExample},
        ClearCase{"NextLevelAfterASolve", Script().move(1, 3).move(2, 1).move(3, 2), ExtendedExample},
        ClearCase{"EditorOn", Script().move(1, 3).move(2, 1).key("u").key("e"), StandardExample},
        ClearCase{"EditorOff", Script().key("e").move(1, 3).move(2, 1).key("u").key("e"), AfterOneMove},
        ClearCase{"NewLevel", Script().key("e").move(1, 3).move(2, 1).key("u").key("n"), "1000"},
        ClearCase{"BoardMode", Script().key("e").move(1, 3).move(2, 1).key("u").key("x"), "01320100002020100002"},
        ClearCase{"EditorWheelStep", Script().key("e").move(1, 3).move(2, 1).key("u").roll(1), "31210022110002"}),
    [](const testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// The move is made by a direct call, and the ASSERT proves that it was recorded. Without it the
// final 0 would also hold for a history that had been empty all along.
TEST_F(MainLoopTest, StartUpClearsTheHistory)
{
    start(twoLevels);
    playMove(1, 3);
    ASSERT_EQ(undoableMoves(), 1u);
    startMainLoop();
    EXPECT_EQ(undoableMoves(), 0u);
}

// Every move starts the clock and undo leaves it running, so browsing cannot
// meet a history in play; the clock is stopped behind the loop's back here.
TEST_F(MainLoopTest, WheelBrowsingClearsTheHistory)
{
    start(twoLevels);
    // Two moves with one undone leave one entry on each side, so both zero checks at the end have
    // something to clear.
    replay(Script().move(1, 3).move(2, 1).key("u"));
    // A start time of 0 means that the clock stands. With any move still in play it runs and the
    // wheel is blocked, so the roll below would not change the level without this line.
    gameState.startTime = 0;
    replay(Script().roll(-1));
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(undoableMoves(), 0u);
    EXPECT_EQ(redoableMoves(), 0u);
}

TEST_F(MainLoopTest, UndoKeepsThePickAndTheClockAndRedraws)
{
    start(twoLevels);
    // The pick of column 2 is left open on purpose: both undos below must leave selectedColumn at
    // 2.
    replay(Script().move(1, 3).move(2, 1).pick(2));
    const double started = gameState.startTime;
    // The marker is wiped by a redraw, so a marker that survives proves that nothing was drawn. It
    // has to be painted anew before each key that is checked this way.
    paintMarker();
    replay(Script().key("u"));
    EXPECT_FALSE(markerSurvived());
    EXPECT_EQ(formatLevelString(), AfterOneMove);
    EXPECT_EQ(gameState.selection.selectedColumn, 2);
    EXPECT_EQ(gameState.startTime, started) << "the clock runs on from the first move";

    // One of the two moves is still in play here, so the clock runs and the wheel must not browse.
    replay(Script().roll(-1));
    EXPECT_EQ(gameState.currentLevel, 1u) << "the wheel stays blocked while the clock runs";

    replay(Script().key("u"));
    EXPECT_EQ(formatLevelString(), StandardExample);
    EXPECT_EQ(gameState.selection.selectedColumn, 2);
    EXPECT_EQ(gameState.startTime, 0) << "back at the start the clock stands";

    paintMarker();
    replay(Script().key("u"));
    EXPECT_TRUE(markerSurvived()) << "nothing to undo draws nothing";
    // Both moves are made again before the marker is painted, because these redos draw. Only the
    // third r finds nothing left.
    replay(Script().key("r").key("r"));
    paintMarker();
    replay(Script().key("r"));
    EXPECT_TRUE(markerSurvived()) << "nothing to redo draws nothing";
    EXPECT_EQ(formatLevelString(), AfterTwoMoves);
    EXPECT_EQ(gameState.moveCount, 2u);
}

// A move and its undo, seconds apart, leave the status bar of the level's
// first frame: no moves, the clock waiting, and the wheel free again. In the
// editor the same after a right-click move.
TEST_F(MainLoopTest, UndoBackToTheStartStopsTheClock)
{
    // Copies the last 21 rows of the captured frame. The copy is needed because the frame itself
    // is gone when the lambda returns.
    const auto statusBar = [] {
        const Image frame = captureScreen();
        return std::vector<std::uint32_t>(frame.pixels.end() - 21 * frame.width, frame.pixels.end());
    };
    start(twoLevels);
    // One pass of the loop, so that the level's first frame is on the screen before it is
    // captured.
    replay(Script().idle());
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "in the editor" : "in play");
        if (editor)
            replay(Script().key("e"));
        // Taken afresh in each round, after the switch to the editor, so that each mode is
        // compared with its own first bar.
        const std::vector<std::uint32_t> first = statusBar();
        replay(Script().move(1, 3).idle(300));
        ASSERT_EQ(gameState.moveCount, 1u);
        ASSERT_GT(gameState.startTime, 0);
        // Guards the comparison at the end of the round: if the bar did not change with the move,
        // finding it equal to the first one again would prove nothing.
        EXPECT_NE(statusBar(), first);
        replay(Script().key("u").idle());
        EXPECT_EQ(gameState.moveCount, 0u);
        EXPECT_EQ(gameState.startTime, 0);
        EXPECT_EQ(statusBar(), first);
    }
    // The second round left the editor on, where the wheel edits the board. This e turns it off
    // first, so that the roll browses.
    replay(Script().key("e").roll(-1));
    EXPECT_EQ(gameState.currentLevel, 2u) << "the wheel browses again";
}

// A move that solves clears the history, so an undone move never solves when
// redone from the same position; the goals are taken away behind the loop's
// back so that the redone move does, and the solved sequence runs.
TEST_F(MainLoopTest, RedoThatSolvesRunsTheSolvedSequence)
{
    start(twoLevels);
    // The third move, 3-1, is the one undone, so it alone waits to be redone while the board
    // stands at AfterTwoMoves.
    replay(Script().move(1, 3).move(2, 1).pick(3).moveTo(1).key("u"));
    ASSERT_EQ(formatLevelString(), AfterTwoMoves);
    // Written straight into the board, past the functions that clear the history when the board is
    // edited. The undone move therefore stays redoable.
    board.piece[1][0] = 0;
    board.piece[2][0] = 0;
    replay(Script().key("r"));
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(formatLevelString(), ExtendedExample);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(gameState.startTime, 0);
    // Both counts are unsigned, so their sum is 0 only if each of them is.
    EXPECT_EQ(undoableMoves() + redoableMoves(), 0u);
}

// 1-3, then 2-1 and 1-2 in turn: ten thousand moves in all, every one of them
// undone back to the level's start.
TEST_F(MainLoopTest, TenThousandMovesAreAllUndone)
{
    start(twoLevels);
    // Each move in this test must return -1, and none may solve the level, since a solve would
    // clear the history and spoil the count.
    ASSERT_EQ(playMove(1, 3), -1);
    for (int i = 1; i < 10'000; ++i)
        ASSERT_EQ(playMove(i % 2 ? 2 : 1, i % 2 ? 1 : 2), -1);
    ASSERT_EQ(gameState.moveCount, 10'000u);
    // Calls undoMove directly for all moves but the first, which leaves the board after 1-3. The
    // last one is taken back through the loop with u, and the second u there finds nothing to
    // undo.
    for (int i = 0; i < 9'999; ++i)
        ASSERT_TRUE(undoMove());
    ASSERT_EQ(formatLevelString(), AfterOneMove);
    replay(Script().key("u").key("u"));
    EXPECT_EQ(formatLevelString(), StandardExample);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(redoableMoves(), 10'000u);
}

TEST_F(MainLoopTest, LongGamesKeepAtLeastTenThousandMoves)
{
    start(twoLevels);
    playMove(1, 3);
    // With the opening 1-3 this makes 100,000 moves. The last, i = 99,999, is odd and so 2-1,
    // which leaves the board at AfterTwoMoves.
    for (int i = 1; i < 100'000; ++i)
        playMove(i % 2 ? 2 : 1, i % 2 ? 1 : 2);
    std::size_t undone = 0;
    // Runs until undoMove reports that nothing is left, so undone is the number of moves the
    // history had kept.
    while (undoMove())
        ++undone;
    EXPECT_GE(undone, 10'000u);
    EXPECT_LT(undone, 100'000u) << "older moves are dropped";
    // Dropping old moves from the history does not lower the move count: with 10,000 undone it
    // would stand at 90,000, not at 0.
    EXPECT_EQ(gameState.moveCount, 100'000u - undone);
    // The moves after the first alternate between two positions, so the parity decides: an even
    // number of undos ends at AfterTwoMoves, an odd one at AfterOneMove.
    EXPECT_EQ(formatLevelString(), undone % 2 ? AfterOneMove : AfterTwoMoves);
}

} // namespace
