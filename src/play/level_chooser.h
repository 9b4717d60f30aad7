// The level chooser in play: Tab opens it over the board with the cursor on
// the first level not yet solved; its keys move the cursor, Enter or a left
// click opens a level, Tab closes it. Any other key closes it too, and then
// only the game's own commands act, as after the help panel.
#pragma once

#include <cstdint>
#include <string>

// Tab in play.
void openChooser();

// A key while the chooser is open: true when it was one of the chooser's.
bool chooserKey(const std::string& key);

// Closes the chooser; false when it was not open.
bool closeChooser();

// A left press and a wheel step while the chooser is open.
void chooserPress(int x, int y);
void chooserWheelStep(bool rolledUp);
