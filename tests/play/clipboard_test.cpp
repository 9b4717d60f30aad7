// Level strings through the clipboard, on the headless layer: Ctrl+C offers
// the start layout of the level on screen; Ctrl+V adds a pasted level
// string as import does and enters it, or enters the stored copy; anything
// else, or a level that cannot be played, leaves the file and the board
// alone, and an answer over the board says why, holding nothing.
#include <optional>
#include <string>
#include <vector>

#include "gfx/graphics_layer.h"
#include "play/answers.h"
#include "play/clipboard.h"
#include "play/loop_fixture.h"

namespace {

constexpr const char* CtrlC = "\x03";
constexpr const char* CtrlV = "\x16";
// Two columns, goal colours 1 and 2; the 2 on top of column 1 belongs in column 2.
constexpr const char* PastedLevel = "211122100";

class ClipboardTest : public MainLoopTest {
protected:
    void SetUp() override
    {
        MainLoopTest::SetUp();
        start({StandardExample, ExtendedExample});
        before_ = fileBytes();
        noticesBefore_ = pressesForgotten();
    }

    // Every notice ends by forgetting the presses made while it showed.
    std::uint32_t noticesSince() const { return pressesForgotten() - noticesBefore_; }

    std::string before_;
    std::uint32_t noticesBefore_ = 0;
};

TEST_F(ClipboardTest, CtrlCOffersTheStartLayoutOfTheLevelOnScreen)
{
    ASSERT_TRUE(replay(Script().move(1, 3).key(CtrlC)));
    ASSERT_EQ(gameState.moveCount, 1u);
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(StandardExample));
    EXPECT_EQ(answerShown(), "Level als Text kopiert");

    ASSERT_TRUE(replay(Script().key("l").roll(-1).key(CtrlC)));
    ASSERT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(ExtendedExample));
    EXPECT_EQ(noticesSince(), 1u) << "only l's";
}

// The record holds more than its level: the normal form is offered.
TEST_F(ClipboardTest, CtrlCOffersTheNormalForm)
{
    start({std::string(StandardExample) + "77"});
    ASSERT_TRUE(replay(Script().key(CtrlC)));
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(StandardExample));
}

TEST_F(ClipboardTest, InTheEditorCtrlCAndCtrlVDoNothing)
{
    injectClipboard(PastedLevel);
    ASSERT_TRUE(replay(Script().key("e").key(CtrlV).key(CtrlC)));
    EXPECT_EQ(clipboardContent(), std::optional<std::string>(PastedLevel));
    EXPECT_EQ(fileBytes(), before_);
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(noticesSince(), 0u);
}

struct PasteCase {
    const char* name;
    std::string text;
};

class PasteTable : public ClipboardTest, public testing::WithParamInterface<PasteCase> {};

