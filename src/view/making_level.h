// The frame shown while a new level is being made and proven: a box in the
// middle of the window, in the notices' form, that every frame paints
// until the level is entered.
#pragma once

constexpr const char* MakingLevelTitle = "NEUES LEVEL ...";

void showMakingLevel();
void hideMakingLevel();
bool makingLevelShown();

// Part of renderFrame: the box over everything else, when shown.
void drawMakingLevel();
