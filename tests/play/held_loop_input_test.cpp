// Input that comes while the loop cannot take it, replayed on the headless
// layer and the virtual clock: clicks while a notice holds the loop, keys
// typed for a level that was solved meanwhile, and the notches of one quick
// turn of the wheel. Every case runs through the resting and the polling
// loop.
#include <optional>

#include "play/loop_fixture.h"

#include "play/help.h"
#include "play/hints.h"

namespace {

// A mouse reading over slot 1 of a column, ms after the moment it is
// scheduled at.
struct Later {
    double ms;
    int column;
    int buttons;
};

void schedule(const std::vector<Later>& readings)
{
    const double now = clockSeconds();
    for (const Later& r : readings)
        injectAt(now + r.ms / 1000, [r] { injectMouse(columnMiddle(r.column), rowMiddle(2), 0, r.buttons); });
}

// --- clicks during a notice ------------------------------------------------------

struct ClickCase {
    const char* name;
    Script before;                // up to the pass that shows a notice
    std::vector<Later> meanwhile; // from the start of the notice
    Script noticePass;            // the input of that pass
    std::string board;
    std::uint32_t moves, level;
    std::uint8_t selectedColumn;
};

class NoticeClickTest : public LoopTable<ClickCase> {};

TEST_P(NoticeClickTest, AfterTheNoticeTheButtonsAreAsTheyAreThen)
{
    const ClickCase& c = param();
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script(c.before)));
    schedule(c.meanwhile);
    ASSERT_TRUE(replay(Script(c.noticePass).idle(3)));
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_EQ(formatLevelString(), c.board);
    EXPECT_EQ(gameState.moveCount, c.moves);
    EXPECT_EQ(gameState.startTime > 0, c.moves > 0) << "the clock runs only after a move";
    EXPECT_EQ(gameState.currentLevel, c.level);
    EXPECT_EQ(gameState.selection.selectedColumn, c.selectedColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoticeClickTest,
    testing::Combine(bothLoops,
                     testing::Values(ClickCase{.name = "RightClickWhileSavedDoesNothing",
                                               .before = Script().pick(1),
                                               .meanwhile = {{500, 3, 2}, {600, 3, 0}},
                                               .noticePass = Script().key("s"),
                                               .board = StandardExample,
                                               .moves = 0,
                                               .level = 1,
                                               .selectedColumn = 1},
                                     ClickCase{.name = "LeftClickAtTheEndOfReloadedPicksNothing",
                                               .before = Script().pick(1),
                                               .meanwhile = {{1999, 3, 1}, {1999.5, 3, 0}},
                                               .noticePass = Script().key("l"),
                                               .board = StandardExample,
                                               .moves = 0,
                                               .level = 1,
                                               .selectedColumn = 0},
                                     // As when readings resume: a button held then counts as its press.
                                     ClickCase{.name = "RightHeldPastTheNoticeMoves",
                                               .before = Script().pick(1),
                                               .meanwhile = {{500, 3, 2}},
                                               .noticePass = Script().key("s"),
                                               .board = "31210022210002",
                                               .moves = 1,
                                               .level = 1,
                                               .selectedColumn = 1},
                                     ClickCase{.name = "LeftClickWhileSolvedLeavesNoPick",
                                               .before = Script().move(1, 3).move(2, 1).pick(3),
                                               .meanwhile = {{300, 2, 0}, {700, 1, 1}, {800, 1, 0}},
                                               .noticePass = Script().mouse(columnMiddle(2), rowMiddle(2), 2),
                                               .board = ExtendedExample,
                                               .moves = 0,
                                               .level = 2,
                                               .selectedColumn = 0},
                                     // The drag was last seen over column 3; released there while saved.
                                     ClickCase{.name = "DragReleasedWhileSavedDropsNothing",
                                               .before = Script()
                                                             .mouse(columnMiddle(1), rowMiddle(2), 1)
                                                             .mouse(columnMiddle(3), rowMiddle(2), 1),
                                               .meanwhile = {{500, 3, 0}},
                                               .noticePass = Script().key("s"),
                                               .board = StandardExample,
                                               .moves = 0,
                                               .level = 1,
                                               .selectedColumn = 1})),
    tableName<ClickCase>);

// --- a burst of wheel notches ----------------------------------------------------------

struct BurstCase {
    const char* name;
    bool editor;
    std::vector<double> notchesMs; // each one notch down, from 1 s on
    std::uint32_t steps;           // levels browsed, or columns added in the editor
};

class WheelBurstTest : public LoopTable<BurstCase> {};

TEST_P(WheelBurstTest, NotchesWithinAPassOfTheFirstMakeOneStep)
{
    const BurstCase& c = param();
    start({StandardExample, ExtendedExample, "20000000", "20000000"});
    ASSERT_TRUE(replay(c.editor ? Script().key("e") : Script().idle()));
    const double now = clockSeconds();
    int wheel = 0;
    for (const double ms : c.notchesMs)
        injectAt(now + 1 + ms / 1000, [w = --wheel] { injectMouse(500, 380, w, 0); });
    const double end = now + 1.5;
    injectAt(end, [] {});
    for (int pass = 0; clockSeconds() < end && pass < 1000; ++pass)
        ASSERT_TRUE(runPass());
    if (c.editor)
        EXPECT_EQ(board.columnCount, 3 + c.steps);
    else
        EXPECT_EQ(gameState.currentLevel, 1 + c.steps);
}

