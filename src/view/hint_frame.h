// The hint's green frame: the selection box's rectangle around the column a
// hinted move goes to, painted by every frame while it is shown.
#pragma once

#include <cstdint>

constexpr std::uint32_t HintColour = 0x00C000;

void showHintFrame(int column);
void hideHintFrame();
// The framed column, 0 when none.
int hintFrameColumn();

// Part of renderFrame: the frame, when shown on a column the board has.
void drawHintFrame();
