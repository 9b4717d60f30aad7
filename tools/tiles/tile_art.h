// The 27 tiles of the game, drawn from code: eight Standard pieces, eight
// Extended pieces that lie over a slot, eight target slots, and the base, the
// empty slot and the top of a column. Every tile is 92 x 28 pixels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "raster.h"

constexpr int TileWidth = 92;
constexpr int TileHeight = 28;

struct TileArt {
    std::string fileName;
    Canvas picture;
    BitmapForm form;
};

// Colours 1..8 at index 0..7.
extern const std::array<Rgb, 8> PieceColours;

// In the game's loading order: 1, a1, c1, 2, a2, c2, ..., 8, a8, c8, b1, b2, b3.
std::vector<TileArt> drawTiles();
