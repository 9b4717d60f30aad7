// Level file reading and level string checks for the tools.
#include "levels/level_records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/level_string.h"
#include "levels/level_pack.h"
#include "store/level_file.h"

namespace {

// Fills size bytes from offset; 0 bytes read means the end of the file.
ssize_t readFully(int fd, char* data, std::size_t size, off_t offset)
{
    // pread may return less than asked before the end of the file. Looping until size is reached
    // lets the caller take a short count as the end, and not as a reason to try again.
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Loads the whole pack before the first take, so a pack that is refused hands out no levels. An
// empty pack succeeds without calling take.
bool readPackBlocks(const std::string& path, const std::function<void(const std::vector<LevelRecord>&)>& take,
                    std::string& error, LevelSource& source)
{
    LevelPack pack;
    if (!readPack(path, pack, source.warning, error))
        return false;
    // readPack has already put its warning into source, so it is carried over into the new value
    // that replaces source.
    source = LevelSource{true, pack.title, pack.author, pack.otherLines, source.warning};
    std::vector<LevelRecord> block;
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
        block.push_back(LevelRecord{static_cast<std::uint32_t>(i + 1), pack.levels[i].text, pack.levels[i].title});
        // The second test hands on the last, partly filled block: 5000 levels arrive as 4096 and
        // then 904.
        if (block.size() == RecordsPerBlock || i + 1 == pack.levels.size()) {
            take(block);
            block.clear();
        }
    }
    return true;
}

} // namespace

// A read error in a record file can come after some blocks have gone to take, so false does not
// mean that take was never called.
bool readLevelBlocks(const std::string& path, const std::function<void(const std::vector<LevelRecord>&)>& take,
                     std::size_t& trailingBytes, std::string& error, LevelSource* source)
{
    trailingBytes = 0;
    LevelSource ignored;
    LevelSource& found = source != nullptr ? *source : ignored;
    found = {};
    // A file that cannot be opened is no pack either, and falls through to the open below, which
    // reports the reason.
    if (isPackFile(path))
        return readPackBlocks(path, take, error, found);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The size and the reads at an offset used below need a regular file; a pipe or a folder gives
    // neither.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + " is not a regular file";
        return false;
    }
    // The division drops a partial record at the end, so it does not count towards the limit.
    const auto whole = static_cast<std::uint64_t>(st.st_size) / LevelRecordSize;
    if (whole > MostRecords) {
        ::close(fd);
        error = path + " holds " + std::to_string(whole) + " records, more than the " + std::to_string(MostRecords) +
            " a report covers";
        return false;
    }
    // The buffer holds a whole number of records, so no record is split between two reads.
    std::string bytes(RecordsPerBlock * LevelRecordSize, '\0');
    std::vector<LevelRecord> block;
    std::uint32_t number = 0;
    trailingBytes = 0;
    for (off_t offset = 0;; offset += static_cast<off_t>(bytes.size())) {
        const ssize_t got = readFully(fd, bytes.data(), bytes.size(), offset);
        if (got < 0) {
            // The message is built before close, which may change errno.
            error = "cannot read " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        const auto size = static_cast<std::size_t>(got);
        block.clear();
        for (std::size_t at = 0; at + LevelRecordSize <= size; at += LevelRecordSize)
            block.push_back(LevelRecord{
                ++number, std::string(recordText(std::string_view(bytes.data() + at, LevelRecordSize))), ""});
        if (!block.empty())
            take(block);
        // A short read is the end of the file, and what remains past its last whole record is the
        // trailing part. A file that fills its last block exactly needs one more read, which
        // returns 0 bytes and leaves 0 trailing.
        if (size < bytes.size()) {
            trailingBytes = size % LevelRecordSize;
            break;
        }
    }
    ::close(fd);
    return true;
}

// Collects the blocks in order. After a failure contents may hold the records read before it, so
// the result must be checked first.
bool readLevelFile(const std::string& path, LevelFileContents& contents, std::string& error, LevelSource* source)
{
    contents = {};
    return readLevelBlocks(
        path,
        [&](const std::vector<LevelRecord>& block) {
            contents.records.insert(contents.records.end(), block.begin(), block.end());
        },
        contents.trailingBytes, error, source);
}

// The normal form is made from the board whatever the parser returned, so callers must look at
// parseResult before relying on either.
ParsedLevel parseLevel(const std::string& text)
{
    ParsedLevel level;
    level.parseResult = parseLevelString(level.board, text);
    level.normalForm = formatLevelString(level.board);
    return level;
}

// A value that is neither named mode is shown by its number, so a table row can still be written
// for it.
std::string modeName(BoardMode mode)
{
    if (mode == Standard)
        return "Standard";
    if (mode == Extended)
        return "Extended";
    return "mode " + std::to_string(mode);
}
