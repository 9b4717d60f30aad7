// Playing the solution as the game meets it: the time from v to the frame
// that shows the first move, from the start of every shipped level, under
// the hint's own limits on every core, on the headless layer and the wall
// clock; beside it the time from h to the hint's frame, the same search.
// Median, 95th percentile and maximum of each, and how many levels played a
// proven shortest solution. Every case runs once: the figures are
// distributions, not a repeated loop.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/board.h"
#include "gfx/graphics_layer.h"
#include "headless_game.h"
#include "play/hints.h"
#include "play/level_entry.h"
#include "play/playback.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// Milliseconds from the key to the end of the pass that drew its frame.
double keyToFrame(const char* key)
{
    const Clock::time_point typed = Clock::now();
    injectKey(key);
    runPass();
    return std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
}

void vToFirstMove(benchmark::State& state)
{
    char pattern[] = "/tmp/farbstapel-playback-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::copy_file(std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat",
                               std::filesystem::path(pattern) / "levels.dat");
    std::filesystem::current_path(pattern);
    startHeadlessGame();
    std::vector<double> playback, hint;
    int shown = 0;
    for (auto _ : state) {
        for (std::uint32_t level = 1; level <= gameState.levelCount; ++level) {
            enterLevel(level);
            runPass();
            playback.push_back(keyToFrame("v"));
            shown += playbackRunning() && hintFrameColumn() != 0;
            keyToFrame("q");
            hint.push_back(keyToFrame("h"));
            keyToFrame("q");
        }
    }
    closeScreen();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);
    state.counters["levels"] = static_cast<double>(playback.size());
    state.counters["first_move_shown"] = shown;
    state.counters["v_median_ms"] = percentile(playback, 0.5);
    state.counters["v_p95_ms"] = percentile(playback, 0.95);
    state.counters["v_max_ms"] = *std::max_element(playback.begin(), playback.end());
    state.counters["h_median_ms"] = percentile(hint, 0.5);
    state.counters["h_p95_ms"] = percentile(hint, 0.95);
    state.counters["h_max_ms"] = *std::max_element(hint.begin(), hint.end());
}

BENCHMARK(vToFirstMove)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
