// The helper threads of one solve, made once and kept until it ends, so that
// no phase waits for threads to be made or joined: each helper runs one task
// at a time, handed to it by the calling thread, and parks between tasks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class SearchThreads {
public:
    explicit SearchThreads(unsigned helpers);
    // Waits for every helper's task, then ends the threads.
    ~SearchThreads();
    SearchThreads(const SearchThreads&) = delete;
    SearchThreads& operator=(const SearchThreads&) = delete;

    unsigned helpers() const { return static_cast<unsigned>(threads_.size()); }

    // Hands `task` to an idle helper and returns at once. Tasks should hold
    // at most two pointers, so that handing one over takes nothing from the
    // heap.
    void start(unsigned helper, std::function<void()> task);
    bool idle(unsigned helper);
    void wait(unsigned helper);
    // Waits at most `most`; true when the helper is idle.
    bool waitFor(unsigned helper, std::chrono::milliseconds most);

private:
    void serve(unsigned helper);

    std::mutex mutex_;
    std::vector<std::condition_variable> handed_; // one a helper: a task, or the end
    std::condition_variable done_;                // a task finished
    std::vector<std::function<void()>> tasks_;
    std::vector<char> busy_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};
