// The hint's answer to Escape: h pressed on the last shipped level (the
// hardest), Escape typed from another thread while the hint's search runs,
// as the X11 form's refresh thread queues it; timed from that key to the end
// of the main loop, on the headless layer and the wall clock, which the
// solver keeps anyway. Delays of 5 to 480 ms into the search, ten of each;
// median, 99th percentile and maximum. Then twenty h queued at once and
// Escape: the loop's whole run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/board.h"
#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "play/main_loop.h"
#include "play/main_loop_testing.h"
#include "view/game_window.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string Escape(1, '\x1b');

// The level as the game starts it, with no level file beside it.
void startOnLastShippedLevel()
{
    std::ifstream in(std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    resetGameData();
    parseLevelString(bytes.size() >= 255 ? bytes.substr(bytes.size() / 255 * 255 - 255, 255) : "");
    gameState.startLayout = formatLevelString();
    openHeadlessGameWindow();
    startMainLoop();
    runPass();
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void escapeDuringTheHint(benchmark::State& state)
{
    std::vector<double> ms;
    for (auto _ : state) {
        for (const int delay : {5, 30, 120, 250, 480})
            for (int i = 0; i < 10; ++i) {
                startOnLastShippedLevel();
                injectKey("h");
                Clock::time_point typed;
                std::thread player([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                    typed = Clock::now();
                    injectKey(Escape);
                });
                while (runPass()) {
                }
                const Clock::time_point ended = Clock::now();
                player.join();
                ms.push_back(std::chrono::duration<double, std::milli>(ended - typed).count());
                closeScreen();
            }
    }
    state.counters["answers"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}

void twentyHintsThenEscape(benchmark::State& state)
{
    for (auto _ : state) {
        startOnLastShippedLevel();
        for (int i = 0; i < 20; ++i)
            injectKey("h");
        injectKey(Escape);
        while (runPass()) {
        }
        closeScreen();
    }
}

} // namespace

BENCHMARK(escapeDuringTheHint)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(twentyHintsThenEscape)->Unit(benchmark::kMillisecond);
