// The helper threads of one solve. The threads themselves belong to the
// process: made when a solve first needs them, parked between solves and
// lent to one solve at a time, so that no solve waits for threads to be
// made or joined. Each helper runs one task at a time, handed to it by the
// calling thread. The park also holds the memory that solves keep for the
// ones after them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class SearchThreads {
public:
    // Borrows `helpers` parked threads, making those the process lacks.
    explicit SearchThreads(unsigned helpers);
    // Waits for every helper's task, then parks the threads again.
    ~SearchThreads();
    SearchThreads(const SearchThreads&) = delete;
    SearchThreads& operator=(const SearchThreads&) = delete;

    unsigned helpers() const { return static_cast<unsigned>(lent_.size()); }

    // Hands `task` to an idle helper and returns at once. Tasks should hold
    // at most two pointers, so that handing one over takes nothing from the
    // heap.
    void start(unsigned helper, std::function<void()> task);
    bool idle(unsigned helper);
    void wait(unsigned helper);
    // Waits at most `most`; true when the helper is idle.
    bool waitFor(unsigned helper, std::chrono::milliseconds most);

    struct Helper;

private:
    std::vector<Helper*> lent_;
};

// Runs `task` on a parked thread, which parks again when it is done: for
// work the caller need not wait for, such as giving a search's memory back.
void runParked(std::function<void()> task);

// Memory that a solve keeps for the solves after it, so that none maps and
// touches it afresh: keepMemory holds it, takeMemory hands back one piece
// held (empty when none is). Once a second passes in which no solve keeps
// or takes any, a parked thread gives it all back to the system and trims
// the heap.
void keepMemory(std::shared_ptr<void> memory);
std::shared_ptr<void> takeMemory();
// The heap trimmed once a second passes in which no solve keeps or takes
// memory, by the same thread.
void trimHeapAfterRest();
