// The cost of saving one solve, the lock taken and the journal appended and
// flushed, and the compaction when it is due: on an empty file, on a file
// of 64 MiB as the game writes it (its mark on the second line), and on one
// as an older version left it (no mark there, so the whole file is read for
// one). Only the store's interface is used, so that progress_save_figures.sh
// builds this same file against an older store for the side-by-side figures.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/progress_file.h"

namespace {

namespace fs = std::filesystem;

enum FileKind { Empty, AtTheCapMarked, AtTheCapUnmarked };

// About 64 MiB of solved levels, as many as fit.
std::string fullFile(bool marked)
{
    std::string text =
        marked ? "farbstapel progress 1\nfarbstapel journal 0123456789abcdef\n" : "farbstapel progress 1\n";
    const std::size_t header = formatProgress(ProgressBook{}).size();
    for (std::uint32_t i = 0;; ++i) {
        ProgressBook one;
        one.levels[std::to_string(100'000'000 + i)] = progressOfSolve(21 + i % 5, 65, i % 8 == 0, Optimum::Proven, 21);
        const std::string line = formatProgress(one).substr(header);
        if (text.size() + line.size() > ProgressFileCap - 4096)
            return text;
        text += line;
    }
}

void progressSaveCost(benchmark::State& state)
{
    const auto kind = static_cast<FileKind>(state.range(0));
    char pattern[] = "/tmp/farbstapel-bench-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    std::ofstream(ProgressFileName, std::ios::binary)
        << (kind == Empty ? std::string() : fullFile(kind == AtTheCapMarked));
    for (auto _ : state) {
        ProgressLevels records{{"100000001", progressOfSolve(30, 99, false)}};
        const std::string warning = recordProgress(records);
        if (!records.empty())
            state.SkipWithError(warning.c_str());
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(ProgressFileName));
    fs::current_path(previous);
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(progressSaveCost)
    ->ArgName("file")
    ->Arg(Empty)
    ->Arg(AtTheCapMarked)
    ->Arg(AtTheCapUnmarked)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2);
