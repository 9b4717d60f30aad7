// The progress file on real files in a fresh folder: its text read and
// written back, solves merged into the best, and lines it does not know
// kept byte for byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "store/progress_file.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Layout = "31212022210000";
constexpr const char* OtherLayout = "211202110";

class ProgressFileTest : public TempDirTest {
protected:
    // Records one solve as the game does and checks it warned of nothing.
    static ProgressBook record(const std::string& layout, const LevelProgress& solve)
    {
        ProgressRead read = readProgressFile();
        EXPECT_TRUE(read.usable) << read.warning;
        EXPECT_EQ(recordProgress(read.book, layout, solve), "");
        return read.book;
    }
};

TEST_F(ProgressFileTest, MissingFileIsNoProgressYet)
{
    const ProgressRead read = readProgressFile();
    EXPECT_TRUE(read.usable);
    EXPECT_EQ(read.warning, "");
    EXPECT_TRUE(read.book.levels.empty());
    EXPECT_TRUE(read.book.keptLines.empty());
    EXPECT_FALSE(fs::exists(ProgressFileName));
}

TEST_F(ProgressFileTest, RoundTripThroughTheFile)
{
    record(Layout, solveRecord(23, 65, true, Optimum::Proven, 21));
    record(OtherLayout, solveRecord(4, 3, false, Optimum::AtMost, 4));
    EXPECT_EQ(readFile(ProgressFileName),
              "farbstapel progress 1\n"
              "211202110 moves=4 time=3 fastest=3 solves=1 hint=no optimum=atmost:4\n"
              "31212022210000 moves=23 time=65 fastest=65 solves=1 hint=yes optimum=proven:21\n");
    const ProgressRead read = readProgressFile();
    ASSERT_TRUE(read.usable);
    const LevelProgress* p = findProgress(read.book, Layout);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fewestMoves, 23u);
    EXPECT_EQ(p->fewestMovesSeconds, 65u);
    EXPECT_EQ(p->fastestSeconds, 65u);
    EXPECT_EQ(p->solves, 1u);
    EXPECT_TRUE(p->fewestMovesWithHint);
    EXPECT_EQ(p->optimum, Optimum::Proven);
    EXPECT_EQ(p->optimumMoves, 21u);
    EXPECT_FALSE(hasStar(*p));
    EXPECT_EQ(findProgress(read.book, "3121"), nullptr);
    EXPECT_FALSE(fs::exists(std::string(ProgressFileName) + ".tmp"));
}

