// Level IDs in play, on the headless layer: each pinned ID pasted with
// Ctrl+V makes and enters its level on one thread and on four (a stored
// copy entered), kept with its ID across a restart and shown in the
// chooser's cursor line and the help panel; Shift+Ctrl+C offers a made
// level's ID and any other level's string, also typed for a level just
// solved; F10 then Enter makes a level of the panel's kind and seed, kept
// as the chosen kind, and a combination that cannot be made says why, keeps
// the panel open and stores nothing.
#include <malloc.h>

#include <optional>
#include <string>

#include "generate/level_id.h"
#include "generate/pinned_level_ids.h"
#include "gfx/key_names.h"
#include "play/help.h"
#include "play/level_chooser.h"
#include "play/level_ids.h"
#include "play/level_making.h"
#include "play/level_making_testing.h"
#include "play/loop_fixture.h"
#include "play/new_level_panel.h"
#include "play/play_aids.h"
#include "store/kind_choice.h"
#include "store/level_ids.h"

namespace {

constexpr const char* CtrlV = "\x16";
constexpr const char* Tab = "\t";
constexpr const char* Enter = "\r";
const std::string ShiftCtrlC{NamedKeyPrefix, ShiftCtrlCKey};
const std::string F10{NamedKeyPrefix, functionKey(10)};
const std::string Up{NamedKeyPrefix, UpKey};
const std::string Down{NamedKeyPrefix, DownKey};
const std::string Left{NamedKeyPrefix, LeftKey};
const std::string Right{NamedKeyPrefix, RightKey};

// A key n times after the script's inputs.
Script& times(const std::string& key, int n, Script& script)
{
    for (int i = 0; i < n; ++i)
        script.key(key);
    return script;
}

Script& times(const std::string& key, int n, Script&& script = Script())
{
    return times(key, n, script);
}

class LevelIdsPlayTest : public MainLoopTest {
protected:
    void SetUp() override
    {
        MainLoopTest::SetUp();
        // Under AddressSanitizer glibc's own heap is set up by the first
        // malloc_trim, which each solve calls: when the first ones come from
        // several threads of a batch at once, they race on it. A paste is
        // this test's first solve, so the heap is set up here first.
        malloc_trim(0);
        start({StandardExample});
    }

    void TearDown() override
    {
        setLevelMakingThreads(0);
        MainLoopTest::TearDown();
    }

    const NewLevelPanelContent& panel() const { return playAids.frame.newLevel; }

    std::string fieldValue(const std::string& name) const
    {
        for (const NewLevelField& f : panel().fields)
            if (f.name == name)
                return f.value;
        return "(no field " + name + ")";
    }
};

// On one thread and on four; the second time round every level is stored.
TEST_F(LevelIdsPlayTest, EachPastedIdEntersItsPinnedLevel)
{
    for (const unsigned threads : {1u, 4u}) {
        setLevelMakingThreads(threads);
        std::uint32_t level = 1;
        for (const PinnedLevelId& p : PinnedLevelIds) {
            SCOPED_TRACE(std::string(p.id) + ", " + std::to_string(threads) + " threads");
            injectClipboard(std::string(" ") + p.id + "\n");
            ASSERT_TRUE(replay(Script().key(CtrlV)));
            EXPECT_EQ(gameState.currentLevel, ++level);
            EXPECT_EQ(gameState.startLayout, p.level);
            EXPECT_EQ(shownLevelId(), p.id);
        }
    }
    EXPECT_EQ(gameState.levelCount, std::size(PinnedLevelIds) + 1);
    // Again, in another letter case: the stored copy.
    injectClipboard("mittel-48213");
    ASSERT_TRUE(replay(Script().key(CtrlV)));
    EXPECT_EQ(gameState.currentLevel, 3u);
    EXPECT_EQ(readLevelIds().size(), std::size(PinnedLevelIds)) << "one line a level";
}

TEST_F(LevelIdsPlayTest, TheIdStaysWithTheLevelAcrossARestart)
{
    injectClipboard("Mittel-48213");
    ASSERT_TRUE(replay(Script().key(CtrlV)));
    ASSERT_EQ(gameState.currentLevel, 2u);
    resetGameData();
    startGame();
    ASSERT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(shownLevelId(), "");
    ASSERT_TRUE(replay(Script().key(Tab).idle(2).key("2")));
    EXPECT_EQ(chooserContent().cursorLine, "Level 2: Mittel-48213, noch nicht gelöst");
    ASSERT_TRUE(replay(Script().key(Enter).key("?")));
    ASSERT_TRUE(helpPanelShown());
    EXPECT_EQ(playAids.frame.help.levelName, "Level 2: Mittel-48213");
    ASSERT_TRUE(replay(Script().key(Tab).key(Tab).key("1")));
    EXPECT_EQ(chooserContent().cursorLine, "Level 1: noch nicht gelöst");
}

TEST_F(LevelIdsPlayTest, ShiftCtrlCOffersTheIdOrTheString)
{
    ASSERT_TRUE(replay(Script().key(ShiftCtrlC)));
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(StandardExample)) << "a level without an ID";
    injectClipboard("Tag-2024-05-01");
    ASSERT_TRUE(replay(Script().key(CtrlV).move(1, 2).key(ShiftCtrlC)));
    EXPECT_EQ(clipboardContent(), std::optional<std::string>("Tag-2024-05-01"));
    ASSERT_TRUE(replay(Script().key("\x03")));
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(gameState.startLayout)) << "Ctrl+C: the string";
    ASSERT_TRUE(replay(Script().key("e").key(ShiftCtrlC)));
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(gameState.startLayout)) << "nothing in the editor";
}

