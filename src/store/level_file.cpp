// Level file access: one open, the reads or the one write, one close per
// call, with an open-file-description lock on the whole file meanwhile.
#include "store/level_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/level_string.h"
#include "store/file_bytes.h"
#include "store/file_lock.h"

namespace {

constexpr std::uint32_t LastAddressableLevel = 2147483647u;
// The duplicate scan reads this many records at a time (about 1 MB).
constexpr std::uint32_t RecordsPerBlock = 4096;

bool addressesRecord(std::uint32_t level)
{
    return level >= 1 && level <= LastAddressableLevel;
}

off_t recordOffset(std::uint32_t level)
{
    return static_cast<off_t>(level - 1) * LevelRecordSize;
}

// Fills size bytes from offset; what lies past the end of the file (or
// cannot be read) becomes zero bytes.
void readBytes(int fd, off_t offset, char* data, std::size_t size)
{
    const std::size_t got = transferBytes(::pread, fd, offset, data, size);
    std::fill(data + got, data + size, '\0');
}

bool writeBytes(int fd, off_t offset, const char* data, std::size_t size)
{
    return transferBytes(::pwrite, fd, offset, data, size) == size;
}

// Records wholly inside a hole of a sparse file, up to most; 0 when record
// first holds data or the file system cannot tell.
std::uint32_t recordsInHole(int fd, std::uint32_t first, std::uint32_t most)
{
    const off_t offset = recordOffset(first);
    const off_t data = ::lseek(fd, offset, SEEK_DATA);
    if (data < 0)
        return errno == ENXIO ? most : 0;
    return static_cast<std::uint32_t>(std::min<off_t>((data - offset) / LevelRecordSize, most));
}

// Records from first on, up to most, that reach into the data before the
// next hole; all of them where the file system tells no holes.
std::uint32_t recordsOfData(int fd, std::uint32_t first, std::uint32_t most)
{
    const off_t offset = recordOffset(first);
    off_t hole = ::lseek(fd, offset, SEEK_HOLE);
    // A record that begins in a hole reaches into the data after it.
    if (hole == offset) {
        const off_t data = ::lseek(fd, offset, SEEK_DATA);
        hole = data > offset ? ::lseek(fd, data, SEEK_HOLE) : -1;
    }
    if (hole <= offset)
        return most;
    return static_cast<std::uint32_t>(std::min<off_t>((hole - offset + LevelRecordSize - 1) / LevelRecordSize, most));
}

} // namespace

OpenLevelFile openLevelFile(LevelAccess access, bool followLinks, const char* path)
{
    // O_NONBLOCK: a FIFO or device in the file's place must not hold the
    // open; the fstat below then turns it away.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    OpenLevelFile file;
    file.fd = ::open(path, O_RDWR | O_CREAT | flags, 0644);
    file.writable = file.fd >= 0;
    if (file.fd < 0)
        file.fd = ::open(path, O_RDONLY | flags);
    if (file.fd < 0)
        return OpenLevelFile{};
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(file.fd);
        return OpenLevelFile{};
    }
    const bool exclusive = access == LevelAccess::Write && file.writable;
    // A reader without its lock can at worst see a record as it was or as
    // it is now, as every record is written in one call; a writer without
    // its lock could store over another's record, so it gets no file.
    if (!lockWholeFile(file.fd, exclusive ? F_WRLCK : F_RDLCK) && exclusive) {
        ::close(file.fd);
        return OpenLevelFile{};
    }
    return file;
}

bool closeLevelFile(const OpenLevelFile& file)
{
    return file.fd < 0 || ::close(file.fd) == 0;
}

std::uint32_t countRecords(const OpenLevelFile& file)
{
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0)
        return 0;
    return static_cast<std::uint32_t>(std::min<off_t>(st.st_size / LevelRecordSize, LastAddressableLevel));
}

std::uint32_t scanLevels(const OpenLevelFile& file, Board& read, std::uint32_t first, std::uint32_t last,
                         std::uint32_t budget, const LevelVisitor& visit)
{
    // A record that reads as empty loads as the empty level, and loading
    // that again leaves the same board: one parse answers for a whole run
    // of them, in a hole or not.
    std::uint32_t blankFirst = 0, blanks = 0;
    const auto addBlanks = [&](std::uint32_t from, std::uint32_t records) {
        if (blanks == 0)
            blankFirst = from;
        blanks += records;
    };
    const auto visitBlanks = [&] {
        if (blanks == 0)
            return false;
        parseLevelString(read, {});
        const std::uint32_t records = blanks;
        blanks = 0;
        return visit(blankFirst, records, formatLevelString(read));
    };
    std::vector<char> block;
    std::uint64_t spent = 0;
    std::uint32_t next = first;
    while (next <= last && spent < budget) {
        const std::uint32_t left = last - next + 1;
        // Without a file every read yields nothing, as loadLevel's does.
        if (file.fd < 0) {
            addBlanks(next, left);
            next = last + 1;
            break;
        }
        if (const std::uint32_t holed = recordsInHole(file.fd, next, left)) {
            addBlanks(next, holed);
            next += holed;
            ++spent;
            continue;
        }
        const std::uint32_t most =
            static_cast<std::uint32_t>(std::min<std::uint64_t>({left, RecordsPerBlock, budget - spent}));
        const std::uint32_t records = recordsOfData(file.fd, next, most);
        block.resize(std::size_t{records} * LevelRecordSize);
        readBytes(file.fd, recordOffset(next), block.data(), block.size());
        spent += records;
        for (std::uint32_t i = 0; i < records; ++i) {
            const std::string_view text =
                recordText(std::string_view(block.data() + std::size_t{i} * LevelRecordSize, LevelRecordSize));
            if (text.empty()) {
                addBlanks(next + i, 1);
                continue;
            }
            if (visitBlanks())
                return next + i;
            parseLevelString(read, text);
            if (visit(next + i, 1, formatLevelString(read)))
                return next + i + 1;
        }
        next += records;
    }
    visitBlanks();
    return next;
}

