// Dragging in the main loop: a left press picks a column as ever; carried
// over another column with the button held and released there, it moves
// the picked column's top piece there as a right press would. Every other
// release does nothing more.
#include "play/loop_fixture.h"

#include "play/move_history.h"

namespace {

// A drag and the clicks it stands for end in the same state.
struct DragCase {
    const char* name;
    std::vector<std::string> levels;
    Script drag;
    Script clicks;
};

class DragTest : public LoopTable<DragCase> {
protected:
    struct Outcome {
        std::string board;
        std::uint32_t moves, level;
        std::uint8_t pick;
        std::size_t undoable;
        long long notices;
    };

    // Each run from a fresh start, its notices told from its own passes.
    Outcome run(Script script)
    {
        resetGameData();
        start(param().levels);
        const long long passesBefore = passes_;
        const double clockBefore = clockSeconds();
        EXPECT_TRUE(replay(script));
        const long long ms = std::llround((clockSeconds() - clockBefore) * 1000) - (passes_ - passesBefore) * PassMs;
        return {formatLevelString(), gameState.moveCount, gameState.currentLevel, gameState.selection.selectedColumn,
                undoableMoves(),     ms / NoticePause};
    }
};

TEST_P(DragTest, ActsAsTheClicks)
{
    const Outcome byClicks = run(param().clicks);
    const Outcome byDrag = run(param().drag);
    EXPECT_EQ(byDrag.board, byClicks.board);
    EXPECT_EQ(byDrag.moves, byClicks.moves);
    EXPECT_EQ(byDrag.level, byClicks.level);
    EXPECT_EQ(byDrag.pick, byClicks.pick);
    EXPECT_EQ(byDrag.undoable, byClicks.undoable);
    EXPECT_EQ(byDrag.notices, byClicks.notices);
}

const std::vector<std::string> twoLevels{StandardExample, ExtendedExample};
const int beside = 860; // right of the third column, inside the window
const int slot1 = rowMiddle(2);

Script pressOn(int column)
{
    return Script().mouse(columnMiddle(column), slot1, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragTest,
    testing::Combine(
        bothLoops,
        testing::Values(DragCase{"DragMakesTheMove", twoLevels, Script().drag(1, 3), Script().move(1, 3)},
                        DragCase{"DragsAloneSolveAndRunTheSolvedSequence", twoLevels,
                                 Script().drag(1, 3).drag(2, 1).drag(3, 2), Script().move(1, 3).move(2, 1).move(3, 2)},
                        DragCase{"AnyRowOfTheColumnTakesTheDrop", twoLevels,
                                 pressOn(1).mouse(columnMiddle(3), 30, 1).buttons(0), Script().move(1, 3)},
                        DragCase{"ReleaseOnTheSameColumnOnlyPicks", twoLevels, Script().drag(1, 1), Script().pick(1)},
                        DragCase{"PressBesideTheColumnsClearsThePick", twoLevels,
                                 Script().pick(1).mouse(beside, slot1, 1).mouse(columnMiddle(2), slot1, 1).buttons(0),
                                 Script().pick(1).mouse(beside, slot1, 1).buttons(0)},
                        DragCase{"ReleaseBesideTheColumns", twoLevels, pressOn(1).mouse(beside, slot1, 1).buttons(0),
                                 Script().pick(1)},
                        DragCase{"ReleaseOutsideTheWindow", twoLevels,
                                 pressOn(1).mouse(columnMiddle(3), slot1, 1).absent().mouse(columnMiddle(3), slot1, 0),
                                 Script().pick(1)},
                        // The pointer jumped between readings: a click, not a drag.
                        DragCase{"ReleaseFirstSeenOverAnotherColumn", twoLevels,
                                 pressOn(1).mouse(columnMiddle(3), slot1, 0), Script().pick(1)},
                        DragCase{
                            "CarriedOnBeforeTheRelease", twoLevels,
                            pressOn(1).mouse(columnMiddle(3), slot1, 1).mouse(columnMiddle(2), slot1, 1).buttons(0),
                            Script().move(1, 2)},
                        DragCase{"RightButtonJoiningEndsTheDrag", twoLevels,
                                 pressOn(1).mouse(columnMiddle(3), slot1, 1).buttons(3).buttons(0), Script().pick(1)},
                        DragCase{"RightClickAfterADragActsAsEver", twoLevels, Script().drag(1, 3).moveTo(2),
                                 Script().move(1, 3).moveTo(2)},
                        DragCase{"RefusedDropChangesNothing",
                                 {"21022110"},
                                 Script().drag(1, 2).drag(1, 2),
                                 Script().move(1, 2).move(1, 2)},
                        DragCase{"ReleaseInTheEditorDoesNothing", twoLevels, Script().key("e").drag(1, 3),
                                 Script().key("e").pick(1)})),
    tableName<DragCase>);

// The chooser covers the board: a release while it is open, or after a
// press it took, moves nothing behind it.
INSTANTIATE_TEST_SUITE_P(
    Chooser, DragTest,
    testing::Combine(
        bothLoops,
        testing::Values(
            DragCase{
                "ReleaseWhileTheChooserIsOpen", twoLevels,
                Script().pick(1).key("\t").mouse(columnMiddle(2), slot1, 1).mouse(columnMiddle(3), slot1, 1).buttons(0),
                Script().pick(1).key("\t").mouse(columnMiddle(2), slot1, 1).buttons(0)},
            DragCase{"TabInTheMiddleOfADrag", twoLevels,
                     pressOn(1).key("\t").mouse(columnMiddle(3), slot1, 1).buttons(0), Script().pick(1).key("\t")},
            DragCase{"PressTakenByTheChooserThenClosed", twoLevels,
                     Script()
                         .pick(1)
                         .key("\t")
                         .mouse(columnMiddle(2), slot1, 1)
                         .key("\t")
                         .mouse(columnMiddle(3), slot1, 1)
                         .buttons(0),
                     Script().pick(1).key("\t").mouse(columnMiddle(2), slot1, 1).buttons(0).key("\t")})),
    tableName<DragCase>);

TEST_P(LoopTest, DragMovesTheTopPieceAndCountsIt)
{
    start({StandardExample});
    replay(Script().drag(1, 3));
    EXPECT_EQ(formatLevelString(), "31210022210002");
    EXPECT_EQ(gameState.moveCount, 1u);
    EXPECT_GT(gameState.startTime, 0);
}

TEST_P(LoopTest, DraggedMovesAreUndoneByU)
{
    start({StandardExample});
    replay(Script().drag(1, 3).drag(2, 1));
    ASSERT_EQ(undoableMoves(), 2u);
    replay(Script().key("u").key("u"));
    EXPECT_EQ(formatLevelString(), StandardExample);
    EXPECT_EQ(gameState.moveCount, 0u);
}

// Pointer motion does not end a rest, so while the left button is held in
// play the loop polls every 10 ms to see where the drag goes; once it is
// released, or in the editor, idle passes rest again.
class RestingDragTest : public MainLoopTest {};

TEST_F(RestingDragTest, HeldLeftButtonPollsInsteadOfResting)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().idle()));
    long long before = micros();
    ASSERT_TRUE(runPass());
    EXPECT_EQ(micros(), before) << "no button held: the idle pass rests, and with nothing to come returns";

    ASSERT_TRUE(replay(Script().mouse(columnMiddle(1), rowMiddle(2), 1)));
    before = micros();
    ASSERT_TRUE(runPass());
    EXPECT_EQ(micros(), before + PassMs * 1000) << "a pass with the button held pauses";
    // The pointer moved without waking anyone; the next poll sees it.
    injectMouse(columnMiddle(3), rowMiddle(2), 0, 1);
    ASSERT_TRUE(runPass());
    injectMouse(columnMiddle(3), rowMiddle(2), 0, 0);
    ASSERT_TRUE(runPass());
    EXPECT_EQ(formatLevelString(), "31210022210002") << "dropped on column 3";

    ASSERT_TRUE(replay(Script().key("e").mouse(columnMiddle(1), rowMiddle(2), 1).idle()));
    before = micros();
    ASSERT_TRUE(runPass());
    EXPECT_EQ(micros(), before) << "no drag in the editor";
}

INSTANTIATE_TEST_SUITE_P(Each, LoopTest, bothLoops, [](const auto& info) { return loopName(info.param); });

} // namespace