// Typed while the solved notice shows, Shift+Ctrl+C offers the ID of the
// level solved, not the next one's string.
TEST_F(LevelIdsPlayTest, ShiftCtrlCTypedWhileSolvedOffersTheSolvedLevelsId)
{
    injectClipboard("Mittel-48213");
    ASSERT_TRUE(replay(Script().key(CtrlV)));
    ASSERT_EQ(gameState.currentLevel, 2u);
    const SolveResult shortest = solveBoard(board, SolveLimits{});
    ASSERT_EQ(shortest.status, SolveStatus::Optimal);
    Script moves;
    for (std::size_t i = 0; i + 1 < shortest.moves.size(); ++i)
        moves.move(shortest.moves[i].from, shortest.moves[i].to);
    ASSERT_TRUE(replay(moves.pick(shortest.moves.back().from)));
    injectAt(clockSeconds() + 1, [] { injectKey(ShiftCtrlC); });
    ASSERT_TRUE(replay(Script().moveTo(shortest.moves.back().to).idle(3)));
    ASSERT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(clipboardContent(), std::optional<std::string>("Mittel-48213"));
    ASSERT_TRUE(replay(Script().key(ShiftCtrlC)));
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(StandardExample));
}

// The custom kind's fields set with the arrows and the wheel, a seed typed:
// Enter makes that ID's level, and the kind is chosen for z from then on.
TEST_F(LevelIdsPlayTest, F10ThenEnterMakesTheLevelOfThePanel)
{
    ASSERT_TRUE(replay(Script().key(F10)));
    ASSERT_TRUE(newLevelPanelShown());
    EXPECT_EQ(fieldValue("Art"), "Mittel");
    EXPECT_EQ(panel().fields.size(), 2u) << "kind and seed";
    // Mittel, Schwer, Erweitert, Eigene.
    ASSERT_TRUE(replay(Script().key(Right).roll(1).key(Right)));
    EXPECT_EQ(fieldValue("Art"), "Eigene");
    ASSERT_EQ(panel().fields.size(), 8u);
    // Mode Extended; 3 colours; height 4; spares 2; band 8 to 12, a wheel
    // step a reading whatever its notches.
    Script fields;
    fields.key(Down).key(Right).key(Down).key(Left).key(Down).key(Down);
    fields.key(Down).roll(-1).roll(-1).roll(-1).key(Down).roll(-4).roll(-5).roll(-6).roll(-7);
    ASSERT_TRUE(replay(fields));
    EXPECT_EQ(fieldValue("Modus"), "Extended");
    EXPECT_EQ(fieldValue("Farben"), "3");
    EXPECT_EQ(fieldValue("Züge mindest."), "8");
    EXPECT_EQ(fieldValue("Züge höchst."), "12");
    EXPECT_EQ(fieldValue("Seed"), "neu");
    ASSERT_TRUE(replay(Script().key("5")));
    EXPECT_EQ(panel().cursor, 7) << "digits go to the seed";
    EXPECT_EQ(panel().idLine, "ID: Eigene-E3x4+2z8-12-5");
    ASSERT_TRUE(replay(Script().key(Enter)));
    EXPECT_FALSE(newLevelPanelShown());
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(gameState.startLayout, "0153333130303131110101030138888888810103");
    EXPECT_EQ(shownLevelId(), "Eigene-E3x4+2z8-12-5");
    EXPECT_EQ(lastLevelMade().outcome, LevelMaking::Entered);
    EXPECT_EQ(lastLevelMade().id, "Eigene-E3x4+2z8-12-5");
    EXPECT_EQ(readKindChoice(), "Eigene-E3x4+2z8-12");

    // z makes one of the kind chosen; F10 opens on it again.
    ASSERT_TRUE(replay(Script().key("z")));
    EXPECT_EQ(gameState.currentLevel, 3u);
    EXPECT_TRUE(shownLevelId().starts_with("Eigene-E3x4+2z8-12-")) << shownLevelId();
    EXPECT_EQ(board.mode, Extended);
    EXPECT_EQ(board.columnCount, 5);
    ASSERT_TRUE(replay(Script().key(F10)));
    EXPECT_EQ(fieldValue("Art"), "Eigene");
    EXPECT_EQ(fieldValue("Züge höchst."), "12");
    EXPECT_EQ(fieldValue("Seed"), "neu");
}

