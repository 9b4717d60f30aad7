// The progress journal against what other processes leave: a last line of
// any kind, an older version that rewrites the file with the mark among the
// lines it keeps, a crash between a compaction's rename and the journal's
// removal, a compaction between a reader's two reads, and the smaller
// faults a save must survive or tell.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "store/progress_file.h"
#include "store/progress_file_testing.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string Journal = std::string(ProgressFileName) + ".journal";
const std::string Layout = "31212022210000";
const std::string Mark = "00000000000000aa";
// Long enough that no save here outgrows it, unless a test means it to.
const std::string Padding = "# " + std::string(2 << 20, '-') + "\n";

std::string line(const std::string& layout, int moves, int solves, const std::string& optimum = "unknown")
{
    return layout + " moves=" + std::to_string(moves) + " time=9 fastest=9 solves=" + std::to_string(solves) +
        " hint=no optimum=" + optimum + "\n";
}

std::string numberedLayout(int i)
{
    return "211" + std::to_string(i / 10) + std::to_string(i % 10) + "2100";
}

// A limit on the size of the files this process writes, as ulimit -f sets
// it, until lifted or gone out of scope; a write past it fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit tight = old_;
        tight.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() { lift(); }
    void lift()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class ProgressJournalTest : public TempDirTest {
protected:
    void TearDown() override
    {
        setBetweenReadsHook({});
        TempDirTest::TearDown();
    }

    // One solve saved as the game saves it; gives the line it had to show.
    static std::string save(const std::string& layout, std::uint32_t moves = 9)
    {
        ProgressLevels records{{layout, progressOfSolve(moves, 9, false)}};
        const std::string warning = recordProgress(records);
        EXPECT_TRUE(records.empty()) << warning;
        return warning;
    }

    static std::uint32_t solves(const std::string& layout)
    {
        const ProgressRead read = readProgressFile();
        EXPECT_TRUE(read.usable) << read.warning;
        const LevelProgress* p = findProgress(read.book, layout);
        return p ? p->solves : 0;
    }

    // The file as the last release before the journal rewrites it with a
    // solve of its own: the mark line, a line it does not know, moves among
    // the kept lines after the levels it knows.
    static void olderReleaseSaves(const std::string& layout)
    {
        const std::string text = readFile(ProgressFileName);
        ProgressBook book = parseProgress(text);
        const std::string markLine = "farbstapel journal " + book.mark + "\n";
        const bool markSecond = text.find("\n" + markLine) == text.find('\n');
        book.mark.clear();
        mergeProgress(book.levels[layout], progressOfSolve(9, 9, false));
        std::string kept = book.keptText;
        book.keptText.clear();
        std::string written = formatProgress(book) + (markSecond ? markLine : "") + kept;
        writeFile(ProgressFileName + std::string(".new"), written);
        fs::rename(ProgressFileName + std::string(".new"), ProgressFileName);
    }
};

// Whatever the last line holds, the next record starts a line of its own;
// every whole record stays, and a torn one is never read as a shorter one.
TEST_F(ProgressJournalTest, TheNextRecordFollowsAnyTail)
{
    const std::string before = line(Layout, 9, 1, "atmost:21");
    const std::string torn = line(numberedLayout(1), 9, 1, "proven:21");
    const struct {
        const char* name;
        std::string tail;
        std::uint64_t sparse; // bytes of hole after the tail
    } cases[] = {
        {"more than 4,096 NUL bytes", std::string(8192, '\0'), 0},
        {"5,000 bytes of text with no newline", std::string(5000, 'x'), 0},
        {"a sparse tail", "", 1 << 20},
        {"a torn record", torn.substr(0, torn.size() - 2), 0},
        {"a clean journal", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Journal);
        writeFile(ProgressFileName, "farbstapel progress 1\nfarbstapel journal " + Mark + "\n" + Padding);
        writeFile(Journal, "farbstapel journal " + Mark + "\n" + before + c.tail);
        if (c.sparse)
            fs::resize_file(Journal, fs::file_size(Journal) + c.sparse);
        EXPECT_EQ(save(numberedLayout(2)), "");
        for (const bool compacted : {false, true}) {
            SCOPED_TRACE(compacted ? "after a compaction" : "read afresh");
            if (compacted) {
                EXPECT_EQ(compactProgressNow(), "");
            }
            const ProgressRead read = readProgressFile();
            ASSERT_TRUE(read.usable) << read.warning;
            ASSERT_NE(findProgress(read.book, Layout), nullptr);
            EXPECT_EQ(findProgress(read.book, Layout)->optimumMoves, 21u);
            ASSERT_NE(findProgress(read.book, numberedLayout(2)), nullptr);
            EXPECT_EQ(findProgress(read.book, numberedLayout(2))->solves, 1u);
            EXPECT_EQ(findProgress(read.book, numberedLayout(1)), nullptr) << "the torn record counts for nothing";
        }
        EXPECT_FALSE(fs::exists(Journal));
    }
}

