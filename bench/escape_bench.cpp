// The hint's answer to Escape: h pressed on a hard 8-column level, Escape
// typed from another thread while the hint's search runs, as the X11 form's
// refresh thread queues it; timed from that key to the end of the main loop,
// on the headless layer and the wall clock, which the solver keeps anyway.
// The search is given seconds, so that every Escape meets it still running;
// delays of 2 to 400 ms reach each of its phases, ten of each: median, 99th
// percentile and maximum over the 50, once at idle (argument 0) and once
// with four busy processes beside it (argument 4). Then twenty h queued at
// once and Escape: the loop's whole run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/board.h"
#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "play/hints.h"
#include "play/main_loop.h"
#include "play/main_loop_testing.h"
#include "view/game_window.h"
#include "view/hint_frame.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string Escape(1, '\x1b');

// Its proof takes the solver far longer than the longest delay.
constexpr const char* HardLevel =
    "0184112231435041222314050415243343554122131455441523344050404030000003000000002020405";

// The level as the game starts it, with no level file beside it.
void startOn(const std::string& level)
{
    resetGameData();
    parseLevelString(level);
    gameState.startLayout = formatLevelString();
    openHeadlessGameWindow();
    startMainLoop();
    runPass();
}

std::string lastShippedLevel()
{
    std::ifstream in(std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.size() >= 255 ? bytes.substr(bytes.size() / 255 * 255 - 255, 255) : "";
}

// Processes that only spin, ended with the object.
class BusyProcesses {
public:
    explicit BusyProcesses(int count)
    {
        for (int i = 0; i < count; ++i)
            if (const pid_t pid = fork(); pid == 0) {
                for (std::atomic<unsigned> spin{0};;)
                    spin.fetch_add(1, std::memory_order_relaxed);
            } else if (pid > 0) {
                pids_.push_back(pid);
            }
    }
    ~BusyProcesses()
    {
        for (const pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<pid_t> pids_;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void escapeDuringTheHint(benchmark::State& state)
{
    const SolveLimits& gameLimits = hintLimits();
    SolveLimits longer = gameLimits;
    longer.maxSeconds = 5;
    setHintLimits(longer);
    const BusyProcesses busy(static_cast<int>(state.range(0)));
    std::vector<double> ms;
    int shown = 0;
    for (auto _ : state) {
        for (const int delay : {2, 20, 60, 150, 400})
            for (int i = 0; i < 10; ++i) {
                startOn(HardLevel);
                injectKey("h");
                Clock::time_point typed;
                std::thread player([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                    typed = Clock::now();
                    injectKey(Escape);
                });
                while (runPass()) {}
                const Clock::time_point ended = Clock::now();
                player.join();
                shown += hintFrameColumn() != 0;
                ms.push_back(std::chrono::duration<double, std::milli>(ended - typed).count());
                closeScreen();
            }
    }
    setHintLimits(gameLimits);
    state.counters["answers"] = static_cast<double>(ms.size());
    // Searches that ended before their Escape came: none, or the delays
    // measure no search.
    state.counters["ended_first"] = shown;
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}

void twentyHintsThenEscape(benchmark::State& state)
{
    for (auto _ : state) {
        startOn(lastShippedLevel());
        for (int i = 0; i < 20; ++i)
            injectKey("h");
        injectKey(Escape);
        while (runPass()) {}
        closeScreen();
    }
}

} // namespace

BENCHMARK(escapeDuringTheHint)->Arg(0)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(twentyHintsThenEscape)->Unit(benchmark::kMillisecond);