std::uint32_t findLevel(const OpenLevelFile& file, std::uint32_t count, std::string_view normalForm)
{
    // The records are read as loading them would read them now, each an
    // empty one with the columns of the one before, the first with those of
    // the board on screen, which stays as it is.
    Board read = board;
    std::uint32_t found = 0;
    scanLevels(file, read, 1, count, UINT32_MAX, [&](std::uint32_t first, std::uint32_t, const LevelString& form) {
        found = form == normalForm ? first : 0;
        return found != 0;
    });
    return found;
}

std::string levelRecord(std::string_view text)
{
    std::string record(text.substr(0, LevelRecordSize));
    record.resize(LevelRecordSize, ' ');
    return record;
}

bool writeRecord(const OpenLevelFile& file, std::uint32_t level, std::string_view text)
{
    struct stat st {};
    if (file.fd < 0 || !file.writable || !addressesRecord(level) || ::fstat(file.fd, &st) != 0)
        return false;
    const std::string record = levelRecord(text);
    const off_t offset = recordOffset(level);
    if (writeBytes(file.fd, offset, record.data(), record.size()))
        return true;
    // A full disk or a file-size limit can cut the record short; the part
    // past the old end would read as a torn level, so the file is cut back
    // to its old length. If that fails too, nothing more can be done.
    if (offset + LevelRecordSize > st.st_size) {
        [[maybe_unused]] const int cut = ::ftruncate(file.fd, st.st_size);
    }
    return false;
}

void countLevels()
{
    const OpenLevelFile file = openLevelFile(LevelAccess::Read);
    gameState.levelCount = countRecords(file);
    closeLevelFile(file);
}

std::string_view recordText(std::string_view record)
{
    const auto first = record.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    record.remove_prefix(first);
    // A record is mostly padding, and every stored one passes here on each
    // import, so the padding is dropped eight bytes at a time: a byte is a
    // space or a zero byte exactly when no bit but 0x20 is set.
    constexpr std::uint64_t SpaceBits = 0x2020202020202020u;
    std::size_t end = record.size();
    for (std::uint64_t word = 0; end >= sizeof word; end -= sizeof word) {
        std::memcpy(&word, record.data() + end - sizeof word, sizeof word);
        if ((word & ~SpaceBits) != 0)
            break;
    }
    while (end > 0 && (record[end - 1] == ' ' || record[end - 1] == '\0'))
        --end;
    return record.substr(0, end);
}

std::string readRecordText(std::uint32_t level)
{
    std::array<char, LevelRecordSize> buffer;
    buffer.fill(' ');
    const OpenLevelFile file = openLevelFile(LevelAccess::Read);
    if (file.fd >= 0 && addressesRecord(level))
        readBytes(file.fd, recordOffset(level), buffer.data(), buffer.size());
    closeLevelFile(file);
    return std::string(recordText(std::string_view(buffer.data(), buffer.size())));
}

void loadLevel()
{
    parseLevelString(readRecordText(gameState.currentLevel));
}

bool writeLevelRecord(std::string_view text)
{
    if (!addressesRecord(gameState.currentLevel))
        return false;
    const OpenLevelFile file = openLevelFile(LevelAccess::Write);
    const bool written = writeRecord(file, gameState.currentLevel, text);
    return closeLevelFile(file) && written;
}

bool saveLevel()
{
    return writeLevelRecord(formatLevelString());
}

AddedLevel addLevel(std::string_view normalForm, const char* path)
{
    const OpenLevelFile file = openLevelFile(LevelAccess::Write, true, path);
    AddedLevel added{.records = countRecords(file)};
    if (const std::uint32_t stored = findLevel(file, added.records, normalForm)) {
        closeLevelFile(file);
        added.status = AddedLevel::Stored;
        added.level = stored;
        return added;
    }
    added.level = added.records + 1;
    const bool written = writeRecord(file, added.level, normalForm);
    added.status = closeLevelFile(file) && written ? AddedLevel::Added : AddedLevel::Failed;
    return added;
}

bool saveNewLevel()
{
    const OpenLevelFile file = openLevelFile(LevelAccess::Write);
    // Counted under the exclusive lock: an import that came in since the
    // level was made holds its number now, and keeps it.
    const std::uint32_t records = countRecords(file);
    const std::uint32_t level = records >= gameState.currentLevel ? records + 1 : gameState.currentLevel;
    const bool written = writeRecord(file, level, formatLevelString());
    if (written) {
        gameState.currentLevel = level;
        gameState.levelCount = std::max(gameState.levelCount, level);
    }
    return closeLevelFile(file) && written;
}
