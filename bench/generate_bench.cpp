// Making a level of each kind with its proof: per kind, 100 seeds, the time
// of each, reported as median, 95th percentile and most, on 1 and 2 threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "generate/level_kinds.h"

namespace {

constexpr int Seeds = 100;

void BM_MakeLevel(benchmark::State& state)
{
    // Both arguments come from Kinds: first an index into levelKinds(), then the thread count, so
    // their order must match there.
    const LevelKind& kind = levelKinds()[static_cast<std::size_t>(state.range(0))];
    const auto threads = static_cast<unsigned>(state.range(1));
    std::vector<double> ms;
    double moves = 0;
    for (auto _ : state) {
        // Reset per iteration, so the counters describe one pass over the seeds and the division
        // by Seeds stays right.
        ms.clear();
        moves = 0;
        for (int seed = 0; seed < Seeds; ++seed) {
            const auto start = std::chrono::steady_clock::now();
            const MadeLevel made = makeLevel(kind, static_cast<std::uint64_t>(seed), threads);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            // One failure ends the whole case before any counter is set, so the figures below
            // always rest on all 100 seeds.
            if (made.status != MadeLevel::Made) {
                state.SkipWithError("no level made");
                return;
            }
            moves += static_cast<double>(made.solution.moves.size());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.SetLabel(std::string(kind.name) + ", " + std::to_string(threads) + " thread" + (threads == 1 ? "" : "s"));
    // Needs the sorted order: with 100 times this is index 50, the upper of the two middle ones,
    // and the next line takes index 95.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["mean_moves"] = moves / Seeds;
}

void Kinds(benchmark::internal::Benchmark* b)
{
    for (long kind = 0; kind < static_cast<long>(levelKinds().size()); ++kind)
        for (const long threads : {1, 2})
            b->Args({kind, threads});
}

// One iteration already makes 100 levels, so the benchmark's own time column covers them all
// together.
BENCHMARK(BM_MakeLevel)->Apply(Kinds)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