// Values stay within the board's limits: the columns at most eight, a band
// at least one move wide, the seed a 64-bit number.
TEST_F(LevelIdsPlayTest, ThePanelKeepsItsValuesWithinTheLimits)
{
    // Mittel, Leicht, Eigene: the kinds go round.
    ASSERT_TRUE(replay(Script().key(F10).key(Left).key(Left).key(Down).key(Down)));
    ASSERT_EQ(fieldValue("Art"), "Eigene");
    ASSERT_TRUE(replay(times(Right, 12)));
    EXPECT_EQ(fieldValue("Farben"), "7");
    EXPECT_EQ(fieldValue("Freie Säulen"), "1");
    ASSERT_TRUE(replay(times(Right, 8, Script().key(Down)).key(Down).key(Right)));
    EXPECT_EQ(fieldValue("Höhe"), "10");
    EXPECT_EQ(fieldValue("Freie Säulen"), "1");
    ASSERT_TRUE(replay(times(Right, 60, Script().key(Down))));
    EXPECT_EQ(fieldValue("Züge mindest."), "60");
    EXPECT_EQ(fieldValue("Züge höchst."), "60");
    ASSERT_TRUE(replay(Script().key(Down).key(Left)));
    EXPECT_EQ(fieldValue("Züge mindest."), "59");
    EXPECT_EQ(fieldValue("Züge höchst."), "59");
    Script digits;
    for (const char digit : std::string("184467440737095516159"))
        digits.key(std::string(1, digit));
    ASSERT_TRUE(replay(digits));
    EXPECT_EQ(fieldValue("Seed"), "18446744073709551615");
    ASSERT_TRUE(replay(Script().key("\b").key("\b")));
    EXPECT_EQ(fieldValue("Seed"), "184467440737095516");
    ASSERT_TRUE(replay(times(Up, 8).key(Left)));
    EXPECT_EQ(fieldValue("Art"), "Erweitert");
    EXPECT_EQ(panel().fields.size(), 2u);
}

TEST_F(LevelIdsPlayTest, ACombinationThatCannotBeMadeSaysWhyAndStaysOpen)
{
    const std::string before = fileBytes();
    // Eigene with 2 colours of height 2 and one spare, a band of 40 moves.
    Script script = Script().key(F10).key(Left).key(Left).key(Down).key(Down);
    times(Left, 5, script).key(Down);
    times(Left, 5, script).key(Down).key(Left).key(Down);
    ASSERT_TRUE(replay(times(Right, 29, script)));
    ASSERT_EQ(panel().idLine, "ID: Eigene-S2x2+1z40-40-(neuer Seed)");
    ASSERT_TRUE(replay(Script().key("3").key(Enter)));
    EXPECT_TRUE(newLevelPanelShown());
    EXPECT_EQ(panel().reason, "Nicht machbar: so gebaut braucht kein Level 40 Züge");
    EXPECT_EQ(lastLevelMade().outcome, LevelMaking::NotMade);
    EXPECT_EQ(lastLevelMade().reason, panel().reason);
    EXPECT_EQ(lastLevelMade().id, "Eigene-S2x2+1z40-40-3");
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(gameState.currentLevel, 1u);
    // A move of the cursor keeps the reason, a change of a value clears it;
    // Tab closes the panel.
    ASSERT_TRUE(replay(Script().key(Up)));
    EXPECT_NE(panel().reason, "");
    ASSERT_TRUE(replay(Script().key(Left)));
    EXPECT_EQ(panel().reason, "");
    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_FALSE(newLevelPanelShown());
}

// F10 opens the panel from the chooser; in the editor it does nothing; the
// game's own keys act with the panel open, and close it.
TEST_F(LevelIdsPlayTest, WhereF10Acts)
{
    ASSERT_TRUE(replay(Script().key(Tab).key(F10)));
    EXPECT_TRUE(newLevelPanelShown());
    EXPECT_FALSE(levelChooserShown());
    ASSERT_TRUE(replay(Script().key(F10)));
    EXPECT_FALSE(newLevelPanelShown());
    ASSERT_TRUE(replay(Script().key("e").key(F10)));
    EXPECT_FALSE(newLevelPanelShown());
    ASSERT_TRUE(replay(Script().key("e").move(1, 3).key(F10).key("l")));
    EXPECT_FALSE(newLevelPanelShown());
    EXPECT_EQ(gameState.moveCount, 0u) << "l reloaded the level";
}

} // namespace
