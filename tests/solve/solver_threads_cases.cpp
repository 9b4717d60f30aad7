// The solver's IDA* on several threads against one thread: the same status
// and optimum on a table of positions, one of them unsolvable, with every
// solution replayed; and a caller's stop, polled only from the calling
// thread, ends the other threads too. Run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "solve/solver.h"
#include "solve/solver_replay.h"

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

} // namespace
