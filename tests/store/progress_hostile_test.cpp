// The progress file against concurrent writers and hostile places, each
// writer a process of its own in a fresh folder: 20 solves recorded at once
// on no file and on one at the cap, the memory a huge file costs to read, a
// full disk, a read-only folder, a FIFO, a file over the cap and a
// file-size limit. A failure gives one warning line, the writer goes on, and
// the old file stays whole with no temporary file left.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/peak_memory.h"
#include "store/process.h"
#include "store/progress_file.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int Deadline = 30; // seconds; only a blocked process comes near it
// Three columns: the first holds a 1 under a 2, the second a 2 under a 1, and the third is one
// empty cell.
const std::string Layout = "31212022210000";

// The two digits of i fill the first column's two cells, so each i from 0 to 99 gives a layout of
// its own: 7 gives 211072100 and 13 gives 211132100.
std::string numberedLayout(int i)
{
    return "211" + std::to_string(i / 10) + std::to_string(i % 10) + "2100";
}

// Must match a record as formatProgress writes it, byte for byte, since the tests compare whole
// texts. The time is that of the solve with the fewest moves, while fastest is the least time of
// any solve.
std::string line(const std::string& layout, int moves, int seconds, int fastest, int solves)
{
    return layout + " moves=" + std::to_string(moves) + " time=" + std::to_string(seconds) +
        " fastest=" + std::to_string(fastest) + " solves=" + std::to_string(solves) + " hint=no optimum=unknown\n";
}

// Built from Layout when the program starts, so it has to stay below Layout in this file.
const std::string OldFile = "farbstapel progress 1\n" + line(Layout, 30, 50, 40, 2);

class ProgressHostileTest : public TempDirTest {
protected:
    // Puts the wrapper, such as a shell that first sets a limit, in front of the writer's command.
    // The tests run in a temporary folder, so PROGRESS_WRITER has to be a path that holds from
    // there.
    std::vector<std::string> writer(const std::string& layout, int moves, int seconds,
                                    std::vector<std::string> wrapper = {})
    {
        wrapper.insert(wrapper.end(), {PROGRESS_WRITER, layout, std::to_string(moves), std::to_string(seconds)});
        return wrapper;
    }

    ProcessResult run(const std::vector<std::string>& command, const std::string& stem = "run")
    {
        const ProcessResult result =
            finishProcess(startProcess(command, (dir() / stem).string()), secondsFromNow(Deadline));
        // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_FALSE(result.timedOut) << "the process blocked";
        return result;
    }

    // One line naming the file, and the writer went on to its end.
    static void expectOneWarning(const ProcessResult& result, const std::string& what)
    {
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("farbstapel: progress.txt: ")) << result.err;
        EXPECT_NE(result.err.find(what), std::string::npos) << result.err;
        // The first newline must also be the last byte, which makes it exactly one line. For an
        // empty text both sides wrap to npos and agree, so it is the prefix check above that
        // demands a warning.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
};

