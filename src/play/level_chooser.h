// The level chooser in play: Tab opens it over the board with the cursor on
// the first level not yet solved nor proven unsolvable; its keys move the
// cursor, Enter or a left click opens a level, Tab closes it. Any other key closes it too, and then
// only the game's own commands act, as after the help panel. It shows in
// the pass of the Tab and reads the level file in steps, one a pass, so
// that no key waits for more than one step; until the reading finds the
// first level not yet solved, the cursor stands on the current level; then
// it finds whether today's level is solved and for how many days in a row.
// Its second title line is a menu of new levels: F5 to F8 or a left click
// on one makes a level of that kind, which becomes the chosen kind, z one of
// the chosen kind, and F9, t or a click on the last the daily level.
#pragma once

#include <cstdint>
#include <string>

#include "view/level_chooser.h"

// Tab in play.
void openChooser();

// A step of the reading while the chooser reads: true when one ran.
bool readChooserStep();

// A key while the chooser is open: true when it was one of the chooser's.
bool chooserKey(const std::string& key);

bool levelChooserShown();

// What the chooser shows, while it is open.
const ChooserContent& chooserContent();

// A left press and a wheel step while the chooser is open.
void chooserPress(int x, int y);
void chooserWheelStep(bool rolledUp);
