// The player's progress in the game: the progress file read at start-up,
// each solve of a level recorded, and the level's optimum searched for while
// the solved notice shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "solve/solver.h"
#include "store/progress_file.h"

// Reads the progress file of the working directory, and the IDs of made
// levels beside it; a progress file that cannot be
// used gives one warning line on standard error, and then nothing is read
// or written this run. A newer version's file is read and its warning says
// that this run's solves are kept in memory only.
void loadProgress();

// The file's progress with this run's solves, saved or not.

const ProgressBook& progressBook();

// h was used since the start layout was entered; the mark goes with a new one.
void noteHintUsed();

// A level made here came with its optimum proven: its solve records that
// optimum instead of searching.
void noteProvenOptimum(const std::string& layout, std::uint32_t moves);

// Records the solve of startLayout in play, with the optimum unless one is
// proven already or noted, searched within the optimum limits. A failed write gives
// one warning line on standard error, and its solves go with the next save.
// True when the solve is in the progress file, or was made in the editor.
bool recordSolve(std::uint32_t moves, std::uint32_t seconds);

// The solver proved the start layout in play unsolvable: kept like a solve,
// so that the chooser marks the level from then on, unless a solve or an
// optimum of it is known already.
void recordUnsolvableStart();

// At the game's end: solves still unsaved are tried once more, and when
// that fails too, one line on standard error says how many levels lost them.
void finishProgress();

// 1500 ms by default, within the notice's 2000; tests and benchmarks set their own.
const SolveLimits& optimumLimits();
void setOptimumLimits(const SolveLimits& limits);
