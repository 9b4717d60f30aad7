// The CPUs of the affinity mask, cut to the tightest CPU quota of the
// process's cgroup and the cgroups above it. Both cgroup forms are read:
// v2's cpu.max, and v1's cpu.cfs_quota_us with cpu.cfs_period_us, turned
// into cpu.max's form.
#include "solve/usable_threads.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <thread>

namespace {

const std::string CgroupRoot = "/sys/fs/cgroup";

unsigned maskCpus()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0)
        return std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&mask)));
}

// The start of a small file, read without streams, whose first use would
// cost the game memory for good.
std::string startOf(const std::string& path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got > 0)
        text.assign(buffer, static_cast<std::size_t>(got));
    return text;
}

std::string firstLine(const std::string& path)
{
    std::string text = startOf(path);
    text.resize(std::min(text.size(), text.find('\n')));
    return text;
}

// cpu.max's text for a cgroup v1 directory: "-1" in the quota means none.
std::string v1Quota(const std::string& dir)
{
    const std::string quota = firstLine(dir + "/cpu.cfs_quota_us");
    const std::string period = firstLine(dir + "/cpu.cfs_period_us");
    if (quota.empty() || period.empty() || quota == "-1")
        return "";
    return quota + " " + period;
}

// The quota of a directory that is either form, or empty.
std::string quotaOf(const std::string& dir)
{
    const std::string v2 = firstLine(dir + "/cpu.max");
    return v2.empty() ? v1Quota(dir) : v2;
}

// The process's cgroup paths, from /proc/self/cgroup: "0::/a/b" for v2,
// "4:cpu,cpuacct:/a/b" for v1, whose cpu controller decides.
std::vector<std::string> cgroupDirs()
{
    std::vector<std::string> dirs;
    const std::string all = startOf("/proc/self/cgroup");
    for (std::size_t at = 0, end = 0; at < all.size(); at = end + 1) {
        end = std::min(all.find('\n', at), all.size());
        const std::string line = all.substr(at, end - at);
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        std::string base;
        if (controllers.empty())
            base = CgroupRoot;
        else if (("," + controllers + ",").find(",cpu,") != std::string::npos)
            base = CgroupRoot + "/" + controllers;
        else
            continue;
        // The cgroup and every one above it, up to the root.
        for (;;) {
            dirs.push_back(base + (path == "/" ? "" : path));
            const std::size_t slash = path.find_last_of('/');
            if (path == "/" || slash == std::string::npos)
                break;
            path = slash == 0 ? "/" : path.substr(0, slash);
        }
    }
    return dirs;
}

unsigned cutToQuota(unsigned cpus, unsigned quota)
{
    return quota > 0 ? std::min(cpus, quota) : cpus;
}

} // namespace

unsigned quotaCpus(std::string_view cpuMax)
{
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos)
        return 0;
    const std::string_view quotaText = cpuMax.substr(0, space);
    std::string_view periodText = cpuMax.substr(space + 1);
    while (!periodText.empty() && (periodText.back() == '\n' || periodText.back() == ' '))
        periodText.remove_suffix(1);
    std::uint64_t quota = 0, period = 0;
    const auto whole = [](std::string_view text, std::uint64_t& value) {
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
    };
    if (quotaText == "max" || !whole(quotaText, quota) || !whole(periodText, period) || quota == 0 || period == 0)
        return 0;
    const std::uint64_t cpus = (quota + period - 1) / period;
    return static_cast<unsigned>(std::min<std::uint64_t>(cpus, 1u << 20));
}

unsigned usableThreads(const std::vector<std::string>& cpuMaxFiles)
{
    unsigned cpus = maskCpus();
    for (const std::string& file : cpuMaxFiles)
        cpus = cutToQuota(cpus, quotaCpus(firstLine(file)));
    return cpus;
}

unsigned usableThreads()
{
    unsigned cpus = maskCpus();
    for (const std::string& dir : cgroupDirs())
        cpus = cutToQuota(cpus, quotaCpus(quotaOf(dir)));
    return cpus;
}
