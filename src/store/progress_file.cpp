// The progress file: its text form, the journal appended under the lock and
// the compaction that merges the two by a locked replacement.
#include "store/progress_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <tuple>

#include "store/file_bytes.h"
#include "store/file_lock.h"
#include "store/level_file.h"

namespace {

constexpr std::string_view VersionLine = "farbstapel progress 1";
constexpr std::string_view NewerVersionPrefix = "farbstapel progress ";
constexpr std::string_view JournalLine = "farbstapel journal";
constexpr std::size_t MarkDigits = 16;

std::string warningLine(const std::string& path, const std::string& what)
{
    return "farbstapel: " + path + ": " + what;
}

std::string systemError(int error)
{
    return std::strerror(error);
}

// --- text form -----------------------------------------------------------------

std::string_view optimumName(Optimum optimum)
{
    switch (optimum) {
    case Optimum::Proven:
        return "proven:";
    case Optimum::AtMost:
        return "atmost:";
    case Optimum::Unsolvable:
        return "none";
    default:
        return "unknown";
    }
}

bool hasOptimumMoves(Optimum optimum)
{
    return optimum == Optimum::Proven || optimum == Optimum::AtMost;
}

void appendNumber(std::string& out, std::string_view name, std::uint32_t value)
{
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out += name;
    out.append(digits, end);
}

void appendLine(std::string& out, std::string_view layout, const LevelProgress& p)
{
    out += layout;
    appendNumber(out, " moves=", p.fewestMoves);
    appendNumber(out, " time=", p.fewestMovesSeconds);
    appendNumber(out, " fastest=", p.fastestSeconds);
    appendNumber(out, " solves=", p.solves);
    out += p.fewestMovesWithHint ? " hint=yes optimum=" : " hint=no optimum=";
    out += optimumName(p.optimum);
    if (hasOptimumMoves(p.optimum))
        appendNumber(out, "", p.optimumMoves);
    out += '\n';
}

// A level's line, or two when its best used a hint and a solve without one
// is known: that solve on a line of its own, which merges back with the other.
void appendLevel(std::string& out, std::string_view layout, const LevelProgress& p)
{
    if (!p.fewestMovesWithHint || !p.solvedWithoutHint) {
        appendLine(out, layout, p);
        return;
    }
    LevelProgress rest = p;
    rest.solves = p.solves - 1;
    appendLine(out, layout, rest);
    LevelProgress unhinted = progressOfSolve(p.unhintedMoves, p.unhintedSeconds, false, p.optimum, p.optimumMoves);
    // Never below the other line's, so that the two merge to the same fastest
    // time even from a file whose times disagree.
    unhinted.fastestSeconds = std::max(p.unhintedSeconds, p.fastestSeconds);
    appendLine(out, layout, unhinted);
}

// Reads "name=" and a decimal number up to the next space or the end.
bool readNumber(std::string_view& rest, std::string_view name, std::uint32_t& value)
{
    if (!rest.starts_with(name))
        return false;
    rest.remove_prefix(name.size());
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc{} || end == rest.data())
        return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return true;
}

