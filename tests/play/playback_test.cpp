// Playing the solution in the main loop: v makes a shortest solution's moves
// one about every 0.4 s on the virtual clock, each framed first as a hint,
// as counted moves that u takes back; the solve counts as hinted. Any key
// or button stops it and then acts, but v only stops. The searches run
// under a position budget, never the clock.
#include "play/loop_fixture.h"

#include "generate/shipped_levels.h"
#include "play/answers.h"
#include "play/hints.h"
#include "play/move_history.h"
#include "play/playback.h"
#include "store/progress_file.h"

namespace {

// Passes of 10 ms in one playback step.
constexpr int StepPasses = static_cast<int>(PlaybackStep * 1000) / PassMs;
constexpr const char* DeadEnd = "21022110";
// Its first phases find a solution long before its proof ends.
constexpr const char* HardLevel =
    "01851122334352605223344526211533425060102054455651526355556611243446566112133445520603012040600";

class PlaybackTest : public SolverLoopTest {
protected:
    // The shipped level 2: five moves, proven.
    static std::string shippedLevel() { return shippedLevelStrings().at(1); }

    static LevelMove framed()
    {
        return {gameState.selection.selectedColumn, static_cast<std::uint8_t>(hintFrameColumn())};
    }
};

TEST_F(PlaybackTest, PlaysAShippedLevelToItsSolveRecordedAsHinted)
{
    const std::string level = shippedLevel();
    start({level, StandardExample});
    Board startBoard = board;
    const SolveResult shortest = solveBoard(startBoard, hintLimits());
    ASSERT_EQ(shortest.status, SolveStatus::Optimal);
    ASSERT_EQ(shortest.moves.size(), 5u);

    ASSERT_TRUE(replay(Script().key("v")));
    ASSERT_TRUE(playbackRunning());
    EXPECT_EQ(framed(), shortest.moves[0]) << "the first move shows before it is made";
    EXPECT_EQ(gameState.moveCount, 0u);
    for (std::size_t made = 1; made < shortest.moves.size(); ++made) {
        SCOPED_TRACE(made);
        ASSERT_TRUE(replay(Script().idle(StepPasses - 2)));
        EXPECT_EQ(gameState.moveCount, made - 1) << "not yet";
        ASSERT_TRUE(replay(Script().idle(2)));
        EXPECT_EQ(gameState.moveCount, made);
        EXPECT_EQ(undoableMoves(), made) << "kept for undo";
        EXPECT_EQ(framed(), shortest.moves[made]);
    }
    EXPECT_EQ(noticesShown(), 0);
    ASSERT_TRUE(replay(Script().idle(StepPasses)));
    EXPECT_EQ(gameState.currentLevel, 2u) << "the last move solved the level";
    EXPECT_EQ(noticesShown(), 1) << "the solved notice";
    EXPECT_FALSE(playbackRunning());
    EXPECT_EQ(hintFrameColumn(), 0);

    const ProgressRead read = readProgressFile();
    const LevelProgress* p = findProgress(read.book, level);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->solves, 1u);
    EXPECT_EQ(p->fewestMoves, 5u);
    EXPECT_TRUE(p->fewestMovesWithHint);
    EXPECT_FALSE(hasStar(*p));
}

// Each stops the playback after its first move and then acts as ever.
struct StopCase {
    const char* name;
    Script input;
    std::uint32_t moves; // the count afterwards
    int selectedColumn;  // the pick afterwards
};

class StopTest : public PlaybackTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, AnyInputStopsItAndThenActs)
{
    // The Standard example: 1 to 3, 2 to 1, 3 to 2.
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().key("v").idle(StepPasses + 1)));
    ASSERT_EQ(gameState.moveCount, 1u);
    ASSERT_EQ(framed(), (LevelMove{2, 1}));
    ASSERT_TRUE(replay(Script(GetParam().input)));
    EXPECT_FALSE(playbackRunning());
    EXPECT_EQ(hintFrameColumn(), 0);
    ASSERT_TRUE(replay(Script().idle(3 * StepPasses)));
    EXPECT_EQ(gameState.moveCount, GetParam().moves) << "no move after the stop";
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(gameState.selection.selectedColumn, GetParam().selectedColumn);
}

