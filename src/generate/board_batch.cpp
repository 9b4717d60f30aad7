// A pool of threads taking boards in order; the calling thread takes its
// share and alone asks whether to stop.
#include "generate/board_batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

std::vector<SolveResult> solveBoards(const std::vector<Board>& boards, const SolveLimits& limits, unsigned threads)
{
    std::vector<SolveResult> results;
    solveBoardsUnlessStopped(boards, limits, threads, {}, results);
    return results;
}

bool solveBoardsUnlessStopped(const std::vector<Board>& boards, const SolveLimits& limits, unsigned threads,
                              const std::function<bool()>& stop, std::vector<SolveResult>& results)
{
    results.assign(boards.size(), SolveResult{});
    std::atomic<bool> stopped{false};
    std::atomic<std::size_t> next{0};
    const auto askStop = [&] {
        if (stop && !stopped && stop())
            stopped = true;
        return stopped.load();
    };
    SolveLimits callerLimits = limits;
    SolveLimits workerLimits = limits;
    if (stop) {
        callerLimits.stopRequested = askStop;
        workerLimits.stopRequested = [&stopped] { return stopped.load(); };
    }
    auto work = [&](const SolveLimits& l, bool caller) {
        for (std::size_t i = next++; i < boards.size(); i = next++) {
            if (caller ? askStop() : stopped.load())
                return;
            results[i] = solveBoard(boards[i], l);
        }
    };
    const unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(boards.size())));
    std::mutex mutex;
    std::condition_variable ended;
    unsigned running = count - 1;
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < count; ++t)
        pool.emplace_back([&] {
            work(workerLimits, false);
            const std::lock_guard<std::mutex> lock(mutex);
            --running;
            ended.notify_one();
        });
    work(callerLimits, true);
    {
        // The workers' last boards: keep asking, so that a stop is not
        // kept waiting for them.
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            if (!stop) {
                ended.wait(lock);
                continue;
            }
            lock.unlock();
            askStop();
            lock.lock();
            ended.wait_for(lock, std::chrono::milliseconds(2));
        }
    }
    for (std::thread& t : pool)
        t.join();
    return !stopped;
}
