// The new-level panel: F10 in play and in the level chooser opens it over
// the board with the chosen kind's fields. Up and Down move between the
// fields, Left, Right and the wheel change the value under the cursor,
// digits type the seed (none for a fresh one), Backspace takes one back,
// Enter makes the level, F10 and Tab close it. The fields of a custom kind
// show only for "Eigene". A level that cannot be made leaves the panel open
// with the reason; any other key closes it, and then only the game's own
// commands act, as after the help panel.
#pragma once

#include <string>

void openNewLevelPanel();

bool newLevelPanelShown();

// A key while the panel is open: true when it was one of the panel's.
bool newLevelPanelKey(const std::string& key);

// The wheel while the panel is open.
void newLevelPanelWheelStep(bool rolledUp);