// Each save appends to the journal in a few milliseconds, and a waiting
// writer goes on waiting while it sees the others write: no writer gives up,
// however many wait before it. On a file at the cap as on none.
TEST_F(ProgressHostileTest, TwentyWritersAtOnceLoseNoRecord)
{
    std::string atTheCap = "farbstapel progress 1\n";
    while (atTheCap.size() < ProgressFileCap)
        atTheCap += "# the player's own notes, kept as they are by every save ......\n";
    // The loop runs past the cap, so the text is cut to one byte less and closed with a newline.
    // The file is then exactly as large as is still read, and its last line is whole.
    atTheCap.resize(ProgressFileCap - 1);
    atTheCap += '\n';
    const struct {
        const char* name;
        const std::string* file;
        int rounds;
    } cases[] = {{"no file yet", nullptr, 3}, {"a file of 64 MiB", &atTheCap, 1}};
    for (const auto& c : cases) {
        for (int round = 1; round <= c.rounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            // The journal has to go too: records left from the round before would be counted
            // again, giving Layout 20 solves instead of 10. Removing a file that is not there is
            // no error.
            for (const char* suffix : {"", ".journal"})
                fs::remove(std::string(ProgressFileName) + suffix);
            if (c.file)
                writeFile(ProgressFileName, *c.file);
            // All twenty are started before the first is waited for, so that they compete. Ten
            // record a layout of their own and ten share Layout, which tests both adding a record
            // and merging into one.
            std::vector<StartedProcess> started;
            for (int i = 0; i < 10; ++i) {
                started.push_back(
                    startProcess(writer(numberedLayout(i), 5 + i, 7), (dir() / ("a" + std::to_string(i))).string()));
                started.push_back(
                    startProcess(writer(Layout, 40 - i, 60 + i), (dir() / ("b" + std::to_string(i))).string()));
            }
            for (const StartedProcess& process : started) {
                const ProcessResult result = finishProcess(process, secondsFromNow(Deadline));
                EXPECT_EQ(result.status, 0);
                EXPECT_EQ(result.err, "");
            }
            std::string expected = "farbstapel progress 1\n";
            for (int i = 0; i < 10; ++i)
                expected += line(numberedLayout(i), 5 + i, 7, 7, 1);
            // The ten solves of Layout have 40 - i moves and 60 + i seconds. The fewest moves come
            // from i = 9, 31 in 69 seconds, and the fastest time from i = 0, 60 seconds.
            expected += line(Layout, 31, 69, 60, 10);
            ProgressBook book = readProgressFile().book;
            EXPECT_EQ(book.keptText.size(),
                      c.file ? c.file->size() - std::string("farbstapel progress 1\n").size() : 0);
            // The kept notes were checked by size above. Without them and the mark, the text is
            // only the header and the records.
            book.keptText.clear();
            book.mark.clear();
            EXPECT_EQ(formatProgress(book), expected);
            if (c.file) {
                // Compared inside EXPECT_TRUE so that a failure does not print two texts of 64
                // MiB.
                EXPECT_TRUE(readFile(ProgressFileName) == *c.file) << "the file itself was rewritten";
            }
            EXPECT_FALSE(fs::exists(std::string(ProgressFileName) + ".tmp"));
        }
    }
}

TEST_F(ProgressHostileTest, FifoAndFileOverTheCapAreNeitherReadNorWritten)
{
    // Opening a FIFO to read blocks until someone opens it to write, and nobody does here. A
    // writer that opened it without checking its type would hang until the deadline.
    ASSERT_EQ(::mkfifo(ProgressFileName, 0644), 0);
    expectOneWarning(run(writer(Layout, 3, 4)), "not a regular file");
    EXPECT_EQ(fs::status(ProgressFileName).type(), fs::file_type::fifo);

    fs::remove(ProgressFileName);
    writeFile(ProgressFileName, OldFile);
    // Growing the file adds zero bytes after the old text, so one byte over the cap is reached
    // while the head can still be compared.
    fs::resize_file(ProgressFileName, ProgressFileCap + 1);
    expectOneWarning(run(writer(Layout, 3, 4)), "larger than 64 MiB");
    EXPECT_EQ(fs::file_size(ProgressFileName), ProgressFileCap + 1);
    std::string head(OldFile.size(), '\0');
    std::ifstream(ProgressFileName, std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, OldFile);
}

