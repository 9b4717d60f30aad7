// The progress file on real files in a fresh folder: its text read and
// written back, solves merged into the best, lines it does not know kept
// byte for byte, the journal compacted into the file, and the player's link,
// mode and newer version left as they are.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <tuple>

#include "store/progress_file.h"
#include "store/stored_progress.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Layout = "31212022210000";
constexpr const char* OtherLayout = "211202110";

// Fewest moves, their seconds, fastest, solves, the best's hint, and the
// fewest moves and seconds without a hint (0 and 0 for none).
auto fields(const LevelProgress& p)
{
    return std::tuple(p.fewestMoves, p.fewestMovesSeconds, p.fastestSeconds, p.solves, p.fewestMovesWithHint,
                      p.solvedWithoutHint ? p.unhintedMoves : 0u, p.solvedWithoutHint ? p.unhintedSeconds : 0u);
}

class ProgressFileTest : public TempDirTest {
protected:
    // Records one solve as the game does and checks it warned of nothing.
    static void record(const std::string& layout, const LevelProgress& solve)
    {
        const ProgressRead read = readProgressFile();
        EXPECT_TRUE(read.usable) << read.warning;
        ProgressLevels records{{layout, solve}};
        EXPECT_EQ(recordProgress(records), "");
        EXPECT_TRUE(records.empty());
    }

