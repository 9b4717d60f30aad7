// Long work in play, a search or a wait, gives way to the player: a key or
// a button press waiting ends it, and the loop takes that input next,
// without the pause of the pass that gave way.
#pragma once

// True when a key or a button press waits; the pass then counts as one
// that gave way.
bool giveWayToInput();

// The pass's work gave way to input it saw waiting by other means.
void noteGaveWay();

// True once after work that gave way, before or while it ran.
bool workGaveWay();
