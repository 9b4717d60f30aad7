// Playing the solution ("vorspielen"): v in play asks the solver from the
// board as it stands, within the hint's limits, and makes its moves one by
// one, each shown first as the hint shows a move. The moves are the
// player's own: counted, undone by u, and the last one solves the level as
// any move does; the solve counts as one with a hint. Any key or button
// press stops it; the loop then takes that input as ever, but v only stops.
#pragma once

// Seconds each move is shown before it is made.
constexpr double PlaybackStep = 0.4;

// Key v in play. A shortest solution, or the best one found, which an
// answer then says; a dead end shows the hint's notice; nothing found says
// so; cut short by input, nothing.
void startPlayback();

// True when it was playing.
bool stopPlayback();

bool playbackRunning();

// When the next move is due; NoDeadline when nothing plays.
double playbackDeadline();

// Makes the next move once it is due and shows the one after it: tryMove's
// result, 0 when no move was made.
int stepPlayback();
