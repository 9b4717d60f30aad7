// The frame shown while a new level is being made and proven: a box in the
// middle of the window, in the notices' form, that every frame paints
// while the game makes a level.
#pragma once

constexpr const char* MakingLevelTitle = "NEUES LEVEL ...";

// Part of renderFrame: the box over everything else.
void drawMakingLevel();
