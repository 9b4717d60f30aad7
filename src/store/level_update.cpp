// The shipped tiles and levels into the player's folder: tiles through an
// unnamed file linked in under its name, or through replaceFile;
// levels record by record under the level file's exclusive lock.
#include "store/level_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

#include "store/file_bytes.h"
#include "store/file_replace.h"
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
    sweepDeadCopies(name);
    const std::string bytes = readWhole(source);
    const TileState state = tileState(name, bytes);
    if (state == TileState::Kept)
        return true;
    if (state == TileState::Missing) {
        const int linked = linkUnnamedCopy(bytes, name);
        if (linked >= 0)
            return linked == 0;
    }
    return !replaceFile(name, bytes, state == TileState::Broken ? Placement::Replace : Placement::IfMissing);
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