TEST_F(ProgressFileTest, SolvesMergeIntoTheBest)
{
    const struct {
        const char* name;
        LevelProgress second;
        std::string line; // after a first solve of 23 moves in 65 s with a hint, optimum at most 22
    } cases[] = {
        {"a worse solve keeps the best, only the time is faster", solveRecord(30, 40, false),
         "moves=23 time=65 fastest=40 solves=2 hint=yes optimum=atmost:22"},
        {"a better solve replaces it", solveRecord(21, 90, false, Optimum::Proven, 21),
         "moves=21 time=90 fastest=65 solves=2 hint=no optimum=proven:21"},
        {"as few moves without a hint replace it", solveRecord(23, 99, false),
         "moves=23 time=99 fastest=65 solves=2 hint=no optimum=atmost:22"},
        {"a higher bound is no better", solveRecord(25, 70, false, Optimum::AtMost, 25),
         "moves=23 time=65 fastest=65 solves=2 hint=yes optimum=atmost:22"},
        {"a lower bound is", solveRecord(25, 70, false, Optimum::AtMost, 21),
         "moves=23 time=65 fastest=65 solves=2 hint=yes optimum=atmost:21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ProgressFileName);
        record(Layout, solveRecord(23, 65, true, Optimum::AtMost, 22));
        record(Layout, c.second);
        EXPECT_EQ(readFile(ProgressFileName), "farbstapel progress 1\n" + std::string(Layout) + " " + c.line + "\n");
    }
}

TEST_F(ProgressFileTest, StarOnlyForTheProvenFewestMoves)
{
    EXPECT_TRUE(hasStar(solveRecord(21, 1, false, Optimum::Proven, 21)));
    EXPECT_TRUE(hasStar(solveRecord(21, 1, true, Optimum::Proven, 21)));
    EXPECT_FALSE(hasStar(solveRecord(22, 1, false, Optimum::Proven, 21)));
    EXPECT_FALSE(hasStar(solveRecord(21, 1, false, Optimum::AtMost, 21)));
    EXPECT_FALSE(hasStar(LevelProgress{}));
}

TEST_F(ProgressFileTest, LinesNotUnderstoodAreKeptByteForByte)
{
    const std::string known = std::string(Layout) + " moves=23 time=65 fastest=60 solves=3 hint=no optimum=unknown";
    const std::string kept[] = {
        "",
        "# a comment",
        "31212022210000 moves=23 time=65 fastest=60 solves=3 hint=no optimum=proven:21 stars=3",
        "31212022210000 moves=023 time=65 fastest=60 solves=3 hint=no optimum=unknown",
        "31212022210000 moves=99999999999 time=65 fastest=60 solves=3 hint=no optimum=unknown",
        "31212022210000 moves=23 time=65 fastest=60 solves=3 hint=maybe optimum=unknown",
        "3121 moves=1 time=1 fastest=1 solves=1 hint=no optimum=unknown\r",
        "12a4 moves=1 time=1 fastest=1 solves=1 hint=no optimum=unknown",
        known, // a second line for a known layout
        std::string("\0\xff\x80 binary", 10),
        "farbstapel progress 2",
    };
    std::string file = "farbstapel progress 1\n" + known + "\n";
    std::string expectedTail;
    for (const std::string& line : kept) {
        file += line + "\n";
        expectedTail += line + "\n";
    }
    file.pop_back(); // the last line without its newline
    writeFile(ProgressFileName, file);

    record(OtherLayout, solveRecord(4, 3, false));
    EXPECT_EQ(readFile(ProgressFileName), "farbstapel progress 1\n" +
                                              std::string(OtherLayout) +
                                              " moves=4 time=3 fastest=3 solves=1 hint=no optimum=unknown\n" + known +
                                              "\n" + expectedTail);
    const ProgressRead read = readProgressFile();
    EXPECT_EQ(read.book.levels.size(), 2u);
    EXPECT_EQ(findProgress(read.book, Layout)->solves, 3u);
}

TEST_F(ProgressFileTest, FileWithoutVersionLineIsReadAndGetsOne)
{
    writeFile(ProgressFileName, std::string(Layout) + " moves=5 time=6 fastest=6 solves=1 hint=no optimum=unknown\n");
    record(Layout, solveRecord(7, 2, false));
    EXPECT_EQ(readFile(ProgressFileName), "farbstapel progress 1\n" + std::string(Layout) +
                                              " moves=5 time=6 fastest=2 solves=2 hint=no optimum=unknown\n");
}

TEST_F(ProgressFileTest, StaleTemporaryFileIsCleared)
{
    const std::string temp = std::string(ProgressFileName) + ".tmp";
    const struct {
        const char* name;
        void (*make)(const std::string&);
    } cases[] = {
        {"a file", [](const std::string& path) { writeFile(path, "half a write"); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"a link", [](const std::string& path) { fs::create_symlink("elsewhere", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(temp);
        c.make(temp);
        record(Layout, solveRecord(7, 2, false));
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        EXPECT_FALSE(fs::exists("elsewhere"));
    }
    EXPECT_EQ(readProgressFile().book.levels.at(Layout).solves, 3u);
}

// Another process keeping the lock (stopped, or stuck on a slow disk) costs
// a solve its record and one warning, not the game: the notice that records
// it would hold every key until the lock went. An open file description of
// this process stands in for the other process.
TEST_F(ProgressFileTest, LockHeldElsewhereGivesAWarningInsteadOfWaiting)
{
    record(Layout, solveRecord(9, 9, false));
    const std::string before = readFile(ProgressFileName);
    const int holder = ::open((std::string(ProgressFileName) + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);

    ProgressBook book = readProgressFile().book;
    auto answer = std::async(std::launch::async, [&book] {
        return recordProgress(book, Layout, solveRecord(7, 2, false));
    });
    const bool answered = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    ::close(holder);
    const std::string warning = answer.get();
    ASSERT_TRUE(answered) << "waited for the lock";
    EXPECT_NE(warning.find("progress not saved"), std::string::npos) << warning;
    EXPECT_EQ(readFile(ProgressFileName), before);
    EXPECT_EQ(book.levels.at(Layout).fewestMoves, 7u) << "this run still knows its best";
}

} // namespace
