// The level chooser on hostile level files, on the headless layer and the
// wall clock: Tab to its first frame on 2^20 records with 262,144 solved,
// and the whole reading after it; Escape typed from another thread while
// it reads the sparse file of one record every 64 MiB among two thousand
// million, timed from that key to the end of the main loop (median and
// maximum of 20); and import into that sparse file, which holds the file's
// exclusive lock for all its run but the parse of its argument.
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
#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "headless_game.h"
#include "play/level_chooser.h"
#include "play/level_entry.h"
#include "play/main_loop.h"
#include "play/main_loop_testing.h"
#include "play/progress.h"
#include "store/command_line.h"
#include "store/level_file.h"
#include "store/progress_file.h"
#include "store/sparse_levels.h"
#include "view/game_window.h"
#include "view/level_chooser.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t MillionRecords = 1u << 20;

double ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Two columns of six slots whose pieces spell i: every level differs.
std::string distinctLevel(std::uint32_t i)
{
    const std::string digits = std::to_string(10000000 + i).substr(1);
    return "215" + digits.substr(1) + "25" + "00000" + digits.substr(0, 1);
}

class Folder {
public:
    Folder()
    {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "farbstapel-chooser-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    ~Folder()
    {
        std::filesystem::current_path(previous_);
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }
    bool ready() const { return !dir_.empty(); }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

bool reading()
{
    return chooserContent().summaryLine.ends_with(" gelesen");
}

void tabToFrameOnAMillionRecords(benchmark::State& state)
{
    Folder folder;
    std::string progress = "farbstapel progress 1\n";
    {
        std::ofstream out(LevelFileName, std::ios::binary);
        for (std::uint32_t i = 0; i < MillionRecords; ++i) {
            std::string record = distinctLevel(i);
            if (i % 4 == 0)
                progress += record + " moves=9 time=9 fastest=9 solves=1 hint=no optimum=unknown\n";
            record.resize(LevelRecordSize, ' ');
            out << record;
        }
    }
    std::ofstream(ProgressFileName, std::ios::binary) << progress;
    parseLevelString(distinctLevel(MillionRecords - 1));
    if (!folder.ready() || formatLevelString() != distinctLevel(MillionRecords - 1)) {
        state.SkipWithError("cannot set up the level file");
        return;
    }
    startHeadlessGame();
    std::vector<double> frame, whole;
    for (auto _ : state) {
        const Clock::time_point typed = Clock::now();
        injectKey("\t");
        runPass();
        frame.push_back(ms(typed, Clock::now()));
        while (reading())
            runPass();
        whole.push_back(ms(typed, Clock::now()));
        injectKey("\t");
        runPass();
    }
    closeScreen();
    state.counters["tab_to_frame_max_ms"] = *std::max_element(frame.begin(), frame.end());
    state.counters["whole_reading_ms"] = *std::min_element(whole.begin(), whole.end());
    state.counters["solved"] = static_cast<double>(progressBook().levels.size());
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void escapeWhileReadingTheSparseFile(benchmark::State& state)
{
    Folder folder;
    if (!folder.ready() || !writeSparseLevels([](std::uint32_t k) { return distinctLevel(k); })) {
        state.SkipWithError("cannot set up the level file");
        return;
    }
    std::vector<double> answers;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            startHeadlessGame();
            injectKey("\t");
            runPass();
            Clock::time_point typed;
            std::thread player([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50 + 7 * i));
                typed = Clock::now();
                injectKey("\x1b");
            });
            while (runPass()) {}
            const Clock::time_point ended = Clock::now();
            player.join();
            answers.push_back(ms(typed, ended));
            closeScreen();
        }
    }
    state.counters["median_ms"] = percentile(answers, 0.5);
    state.counters["max_ms"] = *std::max_element(answers.begin(), answers.end());
}

void importIntoTheSparseFile(benchmark::State& state)
{
    Folder folder;
    if (!folder.ready() || !writeSparseLevels([](std::uint32_t k) { return distinctLevel(k); })) {
        state.SkipWithError("cannot set up the level file");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // One record short of the most, so that the import has its number.
        std::filesystem::resize_file(LevelFileName, std::uintmax_t{MostRecords - 1} * LevelRecordSize);
        resetGameData();
        countLevels();
        state.ResumeTiming();
        const CommandOutcome outcome = runCommandLine("import 0121300010300");
        if (outcome.line != "Import success!") {
            state.SkipWithError(outcome.line.c_str());
            break;
        }
    }
}

} // namespace

BENCHMARK(tabToFrameOnAMillionRecords)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(escapeWhileReadingTheSparseFile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(importIntoTheSparseFile)->Unit(benchmark::kMillisecond);