bool isLayout(std::string_view text)
{
    if (text.empty() || text.size() > LevelRecordSize)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct ParsedLine {
    std::string_view layout;
    LevelProgress progress;
};

// A line in exactly the form appendLine writes, else nothing: what would
// not be written back byte for byte is kept verbatim instead. scratch
// spares an allocation a line.
std::optional<ParsedLine> parseLine(std::string_view line, std::string& scratch)
{
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || !isLayout(line.substr(0, space)))
        return std::nullopt;
    std::string_view rest = line.substr(space);
    LevelProgress p;
    if (!readNumber(rest, " moves=", p.fewestMoves) || !readNumber(rest, " time=", p.fewestMovesSeconds) ||
        !readNumber(rest, " fastest=", p.fastestSeconds) || !readNumber(rest, " solves=", p.solves))
        return std::nullopt;
    if (rest.starts_with(" hint=yes"))
        p.fewestMovesWithHint = true;
    else if (!rest.starts_with(" hint=no"))
        return std::nullopt;
    rest.remove_prefix(p.fewestMovesWithHint ? 9 : 8);
    if (!rest.starts_with(" optimum="))
        return std::nullopt;
    rest.remove_prefix(9);
    const Optimum named[] = {Optimum::Proven, Optimum::AtMost, Optimum::Unsolvable, Optimum::Unknown};
    const auto* found = std::find_if(std::begin(named), std::end(named),
                                     [rest](Optimum optimum) { return rest.starts_with(optimumName(optimum)); });
    if (found == std::end(named))
        return std::nullopt;
    p.optimum = *found;
    rest.remove_prefix(optimumName(p.optimum).size());
    if (hasOptimumMoves(p.optimum) && !readNumber(rest, "", p.optimumMoves))
        return std::nullopt;
    // A solve refutes the verdict: such a line is none this version writes.
    if (p.optimum == Optimum::Unsolvable && p.solves > 0)
        return std::nullopt;
    if (p.solves > 0 && !p.fewestMovesWithHint) {
        p.solvedWithoutHint = true;
        p.unhintedMoves = p.fewestMoves;
        p.unhintedSeconds = p.fewestMovesSeconds;
    }
    scratch.clear();
    appendLine(scratch, line.substr(0, space), p);
    if (!rest.empty() || std::string_view(scratch).substr(0, scratch.size() - 1) != line)
        return std::nullopt;
    return ParsedLine{line.substr(0, space), p};
}

void mergeInto(ProgressLevels& levels, const ParsedLine& parsed)
{
    const auto [at, fresh] = levels.try_emplace(std::string(parsed.layout), parsed.progress);
    if (!fresh)
        mergeProgress(at->second, parsed.progress);
}

// "farbstapel progress N" of a version after this one.
bool isNewerVersionLine(std::string_view line)
{
    if (!line.starts_with(NewerVersionPrefix))
        return false;
    std::string_view number = line.substr(NewerVersionPrefix.size());
    unsigned version = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), version);
    return error == std::errc{} && end == number.data() + number.size() && number[0] != '0' && version > 1;
}

// The mark line's hex digits, or nothing when line is none.
std::optional<std::string_view> markOf(std::string_view line)
{
    if (!line.starts_with(JournalLine) || line.size() != JournalLine.size() + 1 + MarkDigits ||
        line[JournalLine.size()] != ' ')
        return std::nullopt;
    const std::string_view digits = line.substr(JournalLine.size() + 1);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    return digits;
}

// The line that begins the journal of a file with this mark.
std::string journalHeader(std::string_view mark)
{
    std::string line(JournalLine);
    if (!mark.empty())
        line.append(" ").append(mark);
    return line + '\n';
}

// Splits off the next line, without its newline; hadNewline tells.
std::string_view nextLine(std::string_view& text, bool& hadNewline)
{
    const std::size_t end = text.find('\n');
    hadNewline = end != std::string_view::npos;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(hadNewline ? end + 1 : text.size());
    return line;
}

// Merges the journal's records into levels when it extends the file of this
// mark; one of another file, and lines not understood (a write torn by a
// crash), count for nothing.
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

// The length of the lines at the start of text that begin with no digit,
// so that none of them can be a level's line.
std::size_t keptRun(std::string_view text)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || isDigit(text[0]))
        return 0;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin; at < end; ++at)
        if (*at == '\n' && at + 1 < end && isDigit(at[1]))
            return static_cast<std::size_t>(at + 1 - begin);
    return text.size();
}

std::string newMark()
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits)
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 31 +
            static_cast<std::uint64_t>(::getpid());
    std::string mark(MarkDigits, '0');
    for (std::size_t i = 0; i < MarkDigits; ++i)
        mark[i] = "0123456789abcdef"[(bits >> (4 * (MarkDigits - 1 - i))) & 15];
    return mark;
}

