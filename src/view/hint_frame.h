// The hint's green frame: the selection box's rectangle around the column a
// hinted move goes to, and a light arrow with a black outline above that
// column's head, painted by every frame while the game shows a hint.
#pragma once

#include "view/palette.h"

// Part of renderFrame: frame and arrow around column, when the board has it.
void drawHintFrame(int column);
