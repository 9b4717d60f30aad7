// The helper threads of one solve.
#include "solve/search_threads.h"

SearchThreads::SearchThreads(unsigned helpers) : handed_(helpers), tasks_(helpers), busy_(helpers, 0)
{
    threads_.reserve(helpers);
    for (unsigned h = 0; h < helpers; ++h)
        threads_.emplace_back([this, h] { serve(h); });
}

SearchThreads::~SearchThreads()
{
    {
        std::unique_lock<std::mutex> hold(mutex_);
        ending_ = true;
    }
    for (std::condition_variable& c : handed_)
        c.notify_one();
    for (std::thread& t : threads_)
        t.join();
}

void SearchThreads::start(unsigned helper, std::function<void()> task)
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        tasks_[helper] = std::move(task);
        busy_[helper] = 1;
    }
    handed_[helper].notify_one();
}

bool SearchThreads::idle(unsigned helper)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return !busy_[helper];
}

void SearchThreads::wait(unsigned helper)
{
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [&] { return !busy_[helper]; });
}

bool SearchThreads::waitFor(unsigned helper, std::chrono::milliseconds most)
{
    std::unique_lock<std::mutex> hold(mutex_);
    return done_.wait_for(hold, most, [&] { return !busy_[helper]; });
}

// A helper finishes the task it holds before it looks at ending_, so the
// destructor never drops a task handed over.
void SearchThreads::serve(unsigned helper)
{
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        handed_[helper].wait(hold, [&] { return busy_[helper] || ending_; });
        if (!busy_[helper])
            return;
        std::function<void()> task = std::move(tasks_[helper]);
        hold.unlock();
        task();
        task = nullptr;
        hold.lock();
        busy_[helper] = 0;
        done_.notify_all();
    }
}
