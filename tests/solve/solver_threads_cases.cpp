// The solver on several threads against one thread: the same status,
// optimum and lower bound on a table of positions, with IDA* alone and with
// the first phases beside it, whose helper joins the running threshold
// when they are done, with every solution replayed; a caller's
// stop, polled only from the calling thread, and a spent budget end every
// thread; the helper threads of a solve run what they are handed, and the
// memory solves keep goes to the next one and back after a rest; and the
// bound table, written and read by several threads at once without locks,
// never gives a key another key's bound. Run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "solve/search.h"
#include "solve/search_threads.h"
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
    double firstSolutionSeconds;
};

const std::uint64_t FirstPhases = SolveLimits{}.breadthFirstStates;

const ThreadCase ThreadCases[] = {
    {"Extended, 16 moves", "014311223040322314310331441324303040200", 0, 20'000'000, 0},
    {"Standard, 7 columns, 25 moves", "714142002425514343311444442505453100012302532", 0, 20'000'000, 0},
    // On one thread IDA* runs out of its half of the budget, and the last
    // breadth-first search proves that the 2 never reaches column 2.
    {"unsolvable after IDA*", "511202015205332334435454", 10, 2'000, 0},
    // The first phases beside IDA*: their breadth-first search proves the
    // answer, or their solution meets the bound IDA* proves.
    {"solved breadth first", "31212022210000", FirstPhases, 20'000'000, 0},
    {"unsolvable breadth first", "21120201", FirstPhases, 20'000'000, 0},
    {"Extended, first phases beside IDA*", "014311223040322314310331441324303040200", FirstPhases, 20'000'000, 0},
    {"Standard, as for a hint", "714142002425514343311444442505453100012302532", FirstPhases, 20'000'000, 0.35},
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
    limits.firstSolutionSeconds = c.firstSolutionSeconds;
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

// Positions whose IDA* runs several thresholds while the first phases
// still search beside it on a helper, which then joins the threshold that
// runs: 1, 2 and 16 threads prove the same optimum within the same budget
// of positions, and every solution replays.
TEST(Threads, IdleHelpersJoinTheRunningThreshold)
{
    const char* const texts[] = {
        "014311223040322314310331441324303040200",
        "81711114000272222460037335423104744551326575545456067666361500426331034320",
    };
    for (const char* text : texts)
        for (const double firstSolutionSeconds : {0.0, 0.35}) {
            SCOPED_TRACE(std::string(text) + (firstSolutionSeconds > 0 ? ", as for a hint" : ""));
            SolveLimits limits;
            limits.maxSeconds = 1e9;
            limits.firstSolutionSeconds = firstSolutionSeconds;
            const SolveResult one = solveBoard(boardOf(text), limits);
            ASSERT_EQ(one.status, SolveStatus::Optimal) << one.reason;
            expectSolves(text, one.moves);
            for (const unsigned threads : {2u, 16u}) {
                limits.threads = threads;
                const SolveResult many = solveBoard(boardOf(text), limits);
                ASSERT_EQ(many.status, SolveStatus::Optimal) << threads << " threads: " << many.reason;
                EXPECT_EQ(many.moves.size(), one.moves.size()) << threads << " threads";
                EXPECT_LE(many.states, limits.maxStates);
                expectSolves(text, many.moves);
            }
        }
}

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

const std::string Level39 =
    "01851122334352605223344526211533425060102054455651526355556611243446566112133445520603012040600";

// Untimed, on several threads, with IDA* alone or the first phases beside
// it; the first-solution phase runs until a limit ends it.
SolveLimits onManyThreads(std::uint64_t breadthFirstStates)
{
    SolveLimits limits;
    limits.breadthFirstStates = breadthFirstStates;
    limits.firstSolutionSeconds = 1e9;
    limits.maxSeconds = 1e9;
    limits.threads = ManyThreads;
    return limits;
}

// The stop comes while IDA* and, beside it, the first phases still search;
// the polls counted are the calling thread's, every StopPollPositions of
// its positions.
TEST(Threads, StopPolledOnlyByTheCallingThread)
{
    for (const std::uint64_t breadthFirstStates : {std::uint64_t{0}, FirstPhases}) {
        SolveLimits limits = onManyThreads(breadthFirstStates);
        int polls = 0;
        bool otherThread = false;
        const std::thread::id caller = std::this_thread::get_id();
        limits.stopRequested = [&] {
            otherThread = otherThread || std::this_thread::get_id() != caller;
            return ++polls > 3;
        };
        const SolveResult r = solveBoard(boardOf(Level39), limits);
        EXPECT_EQ(r.status, SolveStatus::Unproven) << breadthFirstStates;
        EXPECT_EQ(r.reason, "stopped");
        EXPECT_EQ(polls, 4);
        EXPECT_FALSE(otherThread);
    }
}

// Every thread counts into one budget and stops when it is spent; each of
// IDA*'s helpers may hold back one batch of its count until it stops.
TEST(Threads, PositionBudgetEndsEveryThread)
{
    constexpr std::uint64_t Budget = 3'000;
    for (const std::uint64_t breadthFirstStates : {std::uint64_t{0}, FirstPhases}) {
        SolveLimits limits = onManyThreads(breadthFirstStates);
        limits.maxStates = Budget;
        const SolveResult r = solveBoard(boardOf(Level39), limits);
        EXPECT_EQ(r.status, SolveStatus::Unproven) << breadthFirstStates;
        // Spent by IDA* and the first phases, or by the last breadth-first
        // search that IDA* leaves half of it to.
        EXPECT_NE(r.reason.find("budget"), std::string::npos) << r.reason;
        EXPECT_GE(r.states, Budget);
        EXPECT_LT(r.states, Budget + ManyThreads * 64);
        if (!r.moves.empty())
            expectSolves(Level39, r.moves);
    }
}

// A stop recorded by one thread's search is seen by every other of the
// same solve; calling off another thread's search leaves the caller's.
TEST(Threads, StopReachesEverySearchOfTheSolve)
{
    SolveLimits limits;
    limits.maxSeconds = 1e9;
    Search caller(boardOf(Level39), limits);
    Search first(caller, Search::OtherThread{});
    Search second(caller, Search::OtherThread{});
    first.callOff();
    EXPECT_TRUE(first.overBudget());
    EXPECT_FALSE(second.overBudget());
    EXPECT_FALSE(caller.overBudget());
    std::thread([&] { second.stopAll("ended on a helper"); }).join();
    EXPECT_TRUE(caller.overBudget());
    EXPECT_EQ(caller.stopReason(), "ended on a helper");
}

// Each helper runs what it is handed, one task at a time, on the same
// thread from task to task; the destructor waits for a task still running.
TEST(Threads, HelperThreadsRunTheirTasks)
{
    constexpr unsigned Helpers = 3;
    constexpr int Rounds = 50;
    std::vector<std::thread::id> seen(Helpers);
    std::vector<int> runs(Helpers, 0);
    std::vector<int> sameThread(Helpers, 0);
    std::atomic<int> late{0};
    {
        SearchThreads threads(Helpers);
        ASSERT_EQ(threads.helpers(), Helpers);
        for (int round = 0; round < Rounds; ++round) {
            for (unsigned h = 0; h < Helpers; ++h) {
                EXPECT_TRUE(threads.idle(h));
                threads.start(h, [&, h] {
                    sameThread[h] += round == 0 || seen[h] == std::this_thread::get_id();
                    seen[h] = std::this_thread::get_id();
                    ++runs[h];
                });
            }
            for (unsigned h = 0; h < Helpers; ++h)
                threads.wait(h);
        }
        threads.start(0, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++late;
        });
    }
    EXPECT_EQ(late.load(), 1);
    for (unsigned h = 0; h < Helpers; ++h) {
        EXPECT_EQ(runs[h], Rounds) << "helper " << h;
        EXPECT_EQ(sameThread[h], Rounds) << "helper " << h;
        EXPECT_NE(seen[h], std::this_thread::get_id());
    }
}

// A solve after the first makes no threads (the system's thread ids,
// unlike std::thread::id, are not soon given again): it borrows those parked
// before, and a lease never lends one thread twice. A task run parked runs.
TEST(Threads, LaterSolvesBorrowTheParkedThreads)
{
    constexpr unsigned Helpers = 3;
    auto idsOfALease = [] {
        std::vector<pid_t> ids(Helpers);
        SearchThreads threads(Helpers);
        for (unsigned h = 0; h < Helpers; ++h)
            threads.start(h, [&ids, h] { ids[h] = gettid(); });
        return ids; // the destructor waits for the tasks
    };
    // A thread that gave back an earlier test's memory may park between
    // two leases and be lent next; with no such thread left, two leases in
    // a row get the same threads.
    bool same = false;
    for (int tries = 0; tries < 20 && !same; ++tries) {
        std::vector<pid_t> first = idsOfALease();
        std::vector<pid_t> second = idsOfALease();
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        EXPECT_EQ(std::adjacent_find(first.begin(), first.end()), first.end());
        same = first == second;
    }
    EXPECT_TRUE(same);

    std::atomic<bool> ran{false};
    runParked([&ran] { ran = true; });
    for (int wait = 0; wait < 30'000 && !ran; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ran);
}

// Memory kept is handed to the next taker, and given back to the system
// once nobody has kept or taken any for a while; the keeper may give it
// back early only when this thread was kept from running for that long.
TEST(Threads, KeptMemoryGoesToTheNextSolveAndBackAfterARest)
{
    while (takeMemory()) {}
    auto memory = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = memory;
    keepMemory(std::move(memory));
    std::shared_ptr<void> taken = takeMemory();
    EXPECT_TRUE(taken == watch.lock() || watch.expired());
    keepMemory(std::move(taken));
    for (int wait = 0; wait < 30'000 && !watch.expired(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(takeMemory(), nullptr);
}

// Few buckets and many keys, so that the threads race for the same entries
// all the time; each key's bound and move are functions of the key, so an
// entry read half written would show as one that does not match its key.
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
    auto moveOf = [](std::uint64_t n) { return static_cast<std::uint8_t>(n * 7 % 127 + 1); };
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
                    table.store(k, hash, boundOf(n), moveOf(n));
                    std::uint8_t move = 0;
                    const int b = table.find(k, hash, &move);
                    found[t] += b >= 0;
                    wrong[t] += b >= 0 && (b != boundOf(n) || move != moveOf(n));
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
