// Hints in the main loop: h asks the solver from the board as it stands and
// shows the first move of its solution as the picked column, a green frame
// and an arrow, or a notice for a dead end and for no solution within the
// limits. In the editor h shows the solver's verdict instead.
#include "play/loop_fixture.h"

#include "core/moves.h"
#include "play/help.h"
#include "play/hints.h"
#include "play/move_history.h"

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

    // The hint's arrow over the head tile whose top is at headTop, in a
    // column whose tiles start at x: the fill's point at x + 45, three rows
    // above the head; a head 23 pixels wide on top, narrowing one pixel a
    // side per row for 12 rows; above it a shaft 9 pixels wide and 6 rows
    // high; every pixel touching the fill, diagonally too, is black.
    static void arrow(viewtest::Reference& ref, int x, int headTop)
    {
        const int mid = x + 45, point = headTop - 3;
        const int headRow = point - 11, shaftTop = headRow - 6;
        auto fillRow = [&](int y, int half, std::uint32_t colour) { ref.fill(mid - half, y, mid + half, y, colour); };
        for (int y = shaftTop - 1; y < headRow - 1; ++y)
            fillRow(y, 5, 0x000000);
        fillRow(headRow - 1, 12, 0x000000); // the head's upper edge reaches past the shaft
        for (int i = 0; i < 12; ++i)
            fillRow(headRow + i, i == 0 ? 12 : 13 - i, 0x000000); // diagonal steps touch the row above
        fillRow(point + 1, 1, 0x000000);
        for (int y = shaftTop; y < headRow; ++y)
            fillRow(y, 4, 0x80FF80);
        for (int i = 0; i < 12; ++i)
            fillRow(headRow + i, 11 - i, 0x80FF80);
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

// Column 3 of the Standard example has one slot: its head tile at y 274.
TEST_F(HintTest, FrameIsTheSelectionBoxInGreenWithAnArrowIntoTheHead)
{
    start({StandardExample});
    ASSERT_EQ(hint(), (LevelMove{1, 3}));
    viewtest::Reference ref = standingFrame();
    ref.outline(46, 25, 145, 365, 0xFF0000);
    ref.outline(246, 25, 345, 365, 0x00C000);
    arrow(ref, 250, 274);
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
    EXPECT_EQ(gameState.moveCount, 0u) << "a hint makes no move";
    EXPECT_EQ(noticesShown(), 0);

    replay(Script().key("q"));
    viewtest::Reference gone = standingFrame();
    gone.outline(46, 25, 145, 365, 0xFF0000);
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), gone.image())) << "frame and arrow go together";
}

