// The journal appended to and read back. A record is only ever written
// whole at the start of a line, so a reader skips a line it cannot parse
// and loses nothing before or after it.
#include "store/progress_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <mutex>

#include "store/file_bytes.h"
#include "store/file_replace.h"
#include "store/progress_text.h"

namespace {

constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// As much of the tail as is read to repair it: more than any record's line.
constexpr std::size_t TailBytes = 4096;

const auto atPosition = [](int from, char* data, std::size_t n, off_t at) { return ::pread(from, data, n, at); };

// Begun afresh, writable by its owner whatever the file is: the journal's
// records are the file's, whoever reads them. The mode and owner are a
// best effort.
std::optional<std::string> beginAfresh(int fd, const struct stat& file)
{
    if (::ftruncate(fd, 0) != 0)
        return systemError(errno);
    struct stat like = file;
    like.st_mode |= S_IWUSR;
    takeModeAndOwner(fd, like);
    return std::nullopt;
}

// Where the next record goes: a last line torn short (a crash in a
// record's write, at most a record long) is cut off; a longer one is no
// record and stays, ended by a newline of the record's own (startLine).
std::optional<std::string> mendTail(int fd, std::size_t headerSize, off_t& size, bool& startLine)
{
    char tail[TailBytes];
    const off_t from = std::max<off_t>(static_cast<off_t>(headerSize), size - static_cast<off_t>(sizeof tail));
    const std::size_t got = transferBytes(atPosition, fd, from, tail, static_cast<std::size_t>(size - from));
    const std::string_view seen(tail, got);
    startLine = false;
    if (seen.empty() || seen.back() == '\n')
        return std::nullopt;
    const std::size_t newline = seen.rfind('\n');
    if (newline == std::string_view::npos && from > static_cast<off_t>(headerSize)) {
        startLine = true;
        return std::nullopt;
    }
    const off_t whole = newline == std::string_view::npos ? from : from + static_cast<off_t>(newline) + 1;
    if (::ftruncate(fd, whole) != 0)
        return systemError(errno);
    size = whole;
    return std::nullopt;
}

// The journal ready for an append, its size given.
std::optional<std::string> prepare(int fd, const std::string& header, const struct stat& file, off_t& size,
                                   bool& startLine)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return systemError(errno);
    if (!S_ISREG(st.st_mode))
        return "the journal is not a regular file";
    size = st.st_size;
    startLine = false;
    std::string head(header.size(), '\0');
    if (transferBytes(atPosition, fd, 0, head.data(), head.size()) != head.size() || head != header) {
        size = 0;
        return beginAfresh(fd, file);
    }
    return mendTail(fd, header.size(), size, startLine);
}

// Reads the whole file for its mark a chunk at a time: the first mark line
// that may lie anywhere once an older version has written the file.
std::string scanForMark(int fd)
{
    constexpr std::size_t Chunk = std::size_t{1} << 20;
    constexpr std::size_t LongestMarkLine = 64;
    std::string buffer;
    std::string carried; // the unfinished line before, if it may be a mark's
    bool atLineStart = true;
    const auto atPosition = [](int from, char* data, std::size_t n, off_t at) { return ::pread(from, data, n, at); };
    for (off_t at = 0;;) {
        buffer.assign(atLineStart ? carried : std::string(1, '\0'));
        const std::size_t kept = buffer.size();
        buffer.resize(kept + Chunk);
        const std::size_t got = transferBytes(atPosition, fd, at, buffer.data() + kept, Chunk);
        buffer.resize(kept + got);
        if (const std::string_view mark = firstMark(buffer); !mark.empty())
            return std::string(mark);
        if (got < Chunk)
            return {};
        at += static_cast<off_t>(got);
        const std::size_t newline = buffer.rfind('\n');
        const std::size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
        atLineStart = (newline != std::string::npos || atLineStart) && buffer.size() - lineStart <= LongestMarkLine;
        carried = buffer.substr(lineStart);
    }
}

// The mark a scan found, with the file it was found in: a game saves many
// times into a file that only a compaction (a new inode) or another
// program's write (a new time) changes.
struct ScannedMark {
    struct stat file {};
    std::string mark;
};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
        a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
        a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::string scannedMark(int fd)
{
    static std::mutex guard;
    static std::optional<ScannedMark> last;
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return scanForMark(fd);
    std::lock_guard<std::mutex> lock(guard);
    if (!last || !sameFile(last->file, file))
        last = ScannedMark{file, scanForMark(fd)};
    return last->mark;
}

#ifndef NDEBUG
bool endsLine(int fd, off_t size)
{
    char last = 0;
    return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}
#endif

} // namespace

void mergeJournal(std::string_view journal, std::string_view mark, ProgressLevels& levels)
{
    if (!journal.starts_with(journalHeader(mark)))
        return;
    journal.remove_prefix(journalHeader(mark).size());
    std::string scratch;
    bool hadNewline = false;
    while (!journal.empty()) {
        const std::string_view line = nextLine(journal, hadNewline);
        if (!hadNewline)
            break;
        if (const std::optional<ParsedLine> parsed = parseLine(line, scratch))
            mergeInto(levels, *parsed);
    }
}

std::optional<std::string> readFileMark(int fd, std::string& mark)
{
    char head[128];
    const auto atPosition = [](int from, char* data, std::size_t size, off_t at) {
        return ::pread(from, data, size, at);
    };
    std::string_view text(head, transferBytes(atPosition, fd, 0, head, sizeof head));
    bool hadNewline = false;
    const std::string_view first = nextLine(text, hadNewline);
    if (isNewerVersionLine(first))
        return "written by a newer version";
    if (first == VersionLine && hadNewline) {
        const std::string_view second = nextLine(text, hadNewline);
        if (const std::optional<std::string_view> digits = markOf(second); digits && hadNewline) {
            mark = *digits;
            return std::nullopt;
        }
    }
    mark = scannedMark(fd);
    return std::nullopt;
}

JournalAppend appendToJournal(const std::string& path, std::string_view mark, const struct stat& file,
                              const ProgressLevels& records)
{
    JournalAppend append;
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | OpenFlags, 0644);
    if (fd < 0) {
        append.full = errno == EACCES || errno == EPERM;
        append.fault = "the journal: " + systemError(errno);
        return append;
    }
    const std::string header = journalHeader(mark);
    off_t size = 0;
    bool startLine = false;
    std::optional<std::string> fault = prepare(fd, header, file, size, startLine);
    std::string text = size == 0 ? header : startLine ? "\n" : "";
    for (const auto& [layout, record] : records)
        appendLevel(text, layout, record);
    // Every record begins a line: the journal's first, after the header, or
    // after a whole line or the newline written for one.
    assert(fault || size != 0 || text.starts_with(header));
    assert(fault || startLine || endsLine(fd, size));
    assert(text.back() == '\n');
    if (!fault && static_cast<std::uint64_t>(size) + text.size() > ProgressFileCap) {
        fault = "would grow over " + progressFileCapText();
        append.full = true;
    }
    if (!fault && (!writeAll(fd, text) || ::fsync(fd) != 0)) {
        fault = systemError(errno);
        if (::ftruncate(fd, size) == 0)
            ::fsync(fd);
    }
    if (::close(fd) != 0 && !fault)
        fault = systemError(errno);
    // An empty journal is none: a failed first write leaves nothing behind.
    if (fault && size == 0)
        ::unlink(path.c_str());
    append.fault = fault;
    append.size = size + static_cast<off_t>(fault ? 0 : text.size());
    return append;
}