// The Standard example has three columns; the editor's wheel down adds one.
// The notches start half a millisecond after a polling pass.
INSTANTIATE_TEST_SUITE_P(
    Table, WheelBurstTest,
    testing::Combine(
        bothLoops,
        testing::Values(
            BurstCase{
                .name = "ThreeNotchesIn4msBrowseOneLevel", .editor = false, .notchesMs = {0.5, 2.5, 4.5}, .steps = 1},
            BurstCase{
                .name = "ThreeNotchesIn4msAddOneColumn", .editor = true, .notchesMs = {0.5, 2.5, 4.5}, .steps = 1},
            BurstCase{
                .name = "NotchesTwoPassesApartBrowseTwoLevels", .editor = false, .notchesMs = {0.5, 25.5}, .steps = 2},
            BurstCase{
                .name = "NotchesTwoPassesApartAddTwoColumns", .editor = true, .notchesMs = {0.5, 25.5}, .steps = 2})),
    tableName<BurstCase>);

// --- keys typed while a level was solved ---------------------------------------------

struct SolvedKeysCase {
    const char* name;
    std::vector<std::string> keys; // typed during the solved notice
    bool editMode;
    long long notices;
};

class SolvedKeysTest : public SolverLoopTest, public testing::WithParamInterface<std::tuple<Loop, SolvedKeysCase>> {
protected:
    SolvedKeysTest() { loop_ = std::get<0>(GetParam()); }
    static const SolvedKeysCase& param() { return std::get<1>(GetParam()); }

    // Solves the Standard example with the keys typed while its notice shows.
    void solveTyping(const std::vector<std::string>& keys)
    {
        ASSERT_TRUE(replay(Script().move(1, 3).move(2, 1).pick(3)));
        const double now = clockSeconds();
        double at = now + 0.5;
        for (const std::string& key : keys) {
            injectAt(at, [key] { injectKey(key); });
            at += 0.25;
        }
        ASSERT_TRUE(replay(Script().moveTo(2).idle(static_cast<int>(keys.size()) + 2)));
        ASSERT_EQ(gameState.currentLevel, 2u);
    }
};

TEST_P(SolvedKeysTest, HintAndHelpAreDroppedTheOtherKeysAct)
{
    const SolvedKeysCase& c = param();
    start({StandardExample, ExtendedExample});
    solveTyping(c.keys);
    EXPECT_EQ(hintFrameColumn(), 0) << "no hint on the next level";
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(gameState.editMode, c.editMode);
    EXPECT_EQ(noticesShown(), c.notices);

    // Typed on the next level, they act.
    replay(Script().key("h"));
    EXPECT_NE(hintFrameColumn() != 0, c.editMode) << "a hint in play, the verdict's notice in the editor";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SolvedKeysTest,
    testing::Combine(
        bothLoops,
        testing::Values(SolvedKeysCase{.name = "H", .keys = {"h"}, .editMode = false, .notices = 1},
                        SolvedKeysCase{.name = "QuestionMark", .keys = {"?"}, .editMode = false, .notices = 1},
                        SolvedKeysCase{.name = "F1", .keys = {"\xff;"}, .editMode = false, .notices = 1},
                        SolvedKeysCase{.name = "HThenE", .keys = {"h", "e"}, .editMode = true, .notices = 1},
                        SolvedKeysCase{.name = "SThenH", .keys = {"s", "h", "?"}, .editMode = false, .notices = 2})),
    tableName<SolvedKeysCase>);

class SolvedHintTest : public SolverLoopTest, public testing::WithParamInterface<Loop> {
protected:
    SolvedHintTest() { loop_ = GetParam(); }
};

TEST_P(SolvedHintTest, HTypedWhileSolvedLeavesTheNextLevelUnhelped)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().move(1, 3).move(2, 1).pick(3)));
    injectAt(clockSeconds() + 1, [] { injectKey("h"); });
    ASSERT_TRUE(replay(Script().moveTo(2).idle(3).move(2, 1)));
    EXPECT_EQ(gameState.currentLevel, 1u) << "the Extended example solved in one move";
    const LevelProgress* next = findProgress(progressBook(), ExtendedExample);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->fewestMovesWithHint);
}

// Ctrl+C typed for the level solved copies that level, not the next one.
TEST_P(SolvedHintTest, CtrlCTypedWhileSolvedCopiesTheSolvedLevel)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().move(1, 3).move(2, 1).pick(3)));
    injectAt(clockSeconds() + 1, [] { injectKey("\x03"); });
    ASSERT_TRUE(replay(Script().moveTo(2).idle(3)));
    ASSERT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(StandardExample));

    ASSERT_TRUE(replay(Script().key("\x03")));
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(ExtendedExample));
}

// Ctrl+V and z do not ask about the level on screen: typed while solved,
// they act afterwards.
TEST_P(SolvedHintTest, CtrlVTypedWhileSolvedEntersThePastedLevel)
{
    start({StandardExample, ExtendedExample});
    injectClipboard("211122100");
    ASSERT_TRUE(replay(Script().move(1, 3).move(2, 1).pick(3)));
    injectAt(clockSeconds() + 1, [] { injectKey("\x16"); });
    ASSERT_TRUE(replay(Script().moveTo(2).idle(3)));
    EXPECT_EQ(gameState.currentLevel, 3u);
    EXPECT_EQ(gameState.startLayout, "211122100");
}

INSTANTIATE_TEST_SUITE_P(Each, SolvedHintTest, bothLoops, [](const auto& info) { return loopName(info.param); });

} // namespace
