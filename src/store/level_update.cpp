// The shipped tiles and levels into the player's folder: tiles through an
// unnamed file linked in under its name, or a temporary one renamed there;
// levels record by record under the level file's exclusive lock.
#include "store/level_update.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

#include "store/file_bytes.h"
#include "store/level_file.h"
#include "store/level_update_testing.h"

namespace {

bool unnamedFiles = true;

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes before a bitmap's pixels, as its own header says, within the file.
std::size_t headerSize(std::string_view tile)
{
    constexpr std::size_t PixelOffsetAt = 10;
    if (tile.size() < PixelOffsetAt + 4)
        return tile.size();
    std::uint32_t offset = 0;
    for (std::size_t i = 4; i-- > 0;)
        offset = offset << 8 | static_cast<unsigned char>(tile[PixelOffsetAt + i]);
    return offset < tile.size() ? offset : tile.size();
}

enum class TileState { Missing, Kept, Broken };

TileState tileState(const std::string& name, std::string_view shipped)
{
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0)
        return errno == ENOENT ? TileState::Missing : TileState::Kept;
    if (!S_ISREG(st.st_mode))
        return TileState::Kept;
    if (static_cast<std::uint64_t>(st.st_size) != shipped.size())
        return TileState::Broken;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return TileState::Kept;
    std::string header(headerSize(shipped), '\0');
    const std::size_t read = transferBytes(::pread, fd, 0, header.data(), header.size());
    ::close(fd);
    return read == header.size() && shipped.starts_with(header) ? TileState::Kept : TileState::Broken;
}

// A temporary copy is named after its tile and the process writing it, and
// locked for as long as it has that name: one whose lock can be taken was
// left by a run that died.
std::string copyPrefix(const std::string& name)
{
    return "." + name + ".";
}

void removeDeadCopies(const std::string& name)
{
    const std::string prefix = copyPrefix(name);
    DIR* folder = ::opendir(".");
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view file = entry->d_name;
        if (file.size() <= prefix.size() || !file.starts_with(prefix) ||
            file.find_first_not_of("0123456789", prefix.size()) != std::string_view::npos)
            continue;
        const int fd = ::openat(::dirfd(folder), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {
        }, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::fstatat(::dirfd(folder), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

// Written and flushed under a temporary name, then linked in where no tile
// is (one that appears meanwhile wins) or renamed over a broken one.
bool placeNamedCopy(std::string_view bytes, const std::string& name, bool replace)
{
    const std::string temporary = copyPrefix(name) + std::to_string(::getpid());
    int fd = -1;
    // Another run's sweep may take the copy away before it is locked.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0)
            return false;
        struct stat st {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return false;
    bool placed = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (placed && replace)
        placed = ::rename(temporary.c_str(), name.c_str()) == 0;
    else if (placed)
        placed = ::link(temporary.c_str(), name.c_str()) == 0 || errno == EEXIST;
    if (!placed || !replace)
        ::unlink(temporary.c_str());
    ::close(fd);
    return placed;
}

// Written unnamed in the folder, flushed, then linked in: a crash leaves
// nothing. -1 where the file system has no unnamed files (or /proc is
// missing), 0 when done or the name was taken meanwhile, 1 on another
// failure.
int linkUnnamedCopy(std::string_view bytes, const std::string& name)
{
    if (!unnamedFiles)
        return -1;
    const int fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    int result = 1;
    if (writeAll(fd, bytes) && ::fsync(fd) == 0) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 || errno == EEXIST)
            result = 0;
        else if (errno == ENOENT)
            result = -1;
    }
    ::close(fd);
    return result;
}

} // namespace

void useUnnamedFiles(bool use)
{
    unnamedFiles = use;
}

bool bringInTile(const std::string& source, const std::string& name)
{
    removeDeadCopies(name);
    const std::string bytes = readWhole(source);
    const TileState state = tileState(name, bytes);
    if (state == TileState::Kept)
        return true;
    if (state == TileState::Missing) {
        const int linked = linkUnnamedCopy(bytes, name);
        if (linked >= 0)
            return linked == 0;
    }
    return placeNamedCopy(bytes, name, state == TileState::Broken);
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
