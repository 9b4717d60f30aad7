// How many threads a search should run: as many as the CPUs this process
// may use, which are those of its affinity mask (taskset, a container's
// cpuset) and no more than its cgroup's CPU quota allows. The hint, the
// verdict, level making and every --threads default take their count here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// At least one.
unsigned usableThreads();

// The CPUs a quota in the form of cgroup v2's cpu.max ("max 100000", or
// "150000 100000": quota and period in microseconds) allows, rounded up;
// 0 when it sets no limit or does not read as one.
unsigned quotaCpus(std::string_view cpuMax);

// usableThreads with the quotas read from `cpuMaxFiles` instead of the
// process's cgroup and those above it: for tests. A file missing or
// unreadable sets no limit.
unsigned usableThreads(const std::vector<std::string>& cpuMaxFiles);
