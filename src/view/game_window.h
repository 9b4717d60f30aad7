// The game window and its 27 tiles.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/image.h"

extern std::uint32_t ScreenWidth;
extern std::uint32_t ScreenHeight;

constexpr int TileWidth = 92;
constexpr int TileHeight = 28;
constexpr int TileCount = 27;
constexpr std::uint32_t TileFill = 0x20;

// Indexed 1..27 by role; entry 0 is unused.
extern std::array<Image, TileCount + 1> tileSet;

// The one table of tile numbers: colour c of a colour role at c after the
// role's start, the single tiles after the colours.
constexpr int pieceTile(int c)
{
    return c;
}
constexpr int overlayPieceTile(int c)
{
    return 8 + c;
}
constexpr int targetTile(int c)
{
    return 16 + c;
}
constexpr int baseTile = 25;
constexpr int emptySlotTile = 26;
constexpr int topTile = 27;
static_assert(topTile == TileCount);

// Reads the 27 tile files of the working directory in their load order:
// "1" to "8" with "a" and "c" of the same colour after each, then "b1" to "b3".
void loadTileSet();

// Opens the 900 x 400 window and loads the tiles; false without a display.
bool openGameWindow();

// The same on the headless layer, for tests and tools.
void openHeadlessGameWindow();
