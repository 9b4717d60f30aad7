// Reading and writing level packs.
#include "levels/level_pack.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "levels/level_records.h"

namespace {

// Each key includes its colon and one space, and the reader and the writer share these constants.
// A line such as "title:Abc", without the space, does not match and is kept among the other lines.
constexpr const char* TitleKey = "title: ";
constexpr const char* AuthorKey = "author: ";
constexpr const char* LevelKey = "level: ";

// rest is set only on a match, so callers can try one key after another with the same string.
bool startsWith(const std::string& line, const char* key, std::string& rest)
{
    if (!line.starts_with(key))
        return false;
    rest = line.substr(std::strlen(key));
    return true;
}

// "farbstapel pack N" with N a whole number from 1 on.
bool headerVersion(const std::string& line, unsigned& version)
{
    std::string number;
    if (!startsWith(line, PackHeader, number))
        return false;
    const char* end = number.data() + number.size();
    // from_chars takes no leading space or plus sign and reports overflow through ec. Testing ptr
    // against end refuses trailing characters: "1" passes, "1x" and "0" do not.
    const auto [ptr, ec] = std::from_chars(number.data(), end, version);
    return ec == std::errc() && ptr == end && version >= 1;
}

// Splits at the first space and skips further ones before the title: "abc  Two words" gives text
// "abc" and title "Two words". With no space, find returns npos, substr takes the whole rest, and
// the title stays empty.
void takeLevel(const std::string& rest, LevelPack& pack)
{
    const std::size_t space = rest.find(' ');
    PackLevel level{rest.substr(0, space), ""};
    if (const std::size_t title = rest.find_first_not_of(' ', space);
        space != std::string::npos && title != std::string::npos)
        level.title = rest.substr(title);
    pack.levels.push_back(level);
}

bool oneLine(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

} // namespace

bool isPackFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The buffer is exactly as long as the header, so a shorter file fails the read and counts as
    // no pack. The version is not looked at here; a bad one is reported by readPack.
    std::string start(std::strlen(PackHeader), '\0');
    return file.read(start.data(), static_cast<std::streamsize>(start.size())) && start == PackHeader;
}

bool readPack(const std::string& path, LevelPack& pack, std::string& warning, std::string& error)
{
    pack = {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    if (!std::getline(file, line) || !headerVersion(line, pack.version)) {
        error = path + " is no level pack: its first line is not \"" + PackHeader + "N\"";
        return false;
    }
    if (pack.version > PackVersion)
        warning = path + " is a pack of version " + std::to_string(pack.version) + "; this tool knows version " +
            std::to_string(PackVersion) + " and reads the lines it knows";
    // The order of the known lines in the file does not matter. A repeated title or author line
    // replaces the earlier one, and blank or unknown lines go to otherLines.
    while (std::getline(file, line)) {
        std::string rest;
        if (startsWith(line, LevelKey, rest))
            takeLevel(rest, pack);
        else if (startsWith(line, TitleKey, rest))
            pack.title = rest;
        else if (startsWith(line, AuthorKey, rest))
            pack.author = rest;
        else
            pack.otherLines.push_back(line);
        // Tested after every line, so reading stops at the first level past the limit instead of
        // filling memory with the rest.
        if (pack.levels.size() > MostRecords) {
            error = path + " holds more than the " + std::to_string(MostRecords) + " levels a report covers";
            return false;
        }
    }
    // getline ends the loop both at the end of the file and on a read error; bad() tells the error
    // apart, so a half-read pack is not taken for a whole one.
    if (file.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string& error)
{
    // The new file lies in the same folder as the old one, because rename cannot move a file
    // across file systems.
    const std::string beside = path + ".new";
    // Set before any step, so each failure below can simply return false; success clears it at the
    // end.
    error = "cannot write " + path;
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error += ": " + std::string(std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done. An interrupted
        // call is repeated; any other failure leaves done short, which the test after the loop
        // notices.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // The flush comes before the rename, so that the name is not given to contents that have not
    // yet reached the disk.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    // close stands first so that it runs whatever written says, and rename is reached only when
    // everything before it succeeded. Otherwise the old file stays as it was and the new one is
    // removed.
    if (::close(fd) != 0 || !written || std::rename(beside.c_str(), path.c_str()) != 0) {
        ::unlink(beside.c_str());
        return false;
    }
    error.clear();
    return true;
}

bool writePack(const LevelPack& pack, const std::string& path, std::string& error)
{
    if (!oneLine(pack.title) || !oneLine(pack.author)) {
        error = "a pack's title and author are one line each";
        return false;
    }
    std::ostringstream out;
    out << PackHeader << PackVersion << "\n";
    if (!pack.title.empty())
        out << TitleKey << pack.title << "\n";
    if (!pack.author.empty())
        out << AuthorKey << pack.author << "\n";
    for (const std::string& line : pack.otherLines)
        out << line << "\n";
    for (const PackLevel& level : pack.levels) {
        // The text may hold no space because takeLevel ends it at the first one; the remainder
        // would come back as a title.
        if (!oneLine(level.title) || level.text.find_first_of(" \r\n") != std::string::npos) {
            error = "a level in a pack is one line: its string without spaces, then its title";
            return false;
        }
        out << LevelKey << level.text << (level.title.empty() ? "" : " " + level.title) << "\n";
    }
    // The pack is composed in memory first, so a level refused above leaves the existing file
    // untouched.
    return replaceFile(path, out.str(), error);
}
