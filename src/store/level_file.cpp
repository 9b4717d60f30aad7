// Level file access: one open, one read or write, one close per call.
#include "store/level_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/board.h"
#include "core/level_string.h"

namespace {

constexpr std::uint32_t LastAddressableLevel = 2147483647u;

// Opens read-write (created 0644 when missing, never truncated), falling
// back to read-only; -1 when the file cannot be opened at all.
int openLevelFile()
{
    int fd = ::open(LevelFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(LevelFileName, O_RDONLY | O_CLOEXEC);
    return fd;
}

bool addressesRecord(std::uint32_t level)
{
    return level >= 1 && level <= LastAddressableLevel;
}

off_t recordOffset(std::uint32_t level)
{
    return static_cast<off_t>(level - 1) * LevelRecordSize;
}

} // namespace

void countLevels()
{
    gameState.levelCount = 0;
    const int fd = openLevelFile();
    if (fd < 0)
        return;
    // Only a regular file has a length in records; a directory's size is not one.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        gameState.levelCount = static_cast<std::uint32_t>(
            std::min<off_t>(st.st_size / LevelRecordSize, LastAddressableLevel));
    ::close(fd);
}

std::string_view recordText(std::string_view record)
{
    const auto first = record.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    record.remove_prefix(first);
    const auto last = record.find_last_not_of(std::string_view(" \0", 2));
    return last == std::string_view::npos ? std::string_view() : record.substr(0, last + 1);
}

void loadLevel()
{
    std::array<char, LevelRecordSize> buffer;
    buffer.fill(' ');
    const int fd = openLevelFile();
    if (fd >= 0 && addressesRecord(gameState.currentLevel)) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), recordOffset(gameState.currentLevel));
        // Bytes past the end of the file read as zero bytes.
        std::fill(buffer.begin() + std::max<ssize_t>(got, 0), buffer.end(), '\0');
    }
    if (fd >= 0)
        ::close(fd);

    parseLevelString(recordText(std::string_view(buffer.data(), buffer.size())));
}

bool writeLevelRecord(std::string_view text)
{
    if (!addressesRecord(gameState.currentLevel))
        return false;
    std::array<char, LevelRecordSize> record;
    record.fill(' ');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), record.size()), record.begin());

    const int fd = ::open(LevelFileName, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const ssize_t put = ::pwrite(fd, record.data(), record.size(), recordOffset(gameState.currentLevel));
    const bool closed = ::close(fd) == 0;
    return put == static_cast<ssize_t>(record.size()) && closed;
}

bool saveLevel()
{
    return writeLevelRecord(formatLevelString());
}
