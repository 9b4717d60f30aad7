// The hint's green frame: the selection box's rectangle around the column a
// hinted move goes to, and a light arrow with a black outline above that
// column's head, painted by every frame while the game shows a hint.
#pragma once

#include <cstdint>

constexpr std::uint32_t HintColour = 0x00C000;
// Light over the brown ground, dark around it: apart in grey as well.
constexpr std::uint32_t HintArrowFill = 0x80FF80;
constexpr std::uint32_t HintArrowOutline = 0x000000;

// Part of renderFrame: frame and arrow around column, when the board has it.
void drawHintFrame(int column);
