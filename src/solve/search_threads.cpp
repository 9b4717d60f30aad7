// The process's parked search threads, and the lease of some to one solve.
#include "solve/search_threads.h"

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
    std::thread thread;

    void serve();
};

namespace {

// Every thread made, and those free to lend. Ended when the process ends:
// each finishes its task first.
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
        if (!free_.empty()) {
            SearchThreads::Helper* h = free_.back();
            free_.pop_back();
            return h;
        }
        all_.push_back(std::make_unique<SearchThreads::Helper>());
        SearchThreads::Helper* h = all_.back().get();
        h->thread = std::thread([h] { h->serve(); });
        return h;
    }

    void give(SearchThreads::Helper* h)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        free_.push_back(h);
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<SearchThreads::Helper>> all_;
    std::vector<SearchThreads::Helper*> free_;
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
        handed.wait(hold, [&] { return busy || ending; });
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
