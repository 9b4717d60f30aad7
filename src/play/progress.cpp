// Progress: the book of the progress file as read at start-up, with this
// run's solves merged in, and the solves that are not in the file yet.
#include "play/progress.h"

#include <cstdio>
#include <map>
#include <string>

#include "core/board.h"
#include "play/level_entry.h"

namespace {

constexpr double OptimumSeconds = 1.5;

ProgressBook book;
ProgressLevels pending; // solves whose save failed, tried again with the next
bool kept = false;
bool written = false;
bool hintUsed = false;
// Proven optima of the levels made this run, by layout.
std::map<std::string, std::uint32_t, std::less<>> provenOptima;

SolveLimits limits = [] {
    SolveLimits l;
    l.maxSeconds = OptimumSeconds;
    return l;
}();

void warn(const std::string& line)
{
    if (!line.empty())
        std::fprintf(stderr, "%s\n", line.c_str());
}

// The optimum of the start layout as the progress file keeps it.
void searchOptimum(LevelProgress& solve)
{
    const SolveResult result = solveBoard(startBoard(), limits);
    if (result.status == SolveStatus::Optimal)
        solve.optimum = Optimum::Proven;
    else if (result.status == SolveStatus::Unproven && !result.moves.empty())
        solve.optimum = Optimum::AtMost;
    solve.optimumMoves = static_cast<std::uint32_t>(result.moves.size());
}

// Merges the record into the book and saves it with those still pending.
void keep(const LevelProgress& record)
{
    mergeProgress(book.levels[gameState.startLayout], record);
    if (!written)
        return;
    mergeProgress(pending[gameState.startLayout], record);
    warn(recordProgress(pending));
}

} // namespace

void loadProgress()
{
    ProgressRead read = readProgressFile();
    kept = read.usable;
    written = read.writable;
    book = std::move(read.book);
    pending.clear();
    provenOptima.clear();
    hintUsed = false;
    warn(read.warning);
}

const ProgressBook& progressBook()
{
    return book;
}

void noteHintUsed()
{
    hintUsed = true;
}

void forgetHintUse()
{
    hintUsed = false;
}

void noteProvenOptimum(const std::string& layout, std::uint32_t moves)
{
    provenOptima[layout] = moves;
}

void recordSolve(std::uint32_t moves, std::uint32_t seconds)
{
    // A solve in the editor is of a board being edited, not of the level.
    if (!kept || gameState.editMode)
        return;
    LevelProgress solve = progressOfSolve(moves, seconds, hintUsed);
    const LevelProgress* known = findProgress(book, gameState.startLayout);
    const bool proven = known && known->optimum == Optimum::Proven;
    const auto noted = provenOptima.find(gameState.startLayout);
    if (!proven && noted != provenOptima.end())
        solve = progressOfSolve(moves, seconds, hintUsed, Optimum::Proven, noted->second);
    else if (!proven)
        searchOptimum(solve);
    keep(solve);
}

void recordUnsolvableStart()
{
    if (!kept || gameState.editMode)
        return;
    const LevelProgress* known = findProgress(book, gameState.startLayout);
    if (known && (known->solves > 0 || known->optimum != Optimum::Unknown))
        return;
    keep(unsolvableRecord());
}

void finishProgress()
{
    if (pending.empty())
        return;
    recordProgress(pending);
    if (!pending.empty())
        warn("farbstapel: " + std::string(ProgressFileName) + ": the game ends with the solves of " +
             std::to_string(pending.size()) + (pending.size() == 1 ? " level" : " levels") + " not saved");
}

const SolveLimits& optimumLimits()
{
    return limits;
}

void setOptimumLimits(const SolveLimits& newLimits)
{
    limits = newLimits;
}