// Ten slots put the head at y 22, so the arrow stays in the window above it.
TEST_F(HintTest, ArrowAboveTheHeadOfAFullHeightColumn)
{
    start({"2190000000000"
           "291111111111"});
    ASSERT_EQ(hint(), (LevelMove{2, 1}));
    viewtest::Reference ref = standingFrame();
    ref.outline(146, 25, 245, 365, 0xFF0000);
    ref.outline(46, 25, 145, 365, 0x00C000);
    arrow(ref, 50, 22);
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

// Seen without colour: the hinted frame in grey still differs from the
// frame with only the pick, over the destination's head and above it.
TEST_F(HintTest, HintReadsInGrey)
{
    auto grey = [](std::uint32_t p) {
        return (299 * (p >> 16 & 0xFF) + 587 * (p >> 8 & 0xFF) + 114 * (p & 0xFF)) / 1000;
    };
    start({StandardExample});
    hint();
    const Image hinted = captureScreen();
    replay(Script().key("q"));
    const Image pickOnly = captureScreen();
    int clearlyApart = 0;
    for (int y = 250; y < 274 + 28; ++y)
        for (int x = 250; x <= 341; ++x) {
            const int a = static_cast<int>(grey(viewtest::pixelAt(hinted, x, y)));
            const int b = static_cast<int>(grey(viewtest::pixelAt(pickOnly, x, y)));
            clearlyApart += std::abs(a - b) >= 64;
        }
    EXPECT_GE(clearlyApart, 150) << "most of the arrow";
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

// Lost before any move: undo cannot help, the editor can.
TEST_F(HintTest, UnsolvableAtTheStartShowsNichtLoesbar)
{
    start({DeadEnd});
    replay(Script().key("1"));
    const Image notice = noticeDuring(Script().key("h"), 0xFFA000, 224);
    viewtest::Reference ref = standingFrame();
    ref.outline(46, 25, 145, 365, 0xFF0000);
    ref.fill(330, 184, 570, 224, 0xFFA000);
    ref.text(394, 196, "NICHT LOESBAR!", 0x000000);
    ref.text(342, 206, "Taste e: Level bearbeiten", 0x000000);
    ref.outline(331, 185, 569, 223, 0x000000);
    EXPECT_TRUE(viewtest::sameFrame(notice, ref.image()));
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 1) << "the pick stays";
}

// Extended: the same level as below, played into its dead end by 1 to 2.
TEST_F(HintTest, DeadEndAfterAMoveShowsSackgasse)
{
    start({"01310011020002"});
    replay(Script().key("1").key("2"));
    const Image notice = noticeDuring(Script().key("h"), 0xFFA000, 224);
    ASSERT_EQ(notice.width, 900) << "no notice caught";
    viewtest::Reference ref(notice);
    ref.fill(330, 184, 570, 224, 0xFFA000);
    ref.text(410, 196, "SACKGASSE!", 0x000000);
    ref.text(342, 206, "Taste u: Zug zurueck", 0x000000);
    ref.outline(331, 185, 569, 223, 0x000000);
    EXPECT_TRUE(viewtest::sameFrame(notice, ref.image()));
}

// With every move taken back the history is empty again, and so is the
// help undo could give.
TEST_F(HintTest, UndoneToTheStartOfAnUnsolvableLevel)
{
    start({DeadEnd});
    replay(Script().key("1").key("2").key("u").key("h"));
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_EQ(undoableMoves(), 0u);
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
    SolveLimits small = untimed();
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

// h in the editor: the verdict on the board being edited, as a white
// notice over the editor's frame; board, pick, counters and file unchanged.
struct VerdictCase {
    const char* name;
    std::string level;
    std::uint64_t maxStates;
    bool zeroDeadline; // else none: the positions alone end the search
    std::string title; // empty: "LOESBAR IN HOECHSTENS" and the solver's best
};

class VerdictTest : public HintTest, public testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, NoticeOverTheEditorAndNothingChanged)
{
    const VerdictCase& c = GetParam();
    SolveLimits l = untimed();
    l.maxStates = c.maxStates;
    if (c.zeroDeadline)
        l.maxSeconds = 0;
    setHintLimits(l);
    start({c.level});
    replay(Script().key("e").pick(1));
    const std::string before = formatLevelString();
    const std::string fileBefore = fileBytes();
    const Selection pick = gameState.selection;
    std::string title = c.title;
    if (title.empty())
        title = "LOESBAR IN HOECHSTENS " + std::to_string(solveBoard(board, l).moves.size());

    viewtest::Reference ref(captureScreen());
    const Image notice = noticeDuring(Script().key("h"), 0xFFFFFF, 216);
    ref.fill(330, 184, 570, 216, 0xFFFFFF);
    ref.text(450 - 4 * static_cast<int>(title.size()), 196, title, 0x000000);
    ref.outline(331, 185, 569, 215, 0x000000);
    EXPECT_TRUE(viewtest::sameFrame(notice, ref.image()));

    EXPECT_EQ(formatLevelString(), before);
    EXPECT_EQ(fileBytes(), fileBefore);
    EXPECT_EQ(gameState.selection.selectedColumn, pick.selectedColumn);
    EXPECT_EQ(gameState.selection.selectedRow, pick.selectedRow);
    EXPECT_EQ(gameState.editMode, 1);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(hintFrameColumn(), 0) << "no hint in the editor";
}

const std::uint64_t AllStates = SolveLimits{}.maxStates;

INSTANTIATE_TEST_SUITE_P(
    Table, VerdictTest,
    testing::Values(VerdictCase{"Solvable", StandardExample, AllStates, false, "LOESBAR: 3 SCHRITTE"},
                    VerdictCase{"SolvableAtMost", HardLevel, 10'001, false, ""},
                    VerdictCase{"Unsolvable", DeadEnd, AllStates, false, "NICHT LOESBAR!"},
                    VerdictCase{"Unknown", StandardExample, AllStates, true, "UNBEKANNT"},
                    VerdictCase{"SolvedAtStart", "31211022220000", AllStates, false, "SCHON BEIM START GELOEST"}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// Searches long enough that one not cut short would show: each would run
// for seconds on the hard level and then show its move.
class YieldTest : public HintTest {
protected:
    void SetUp() override
    {
        HintTest::SetUp();
        SolveLimits slow = gameLimits_;
        slow.maxSeconds = 3;
        setHintLimits(slow);
    }

    // Runs passes until Escape ends the loop; the passes run. Each h gives
    // way to the key queued behind it and so skips its pause, and the
    // Escape pass ends before its pause: the clock holds no pause of theirs.
    int passesUntilEscape()
    {
        int passes = 0;
        while (runPass() && passes < 100)
            ++passes;
        return passes;
    }

    // One pass taking key, while another thread presses next after 30 ms;
    // the pass must return soon after that, having shown nothing, and
    // without its pause.
    void pressDuringTheSearch(const std::string& key, const std::string& next)
    {
        injectKey(key);
        std::thread player([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            injectKey(next);
        });
        EXPECT_TRUE(runPass());
        player.join();
    }
};

TEST_F(YieldTest, TwentyHintsThenEscapeRunNoSearch)
{
    start({HardLevel});
    replay(Script().idle());
    for (int i = 0; i < 20; ++i)
        injectKey("h");
    injectKey(std::string(1, '\x1b'));
    EXPECT_EQ(passesUntilEscape(), 14) << "15 keys wait at most: 14 presses of h, then Escape";
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    EXPECT_EQ(noticesShown(), 0);
}

TEST_F(YieldTest, KeyDuringTheHintsSearchEndsItAndIsTakenNext)
{
    start({HardLevel});
    replay(Script().idle());
    pressDuringTheSearch("h", "e");
    EXPECT_EQ(hintFrameColumn(), 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    EXPECT_EQ(gameState.editMode, 0);
    EXPECT_TRUE(runPass());
    ++passes_;
    EXPECT_EQ(gameState.editMode, 1) << "the key that cut the search";
    EXPECT_EQ(noticesShown(), 0);
}

TEST_F(YieldTest, ButtonDuringTheHelpSearchEndsIt)
{
    start({HardLevel});
    replay(Script().idle());
    injectKey("?");
    std::thread player([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        injectMouse(columnMiddle(1), rowMiddle(2), 0, 1);
    });
    EXPECT_TRUE(runPass());
    player.join();
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(gameState.selection.selectedColumn, 1) << "the press was taken in the same pass";
}

// The search without input still runs to its end and shows its move: the
// game's limits, but ended by a budget of positions that its first phases
// solve within, not by the clock.
TEST_F(YieldTest, UncutSearchStillShowsItsMove)
{
    SolveLimits quick = untimed(gameLimits_);
    quick.maxStates = 10'001;
    setHintLimits(quick);
    start({HardLevel});
    replay(Script().idle().key("h"));
    EXPECT_NE(hintFrameColumn(), 0);
}

} // namespace
