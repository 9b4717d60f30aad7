// Import into a level file of 10,000 and of 1,000,000 levels, as the console
// command runs it: count the levels, compare the new level with every stored
// one, then write the new record. Before each iteration the file is cut back
// to its stored records, outside the timing. Then the launcher's update of a
// player's file of 40 records to the 120 shipped ones, without the process
// start that bench/update_figures.sh includes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/board.h"
#include "store/command_line.h"
#include "store/level_file.h"
#include "store/level_update.h"

namespace {

// Eight columns of six slots; the first column spells the level's number,
// so every stored level differs from every other.
std::string storedLevel(int i)
{
    std::string text = "8";
    for (int c = 1; c <= 8; ++c) {
        text += std::to_string(c % 9);
        text += '5';
        text += c == 1 ? std::to_string(1000000 + i).substr(1) : std::string("123400");
    }
    return text;
}

class LevelDirectory {
public:
    explicit LevelDirectory(int storedLevels) : storedLevels_(storedLevels)
    {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "farbstapel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        dir_ = pattern;
        std::filesystem::current_path(dir_);
        std::ofstream out(LevelFileName, std::ios::binary);
        for (int i = 1; i <= storedLevels_; ++i) {
            std::string record = storedLevel(i);
            record.resize(LevelRecordSize, ' ');
            out << record;
        }
    }
    ~LevelDirectory()
    {
        std::filesystem::current_path(previous_);
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }
    bool ready() const { return !dir_.empty() && std::filesystem::file_size(LevelFileName) == length(); }
    void restore() const { std::filesystem::resize_file(LevelFileName, length()); }

private:
    std::uintmax_t length() const { return std::uintmax_t(storedLevels_) * LevelRecordSize; }

    int storedLevels_;
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

void BM_ImportIntoStoredLevels(benchmark::State& state)
{
    const int storedLevels = static_cast<int>(state.range(0));
    LevelDirectory levels(storedLevels);
    if (!levels.ready()) {
        state.SkipWithError("cannot set up the level file");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        levels.restore();
        resetGameData();
        state.ResumeTiming();

        countLevels();
        const CommandOutcome outcome = runCommandLine("import 0121300010300");
        if (outcome.line != "Import success!") {
            state.SkipWithError(outcome.line.c_str());
            break;
        }
    }
    state.counters["levels_compared"] = storedLevels;
}
BENCHMARK(BM_ImportIntoStoredLevels)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_UpdateFortyRecordsToTheShipped(benchmark::State& state)
{
    const std::string shipped = std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat";
    LevelDirectory levels(40);
    if (!levels.ready() || std::filesystem::file_size(shipped) < 41 * LevelRecordSize) {
        state.SkipWithError("cannot set up the level files");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        levels.restore();
        state.ResumeTiming();
        if (!appendShippedLevels(shipped)) {
            state.SkipWithError("the update failed");
            break;
        }
    }
    const std::uintmax_t shippedRecords = std::filesystem::file_size(shipped) / LevelRecordSize;
    state.counters["records_appended"] = static_cast<double>(shippedRecords - 40);
}
BENCHMARK(BM_UpdateFortyRecordsToTheShipped)->Unit(benchmark::kMicrosecond);

} // namespace
