// The chosen kind's file: read without blocking, written whole and renamed.
#include "store/kind_choice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "store/file_bytes.h"

namespace {

constexpr std::size_t MostBytes = 64;
constexpr const char* TempName = "farbstapel.kind.tmp";

} // namespace

std::string readKindChoice()
{
    // A FIFO under this name would hold a blocking open until a writer came; opened this way, it
    // reaches the fstat below and is turned away, leaving got at 0 and the name empty.
    const int fd = ::open(KindChoiceFileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st {};
    std::array<char, MostBytes> bytes{};
    std::size_t got = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        got = transferBytes(::pread, fd, 0, bytes.data(), bytes.size());
    ::close(fd);
    std::string name(bytes.data(), got);
    return name.substr(0, name.find('\n'));
}

bool writeKindChoice(std::string_view name)
{
    const int fd = ::open(TempName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, std::string(name) + "\n");
    // close can report a write error that write did not, so its result counts too before the
    // rename replaces the old file.
    const bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(TempName, KindChoiceFileName) == 0)
        return true;
    ::unlink(TempName);
    return false;
}
