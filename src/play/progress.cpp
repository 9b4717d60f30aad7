// Progress: the book of the progress file as read at start-up, with this
// run's solves merged in, and the solves that are not in the file yet.
#include "play/progress.h"

#include <cstdio>
#include <string>

#include "core/board.h"
#include "play/level_entry.h"
#include "play/level_ids.h"
#include "play/play_aids.h"

namespace {

constexpr double OptimumSeconds = 1.5;

void warn(const std::string& line)
{
    if (!line.empty())
        std::fprintf(stderr, "%s\n", line.c_str());
}

// The optimum of the start layout as the progress file keeps it.
void searchOptimum(LevelProgress& solve)
{
    const SolveResult result = solveBoard(startBoard(), optimumLimits());
    if (result.status == SolveStatus::Optimal)
        solve.optimum = Optimum::Proven;
    else if (result.status == SolveStatus::Unproven && !result.moves.empty())
        solve.optimum = Optimum::AtMost;
    solve.optimumMoves = static_cast<std::uint32_t>(result.moves.size());
}

// Merges the record into the book and saves it with those still pending:
// true when it is in the file.
bool keep(ProgressKeeping& progress, const LevelProgress& record)
{
    mergeProgress(progress.book.levels[gameState.startLayout], record);
    if (!progress.written)
        return false;
    mergeProgress(progress.pending[gameState.startLayout], record);
    const std::string warning = recordProgress(progress.pending);
    warn(warning);
    return warning.empty();
}

} // namespace

SolveLimits defaultOptimumLimits()
{
    SolveLimits l;
    l.maxSeconds = OptimumSeconds;
    return l;
}

void loadProgress()
{
    ProgressRead read = readProgressFile();
    playAids.run.progress = {.book = std::move(read.book),
                             .pending = {},
                             .kept = read.usable,
                             .written = read.writable,
                             .provenOptima = {},
                             .dailyLayouts = {},
                             .levelIds = {}};
    loadLevelIds();
    playAids.level.hintUsed = false;
    warn(read.warning);
}

const ProgressBook& progressBook()
{
    return playAids.run.progress.book;
}

void noteHintUsed()
{
    playAids.level.hintUsed = true;
}

void noteProvenOptimum(const std::string& layout, std::uint32_t moves)
{
    playAids.run.progress.provenOptima[layout] = moves;
}

bool recordSolve(std::uint32_t moves, std::uint32_t seconds)
{
    ProgressKeeping& progress = playAids.run.progress;
    const bool hintUsed = playAids.level.hintUsed;
    // A solve in the editor is of a board being edited, not of the level.
    if (gameState.editMode)
        return true;
    if (!progress.kept)
        return false;
    LevelProgress solve = progressOfSolve(moves, seconds, hintUsed);
    const LevelProgress* known = findProgress(progress.book, gameState.startLayout);
    const bool proven = known && known->optimum == Optimum::Proven;
    const auto noted = progress.provenOptima.find(gameState.startLayout);
    if (!proven && noted != progress.provenOptima.end())
        solve = progressOfSolve(moves, seconds, hintUsed, Optimum::Proven, noted->second);
    else if (!proven)
        searchOptimum(solve);
    return keep(progress, solve);
}

void recordUnsolvableStart()
{
    ProgressKeeping& progress = playAids.run.progress;
    if (!progress.kept || gameState.editMode)
        return;
    const LevelProgress* known = findProgress(progress.book, gameState.startLayout);
    if (known && (known->solves > 0 || known->optimum != Optimum::Unknown))
        return;
    keep(progress, unsolvableRecord());
}

void finishProgress()
{
    ProgressLevels& pending = playAids.run.progress.pending;
    if (pending.empty())
        return;
    recordProgress(pending);
    if (!pending.empty())
        warn("farbstapel: " + std::string(ProgressFileName) + ": the game ends with the solves of " +
             std::to_string(pending.size()) + (pending.size() == 1 ? " level" : " levels") + " not saved");
}

const SolveLimits& optimumLimits()
{
    return playAids.run.optimumLimits;
}

void setOptimumLimits(const SolveLimits& limits)
{
    playAids.run.optimumLimits = limits;
}
