// The level solver on three shipped levels of rising difficulty: the time to
// prove each optimum and the positions searched for it; the hardest also on
// 2 threads and on every core (second argument 0). Then two 8-column
// positions reached by random moves from shipped levels, one of each mode,
// on one thread, for the positions searched a second.
#include <benchmark/benchmark.h>

#include <string>

#include "core/level_string.h"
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

void solveAndCount(benchmark::State& state, const Board& start, unsigned threads)
{
    SolveLimits limits;
    limits.threads = threads;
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

void solveShipped(benchmark::State& state)
{
    const Board start = shippedLevel(static_cast<std::uint32_t>(state.range(0)));
    solveAndCount(state, start, state.range(1) > 0 ? static_cast<unsigned>(state.range(1)) : usableThreads());
}

void solveEightColumns(benchmark::State& state)
{
    const char* const texts[] = {
        "815313120153443002510000035421100458741210323000327840111",
        "018411231523114241422112043344304030444364332444556552625046655655666403010601002020000",
    };
    Board start;
    parseLevelString(start, texts[state.range(0)]);
    solveAndCount(state, start, 1);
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
// Standard: 35 moves; Extended: 29 moves.
BENCHMARK(solveEightColumns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
