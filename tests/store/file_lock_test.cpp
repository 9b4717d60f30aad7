// A lock that another process keeps on the level file: no access waits for
// it past a second or so. Writes then fail and leave the file as it was;
// reads and counts go on without their lock. An open file description of
// this process stands in for the other process, as such locks conflict
// between descriptions just as between processes.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "core/board.h"
#include "core/level_string.h"
#include "store/command_line.h"
#include "store/level_file.h"
#include "store/temp_dir.h"

namespace {

const std::string StandardExample = "31212022210000";
const std::string ExtendedExample = "0121300010300";

class FileLockTest : public TempDirTest {
protected:
    // Takes the lock as another process would; released when holder closes.
    int holdLock(short type)
    {
        const int fd = ::open(LevelFileName, O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        return fd;
    }
};

TEST_F(FileLockTest, WritesFailAndReadsGoOnUnderAnotherProcessLock)
{
    const std::string before = record(StandardExample) + record(ExtendedExample);
    writeFile(LevelFileName, before);
    const int other = holdLock(F_WRLCK);

    countLevels();
    EXPECT_EQ(gameState.levelCount, 2u);
    gameState.currentLevel = 2;
    loadLevel();
    EXPECT_EQ(formatLevelString(), ExtendedExample);
    EXPECT_FALSE(saveLevel());
    const CommandOutcome imported = runCommandLine("import 2110211");
    EXPECT_EQ(imported.line, "Import failed!");
    EXPECT_NE(imported.exitStatus, 0);
    EXPECT_EQ(readFile(LevelFileName), before);

    ::close(other);
    EXPECT_EQ(runCommandLine("import 2110211").line, "Import success!");
}

// A reader's shared lock keeps writers out as well, but only for a while.
TEST_F(FileLockTest, NewLevelIsNotSavedUnderAnotherProcessSharedLock)
{
    writeFile(LevelFileName, record(StandardExample));
    const int other = holdLock(F_RDLCK);
    gameState.currentLevel = 2;
    gameState.levelCount = 2;
    EXPECT_FALSE(saveNewLevel());
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(readFile(LevelFileName), record(StandardExample));
    ::close(other);
    EXPECT_TRUE(saveNewLevel());
}

} // namespace
