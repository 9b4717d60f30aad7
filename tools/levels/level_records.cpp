// Level file reading and level string checks for the tools.
#include "levels/level_records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/level_string.h"
#include "store/level_file.h"

bool readLevelFile(const std::string& path, LevelFileContents& contents, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + " is not a regular file";
        return false;
    }
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    contents = {};
    const std::size_t whole = bytes.size() / LevelRecordSize;
    contents.trailingBytes = bytes.size() % LevelRecordSize;
    for (std::size_t i = 0; i < whole; ++i) {
        const std::string_view text = recordText(std::string_view(bytes.data() + i * LevelRecordSize, LevelRecordSize));
        contents.records.push_back(LevelRecord{static_cast<std::uint32_t>(i + 1), std::string(text)});
    }
    return true;
}

ParsedLevel parseLevel(const std::string& text)
{
    ParsedLevel level;
    level.parseResult = parseLevelString(text);
    level.board = board;
    level.normalForm = formatLevelString();
    return level;
}

std::string malformation(const std::string& text, const ParsedLevel& level)
{
    if (level.parseResult != 1)
        return "parse result " + std::to_string(level.parseResult);
    if (text != level.normalForm)
        return "text is not in normal form";
    return "";
}

std::string modeName(BoardMode mode)
{
    if (mode == Standard)
        return "Standard";
    if (mode == Extended)
        return "Extended";
    return "mode " + std::to_string(mode);
}
