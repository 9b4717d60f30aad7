// The chosen kind's file: read without blocking, replaced whole.
#include "store/kind_choice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/file_bytes.h"
#include "store/file_replace.h"
#include <array>

namespace {

// Keeps a single name between runs: reading takes at most 64 bytes and cuts them at the first
// newline, writing swaps in a new file.
constexpr std::size_t MostBytes = 64;

} // namespace

std::string readKindChoice()
{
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
    // Without a newline, find gives npos and substr keeps all bytes read.
    return name.substr(0, name.find('\n'));
}

bool writeKindChoice(std::string_view name)
{
    // replaceFile returns a fault, so an empty result means success.
    return !replaceFile(KindChoiceFileName, std::string(name) + "\n");
}
