// Long work in play, a search or a wait, gives way to the player: a key or
// a button press waiting ends it, and the loop takes that input next,
// without the pause of the pass that gave way.
#pragma once

#include <string>

// True when a key or a button press waits; the pass then counts as one
// that gave way.
bool giveWayToInput();

// The pass's work gave way to input it saw waiting by other means.
void noteGaveWay();

// True once after work that gave way, before or while it ran.
bool workGaveWay();

// Work that took a key off the queue to see what it is, and gives way to
// it, holds it here: the loop takes it before any other. Empty for none.
void holdKey(std::string key);
std::string takeHeldKey();