// --- files -----------------------------------------------------------------------

constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

struct Paths {
    std::string file; // the link's target for a symbolic link
    std::string lock, journal, temp;
};

// A symbolic link is followed to where the file is; one that leads nowhere
// would be replaced by the first write, so it is refused.
std::optional<std::string> resolvePaths(const std::string& path, Paths& paths)
{
    paths.file = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* target = ::realpath(path.c_str(), nullptr);
        if (!target)
            return "a symbolic link to nothing that can be used: " + systemError(errno);
        paths.file = target;
        std::free(target);
    }
    paths.lock = paths.file + ".lock";
    paths.journal = paths.file + ".journal";
    paths.temp = paths.file + ".tmp";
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
        return "larger than 64 MiB";
    return std::nullopt;
}

// Reads the file into bytes; gives the warning that keeps progress from
// being used, if any. A missing file reads as empty, found false.
std::optional<std::string> faultReadingFile(const std::string& path, std::string& bytes, bool& found)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | OpenFlags);
    found = fd >= 0;
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional(systemError(errno));
    struct stat st {};
    std::optional<std::string> fault = ::fstat(fd, &st) != 0 ? systemError(errno) : checkFile(st);
    // The file may grow while it is read (a journal appended to): it is
    // read to its end, up to one byte past the cap.
    if (!fault)
        bytes.resize(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size) + 4096, ProgressFileCap + 1));
    const auto atPosition = [](int from, char* data, std::size_t n, off_t at) { return ::pread(from, data, n, at); };
    std::size_t got = 0;
    while (!fault) {
        errno = 0;
        got += transferBytes(atPosition, fd, static_cast<off_t>(got), bytes.data() + got, bytes.size() - got);
        if (got < bytes.size()) {
            if (errno != 0)
                fault = systemError(errno);
            break;
        }
        if (got > ProgressFileCap)
            fault = "larger than 64 MiB";
        else
            bytes.resize(std::min<std::uint64_t>(2 * got, ProgressFileCap + 1));
    }
    bytes.resize(fault ? 0 : got);
    ::close(fd);
    return fault;
}

// Follows what the lock's holder writes: the journal appended, the
// temporary file growing, the file replaced.
std::uint64_t writingSeen(const Paths& paths)
{
    std::uint64_t seen = 0;
    for (const std::string* path : {&paths.journal, &paths.temp, &paths.file}) {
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

// A new file in the place of one that is there takes its owner and mode.
std::optional<std::string> takeOwnerAndMode(int fd, const struct stat& like)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return systemError(errno);
    if ((st.st_uid != like.st_uid || st.st_gid != like.st_gid) && ::fchown(fd, like.st_uid, like.st_gid) != 0)
        return "cannot keep its owner: " + systemError(errno);
    if (::fchmod(fd, like.st_mode & 07777) != 0)
        return systemError(errno);
    return std::nullopt;
}

void syncFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the temporary file and renames it over the file; the temporary file
// never outlives a failure. like: the file replaced, if there is one.
std::optional<std::string> replaceFile(const Paths& paths, std::string_view bytes, const struct stat* like)
{
    const int fd = ::open(paths.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | OpenFlags, 0644);
    if (fd < 0)
        return systemError(errno);
    std::optional<std::string> fault = like ? takeOwnerAndMode(fd, *like) : std::nullopt;
    if (!fault && (!writeAll(fd, bytes) || ::fsync(fd) != 0))
        fault = systemError(errno);
    if (::close(fd) != 0 && !fault)
        fault = systemError(errno);
    if (!fault && ::rename(paths.temp.c_str(), paths.file.c_str()) != 0)
        fault = systemError(errno);
    if (fault) {
        ::unlink(paths.temp.c_str());
        return fault;
    }
    syncFolder(paths.file);
    return std::nullopt;
}

// The file and its journal merged with the records into a new file of a new
// mark; the journal then belongs to no file and goes.
std::optional<std::string> compact(const Paths& paths, const ProgressLevels& records)
{
    std::string bytes;
    bool found = false;
    if (std::optional<std::string> fault = faultReadingFile(paths.file, bytes, found))
        return fault;
    struct stat like {};
    if (found && ::stat(paths.file.c_str(), &like) != 0)
        return systemError(errno);
    ProgressBook book = parseProgress(std::move(bytes));
    if (book.newerVersion)
        return "written by a newer version";
    if (found) {
        std::string journal;
        bool journalFound = false;
        if (std::optional<std::string> fault = faultReadingFile(paths.journal, journal, journalFound))
            return "the journal: " + *fault;
        mergeJournal(journal, book.mark, book.levels);
    }
    for (const auto& [layout, record] : records)
        mergeProgress(book.levels[layout], record);
    book.mark = newMark();
    const std::string text = formatProgress(book);
    if (text.size() > ProgressFileCap)
        return "would grow over 64 MiB";
    if (std::optional<std::string> fault = replaceFile(paths, text, found ? &like : nullptr))
        return fault;
    ::unlink(paths.journal.c_str());
    return std::nullopt;
}

// The file's version and mark from its first two lines.
std::optional<std::string> readHead(int fd, std::string& mark)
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
    mark.clear();
    if (first == VersionLine && hadNewline) {
        const std::string_view second = nextLine(text, hadNewline);
        if (const std::optional<std::string_view> digits = markOf(second); digits && hadNewline)
            mark = *digits;
    }
    return std::nullopt;
}

