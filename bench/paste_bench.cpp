// The check a pasted level passes before it is stored: a column at least,
// and no proof within the position budget that its start is unsolvable.
// Its time on every shipped level (all solvable, so most spend the whole
// budget or prove an optimum first) and on two unsolvable ones, median,
// 95th percentile and maximum; run once, as distributions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "generate/shipped_levels.h"
#include "play/clipboard.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void pasteCheck(benchmark::State& state)
{
    std::vector<std::string> levels(shippedLevelStrings().begin(), shippedLevelStrings().end());
    levels.insert(levels.end(), {"211202110", "2102001"});
    std::vector<double> times;
    int refused = 0;
    for (auto _ : state)
        for (const std::string& level : levels) {
            const Clock::time_point begun = Clock::now();
            refused += !unplayableLevel(level).empty();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
        }
    state.counters["levels"] = static_cast<double>(times.size());
    state.counters["refused"] = refused;
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p95_ms"] = percentile(times, 0.95);
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
}

BENCHMARK(pasteCheck)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
