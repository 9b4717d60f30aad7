// Hints and undo, as the game meets them. The hint's time under its 500 ms
// limits from the start of every shipped level, and from 1,000 positions
// reached by random legal moves from those starts, on 1, 2 and 8 threads
// and every core (argument 0): median, 99th percentile and maximum, the
// positions searched, and how many answers were proven, an unproven move,
// or no hint. The bound at those positions, mean and time of one, beside the
// classic bound the shipped levels were generated with, over every board
// and over the Standard ones alone. Then the heap that
// 10,000 undo steps take, and one undo's time.
//
// Every case runs once (the figures are distributions, not a repeated
// loop); the environment variable FARBSTAPEL_LEVELS may name another level
// file.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "core/moves.h"
#include "levels/level_records.h"
#include "play/hints.h"
#include "play/move_history.h"
#include "solve/bound.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RandomPositions = 1000;
constexpr int LongestWalk = 40;

std::vector<Board> shippedStarts()
{
    const char* other = std::getenv("FARBSTAPEL_LEVELS");
    const std::string path = other ? other : std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat";
    LevelFileContents contents;
    std::string error;
    std::vector<Board> starts;
    if (readLevelFile(path, contents, error))
        for (const LevelRecord& record : contents.records)
            starts.push_back(parseLevel(record.text).board);
    return starts;
}

// 1 to LongestWalk random moves that change the board (a piece to move and
// room for it), from a start chosen in turn; a fixed seed, so every run
// hints from the same positions.
std::vector<Board> randomPositions(const std::vector<Board>& starts)
{
    std::mt19937 random(20261218);
    std::vector<Board> positions;
    for (int i = 0; i < RandomPositions; ++i) {
        Board b = starts[static_cast<std::size_t>(i) % starts.size()];
        const int walk = std::uniform_int_distribution<int>(1, LongestWalk)(random);
        for (int step = 0; step < walk; ++step) {
            std::vector<LevelMove> legal;
            for (std::uint8_t from = 1; from <= b.columnCount; ++from)
                for (std::uint8_t to = 1; to <= b.columnCount; ++to) {
                    Board child = b;
                    if (b.piece[from][sourceSlot(b, from)] != 0 && moveTopPiece(child, from, to))
                        legal.push_back({from, to});
                }
            if (legal.empty())
                break;
            const LevelMove m = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
            moveTopPiece(b, m.from, m.to);
        }
        positions.push_back(b);
    }
    return positions;
}

double percentile(std::vector<double> ms, double p)
{
    std::sort(ms.begin(), ms.end());
    const auto rank = static_cast<std::size_t>(std::lround(p * static_cast<double>(ms.size() - 1)));
    return ms[rank];
}

void hintTimes(benchmark::State& state, const std::vector<Board>& boards)
{
    SolveLimits limits = hintLimits();
    if (state.range(0) > 0)
        limits.threads = static_cast<unsigned>(state.range(0));
    if (boards.empty()) {
        state.SkipWithError("no shipped levels");
        return;
    }
    std::vector<double> ms;
    int proven = 0, unproven = 0, none = 0, deadEnds = 0;
    double states = 0;
    for (auto _ : state) {
        for (const Board& b : boards) {
            const auto begun = Clock::now();
            const SolveResult result = solveBoard(b, limits);
            states += static_cast<double>(result.states);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
            if (result.status == SolveStatus::Optimal)
                ++proven;
            else if (result.status == SolveStatus::Unsolvable)
                ++deadEnds;
            else if (!result.moves.empty())
                ++unproven;
            else
                ++none;
        }
    }
    state.counters["threads"] = limits.threads;
    state.counters["positions"] = static_cast<double>(boards.size());
    state.counters["states"] = states;
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["proven"] = proven;
    state.counters["dead_ends"] = deadEnds;
    state.counters["unproven_move"] = unproven;
    state.counters["no_hint"] = none;
}

void hintFromLevelStarts(benchmark::State& state)
{
    hintTimes(state, shippedStarts());
}

void hintFromRandomPositions(benchmark::State& state)
{
    const std::vector<Board> starts = shippedStarts();
    hintTimes(state, starts.empty() ? starts : randomPositions(starts));
}

// Arguments: the classic bound (1) or today's (0); every board (0) or the
// Standard ones alone (1).
void boundAt(benchmark::State& state, std::vector<Board> boards)
{
    if (state.range(1) == 1)
        std::erase_if(boards, [](const Board& b) { return b.mode != Standard; });
    if (boards.empty()) {
        state.SkipWithError("no shipped levels");
        return;
    }
    std::vector<Shape> shapes;
    shapes.reserve(boards.size());
    for (const Board& b : boards)
        shapes.push_back(shapeOf(b));
    for (Shape& sh : shapes)
        sh.classicBound = state.range(0) == 1;
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (std::size_t i = 0; i < boards.size(); ++i)
            sum += boundOf(shapes[i], boards[i]);
    }
    state.counters["classic"] = static_cast<double>(state.range(0));
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["mean_bound"] = sum / static_cast<double>(boards.size());
    state.counters["seconds_per_bound"] =
        benchmark::Counter(static_cast<double>(boards.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void boundAtLevelStarts(benchmark::State& state)
{
    boundAt(state, shippedStarts());
}

void boundAtRandomPositions(benchmark::State& state)
{
    const std::vector<Board> starts = shippedStarts();
    boundAt(state, starts.empty() ? starts : randomPositions(starts));
}

// The Standard example's top piece of column 1 to the free column 3 and back.
void undoSteps(benchmark::State& state)
{
    constexpr int Steps = 10'000;
    double heapBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetGameData();
        parseLevelString("31212022210000");
        clearHistory();
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < Steps; ++i)
            playMove(i % 2 ? 3 : 1, i % 2 ? 1 : 3);
        heapBytes = static_cast<double>(mallinfo2().uordblks - before);
        state.ResumeTiming();
        while (undoMove()) {}
    }
    state.counters["heap_bytes"] = heapBytes;
    state.counters["bytes_per_step"] = heapBytes / Steps;
    state.counters["seconds_per_undo"] =
        benchmark::Counter(Steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(hintFromLevelStarts)->Arg(1)->Arg(2)->Arg(8)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(hintFromRandomPositions)->Arg(1)->Arg(2)->Arg(8)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(boundAtLevelStarts)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(boundAtRandomPositions)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(undoSteps)->Unit(benchmark::kMicrosecond);