// The journal ready for an append: begun afresh when it belongs to another
// file, or when it is new, with the file's owner and mode; a last line torn
// by a crash cut off. Gives its size.
std::optional<std::string> prepareJournal(int fd, const std::string& header, const struct stat& file, off_t& size)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return systemError(errno);
    if (!S_ISREG(st.st_mode))
        return "the journal is not a regular file";
    size = st.st_size;
    const auto atPosition = [](int from, char* data, std::size_t n, off_t at) { return ::pread(from, data, n, at); };
    std::string head(header.size(), '\0');
    if (transferBytes(atPosition, fd, 0, head.data(), head.size()) != head.size() || head != header) {
        if (::ftruncate(fd, 0) != 0)
            return systemError(errno);
        size = 0;
        // Best effort, and writable by its owner whatever the file is: the
        // journal's records are the file's, whoever reads them.
        struct stat like = file;
        like.st_mode |= S_IWUSR;
        takeOwnerAndMode(fd, like);
        return std::nullopt;
    }
    char tail[4096];
    const off_t from = std::max<off_t>(static_cast<off_t>(header.size()), size - static_cast<off_t>(sizeof tail));
    const std::size_t got = transferBytes(atPosition, fd, from, tail, static_cast<std::size_t>(size - from));
    const std::string_view seen(tail, got);
    if (seen.empty() || seen.back() == '\n')
        return std::nullopt;
    const std::size_t newline = seen.rfind('\n');
    const off_t whole = newline == std::string_view::npos ? from : from + static_cast<off_t>(newline) + 1;
    if (::ftruncate(fd, whole) != 0)
        return systemError(errno);
    size = whole;
    return std::nullopt;
}

