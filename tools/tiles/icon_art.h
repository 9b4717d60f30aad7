// The game's icon, drawn from code like the tiles: a short wooden column
// holding three glossy pieces, laid out on a 64-unit grid and drawn at any
// size that is a multiple of 4, so that every size is its own sharp drawing
// rather than a scaled copy.
#pragma once

#include <array>

#include "raster.h"

// The sizes shipped as PNG files; the window carries WindowIconSizes.
constexpr std::array<int, 7> IconSizes = {16, 24, 32, 48, 64, 128, 256};
constexpr std::array<int, 3> WindowIconSizes = {16, 32, 64};

Canvas drawIcon(int size);
