// The solver's parked helper threads taking boards in order; the calling
// thread takes its share and alone asks whether to stop.
#include "generate/board_batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "solve/search_threads.h"

std::vector<SolveResult> solveBoards(const std::vector<Board>& boards, const SolveLimits& limits, unsigned threads)
{
    std::vector<SolveResult> results;
    // With an empty stop function the run cannot be stopped, so the returned bool carries nothing
    // and is dropped.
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
    // Input waiting already stops the batch before any helper starts on it:
    // parked helpers start at once and could finish a small batch first.
    if (askStop())
        return false;
    const unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(boards.size())));
    SearchThreads helpers(count - 1);
    for (unsigned h = 0; h < helpers.helpers(); ++h)
        helpers.start(h, [&work, &workerLimits] { work(workerLimits, false); });
    work(callerLimits, true);
    // The helpers' last boards: keep asking, so that a stop is not kept
    // waiting for them.
    for (unsigned h = 0; h < helpers.helpers(); ++h) {
        if (!stop)
            helpers.wait(h);
        while (stop && !helpers.waitFor(h, std::chrono::milliseconds(2)))
            askStop();
    }
    return !stopped;
}
