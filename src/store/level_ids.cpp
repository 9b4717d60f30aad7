// The ID file: read whole up to its cap without blocking, added to a line at
// a time at its end.
#include "store/level_ids.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "store/file_bytes.h"

namespace {

// Maps layouts to IDs through a text file. Reading turns the bytes into a map, while appending
// adds a line without looking at those already there, so repeated layouts are settled only in
// parsing. Both directions share the same two shape checks.
constexpr std::size_t MostIdBytes = 80;

bool idShaped(std::string_view id)
{
    // Bytes beyond ASCII fail whether char is signed or not: negative ones are not above ' ',
    // large ones not below 127.
    return !id.empty() && id.size() <= MostIdBytes &&
        std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 127; });
}

bool layoutShaped(std::string_view layout)
{
    return !layout.empty() && layout.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

LevelIdBook parseLevelIds(std::string_view text)
{
    LevelIdBook book;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its newline may still be being written.
        if (end == std::string_view::npos)
            break;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || !idShaped(line.substr(0, space)) ||
            !layoutShaped(line.substr(space + 1)))
            continue;
        // emplace leaves an existing key alone, so a later line for the same layout changes
        // nothing.
        book.emplace(line.substr(space + 1), line.substr(0, space));
    }
    return book;
}

LevelIdBook readLevelIds()
{
    const int fd = ::open(LevelIdsFileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), LevelIdsFileCap));
        // Shrinks to what was really read; a line that the cap cuts short has no newline and is
        // dropped in parsing.
        bytes.resize(transferBytes(::pread, fd, 0, bytes.data(), bytes.size()));
    }
    ::close(fd);
    return parseLevelIds(bytes);
}

bool appendLevelId(std::string_view id, std::string_view layout)
{
    if (!idShaped(id) || !layoutShaped(layout))
        return false;
    const int fd = ::open(LevelIdsFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool written = regular && writeAll(fd, std::string(id) + " " + std::string(layout) + "\n");
    // close comes first in the condition, so the descriptor is released even after a failed write.
    return ::close(fd) == 0 && written;
}
