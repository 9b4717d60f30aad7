// Writing a whole buffer to a file descriptor, for the store's files that
// are written from start to end (tiles, the progress file's new copy).
#pragma once

#include <string_view>

// True when every byte went out; a write cut by a signal is taken up again.
bool writeAll(int fd, std::string_view bytes);
