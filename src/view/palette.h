// The view's colours, 0xRRGGBB, each named once: the plain ones by their
// colour, the others by what they paint.
#pragma once

#include <cstdint>

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;

// The board: its brown ground, the picked column's box and the hint.
constexpr std::uint32_t BackgroundColour = 0x7B4612;
constexpr std::uint32_t SelectionColour = Red;
constexpr std::uint32_t HintColour = 0x00C000;
// Light over the brown ground, dark around it: apart in grey as well.
constexpr std::uint32_t HintArrowFill = 0x80FF80;
constexpr std::uint32_t HintArrowOutline = Black;

// The editor's banner and the picked slot's box.
constexpr std::uint32_t BannerColour = 0x880000;
constexpr std::uint32_t SlotBoxColour = 0xFFFF00;

// The notices that warn, and the boxes of text over the board.
constexpr std::uint32_t WarningFill = 0xFFA000;
constexpr std::uint32_t PanelFill = White;

// The level chooser: its ground, its cursor and the fill of each state.
constexpr std::uint32_t ChooserGround = 0x202020;
constexpr std::uint32_t CursorColour = Red;
constexpr std::uint32_t UnsolvedFill = 0x505050;
constexpr std::uint32_t SolvedFill = 0x2E7D32;
constexpr std::uint32_t StarFill = 0xE0B000;
constexpr std::uint32_t UnsolvableFill = 0x8B0000;
