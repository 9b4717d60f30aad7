// What the phases of one solve share: the shape, one budget of positions
// and seconds for all of them, the shortest solution known (the incumbent)
// and the lower bound proven so far. Each phase is a function of its own
// file; solver.cpp runs them in turn on one thread, or on several, the
// first phases beside IDA* on a thread of their own.
//
// A Search is one thread's view of the solve: its own count and stop, and
// the shared part every thread of the solve reaches, through atomics and a
// lock taken only when a solution or a stop is recorded.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "solve/position.h"
#include "solve/solver.h"

using Clock = std::chrono::steady_clock;

constexpr int MaxDepth = 250; // bounds are stored in a byte

struct Search {
    // The calling thread's search.
    Search(const Board& startBoard, const SolveLimits& solveLimits);
    // Another thread's search of the same solve. It never calls
    // limits.stopRequested, which belongs to the calling thread; it sees
    // that stop, as every other, through stopAll.
    struct OtherThread {};
    Search(Search& caller, OtherThread);

    // True, for good, once the budget is spent, another thread ended the
    // solve, or (another thread's search) callOff was called.
    bool overBudget();
    // One position searched.
    void count();
    // Positions that a thread without a Search of its own (IDA*'s helpers)
    // searched, counted in batches.
    void addStates(std::uint64_t n) { shared_->otherStates.fetch_add(n, std::memory_order_relaxed); }
    // The positions every thread has searched.
    std::uint64_t allStates() const;
    // The calling thread's, once every other thread is done: their
    // positions counted as its own.
    void gatherStates();
    // Ends this and every other thread's search at its next position, for
    // a spent budget.
    void stopAll(std::string reason);
    // The same from a thread that does not own this Search.
    void stopEveryThread(std::string reason) const;
    // From any thread: true, and every thread stopped, once the budget of
    // positions is spent.
    bool positionsSpent() const;
    // The calling thread's, while it waits: its own stop and deadline, as
    // overBudget polls them.
    void pollStop();
    // Positions of the budget kept for the first phases while they run
    // beside IDA*, so that a small budget still gives them what it would
    // give them on one thread; they give back what they leave.
    void keepForFirstPhases(std::uint64_t positions);
    void releaseKept() { shared_->kept.store(0, std::memory_order_relaxed); }
    // True when the calling thread's search stopped only to leave the rest
    // of the budget to the first phases.
    bool leftToFirstPhases() const { return stopped && !everyoneStopped(); }
    bool everyoneStopped() const { return shared_->over.load(std::memory_order_relaxed); }
    // Checked between a position's children, where each may cost a bound.
    bool calledOffNow() const { return everyoneStopped() || calledOff_.load(std::memory_order_relaxed); }
    std::string stopReason() const;
    void callOff() { calledOff_.store(true, std::memory_order_relaxed); }

    // The incumbent: offer keeps the shorter of the two.
    void offer(std::vector<LevelMove> moves);
    int bestLength() const { return shared_->bestLength.load(std::memory_order_acquire); }
    bool hasSolution() const { return bestLength() != NoSolution; }
    std::vector<LevelMove> best() const;

    int lowerBound() const { return shared_->lowerBound.load(std::memory_order_relaxed); }
    void raiseLowerBound(int proven);

    // Every reachable position was searched by a search that judges each
    // it meets, and none is solved.
    // Ends every thread's search too.
    void proveUnsolvable(std::string reason);
    // Why, once proven; else empty.
    std::string unsolvable() const;

    // Unproven results carry the incumbent; Optimal ones the incumbent too.
    SolveResult finish(SolveStatus status, std::string reason) const;

    static constexpr int NoSolution = 1 << 30;

    Shape shape;
    Board start;
    SolveLimits limits;
    Clock::time_point begun;
    bool rootSolved;
    std::uint64_t states = 0; // this thread's, and after gatherStates every other's too
    bool stopped = false;     // this thread's search is over

private:
    bool timeSpent() const;
    // Keeps the first reason given in `why`, a string of the shared part,
    // and ends every thread's search.
    void endEveryThread(std::string& why, std::string reason) const;

    struct Shared {
        std::atomic<std::uint64_t> callerStates{0};
        std::atomic<std::uint64_t> otherStates{0};
        std::atomic<std::uint64_t> kept{0};
        std::atomic<bool> over{false};
        std::atomic<int> bestLength{NoSolution};
        std::atomic<int> lowerBound{1};
        mutable std::mutex mutex; // for the three below
        std::vector<LevelMove> best;
        std::string stopReason;
        std::string unsolvable;
    };

    bool caller_;
    std::shared_ptr<Shared> shared_;
    std::atomic<bool> calledOff_{false};
};

enum class Outcome { Solved, Exhausted, Stopped };

// Breadth first (weight 0: optimal, and lowerBound grows with the depth) or
// weighted best first, with a closed set, for up to `budget` positions.
// Solved: a solution was offered (the shortest one when weight is 0).
// Exhausted: every reachable position was searched.
Outcome bestFirst(Search& s, int weight, std::uint64_t budget, Clock::time_point until = Clock::time_point::max());

// Some solution soon, for a caller that needs a move: a dive, then a
// best-first search that leans lightly on the bound, within
// limits.firstSolutionSeconds.
void findFirstSolution(Search& s);

class SearchThreads;

// IDA* with a transposition table of proven lower bounds, raising
// lowerBound with every threshold it exhausts, until the state count
// reaches `stateEnd` with no solution known; on the calling thread and
// every helper of `threads` that is idle or becomes so. Solved: the
// incumbent is a shortest solution, IDA*'s own or one another thread
// found that meets the lower bound. Exhausted: no line of play solves.
// Stopped: the budget is spent (s.stopped) or stateEnd was reached.
Outcome idaStar(Search& s, SearchThreads* threads, std::uint64_t stateEnd);
