// The hint's green frame: the selection box's rectangle around the column a
// hinted move goes to, and a light arrow with a black outline above that
// column's head, painted by every frame while they are shown.
#pragma once

#include <cstdint>

constexpr std::uint32_t HintColour = 0x00C000;
// Light over the brown ground, dark around it: apart in grey as well.
constexpr std::uint32_t HintArrowFill = 0x80FF80;
constexpr std::uint32_t HintArrowOutline = 0x000000;

void showHintFrame(int column);
void hideHintFrame();
// The framed column, 0 when none.
int hintFrameColumn();

// Part of renderFrame: frame and arrow, when shown on a column the board has.
void drawHintFrame();
