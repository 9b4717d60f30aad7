// A contact sheet: every level of a file drawn small in a grid, each as the
// game window shows it at its start, scaled down, with its number, title
// and proven fewest moves written under it.
#pragma once

#include <string>
#include <vector>

#include "gfx/image.h"
#include "levels/render.h"

constexpr int SheetScale = 3;   // each thumbnail pixel is the mean of 3 x 3 window pixels
constexpr int SheetColumns = 4; // thumbnails a row
constexpr int SheetPadding = 8;
constexpr int SheetCaptionLines = 2;
constexpr std::uint32_t SheetBackground = 0x202020;
constexpr std::uint32_t SheetText = 0xFFFFFF;

struct SheetLevel {
    NumberedBoard level;
    std::string caption[SheetCaptionLines]; // under the thumbnail, cut to its width
};

// The window's frame scaled down by SheetScale, each pixel the mean of its
// square, rounded; rows and columns beyond the last whole square are left
// out.
Image scaledDown(const Image& frame);

// False, with a message, when a tile file is missing.
bool drawContactSheet(const std::vector<SheetLevel>& levels, const std::string& tiles, Image& sheet,
                      std::string& error);
