// Writing a whole buffer from a file's current position (tiles, the progress
// file's new copy and journal, the kind chosen last), through the retrying
// transfer that moves the level file's records too.
#include "store/file_bytes.h"

#include <unistd.h>

bool writeAll(int fd, std::string_view bytes)
{
    const auto atPosition = [](int to, const char* data, std::size_t size, off_t) { return ::write(to, data, size); };
    return transferBytes(atPosition, fd, 0, bytes.data(), bytes.size()) == bytes.size();
}
