// The level file against hostile files and concurrent use, with the real
// program in a fresh folder: a write-only and a read-only file (run as an
// unprivileged user), many imports at once, special files in the file's
// place, a file-size limit and a full disk. A failed write must leave every
// byte as it was, and nothing may block.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "store/process.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Puts the level file into states that make opening, reading or writing fail, or lets many
// processes use it at once, and runs the real program on it. The fixture builds a command line,
// starts it, waits up to a deadline and compares the result; the tests then compare the file with
// the bytes they expect. Tests that need an unprivileged user or a private mount skip themselves
// where the system does not give one.
const std::string StandardExample = "31212022210000";
const std::string ExtendedExample = "0121300010300";
const char* const LevelFile = "levels.dat";
constexpr int Deadline = 30; // seconds; only a blocked process comes near it

// A two-column level that is its own normal form; i from 0 to 99.
std::string numberedLevel(int i)
{
    // The two digits of i are what tells the levels apart: 7 gives 211072100. From 100 on a third
    // digit would shift the rest.
    return "211" + std::to_string(i / 10) + std::to_string(i % 10) + "2100";
}

class HostileFileTest : public TempDirTest {
protected:
    // Processes that run at the same time are given a stem each, as the concurrent tests do; run()
    // can keep the default because it waits for its process before returning.
    StartedProcess start(std::vector<std::string> command, const std::string& stem = "run")
    {
        const StartedProcess started = startProcess(command, (dir() / stem).string());
        EXPECT_GT(started.pid, 0) << "cannot start " << command.front();
        return started;
    }

    ProcessResult run(std::vector<std::string> command)
    {
        // A process stuck on opening or locking the file shows up here as timedOut.
        const ProcessResult result = finishProcess(start(std::move(command)), secondsFromNow(Deadline));
        EXPECT_FALSE(result.timedOut) << "the process blocked";
        return result;
    }

    // Puts the wrapper first, then the program, then its arguments. After a wrapper of sh -c with
    // a script, the shell therefore sees the program as $0 and the arguments as "$@".
    static std::vector<std::string> farbstapel(std::vector<std::string> args, std::vector<std::string> wrapper = {})
    {
        wrapper.push_back(FARBSTAPEL_EXE);
        wrapper.insert(wrapper.end(), args.begin(), args.end());
        return wrapper;
    }