    // Takes the lock as another process would; released when the answer
    // is closed, -1 when it could not be taken.
    static int holdLock()
    {
        const int fd = ::open((std::string(ProgressFileName) + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Records solves until the journal has been compacted into the file:
    // the file at path is then another inode. Gives how many it took.
    static int recordUntilCompacted(const std::string& path)
    {
        struct stat before {};
        EXPECT_EQ(::stat(path.c_str(), &before), 0);
        for (int solves = 1; solves <= 100; ++solves) {
            record(OtherLayout, progressOfSolve(4, 3, false));
            struct stat now {};
            EXPECT_EQ(::stat(path.c_str(), &now), 0);
            if (now.st_ino != before.st_ino)
                return solves;
        }
        ADD_FAILURE() << "the journal never went into the file";
        return 0;
    }
};

TEST_F(ProgressFileTest, MissingFileIsNoProgressYet)
{
    const ProgressRead read = readProgressFile();
    EXPECT_TRUE(read.usable);
    EXPECT_EQ(read.warning, "");
    EXPECT_TRUE(read.book.levels.empty());
    EXPECT_TRUE(read.book.keptText.empty());
    EXPECT_FALSE(fs::exists(ProgressFileName));
}

TEST_F(ProgressFileTest, RoundTripThroughTheFile)
{
    record(Layout, progressOfSolve(23, 65, true, Optimum::Proven, 21));
    record(OtherLayout, progressOfSolve(4, 3, false, Optimum::AtMost, 4));
    EXPECT_EQ(storedProgress(),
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
        // After a first solve of 23 moves in 65 s with a hint, optimum at
        // most 22; a worse solve without a hint goes on a line of its own.
        std::string line;
    } cases[] = {
        {"a worse solve keeps the best, only the time is faster", progressOfSolve(30, 40, false),
         "moves=23 time=65 fastest=40 solves=1 hint=yes optimum=atmost:22\n"
         "31212022210000 moves=30 time=40 fastest=40 solves=1 hint=no optimum=atmost:22"},
        {"a better solve replaces it", progressOfSolve(21, 90, false, Optimum::Proven, 21),
         "moves=21 time=90 fastest=65 solves=2 hint=no optimum=proven:21"},
        {"as few moves without a hint replace it", progressOfSolve(23, 99, false),
         "moves=23 time=99 fastest=65 solves=2 hint=no optimum=atmost:22"},
        {"a higher bound is no better", progressOfSolve(25, 70, false, Optimum::AtMost, 25),
         "moves=23 time=65 fastest=65 solves=1 hint=yes optimum=atmost:22\n"
         "31212022210000 moves=25 time=70 fastest=70 solves=1 hint=no optimum=atmost:22"},
        {"a lower bound is", progressOfSolve(25, 70, false, Optimum::AtMost, 21),
         "moves=23 time=65 fastest=65 solves=1 hint=yes optimum=atmost:21\n"
         "31212022210000 moves=25 time=70 fastest=70 solves=1 hint=no optimum=atmost:21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ProgressFileName);
        record(Layout, progressOfSolve(23, 65, true, Optimum::AtMost, 22));
        record(Layout, c.second);
        EXPECT_EQ(storedProgress(), "farbstapel progress 1\n" + std::string(Layout) + " " + c.line + "\n");
    }
}

// Without a hint: a hinted solve in the fewest moves earns none, until a
// later one without a hint does as well.
TEST_F(ProgressFileTest, StarOnlyForTheProvenFewestMovesWithoutAHint)
{
    EXPECT_TRUE(hasStar(progressOfSolve(21, 1, false, Optimum::Proven, 21)));
    EXPECT_FALSE(hasStar(progressOfSolve(21, 1, true, Optimum::Proven, 21)));
    EXPECT_FALSE(hasStar(progressOfSolve(22, 1, false, Optimum::Proven, 21)));
    EXPECT_FALSE(hasStar(progressOfSolve(21, 1, false, Optimum::AtMost, 21)));
    EXPECT_FALSE(hasStar(LevelProgress{}));
    const struct {
        const char* name;
        LevelProgress later;
        bool star;
    } cases[] = {
        {"as few without a hint", progressOfSolve(21, 9, false, Optimum::Proven, 21), true},
        {"more without a hint", progressOfSolve(22, 9, false, Optimum::Proven, 21), false},
        {"as few with a hint again", progressOfSolve(21, 9, true, Optimum::Proven, 21), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelProgress p = progressOfSolve(21, 1, true, Optimum::Proven, 21);
        mergeProgress(p, c.later);
        EXPECT_EQ(hasStar(p), c.star);
        // Read back as the file keeps it.
        fs::remove(ProgressFileName);
        fs::remove(std::string(ProgressFileName) + ".journal");
        record(Layout, p);
        EXPECT_EQ(hasStar(*findProgress(readProgressFile().book, Layout)), c.star);
    }
}

// A best with a hint beside a solve without one: two lines, each in the form
// older versions read, the first with the best, the fastest time and the
// other solves, the second one solve without a hint. Read, merged and
// compacted, they come back alike.
TEST_F(ProgressFileTest, BestWithAHintAndTheBestWithoutAreTwoLinesOfTheOldForm)
{
    record(Layout, progressOfSolve(20, 65, true, Optimum::Proven, 20));
    record(Layout, progressOfSolve(25, 80, false, Optimum::Proven, 20));
    record(Layout, progressOfSolve(27, 50, false, Optimum::Proven, 20));
    const std::string lines = std::string(Layout) +
        " moves=20 time=65 fastest=50 solves=2 hint=yes optimum=proven:20\n" + Layout +
        " moves=25 time=80 fastest=80 solves=1 hint=no optimum=proven:20\n";
    EXPECT_EQ(storedProgress(), "farbstapel progress 1\n" + lines);
    ProgressRead read = readProgressFile();
    const LevelProgress* p = findProgress(read.book, Layout);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(fields(*p), std::tuple(20u, 65u, 50u, 3u, true, 25u, 80u));
    EXPECT_FALSE(hasStar(*p));

    // The first line alone is what an older version saw before: the best,
    // its hint and the fastest time.
    const ProgressBook firstOnly = parseProgress(lines.substr(0, lines.find('\n') + 1));
    const LevelProgress* first = findProgress(firstOnly, Layout);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fields(*first), std::tuple(20u, 65u, 50u, 2u, true, 0u, 0u));

    recordUntilCompacted(ProgressFileName);
    const std::string file = readFile(ProgressFileName);
    EXPECT_NE(file.find("\n" + lines), std::string::npos) << file;

    record(Layout, progressOfSolve(20, 99, false, Optimum::Proven, 20));
    read = readProgressFile();
    p = findProgress(read.book, Layout);
    EXPECT_TRUE(hasStar(*p));
    EXPECT_EQ(fields(*p), std::tuple(20u, 99u, 50u, 4u, false, 20u, 99u));
}

// A file written before: a best with a hint reads as hinted, earns no star,
// and is written back byte for byte.
TEST_F(ProgressFileTest, OldFileReadsAsBeforeItsHintedBestsAsHinted)
{
    const std::string file = "farbstapel progress 1\n" + std::string(OtherLayout) +
        " moves=4 time=3 fastest=3 solves=2 hint=no optimum=proven:4\n" + Layout +
        " moves=21 time=80 fastest=70 solves=3 hint=yes optimum=proven:21\n";
    writeFile(ProgressFileName, file);
    const ProgressRead read = readProgressFile();
    const LevelProgress* hinted = findProgress(read.book, Layout);
    ASSERT_NE(hinted, nullptr);
    EXPECT_EQ(fields(*hinted), std::tuple(21u, 80u, 70u, 3u, true, 0u, 0u));
    EXPECT_FALSE(hasStar(*hinted));
    EXPECT_TRUE(hasStar(*findProgress(read.book, OtherLayout)));
    EXPECT_EQ(storedProgress(), file);
    EXPECT_TRUE(read.book.keptText.empty());
}

// The verdict of a start proven unsolvable is a line of no solves; a solve
// refutes it, and a line that holds both is not one this version writes.
TEST_F(ProgressFileTest, UnsolvableStartIsALineOfNoSolves)
{
    record(Layout, unsolvableRecord());
    const std::string line = std::string(Layout) + " moves=0 time=0 fastest=0 solves=0 hint=no optimum=none\n";
    EXPECT_EQ(storedProgress(), "farbstapel progress 1\n" + line);
    recordUntilCompacted(ProgressFileName);
    ProgressRead read = readProgressFile();
    EXPECT_NE(readFile(ProgressFileName).find("\n" + line), std::string::npos) << "compacted into the file";
    ASSERT_NE(findProgress(read.book, Layout), nullptr);
    EXPECT_TRUE(provenUnsolvable(*findProgress(read.book, Layout)));
    EXPECT_FALSE(hasStar(*findProgress(read.book, Layout)));

    record(Layout, progressOfSolve(5, 6, false));
    read = readProgressFile();
    EXPECT_FALSE(provenUnsolvable(*findProgress(read.book, Layout)));
    EXPECT_EQ(findProgress(read.book, Layout)->optimum, Optimum::Unknown);
    LevelProgress found = progressOfSolve(5, 6, false, Optimum::AtMost, 5);
    mergeProgress(found, unsolvableRecord());
    EXPECT_EQ(found.optimum, Optimum::AtMost);

    const std::string both = std::string(OtherLayout) + " moves=4 time=3 fastest=3 solves=1 hint=no optimum=none\n";
    const ProgressBook book = parseProgress("farbstapel progress 1\n" + both);
    EXPECT_EQ(findProgress(book, OtherLayout), nullptr);
    EXPECT_EQ(book.keptText, both);
}

// Also through a compaction: the file is then written anew, the kept lines
// after the known ones, the last without the newline it never had, and a
// second line for a known level merged into the first.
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
        std::string("\0\xff\x80 binary", 10),
        "farbstapel journal 0123456789abcdef",
        "farbstapel progress 2",
    };
    std::string file = "farbstapel progress 1\n" + known + "\n";
    std::string keptTail;
    for (const std::string& line : kept) {
        file += line + "\n";
        if (&line == &kept[4])
            file += known + "\n"; // a second line for a known layout
        keptTail += line + "\n";
    }
    file.pop_back(); // the last line without its newline
    keptTail.pop_back();
    writeFile(ProgressFileName, file);

    record(OtherLayout, progressOfSolve(4, 3, false));
    EXPECT_EQ(readFile(ProgressFileName), file) << "a solve goes to the journal";
    const std::string knownAfter =
        std::string(Layout) + " moves=23 time=65 fastest=60 solves=6 hint=no optimum=unknown\n";
    const auto otherAfter = [](int solves) {
        return std::string(OtherLayout) + " moves=4 time=3 fastest=3 solves=" + std::to_string(solves) +
            " hint=no optimum=unknown\n";
    };
    EXPECT_EQ(storedProgress(), "farbstapel progress 1\n" + otherAfter(1) + knownAfter + keptTail);

    const int solves = 1 + recordUntilCompacted(ProgressFileName);
    const ProgressRead read = readProgressFile();
    ASSERT_EQ(read.book.mark.size(), 16u);
    EXPECT_EQ(readFile(ProgressFileName),
              "farbstapel progress 1\nfarbstapel journal " + read.book.mark + "\n" + otherAfter(solves) + knownAfter +
                  keptTail);
    EXPECT_FALSE(fs::exists(std::string(ProgressFileName) + ".journal"));
    EXPECT_EQ(read.book.levels.size(), 2u);
    EXPECT_EQ(findProgress(read.book, Layout)->solves, 6u);
}

TEST_F(ProgressFileTest, FileWithoutVersionLineIsReadAndGetsOne)
{
    writeFile(ProgressFileName, std::string(Layout) + " moves=5 time=6 fastest=6 solves=1 hint=no optimum=unknown\n");
    record(Layout, progressOfSolve(7, 2, false));
    EXPECT_EQ(storedProgress(),
              "farbstapel progress 1\n" + std::string(Layout) +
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
        record(Layout, progressOfSolve(7, 2, false));
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        EXPECT_FALSE(fs::exists("elsewhere"));
    }
    EXPECT_EQ(readProgressFile().book.levels.at(Layout).solves, 3u);
}

// Another process keeping the lock (stopped, or stuck on a slow disk) costs
// a solve one warning, not the game: the notice that records it would hold
// every key until the lock went. The records stay to go with the next save.
// An open file description of this process stands in for the other process.
TEST_F(ProgressFileTest, LockHeldElsewhereGivesAWarningAndTheNextSaveKeepsBoth)
{
    record(Layout, progressOfSolve(9, 9, false));
    const std::string before = readFile(ProgressFileName);
    const int holder = holdLock();
    ASSERT_GE(holder, 0);

    ProgressLevels records{{Layout, progressOfSolve(7, 2, false)}};
    auto answer = std::async(std::launch::async, [&records] { return recordProgress(records); });
    const bool answered = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    ::close(holder);
    const std::string warning = answer.get();
    ASSERT_TRUE(answered) << "waited for the lock";
    EXPECT_NE(warning.find("progress not saved"), std::string::npos) << warning;
    EXPECT_EQ(readFile(ProgressFileName), before);
    EXPECT_FALSE(fs::exists(std::string(ProgressFileName) + ".journal"));
    EXPECT_EQ(records.at(Layout).fewestMoves, 7u) << "the record waits for the next save";

    mergeProgress(records[OtherLayout], progressOfSolve(4, 3, false));
    EXPECT_EQ(recordProgress(records), "");
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(storedProgress(),
              "farbstapel progress 1\n"
              "211202110 moves=4 time=3 fastest=3 solves=1 hint=no optimum=unknown\n"
              "31212022210000 moves=7 time=2 fastest=2 solves=2 hint=no optimum=unknown\n");
}

// A holder that is seen writing (here the journal growing, as a save of a
// long queue of games would) is waited for past the second.
TEST_F(ProgressFileTest, HolderThatKeepsWritingIsWaitedFor)
{
    record(Layout, progressOfSolve(9, 9, false));
    const int holder = holdLock();
    ASSERT_GE(holder, 0);
    std::atomic<bool> saved = false;
    ProgressLevels records{{OtherLayout, progressOfSolve(4, 3, false)}};
    auto answer = std::async(std::launch::async, [&] {
        std::string warning = recordProgress(records);
        saved = true;
        return warning;
    });
    // Two and a half seconds of writing, a little every 100 ms.
    const std::string journal = std::string(ProgressFileName) + ".journal";
    for (int i = 0; i < 25 && !saved; ++i) {
        std::ofstream(journal, std::ios::app) << "# busy\n";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(saved) << "gave up on a holder that was writing";
    ::close(holder);
    EXPECT_EQ(answer.get(), "");
    EXPECT_EQ(findProgress(readProgressFile().book, OtherLayout)->solves, 1u);
}

// The file's mode and owner, and a link to it, outlive the compaction that
// writes it anew; a link that leads nowhere is refused, not replaced.
TEST_F(ProgressFileTest, LinkAndModeAreKept)
{
    fs::create_directory("real");
    writeFile("real/progress.txt", "farbstapel progress 1\n");
    fs::create_symlink("real/progress.txt", ProgressFileName);
    ASSERT_EQ(::chmod("real/progress.txt", 0600), 0);
    recordUntilCompacted("real/progress.txt");
    EXPECT_TRUE(fs::is_symlink(ProgressFileName));
    EXPECT_EQ(fs::read_symlink(ProgressFileName), "real/progress.txt");
    struct stat st {};
    ASSERT_EQ(::stat("real/progress.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_TRUE(fs::exists("real/progress.txt.lock"));
    EXPECT_NE(findProgress(readProgressFile().book, OtherLayout), nullptr);

    fs::remove(ProgressFileName);
    fs::create_symlink("nowhere/progress.txt", ProgressFileName);
    const ProgressRead read = readProgressFile();
    EXPECT_FALSE(read.usable);
    EXPECT_NE(read.warning.find("symbolic link"), std::string::npos) << read.warning;
    ProgressLevels records{{Layout, progressOfSolve(7, 2, false)}};
    EXPECT_NE(recordProgress(records).find("progress not saved: a symbolic link"), std::string::npos);
    EXPECT_EQ(fs::read_symlink(ProgressFileName), "nowhere/progress.txt");
    EXPECT_FALSE(fs::exists("nowhere"));
}

// A newer version's file is read for the lines understood here, and
// neither it nor a journal beside it is ever written.
TEST_F(ProgressFileTest, NewerVersionIsReadAndLeftByteForByte)
{
    const std::string file = "farbstapel progress 2\n"
                             "31212022210000 moves=23 time=65 fastest=60 solves=3 hint=no optimum=proven:21\n"
                             "31212022210000 moves=21 time=80 fastest=80 solves=1 hint=yes optimum=proven:21\n"
                             "211202110 v2 fields we do not know";
    writeFile(ProgressFileName, file);
    const ProgressRead read = readProgressFile();
    EXPECT_TRUE(read.usable);
    EXPECT_FALSE(read.writable);
    EXPECT_EQ(read.warning, "farbstapel: progress.txt: written by a newer version; progress is kept for this run only");
    ASSERT_NE(findProgress(read.book, Layout), nullptr);
    EXPECT_EQ(findProgress(read.book, Layout)->fewestMoves, 21u);
    EXPECT_EQ(findProgress(read.book, Layout)->solves, 4u);
    EXPECT_EQ(findProgress(read.book, OtherLayout), nullptr);

    ProgressLevels records{{OtherLayout, progressOfSolve(4, 3, false)}};
    EXPECT_EQ(recordProgress(records), "farbstapel: progress.txt: progress not saved: written by a newer version");
    EXPECT_EQ(readFile(ProgressFileName), file);
    EXPECT_FALSE(fs::exists(std::string(ProgressFileName) + ".journal"));
    EXPECT_FALSE(fs::exists(std::string(ProgressFileName) + ".tmp"));
}

// A journal left by a crash: one whose compaction was done (it names the
// file before) counts for nothing, and a last line torn short is cut off.
TEST_F(ProgressFileTest, JournalLeftByACrashCountsOnlyItsWholeLines)
{
    const std::string line = std::string(Layout) + " moves=9 time=9 fastest=9 solves=1 hint=no optimum=unknown\n";
    const std::string journal = std::string(ProgressFileName) + ".journal";
    // Long enough that the journal stays.
    const std::string padding = "# " + std::string(400, '-') + "\n";
    writeFile(ProgressFileName, "farbstapel progress 1\nfarbstapel journal 00000000000000aa\n" + line + padding);
    writeFile(journal, "farbstapel journal 00000000000000bb\n" + line);
    EXPECT_EQ(findProgress(readProgressFile().book, Layout)->solves, 1u) << "a stale journal";

    writeFile(journal, "farbstapel journal 00000000000000aa\n" + line + line.substr(0, 20));
    EXPECT_EQ(findProgress(readProgressFile().book, Layout)->solves, 2u) << "the torn line";
    record(OtherLayout, progressOfSolve(4, 3, false));
    EXPECT_EQ(readFile(journal),
              "farbstapel journal 00000000000000aa\n" + line +
                  "211202110 moves=4 time=3 fastest=3 solves=1 hint=no optimum=unknown\n");
}

} // namespace
