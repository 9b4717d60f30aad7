// The solver's IDA* on several threads against one thread: the same status
// and optimum on a table of positions, one of them unsolvable, with every
// solution replayed; a caller's stop, polled only from the calling thread,
// ends the other threads too; and the bound table, written and read by
// several threads at once without locks, never gives a key another key's
// bound. Run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "solve/solver.h"
#include "solve/solver_replay.h"
#include "solve/tables.h"

namespace {

constexpr unsigned ManyThreads = 4;

struct ThreadCase {
    const char* what;
    const char* text;
    std::uint64_t breadthFirstStates; // 0: IDA* from the start
    std::uint64_t maxStates;
};

const ThreadCase ThreadCases[] = {
    {"Extended, 16 moves", "014311223040322314310331441324303040200", 0, 20'000'000},
    {"Standard, 7 columns, 25 moves", "714142002425514343311444442505453100012302532", 0, 20'000'000},
    // IDA* runs out of its half of the budget, and the last breadth-first
    // search proves that the 2 never reaches column 2.
    {"unsolvable after IDA*", "511202015205332334435454", 10, 2'000},
};

void PrintTo(const ThreadCase& c, std::ostream* os)
{
    *os << c.what << " (" << c.text << ")";
}

class Threads : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(Threads, SameOptimumAsOneThread)
{
    const ThreadCase& c = GetParam();
    SolveLimits limits;
    limits.breadthFirstStates = c.breadthFirstStates;
    limits.maxStates = c.maxStates;
    limits.maxSeconds = 1e9;
    const SolveResult one = solveBoard(boardOf(c.text), limits);
    limits.threads = ManyThreads;
    const SolveResult many = solveBoard(boardOf(c.text), limits);
    ASSERT_NE(one.status, SolveStatus::Unproven) << one.reason;
    EXPECT_EQ(many.status, one.status) << many.reason;
    EXPECT_EQ(many.moves.size(), one.moves.size());
    EXPECT_EQ(many.lowerBound, one.lowerBound);
    EXPECT_LE(many.states, c.maxStates);
    if (one.status == SolveStatus::Optimal) {
        expectSolves(c.text, one.moves);
        expectSolves(c.text, many.moves);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Threads, ::testing::ValuesIn(ThreadCases));

TEST(Threads, OneThreadSearchesTheSameWayEveryTime)
{
    const std::string text = "014311223040322314310331441324303040200";
    SolveLimits limits;
    limits.breadthFirstStates = 0;
    limits.maxSeconds = 1e9;
    const SolveResult first = solveBoard(boardOf(text), limits);
    const SolveResult again = solveBoard(boardOf(text), limits);
    EXPECT_EQ(again.moves, first.moves);
    EXPECT_EQ(again.states, first.states);
}

TEST(Threads, StopPolledOnlyByTheCallingThread)
{
    const std::string level39 =
        "01851122334352605223344526211533425060102054455651526355556611243446566112133445520603012040600";
    SolveLimits limits;
    limits.breadthFirstStates = 0;
    limits.maxSeconds = 1e9;
    limits.threads = ManyThreads;
    int polls = 0;
    bool otherThread = false;
    const std::thread::id caller = std::this_thread::get_id();
    limits.stopRequested = [&] {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        return ++polls > 3;
    };
    const SolveResult r = solveBoard(boardOf(level39), limits);
    EXPECT_EQ(r.status, SolveStatus::Unproven);
    EXPECT_EQ(r.reason, "stopped");
    EXPECT_EQ(polls, 4);
    EXPECT_FALSE(otherThread);
}

// Few buckets and many keys, so that the threads race for the same entries
// all the time; each key's bound is a function of the key, so an entry read
// half written would show as a bound that does not match its key.
TEST(Threads, BoundTableEntriesAreNeverTorn)
{
    constexpr int Words = 5;
    constexpr std::uint64_t Keys = 512;
    constexpr int Rounds = 200;
    BoundTable table(Words, 64, false);
    auto keyOf = [](std::uint64_t n) {
        Key k{};
        for (int w = 0; w < Words; ++w)
            k[w] = (n + 1) * 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(w + 1);
        return k;
    };
    auto boundOf = [](std::uint64_t n) { return static_cast<int>(n % 200) + 1; };
    std::vector<int> wrong(ManyThreads, 0);
    std::vector<int> found(ManyThreads, 0);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < ManyThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round)
                for (std::uint64_t i = 0; i < Keys; ++i) {
                    const std::uint64_t n = (i * (t + 1) + static_cast<std::uint64_t>(round)) % Keys;
                    const Key k = keyOf(n);
                    const std::uint64_t hash = hashKey(k, Words);
                    table.store(k, hash, boundOf(n));
                    const int b = table.find(k, hash);
                    found[t] += b >= 0;
                    wrong[t] += b >= 0 && b != boundOf(n);
                }
        });
    for (std::thread& t : threads)
        t.join();
    for (unsigned t = 0; t < ManyThreads; ++t) {
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
        EXPECT_GT(found[t], 0) << "thread " << t;
    }
}

} // namespace