    static void expectLine(const ProcessResult& result, const std::string& line, int status)
    {
        EXPECT_EQ(result.out, line + "\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, status);
    }

    // The folder is opened to the unprivileged user of the permission cases.
    std::optional<std::vector<std::string>> unprivileged(std::string& why)
    {
        // Mode 0755: the other user can enter and list the folder but cannot create or replace
        // files in it, so the level file's own mode decides what works.
        fs::permissions(dir(),
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
        return unprivilegedPrefix((dir() / "probe").string(), why);
    }
};

TEST_F(HostileFileTest, FileThatCannotBeWrittenStaysAsItWas)
{
    std::string why;
    const std::optional<std::vector<std::string>> asUser = unprivileged(why);
    if (!asUser)
        GTEST_SKIP() << why;
    const std::string levels = record(ExtendedExample) + record(StandardExample);
    // An import has to read the stored levels before it may add one, so on a write-only file it
    // fails even for a new level. On a read-only file the search still works: a stored level is
    // reported as existing, and only a new one gets as far as the write that fails.
    const struct {
        const char* name;
        fs::perms mode;
        std::vector<std::string> args;
        std::string line;
        int status;
    } cases[] = {
        {"write-only: new level", fs::perms(0222), {"import", "3121"}, "Import failed!", 255},
        {"write-only: a stored level cannot be seen",
         fs::perms(0222),
         {"import", StandardExample},
         "Import failed!",
         255},
        {"write-only: nothing to export", fs::perms(0222), {"export", "1"}, "Level not found!", 0},
        {"read-only: export", fs::perms(0444), {"export", "2"}, "Level-2: " + StandardExample, 0},
        {"read-only: a stored level is found",
         fs::perms(0444),
         {"import", StandardExample},
         "Level alright exist!",
         255},
        {"read-only: new level", fs::perms(0444), {"import", "3121"}, "Import failed!", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(LevelFile);
        writeFile(LevelFile, levels);
        fs::permissions(LevelFile, c.mode);
        expectLine(run(farbstapel(c.args, *asUser)), c.line, c.status);
        // A write-only file could not be read back for the comparison below unless the tests run
        // as root.
        fs::permissions(LevelFile, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFile(LevelFile), levels);
    }
}

TEST_F(HostileFileTest, ConcurrentImportsOfDistinctLevelsAreAllStored)
{
    constexpr int Imports = 20;
    // Sets, because the order in which the processes get to write is not fixed.
    std::set<std::string> expected;
    for (int i = 0; i < Imports; ++i)
        expected.insert(record(numberedLevel(i)));
    // Whether two imports collide depends on timing, so one round could pass by luck.
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        // Each round begins without a file, which puts its creation into the race as well.
        fs::remove(LevelFile);
        std::vector<StartedProcess> started;
        // The processes are all started before the first is waited for; waiting inside this loop
        // would run them one by one.
        for (int i = 0; i < Imports; ++i)
            started.push_back(start(farbstapel({"import", numberedLevel(i)}), "run" + std::to_string(i)));
        for (const StartedProcess& process : started)
            expectLine(finishProcess(process, secondsFromNow(Deadline)), "Import success!", 0);

        const std::string file = readFile(LevelFile);
        // 20 records make 5100 bytes. Two imports that wrote at the same offset would leave the
        // file a record short, and a torn or misplaced write would show in the comparison of the
        // sets.
        ASSERT_EQ(file.size(), std::size_t{Imports} * 255);
        std::set<std::string> stored;
        for (std::size_t offset = 0; offset < file.size(); offset += 255)
            stored.insert(file.substr(offset, 255));
        EXPECT_EQ(stored, expected);
    }
}

TEST_F(HostileFileTest, ConcurrentImportsOfOneLevelStoreItOnce)
{
    std::vector<StartedProcess> started;
    for (int i = 0; i < 20; ++i)
        started.push_back(start(farbstapel({"import", StandardExample}), "run" + std::to_string(i)));
    // Any of the 20 may be the one that stores the level. Exactly one must, so the search for a
    // duplicate and the write have to happen under one lock: if they were separate steps, two
    // processes could both find nothing and both write.
    int stored = 0;
    for (const StartedProcess& process : started) {
        const ProcessResult result = finishProcess(process, secondsFromNow(Deadline));
        if (result.out == "Import success!\n") {
            EXPECT_EQ(result.status, 0);
            ++stored;
        } else {
            expectLine(result, "Level alright exist!", 255);
        }
    }
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(readFile(LevelFile), record(StandardExample));
}

bool isType(fs::file_type type)
{
    // symlink_status() does not follow links, so a link to /dev/null counts as a symlink and not
    // as a character device.
    return fs::symlink_status(LevelFile).type() == type;
}

void makeSocket()
{
    // bind() creates the socket's name in the folder, and that name stays after the descriptor is
    // closed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The relative name fits into the short sun_path however long the path of the temporary folder
    // is.
    std::strcpy(address.sun_path, LevelFile);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST_F(HostileFileTest, SpecialFileInPlaceOfTheLevelFile)
{
    // A plain open of a FIFO waits until the other end is opened, so this case would run into the
    // deadline if the program opened it that way. Writes to /dev/null succeed but store nothing,
    // so an import there must not be reported as a success.
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<bool()> unchanged;
    } cases[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo(LevelFile, 0644), 0); }, [] { return isType(fs::file_type::fifo); }},
        {"socket", makeSocket, [] { return isType(fs::file_type::socket); }},
        {"link to /dev/null", [] { fs::create_symlink("/dev/null", LevelFile); },
         [] { return isType(fs::file_type::symlink) && fs::read_symlink(LevelFile) == "/dev/null"; }},
        {"directory", [] { fs::create_directory(LevelFile); },
         [] { return isType(fs::file_type::directory) && fs::is_empty(LevelFile); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes a link itself and not its target, and a directory only while it is empty, which
        // the directory case checks.
        fs::remove(LevelFile);
        c.make();
        expectLine(run(farbstapel({"import", StandardExample})), "Import failed!", 255);
        expectLine(run(farbstapel({"export", "1"})), "Level not found!", 0);
        EXPECT_TRUE(c.unchanged());
    }
}

TEST_F(HostileFileTest, SparseFileAnswersAsEveryRecordRead)
{
    // Zero records load as empty columns, as many as the record before left:
    // three after the Standard example, five after the five-column level.
    // Each hole spans more records than the scan reads at a time.
    const std::string fiveColumns = "5001001001001001";
    // 10000 records, 2550000 bytes. The five-column level thus becomes record 10002, with a hole
    // on either side.
    const std::string hole(10000 * 255, '\0');
    const std::string levels = record(StandardExample) + hole + record(fiveColumns) + hole;
    // The empty three-column level matches the first hole and the empty five-column level the
    // second. No record reads as four empty columns, so that level is new and goes to the end.
    const struct {
        std::string level;
        std::string line;
        int status;
    } cases[] = {
        {fiveColumns, "Level alright exist!", 255},
        {"3" + std::string(9, '0'), "Level alright exist!", 255},
        {"5" + std::string(15, '0'), "Level alright exist!", 255},
        {"4" + std::string(12, '0'), "Import success!", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        fs::remove(LevelFile);
        writeFile(LevelFile, record(StandardExample));
        // Growing the file this way leaves a hole after the first record where the file system
        // supports it, whereas writing the zero bytes would use up disk blocks.
        fs::resize_file(LevelFile, levels.size());
        {
            // Opening for both reading and writing keeps the contents; out alone would truncate
            // the file. The inner block closes the stream, so the record is on file before it is
            // read back.
            std::fstream out(LevelFile, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(static_cast<std::streamoff>(255 + hole.size()));
            out << record(fiveColumns);
        }
        ASSERT_EQ(readFile(LevelFile), levels);
        expectLine(run(farbstapel({"import", c.level})), c.line, c.status);
        EXPECT_EQ(readFile(LevelFile), c.status == 0 ? levels + record(c.level) : levels);
    }
}

TEST_F(HostileFileTest, FileSizeLimitFailsTheImport)
{
    // ulimit -f counts 512-byte blocks. A file ending just below the limit
    // gets part of the new record; one already past it gets none.
    const struct {
        int blocks;
        int records;
    } cases[] = {{9, 18}, {9, 19}, {10, 20}, {10, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.blocks) + " blocks, " + std::to_string(c.records) + " records");
        std::string levels;
        for (int i = 0; i < c.records; ++i)
            levels += record(numberedLevel(i));
        writeFile(LevelFile, levels);
        const std::string limit = "ulimit -f " + std::to_string(c.blocks) + " && exec \"$0\" \"$@\"";
        // A write at the limit also raises SIGXFSZ, which by default ends the process, yet the
        // line and the exit status are still expected here.
        expectLine(run(farbstapel({"import", StandardExample}, {"sh", "-c", limit})), "Import failed!", 255);
        EXPECT_EQ(readFile(LevelFile), levels);
    }
}

TEST_F(HostileFileTest, FullDiskLeavesTheFileAsItWas)
{
    fs::create_directory("disk");
    // A trial mount, to learn whether this system allows it. It lives in the namespace of that one
    // process and is gone when the process ends.
    const ProcessResult mounted =
        run({"unshare", "-m", "sh", "-c", "mount -t tmpfs -o size=64k farbstapel-test \"$0\"", "disk"});
    if (mounted.status != 0)
        GTEST_SKIP() << "cannot mount a tmpfs in a private mount namespace: " << mounted.err;

    // 16 records end 16 bytes before a page boundary: the new record gets
    // those 16 bytes of the file's last page and no page after it.
    std::string levels;
    for (int i = 0; i < 16; ++i)
        levels += record(numberedLevel(i));
    writeFile("before.dat", levels);
    // cat fills the disk until it fails, and the semicolon lets the script go on after that
    // failure. The import's status is kept in a variable because cp would replace $?. The file is
    // copied out before the script ends, since the mount disappears with its namespace.
    const std::string script =
        "mount -t tmpfs -o size=64k farbstapel-test disk && cp before.dat disk/levels.dat && cd disk"
        " && { cat /dev/zero > fill 2>/dev/null; \"$0\" import \"$1\"; status=$?;"
        " cp levels.dat ../after.dat && exit $status; }";
    expectLine(run({"unshare", "-m", "sh", "-c", script, FARBSTAPEL_EXE, StandardExample}), "Import failed!", 255);
    EXPECT_EQ(readFile("after.dat"), levels);
}

} // namespace