INSTANTIATE_TEST_SUITE_P(Table, StopTest,
                         testing::Values(StopCase{"UndoTakesTheMoveBack", Script().key("u"), 0, 2},
                                         StopCase{"VOnlyStops", Script().key("v"), 1, 2},
                                         // The pick of the move shown stays, so 1 makes that move.
                                         StopCase{"DigitMoves", Script().key("1"), 2, 2},
                                         StopCase{"IgnoredKey", Script().key("q"), 1, 2},
                                         StopCase{"LeftClickPicks", Script().pick(3), 1, 3},
                                         StopCase{"RightClickMoves", Script().moveTo(1), 2, 2}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The second v stops; a third plays on from where it stopped.
TEST_F(PlaybackTest, VAgainPlaysOnFromThere)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().key("v").idle(StepPasses + 1).key("v").idle(StepPasses)));
    ASSERT_EQ(gameState.moveCount, 1u);
    ASSERT_TRUE(replay(Script().key("v").idle(2 * StepPasses + 2)));
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(noticesShown(), 1);
}

TEST_F(PlaybackTest, EscapeEndsTheGame)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("v")));
    EXPECT_FALSE(replay(Script().key("\x1b")));
}

TEST_F(PlaybackTest, ProofCutByTheBudgetPlaysTheBestFoundAndSaysSo)
{
    SolveLimits small = untimed();
    small.maxStates = 10'001;
    setHintLimits(small);
    start({HardLevel});
    Board startBoard = board;
    const SolveResult best = solveBoard(startBoard, small);
    ASSERT_EQ(best.status, SolveStatus::Unproven);
    ASSERT_FALSE(best.moves.empty());
    ASSERT_TRUE(replay(Script().key("v")));
    EXPECT_EQ(answerShown(), "Kürzeste Lösung nicht sicher: spiele die beste gefundene");
    EXPECT_EQ(framed(), best.moves[0]);
    ASSERT_TRUE(replay(Script().idle(StepPasses + 1)));
    EXPECT_EQ(gameState.moveCount, 1u);
    EXPECT_EQ(noticesShown(), 0);
}

TEST_F(PlaybackTest, DeadEndShowsTheHintsNoticeAndMovesNothing)
{
    start({"01310011020002"});
    ASSERT_TRUE(replay(Script().key("1").key("2").key("v").idle(2 * StepPasses)));
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_EQ(gameState.moveCount, 1u);
    EXPECT_FALSE(playbackRunning());

    start({DeadEnd});
    ASSERT_TRUE(replay(Script().key("v").idle(2 * StepPasses)));
    EXPECT_EQ(noticesShown(), 2) << "the unsolvable notice";
    EXPECT_EQ(gameState.moveCount, 0u);
}

TEST_F(PlaybackTest, NothingFoundSaysSoAndMovesNothing)
{
    SolveLimits none;
    none.maxSeconds = 0;
    setHintLimits(none);
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("v")));
    EXPECT_EQ(answerShown(), "Keine Lösung gefunden");
    ASSERT_TRUE(replay(Script().idle(2 * StepPasses)));
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(noticesShown(), 0);
}

TEST_F(PlaybackTest, InTheEditorVDoesNothing)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("e").key("v").idle(2 * StepPasses)));
    EXPECT_FALSE(playbackRunning());
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(formatLevelString(), StandardExample);
}

// Browsing away before the first move leaves the playback with its level.
TEST_F(PlaybackTest, EnteringAnotherLevelEndsIt)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().key("v").roll(-1).idle(2 * StepPasses)));
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_FALSE(playbackRunning());
    EXPECT_EQ(gameState.moveCount, 0u);
}

} // namespace
