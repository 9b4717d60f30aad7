// Wall clock and timed pause.
//
// Tests and tools switch to a virtual clock: it starts at the given reading
// and only sleepMs and sleepUntil advance it, so a scripted game runs in
// microseconds.
#pragma once

#include <limits>

// A deadline the clock never reaches.
constexpr double NoDeadline = std::numeric_limits<double>::infinity();

// Seconds since 1970, to the microsecond (virtual: the current virtual time).
double clockSeconds();

// A plain pause; on the virtual clock it advances the reading instead.
void sleepMs(int ms);

// Pauses until clockSeconds() reads at least seconds; on the virtual clock
// it moves the reading to the first microsecond there (never back).
void sleepUntil(double seconds);

void useVirtualClock(double startSeconds);
void useWallClock();
