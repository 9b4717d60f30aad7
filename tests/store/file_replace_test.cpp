// The one way the store replaces a file, on real files in a fresh folder:
// the new file whole under the name with the old one's mode, no copy left
// after success or failure, copies of processes that are gone swept and
// those of live ones left, a missing file's place taken only while free,
// and two processes writing the kind chosen last at once never mixing.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "store/file_replace.h"
#include "store/kind_choice.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string listing()
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.insert(entry.path().filename().string());
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

ino_t inodeOf(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 ? st.st_ino : 0;
}

using FileReplaceTest = TempDirTest;

TEST_F(FileReplaceTest, TheNewFileTakesTheNameWholeWithTheOldMode)
{
    writeFile("file", "old");
    ASSERT_EQ(::chmod("file", 0640), 0);
    const ino_t before = inodeOf("file");
    EXPECT_EQ(replaceFile("file", "new bytes"), std::nullopt);
    EXPECT_EQ(readFile("file"), "new bytes");
    EXPECT_NE(inodeOf("file"), before) << "replaced, not written over";
    struct stat st {};
    ASSERT_EQ(::stat("file", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(listing(), "file ");

    fs::create_directory("folder");
    const std::optional<std::string> fault = replaceFile("folder", "bytes");
    EXPECT_NE(fault, std::nullopt);
    EXPECT_EQ(listing(), "file folder ") << "no copy outlives a failure";
    EXPECT_NE(replaceFile("nowhere/file", "bytes"), std::nullopt);
}

TEST_F(FileReplaceTest, CopiesOfProcessesThatAreGoneAreSwept)
{
    writeFile(".file.4242", "left by a crash");
    writeFile(".file.4343", "being written");
    writeFile(".other.4242", "another file's copy");
    writeFile(".file.tmp", "not a copy's name");
    const int held = ::open(".file.4343", O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(replaceFile("file", "new"), std::nullopt);
    EXPECT_EQ(listing(), ".file.4343 .file.tmp .other.4242 file ");
    ::close(held);
    sweepDeadCopies("file");
    EXPECT_EQ(listing(), ".file.tmp .other.4242 file ");
}

TEST_F(FileReplaceTest, IfMissingKeepsAFileThatIsThere)
{
    EXPECT_EQ(replaceFile("file", "first", Placement::IfMissing), std::nullopt);
    EXPECT_EQ(readFile("file"), "first");
    EXPECT_EQ(replaceFile("file", "second", Placement::IfMissing), std::nullopt);
    EXPECT_EQ(readFile("file"), "first");
    EXPECT_EQ(listing(), "file ");
}

// Each of two processes writes its own kind again and again while this one
// reads: every read is one whole name.
TEST_F(FileReplaceTest, TwoGamesChoosingAKindAtOnceNeverMix)
{
    ASSERT_TRUE(writeKindChoice("Leicht"));
    pid_t writers[2] = {};
    const char* names[2] = {"Leicht", "Erweitert"};
    for (int i = 0; i < 2; ++i) {
        writers[i] = ::fork();
        ASSERT_GE(writers[i], 0);
        if (writers[i] == 0) {
            bool all = true;
            for (int n = 0; n < 300; ++n)
                all = writeKindChoice(names[i]) && all;
            ::_exit(all ? 0 : 1);
        }
    }
    std::set<std::string> seen;
    int running = 2;
    while (running > 0) {
        seen.insert(readKindChoice());
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer > 0 && ::waitpid(writer, &status, WNOHANG) == writer) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
                writer = 0;
                --running;
            }
        }
    }
    for (const std::string& name : seen)
        EXPECT_TRUE(name == "Leicht" || name == "Erweitert") << "read \"" << name << "\"";
    EXPECT_EQ(listing(), "farbstapel.kind ");
}

} // namespace
