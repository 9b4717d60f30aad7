// How the solver's positions scale with threads: each of the 20 shipped
// levels with the longest optimum (docs/levels.md) searched for a fixed 2 s
// on 1 thread and on 8; the positions of all 20 together, and their ratio to
// 1 thread. The searches have no position budget, so a level proven within
// the 2 s counts only what its proof took.
#include <benchmark/benchmark.h>

#include <string>

#include "levels/level_records.h"
#include "solve/solver.h"

namespace {

constexpr int Hardest[] = {120, 116, 114, 118, 119, 112, 113, 100, 111, 115,
                           95,  117, 83,  101, 40,  84,  103, 104, 106, 79};
constexpr double Seconds = 2;

double onePassStates(unsigned threads, int& proven)
{
    LevelFileContents contents;
    std::string error;
    if (!readLevelFile(std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat", contents, error))
        return 0;
    SolveLimits limits;
    limits.maxSeconds = Seconds;
    limits.maxStates = ~0ull;
    limits.threads = threads;
    double states = 0;
    proven = 0;
    for (const int number : Hardest) {
        const SolveResult r = solveBoard(parseLevel(contents.records[number - 1].text).board, limits);
        states += static_cast<double>(r.states);
        proven += r.status == SolveStatus::Optimal;
    }
    return states;
}

double oneThreadStates = 0;

void positionsInTwoSeconds(benchmark::State& state)
{
    const auto threads = static_cast<unsigned>(state.range(0));
    double states = 0;
    int proven = 0;
    for (auto _ : state)
        states = onePassStates(threads, proven);
    if (threads == 1)
        oneThreadStates = states;
    state.counters["threads"] = threads;
    state.counters["states"] = states;
    state.counters["proven"] = proven;
    if (oneThreadStates > 0)
        state.counters["over_one_thread"] = states / oneThreadStates;
}

} // namespace

BENCHMARK(positionsInTwoSeconds)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);
