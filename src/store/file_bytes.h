// Moving whole buffers in and out of the store's files: the level file's
// records at their offsets, and the files written from start to end (tiles,
// the progress file's new copy).
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

// Moves up to size bytes at offset through a pread- or pwrite-like call,
// again after an interrupted call; gives how many moved before the end of
// the file or an error stopped it.
template <typename Transfer, typename Byte>
std::size_t transferBytes(Transfer transfer, int fd, off_t offset, Byte* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = transfer(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// True when every byte went out at the file's position.
bool writeAll(int fd, std::string_view bytes);
