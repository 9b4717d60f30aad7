// Progress and the level chooser, as the game meets them: opening the
// chooser (reading every level and its mark, and drawing the page) with the
// 120 shipped levels and with 10,000; loading and saving a progress file of
// 10,000 levels, and of about 1 MB, 8 MB and 64 MiB, with the memory a load
// costs; the heap that 10,000 entries take; and how many shipped levels get
// a proven optimum within the 1500 ms the solved notice gives.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tests/store/peak_memory.h"
#include "core/board.h"
#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "play/level_chooser.h"
#include "play/play_aids.h"
#include "play/progress.h"
#include "store/level_file.h"
#include "store/progress_file.h"
#include "view/board_view.h"
#include "view/game_window.h"

namespace {

namespace fs = std::filesystem;

std::string shippedFile()
{
    std::ifstream in(std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Distinct eight-column levels of capacity 4, numbered by their slots.
std::string generatedLevel(int n)
{
    std::string text = "8";
    for (int column = 0; column < 8; ++column) {
        text += std::to_string(column + 1) + "4";
        for (int slot = 0; slot < 4; ++slot) {
            text += std::to_string(n % 9);
            n /= 9;
        }
    }
    return text;
}

std::string padded(std::string text)
{
    text.resize(LevelRecordSize, ' ');
    return text;
}

// The normal forms of the file's records.
std::vector<std::string> normalForms(const std::string& file)
{
    std::vector<std::string> forms;
    for (std::size_t offset = 0; offset + LevelRecordSize <= file.size(); offset += LevelRecordSize) {
        parseLevelString(recordText(std::string_view(file).substr(offset, LevelRecordSize)));
        forms.push_back(formatLevelString());
    }
    return forms;
}

// Every other level solved, every fourth with a star, every eighth with a hint.
std::string progressText(const std::vector<std::string>& forms)
{
    ProgressBook book;
    for (std::size_t i = 0; i < forms.size(); i += 2)
        book.levels[forms[i]] = progressOfSolve(20 + static_cast<std::uint32_t>(i % 7), 65, i % 8 == 0,
                                                i % 4 == 0 ? Optimum::Proven : Optimum::AtMost, 20);
    return formatProgress(book);
}

class Folder {
public:
    Folder()
    {
        char pattern[] = "/tmp/farbstapel-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    ~Folder()
    {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

private:
    fs::path dir_, previous_;
};

void write(const char* name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

void chooserOpen(benchmark::State& state)
{
    const int levels = static_cast<int>(state.range(0));
    std::string file;
    if (levels == 120) {
        file = shippedFile();
    } else {
        for (int i = 0; i < levels; ++i)
            file += padded(generatedLevel(i));
    }
    Folder folder;
    write(LevelFileName, file);
    write(ProgressFileName, progressText(normalForms(file)));
    resetGameData();
    openHeadlessGameWindow();
    countLevels();
    gameState.currentLevel = 1;
    loadLevel();
    gameState.startLayout = formatLevelString();
    loadProgress();
    for (auto _ : state) {
        openChooser();
        renderFrame(aidsOnScreen());
        closeOverlay();
    }
    closeScreen();
    state.counters["levels"] = gameState.levelCount;
}

constexpr int BookLevels = 10'000;

std::vector<std::string> generatedForms()
{
    std::string file;
    for (int i = 0; i < BookLevels; ++i)
        file += padded(generatedLevel(i));
    std::vector<std::string> forms = normalForms(file);
    return forms;
}

// Every level solved.
std::string fullProgress()
{
    const std::vector<std::string> forms = generatedForms();
    ProgressBook book;
    for (const std::string& form : forms)
        book.levels[form] = progressOfSolve(21, 65, false, Optimum::Proven, 21);
    return formatProgress(book);
}

// Argument 0: the 10,000 generated levels, each solved; else a file of about
// that many bytes of solved levels, as many as fit.
std::string progressOfSize(std::int64_t bytes)
{
    if (bytes == 0)
        return fullProgress();
    // Layouts of one length, so that their order is the written one.
    const std::string header = formatProgress(ProgressBook{});
    std::string text = header;
    for (std::uint32_t i = 0;; ++i) {
        ProgressBook one;
        one.levels[std::to_string(100'000'000 + i)] = progressOfSolve(21 + i % 5, 65, i % 8 == 0, Optimum::Proven, 21);
        const std::string line = formatProgress(one).substr(header.size());
        if (static_cast<std::int64_t>(text.size() + line.size()) > bytes)
            return text;
        text += line;
    }
}

void progressLoad(benchmark::State& state)
{
    Folder folder;
    const std::string text = progressOfSize(state.range(0));
    write(ProgressFileName, text);
    for (auto _ : state) {
        const ProgressRead read = readProgressFile();
        benchmark::DoNotOptimize(read.book.levels.size());
    }
    const double memory =
        static_cast<double>(peakGrowthKiB([] { benchmark::DoNotOptimize(readProgressFile()); })) * 1024;
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["load_rss_bytes"] = memory;
    state.counters["rss_per_file_byte"] = memory / static_cast<double>(text.size());
}

// One solve recorded: the lock, the line appended to the journal and
// flushed to disk, and now and then the compaction that merges the journal
// into the file once it has outgrown it.
void progressSave(benchmark::State& state)
{
    Folder folder;
    const std::string text = progressOfSize(state.range(0));
    write(ProgressFileName, text);
    const std::string layout = readProgressFile().book.levels.begin()->first;
    const auto save = [&layout] {
        ProgressLevels records{{layout, progressOfSolve(30, 99, false)}};
        benchmark::DoNotOptimize(recordProgress(records));
    };
    for (auto _ : state)
        save();
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["save_rss_bytes"] = static_cast<double>(peakGrowthKiB(save)) * 1024;
}

void progressMemory(benchmark::State& state)
{
    const std::string text = fullProgress();
    double heapBytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        ProgressBook book = parseProgress(text);
        heapBytes = static_cast<double>(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(book.levels.size());
    }
    state.counters["heap_bytes"] = heapBytes;
    state.counters["bytes_per_level"] = heapBytes / BookLevels;
}

// Runs once: the 120 searches take up to 1500 ms each.
void optimumWithinTheNotice(benchmark::State& state)
{
    const std::vector<std::string> forms = normalForms(shippedFile());
    int proven = 0, atMost = 0, unknown = 0;
    double slowestMs = 0;
    for (auto _ : state) {
        for (const std::string& form : forms) {
            parseLevelString(form);
            const auto begun = std::chrono::steady_clock::now();
            const SolveResult result = solveBoard(board, optimumLimits());
            slowestMs = std::max(
                slowestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
            if (result.status == SolveStatus::Optimal)
                ++proven;
            else if (!result.moves.empty())
                ++atMost;
            else
                ++unknown;
        }
    }
    state.counters["levels"] = static_cast<double>(forms.size());
    state.counters["proven"] = proven;
    state.counters["at_most"] = atMost;
    state.counters["unknown"] = unknown;
    state.counters["slowest_ms"] = slowestMs;
}

} // namespace

BENCHMARK(chooserOpen)->Arg(120)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(progressLoad)->Arg(0)->Arg(1'000'000)->Arg(8'000'000)->Arg(ProgressFileCap)->Unit(benchmark::kMillisecond);
BENCHMARK(progressSave)->Arg(0)->Arg(1'000'000)->Arg(8'000'000)->Arg(ProgressFileCap)->Unit(benchmark::kMillisecond);
BENCHMARK(progressMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(optimumWithinTheNotice)->Iterations(1)->Unit(benchmark::kSecond);