// Six saves of this version (three in the file, three in the journal), one
// of the last release before the journal, then more of each: every solve
// counted once.
TEST_F(ProgressJournalTest, AnOlderReleaseBesideThisOneLosesNoSolve)
{
    writeFile(ProgressFileName, "farbstapel progress 1\n" + Padding);
    for (int i = 0; i < 3; ++i)
        save(Layout);
    EXPECT_EQ(compactProgressNow(), "");
    for (int i = 0; i < 3; ++i)
        save(Layout);
    ASSERT_TRUE(fs::exists(Journal));
    olderReleaseSaves(Layout);
    EXPECT_EQ(solves(Layout), 7u);
    save(Layout);
    EXPECT_EQ(solves(Layout), 8u);
    olderReleaseSaves(Layout);
    save(Layout);
    EXPECT_EQ(solves(Layout), 10u);
    EXPECT_EQ(compactProgressNow(), "");
    EXPECT_EQ(solves(Layout), 10u);
    const std::string file = readFile(ProgressFileName);
    EXPECT_NE(file.find(Padding), std::string::npos) << "the player's lines stay";
    olderReleaseSaves(Layout);
    EXPECT_EQ(solves(Layout), 11u);
}

// A crash after the new file's rename leaves the journal whose records it
// holds: that journal names no file, beside this version's file and beside
// what the older release makes of it.
TEST_F(ProgressJournalTest, AJournalThatNoFileNamesCountsForNothing)
{
    writeFile(ProgressFileName, "farbstapel progress 1\n" + Padding);
    for (int i = 0; i < 3; ++i)
        save(Layout);
    const std::string left = readFile(Journal);
    EXPECT_EQ(compactProgressNow(), "");
    writeFile(Journal, left); // as if killed before the removal
    EXPECT_EQ(solves(Layout), 3u);
    olderReleaseSaves(Layout);
    EXPECT_EQ(solves(Layout), 4u);
    save(Layout);
    EXPECT_EQ(solves(Layout), 5u);
    EXPECT_EQ(compactProgressNow(), "");
    EXPECT_EQ(solves(Layout), 5u);
}

// Another process compacts between the reader's read of the file and of
// the journal: the reader reads both again and sees every solve.
TEST_F(ProgressJournalTest, AReaderSeesOneState)
{
    writeFile(ProgressFileName, "farbstapel progress 1\n" + Padding);
    save(Layout);
    save(Layout);
    int compactions = 0;
    setBetweenReadsHook([&compactions] {
        if (compactions++ == 0) {
            EXPECT_EQ(compactProgressNow(), "");
        }
    });
    EXPECT_EQ(solves(Layout), 2u);
    EXPECT_EQ(compactions, 2) << "read twice";
}

TEST_F(ProgressJournalTest, AVersionOfAnyLengthAboveOneIsNewer)
{
    for (const char* version : {"2", "10", "99999999999999999999", "184467440737095516160"}) {
        SCOPED_TRACE(version);
        const std::string file = "farbstapel progress " + std::string(version) + "\n" + line(Layout, 5, 1);
        writeFile(ProgressFileName, file);
        const ProgressRead read = readProgressFile();
        EXPECT_FALSE(read.writable);
        EXPECT_NE(read.warning.find("written by a newer version"), std::string::npos);
        ProgressLevels records{{Layout, progressOfSolve(4, 3, false)}};
        EXPECT_NE(recordProgress(records).find("written by a newer version"), std::string::npos);
        EXPECT_EQ(readFile(ProgressFileName), file);
    }
    for (const char* notNewer : {"0", "01", "1x", ""}) {
        SCOPED_TRACE(notNewer);
        writeFile(ProgressFileName, "farbstapel progress " + std::string(notNewer) + "\n");
        EXPECT_TRUE(readProgressFile().writable);
    }
}

