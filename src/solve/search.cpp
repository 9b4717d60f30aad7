// The budget and the incumbent that every phase of a solve shares.
#include "solve/search.h"

#include <sstream>

#include "core/moves.h"

Search::Search(const Board& startBoard, const SolveLimits& solveLimits)
    : shape(shapeOf(startBoard)), start(startBoard), limits(solveLimits), begun(Clock::now()),
      rootSolved(judgeBoard(startBoard) == 1), caller_(true), shared_(std::make_shared<Shared>())
{
    shape.classicBound = limits.classicBound;
}

Search::Search(Search& caller, OtherThread)
    : shape(caller.shape), start(caller.start), limits(caller.limits), begun(caller.begun),
      rootSolved(caller.rootSolved), caller_(false), shared_(caller.shared_)
{
    // limits is this object's own copy, so clearing the callback leaves the caller's in place, and
    // the callback runs only through the caller's Search.
    limits.stopRequested = nullptr;
}

// stopped latches the answer, so later calls return at once. The cheap flags are tested first; the
// clock is read only when states is a multiple of 64.
bool Search::overBudget()
{
    if (stopped)
        return true;
    if (everyoneStopped() || calledOff_.load(std::memory_order_relaxed)) {
        stopped = true;
    } else if (caller_ && states % StopPollPositions == 0 && limits.stopRequested && limits.stopRequested()) {
        stopAll("stopped");
    } else if (positionsSpent()) {
        stopped = true;
    } else if ((states & 63) == 0 && timeSpent()) {
        stopped = true;
    } else if (caller_ && allStates() + shared_->kept.load(std::memory_order_relaxed) >= limits.maxStates) {
        // Ends this Search alone, with no reason recorded, and leaves the kept positions to
        // another thread: with maxStates 1000 and 200 kept, the caller stops at 800. Each position
        // that count() takes from kept also raises the total by one, so the sum tested here does
        // not move.
        stopped = true;
    }
    return stopped;
}

// Although const, it stops every thread through shared_ once the limit is reached.
bool Search::positionsSpent() const
{
    if (allStates() < limits.maxStates)
        return false;
    stopEveryThread("state budget of " + std::to_string(limits.maxStates) + " reached");
    return true;
}

bool Search::timeSpent() const
{
    if (std::chrono::duration<double>(Clock::now() - begun).count() < limits.maxSeconds)
        return false;
    std::ostringstream budget;
    budget << "time budget of " << limits.maxSeconds << " s reached";
    stopEveryThread(budget.str());
    return true;
}

void Search::pollStop()
{
    if (limits.stopRequested && limits.stopRequested())
        stopAll("stopped");
    else if (timeSpent())
        stopped = true;
}

void Search::keepForFirstPhases(std::uint64_t positions)
{
    shared_->kept.store(positions, std::memory_order_relaxed);
}

void Search::count()
{
    ++states;
    if (caller_) {
        shared_->callerStates.store(states, std::memory_order_relaxed);
        return;
    }
    // Only the first phases' thread takes from what is kept.
    shared_->otherStates.fetch_add(1, std::memory_order_relaxed);
    // The test for zero keeps the unsigned count from wrapping; a separate load and store are
    // enough while a single thread lowers it.
    if (const std::uint64_t kept = shared_->kept.load(std::memory_order_relaxed); kept > 0)
        shared_->kept.store(kept - 1, std::memory_order_relaxed);
}

std::uint64_t Search::allStates() const
{
    return shared_->callerStates.load(std::memory_order_relaxed) + shared_->otherStates.load(std::memory_order_relaxed);
}

// Moves the other threads' positions into this Search's count: 500 and 120 become 620 and 0, the
// total unchanged. The exchange empties the counter as it reads it, so nothing is counted twice.
// callerStates is overwritten, so this belongs on the caller's Search.
void Search::gatherStates()
{
    states += shared_->otherStates.exchange(0);
    shared_->callerStates.store(states, std::memory_order_relaxed);
}

void Search::stopAll(std::string reason)
{
    stopped = true;
    stopEveryThread(std::move(reason));
}

void Search::stopEveryThread(std::string reason) const
{
    endEveryThread(shared_->stopReason, std::move(reason));
}

// The first text given for why stays and later ones are dropped. The flag is set under the lock,
// so a thread that sees it and then takes the mutex finds the text written.
void Search::endEveryThread(std::string& why, std::string reason) const
{
    const std::lock_guard<std::mutex> hold(shared_->mutex);
    if (why.empty())
        why = std::move(reason);
    shared_->over.store(true, std::memory_order_relaxed);
}

std::string Search::stopReason() const
{
    const std::lock_guard<std::mutex> hold(shared_->mutex);
    return shared_->stopReason;
}

void Search::offer(std::vector<LevelMove> moves)
{
    const auto length = static_cast<int>(moves.size());
    const std::lock_guard<std::mutex> hold(shared_->mutex);
    // Only a strictly shorter solution counts: against a best of 14 moves, another 14 is dropped
    // and a 13 replaces it.
    if (length < shared_->bestLength.load(std::memory_order_relaxed)) {
        shared_->best = std::move(moves);
        shared_->bestLength.store(length, std::memory_order_release);
    }
}

std::vector<LevelMove> Search::best() const
{
    const std::lock_guard<std::mutex> hold(shared_->mutex);
    return shared_->best;
}

void Search::raiseLowerBound(int proven)
{
    int known = shared_->lowerBound.load(std::memory_order_relaxed);
    // A failed exchange reloads known, so the bound never falls: if 15 is offered over 12 while
    // another thread writes 16, the loop ends and 16 stays.
    while (known < proven && !shared_->lowerBound.compare_exchange_weak(known, proven, std::memory_order_relaxed)) {}
}

void Search::proveUnsolvable(std::string reason)
{
    stopped = true;
    endEveryThread(shared_->unsolvable, std::move(reason));
}

std::string Search::unsolvable() const
{
    const std::lock_guard<std::mutex> hold(shared_->mutex);
    return shared_->unsolvable;
}

SolveResult Search::finish(SolveStatus status, std::string reason) const
{
    SolveResult result;
    result.status = status;
    result.reason = std::move(reason);
    result.states = allStates();
    // A solution proven shortest is its own lower bound. For statuses other than these two, moves
    // and lowerBound keep their defaults.
    if (status == SolveStatus::Optimal) {
        result.moves = best();
        result.lowerBound = static_cast<int>(result.moves.size());
    } else if (status == SolveStatus::Unproven) {
        result.moves = best();
        result.lowerBound = lowerBound();
    }
    return result;
}
