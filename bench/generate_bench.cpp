// Making a level of each kind with its proof: per kind, 100 seeds, the time
// of each, reported as median, 95th percentile and most, on 1 and 2 threads.
// The same for custom kinds at the largest boards the new-level panel
// allows, on 2 threads: 40 seeds of a band they are made in, and 10 of a
// band they are not, the time until the generator gives up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "generate/level_id.h"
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

struct CustomCase {
    const char* kind; // an ID without its seed
    int seeds;
    MadeLevel::Status wanted;
};

constexpr CustomCase CustomCases[] = {
    {"Eigene-S7x10+1z20-30", 40, MadeLevel::Made},
    {"Eigene-E7x10+1z20-30", 40, MadeLevel::Made},
    {"Eigene-S7x10+1z60-60", 10, MadeLevel::NotFound},
};

void BM_MakeCustomLevel(benchmark::State& state)
{
    const CustomCase& c = CustomCases[static_cast<std::size_t>(state.range(0))];
    constexpr unsigned Threads = 2;
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int seed = 0; seed < c.seeds; ++seed) {
            const std::optional<LevelId> id = parseLevelId(std::string(c.kind) + "-" + std::to_string(seed));
            const auto start = std::chrono::steady_clock::now();
            const MadeLevel made = makeLevelOfId(*id, Threads);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (made.status != c.wanted) {
                state.SkipWithError("not as wanted");
                return;
            }
        }
    }
    std::sort(ms.begin(), ms.end());
    state.SetLabel(std::string(c.kind) + (c.wanted == MadeLevel::Made ? ", made" : ", given up") + ", 2 threads");
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["max_ms"] = ms.back();
}

void Kinds(benchmark::internal::Benchmark* b)
{
    for (long kind = 0; kind < static_cast<long>(levelKinds().size()); ++kind)
        for (const long threads : {1, 2})
            b->Args({kind, threads});
}

BENCHMARK(BM_MakeLevel)->Apply(Kinds)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeCustomLevel)->DenseRange(0, std::size(CustomCases) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
