// The editor's new level and an import from another process meanwhile:
// the game started with two levels, e and n give level 3, farbstapel import
// (the built program) stores its level as record 3, and s must then put the
// new level after it, with currentLevel following; a second s stays there.
#include <string>
#include <vector>

#include "play/loop_fixture.h"
#include "store/process.h"

namespace {

class NewLevelTest : public MainLoopTest {
protected:
    static ProcessResult importFromAnotherProcess(const std::string& level)
    {
        return finishProcess(startProcess({FARBSTAPEL_EXE, "import", level}, "import"), secondsFromNow(30));
    }
};

TEST_F(NewLevelTest, SaveAfterAnImportMeanwhilePutsTheNewLevelAtTheEnd)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().key("e").key("n")));
    ASSERT_EQ(gameState.currentLevel, 3u);
    const std::string newLevel = formatLevelString();

    const ProcessResult imported = importFromAnotherProcess("2110211");
    ASSERT_EQ(imported.out, "Import success!\n");
    parseLevelString("2110211");
    const std::string importedRecord = record(formatLevelString());
    parseLevelString(newLevel);

    const std::string both = record(StandardExample) + record(ExtendedExample) + importedRecord + record(newLevel);
    ASSERT_TRUE(replay(Script().key("s")));
    EXPECT_EQ(gameState.currentLevel, 4u);
    EXPECT_EQ(gameState.levelCount, 4u);
    EXPECT_EQ(fileBytes(), both);

    // Now it is a level of the file like any other: saved where it stands.
    ASSERT_TRUE(replay(Script().roll(-1).key("s")));
    EXPECT_EQ(gameState.currentLevel, 4u);
    EXPECT_EQ(fileBytes().size(), both.size());
    EXPECT_NE(fileBytes().substr(3 * LevelRecordSize), record(newLevel));
    EXPECT_EQ(fileBytes().substr(0, 3 * LevelRecordSize), both.substr(0, 3 * LevelRecordSize));
}

TEST_F(NewLevelTest, SaveWithNothingStoredMeanwhileKeepsItsNumber)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("e").key("n").key("s")));
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(fileBytes(), record(StandardExample) + record(formatLevelString()));
}

// Opened again after the import, the number shows the imported level, loaded
// from its record: s saves it in place, with no copy at the end.
TEST_F(NewLevelTest, ImportedLevelOpenedAtTheNewNumberIsSavedInPlace)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().key("e").key("n").key("e").key("\t")));
    ASSERT_EQ(importFromAnotherProcess("2110211").out, "Import success!\n");
    const std::string before = fileBytes();
    ASSERT_TRUE(replay(Script().key("\xffO").key("\r")));
    ASSERT_EQ(gameState.currentLevel, 3u);
    ASSERT_EQ(fileBytes().substr(2 * LevelRecordSize), record(formatLevelString())) << "the imported level on screen";
    ASSERT_TRUE(replay(Script().key("s")));
    EXPECT_EQ(gameState.currentLevel, 3u);
    EXPECT_EQ(gameState.levelCount, 3u);
    EXPECT_EQ(fileBytes(), before);
}

} // namespace
