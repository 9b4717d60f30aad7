// The progress files: the file, its journal and its lock found beside the
// file a link leads to, read as one state, a solve appended under the lock,
// and the compaction that merges the journal into a new file.
#include "store/progress_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

#include "store/file_bytes.h"
#include "store/file_lock.h"
#include "store/file_replace.h"
#include "store/progress_file_testing.h"
#include "store/progress_journal.h"
#include "store/progress_text.h"

namespace {

constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr auto RereadWait = std::chrono::seconds(1);

std::function<void()> betweenReads;
// A failed compaction is told once, until one succeeds again.
bool compactionFailureTold = false;

std::string warningLine(const std::string& path, const std::string& what)
{
    return "farbstapel: " + path + ": " + what;
}

struct Paths {
    std::string file; // the link's target for a symbolic link
    std::string lock;
    std::string journalName; // beside the file
    std::string journal;     // where it is written: the link's target for a link
    bool journalLinked = false;
    std::optional<std::string> journalFault; // a link to nothing: never written
    std::string olderTemp;                   // the fixed name of an older version's new copy
};

// A symbolic link that leads nowhere would be replaced by the first write,
// so it is refused. Gives the target, or the fault.
std::optional<std::string> followLink(const std::string& path, std::string& target, bool& linked)
{
    target = path;
    struct stat st {};
    linked = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (!linked)
        return std::nullopt;
    char* found = ::realpath(path.c_str(), nullptr);
    if (!found)
        return "a symbolic link to nothing that can be used: " + systemError(errno);
    target = found;
    std::free(found);
    return std::nullopt;
}

// The lock, journal and new copies sit beside the file a link leads to.
std::optional<std::string> resolvePaths(const std::string& path, Paths& paths)
{
    bool linked = false;
    if (std::optional<std::string> fault = followLink(path, paths.file, linked))
        return fault;
    paths.lock = paths.file + ".lock";
    paths.journalName = paths.file + ".journal";
    paths.olderTemp = paths.file + ".tmp";
    if (std::optional<std::string> fault = followLink(paths.journalName, paths.journal, paths.journalLinked))
        paths.journalFault = "the journal is " + *fault;
    return std::nullopt;
}

void closeQuietly(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

std::optional<std::string> checkFile(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (static_cast<std::uint64_t>(st.st_size) > ProgressFileCap)
        return "larger than " + progressFileCapText();
    return std::nullopt;
}

// A file read whole, kept open so that its inode cannot be reused while
// it is compared with the one the name has now.
struct ReadFile {
    int fd = -1;
    bool found = false;
    struct stat st {};
    std::string bytes;
    ReadFile() = default;
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;
    ~ReadFile() { closeQuietly(fd); }
};

// The file may grow while it is read (a journal appended to): it is read
// to its end, up to one byte past the cap.
std::optional<std::string> readToEnd(int fd, std::uint64_t size, std::string& bytes)
{
    bytes.resize(std::min<std::uint64_t>(size + 4096, ProgressFileCap + 1));
    const auto atPosition = [](int from, char* data, std::size_t n, off_t at) { return ::pread(from, data, n, at); };
    std::size_t got = 0;
    std::optional<std::string> fault;
    for (;;) {
        errno = 0;
        got += transferBytes(atPosition, fd, static_cast<off_t>(got), bytes.data() + got, bytes.size() - got);
        if (got < bytes.size()) {
            if (errno != 0)
                fault = systemError(errno);
            break;
        }
        if (got > ProgressFileCap) {
            fault = "larger than " + progressFileCapText();
            break;
        }
        bytes.resize(std::min<std::uint64_t>(2 * got, ProgressFileCap + 1));
    }
    bytes.resize(fault ? 0 : got);
    return fault;
}

// Gives the warning that keeps progress from being used, if any. A missing
// file reads as empty, found false.
std::optional<std::string> readWhole(const std::string& path, ReadFile& file)
{
    file.fd = ::open(path.c_str(), O_RDONLY | OpenFlags);
    file.found = file.fd >= 0;
    if (file.fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional(systemError(errno));
    if (::fstat(file.fd, &file.st) != 0)
        return systemError(errno);
    if (std::optional<std::string> fault = checkFile(file.st))
        return fault;
    return readToEnd(file.fd, static_cast<std::uint64_t>(file.st.st_size), file.bytes);
}

// The name still holds the file that was read (or still none): no
// compaction came between.
bool stillTheFile(const std::string& path, const ReadFile& file)
{
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0)
        return !file.found && errno == ENOENT;
    return file.found && now.st_dev == file.st.st_dev && now.st_ino == file.st.st_ino;
}

// Follows what the lock's holder writes: the journal appended, a new copy
// growing, the file replaced.
std::uint64_t writingSeen(const Paths& paths)
{
    std::uint64_t seen = copiesSeen(paths.file);
    for (const std::string* path : {&paths.journal, &paths.file}) {
        struct stat st {};
        if (::stat(path->c_str(), &st) == 0)
            seen = seen * 1'000'003 + static_cast<std::uint64_t>(st.st_size) * 31 + st.st_ino +
                static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
    }
    return seen;
}

// Where the file system refuses locks, writing goes on unlocked.
std::optional<std::string> takeLock(const Paths& paths, int& fd)
{
    fd = ::open(paths.lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | OpenFlags, 0644);
    if (fd < 0)
        return systemError(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return "the lock file is not a regular file";
    if (!lockWholeFile(fd, F_WRLCK, [&paths] { return writingSeen(paths); }))
        return "another process keeps the lock";
    return std::nullopt;
}

// After a compaction the journal belongs to no file. A linked one is
// emptied, so that the link still leads somewhere; one that could take no
// more is set aside beside the file instead, for the player to see.
void retireJournal(const Paths& paths, bool setAside)
{
    if (setAside)
        ::rename(paths.journalName.c_str(), (paths.journalName + ".bad").c_str());
    else if (paths.journalLinked)
        ::truncate(paths.journal.c_str(), 0);
    else
        ::unlink(paths.journal.c_str());
}

// The file and its journal merged with the records into a new file of a new
// mark. Gives the mark of the file it read in foundMark.
std::optional<std::string> compact(const Paths& paths, const ProgressLevels& records, bool setAside,
                                   std::string& foundMark)
{
    ReadFile file;
    if (std::optional<std::string> fault = readWhole(paths.file, file))
        return fault;
    ProgressBook book = parseProgress(std::move(file.bytes));
    if (book.newerVersion)
        return "written by a newer version";
    foundMark = book.mark;
    if (file.found) {
        ReadFile journal;
        if (std::optional<std::string> fault = readWhole(paths.journal, journal))
            return "the journal: " + *fault;
        mergeJournal(journal.bytes, book.mark, book.levels);
    }
    for (const auto& [layout, record] : records)
        mergeProgress(book.levels[layout], record);
    book.mark = newMark();
    const std::string text = formatProgress(book);
    if (text.size() > ProgressFileCap)
        return "would grow over " + progressFileCapText();
    if (std::optional<std::string> fault = replaceFile(paths.file, text))
        return fault;
    retireJournal(paths, setAside);
    return std::nullopt;
}

// Tries the compaction that the journal's growth asks for; the first
// failure is told, and the next save tries again.
void compactGrownJournal(const Paths& paths, const std::string& path, std::string& notice)
{
    std::string mark;
    const std::optional<std::string> fault = compact(paths, {}, false, mark);
    if (fault && !compactionFailureTold)
        notice = warningLine(path, "solves kept in the journal, not merged into the file: " + *fault);
    compactionFailureTold = fault.has_value();
}

// Appends the records to the journal, and compacts it once it has grown
// past the file. A journal that can take nothing more goes into the file
// at once and is set aside. notice: a line to show although all is saved.
std::optional<std::string> appendRecords(const Paths& paths, const std::string& path, const ProgressLevels& records,
                                         std::string& notice)
{
    // Under the lock an older version's new copy can only be left by a crash.
    ::unlink(paths.olderTemp.c_str());
    if (paths.journalFault)
        return paths.journalFault;
    std::string mark;
    const int fileFd = ::open(paths.file.c_str(), O_RDONLY | OpenFlags);
    if (fileFd < 0)
        return errno == ENOENT ? compact(paths, records, false, mark) : systemError(errno);
    struct stat file {};
    std::optional<std::string> fault = ::fstat(fileFd, &file) != 0 ? systemError(errno) : checkFile(file);
    if (!fault)
        fault = readFileMark(fileFd, mark);
    ::close(fileFd);
    if (fault)
        return fault;
    const JournalAppend append = appendToJournal(paths.journal, mark, file, records);
    if (append.fault && append.full) {
        if (compact(paths, records, true, mark))
            return append.fault;
        notice = warningLine(path,
                             "the journal could take no more solves (" + *append.fault + ") and is set aside as " +
                                 paths.journalName + ".bad; its solves are in the file");
        return std::nullopt;
    }
    if (append.fault)
        return append.fault;
    // The records are kept: a compaction that fails leaves them in the journal.
    if (append.size > file.st_size)
        compactGrownJournal(paths, path, notice);
    return std::nullopt;
}

// Runs write with the paths resolved and the lock taken.
std::optional<std::string> underLock(const std::string& path,
                                     const std::function<std::optional<std::string>(const Paths&)>& write)
{
    Paths paths;
    int lockFd = -1;
    std::optional<std::string> fault = resolvePaths(path, paths);
    if (!fault)
        fault = takeLock(paths, lockFd);
    if (!fault)
        fault = write(paths);
    closeQuietly(lockFd);
    return fault;
}

} // namespace

ProgressRead readProgressFile(const std::string& path)
{
    ProgressRead read;
    Paths paths;
    if (std::optional<std::string> fault = resolvePaths(path, paths)) {
        read.warning = warningLine(path, *fault + "; progress is not kept this run");
        return read;
    }
    const auto giveUp = std::chrono::steady_clock::now() + RereadWait;
    for (;;) {
        ReadFile file;
        if (std::optional<std::string> fault = readWhole(paths.file, file)) {
            read.warning = warningLine(path, *fault + "; progress is not kept this run");
            return read;
        }
        read.book = parseProgress(std::move(file.bytes));
        read.usable = true;
        if (read.book.newerVersion) {
            read.warning = warningLine(path, "written by a newer version; progress is kept for this run only");
            return read;
        }
        read.writable = true;
        if (!file.found)
            return read;
        if (betweenReads)
            betweenReads();
        ReadFile journal;
        if (const std::optional<std::string> fault = readWhole(paths.journal, journal)) {
            read = ProgressRead{};
            read.warning = warningLine(paths.journalName, *fault + "; progress is not kept this run");
            return read;
        }
        // A compaction between the two reads moved the journal into a new
        // file: both are read again.
        if (stillTheFile(paths.file, file) || std::chrono::steady_clock::now() >= giveUp) {
            mergeJournal(journal.bytes, read.book.mark, read.book.levels);
            return read;
        }
    }
}

std::string recordProgress(ProgressLevels& records, const std::string& path)
{
    if (records.empty())
        return {};
    std::string notice;
    const std::optional<std::string> fault =
        underLock(path, [&](const Paths& paths) { return appendRecords(paths, path, records, notice); });
    if (fault)
        return warningLine(path, "progress not saved: " + *fault);
    records.clear();
    return notice;
}

void setBetweenReadsHook(std::function<void()> hook)
{
    betweenReads = std::move(hook);
}

std::string compactProgressNow(const std::string& path)
{
    std::string mark;
    const std::optional<std::string> fault =
        underLock(path, [&mark](const Paths& paths) { return compact(paths, {}, false, mark); });
    return fault ? warningLine(path, *fault) : "";
}
