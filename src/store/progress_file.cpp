// The progress file: its text form and its locked replacement.
#include "store/progress_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <tuple>

#include "store/file_bytes.h"
#include "store/file_lock.h"
#include "store/level_file.h"

namespace {

constexpr std::string_view VersionLine = "farbstapel progress 1";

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
    return optimum == Optimum::Proven ? "proven:" : optimum == Optimum::AtMost ? "atmost:" : "unknown";
}

std::string formatLine(const std::string& layout, const LevelProgress& p)
{
    std::string line = layout;
    line += " moves=" + std::to_string(p.fewestMoves);
    line += " time=" + std::to_string(p.fewestMovesSeconds);
    line += " fastest=" + std::to_string(p.fastestSeconds);
    line += " solves=" + std::to_string(p.solves);
    line += p.fewestMovesWithHint ? " hint=yes" : " hint=no";
    line += " optimum=";
    line += optimumName(p.optimum);
    if (p.optimum != Optimum::Unknown)
        line += std::to_string(p.optimumMoves);
    return line;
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
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A line in exactly the form formatLine writes, else nothing: what would
// not be written back byte for byte is kept verbatim instead.
std::optional<std::pair<std::string, LevelProgress>> parseLine(std::string_view line)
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
    if (rest.starts_with(" optimum=proven:"))
        p.optimum = Optimum::Proven;
    else if (rest.starts_with(" optimum=atmost:"))
        p.optimum = Optimum::AtMost;
    if (p.optimum != Optimum::Unknown) {
        rest.remove_prefix(9);
        if (!readNumber(rest, optimumName(p.optimum), p.optimumMoves))
            return std::nullopt;
    } else if (rest.starts_with(" optimum=unknown")) {
        rest.remove_prefix(16);
    }
    std::pair<std::string, LevelProgress> entry{std::string(line.substr(0, space)), p};
    if (!rest.empty() || formatLine(entry.first, p) != line)
        return std::nullopt;
    return entry;
}

// --- files -----------------------------------------------------------------------

constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

void closeQuietly(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// The file's bytes, or the warning that keeps progress from being used.
std::optional<std::string> readBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | OpenFlags);
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional(systemError(errno));
    struct stat st {};
    std::optional<std::string> fault;
    if (::fstat(fd, &st) != 0)
        fault = systemError(errno);
    else if (!S_ISREG(st.st_mode))
        fault = "not a regular file";
    else if (static_cast<std::uint64_t>(st.st_size) > ProgressFileCap)
        fault = "larger than 64 MiB";
    if (fault) {
        ::close(fd);
        return fault;
    }
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fault = systemError(errno);
            break;
        }
        if (n == 0)
            break;
        bytes.append(block, static_cast<std::size_t>(n));
        // The file may have grown since fstat.
        if (bytes.size() > ProgressFileCap) {
            fault = "larger than 64 MiB";
            break;
        }
    }
    ::close(fd);
    return fault;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Waits for the lock about a second at most, as the level file's does; where
// the file system refuses locks, writing goes on unlocked.
std::optional<std::string> takeLock(const std::string& lockPath, int& fd)
{
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | OpenFlags, 0644);
    if (fd < 0)
        return systemError(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return "the lock file is not a regular file";
    if (!lockWholeFile(fd, F_WRLCK))
        return "another process keeps the lock";
    return std::nullopt;
}

// Writes the temporary file and renames it over path; the temporary file
// never outlives a failure.
std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes)
{
    const std::string temp = path + ".tmp";
    // Under the lock a temporary file can only be left by a crash.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | OpenFlags, 0644);
    if (fd < 0)
        return systemError(errno);
    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return systemError(error);
    }
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

} // namespace

LevelProgress solveRecord(std::uint32_t moves, std::uint32_t seconds, bool withHint, Optimum optimum,
                          std::uint32_t optimumMoves)
{
    return {moves, seconds, seconds, 1, withHint, optimum, optimumMoves};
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
        into.fastestSeconds = into.solves == 0 ? from.fastestSeconds : std::min(into.fastestSeconds, from.fastestSeconds);
        into.solves = from.solves > UINT32_MAX - into.solves ? UINT32_MAX : into.solves + from.solves;
    }
    const bool better = from.optimum > into.optimum ||
                        (from.optimum == into.optimum && from.optimum != Optimum::Unknown &&
                         from.optimumMoves < into.optimumMoves);
    if (better) {
        into.optimum = from.optimum;
        into.optimumMoves = from.optimumMoves;
    }
}

bool hasStar(const LevelProgress& progress)
{
    return progress.solves > 0 && progress.optimum == Optimum::Proven &&
           progress.fewestMoves <= progress.optimumMoves;
}

const LevelProgress* findProgress(const ProgressBook& book, std::string_view layout)
{
    const auto found = book.levels.find(layout);
    return found == book.levels.end() ? nullptr : &found->second;
}

ProgressBook parseProgress(std::string_view text)
{
    ProgressBook book;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const bool versionLine = first && line == VersionLine;
        first = false;
        if (versionLine)
            continue;
        auto entry = parseLine(line);
        if (!entry || !book.levels.emplace(std::move(*entry)).second)
            book.keptLines.emplace_back(line);
    }
    return book;
}

std::string formatProgress(const ProgressBook& book)
{
    std::string text(VersionLine);
    text += '\n';
    for (const auto& [layout, progress] : book.levels)
        text += formatLine(layout, progress) + '\n';
    for (const std::string& line : book.keptLines)
        text += line + '\n';
    return text;
}

ProgressRead readProgressFile(const std::string& path)
{
    ProgressRead read;
    std::string bytes;
    if (const std::optional<std::string> fault = readBytes(path, bytes)) {
        read.warning = warningLine(path, *fault + "; progress is not kept this run");
        return read;
    }
    read.usable = true;
    read.book = parseProgress(bytes);
    return read;
}

std::string recordProgress(ProgressBook& book, std::string_view layout, const LevelProgress& record,
                           const std::string& path)
{
    const auto merged = [&] { mergeProgress(book.levels[std::string(layout)], record); };
    int lockFd = -1;
    std::optional<std::string> fault = takeLock(path + ".lock", lockFd);
    std::string bytes;
    if (!fault)
        fault = readBytes(path, bytes);
    if (!fault) {
        book = parseProgress(bytes);
        merged();
        const std::string text = formatProgress(book);
        fault = text.size() > ProgressFileCap ? std::optional<std::string>("would grow over 64 MiB")
                                              : replaceFile(path, text);
    } else {
        merged();
    }
    closeQuietly(lockFd);
    return fault ? warningLine(path, "progress not saved: " + *fault) : std::string();
}
