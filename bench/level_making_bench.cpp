// New levels in the game on the headless layer and the wall clock, in a
// scratch folder with the shipped levels: the resident memory of the
// process after z made and entered 50 levels (VmRSS before and after, and
// its peak VmHWM), the time per level; and Escape typed from another thread
// while a "Schwer" level is being made, timed to the end of the main loop.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/board.h"
#include "gfx/graphics_layer.h"
#include "headless_game.h"
#include "play/level_entry.h"
#include "play/level_making.h"
#include "play/main_loop_testing.h"
#include "play/progress.h"
#include "store/kind_choice.h"
#include "store/level_file.h"
#include "view/game_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// kB of a /proc/self/status field.
double statusKb(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1));
    return 0;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// A scratch folder holding the shipped levels, the game started in it.
std::filesystem::path startInScratchFolder()
{
    char pattern[] = "/tmp/farbstapel-making-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    std::filesystem::copy_file(std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat", dir / LevelFileName);
    std::filesystem::current_path(dir);
    startHeadlessGame();
    return dir;
}

void endInScratchFolder(const std::filesystem::path& dir)
{
    closeScreen();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
}

void fiftyNewLevels(benchmark::State& state)
{
    std::vector<double> ms;
    double before = 0, after = 0;
    for (auto _ : state) {
        const std::filesystem::path dir = startInScratchFolder();
        before = statusKb("VmRSS");
        const std::uint32_t first = gameState.levelCount;
        for (int i = 0; i < 50; ++i) {
            injectKey("z");
            const Clock::time_point start = Clock::now();
            runPass();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        after = statusKb("VmRSS");
        state.counters["levels_added"] = gameState.levelCount - first;
        endInScratchFolder(dir);
    }
    state.counters["rss_before_kB"] = before;
    state.counters["rss_after_kB"] = after;
    state.counters["peak_rss_kB"] = statusKb("VmHWM");
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p95_ms"] = percentile(ms, 0.95);
}

void escapeWhileMaking(benchmark::State& state)
{
    std::vector<double> ms;
    for (auto _ : state) {
        for (const int delay : {5, 30, 120, 250})
            for (int i = 0; i < 5; ++i) {
                const std::filesystem::path dir = startInScratchFolder();
                writeKindChoice("Schwer");
                injectKey("z");
                Clock::time_point typed = Clock::now();
                std::thread player([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                    typed = Clock::now();
                    injectKey(std::string(1, '\x1b'));
                });
                while (runPass()) {}
                const Clock::time_point ended = Clock::now();
                player.join();
                ms.push_back(std::chrono::duration<double, std::milli>(ended - typed).count());
                endInScratchFolder(dir);
            }
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}

BENCHMARK(fiftyNewLevels)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(escapeWhileMaking)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