// Appends the records to the journal in one write, flushed to disk; a
// failed write is cut off again so that nothing of it counts.
std::optional<std::string> appendRecords(const Paths& paths, const ProgressLevels& records)
{
    // Under the lock a temporary file can only be left by a crash.
    ::unlink(paths.temp.c_str());
    const int fileFd = ::open(paths.file.c_str(), O_RDONLY | OpenFlags);
    if (fileFd < 0)
        return errno == ENOENT ? compact(paths, records) : systemError(errno);
    struct stat file {};
    std::string mark;
    std::optional<std::string> fault = ::fstat(fileFd, &file) != 0 ? systemError(errno) : checkFile(file);
    if (!fault)
        fault = readHead(fileFd, mark);
    ::close(fileFd);
    if (fault)
        return fault;
    const int fd = ::open(paths.journal.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | OpenFlags, 0644);
    if (fd < 0)
        return "the journal: " + systemError(errno);
    const std::string header = journalHeader(mark);
    off_t size = 0;
    fault = prepareJournal(fd, header, file, size);
    std::string text = size == 0 ? header : std::string();
    for (const auto& [layout, record] : records)
        appendLevel(text, layout, record);
    if (!fault && static_cast<std::uint64_t>(size) + text.size() > ProgressFileCap)
        fault = "would grow over 64 MiB";
    if (!fault && (!writeAll(fd, text) || ::fsync(fd) != 0)) {
        fault = systemError(errno);
        if (::ftruncate(fd, size) == 0)
            ::fsync(fd);
    }
    if (::close(fd) != 0 && !fault)
        fault = systemError(errno);
    // An empty journal is none: a failed first write leaves nothing behind.
    if (fault && size == 0)
        ::unlink(paths.journal.c_str());
    if (fault)
        return fault;
    // The records are kept: a compaction that fails leaves them in the journal.
    if (size + static_cast<off_t>(text.size()) > file.st_size)
        compact(paths, {});
    return std::nullopt;
}

} // namespace

LevelProgress progressOfSolve(std::uint32_t moves, std::uint32_t seconds, bool withHint, Optimum optimum,
                              std::uint32_t optimumMoves)
{
    LevelProgress solve{.fewestMoves = moves,
                        .fewestMovesSeconds = seconds,
                        .fastestSeconds = seconds,
                        .solves = 1,
                        .fewestMovesWithHint = withHint,
                        .optimum = optimum,
                        .optimumMoves = optimumMoves};
    if (!withHint) {
        solve.solvedWithoutHint = true;
        solve.unhintedMoves = moves;
        solve.unhintedSeconds = seconds;
    }
    return solve;
}

LevelProgress unsolvableRecord()
{
    LevelProgress verdict;
    verdict.optimum = Optimum::Unsolvable;
    return verdict;
}

void mergeProgress(LevelProgress& into, const LevelProgress& from)
{
    if (from.solves > 0) {
        const auto rank = [](const LevelProgress& p) {
            return std::tuple(p.fewestMoves, p.fewestMovesWithHint, p.fewestMovesSeconds);
        };
        if (into.solves == 0 || rank(from) < rank(into)) {
            into.fewestMoves = from.fewestMoves;
            into.fewestMovesSeconds = from.fewestMovesSeconds;
            into.fewestMovesWithHint = from.fewestMovesWithHint;
        }
        const auto unhintedRank = [](const LevelProgress& p) { return std::tuple(p.unhintedMoves, p.unhintedSeconds); };
        if (from.solvedWithoutHint && (!into.solvedWithoutHint || unhintedRank(from) < unhintedRank(into))) {
            into.solvedWithoutHint = true;
            into.unhintedMoves = from.unhintedMoves;
            into.unhintedSeconds = from.unhintedSeconds;
        }
        into.fastestSeconds =
            into.solves == 0 ? from.fastestSeconds : std::min(into.fastestSeconds, from.fastestSeconds);
        into.solves = from.solves > UINT32_MAX - into.solves ? UINT32_MAX : into.solves + from.solves;
    }
    const bool better = from.optimum > into.optimum ||
        (from.optimum == into.optimum && hasOptimumMoves(from.optimum) && from.optimumMoves < into.optimumMoves);
    if (better) {
        into.optimum = from.optimum;
        into.optimumMoves = from.optimumMoves;
    }
    if (into.solves > 0 && into.optimum == Optimum::Unsolvable) {
        into.optimum = Optimum::Unknown;
        into.optimumMoves = 0;
    }
}

