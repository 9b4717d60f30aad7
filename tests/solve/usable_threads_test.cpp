// The thread count: the CPUs of the affinity mask, set here on the test's
// own thread, cut by CPU quotas read from files of cgroup v2's cpu.max form.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "solve/usable_threads.h"

namespace {

// A result of 0 means the text sets no limit: "max", empty or incomplete text, a zero or negative
// number, or one not in plain digits. A real quota is divided by its period and rounded up, so
// 150000 / 100000 = 1.5 gives 2 and 50000 / 100000 gives 1, never 0.
TEST(UsableThreads, QuotaTextToCpus)
{
    struct Case {
        const char* text;
        unsigned cpus;
    };
    const Case cases[] = {
        {"max 100000", 0}, {"100000 100000", 1}, {"150000 100000", 2}, {"50000 100000", 1}, {"1600000 100000", 16},
        {"", 0},           {"max", 0},           {"100000", 0},        {"100000 0", 0},     {"-5 100000", 0},
        {"0 100000", 0},   {"1e5 100000", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotaCpus(c.text), c.cpus) << '"' << c.text << '"';
}

// Restores the thread's affinity mask when the test ends.
class UnderMask : public ::testing::Test {
protected:
    // Pid 0 means the calling thread, so other threads of the process keep their masks.
    void SetUp() override { ASSERT_EQ(sched_getaffinity(0, sizeof saved_, &saved_), 0); }
    void TearDown() override { sched_setaffinity(0, sizeof saved_, &saved_); }

    // The first `count` CPUs of the saved mask; false when it has fewer.
    bool restrictTo(int count)
    {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &mask);
                ++taken;
            }
        // The count is checked first, so a mask with too few CPUs is never applied and the caller
        // can skip with the affinity unchanged.
        return taken == count && sched_setaffinity(0, sizeof mask, &mask) == 0;
    }

    std::string quotaFile(const std::string& name, const std::string& text)
    {
        const std::string path = ::testing::TempDir() + "usable_threads_" + std::to_string(getpid()) + "_" + name;
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the path is returned.
        std::ofstream(path) << text << "\n";
        files_.push_back(path);
        return path;
    }

    ~UnderMask() override
    {
        for (const std::string& f : files_)
            std::remove(f.c_str());
    }

private:
    cpu_set_t saved_;
    std::vector<std::string> files_;
};

TEST_F(UnderMask, OneCpuOneThread)
{
    ASSERT_TRUE(restrictTo(1));
    EXPECT_EQ(usableThreads(), 1u);
    EXPECT_EQ(usableThreads({}), 1u);
    // A quota of 8 CPUs cannot raise the count above the mask's 1.
    EXPECT_EQ(usableThreads({quotaFile("many", "800000 100000")}), 1u);
}

TEST_F(UnderMask, TwoCpusCutByTheTightestQuota)
{
    if (!restrictTo(2))
        GTEST_SKIP() << "fewer than two CPUs to run on";
    // An empty list leaves the mask alone to decide, so the count is exact; the call without
    // arguments is held only to the range 1 to 2.
    EXPECT_EQ(usableThreads({}), 2u);
    EXPECT_LE(usableThreads(), 2u);
    EXPECT_GE(usableThreads(), 1u);
    const std::string none = quotaFile("none", "max 100000");
    const std::string half = quotaFile("half", "50000 100000");
    const std::string eight = quotaFile("eight", "800000 100000");
    const std::string missing = ::testing::TempDir() + "usable_threads_no_such_file";
    EXPECT_EQ(usableThreads({none}), 2u);
    EXPECT_EQ(usableThreads({missing}), 2u);
    EXPECT_EQ(usableThreads({eight}), 2u);
    EXPECT_EQ(usableThreads({half}), 1u);
    // The smallest of 2, 8 and 1 wins, though its file comes last and one file sets no limit.
    EXPECT_EQ(usableThreads({eight, none, half}), 1u);
}

TEST_F(UnderMask, QuotaBelowTheMask)
{
    if (!restrictTo(4))
        GTEST_SKIP() << "fewer than four CPUs to run on";
    // Here 1.5 CPUs round up to 2, still under the mask's 4.
    EXPECT_EQ(usableThreads({quotaFile("two", "150000 100000")}), 2u);
    EXPECT_EQ(usableThreads({quotaFile("three", "300000 100000"), quotaFile("all", "max 100000")}), 3u);
}

} // namespace
