// The shipped tiles and levels into the player's folder: tiles through an
// unnamed file linked in under its name, levels record by record under the
// level file's exclusive lock.
#include "store/level_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>

#include "store/file_bytes.h"
#include "store/level_file.h"

namespace {

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written unnamed in the folder, then linked in: the name never shows a
// part of the file, and a crash leaves nothing. -1 where the file system
// has no unnamed files (or /proc is missing), 0 when done or the name was
// taken meanwhile, 1 on another failure.
int linkUnnamedCopy(std::string_view bytes, const std::string& name)
{
    const int fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    int result = 1;
    if (writeAll(fd, bytes)) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 || errno == EEXIST)
            result = 0;
        else if (errno == ENOENT)
            result = -1;
    }
    ::close(fd);
    return result;
}

} // namespace

bool copyFileIfMissing(const std::string& source, const std::string& name)
{
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0)
        return true;
    const std::string bytes = readWhole(source);
    const int linked = linkUnnamedCopy(bytes, name);
    if (linked >= 0)
        return linked == 0;
    // Created under its name then; a failed write takes the name away
    // again, so that the next start tries anew.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return errno == EEXIST;
    const bool written = writeAll(fd, bytes);
    if (::close(fd) != 0 || !written) {
        ::unlink(name.c_str());
        return false;
    }
    return true;
}

bool appendShippedLevels(const std::string& shippedLevels)
{
    // A folder the player made read-only is kept as it is, level file too.
    if (::access(".", W_OK) != 0)
        return true;
    const std::string shipped = readWhole(shippedLevels);
    const auto shippedCount = static_cast<std::uint32_t>(shipped.size() / LevelRecordSize);
    const OpenLevelFile file = openLevelFile(LevelAccess::Write, false);
    bool complete = file.writable;
    for (std::uint32_t level = countRecords(file) + 1; complete && level <= shippedCount; ++level) {
        const std::string_view record(shipped.data() + std::size_t{level - 1} * LevelRecordSize, LevelRecordSize);
        complete = writeRecord(file, level, record);
    }
    return closeLevelFile(file) && complete;
}
