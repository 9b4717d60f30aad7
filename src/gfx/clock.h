// Wall clock and timed pause.
//
// Tests and tools switch to a virtual clock: it starts at the given reading
// and only sleepMs advances it, so a scripted game runs in microseconds.
#pragma once

// Seconds since 1970, to the microsecond (virtual: the current virtual time).
double clockSeconds();

// A plain pause; on the virtual clock it advances the reading instead.
void sleepMs(int ms);

void useVirtualClock(double startSeconds);
void useWallClock();
