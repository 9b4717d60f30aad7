// The help panel in the game: ? and F1 open it, F1 turns its page, and any
// other key or button press only closes it.
#pragma once

#include <string>

#include "solve/solver.h"
#include "store/progress_file.h"
#include "view/help_panel.h"

// The panel's last line for a solver result from the level's start layout.
std::string fewestMovesLine(const SolveResult& result);

// The line below it for a level solved before, empty for none.
std::string playerBestLine(const LevelProgress* progress);

// "Level 123: Mittel-48213" for a made level on screen, empty for any other.
std::string levelNameLine();

// Opens the panel with these pages and the fewest moves of the level on
// screen from its start layout, searched within the hint's limits.
void openHelp(const HelpPages& pages);

bool helpPanelShown();

// A key while the panel is open: true when it was F1, which turns the page.
bool helpPageKey(const std::string& key);
