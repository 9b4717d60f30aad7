// The board view: renderFrame paints the whole window from the board.
#pragma once

#include <cstdint>

constexpr std::uint32_t BackgroundColour = 0x7B4612;
constexpr std::uint32_t SelectionColour = 0xFF0000;

// The selection box's rectangle around column s, as a box outline.
void drawColumnBox(int s, std::uint32_t colour);

void renderFrame();