// An older version's fixed name for its new copy, taken by a folder, is in
// no compaction's way.
TEST_F(ProgressJournalTest, AFolderNamedLikeAnOlderCopyStopsNoCompaction)
{
    writeFile(ProgressFileName, "farbstapel progress 1\n");
    fs::create_directory(std::string(ProgressFileName) + ".tmp");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(save(numberedLayout(i)), "");
    EXPECT_FALSE(fs::exists(Journal)) << "compacted";
    EXPECT_EQ(solves(numberedLayout(2)), 1u);
}

// A compaction that fails (here past a file-size limit) is told once; the
// solves stay in the journal, and the next save tries again.
TEST_F(ProgressJournalTest, AFailedCompactionIsToldOnceAndTriedAgain)
{
    writeFile(ProgressFileName,
              "farbstapel progress 1\nfarbstapel journal " + Mark + "\n# " + std::string(1000, '-') + "\n");
    int told = 0, saves = 0;
    FileSizeLimit limit(1600);
    while (saves == 0 || fs::file_size(Journal) + 80 < 1600) {
        const std::string warning = save(numberedLayout(saves++));
        if (!warning.empty()) {
            ++told;
            EXPECT_NE(warning.find("not merged into the file"), std::string::npos) << warning;
        }
        ASSERT_TRUE(fs::exists(Journal));
    }
    limit.lift();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(save(numberedLayout(saves++)), "");
    EXPECT_FALSE(fs::exists(Journal)) << "compacted at the next save";
    for (int i = 0; i < saves; ++i)
        EXPECT_EQ(solves(numberedLayout(i)), 1u) << i;
}

// A linked journal is followed as the file is, and stays a link; one that
// leads nowhere is refused in so many words.
TEST_F(ProgressJournalTest, ALinkedJournalIsFollowedAndADanglingOneRefused)
{
    writeFile(ProgressFileName, "farbstapel progress 1\n");
    fs::create_directory("elsewhere");
    writeFile("elsewhere/journal", "");
    fs::create_symlink("elsewhere/journal", Journal);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(save(numberedLayout(i)), "");
    EXPECT_TRUE(fs::is_symlink(Journal));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(solves(numberedLayout(i)), 1u);

    fs::remove(Journal);
    fs::create_symlink("nowhere/journal", Journal);
    ProgressLevels records{{Layout, progressOfSolve(4, 3, false)}};
    const std::string warning = recordProgress(records);
    EXPECT_NE(warning.find("progress not saved: the journal is a symbolic link to nothing"), std::string::npos)
        << warning;
    EXPECT_FALSE(records.empty());
    EXPECT_EQ(fs::read_symlink(Journal), "nowhere/journal");
}

// A journal at the cap takes no record: its records and the new one go
// into the file, and it is set aside with a warning, never appended to.
TEST_F(ProgressJournalTest, AJournalThatCanTakeNoMoreIsSetAside)
{
    writeFile(ProgressFileName, "farbstapel progress 1\nfarbstapel journal " + Mark + "\n");
    writeFile(Journal, "farbstapel journal " + Mark + "\n" + line(Layout, 9, 1));
    fs::resize_file(Journal, ProgressFileCap);
    const std::string warning = save(numberedLayout(1));
    EXPECT_NE(warning.find("set aside as"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    EXPECT_FALSE(fs::exists(Journal));
    EXPECT_EQ(fs::file_size(Journal + ".bad"), ProgressFileCap);
    EXPECT_EQ(solves(Layout), 1u);
    EXPECT_EQ(solves(numberedLayout(1)), 1u);
}

} // namespace