TEST_F(ProgressHostileTest, ReadOnlyFolderWarnsAndKeepsTheFile)
{
    std::string why;
    // mkdtemp makes the folder for its owner alone, and the unprivileged user must be able to
    // enter it.
    fs::permissions(dir(), fs::perms(0755));
    // Root is not held back by permission bits, so the writer has to run as another user for the
    // read-only folder to mean anything.
    const std::optional<std::vector<std::string>> asUser = unprivilegedPrefix((dir() / "probe").string(), why);
    if (!asUser)
        GTEST_SKIP() << why;
    const struct {
        const char* name;
        bool lockFileThere;
    } cases[] = {{"no lock file yet", false}, {"lock file there", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory("ro");
        writeFile("ro/progress.txt", OldFile);
        if (c.lockFileThere)
            writeFile("ro/progress.txt.lock", "");
        fs::permissions("ro", fs::perms(0555));
        // The files themselves stay writable for everyone, so only the folder's mode stands in the
        // way: existing files can be opened, but none can be created or renamed.
        fs::permissions("ro/progress.txt", fs::perms(0666));
        if (c.lockFileThere)
            fs::permissions("ro/progress.txt.lock", fs::perms(0666));
        std::vector<std::string> command = *asUser;
        // The last sh becomes $0 of the script, which leaves the whole writer command in "$@". The
        // cd is needed because the writer works on the file in its working directory.
        command.insert(command.end(), {"sh", "-c", "cd ro && exec \"$@\"", "sh"});
        const std::vector<std::string> write = writer(Layout, 3, 4);
        command.insert(command.end(), write.begin(), write.end());
        expectOneWarning(run(command), "progress not saved");
        EXPECT_EQ(readFile("ro/progress.txt"), OldFile);
        EXPECT_FALSE(fs::exists("ro/progress.txt.tmp"));
        // Without write permission on the folder its entries could not be deleted, here or in
        // TearDown.
        fs::permissions("ro", fs::perms(0755));
        fs::remove_all("ro");
    }
}

TEST_F(ProgressHostileTest, FileSizeLimitWarnsAndKeepsTheFile)
{
    // ulimit -f counts 512-byte blocks: the journal fits, with the new line not.
    std::string old = "farbstapel progress 1\n";
    std::string journal = "farbstapel journal\n";
    for (int i = 0; i < 14; ++i) {
        old += line(numberedLayout(i), 5, 6, 6, 1);
        journal += line(numberedLayout(i), 4, 6, 6, 1);
    }
    ASSERT_LT(old.size(), 1024u);
    ASSERT_LT(journal.size(), 1024u);
    ASSERT_GT(journal.size() + line(Layout, 3, 4, 4, 1).size(), 1024u);
    writeFile(ProgressFileName, old);
    writeFile(std::string(ProgressFileName) + ".journal", journal);
    expectOneWarning(run(writer(Layout, 3, 4, {"sh", "-c", "ulimit -f 2 && exec \"$0\" \"$@\""})),
                     "progress not saved");
    EXPECT_EQ(readFile(ProgressFileName), old);
    EXPECT_EQ(readFile(std::string(ProgressFileName) + ".journal"), journal) << "the torn write was cut off";
    EXPECT_FALSE(fs::exists(std::string(ProgressFileName) + ".tmp"));
}

TEST_F(ProgressHostileTest, BlankLinesCostAtMostTwiceTheirSizeToRead)
{
    writeFile(ProgressFileName, std::string(ProgressFileCap, '\n'));
    // The _exit ends the process that does the measuring, so the reading must happen in a child
    // and not in the test itself.
    const long grown = peakGrowthKiB([] {
        const ProgressRead read = readProgressFile();
        if (!read.usable || read.book.keptText.size() != ProgressFileCap)
            ::_exit(1); // no answer: the test fails below
    });
    ASSERT_GT(grown, 0L) << "not measured, or not every blank line kept";
    // The lower bound guards the upper one: a measurement that missed the 64 MiB read would pass
    // any limit.
    EXPECT_GE(grown * 1024, static_cast<long>(ProgressFileCap)) << "the measure sees the bytes read";
    EXPECT_LE(grown * 1024, static_cast<long>(2 * ProgressFileCap)) << grown << " KiB";
}

TEST_F(ProgressHostileTest, FullDiskWarnsAndKeepsTheFile)
{
    fs::create_directory("disk");
    // A trial mount first, so that missing privileges skip the test instead of failing it. The
    // mount lives in a namespace of its own and ends with that process.
    const ProcessResult mounted =
        run({"unshare", "-m", "sh", "-c", "mount -t tmpfs -o size=64k farbstapel-test \"$0\"", "disk"});
    if (mounted.status != 0)
        GTEST_SKIP() << "cannot mount a tmpfs in a private mount namespace: " << mounted.err;
    writeFile("before.txt", OldFile);
    // The lock file is made before the disk is filled, so the save fails later, for lack of space.
    // The copies go outside the mount, because the test cannot see into it. The writer's status is
    // kept, since cp and ls would replace it, and the error of cat is dropped to leave one warning
    // line.
    const std::string script =
        "mount -t tmpfs -o size=64k farbstapel-test disk && cp before.txt disk/progress.txt && cd disk"
        " && : > progress.txt.lock && { cat /dev/zero > fill 2>/dev/null; \"$0\" \"$1\" 3 4; status=$?;"
        " cp progress.txt ../after.txt; ls > ../listing.txt; exit $status; }";
    expectOneWarning(run({"unshare", "-m", "sh", "-c", script, PROGRESS_WRITER, Layout}), "progress not saved");
    EXPECT_EQ(readFile("after.txt"), OldFile);
    // The listing shows that neither a journal nor a temporary file stays behind.
    EXPECT_EQ(readFile("listing.txt"), "fill\nprogress.txt\nprogress.txt.lock\n");
}

} // namespace
