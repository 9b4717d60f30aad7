// The help panel: every mouse action and key in a box over the board, and a
// last line the game fills in (the level's fewest moves). Painted by every
// frame while it is shown, with the drawing calls of the notices.
#pragma once

#include <span>
#include <string>

// The panel's fixed lines, above the last one.
std::span<const char* const> helpPanelLines();

// playerBest, when not empty, goes below the last line.
void showHelpPanel(const std::string& lastLine, const std::string& playerBest = "");
void hideHelpPanel();
bool helpPanelShown();

// Part of renderFrame: the panel over everything else, when shown.
void drawHelpPanel();
