// The peak of the resident memory that a piece of work adds, measured in a
// forked child whose peak is first reset to what it holds (Linux 4.0 and
// later): pages count as they are touched, whatever the allocator does.
#pragma once

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

inline long residentPeakKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

// KiB, or -1 when it could not be measured.
inline long peakGrowthKiB(const std::function<void()>& work)
{
    int answer[2];
    if (::pipe(answer) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        long grown = -1;
        // Free memory already resident would be reused unseen.
        ::malloc_trim(0);
        if (std::ofstream("/proc/self/clear_refs") << "5" << std::flush) {
            const long before = residentPeakKiB();
            work();
            grown = before < 0 ? -1 : residentPeakKiB() - before;
        }
        ::_exit(::write(answer[1], &grown, sizeof grown) == sizeof grown ? 0 : 1);
    }
    ::close(answer[1]);
    long grown = -1;
    if (::read(answer[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    ::close(answer[0]);
    ::waitpid(child, nullptr, 0);
    return grown;
}