// Added as the new last record and entered, with no notice.
TEST_P(PasteTable, ALevelStringIsAddedAndEntered)
{
    injectClipboard(GetParam().text);
    ASSERT_TRUE(replay(Script().move(1, 3).key(CtrlV)));
    EXPECT_EQ(fileBytes(), before_ + record(PastedLevel));
    EXPECT_EQ(gameState.currentLevel, 3u);
    EXPECT_EQ(gameState.levelCount, 3u);
    EXPECT_EQ(gameState.startLayout, PastedLevel);
    EXPECT_EQ(formatLevelString(), PastedLevel);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(noticesSince(), 0u);
    EXPECT_EQ(answerShown(), "Level 3 eingefügt");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PasteTable,
    testing::Values(PasteCase{"Plain", PastedLevel},
                    PasteCase{"AsExportPrintsIt", std::string("Level-7: ") + PastedLevel},
                    PasteCase{"LabelWithoutSpace", std::string("Level-7:") + PastedLevel},
                    PasteCase{"LabelWithMuchSpace", std::string("Level-7: \t \r\n ") + PastedLevel},
                    PasteCase{"WhiteSpaceAround", std::string(" \t\r\n") + PastedLevel + "\n "},
                    PasteCase{"ExportLineWithItsLineFeed", std::string("  Level-123: ") + PastedLevel + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardTest, ADuplicateEntersTheStoredCopy)
{
    injectClipboard(std::string("Level-9: ") + ExtendedExample);
    ASSERT_TRUE(replay(Script().key(CtrlV)));
    EXPECT_EQ(fileBytes(), before_);
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(gameState.levelCount, 2u);
    EXPECT_EQ(gameState.startLayout, ExtendedExample);
    EXPECT_EQ(noticesSince(), 0u);
    EXPECT_EQ(answerShown(), "Schon vorhanden: Level 2");
}

// What the game copied comes back as the level it is.
TEST_F(ClipboardTest, CopyThenPasteEntersTheSameLevel)
{
    ASSERT_TRUE(replay(Script().roll(-1).key(CtrlC).roll(1).key(CtrlV)));
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(fileBytes(), before_);
}

struct RefusedCase {
    const char* name;
    std::optional<std::string> clipboard; // none: no owner
    std::string answer = "Kein Level in der Zwischenablage";
};

constexpr const char* TooLong = "Zu langer Text für ein Level: nichts eingefügt";

class RefusedTable : public ClipboardTest, public testing::WithParamInterface<RefusedCase> {};

// The answer, nothing stored, and the level on screen as it was, its move
// included; no notice holds the game.
TEST_P(RefusedTable, AnythingElseAnswersWhyAndAddsNothing)
{
    injectClipboard(GetParam().clipboard);
    ASSERT_TRUE(replay(Script().move(1, 3).key(CtrlV)));
    EXPECT_EQ(answerShown(), GetParam().answer);
    EXPECT_EQ(noticesSince(), 0u);
    EXPECT_EQ(fileBytes(), before_);
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(gameState.levelCount, 2u);
    EXPECT_EQ(gameState.moveCount, 1u);
    EXPECT_EQ(gameState.startLayout, StandardExample);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedTable,
    testing::Values(RefusedCase{"NoOwner", std::nullopt, "Die Zwischenablage ist leer"}, RefusedCase{"Empty", ""},
                    RefusedCase{"WhiteSpace", " \n\t "}, RefusedCase{"Words", "abc"},
                    RefusedCase{"ShortOfItsFields", "3121"},
                    RefusedCase{"MoreAfterTheLevel", std::string(PastedLevel) + "0"},
                    RefusedCase{"TwoLevels", std::string(PastedLevel) + " " + PastedLevel},
                    RefusedCase{"NotInNormalForm", "2112 2110"},
                    RefusedCase{"ExportPrefixWithoutNumber", std::string("Level-: ") + PastedLevel},
                    RefusedCase{"ExportPrefixWithoutColon", std::string("Level-7 ") + PastedLevel},
                    RefusedCase{"ExportPrefixAlone", "Level-7: "},
                    RefusedCase{"OverLong", std::string(ClipboardLimit + 1, '0'), TooLong},
                    RefusedCase{"ALevelInAnOverLongText", std::string(PastedLevel) + std::string(ClipboardLimit, ' '),
                                TooLong},
                    RefusedCase{"ControlBytes", std::string("\x1b[2J\0", 5) + PastedLevel},
                    RefusedCase{"NoColumn", "010", "Level ohne Säule: nichts eingefügt"},
                    RefusedCase{"NoColumnAfterALabel", "Level-3:010", "Level ohne Säule: nichts eingefügt"},
                    // Each column's top piece can only go to the other's one free slot.
                    RefusedCase{"UnsolvableAtItsStart", "211202110", "Level nicht lösbar: nichts eingefügt"},
                    RefusedCase{"NoMoveAtAll", "2102001", "Level nicht lösbar: nichts eingefügt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardTest, AnOwnerThatNeverAnswersIsGivenUpAfterASecond)
{
    injectSilentClipboard();
    const double pressed = clockSeconds();
    ASSERT_TRUE(replay(Script().key(CtrlV)));
    EXPECT_EQ(noticesSince(), 0u);
    EXPECT_EQ(answerShown(), "Die Zwischenablage antwortet nicht");
    EXPECT_GE(clockSeconds() - pressed, PasteAnswerLimit);
    EXPECT_EQ(fileBytes(), before_);
    EXPECT_EQ(gameState.currentLevel, 1u);
}

// A key while the paste waits ends the wait and is taken as usual; Escape
// ends the game at once.
TEST_F(ClipboardTest, AKeyDuringTheWaitEndsItAndIsTaken)
{
    injectSilentClipboard();
    injectKey(CtrlV);
    injectAt(clockSeconds() + 0.2, [] { injectKey("2"); });
    const double pressed = clockSeconds();
    ASSERT_TRUE(runPass());
    EXPECT_LT(clockSeconds() - pressed, 0.25);
    EXPECT_DOUBLE_EQ(clockSeconds(), pressed + 0.2) << "the pass that gave way skips its pause";
    EXPECT_EQ(noticesSince(), 0u);
    ASSERT_TRUE(replay(Script().idle()));
    EXPECT_EQ(gameState.selection.selectedColumn, 2);
    EXPECT_EQ(fileBytes(), before_);
}

TEST_F(ClipboardTest, EscapeDuringTheWaitEndsTheGameAtOnce)
{
    injectSilentClipboard();
    injectKey(CtrlV);
    injectAt(clockSeconds() + 0.01, [] { injectKey("\x1b"); });
    const double pressed = clockSeconds();
    ASSERT_TRUE(runPass());
    EXPECT_FALSE(runPass());
    EXPECT_LT(clockSeconds() - pressed, 0.05);
    EXPECT_EQ(noticesSince(), 0u);
}

// levelInText keeps the board on screen as it is, whatever it reads.
TEST_F(ClipboardTest, ReadingATextLeavesTheBoard)
{
    ASSERT_TRUE(replay(Script().move(1, 3)));
    const std::string shown = formatLevelString();
    EXPECT_EQ(levelInText(PastedLevel), std::optional<std::string>(PastedLevel));
    EXPECT_EQ(levelInText("3121"), std::nullopt);
    EXPECT_EQ(formatLevelString(), shown);
}

} // namespace
