// The level solver on three shipped levels of rising difficulty: the time to
// prove each optimum and the positions searched for it; the hardest also on
// 2 threads and on every core (second argument 0).
#include <benchmark/benchmark.h>

#include <string>

#include "levels/level_records.h"
#include "solve/solver.h"
#include "solve/usable_threads.h"

namespace {

Board shippedLevel(std::uint32_t number)
{
    LevelFileContents contents;
    std::string error;
    if (!readLevelFile(std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat", contents, error) ||
        number > contents.records.size())
        return Board{};
    return parseLevel(contents.records[number - 1].text).board;
}

void solveShipped(benchmark::State& state)
{
    const auto number = static_cast<std::uint32_t>(state.range(0));
    const Board start = shippedLevel(number);
    SolveLimits limits;
    limits.threads = state.range(1) > 0 ? static_cast<unsigned>(state.range(1)) : usableThreads();
    SolveResult result;
    for (auto _ : state) {
        result = solveBoard(start, limits);
        benchmark::DoNotOptimize(result.moves.data());
    }
    if (result.status != SolveStatus::Optimal) {
        state.SkipWithError("level not proven");
        return;
    }
    state.counters["threads"] = limits.threads;
    state.counters["fewest_moves"] = static_cast<double>(result.moves.size());
    state.counters["states"] = static_cast<double>(result.states);
    state.counters["states_per_s"] =
        benchmark::Counter(static_cast<double>(result.states), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// Level 20: 14 moves; level 26: 16 moves; level 39: 27 moves.
BENCHMARK(solveShipped)
    ->Args({20, 1})
    ->Args({26, 1})
    ->Args({39, 1})
    ->Args({39, 2})
    ->Args({39, 0})
    ->Unit(benchmark::kMillisecond);