bool hasStar(const LevelProgress& progress)
{
    return progress.solves > 0 && progress.optimum == Optimum::Proven && progress.solvedWithoutHint &&
        progress.unhintedMoves <= progress.optimumMoves;
}

bool provenUnsolvable(const LevelProgress& progress)
{
    return progress.solves == 0 && progress.optimum == Optimum::Unsolvable;
}

const LevelProgress* findProgress(const ProgressBook& book, std::string_view layout)
{
    const auto found = book.levels.find(layout);
    return found == book.levels.end() ? nullptr : &found->second;
}

ProgressBook parseProgress(std::string text)
{
    ProgressBook book;
    std::string scratch;
    // Kept lines move to the front of the text's own buffer, which they
    // never outrun.
    std::size_t kept = 0;
    bool versioned = false;
    std::string_view rest(text);
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        bool hadNewline = false;
        const std::string_view line = nextLine(rest, hadNewline);
        if (lineNumber == 1 && (line == VersionLine || isNewerVersionLine(line))) {
            versioned = line == VersionLine;
            book.newerVersion = !versioned;
            continue;
        }
        if (lineNumber == 2 && versioned) {
            if (const std::optional<std::string_view> digits = markOf(line); digits && hadNewline) {
                book.mark = *digits;
                continue;
            }
        }
        if (const std::optional<ParsedLine> parsed = parseLine(line, scratch)) {
            mergeInto(book.levels, *parsed);
            continue;
        }
        // This line and those after it that begin with no digit are kept
        // alike: they move as one run, however many blank lines it holds.
        std::size_t size = line.size() + (hadNewline ? 1 : 0);
        size += keptRun(rest);
        rest.remove_prefix(size - line.size() - (hadNewline ? 1 : 0));
        if (text.data() + kept != line.data())
            std::memmove(text.data() + kept, line.data(), size);
        kept += size;
    }
    text.resize(kept);
    if (text.capacity() > 2 * kept + 4096)
        text.shrink_to_fit();
    book.keptText = std::move(text);
    return book;
}

std::string formatProgress(const ProgressBook& book)
{
    std::string text(VersionLine);
    text += '\n';
    if (!book.mark.empty())
        text += journalHeader(book.mark);
    text.reserve(text.size() + book.levels.size() * 96 + book.keptText.size());
    for (const auto& [layout, progress] : book.levels)
        appendLevel(text, layout, progress);
    text += book.keptText;
    return text;
}

ProgressRead readProgressFile(const std::string& path)
{
    ProgressRead read;
    Paths paths;
    std::string bytes;
    bool found = false;
    std::optional<std::string> fault = resolvePaths(path, paths);
    if (!fault)
        fault = faultReadingFile(paths.file, bytes, found);
    if (fault) {
        read.warning = warningLine(path, *fault + "; progress is not kept this run");
        return read;
    }
    read.book = parseProgress(std::move(bytes));
    read.usable = true;
    if (read.book.newerVersion) {
        read.warning = warningLine(path, "written by a newer version; progress is kept for this run only");
        return read;
    }
    read.writable = true;
    if (!found)
        return read;
    std::string journal;
    if (const std::optional<std::string> journalFault = faultReadingFile(paths.journal, journal, found)) {
        read = ProgressRead{};
        read.warning = warningLine(paths.journal, *journalFault + "; progress is not kept this run");
        return read;
    }
    mergeJournal(journal, read.book.mark, read.book.levels);
    return read;
}

std::string recordProgress(ProgressLevels& records, const std::string& path)
{
    if (records.empty())
        return {};
    Paths paths;
    int lockFd = -1;
    std::optional<std::string> fault = resolvePaths(path, paths);
    if (!fault)
        fault = takeLock(paths, lockFd);
    if (!fault)
        fault = appendRecords(paths, records);
    closeQuietly(lockFd);
    if (fault)
        return warningLine(path, "progress not saved: " + *fault);
    records.clear();
    return {};
}
