// The process's parked search threads, the lease of some to one solve, and
// the memory solves keep, which the first thread made gives back after a
// rest. That thread alone trims the heap, so that no two trims race (under
// AddressSanitizer the first trim of the system's heap, which it never
// set up, is no place for two threads at once).
#include "solve/search_threads.h"

#include <malloc.h>

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <mutex>
#include <thread>

struct SearchThreads::Helper {
    std::mutex mutex;
    std::condition_variable handed; // a task, or the end
    std::condition_variable done;   // the task finished
    std::function<void()> task;
    bool busy = false;
    bool parkWhenDone = false; // given back to the park after its task
    bool ending = false;
    bool keeper = false; // gives back the memory kept after a rest
    std::thread thread;

    void serve();
    // Waits, holding `hold`, for a task or the end; the keeper meanwhile
    // gives back the memory kept once it has rested.
    void awaitTask(std::unique_lock<std::mutex>& hold);
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto RestBeforeRelease = std::chrono::seconds(1);

// Every thread made, and those free to lend, and the memory kept. Ended
// when the process ends: each thread finishes its task first.
class Park {
public:
    ~Park()
    {
        for (const std::unique_ptr<SearchThreads::Helper>& h : all_) {
            {
                const std::lock_guard<std::mutex> hold(h->mutex);
                h->ending = true;
            }
            h->handed.notify_one();
            h->thread.join();
        }
    }

    SearchThreads::Helper* take()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (free_.empty())
            free_.push_back(make());
        SearchThreads::Helper* h = free_.back();
        free_.pop_back();
        return h;
    }

    // Holds `memory`, if any, and owes a trim of the heap after a rest.
    void keep(std::shared_ptr<void> memory)
    {
        SearchThreads::Helper* keeper = nullptr;
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            if (all_.empty())
                free_.push_back(make());
            if (memory)
                kept_.push_back(std::move(memory));
            touched_ = Clock::now();
            holding_.store(true, std::memory_order_relaxed);
            keeper = all_.front().get();
        }
        // Taken so that the keeper, between its test of holding_ and its
        // wait, cannot miss the call.
        {
            const std::lock_guard<std::mutex> hold(keeper->mutex);
        }
        keeper->handed.notify_one();
    }

    std::shared_ptr<void> takeKept()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (kept_.empty())
            return nullptr;
        std::shared_ptr<void> memory = std::move(kept_.back());
        kept_.pop_back();
        touched_ = Clock::now();
        return memory;
    }

    bool holding() const { return holding_.load(std::memory_order_relaxed); }

    // Gives the memory back once it has rested, trimming the heap after;
    // else how much longer it must rest.
    Clock::duration releaseRested()
    {
        std::vector<std::shared_ptr<void>> rested;
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            if (const Clock::duration rest = Clock::now() - touched_; rest < RestBeforeRelease)
                return RestBeforeRelease - rest;
            rested.swap(kept_);
            holding_.store(false, std::memory_order_relaxed);
        }
        rested.clear();
        malloc_trim(0);
        return RestBeforeRelease;
    }

    void give(SearchThreads::Helper* h)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        free_.push_back(h);
    }

private:
    // The first thread made is the keeper. Called holding mutex_.
    SearchThreads::Helper* make()
    {
        all_.push_back(std::make_unique<SearchThreads::Helper>());
        SearchThreads::Helper* h = all_.back().get();
        h->keeper = all_.size() == 1;
        h->thread = std::thread([h] { h->serve(); });
        return h;
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<SearchThreads::Helper>> all_;
    std::vector<SearchThreads::Helper*> free_;
    std::vector<std::shared_ptr<void>> kept_;
    Clock::time_point touched_;        // when a solve last kept or took memory
    std::atomic<bool> holding_{false}; // memory kept, or a trim owed
};

Park& park()
{
    static Park threads;
    return threads;
}

void hand(SearchThreads::Helper& h, std::function<void()> task, bool parkWhenDone)
{
    {
        const std::lock_guard<std::mutex> hold(h.mutex);
        h.task = std::move(task);
        h.busy = true;
        h.parkWhenDone = parkWhenDone;
    }
    h.handed.notify_one();
}

} // namespace

// A helper finishes the task it holds before it looks at `ending`, so no
// task handed over is dropped.
void SearchThreads::Helper::serve()
{
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
        awaitTask(hold);
        if (!busy)
            return;
        std::function<void()> work = std::move(task);
        hold.unlock();
        work();
        work = nullptr;
        hold.lock();
        busy = false;
        if (parkWhenDone) {
            parkWhenDone = false;
            park().give(this);
        }
        done.notify_all();
    }
}

void SearchThreads::Helper::awaitTask(std::unique_lock<std::mutex>& hold)
{
    const auto ready = [&] { return busy || ending; };
    Clock::duration rest = RestBeforeRelease;
    while (!ready()) {
        if (!keeper || !park().holding()) {
            handed.wait(hold, [&] { return ready() || (keeper && park().holding()); });
        } else if (!handed.wait_for(hold, rest, ready)) {
            hold.unlock();
            rest = park().releaseRested();
            hold.lock();
        }
    }
}

SearchThreads::SearchThreads(unsigned helpers)
{
    lent_.reserve(helpers);
    for (unsigned h = 0; h < helpers; ++h)
        lent_.push_back(park().take());
}

SearchThreads::~SearchThreads()
{
    for (unsigned h = 0; h < helpers(); ++h) {
        wait(h);
        park().give(lent_[h]);
    }
}

void SearchThreads::start(unsigned helper, std::function<void()> task)
{
    hand(*lent_[helper], std::move(task), false);
}

bool SearchThreads::idle(unsigned helper)
{
    Helper& h = *lent_[helper];
    const std::lock_guard<std::mutex> hold(h.mutex);
    return !h.busy;
}

void SearchThreads::wait(unsigned helper)
{
    Helper& h = *lent_[helper];
    std::unique_lock<std::mutex> hold(h.mutex);
    h.done.wait(hold, [&] { return !h.busy; });
}

bool SearchThreads::waitFor(unsigned helper, std::chrono::milliseconds most)
{
    Helper& h = *lent_[helper];
    std::unique_lock<std::mutex> hold(h.mutex);
    return h.done.wait_for(hold, most, [&] { return !h.busy; });
}

void runParked(std::function<void()> task)
{
    hand(*park().take(), std::move(task), true);
}

void keepMemory(std::shared_ptr<void> memory)
{
    assert(memory);
    park().keep(std::move(memory));
}

void trimHeapAfterRest()
{
    park().keep(nullptr);
}

std::shared_ptr<void> takeMemory()
{
    return park().takeKept();
}
