// Hints in the main loop: h asks the solver from the board as it stands and
// shows the first move of its solution as the picked column and a green
// frame, or a notice for a dead end and for no solution within the limits.
#include "play/loop_fixture.h"

#include "core/moves.h"
#include "play/hints.h"
#include "view/hint_frame.h"

namespace {

// Two columns that can only trade their top pieces: the 1 under the 2 never
// reaches column 1, whose one slot the 2 fills.
constexpr const char* DeadEnd = "21022110";
// A level whose proof takes the solver well over ten thousand positions,
// while its first phases already find some solution.
constexpr const char* HardLevel =
    "01851122334352605223344526211533425060102054455651526355556611243446566112133445520603012040600";

class HintTest : public SolverLoopTest {
protected:
    // h in a pass of its own; the hinted move as picked column and frame.
    LevelMove hint()
    {
        replay(Script().key("h"));
        return {gameState.selection.selectedColumn, static_cast<std::uint8_t>(hintFrameColumn())};
    }

    // Runs the passes on the wall clock while a watcher catches the notice
    // box (its black frame's bottom right corner inside its fill colour),
    // which the same pass paints over again after the pause.
    Image noticeDuring(Script script, std::uint32_t fill, int bottom)
    {
        useWallClock();
        std::atomic<bool> passesDone{false};
        Image caught;
        std::thread watcher([&] {
            while (!passesDone) {
                Image shot = captureScreen();
                if (viewtest::pixelAt(shot, 569, bottom - 1) == 0x000000 &&
                    viewtest::pixelAt(shot, 570, bottom) == fill) {
                    caught = std::move(shot);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        replay(script);
        passesDone = true;
        watcher.join();
        return caught;
    }

    // The frame of a board with the given columns: no tile files, so the
    // tiles paint nothing, and the clock standing.
    static viewtest::Reference standingFrame()
    {
        viewtest::Reference ref;
        ref.fill(0, 0, 899, 399, 0x7B4612);
        ref.statusBar("LEVEL:   1", "Schritte:       0", "Zeit:< WARTE >");
        return ref;
    }
};

TEST_F(HintTest, TheGameAsksWithin500Ms)
{
    EXPECT_EQ(gameLimits_.maxSeconds, 0.5);
}

// Following the hints by digit keys solves each level in its fewest moves.
struct FollowCase {
    const char* name;
    std::string level;
    LevelMove first;
    int fewest;
};

class FollowHintsTest : public HintTest, public testing::WithParamInterface<FollowCase> {};

TEST_P(FollowHintsTest, SolveInTheFewestMoves)
{
    const FollowCase& c = GetParam();
    start({c.level, StandardExample});
    LevelMove m = hint();
    EXPECT_EQ(m, c.first);
    for (int made = 0; made < c.fewest; ++made) {
        ASSERT_EQ(gameState.currentLevel, 1u) << "solved after " << made << " moves";
        if (made > 0)
            m = hint();
        ASSERT_NE(m.to, 0) << "no hint after " << made << " moves";
        replay(Script().key(std::string(1, static_cast<char>('0' + m.to))));
    }
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(noticesShown(), 1) << "the solved notice only";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FollowHintsTest,
    testing::Values(FollowCase{.name = "StandardExample", .level = StandardExample, .first = {1, 3}, .fewest = 3},
                    FollowCase{.name = "ExtendedExample", .level = ExtendedExample, .first = {2, 1}, .fewest = 1},
                    // Solved at the start: any counted move announces it.
                    FollowCase{.name = "SolvedAtTheStart", .level = "012000000", .first = {1, 2}, .fewest = 1}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(HintTest, FrameIsTheSelectionBoxInGreen)
{
    start({StandardExample});
    ASSERT_EQ(hint(), (LevelMove{1, 3}));
    viewtest::Reference ref = standingFrame();
    ref.outline(46, 25, 145, 365, 0xFF0000);
    ref.outline(246, 25, 345, 365, 0x00C000);
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
    EXPECT_EQ(gameState.moveCount, 0u) << "a hint makes no move";
    EXPECT_EQ(noticesShown(), 0);
}

TEST_F(HintTest, FrameStaysUntilTheNextKeyOrButton)
{
    start({StandardExample});
    hint();
    replay(Script().idle(3).mouse(500, 200, 0));
    EXPECT_EQ(hintFrameColumn(), 3) << "passes and pointer motion keep it";

    replay(Script().key("q"));
    EXPECT_EQ(hintFrameColumn(), 0) << "any key ends it";
    viewtest::Reference ref = standingFrame();
    ref.outline(46, 25, 145, 365, 0xFF0000);
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image())) << "the pick stays";

    hint();
    replay(Script().mouse(10, 10, 1));
    EXPECT_EQ(hintFrameColumn(), 0) << "a button press ends it";
    EXPECT_EQ(gameState.selection.selectedColumn, 0) << "and acts as ever";

    hint();
    replay(Script().moveTo(3));
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(formatLevelString(), "31210022210002") << "the right click made the hinted move";

    hint();
    replay(Script().key("u"));
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(formatLevelString(), StandardExample);
}

TEST_F(HintTest, BrowsingTakesTheFrameAway)
{
    start({StandardExample, ExtendedExample});
    hint();
    replay(Script().roll(-1));
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(hintFrameColumn(), 0);
}

TEST_F(HintTest, DeadEndShowsSackgasse)
{
    start({DeadEnd});
    replay(Script().key("1"));
    const Image notice = noticeDuring(Script().key("h"), 0xFFA000, 224);
    viewtest::Reference ref = standingFrame();
    ref.outline(46, 25, 145, 365, 0xFF0000);
    ref.fill(330, 184, 570, 224, 0xFFA000);
    ref.text(410, 196, "SACKGASSE!", 0x000000);
    ref.text(342, 206, "Taste u: Zug zurueck", 0x000000);
    ref.outline(331, 185, 569, 223, 0x000000);
    EXPECT_TRUE(viewtest::sameFrame(notice, ref.image()));
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 1) << "the pick stays";
}

// Extended: column 1's 1 stands on its target over a hole, and column 3's
// 2 belongs in column 2. Moving the 1 away fills the hole for good when it
// comes back, and no third piece is there to lift it: a dead end, left by u.
TEST_F(HintTest, DeadEndReachedByPlayAndLeftByUndo)
{
    start({"01310011020002"});
    EXPECT_EQ(hint(), (LevelMove{3, 2}));
    replay(Script().key("0").key("1").key("2"));
    ASSERT_EQ(formatLevelString(), "01310010021002");
    replay(Script().key("h"));
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_EQ(hintFrameColumn(), 0);
    replay(Script().key("u"));
    EXPECT_EQ(hint(), (LevelMove{3, 2}));
}

TEST_F(HintTest, BudgetTooSmallForTheProofGivesTheBestMoveFound)
{
    SolveLimits small;
    small.maxStates = 10'001;
    setHintLimits(small);
    start({HardLevel});
    const Board startBoard = board;
    const SolveResult expected = solveBoard(startBoard, small);
    ASSERT_EQ(expected.status, SolveStatus::Unproven) << "the case needs a level the budget cannot prove";
    ASSERT_FALSE(expected.moves.empty());

    EXPECT_EQ(hint(), expected.moves.front());
    EXPECT_EQ(noticesShown(), 0);
    // The move shown starts a whole solution.
    Board b = startBoard;
    for (const LevelMove& m : expected.moves)
        ASSERT_TRUE(moveTopPiece(b, m.from, m.to));
    EXPECT_EQ(judgeBoard(b), 1);
}

TEST_F(HintTest, ZeroDeadlineGivesKeinHinweis)
{
    SolveLimits none;
    none.maxSeconds = 0;
    setHintLimits(none);
    start({StandardExample});
    replay(Script().idle());
    const Image notice = noticeDuring(Script().key("h"), 0xFFFFFF, 216);
    viewtest::Reference ref = standingFrame();
    ref.fill(330, 184, 570, 216, 0xFFFFFF);
    ref.text(402, 196, "KEIN HINWEIS", 0x000000);
    ref.outline(331, 185, 569, 215, 0x000000);
    EXPECT_TRUE(viewtest::sameFrame(notice, ref.image()));
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
}

TEST_F(HintTest, NothingInTheEditor)
{
    start({StandardExample});
    replay(Script().key("e").key("h"));
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    EXPECT_EQ(noticesShown(), 0);
}

} // namespace
