// Locks are polled rather than waited for, so that a process keeping its
// lock for as long as it likes holds no key of the game for longer.
#include "store/file_lock.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

constexpr auto LockWait = std::chrono::seconds(1);
constexpr auto LongestRetryPause = std::chrono::milliseconds(20);

} // namespace

bool lockWholeFile(int fd, short type)
{
    return lockWholeFile(fd, type, [] { return std::uint64_t{0}; });
}

bool lockWholeFile(int fd, short type, const std::function<std::uint64_t()>& activity)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    auto giveUp = std::chrono::steady_clock::now() + LockWait;
    std::uint64_t seen = activity();
    std::chrono::steady_clock::duration pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (const std::uint64_t nowSeen = activity(); nowSeen != seen) {
            seen = nowSeen;
            giveUp = now + LockWait;
        }
        if (now >= giveUp)
            return false;
        std::this_thread::sleep_for(std::min(pause, giveUp - now));
        pause = std::min<std::chrono::steady_clock::duration>(pause * 2, LongestRetryPause);
    }
}
